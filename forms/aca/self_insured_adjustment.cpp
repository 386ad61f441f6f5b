// The self-insured adjustment of the 1095-C (see self_insured_adjustment.h).
#include "forms/aca/self_insured_adjustment.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/files/detail_rows.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/tax_child_services.h"
#include "platform/dataset/field.h"

#include <set>

namespace forms::aca {
namespace {

std::string AdjustText(const platform::TDataSet& table, std::string_view column) {
    const platform::TField* field = table.FindField(column);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

} // namespace

int AdjustSelfInsured(const std::string& database, const std::string& returnsTable, const std::string& detailTable) {
    std::set<std::string> covered;
    {
        zod::TZODTable details;
        details.SetDatabaseName(database);
        details.SetTableName(detailTable);
        details.SetReadOnly(true);
        details.Open();
        for (details.First(); !details.Eof(); details.Next()) covered.insert(AdjustText(details, "RGuid"));
    }
    zod::TZODTable employees;
    employees.SetDatabaseName(database);
    employees.SetTableName(returnsTable);
    employees.Open();
    int changed = 0;
    for (employees.First(); !employees.Eof(); employees.Next()) {
        platform::TField& selfInsured = employees.FieldByName("SelfInsured");
        const bool should = covered.contains(AdjustText(employees, "RGuid"));
        if (!selfInsured.IsNull() && selfInsured.AsBoolean() == should) continue;
        employees.Edit();
        selfInsured.SetAsBoolean(should);
        employees.Post();
        ++changed;
    }
    return changed;
}

void RunSelfInsuredAdjustment(const formkit::FormCommandContext& context) {
    platform::ui::Dialogs& dialogs = context.services.Desktop.dialogs;
    if (!datamodel::ConfirmProceed(dialogs, "Self-insured indicators will be set based on Covered Individual count."))
        return;
    auto* returns = dynamic_cast<zod::TZODTable*>(&context.returns);
    if (returns == nullptr) return;
    const std::string clientId = AdjustText(context.returns, "Id");
    AdjustSelfInsured(returns->GetDatabaseName(), returns->GetTableName(),
                      formkit::DetailTableName(context.form, clientId.empty() ? context.services.Program.ActiveClientID
                                                                               : clientId));
    returns->Refresh();
}

} // namespace forms::aca
