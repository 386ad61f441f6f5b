// The 1095 windows' roll-forward steps (see aca_roll_forward_steps.h).
#include "forms/aca/aca_roll_forward_steps.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "forms/aca/form_1094c_data.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <exception>
#include <utility>

namespace forms::aca {

// Prepares records for a new filing year, in two functions that share no state and do not call
// each other. StartCarriedReturn writes into a record the caller holds and leaves the posting to
// the caller. RollTransmittalForward opens two tables of its own, finds the client's row in the
// prior year, copies it column by column over the current row and posts the result itself.
void StartCarriedReturn(platform::TDataSet& record, bool upperNameControl) {
    for (const auto& [column, value] : {std::pair<std::string_view, bool>{"Corrected", false},
                                        {"Printed", false}, {"Summary", true}, {"Mag", true}})
        if (platform::TField* field = record.FindField(column)) field->SetAsBoolean(value);
    if (platform::TField* urid = record.FindField("CorrectedRecordID")) urid->SetAsString("");
    // A null name control stays null; upper-casing it through AsString would store a text instead.
    if (platform::TField* nameControl = record.FindField("NameControl");
        upperNameControl && nameControl != nullptr && !nameControl->IsNull())
        nameControl->SetAsString(platform::AnsiUpperCase(nameControl->AsString()));
}

bool RollTransmittalForward(const std::string& priorDatabase, std::string_view clientId) {
    const std::string id = platform::TrimStr(std::string(clientId));
    zod::TZODTable prior;
    prior.SetDatabaseName(priorDatabase);
    prior.SetTableName("T94C");
    if (!prior.GetExists()) return false;
    prior.Open();
    bool found = false;
    for (prior.First(); !prior.Eof(); prior.Next()) {
        const platform::TField* owner = prior.FindField("Id");
        // Both IDs are trimmed and compared without regard to case. Stopping at the first match
        // leaves `prior` on the row that the copy loop reads.
        if (owner != nullptr && platform::AnsiSameText(platform::TrimStr(owner->AsString()), id)) {
            found = true;
            break;
        }
    }
    // Leaves before Open1094CRow, which can add a row, so a client without a prior row changes
    // nothing in the current year.
    if (!found) return false;

    zod::TZODTable current;
    current.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    current.SetTableName("T94C");
    Open1094CRow(current, id);
    current.Edit();
    for (int i = 0; i < prior.FieldCount(); ++i) {
        const platform::TField& from = prior.Fields()[i];
        // Auto-increment columns are skipped on either side, so the current row keeps its own key.
        if (from.DataType() == platform::ftAutoInc) continue;
        platform::TField* to = current.FindField(from.FieldName());
        if (to == nullptr || to->DataType() == platform::ftAutoInc) continue;
        try {
            // A null is copied as a null: it clears whatever the current row held in that column.
            if (from.IsNull())
                to->Clear();
            else
                to->SetAsVariant(from.AsVariant());
        } catch (const std::exception&) {
            // A value the current row cannot hold stays as it was.
        }
    }
    current.Post();
    return true;
}

} // namespace forms::aca
