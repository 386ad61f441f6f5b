// The advanced index definitions (see adv_index_defs.h).
#include "engine/storage/metadata/adv_index_defs.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/adv_field_defs.h"
#include "platform/text/ansi_case.h"

namespace zod {

// Copies index definitions one at a time or as a list, optionally leaving out the temporary ones.
// The list copy tests each source item before adding it, so skipped items leave no gap and the
// order is kept.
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

namespace {

// Whether `def` is an index the engine made for its own use.
bool AdvIndexIsTemporary(const TZODAdvIndexDef& def) {
    // The name test is a substring match: "my_Temporary_ix" counts even with the flag clear.
    return def.Temporary || platform::AnsiUpperCase(def.Name).find("TEMPORARY") != std::string::npos;
}

} // namespace

void TZODAdvIndexDefs::Assign(const TZODAdvIndexDefs& source, bool skipTemporary) {
    if (&source == this) {
        // Copying onto itself filters in place, as clearing first would destroy the source.
        if (skipTemporary)
            std::erase_if(items_, [](const auto& item) { return AdvIndexIsTemporary(*item); });
        return;
    }
    items_.clear();
    for (const auto& item : source.items_) {
        if (skipTemporary && AdvIndexIsTemporary(*item)) continue;
        Add().Assign(*item);
    }
}

} // namespace zod
