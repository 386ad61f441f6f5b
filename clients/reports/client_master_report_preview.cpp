// The client management window's "Client Master" task (see
// client_master_report_preview.h).
#include "clients/reports/client_master_report_preview.h"

#include "clients/reports/client_master_report.h"
#include "clients/reports/report_preview.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "shell/printer_choice.h"

#include <QWidget>

#include <memory>
#include <string>

namespace clients {
namespace client_master_preview {
namespace {

// The name a client master list runs under in the main window's runs: a
// second request waits for it to end (the report window's one instance
// per run).
constexpr std::string_view kRunName = "Client master list";

bool Running(datamodel::TQLDM& dataModule) { return dataModule.MainWindow().Runs().IsRunning(kRunName); }

// Puts the Client table's index back when it goes.
class IndexRestorer {
public:
    explicit IndexRestorer(zod::TZODTable& client) : client_(client), indexName_(client.GetIndexName()) {}
    ~IndexRestorer() {
        try {
            client_.SetIndexName(indexName_);
        } catch (...) {
            // The table was closed or lost its index meanwhile; the error
            // that got here first is the one to report.
        }
    }
    IndexRestorer(const IndexRestorer&) = delete;
    IndexRestorer& operator=(const IndexRestorer&) = delete;

private:
    zod::TZODTable& client_;
    std::string indexName_;
};

// Shows the window again when it goes.
class WindowShower {
public:
    explicit WindowShower(QWidget* window) : window_(window) {
        if (window_ != nullptr) window_->hide();
    }
    ~WindowShower() {
        if (window_ != nullptr) window_->show();
    }
    WindowShower(const WindowShower&) = delete;
    WindowShower& operator=(const WindowShower&) = delete;

private:
    QWidget* window_;
};

} // namespace
} // namespace client_master_preview


bool PreviewClientMaster(datamodel::TQLDM& dataModule, std::string_view clientIndexName,
                         const ClientMasterPreviewRun& runPreview) {
    const datamodel::RunningRuns::Mark running(dataModule.MainWindow().Runs(),
                                               std::string(client_master_preview::kRunName));
    if (!running.Held()) return false;
    zod::TZODTable& client = dataModule.Client();
    const client_master_preview::IndexRestorer restorer(client);
    client.SetIndexName(clientIndexName);
    TrptClientMaster report(dataModule);
    const std::unique_ptr<report::ReportPrinter> printer = report.MakePrinter();
    runPreview(*printer);
    return true;
}

bool PreviewClientMaster(datamodel::TQLDM& dataModule, std::string_view clientIndexName,
                         const ReportPreviewServices& preview, QWidget* window) {
    if (client_master_preview::Running(dataModule)) return false;
    datamodel::TPrinterInfo printer;
    datamodel::GetPrinterInfo(preview.Dialogs, preview.Printer,
                              shell::ReportPrinterOf(preview.Program, preview.Program.PrintMethod), printer);
    const client_master_preview::WindowShower shower(window);
    return PreviewClientMaster(dataModule, clientIndexName, [&preview, window](report::ReportPrinter& report) {
        RunPreview(preview, report, window != nullptr ? window->parentWidget() : nullptr);
    });
}

} // namespace clients
