// Data-set structure lists and engine definitions (see
// adv_defs_dataset_conversion.h).
#include "engine/access/adv_defs_dataset_conversion.h"

#include "engine/foundation/types/data_types.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <string>

namespace zod {

namespace {

constexpr size_t kDefsConvMaxNameLength = 255;

// A ";"-separated list, each name trimmed, upper-cased, for comparing two
// lists.
std::string DefsConvNormalizedList(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view name = platform::TrimView(text.substr(start, end - start), " ");
        if (start > 0) out += ';';
        out += platform::AnsiUpperCase(name);
        start = end + 1;
    }
    return out;
}

} // namespace

void FieldDefsToEngineFieldDefs(const platform::TFieldDefs& fieldDefs, TZODFieldDefs& engineFieldDefs) {
    engineFieldDefs.Clear();
    for (const auto& item : fieldDefs) {
        TZODFieldDef& def = engineFieldDefs.AddFieldDef();
        def.Name = item->Name.substr(0, kDefsConvMaxNameLength);
        def.SetDataType(FieldTypeToAdvancedType(item->DataType), item->Size);
    }
}

void FieldDefsToAdvFieldDefs(const platform::TFieldDefs& fieldDefs, TZODAdvFieldDefs& advDefs) {
    advDefs.Clear();
    for (const auto& item : fieldDefs) {
        TZODAdvFieldDef& adv = advDefs.Add();
        adv.Name = item->Name;
        adv.DataType = FieldTypeToAdvancedType(item->DataType);
        adv.Size = item->Size;
        adv.Required = item->Required;
    }
}

void AdvFieldDefsToFieldDefs(const TZODAdvFieldDefs& advDefs, platform::TFieldDefs& fieldDefs) {
    fieldDefs.Clear();
    for (int32_t i = 0; i < advDefs.Count(); ++i) {
        const TZODAdvFieldDef& adv = advDefs.GetItem(i);
        fieldDefs.Add(adv.Name, AdvancedTypeToFieldType(adv.DataType), adv.Size, adv.Required);
    }
}

void EngineDefsToFieldDefs(const TZODFieldDefs& cursorFieldDefs, const TZODConstraintDefs& constraints,
                           platform::TFieldDefs& fieldDefs) {
    fieldDefs.Clear();
    for (int32_t i = 0; i < cursorFieldDefs.Count(); ++i) {
        const TZODFieldDef& def = cursorFieldDefs.GetFieldDef(i);
        const bool sized = AdvancedTypeHasSize(def.AdvancedType) && def.AdvancedType != adtGuid;
        fieldDefs.Add(def.Name, AdvancedTypeToFieldType(def.AdvancedType), sized ? def.Size : 0, false);
    }
    for (int32_t i = 0; i < constraints.Count(); ++i) {
        const TZODConstraintDef& constraint = constraints.GetConstraintDef(i);
        if (constraint.ConstraintType != ctNotNull) continue;
        int32_t at = cursorFieldDefs.IndexOfID(constraint.TargetID);
        if (at < 0) at = cursorFieldDefs.IndexOfName(constraint.TargetName);
        if (at < 0) continue;
        platform::TFieldDef& item = fieldDefs[at];
        if (item.DataType != platform::ftAutoInc) item.Required = true;
    }
}

void IndexDefsToAdvIndexDefs(const platform::TIndexDefs& indexDefs, TZODAdvIndexDefs& advDefs) {
    advDefs.Clear();
    for (const auto& item : indexDefs) {
        TZODAdvIndexDef& adv = advDefs.Add();
        adv.Name = item->Name;
        adv.Fields = item->Fields;
        adv.DescFields = item->DescFields;
        adv.CaseInsFields = item->CaseInsFields;
        adv.Options = item->Options;
    }
}

void AdvIndexDefsToIndexDefs(const TZODAdvIndexDefs& advDefs, platform::TIndexDefs& indexDefs) {
    indexDefs.Clear();
    for (int32_t i = 0; i < advDefs.Count(); ++i) {
        const TZODAdvIndexDef& adv = advDefs.GetItem(i);
        platform::TIndexDef& item = indexDefs.Add(adv.Name, adv.Fields, adv.Options);
        item.DescFields = adv.DescFields;
        item.CaseInsFields = adv.CaseInsFields;
        const std::string fields = DefsConvNormalizedList(adv.Fields);
        if (!fields.empty() && fields == DefsConvNormalizedList(adv.DescFields)) item.Options |= platform::ixDescending;
        if (!fields.empty() && fields == DefsConvNormalizedList(adv.CaseInsFields))
            item.Options |= platform::ixCaseInsensitive;
    }
}

bool FieldDefExists(const platform::TFieldDefs& fieldDefs, std::string_view name) {
    for (const auto& item : fieldDefs)
        if (platform::AnsiUpperCase(item->Name) == platform::AnsiUpperCase(name)) return true;
    return false;
}

} // namespace zod
