// The record conversions between the stored and the memory layout of
// tables with BLOB fields, whose layouts differ: for BLOB fields in every
// position (first, last, side by side, alone, among many) each field lands
// at its own offset, every byte no field covers is zero in the result, and
// a field list laid out again converts by its new layout.
#include "tests/engine/storage/table/field_manager_fixture.h"

#include "engine/foundation/types/data_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zod::testing {
namespace field_manager_copy_test {
namespace {

using Bytes = std::vector<uint8_t>;

struct FieldSpec {
    uint8_t Type;
    int32_t Size;
};

void AddSpecs(TZODBaseFieldManager& manager, const std::vector<FieldSpec>& specs) {
    int32_t id = 0;
    for (const FieldSpec& spec : specs) {
        ++id;
        AddField(manager.FieldDefs, "F" + std::to_string(id), spec.Type, spec.Size, id);
    }
    manager.CalculateOffsets();
}

// The conversions as the layouts define them, field by field: the model
// the manager's conversions are held to.
Bytes ModelToMemory(const TZODBaseFieldManager& manager, const Bytes& data) {
    Bytes buffer(static_cast<size_t>(manager.RecordBufferSize()), 0);
    const TZODFieldDefs& defs = manager.FieldDefs;
    std::memcpy(buffer.data(), data.data(), static_cast<size_t>(defs.GetNullFlagsSize()));
    for (int32_t i = 0; i < defs.Count(); ++i) {
        const TZODFieldDef& f = defs.GetFieldDef(i);
        std::memcpy(buffer.data() + f.MemoryOffset, data.data() + f.DataOffset, static_cast<size_t>(f.DataSize));
    }
    return buffer;
}

Bytes ModelToData(const TZODBaseFieldManager& manager, const Bytes& buffer) {
    Bytes data(static_cast<size_t>(manager.RecordDataSize()), 0);
    const TZODFieldDefs& defs = manager.FieldDefs;
    std::memcpy(data.data(), buffer.data(), static_cast<size_t>(defs.GetNullFlagsSize()));
    for (int32_t i = 0; i < defs.Count(); ++i) {
        const TZODFieldDef& f = defs.GetFieldDef(i);
        std::memcpy(data.data() + f.DataOffset, buffer.data() + f.MemoryOffset, static_cast<size_t>(f.DataSize));
    }
    return data;
}

// Bytes that are all distinct from the filler the results start with.
Bytes Pattern(int32_t size, uint8_t seed) {
    Bytes bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + 1) | 0x01;
    return bytes;
}

void ExpectConversionsFollowTheModel(const TZODBaseFieldManager& manager) {
    const Bytes data = Pattern(manager.RecordDataSize(), 3);
    Bytes buffer(static_cast<size_t>(manager.RecordBufferSize()), 0xEE);
    manager.DataToMemory(data.data(), buffer.data());
    EXPECT_EQ(buffer, ModelToMemory(manager, data));

    const Bytes memory = Pattern(manager.RecordBufferSize(), 11);
    Bytes stored(static_cast<size_t>(manager.RecordDataSize()), 0xEE);
    manager.MemoryToData(memory.data(), stored.data());
    EXPECT_EQ(stored, ModelToData(manager, memory));
}

TEST(FieldManagerCopies, BlobFieldsInEveryPositionConvertFieldByField) {
    const FieldSpec kInt{adtInteger, 0};
    const FieldSpec kText{adtString, 13};
    const FieldSpec kMemo{adtMemo, 0};
    const FieldSpec kBlob{adtBlob, 0};
    const FieldSpec kBig{adtLargeInt, 0};
    struct Case {
        const char* Name;
        std::vector<FieldSpec> Fields;
    };
    const Case cases[] = {
        {"memo first", {kMemo, kInt, kText}},
        {"memo last", {kInt, kText, kMemo}},
        {"memo in the middle", {kInt, kMemo, kText, kBig}},
        {"two BLOBs side by side", {kInt, kMemo, kBlob, kText}},
        {"only BLOBs", {kMemo, kBlob}},
        {"BLOBs between runs of many fields",
         {kInt, kInt, kText, kMemo, kBig, kInt, kText, kText, kBlob, kInt, kMemo, kBig}},
        {"nine fields: two bytes of null flags", {kInt, kInt, kInt, kInt, kInt, kInt, kInt, kInt, kMemo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TZODBaseFieldManager manager;
        AddSpecs(manager, c.Fields);
        ASSERT_NE(manager.RecordBufferSize(), manager.RecordDataSize()) << "the layouts should differ";
        ExpectConversionsFollowTheModel(manager);
    }
}

// Fields added and the list laid out again: the conversions follow the new
// layout, not the one they were first built for.
TEST(FieldManagerCopies, LayingOutAgainReplacesTheCopyPlan) {
    TZODBaseFieldManager manager;
    AddSpecs(manager, {{adtInteger, 0}, {adtMemo, 0}});
    ExpectConversionsFollowTheModel(manager);
    AddField(manager.FieldDefs, "Later", adtString, 20, 50);
    AddField(manager.FieldDefs, "Blob", adtBlob, 0, 51);
    manager.CalculateOffsets();
    ExpectConversionsFollowTheModel(manager);
    // And without BLOB fields again: one layout.
    manager.FieldDefs.Clear();
    AddSpecs(manager, {{adtInteger, 0}, {adtString, 4}});
    EXPECT_EQ(manager.RecordBufferSize(), manager.RecordDataSize());
    ExpectConversionsFollowTheModel(manager);
}

} // namespace
} // namespace field_manager_copy_test
} // namespace zod::testing
