// Field-by-name copies of returns (see return_field_copy.h).
#include "formkit/description/return_field_copy.h"

#include "formkit/description/return_entry_checks.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"

#include <algorithm>

namespace formkit {

// Carries one record's values into another by field name, and builds the TIN-matching key of a
// record. The copy drops source fields by kind, skip list and callback before it looks for the
// target field; the key comes from TinMatchKey through a temporary view.
void CopyReturnFields(const platform::TDataSet& source, platform::TDataSet& target,
                      std::span<const std::string_view> skipped, const CopiedField& copied) {
    const platform::TFields& fields = source.Fields();
    for (int index = 0; index < fields.Count(); ++index) {
        const platform::TField& from = fields[index];
        if (from.FieldKind() != platform::fkData) continue;
        const std::string& name = from.FieldName();
        if (std::any_of(skipped.begin(), skipped.end(),
                        [&name](std::string_view skip) { return platform::AnsiSameText(skip, name); }))
            continue;
        // Asked last, so the callback sees only data fields that are not in the skip list.
        if (copied && !copied(from)) continue;
        platform::TField* to = target.FindField(name);
        // A target field of the same name but another kind, such as a calculated one, is passed
        // over, not written.
        if (to == nullptr || to->FieldKind() != platform::fkData) continue;
        to->SetAsVariant(from.AsVariant());
    }
}

std::string RecordTinMatchKey(const platform::TDataSet& record) {
    EntryRecordView view;
    // The readers hold the record by reference, which is enough because the view ends with this
    // call.
    view.Text = [&record](std::string_view name) -> std::string {
        const platform::TField* field = record.FindField(name);
        return field != nullptr ? field->AsString() : std::string();
    };
    view.Flag = [&record](std::string_view name) {
        const platform::TField* field = record.FindField(name);
        return field != nullptr && !field->IsNull() && field->AsBoolean();
    };
    return TinMatchKey(view);
}

} // namespace formkit
