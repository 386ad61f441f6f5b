// The advanced field definitions (see adv_field_defs.h).
#include "engine/storage/metadata/adv_field_defs.h"

#include "engine/foundation/core/ezod_exception.h"
#include "platform/text/ansi_case.h"

namespace zod {

// Copies advanced field definitions and finds them by name within their list. The list copy makes
// each element with Add and fills it through the single-definition Assign, so a member missing
// there would be lost from list copies as well. Lookup and deletion share one linear search that
// ignores case, so they agree on which of several equal names is meant: the first.
void TZODAdvFieldDef::Assign(const TZODAdvFieldDef& source) {
    if (&source == this) return;
    Name = source.Name;
    FieldId = source.FieldId;
    DataType = source.DataType;
    Required = source.Required;
    Size = source.Size;
    DefaultValue.Assign(source.DefaultValue, true);
    MinValue.Assign(source.MinValue, true);
    MaxValue.Assign(source.MaxValue, true);
    AutoincIncrement = source.AutoincIncrement;
    AutoincInitialValue = source.AutoincInitialValue;
    AutoincMinValue = source.AutoincMinValue;
    AutoincMaxValue = source.AutoincMaxValue;
    AutoincCycled = source.AutoincCycled;
    BlobCompressionAlgorithm = source.BlobCompressionAlgorithm;
    BlobCompressionMode = source.BlobCompressionMode;
    BlobBlockSize = source.BlobBlockSize;
}

void TZODAdvFieldDefs::Assign(const TZODAdvFieldDefs& source) {
    // Without this return, clear would empty the source too, since both are the same list.
    if (&source == this) return;
    items_.clear();
    for (const auto& item : source.items_) Add().Assign(*item);
}

int32_t TZODAdvFieldDefs::IndexOfName(std::string_view name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (platform::AnsiSameText(items_[i]->Name, name)) return static_cast<int32_t>(i);
    return -1;
}

void TZODAdvFieldDefs::DeleteByName(std::string_view name) {
    const int32_t index = IndexOfName(name);
    if (index < 0) throw EZODException::CreateFmt(kErrAdvFieldNotFound, "Field '%s' not found", std::string(name));
    // Erasing destroys the owned definition, so pointers to it from FindByName become invalid.
    items_.erase(items_.begin() + index);
}

TZODAdvFieldDef* TZODAdvFieldDefs::FindByName(std::string_view name) {
    const int32_t index = IndexOfName(name);
    return index < 0 ? nullptr : items_[static_cast<size_t>(index)].get();
}

const TZODAdvFieldDef* TZODAdvFieldDefs::FindByName(std::string_view name) const {
    // The cast is harmless because the other overload only reads the list.
    return const_cast<TZODAdvFieldDefs*>(this)->FindByName(name);
}

} // namespace zod
