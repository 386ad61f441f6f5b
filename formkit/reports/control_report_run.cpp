// The form window's Control Report command (see control_report_run.h).
#include "formkit/reports/control_report_run.h"

#include "clients/reports/report_preview.h"
#include "datamodel/data_module.h"
#include "datamodel/printer_routines.h"
#include "engine/access/table.h"
#include "formkit/reports/control_report.h"
#include "formkit/description/form_description.h"
#include "formkit/window/form_host.h"
#include "formkit/reports/report_filter.h"
#include "formkit/reports/report_filter_dialog.h"
#include "formkit/printing/report_print_now.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "platform/text/trim.h"
#include "datamodel/message_routines.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace formkit {
namespace control_report_run {
namespace {

// The name the form's report runs under in the main window's runs.
std::string RunName(const TTaxChild& window) { return "Control report " + window.FormName(); }

// An override cursor for as long as it lives, unless restored earlier.
class ReportCursor {
public:
    explicit ReportCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(QCursor(shape)); }
    ~ReportCursor() { Restore(); }
    ReportCursor(const ReportCursor&) = delete;
    ReportCursor& operator=(const ReportCursor&) = delete;
    void Restore() {
        if (!set_) return;
        set_ = false;
        QApplication::restoreOverrideCursor();
    }

private:
    bool set_ = true;
};

// The window's state while the report runs: Printing set, the data-aware
// controls suspended and the main window's record toolbar disabled; all
// given back when it goes, however the run ended.
class PrintingScope {
public:
    PrintingScope(TTaxChild& window, platform::TDataSet& returns)
        : window_(window), returns_(returns),
          host_(window.Services().MainWindow) {
        host_.SetRecordToolbarEnabled(false);
        returns_.DisableControls();
        window_.Busy().Printing = true;
    }
    ~PrintingScope() {
        window_.Busy().Printing = false;
        try {
            returns_.EnableControls();
        } catch (const std::exception&) {
            // The controls refresh at the next change of the table.
        }
        host_.SetRecordToolbarEnabled(true);
    }
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;

private:
    TTaxChild& window_;
    platform::TDataSet& returns_;
    FormHost& host_;
};

// The window back on the return it showed, or refreshed when that return
// is gone; a table still editing is cancelled and the TIN edit focused.
void RestoreWindow(TTaxChild& window, const platform::TBookmark& remembered) {
    zod::TZODTable& returns = window.ReturnTable();
    try {
        if (returns.Active() && !remembered.empty()) {
            if (!returns.BookmarkValid(remembered))
                returns.Refresh();
            else if (returns.GetBookmark() != remembered)
                returns.GotoBookmark(remembered);
        }
    } catch (const std::exception&) {
        try {
            returns.Refresh();
        } catch (const std::exception&) {
            // The window shows the table as it stands.
        }
    }
    if (returns.State() == platform::dsEdit) returns.Cancel();
    if (QWidget* tin = window.EditorOf("TIN"); tin != nullptr && tin->isEnabled()) tin->setFocus();
}

// A cursor of the report's own over the window's returns, in the window's
// order: the window's table stays where it is and unfiltered.
std::unique_ptr<zod::TZODTable> OpenReportCursor(const zod::TZODTable& returns) {
    auto cursor = std::make_unique<zod::TZODTable>();
    cursor->SetSessionName(returns.GetSessionName());
    cursor->SetDatabaseName(returns.GetDatabaseName());
    cursor->SetTableName(returns.GetTableName());
    cursor->SetReadOnly(true);
    if (const std::string index = returns.GetIndexName(); !index.empty())
        cursor->SetIndexName(index);
    else if (const std::string fields = returns.GetIndexFieldNames(); !fields.empty())
        cursor->SetIndexFieldNames(fields);
    cursor->Open();
    return cursor;
}

// The text of `column` of the window's current return; empty for none.
std::string CurrentText(const zod::TZODTable& returns, std::string_view column) {
    if (!returns.Active() || returns.IsEmpty()) return {};
    const platform::TField* field = returns.FindField(column);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

// The form's filter dialog, kept as a child of the window so that its
// choices stand at the next showing, asked about the window's current
// return; Cancel ends the command silently before anything is filtered.
ReportFilter AskFilter(TTaxChild& window, const ReportFilterForm& form) {
    const TaxChildServices& services = window.Services();
    auto* dialog = dynamic_cast<ReportFilterDialog*>(window.findChild<QDialog*>(QStringLiteral("fmReportFilter")));
    if (dialog == nullptr)
        dialog = new ReportFilterDialog(form, services.Desktop.dialogs, // owned by the window
                                        [&host = services.MainWindow](int topic) { host.ShowHelpContext(topic); },
                                        &window);
    const zod::TZODTable& returns = window.ReturnTable();
    dialog->SetPerson(platform::TrimStr(CurrentText(returns, form.nameColumn)), CurrentText(returns, form.tinColumn));
    if (dialog->ShowModal() != platform::ui::DialogResult::Ok) throw platform::EAbort();
    return BuildReportFilter(dialog->Choices());
}

} // namespace
} // namespace control_report_run

bool ControlReportRunning(const TTaxChild& window) {
    return window.Services().MainWindow.Runs().IsRunning(control_report_run::RunName(window));
}

bool RunControlReport(TTaxChild& window, const ControlReportShow& show) {
    namespace run = control_report_run;
    const FormDescription& form = window.Description();
    // A form without a report of its own tells how its copies serve as one.
    if (form.reporting.controlReport == nullptr && !form.reporting.controlReportHint.empty()) {
        datamodel::ShowMessageBox(window.Services().Desktop.dialogs, form.reporting.controlReportHint,
                                  kControlReportHintCaption, 1, 0, 2);
        return true;
    }
    // 1. One report of the form at a time.
    if (form.reporting.controlReport == nullptr || ControlReportRunning(window)) return false;
    const TaxChildServices& services = window.Services();
    const datamodel::RunningRuns::Mark running(services.MainWindow.Runs(), run::RunName(window));
    // 1a. The form's filter, asked first.
    std::optional<ReportFilter> filter;
    if (form.reporting.controlReportFilter != nullptr) {
        filter = run::AskFilter(window, *form.reporting.controlReportFilter);
        // A filter that leaves no return ends the command naming its
        // period, before anything else is asked.
        if (!filter->Empty()) {
            const std::unique_ptr<zod::TZODTable> probe = run::OpenReportCursor(window.ReturnTable());
            ApplyReportFilter(*filter, *probe);
            if (probe->Eof() && probe->Bof())
                datamodel::ErrorAbort(
                    services.Desktop.dialogs,
                    std::string(form.reporting.controlReportFilter->noActivity) +
                        (form.reporting.controlReportFilter->noActivityAlone ? "" : filter->PeriodText));
        }
    }
    // 2-3. The printer, confirmed in the set-up dialog, and its description.
    window.SelectReportPrinter();
    platform::print::Printer& printer = services.Desktop.printer;
    datamodel::TPrinterInfo printerInfo;
    datamodel::GetPrinterInfo(services.Desktop.dialogs, printer, datamodel::GetCurrentPrinterName(printer),
                              printerInfo);
    // 4. Preview or print now; the truncation goes into the window's fields.
    const bool printNow = window.AskControlReport();
    // 5. The record being edited is stored first; refused, nothing follows.
    zod::TZODTable& returns = window.ReturnTable();
    if (returns.State() == platform::dsEdit || returns.State() == platform::dsInsert) returns.Post();
    if (returns.State() == platform::dsEdit || returns.State() == platform::dsInsert) returns.Cancel();
    // 6. The report over its own cursor.
    const std::unique_ptr<zod::TZODTable> cursor = run::OpenReportCursor(returns);
    // The filter narrows the report's cursor alone, never the window's table.
    if (filter) ApplyReportFilter(*filter, *cursor);
    const std::unique_ptr<ControlReport> reportForm = form.reporting.controlReport(
        ControlReportSources{services.DataModule.Client(), services.DataModule.Csid(), services.Program, *cursor,
                             form.roles, &form, filter ? &*filter : nullptr});
    reportForm->SetTruncateTINs(window.Fields().TruncateReportTINs);
    const std::unique_ptr<report::ReportPrinter> reportPrinter = reportForm->MakePrinter();
    // 7-8.
    run::ReportCursor busy(printNow ? Qt::BusyCursor : Qt::WaitCursor);
    const platform::TBookmark remembered = returns.Active() ? returns.GetBookmark() : platform::TBookmark{};
    std::exception_ptr failure;
    {
        // 9-11.
        const run::PrintingScope printing(window, returns);
        try {
            if (!printNow) busy.Restore();
            show(*reportPrinter, printNow);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // 12-13.
    busy.Restore();
    run::RestoreWindow(window, remembered);
    if (failure) std::rethrow_exception(failure);
    // 14. The report goes with this scope.
    return true;
}

void ControlReportCommand(TTaxChild& window) {
    const TaxChildServices& services = window.Services();
    const clients::ReportPreviewServices preview{services.Desktop.dialogs, services.Desktop.printer,
                                                 services.Desktop.screen, services.Program, &services.MainWindow};
    RunControlReport(window, [&preview, &window](report::ReportPrinter& printer, bool printNow) {
        if (printNow) {
            PrintReportNowWithProgress(window.Services(), preview, printer);
            return;
        }
        const TTaxChild::CommandAside aside(&window);
        clients::RunPreview(preview, printer, window.window());
    });
}

} // namespace formkit
