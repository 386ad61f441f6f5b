// The memory-table report command (see memory_table_report.h).
#include "formkit/reports/memory_table_report.h"

#include "clients/reports/report_memory_table.h"
#include "clients/reports/report_preview.h"
#include "datamodel/data_module.h"
#include "datamodel/printer_routines.h"
#include "datamodel/running_runs.h"
#include "engine/access/table.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/window/form_host.h"
#include "formkit/reports/report_choices.h"
#include "formkit/printing/report_print_now.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "platform/dataset/data_set.h"
#include "platform/ui/dialogs.h"
#include "shell/printer_choice.h"

#include <memory>

namespace formkit {
namespace memory_table_report {
namespace {

// The rows, read through a cursor of their own so that the window stays on
// its return, in the window's order.
std::size_t CollectAside(platform::TDataSet& returns, const MemoryTableReport& part) {
    // Only a zod table can be opened a second time by its names; any other data set is handed to
    // `collect` directly, which then reads through the caller's own cursor.
    auto* table = dynamic_cast<zod::TZODTable*>(&returns);
    if (table == nullptr) return part.collect(returns);
    zod::TZODTable cursor;
    cursor.SetSessionName(table->GetSessionName());
    cursor.SetDatabaseName(table->GetDatabaseName());
    cursor.SetTableName(table->GetTableName());
    // The index is chosen before opening, and an empty name leaves the new cursor in its default
    // order. Session, database, table and index are all that is carried over; a filter on the
    // window's table is not.
    const std::string index = table->GetIndexName();
    if (!index.empty()) cursor.SetIndexName(index);
    cursor.SetReadOnly(true);
    cursor.Open();
    const std::size_t count = part.collect(cursor);
    cursor.Close();
    return count;
}

void Notice(platform::ui::Dialogs& dialogs, std::string_view text, std::string_view caption) {
    platform::ui::MessageBoxRequest notice;
    notice.Text = std::string(text);
    notice.Caption = std::string(caption);
    notice.Buttons = platform::ui::DialogButtons::Ok;
    notice.Icon = platform::ui::DialogIcon::Information;
    notice.Type = platform::ui::DialogType::Information;
    dialogs.ShowMessageBox(notice);
}

} // namespace
} // namespace memory_table_report

bool RunMemoryTableReport(const FormCommandContext& context, const MemoryTableReportCommand& command,
                          const MemoryTableReport& part) {
    using namespace memory_table_report;
    const TaxChildServices& services = context.services;
    const std::string runName(part.runName);
    // The test has to come before the mark, which registers this same name. The mark is a local of
    // the whole function, so the name stays taken through the dialogs, the collecting and the
    // preview, and is given up on every way out.
    if (services.MainWindow.Runs().IsRunning(runName)) return false;
    const datamodel::RunningRuns::Mark mark(services.MainWindow.Runs(), runName);
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    // The report printer first, confirmed in the set-up dialog (Cancel ends
    // the command silently), and its description, as the other report
    // commands of the window do.
    platform::print::Printer& reportPrinter = services.Desktop.printer;
    shell::SelectReportPrinter(reportPrinter, dialogs, services.Program);
    datamodel::TPrinterInfo printerInfo;
    datamodel::GetPrinterInfo(dialogs, reportPrinter, datamodel::GetCurrentPrinterName(reportPrinter), printerInfo);

    // Posting matters because the rows are read through another cursor, which cannot see an edit
    // still held in this data set's buffer. It comes before any table is created, so a post that
    // throws leaves nothing to undo.
    platform::TDataSet& returns = context.returns;
    // A pending edit is posted before the report.
    if (returns.Active() && (returns.State() == platform::dsEdit || returns.State() == platform::dsInsert))
        returns.Post();

    // Holds three outcomes: no value means cancelled, true previews, false prints at once. Test
    // `preview` for presence and `*preview` for the choice; mixing them up would turn "print at
    // once" into a cancel.
    std::optional<bool> preview;
    if (command.AskReportChoice)
        preview = command.AskReportChoice(part.caption);
    else if (const auto choice = AskControlReport(ProgramControlReportDialog(services), part.caption))
        preview = choice->Preview;
    if (!preview) return false;

    bool suppressDetails = false;
    if (!part.suppressQuestion.empty()) {
        platform::ui::MessageBoxRequest question =
            platform::ui::MessageDialog(platform::ui::DialogType::Confirmation, std::string(part.suppressQuestion),
                                        platform::ui::DialogButtons::YesNoCancel);
        question.Caption = std::string(part.caption);
        question.Icon = platform::ui::DialogIcon::Question;
        const platform::ui::DialogResult answer = dialogs.ShowMessageBox(question);
        // Any answer but Yes or No, Cancel included, ends the command; No goes on with the details
        // printed.
        if (answer != platform::ui::DialogResult::Yes && answer != platform::ui::DialogResult::No) return false;
        suppressDetails = answer == platform::ui::DialogResult::Yes;
    }

    const uint32_t number =
        command.MemoryTableNumber ? command.MemoryTableNumber() : clients::RandomReportTableNumber();
    // The number only serves to make the table's name. The layout must be defined before Create
    // makes the table from it, and `tables` has to outlive the print below, which reads through
    // its work table.
    clients::ReportMemoryTable tables(services.DataModule, part.tableName(number));
    part.define(tables.Memory());
    tables.Create(dialogs, part.memoryTableError);

    services.MainWindow.ShowTrayMessage(part.caption, "Preparing report...");
    services.MainWindow.SetBusyCursor(true);
    std::size_t rows = 0;
    // Collecting is the step done under the busy cursor and tray message; both are reset here on
    // an error and again after the block on success, before any notice is shown.
    try {
        rows = CollectAside(returns, part);
    } catch (...) {
        services.MainWindow.SetBusyCursor(false);
        services.MainWindow.ShowTrayMessage({}, {});
        throw;
    }
    services.MainWindow.SetBusyCursor(false);
    services.MainWindow.ShowTrayMessage({}, {});
    // Tested before the memory table is opened, so an empty result shows the notice without
    // filling or printing anything.
    if (rows == 0) {
        Notice(dialogs, part.nothingToReport, part.caption);
        return false;
    }
    // `fill` expects the table open, and it is closed again before the work table is pointed at
    // it.
    tables.Memory().Open();
    part.fill(tables.Memory());
    tables.Memory().Close();
    zod::TZODTable& work = tables.PointWorkTable(part.index);

    services.MainWindow.StopMessageTimer();
    // Restarts the message timer from its destructor, so it runs again whether the print returns
    // or throws. As a later local than `tables` and `mark`, it is destroyed before them.
    struct TimerBack {
        FormHost& host;
        ~TimerBack() { host.StartMessageTimer(); }
    } timerBack{services.MainWindow};
    // The callback captures this function's locals by reference, so `print` must call it before
    // returning and must not keep it. A supplied `command.Run` replaces both the preview and the
    // direct print.
    part.print(work, suppressDetails, [&](report::ReportPrinter& printer) {
        if (command.Run) {
            command.Run(printer, *preview);
            return;
        }
        const clients::ReportPreviewServices previewServices{services.Desktop.dialogs, services.Desktop.printer,
                                                             services.Desktop.screen, services.Program,
                                                             &services.MainWindow};
        if (!*preview) {
            PrintReportNowWithProgress(services, previewServices, printer);
            return;
        }
        // Lives just as long as the preview call below; the direct print returns above without it.
        const TTaxChild::CommandAside aside(context.window);
        clients::RunPreview(previewServices, printer);
    });
    return true;
}

} // namespace formkit
