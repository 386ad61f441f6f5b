// The W-2G window's State && Local Winnings Report command (see
// state_winnings_command.h).
#include "forms/gambling/state_winnings_command.h"

#include "clients/report_memory_table.h"
#include "clients/report_preview.h"
#include "datamodel/data_module.h"
#include "datamodel/printer_routines.h"
#include "engine/access/table.h"
#include "formkit/control_report_dialog.h"
#include "formkit/form_host.h"
#include "formkit/report_choices.h"
#include "formkit/report_print_now.h"
#include "formkit/tax_child_services.h"
#include "forms/gambling/state_winnings_report.h"
#include "platform/dataset/data_set.h"
#include "platform/ui/dialogs.h"
#include "shell/printer_choice.h"

#include <memory>
#include <string>
#include <vector>

namespace forms::gambling {
namespace winnings_command {
namespace {

constexpr std::string_view kWinningsRunName = "W-2G State and Local Winnings";
constexpr char kWinningsTableSuffix = 'G';

// The rows, read through a cursor of their own so that the window stays
// on its return, in the window's order.
std::vector<WinningsRow> ReadWinningsRows(platform::TDataSet& returns) {
    auto* table = dynamic_cast<zod::TZODTable*>(&returns);
    if (table == nullptr) return CollectWinningsRows(returns);
    zod::TZODTable cursor;
    cursor.SetDatabaseName(table->GetDatabaseName());
    cursor.SetTableName(table->GetTableName());
    const std::string index = table->GetIndexName();
    if (!index.empty()) cursor.SetIndexName(index);
    cursor.SetReadOnly(true);
    cursor.Open();
    std::vector<WinningsRow> rows = CollectWinningsRows(cursor);
    cursor.Close();
    return rows;
}

} // namespace
} // namespace winnings_command

bool RunWinningsReport(const formkit::FormCommandContext& context, const WinningsReportCommand& command) {
    using namespace winnings_command;
    const formkit::TaxChildServices& services = context.services;
    if (services.MainWindow.Runs().IsRunning(std::string(kWinningsRunName))) return false;
    const datamodel::RunningRuns::Mark mark(services.MainWindow.Runs(), std::string(kWinningsRunName));
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    platform::print::Printer& reportPrinter = services.Desktop.printer;
    shell::SelectReportPrinter(reportPrinter, dialogs, services.Program);
    datamodel::TPrinterInfo printerInfo;
    datamodel::GetPrinterInfo(dialogs, reportPrinter, datamodel::GetCurrentPrinterName(reportPrinter), printerInfo);

    platform::TDataSet& returns = context.returns;
    if (returns.Active() && (returns.State() == platform::dsEdit || returns.State() == platform::dsInsert))
        returns.Post();

    std::optional<bool> preview;
    if (command.AskReportChoice)
        preview = command.AskReportChoice(kWinningsReportCaption);
    else if (const auto choice =
                 formkit::AskControlReport(formkit::ProgramControlReportDialog(services), kWinningsReportCaption))
        preview = choice->Preview;
    if (!preview) return false;

    platform::ui::MessageBoxRequest question =
        platform::ui::MessageDialog(platform::ui::DialogType::Confirmation, std::string(kWinningsSuppressQuestion),
                                    platform::ui::DialogButtons::YesNoCancel);
    question.Caption = std::string(kWinningsReportCaption);
    question.Icon = platform::ui::DialogIcon::Question;
    const platform::ui::DialogResult answer = dialogs.ShowMessageBox(question);
    if (answer != platform::ui::DialogResult::Yes && answer != platform::ui::DialogResult::No) return false;

    const uint32_t number =
        command.MemoryTableNumber ? command.MemoryTableNumber() : clients::RandomReportTableNumber();
    clients::ReportMemoryTable tables(services.DataModule, clients::ReportMemoryTableName(number, kWinningsTableSuffix));
    DefineWinningsTable(tables.Memory());
    tables.Create(dialogs, kWinningsMemoryTableError);

    services.MainWindow.ShowTrayMessage(kWinningsReportCaption, "Preparing report...");
    services.MainWindow.SetBusyCursor(true);
    std::vector<WinningsRow> rows;
    try {
        rows = ReadWinningsRows(returns);
    } catch (...) {
        services.MainWindow.SetBusyCursor(false);
        services.MainWindow.ShowTrayMessage({}, {});
        throw;
    }
    services.MainWindow.SetBusyCursor(false);
    services.MainWindow.ShowTrayMessage({}, {});
    if (rows.empty()) {
        platform::ui::MessageBoxRequest notice;
        notice.Text = std::string(kWinningsNothingToReport);
        notice.Caption = std::string(kWinningsReportCaption);
        notice.Buttons = platform::ui::DialogButtons::Ok;
        notice.Icon = platform::ui::DialogIcon::Information;
        notice.Type = platform::ui::DialogType::Information;
        dialogs.ShowMessageBox(notice);
        return false;
    }
    tables.Memory().Open();
    FillWinningsTable(tables.Memory(), rows);
    tables.Memory().Close();
    zod::TZODTable& work = tables.PointWorkTable(kWinningsIndex);

    TrptW2GStateWinnings reportForm(services.DataModule.Client(), services.Program, work);
    reportForm.SetSuppressDetails(answer == platform::ui::DialogResult::Yes);
    const std::unique_ptr<report::ReportPrinter> printer = reportForm.MakePrinter();
    services.MainWindow.StopMessageTimer();
    struct TimerBack {
        formkit::FormHost& host;
        ~TimerBack() { host.StartMessageTimer(); }
    } timerBack{services.MainWindow};
    if (command.Run) {
        command.Run(*printer, *preview);
    } else {
        const clients::ReportPreviewServices previewServices{services.Desktop.dialogs, services.Desktop.printer,
                                                             services.Desktop.screen, services.Program,
                                                             &services.MainWindow};
        if (*preview)
            clients::RunPreview(previewServices, *printer);
        else
            formkit::PrintReportNowWithProgress(services, previewServices, *printer);
    }
    return true;
}

void WinningsReportMenuCommand(const formkit::FormCommandContext& context) { RunWinningsReport(context, {}); }

bool WinningsReportEnabled(const formkit::FormCommandContext& context) { return context.returns.Active(); }

} // namespace forms::gambling
