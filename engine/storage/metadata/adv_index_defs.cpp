// The advanced index definitions (see adv_index_defs.h).
#include "engine/storage/metadata/adv_index_defs.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/adv_field_defs.h"
#include "platform/text/ansi_case.h"

namespace zod {

void TZODAdvIndexDef::Assign(const TZODAdvIndexDef& source) {
    if (&source == this) return;
    Name = source.Name;
    Fields = source.Fields;
    DescFields = source.DescFields;
    CaseInsFields = source.CaseInsFields;
    Options = source.Options;
    MaxIndexedSizes = source.MaxIndexedSizes;
    Temporary = source.Temporary;
}

TZODAdvIndexDef& TZODAdvIndexDefs::GetItem(int32_t index) {
    if (index < 0 || index >= Count())
        throw EZODException::CreateFmt(kErrAdvDefIndexOutOfBounds, "List index out of bounds (%d)", index);
    return *items_[static_cast<size_t>(index)];
}

const TZODAdvIndexDef& TZODAdvIndexDefs::GetItem(int32_t index) const {
    return const_cast<TZODAdvIndexDefs*>(this)->GetItem(index);
}

TZODAdvIndexDef& TZODAdvIndexDefs::Add() {
    items_.push_back(std::make_unique<TZODAdvIndexDef>());
    return *items_.back();
}

void TZODAdvIndexDefs::Assign(const TZODAdvIndexDefs& source, bool skipTemporary) {
    if (&source == this) {
        if (skipTemporary)
            std::erase_if(items_, [](const auto& item) {
                return item->Temporary || platform::AnsiUpperCase(item->Name).find("TEMPORARY") != std::string::npos;
            });
        return;
    }
    items_.clear();
    for (const auto& item : source.items_) {
        if (skipTemporary &&
            (item->Temporary || platform::AnsiUpperCase(item->Name).find("TEMPORARY") != std::string::npos))
            continue;
        Add().Assign(*item);
    }
}

} // namespace zod
