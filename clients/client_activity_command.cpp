// The client management window's "Activity Report" (see
// client_activity_command.h).
#include "clients/client_activity_command.h"

#include "clients/client_activity_count.h"
#include "clients/client_activity_file.h"
#include "clients/reports/client_activity_report.h"
#include "clients/reports/report_memory_table.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/files/file_errors.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_file_dialogs.h"
#include "report/report_printer.h"

#include <QWidget>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

namespace clients {
namespace client_activity_command {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

platform::ui::DialogResult Ask(platform::ui::Dialogs& dialogs, std::string_view text, DialogButtons buttons) {
    platform::ui::MessageBoxRequest request;
    request.Text = std::string(text);
    request.Caption = std::string(kActivityCaption);
    request.Buttons = buttons;
    request.Icon = DialogIcon::Question;
    return dialogs.ShowMessageBox(request);
}

void Inform(platform::ui::Dialogs& dialogs, std::string text, std::string_view caption) {
    platform::ui::MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = std::string(caption);
    request.Buttons = DialogButtons::Ok;
    request.Icon = DialogIcon::Information;
    dialogs.ShowMessageBox(request);
}

// Everything a run changes, put back when it goes, also after an error or
// a stop: the flags, the cursor, the status message, the data module's
// Client index and the prior year's connection.
class ActivityRunState {
public:
    ActivityRunState(const ClientActivityServices& services, bool& running, bool& terminate)
        : services_(services), running_(running), terminate_(terminate),
          clientIndex_(services.DataModule.Client().GetIndexName()) {
        services_.MainWindow.SetBusyCursor(true);
        terminate_ = false;
        running_ = true;
    }
    ~ActivityRunState() {
        running_ = false;
        terminate_ = false;
        services_.MainWindow.SetBusyCursor(false);
        services_.MainWindow.ClearStatusMessage();
        try {
            services_.DataModule.Client().SetIndexName(clientIndex_);
        } catch (...) {
            // The table was closed meanwhile; the run's own error counts.
        }
        try {
            services_.DataModule.DOVUYearDataBase().Close();
        } catch (...) {
            // A prior year that does not close goes with the next run.
        }
    }
    ActivityRunState(const ActivityRunState&) = delete;
    ActivityRunState& operator=(const ActivityRunState&) = delete;

private:
    const ClientActivityServices& services_;
    bool& running_;
    bool& terminate_;
    std::string clientIndex_;
};

// Connects the prior year; a year that cannot be reached counts 0.
void ConnectActivityPriorYear(const ClientActivityServices& services) {
    zod::TZODDatabase& priorYear = services.DataModule.DOVUYearDataBase();
    try {
        if (priorYear.GetConnected()) priorYear.Close();
        priorYear.SetDatabaseFileName(services.Program.PriorYearDatabaseFile);
        priorYear.Password = std::string(datamodel::kPriorYearPassword);
        priorYear.SilentMode = true;
        if (!services.Program.PriorYearDatabaseFile.empty()) priorYear.Open();
    } catch (const std::exception&) {
        // Not connected: the prior-year counts are 0.
    }
}

// Shows the window again when it goes.
class ActivityWindowShower {
public:
    explicit ActivityWindowShower(QWidget* window) : window_(window) {
        if (window_ != nullptr) window_->hide();
    }
    ~ActivityWindowShower() {
        if (window_ != nullptr) window_->show();
    }
    ActivityWindowShower(const ActivityWindowShower&) = delete;
    ActivityWindowShower& operator=(const ActivityWindowShower&) = delete;

private:
    QWidget* window_;
};

// Sets a flag for its lifetime.
class ActivityFlag {
public:
    explicit ActivityFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ActivityFlag() { flag_ = false; }
    ActivityFlag(const ActivityFlag&) = delete;
    ActivityFlag& operator=(const ActivityFlag&) = delete;

private:
    bool& flag_;
};

} // namespace
} // namespace client_activity_command

void ClientActivityReport::Click(const ClientActivityServices& services, std::string_view clientIndex,
                                 QWidget* window) {
    namespace command = client_activity_command;
    // 1. The report is showing or being saved.
    if (reporting_) return;
    // 2. A click while counting only offers to stop.
    if (running_) {
        services.Dialogs.Beep(platform::ui::DialogBeep::Default);
        if (datamodel::ConfirmAbortUnfinished(services.Dialogs, kActivityUnfinished) ==
            static_cast<int32_t>(platform::ui::DialogResult::Yes))
            terminateRequested_ = true;
        return;
    }
    // 3.
    const platform::ui::DialogResult answer =
        command::Ask(services.Dialogs, kActivityVoidQuestion, platform::ui::DialogButtons::YesNoCancel);
    if (answer != platform::ui::DialogResult::Yes && answer != platform::ui::DialogResult::No) return;
    Run(services, clientIndex, window, static_cast<int32_t>(answer));
}

void ClientActivityReport::Run(const ClientActivityServices& services, std::string_view clientIndex,
                               QWidget* window, int32_t answer) {
    namespace command = client_activity_command;
    datamodel::TQLDM& dataModule = services.DataModule;
    const bool excludeVoids = answer == TrptActiveForms::kVoidsExcludedAnswer;
    // 4-5.
    const command::ActivityRunState state(services, running_, terminateRequested_);
    command::ConnectActivityPriorYear(services);

    // 6. The memory table, and the client list in the window's order.
    const uint32_t number = services.MemoryTableNumber ? services.MemoryTableNumber() : RandomReportTableNumber();
    ReportMemoryTable tables(dataModule, ReportMemoryTableName(number, 'C'));
    memoryTableName_ = tables.Name();
    zod::TZODTable& memory = tables.Memory();
    DefineActivityMemoryTable(memory);
    tables.Create(services.Dialogs, kActivityMemoryTableError);
    memory.Open();
    zod::TZODTable clients;
    try {
        clients.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        clients.SetTableName(dataModule.Client().GetTableName());
        clients.SetIndexName(std::string(clientIndex));
        clients.Open();
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& error) {
        datamodel::ErrorAbort(services.Dialogs, std::string(kActivityClientTableError) + error.what());
    }

    // 7. The count.
    const ActivityCountEnd end = CountClientActivity(
        ActivityCountServices{dataModule, services.MainWindow, services.Dialogs, services.Program.PrefSuppressDashes,
                              services.ProcessEvents, [this] { return terminateRequested_; }, services.ShuttingDown},
        clients, memory, excludeVoids);
    // 8.
    running_ = false;
    clients.Close();
    dataModule.Client().SetIndexName(std::string(clientIndex));
    services.MainWindow.ClearStatusMessage();
    if (end == ActivityCountEnd::ShuttingDown) return;

    // 9.
    const bool anyRow = memory.RecordCount() > 0;
    memory.Close();
    if (!anyRow) {
        const command::ActivityWindowShower shower(window);
        command::Inform(services.Dialogs, std::string(kActivityNoRows), kActivityNoRowsCaption);
        return;
    }

    // 10. The report over the work table.
    const command::ActivityFlag reporting(reporting_);
    zod::TZODTable& work = tables.PointWorkTable(kActivityIndexName);
    if (services.SelectReportPrinter) services.SelectReportPrinter();
    TrptActiveForms report(dataModule);
    report.SetVoidAnswer(answer);
    {
        const std::unique_ptr<report::ReportPrinter> printer = report.MakePrinter();
        if (services.RunPreview) services.RunPreview(*printer);
    }

    // 11-13.
    if (command::Ask(services.Dialogs, kActivitySaveQuestion, platform::ui::DialogButtons::YesNo) !=
        platform::ui::DialogResult::Yes)
        return;
    platform::ui::FileRequest request;
    request.Title = std::string(kActivitySaveTitle);
    request.Folder = services.Program.ExportFolder;
    request.FileName = std::string(kActivityFileName) + (excludeVoids ? std::string(kActivityVoidsExcluded) : "");
    request.Filter = std::string(kActivitySaveFilter);
    request.FilterIndex = 1;
    request.OverwritePrompt = true;
    const std::optional<platform::ui::SavedFileChoice> chosen = services.Dialogs.AskSaveFileAndFilter(request);
    if (!chosen) return;
    const std::string fileName =
        platform::ui::WithDefaultExtension(chosen->Path, chosen->FilterIndex == 1 ? "csv" : "txt");

    // 14-15.
    try {
        WriteActivityFile(fileName, ActivityFileLines(work));
    } catch (const platform::EInOutError&) {
        datamodel::ErrorAbort(services.Dialogs, kActivityWriteFailed);
    }
    command::Inform(services.Dialogs, std::string(kActivityWritten) + fileName, kActivityWrittenCaption);
    if (services.SetExplorerFolder)
        services.SetExplorerFolder(std::filesystem::path(fileName).parent_path().string());
}

} // namespace clients
