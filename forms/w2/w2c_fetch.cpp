// The fetch of a filed W-2 into a new W-2c (see w2c_fetch.h).
#include "forms/w2/w2c_fetch.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/description/paired_columns.h"
#include "formkit/window/tax_child_services.h"
#include "forms/w2/w2_to_w2c.h"
#include "forms/w2/w2c_commands.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"

#include <string>

namespace forms::w2 {

bool FetchesW2(std::string_view field) {
    for (std::string_view employee : {"FirstName", "MiddleInitial", "LastName", "Suffix", "Street", "Street2"})
        if (field == employee) return true;
    return false;
}

void FetchOriginalW2(const formkit::FormCommandContext& context, const formkit::FetchDialogRun& run) {
    platform::TDataSet& returns = context.returns;
    if (returns.State() != platform::dsInsert) return;
    datamodel::TQLDM& module = context.services.DataModule;
    platform::ui::Dialogs& dialogs = context.services.Desktop.dialogs;
    const std::string clientId = context.services.Program.ActiveClientID;
    const std::string name = "T0W2" + std::string(platform::TrimView(clientId));
    if (!module.ZEVIRezuZaduBase().TableExists(name)) return;
    zod::TZODTable w2s;
    w2s.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    w2s.SetTableName(name);
    w2s.SetReadOnly(true);
    w2s.SetIndexName("IX_NAME");
    w2s.Open();
    if (w2s.IsEmpty()) return;

    formkit::TFetchDialog dialog(w2s,
                                 {{"FirstName", 15, "First Name", false},
                                  {"MiddleInitial", 2, "MI", false},
                                  {"LastName", 20, "Last Name", false},
                                  {"TIN", 9, "SSN", false},
                                  {"Counter", 8, "ID #", false}},
                                 {{"Name", "IX_NAME"}, {"SSN", "IX_TIN"}, {"ID #", "IX_DEFAULT"}}, dialogs,
                                 context.services.MainWindow.DialogParent());
    dialog.SetCaption(kFetchCaption);
    dialog.SetUpperCaseInput(true);
    const int result = run ? run(dialog) : dialog.exec();
    if (result != QDialog::Accepted || !dialog.PositionOnChoice()) return;

    const formkit::DataSetRecordView w2(w2s);
    formkit::WriteColumns(returns, W2cValuesFromW2(w2, false));
    dialogs.Beep(platform::ui::DialogBeep::Default);
    if (dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                                           std::string(kFetchWagesQuestion),
                                                           platform::ui::DialogButtons::YesNo)) !=
        platform::ui::DialogResult::Yes)
        return;
    formkit::WriteColumns(returns, W2cValuesFromW2(w2, true));
    for (const char* line : {"1", "2"}) {
        const std::string state = "PState" + std::string(line);
        const std::string id = ClientStateId(module, clientId, returns.FieldByName(state).AsString());
        returns.FieldByName(state + "ID").SetAsString(id);
    }
}

} // namespace forms::w2
