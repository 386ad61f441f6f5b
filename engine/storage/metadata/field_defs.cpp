// The field list and its record layouts (see field_defs.h).
#include "engine/storage/metadata/field_defs.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/metadata_errors.h"

#include <limits>
#include <memory>
#include <vector>

namespace zod {
namespace {

// The largest record layout: a cursor's record buffer adds the 6-byte
// record ID and the bookmark flag after it.
constexpr int64_t kMaxRecordSize = std::numeric_limits<int32_t>::max() - 7;

[[noreturn]] void RaiseTooLarge() {
    throw EZODException::CreateFmt(kErrRecordTooLarge, "Record size exceeds %d bytes", kMaxRecordSize);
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
    const TZODFieldDefs& laidOutDefs = *this;
    {
        // A list laid out already (a table's definitions copied or
        // borrowed by a cursor that opens) is only checked: no change, so
        // a borrowed list stays borrowed, and nothing is allocated.
        int64_t memory = GetNullFlagsSize();
        int64_t data = memory;
        bool same = true;
        for (int32_t i = 0; i < count && same; ++i) {
            const TZODFieldDef& def = laidOutDefs.GetItem(i);
            same = def.MemoryOffset == memory && def.DataOffset == data;
            memory += def.MemoryDataSize;
            data += def.DataSize;
            if (memory > kMaxRecordSize || data > kMaxRecordSize) same = false;
        }
        if (same) return;
    }
    std::vector<std::pair<int32_t, int32_t>> offsets(static_cast<size_t>(count));
    int64_t memory = GetNullFlagsSize();
    int64_t data = memory;
    const TZODFieldDefs& self = laidOutDefs;
    for (int32_t i = 0; i < count; ++i) {
        const TZODFieldDef& def = self.GetItem(i);
        offsets[static_cast<size_t>(i)] = {static_cast<int32_t>(memory), static_cast<int32_t>(data)};
        memory += def.MemoryDataSize;
        data += def.DataSize;
        if (memory > kMaxRecordSize || data > kMaxRecordSize) RaiseTooLarge();
    }
    for (int32_t i = 0; i < count; ++i) {
        const auto [memoryOffset, dataOffset] = offsets[static_cast<size_t>(i)];
        const TZODFieldDef& laidOut = self.GetItem(i);
        if (laidOut.MemoryOffset == memoryOffset && laidOut.DataOffset == dataOffset) continue;
        TZODFieldDef& def = GetItem(i);
        def.MemoryOffset = memoryOffset;
        def.DataOffset = dataOffset;
    }
}

namespace {

std::unique_ptr<TZODFieldDef> ExactFieldDefCopy(const TZODMetaObjectDef& item) {
    // Field lists hold field definitions only (every way in takes one).
    const auto& field = static_cast<const TZODFieldDef&>(item);
    auto copy = std::make_unique<TZODFieldDef>(field.DefaultExpressionParser);
    copy->Assign(field);
    copy->TableFieldNo = field.TableFieldNo;
    return copy;
}

} // namespace

std::unique_ptr<TZODMetaObjectDef> TZODFieldDefs::CloneItem(const TZODMetaObjectDef& item) const {
    return ExactFieldDefCopy(item);
}

TZODMetaObjectDefs::FrozenPtr TZODFieldDefs::NumberedFrozenCopy(const FrozenItems& frozen) {
    auto copies = std::make_shared<FrozenItems>();
    copies->reserve(frozen.size());
    for (const auto& item : frozen) {
        std::unique_ptr<TZODFieldDef> copy = ExactFieldDefCopy(*item);
        copy->TableFieldNo = static_cast<int32_t>(copies->size());
        copies->push_back(std::move(copy));
    }
    return copies;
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
