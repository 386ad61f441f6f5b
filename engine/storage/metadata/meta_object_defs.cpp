// The shared list operations of the metadata definitions (see
// meta_object_defs.h).
#include "engine/storage/metadata/meta_object_defs.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/metadata_errors.h"
#include "engine/storage/metadata/metadata_names_internal.h"
#include "engine/storage/metadata/metadata_stream_internal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zod {

namespace ms = metadata_stream;

void TZODMetaObjectDefs::CheckIndex(int32_t index, int32_t limit) {
    if (index < 0 || index >= limit)
        throw EZODException::CreateFmt(kErrListIndexOutOfBounds, "List index out of bounds (%d)", index);
}

void TZODMetaObjectDefs::LoadFromStream(platform::TStream& stream) {
    Clear();
    const int32_t count = ms::ReadInt32(stream, kErrDefListReadCount);
    for (int32_t i = 0; i < count; ++i) LoadItem(stream);
}

void TZODMetaObjectDefs::SaveToStream(platform::TStream& stream) const {
    const FrozenItems& items = Items();
    const auto stored =
        std::count_if(items.begin(), items.end(), [&](const auto& item) { return IsStoredItem(*item); });
    ms::WriteInt32(stream, static_cast<int32_t>(stored), kErrDefListWriteCount);
    for (const auto& item : items)
        if (IsStoredItem(*item)) SaveItem(stream, *item);
}

namespace {

// A hash of a name that names equal under SameObjectName share (letters
// folded as AnsiSameText folds them, through a table made from its folding).
uint64_t FoldedNameHashOfDefs(std::string_view name) {
    static const std::array<uint8_t, 256> fold = [] {
        std::array<uint8_t, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<size_t>(c)] = static_cast<uint8_t>(platform::AnsiUpperChar(static_cast<char>(c)));
        return table;
    }();
    uint64_t hash = 1469598103934665603ULL;
    for (const char c : name) {
        hash ^= fold[static_cast<uint8_t>(c)];
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace

void TZODMetaObjectDefs::Assign(const TZODMetaObjectDefs& source) {
    if (&source == this) return;
    Clear();
    // The duplicate check compares names only where their hashes agree:
    // copying a list costs a pass, not a comparison per pair of names.
    // A bit per hash value modulo the filter's size, set for every hash in
    // the list: a name whose bit is clear has no earlier match to look for.
    constexpr uint64_t kFilterBits = 1024;
    std::array<uint64_t, kFilterBits / 64> seen{};
    std::vector<uint64_t> hashes;
    std::vector<const TZODMetaObjectDef*> copies;
    const FrozenItems& sourceItems = source.Items();
    hashes.reserve(sourceItems.size());
    copies.reserve(sourceItems.size());
    items_.reserve(sourceItems.size());
    for (const auto& item : sourceItems) {
        const uint64_t hash = FoldedNameHashOfDefs(item->Name);
        const uint64_t bit = hash % kFilterBits;
        if (!item->Name.empty() && (seen[bit / 64] & (uint64_t{1} << (bit % 64))) != 0) {
            for (size_t i = 0; i < hashes.size(); ++i)
                if (hashes[i] == hash && SameObjectName(copies[i]->Name, item->Name))
                    throw EZODException::CreateFmt(kErrDuplicateFieldName, "Duplicate field name %s", item->Name);
        }
        const TZODMetaObjectDef& copy = AddCopyOf(*item);
        // The copy carries the source's name, so its hash is the one just
        // made; a name an item class rewrites on copy is hashed afresh.
        const uint64_t kept = copy.Name == item->Name ? hash : FoldedNameHashOfDefs(copy.Name);
        hashes.push_back(kept);
        seen[(kept % kFilterBits) / 64] |= uint64_t{1} << (kept % kFilterBits % 64);
        copies.push_back(&copy);
    }
}

void TZODMetaObjectDefs::AssignDistinct(const TZODMetaObjectDefs& source) {
    if (&source == this) return;
    Clear();
    const FrozenItems& sourceItems = source.Items();
    items_.reserve(sourceItems.size());
    for (const auto& item : sourceItems) AddCopyOf(*item);
}

namespace {

// Whether a non-empty name of `items` equals an earlier one's (as Assign
// compares them).
bool MetaDefsHaveRepeatedName(const TZODMetaObjectDefs::FrozenItems& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->Name.empty()) continue;
        for (size_t j = 0; j < i; ++j)
            if (SameObjectName(items[j]->Name, items[i]->Name)) return true;
    }
    return false;
}

} // namespace

void TZODMetaObjectDefs::AssignShared(const TZODMetaObjectDefs& source) {
    if (&source == this) return;
    FrozenPtr frozen = source.FrozenCopy();
    if (source.namesChecked_ != frozen) {
        if (MetaDefsHaveRepeatedName(*frozen)) {
            Assign(source);
            return;
        }
        source.namesChecked_ = frozen;
    }
    Borrow(std::move(frozen));
}

void TZODMetaObjectDefs::Delete(int32_t index) {
    CheckIndex(index, GetCount());
    BeforeChange();
    items_.erase(items_.begin() + index);
}

void TZODMetaObjectDefs::Move(int32_t curIndex, int32_t newIndex) {
    CheckIndex(curIndex, GetCount());
    CheckIndex(newIndex, GetCount());
    if (curIndex == newIndex) return;
    BeforeChange();
    auto item = std::move(items_[static_cast<size_t>(curIndex)]);
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, std::move(item));
}

void TZODMetaObjectDefs::Clear() {
    // Borrowed definitions are given back, not copied first.
    borrowed_.reset();
    frozen_.reset();
    namesChecked_.reset();
    items_.clear();
}

int32_t TZODMetaObjectDefs::IndexOfName(std::string_view name) const {
    const FrozenItems& items = Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (SameObjectName(items[i]->Name, name)) return static_cast<int32_t>(i);
    return -1;
}

int32_t TZODMetaObjectDefs::IndexOfID(int32_t id) const {
    const FrozenItems& items = Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->ObjectID == id) return static_cast<int32_t>(i);
    return -1;
}

TZODMetaObjectDef& TZODMetaObjectDefs::InternalAddCreated() {
    throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'",
                                   "InternalAddCreated",
                                   ClassName());
}

TZODMetaObjectDef& TZODMetaObjectDefs::AddCopyOf(const TZODMetaObjectDef& item) {
    TZODMetaObjectDef& copy = InternalAddCreated();
    copy.Assign(item);
    return copy;
}

std::unique_ptr<TZODMetaObjectDef> TZODMetaObjectDefs::CloneItem(const TZODMetaObjectDef&) const {
    throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'", "CloneItem",
                                   ClassName());
}

TZODMetaObjectDefs::FrozenPtr TZODMetaObjectDefs::FrozenCopy() const {
    if (frozen_) return frozen_;
    // A borrowing list that has not changed holds the frozen copy itself.
    if (borrowed_) return borrowed_;
    auto copies = std::make_shared<FrozenItems>();
    copies->reserve(items_.size());
    for (const auto& item : items_) copies->push_back(CloneItem(*item));
    frozen_ = std::move(copies);
    return frozen_;
}

void TZODMetaObjectDefs::Borrow(FrozenPtr frozen) {
    if (!frozen) throw EZODException(kErrDefinitionNil, "Nil pointer occured");
    Clear();
    borrowed_ = std::move(frozen);
}

void TZODMetaObjectDefs::PrepareChange() {
    frozen_.reset();
    if (!borrowed_) return;
    // Copies of its own, made before anything is given up: a failure
    // leaves the list borrowing.
    FrozenItems own;
    own.reserve(borrowed_->size());
    for (const auto& item : *borrowed_) own.push_back(CloneItem(*item));
    items_ = std::move(own);
    borrowed_.reset();
}

void TZODMetaObjectDefs::LoadItem(platform::TStream& stream) { InternalAddCreated().LoadFromStream(stream); }

bool TZODMetaObjectDefs::IsStoredItem(const TZODMetaObjectDef&) const { return true; }

void TZODMetaObjectDefs::SaveItem(platform::TStream& stream, const TZODMetaObjectDef& item) const {
    item.SaveToStream(stream);
}

int32_t TZODMetaObjectDefs::AddItem(std::unique_ptr<TZODMetaObjectDef> def) {
    if (!def) throw EZODException(kErrDefinitionNil, "Nil pointer occured");
    BeforeChange();
    items_.push_back(std::move(def));
    return static_cast<int32_t>(items_.size()) - 1;
}

void TZODMetaObjectDefs::InsertItem(int32_t index, std::unique_ptr<TZODMetaObjectDef> def) {
    if (!def) throw EZODException(kErrDefinitionNil, "Nil pointer occured");
    CheckIndex(index, GetCount() + 1);
    BeforeChange();
    items_.insert(items_.begin() + index, std::move(def));
}

void TZODMetaObjectDefs::SetItemAt(int32_t index, std::unique_ptr<TZODMetaObjectDef> def) {
    if (!def) throw EZODException(kErrDefinitionNil, "Nil pointer occured");
    CheckIndex(index, GetCount());
    BeforeChange();
    items_[static_cast<size_t>(index)] = std::move(def);
}

} // namespace zod
