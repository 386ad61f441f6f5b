// Stored forms of definitions the sample lists do not cover, byte for byte
// against fixtures worked out by hand: a sized string field with a non-text
// default, the BLOB settings of the plain and the wide BLOB types, the
// record layouts that follow from them once read back, and empty lists.
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"

#include <gtest/gtest.h>

#include <vector>

namespace zod {
namespace typed_field_streams_test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Saved(const TZODMetaObjectDefs& defs) {
    platform::TMemoryStream stream;
    defs.SaveToStream(stream);
    return {stream.Memory(), stream.Memory() + stream.GetSize()};
}

void Load(TZODMetaObjectDefs& defs, const Bytes& bytes) {
    platform::TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    defs.LoadFromStream(stream);
}

// Name STRING(20) with the default INTEGER 5; Pic BLOB with default
// settings; Note WIDEMEMO with block size 4096 and PPM compression.
TZODFieldDefs TypedFields() {
    TZODFieldDefs defs;
    TZODFieldDef& name = defs.AddFieldDef();
    name.Name = "Name";
    name.ObjectID = 3;
    name.SetDataType(adtString, 20);
    name.DefaultValue.Clear(bdtInteger);
    name.DefaultValue.SetAsInteger(5);
    TZODFieldDef& pic = defs.AddFieldDef();
    pic.Name = "Pic";
    pic.ObjectID = 4;
    pic.SetDataType(adtBlob, 0);
    TZODFieldDef& note = defs.AddFieldDef();
    note.Name = "Note";
    note.ObjectID = 5;
    note.SetDataType(adtWideMemo, 0);
    note.BlobCompressionAlgorithm = 3;
    note.BlobCompressionMode = 1;
    note.BlobBlockSize = 4096;
    return defs;
}

// The auto-increment settings of a field left at their defaults.
#define DEFAULT_AUTOINC                                         \
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             \
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             \
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             \
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00

const Bytes kTypedFields = {
    0x03, 0x00, 0x00, 0x00,                                      // count 3
    0x04, 'N', 'a', 'm', 'e', 0x03, 0x00, 0x00, 0x00,            // Name, ObjectID 3
    0x03, 0x02,                                                  // BaseType STRING 3, AdvancedType STRING 2
    0x14, 0x00, 0x00, 0x00,                                      // Size 20, no BLOB settings
    DEFAULT_AUTOINC,
    0x07, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,  // default: INTEGER 5
    0x03, 'P', 'i', 'c', 0x04, 0x00, 0x00, 0x00,                 // Pic, ObjectID 4
    0x12, 0x1F,                                                  // BaseType BLOB 18, AdvancedType BLOB 31
    0x00, 0x00, 0x00, 0x00,                                      // Size 0
    0x00, 0x00, 0x00, 0x90, 0x01, 0x00,                          // no compression, block size 102400
    DEFAULT_AUTOINC,
    0x00, 0xFF,                                                  // default: untyped NULL
    0x04, 'N', 'o', 't', 'e', 0x05, 0x00, 0x00, 0x00,            // Note, ObjectID 5
    0x14, 0x23,                                                  // BaseType WIDEMEMO 20, AdvancedType 35
    0x00, 0x00, 0x00, 0x00,                                      // Size 0
    0x03, 0x01, 0x00, 0x10, 0x00, 0x00,                          // PPM, mode 1, block size 4096
    DEFAULT_AUTOINC,
    0x00, 0xFF,
};

#undef DEFAULT_AUTOINC

TEST(TypedFieldStreams, ByteExactForm) { EXPECT_EQ(Saved(TypedFields()), kTypedFields); }

// Read back, the sizes follow from the stored types and the list lays the
// record out: one byte of null flags, then STRING(20) in 21 bytes and the
// two BLOB fields in 10 bytes each in a record buffer but 6 (the BLOB
// reference) in the stored record.
TEST(TypedFieldStreams, ReadBackSizesAndLayouts) {
    TZODFieldDefs defs;
    Load(defs, kTypedFields);
    ASSERT_EQ(defs.Count(), 3);
    defs.CalculateOffsets();
    struct Expected {
        int32_t memorySize, dataSize, memoryOffset, dataOffset;
    };
    const Expected expected[] = {{21, 21, 1, 1}, {10, 6, 22, 22}, {10, 6, 32, 28}};
    for (int32_t i = 0; i < 3; ++i) {
        const TZODFieldDef& def = defs.GetItem(i);
        EXPECT_EQ(def.MemoryDataSize, expected[i].memorySize) << def.Name;
        EXPECT_EQ(def.DataSize, expected[i].dataSize) << def.Name;
        EXPECT_EQ(def.MemoryOffset, expected[i].memoryOffset) << def.Name;
        EXPECT_EQ(def.DataOffset, expected[i].dataOffset) << def.Name;
    }
    EXPECT_EQ(defs.GetRecordBufferSize(), 42);
    EXPECT_EQ(defs.GetRecordDataSize(), 34);
    EXPECT_EQ(defs.GetItem(0).DefaultValue.GetAsInteger(), 5);
    EXPECT_EQ(defs.GetItem(2).BlobBlockSize, 4096);
    EXPECT_EQ(Saved(defs), kTypedFields);
}

TEST(TypedFieldStreams, EmptyListsAreACountOfZero) {
    const Bytes zero = {0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Saved(TZODFieldDefs()), zero);
    EXPECT_EQ(Saved(TZODConstraintDefs()), zero);
    // An index list of temporary indexes only stores none of them.
    TZODIndexDefs indexes;
    indexes.AddIndexDef().Temporary = true;
    EXPECT_EQ(Saved(indexes), zero);

    TZODFieldDefs fields = TypedFields();
    Load(fields, zero);
    EXPECT_EQ(fields.Count(), 0);
}

} // namespace
} // namespace typed_field_streams_test
} // namespace zod
