// The field list and its record layouts (see field_defs.h).
#include "engine/storage/metadata/field_defs.h"

#include "engine/foundation/core/ezod_exception.h"

#include <limits>
#include <memory>
#include <vector>

namespace zod {
namespace {

// The largest record layout: a cursor's record buffer adds the 6-byte
// record ID and the bookmark flag after it.
constexpr int64_t kMaxRecordSize = std::numeric_limits<int32_t>::max() - 7;

[[noreturn]] void RaiseTooLarge() {
    throw EZODException::CreateFmt(10594, "Record size exceeds %d bytes", kMaxRecordSize);
}

} // namespace

TZODFieldDef& TZODFieldDefs::AddFieldDef() {
    auto def = std::make_unique<TZODFieldDef>(parser_);
    TZODFieldDef& ref = *def;
    Add(std::move(def));
    return ref;
}

void TZODFieldDefs::CalculateOffsets() {
    const int32_t count = Count();
    std::vector<std::pair<int32_t, int32_t>> offsets(static_cast<size_t>(count));
    int64_t memory = GetNullFlagsSize();
    int64_t data = memory;
    for (int32_t i = 0; i < count; ++i) {
        const TZODFieldDef& def = GetItem(i);
        offsets[static_cast<size_t>(i)] = {static_cast<int32_t>(memory), static_cast<int32_t>(data)};
        memory += def.MemoryDataSize;
        data += def.DataSize;
        if (memory > kMaxRecordSize || data > kMaxRecordSize) RaiseTooLarge();
    }
    for (int32_t i = 0; i < count; ++i) {
        GetItem(i).MemoryOffset = offsets[static_cast<size_t>(i)].first;
        GetItem(i).DataOffset = offsets[static_cast<size_t>(i)].second;
    }
}

int32_t TZODFieldDefs::GetRecordBufferSize() const {
    int64_t size = GetNullFlagsSize();
    for (int32_t i = 0; i < Count(); ++i) size += GetItem(i).MemoryDataSize;
    if (size > kMaxRecordSize) RaiseTooLarge();
    return static_cast<int32_t>(size);
}

int32_t TZODFieldDefs::GetRecordDataSize() const {
    int64_t size = GetNullFlagsSize();
    for (int32_t i = 0; i < Count(); ++i) size += GetItem(i).DataSize;
    if (size > kMaxRecordSize) RaiseTooLarge();
    return static_cast<int32_t>(size);
}

} // namespace zod
