// The recipient and employee master tasks (see master_list_task.h).
#include "clients/master_list_task.h"

#include "clients/reports/employee_master_report.h"
#include "clients/recipient_master_options.h"
#include "clients/reports/recipient_master_report.h"
#include "clients/reports/report_preview.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "report/report_printer.h"
#include "shell/printer_choice.h"

#include <QCheckBox>
#include <QDialog>
#include <QWidget>

#include <memory>

namespace clients {
namespace master_list_task {
namespace {

// The name a master report of each kind runs under in the main window's
// runs.
std::string RunName(MasterKind kind) {
    return kind == MasterKind::Recipients ? "Recipient master list" : "Employee master list";
}

// The hourglass until the task ends or the cursor is restored.
class MasterBusyCursor {
public:
    explicit MasterBusyCursor(datamodel::MainWindowServices& mainWindow) : mainWindow_(mainWindow) {
        mainWindow_.SetBusyCursor(true);
    }
    ~MasterBusyCursor() { Restore(); }
    MasterBusyCursor(const MasterBusyCursor&) = delete;
    MasterBusyCursor& operator=(const MasterBusyCursor&) = delete;

    void Restore() {
        if (!busy_) return;
        busy_ = false;
        mainWindow_.SetBusyCursor(false);
    }

private:
    datamodel::MainWindowServices& mainWindow_;
    bool busy_ = true;
};

// Puts a table's index back when it goes.
class MasterIndexRestorer {
public:
    explicit MasterIndexRestorer(zod::TZODTable& table) : table_(table), indexName_(table.GetIndexName()) {}
    ~MasterIndexRestorer() {
        try {
            table_.SetIndexName(indexName_);
        } catch (...) {
            // The table was closed meanwhile; the first error is the one to
            // report.
        }
    }
    MasterIndexRestorer(const MasterIndexRestorer&) = delete;
    MasterIndexRestorer& operator=(const MasterIndexRestorer&) = delete;

private:
    zod::TZODTable& table_;
    std::string indexName_;
};

// Shows the window again when it goes.
class MasterWindowShower {
public:
    explicit MasterWindowShower(QWidget* window) : window_(window) {
        if (window_ != nullptr) window_->hide();
    }
    ~MasterWindowShower() {
        if (window_ != nullptr) window_->show();
    }
    MasterWindowShower(const MasterWindowShower&) = delete;
    MasterWindowShower& operator=(const MasterWindowShower&) = delete;

private:
    QWidget* window_;
};

} // namespace
} // namespace master_list_task

std::string_view MasterListTitle(MasterKind kind) {
    return kind == MasterKind::Recipients ? "Recipient Master" : "Employee Master";
}

std::string_view NoMasterRowsText(MasterKind kind) {
    return kind == MasterKind::Recipients ? "No recipients to report" : "No employees to report";
}

std::optional<MasterListChoice> AskMasterListOptions(TfmRecipientMasterOptions& dialog, std::string_view kind) {
    dialog.SetMaster(kind);
    if (dialog.ShowModal() != QDialog::Accepted) return std::nullopt;
    return MasterListChoice{dialog.GetIndexName(), dialog.GetLayout(), dialog.TruncateTINs().isChecked()};
}

bool RunMasterList(datamodel::TQLDM& dataModule, datamodel::MainWindowServices& mainWindow, MasterKind kind,
                   const MasterListAsk& ask, const MasterListPrinterChoice& selectPrinter,
                   const MasterListPreviewRun& runPreview) {
    using namespace master_list_task;
    const datamodel::RunningRuns::Mark mark(mainWindow.Runs(), RunName(kind));
    if (!mark.Held()) return false;
    mainWindow.ShowTrayMessage({}, {});
    const bool recipients = kind == MasterKind::Recipients;
    zod::TZODTable& master = recipients ? dataModule.Recipient() : dataModule.Employee();
    const MasterIndexRestorer restorer(master);
    MasterBusyCursor cursor(mainWindow);
    RebuildMasterList(dataModule, kind);
    if (!master.Active() || master.IsEmpty()) {
        mainWindow.ShowTrayMessage(MasterListTitle(kind), NoMasterRowsText(kind));
        if (recipients)
            dataModule.SetRecipientMasterCurrent(false);
        else
            dataModule.SetEmployeeMasterCurrent(false);
        return false;
    }
    if (selectPrinter) selectPrinter();
    const std::optional<MasterListChoice> choice = ask ? ask(recipients ? "R" : "E") : std::nullopt;
    if (!choice) return false;
    master.SetIndexName(choice->IndexName);
    cursor.Restore();
    std::unique_ptr<MasterListReport> report;
    if (recipients)
        report = std::make_unique<TrptRecipientMaster>(dataModule);
    else
        report = std::make_unique<TrptEmployeeMaster>(dataModule);
    report->SetLayout(choice->Layout);
    report->SetTruncateTINs(choice->TruncateTINs);
    const std::unique_ptr<report::ReportPrinter> printer = report->MakePrinter();
    runPreview(*printer);
    return true;
}

bool RunMasterList(datamodel::TQLDM& dataModule, MasterKind kind, TfmRecipientMasterOptions& dialog,
                   const ReportPreviewServices& preview, QWidget* window) {
    datamodel::MainWindowServices* mainWindow = preview.MainWindow;
    if (mainWindow == nullptr) return false;
    std::unique_ptr<master_list_task::MasterWindowShower> shower;
    return RunMasterList(
        dataModule, *mainWindow, kind,
        [&dialog](std::string_view kindText) { return AskMasterListOptions(dialog, kindText); },
        [&preview] {
            datamodel::TPrinterInfo printer;
            datamodel::GetPrinterInfo(preview.Dialogs, preview.Printer,
                                      shell::ReportPrinterOf(preview.Program, preview.Program.PrintMethod), printer);
        },
        [&preview, &shower, window](report::ReportPrinter& printer) {
            shower = std::make_unique<master_list_task::MasterWindowShower>(window);
            RunPreview(preview, printer, window != nullptr ? window->parentWidget() : nullptr);
            shower.reset();
        });
}

} // namespace clients
