// "Import Text File..." of the client management window: the questions, the
// checking pass, the import pass and the final steps (see
// client_text_import.h; the layout and its checks are
// client_import_record.h).
#include "clients/client_text_import.h"

#include "clients/client_import_record.h"
#include "clients/client_text_import_lines.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "clients/roll_forward/roll_forward_avi_job.h"
#include "datamodel/bad_import_errors.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "engine/access/engine_error.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/ui/dialogs.h"
#include "shell/warning_log_window.h"

#include <exception>
#include <utility>

namespace clients {
namespace client_text_import {
namespace {

// Imports clients from a comma text file in two passes over the same file. Run asks its questions,
// then CheckFile reads each line without writing, so one faulty line refuses the file before a row
// is added. After a confirmation ImportFile reads the file again and ImportLine posts each client
// with its state ids; a failure there excludes that line and the pass goes on. Finish then
// restores handlers, index, cursor and active client. The passes share lineNumber_ for messages,
// and counts_ feeds the progress display.
constexpr std::string_view kClientTable = "CLIENT";
constexpr std::string_view kCsidTable = "CSID";
constexpr std::string_view kClientIndex = "CLIENT";
// The message box indexes of message_routines.h.
constexpr int32_t kButtonsYesNo = 4;
constexpr int32_t kButtonsYesNoCancel = 5;
constexpr int32_t kButtonsOk = 1;
constexpr int32_t kDefaultFirst = 0;
constexpr int32_t kDefaultThird = 3;
constexpr int32_t kIconError = 1;
constexpr int32_t kIconInformation = 2;
constexpr int32_t kIconQuestion = 4;

// Closes (when open) and opens `table`, so that it reads what others wrote.
void Reopen(zod::TZODTable& table) {
    if (table.Active()) table.Close();
    table.Open();
}

// Cancels an insert or edit left open by a failure; never raises.
void CancelQuietly(zod::TZODTable& table) noexcept {
    try {
        // An inactive table has no pending row, so Cancel is skipped. Failures are swallowed
        // because the callers are already handling another error.
        if (table.Active()) table.Cancel();
    } catch (const std::exception&) {
        // The row was never written; nothing is left to undo.
    }
}

// The folder of `fileName` with its final separator; empty without one.
std::string FolderOf(const std::string& fileName) {
    // Accepts both separators: "C:\Data\a.txt" gives "C:\Data\", while a bare "a.txt" gives an
    // empty folder.
    const size_t slash = fileName.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

} // namespace
} // namespace client_text_import

ClientTextImport::ClientTextImport(ClientImportServices services) : services_(std::move(services)) {}

ClientTextImport::~ClientTextImport() = default;

void ImportClientTextFile(ClientImportServices services) { ClientTextImport(std::move(services)).Run(); }

// Returns before the handlers are detached need no clean-up. From quietFinish on, Finish runs
// exactly once, whether the import completes, is declined, is refused or throws.
void ClientTextImport::Run() {
    counts_ = {};
    lineNumber_ = 0;
    if (!AskToProceed()) return;
    // Remembered now because ImportFile switches the Client table to another index; Finish puts
    // this one back.
    const std::string indexName = services_.DataModule.Client().GetIndexName();
    const std::string fileName = ChooseFile();
    if (fileName.empty()) return;

    services_.DataModule.DetachPostErrorHandler(client_text_import::kClientTable);
    services_.DataModule.DetachPostErrorHandler(client_text_import::kCsidTable);
    // The final steps run on every way out: quietly while an exception
    // leaves Run (its own error box is the user's news), in full otherwise.
    struct QuietFinish {
        ClientTextImport& import;
        const std::string& indexName;
        bool armed = true;
        // May run while an exception is unwinding, where a second one would end the program. Quiet
        // mode therefore drops the errors of the steps.
        ~QuietFinish() {
            if (armed) import.Finish(indexName, true);
        }
    } quietFinish{*this, indexName};

    // These two exceptions become error boxes and count as handled, so the full Finish follows.
    // Others, such as the abort raised for a bad client id, leave Run and get the quiet one.
    try {
        CheckAndImport(fileName);
    } catch (const datamodel::EBadImportFile&) {
        ReportFileError(datamodel::kStrNotValidImportFile, fileName, kClientImportFileKind);
    } catch (const datamodel::EBadImportData& error) {
        ReportFileError(datamodel::kStrBadImportData, fileName, error.Message());
    }
    // Disarmed before the call, because Finish can rethrow a step's error and the destructor would
    // otherwise run it a second time.
    quietFinish.armed = false;
    Finish(indexName, false);
}

// Only Yes in the first box starts the import. No and Cancel both lead to the offer of
// instructions, and either answer there ends the run.
bool ClientTextImport::AskToProceed() {
    using namespace client_text_import;
    platform::ui::Dialogs& dialogs = services_.Dialogs;
    if (datamodel::ShowMessageBox(dialogs, kDidYouKnowText, kDidYouKnowCaption, kButtonsYesNoCancel, kDefaultThird,
                                  kIconInformation) == datamodel::IDYES)
        return true;
    if (datamodel::ShowMessageBox(dialogs, kInstructionsText, kInstructionsCaption, kButtonsYesNo, kDefaultFirst,
                                  kIconQuestion) == datamodel::IDYES &&
        services_.ShowHelp)
        services_.ShowHelp(kInstructionsHelp);
    return false;
}

std::string ClientTextImport::ChooseFile() {
    platform::ui::FileRequest request;
    request.Title = std::string(kOpenTitle);
    request.Folder = services_.Program.PrefTextDirectory;
    request.Filter = std::string(kOpenFilter);
    request.FilterIndex = 1;
    request.FileMustExist = true;
    const std::optional<std::string> chosen = services_.Dialogs.AskOpenFile(request);
    if (!chosen || chosen->empty()) return {};
    // Kept as soon as a file is picked, so the next file dialog starts in this folder even if the
    // import is later declined or refused.
    services_.Program.PrefTextDirectory = client_text_import::FolderOf(*chosen);
    return *chosen;
}

void ClientTextImport::CheckAndImport(const std::string& fileName) {
    // The count serves twice: in the question to the user and as the total of the progress job.
    // Declining leaves the warning log and the cursor untouched.
    const uint32_t lineCount = CheckFile(fileName);
    if (datamodel::ConfirmImport(services_.Dialogs, "\"" + fileName + "\" contains " + std::to_string(lineCount) +
                                                        " record(s).") != datamodel::IDYES)
        return;

    // Old warnings must go first, since Finish shows the log whenever its count is above 0.
    services_.WarningLog.ClearAndClose();
    services_.WarningLog.SetCaption(kWarningLogCaption);
    services_.MainWindow.SetBusyCursor(true);
    busyCursor_ = true;
    job_ = std::make_unique<ProgressJob>(services_.Progress, RollForwardKind::Import,
                                         std::string(kProgressCaption) + fileName, static_cast<int32_t>(lineCount));
    ImportFile(fileName);
}

uint32_t ClientTextImport::CheckFile(const std::string& fileName) {
    ImportTextLines lines(fileName);
    std::string line;
    std::vector<std::string> fields;
    while (lines.Next(line)) {
        // Set before the check, because Refuse and ReportFileError quote this number for the
        // faulty line.
        lineNumber_ = lines.LineCount();
        datamodel::ParseCsvLine(line, fields);
        if (const std::optional<ClientImportFault> fault = CheckClientImportFields(fields, lineNumber_))
            Refuse(*fault);
    }
    return lines.LineCount();
}

// File and data faults are thrown for Run to report together with the file name. Client id faults
// are shown from here and abort the import.
void ClientTextImport::Refuse(const ClientImportFault& fault) {
    switch (fault.kind) {
    case ClientImportFault::Kind::NotAnImportFile: throw datamodel::EBadImportFile(fault.Message);
    case ClientImportFault::Kind::BadData: throw datamodel::EBadImportData(fault.Message);
    case ClientImportFault::Kind::ClientId: break;
    }
    // This text takes just the line number, as there is no id to show; the other id texts take the
    // id first and then the line.
    if (fault.ResourceId == datamodel::kStrClientIdRequired)
        datamodel::ErrorAbortResFmt(services_.Dialogs, fault.ResourceId, lineNumber_);
    datamodel::ErrorAbortResFmt(services_.Dialogs, fault.ResourceId, fault.ShownId, lineNumber_);
}

void ClientTextImport::ReportFileError(int32_t textId, std::string_view fileName, std::string_view detail) {
    using namespace client_text_import;
    // The bad data text has a third argument, the line number. The other text gets the file name
    // and the detail alone.
    if (textId == datamodel::kStrBadImportData) {
        datamodel::MessageBoxResFmt(services_.Dialogs, textId, datamodel::kStrImportFailed, kButtonsOk,
                                    kDefaultFirst, kIconError, {fileName, detail, std::to_string(lineNumber_)}, {});
    } else {
        datamodel::MessageBoxResFmt(services_.Dialogs, textId, datamodel::kStrImportFailed, kButtonsOk,
                                    kDefaultFirst, kIconError, {fileName, detail}, {});
    }
}

void ClientTextImport::ImportFile(const std::string& fileName) {
    zod::TZODTable& client = services_.DataModule.Client();
    if (!client.Active()) client.Open();
    client.SetIndexName(client_text_import::kClientIndex);

    ImportTextLines lines(fileName);
    std::string line;
    std::vector<std::string> fields;
    while (lines.Next(line)) {
        lineNumber_ = lines.LineCount();
        // A false answer ends the pass early; lines already imported stay imported, and Run still
        // goes on to Finish.
        if (!job_->NextRecord()) break;
        datamodel::ParseCsvLine(line, fields);
        job_->Step(std::string(kWorkingOn) + (fields.empty() ? std::string() : fields.front()));
        ImportLine(fields);
        services_.Progress.SetImportedCount(counts_.Imported);
        services_.Progress.SetExcludedCount(counts_.Excluded);
    }
}

void ClientTextImport::ImportLine(const std::vector<std::string>& fields) {
    const ClientImportRecord record = MakeClientImportRecord(fields);
    const std::string id = fields.empty() ? std::string() : fields.front();
    zod::TZODTable& client = services_.DataModule.Client();
    // Tells exclude whether this line is already in the Imported count. If Imported was 5, Post
    // makes it 6; a later state id failure returns it to 5 and adds one to Excluded.
    bool posted = false;
    // A line that fails counts as excluded, also when its filer was posted
    // before its state ids failed; it is never counted twice.
    const auto exclude = [&](const std::string& warning) {
        client_text_import::CancelQuietly(client);
        client_text_import::CancelQuietly(services_.DataModule.Csid());
        services_.WarningLog.AddWarning(warning);
        if (posted) --counts_.Imported;
        ++counts_.Excluded;
    };
    try {
        client.Insert();
        for (const ClientImportText& text : record.Texts) client.FieldByName(text.Column).SetAsString(text.Value);
        for (const ClientImportFlag& flag : record.Flags) client.FieldByName(flag.Column).SetAsBoolean(flag.Value);
        client.Post();
        // Set only after Post succeeded, so a refused client lowers no count.
        posted = true;
        ++counts_.Imported;
        // Comes after the client's own Post, so a client that is refused gets no state id rows.
        AddStateIds(record);
    } catch (const zod::EZODEngineError& error) {
        exclude(error.ErrorCode() == zod::eecPrepareFailed ? "Client ID \"" + id + "\" is already on file"
                                                           : "Failed to import Client ID " + id + ": " + error.Message());
    } catch (const platform::Exception& error) {
        exclude("Failed to import Client ID " + id + ": " + error.Message());
    }
}

void ClientTextImport::AddStateIds(const ClientImportRecord& record) {
    zod::TZODTable& csid = services_.DataModule.Csid();
    for (const ClientImportStateId& pair : record.StateIds) {
        client_text_import::Reopen(csid);
        csid.Insert();
        csid.FieldByName("ClientID").SetAsString(record.Id);
        csid.FieldByName("State").SetAsString(pair.State);
        csid.FieldByName("StateID").SetAsString(pair.StateId);
        csid.FieldByName("StateIndicator").SetAsBoolean(true);
        // The inner handler keeps one refused pair from excluding the whole line: the loop goes on
        // with the next pair. An exception of another type passes to ImportLine, which excludes
        // the line.
        try {
            csid.Post();
        } catch (const platform::EDatabaseError&) {
            // A pair the table refuses (a second pair of one state) is
            // dropped.
            csid.Cancel();
        }
        client_text_import::Reopen(csid);
    }
}

void ClientTextImport::Finish(const std::string& indexName, bool quietly) {
    std::exception_ptr firstError;
    // Runs each action in its own try block, so one failure does not keep the later steps from
    // running. In full mode the first error is kept and raised at the very end; later ones are
    // dropped.
    const auto step = [&](const auto& action) {
        try {
            action();
        } catch (...) {
            if (!quietly && !firstError) firstError = std::current_exception();
        }
    };
    datamodel::TQLDM& dataModule = services_.DataModule;
    step([&] {
        if (!busyCursor_) return;
        // Cleared before the call, so the cursor is not reset twice even if the call throws. The
        // flag is false when the run ended before the import pass.
        busyCursor_ = false;
        services_.MainWindow.SetBusyCursor(false);
    });
    step([&] { dataModule.AttachPostErrorHandler(client_text_import::kClientTable); });
    step([&] { dataModule.AttachPostErrorHandler(client_text_import::kCsidTable); });
    step([&] {
        if (dataModule.Client().Active()) client_text_import::Reopen(dataModule.Client());
    });
    step([&] {
        if (services_.ListTable.Active()) client_text_import::Reopen(services_.ListTable);
        if (services_.RefreshList) services_.RefreshList();
    });
    // Follows the reopening and precedes the search for the active client, so that search runs
    // with the caller's index in place.
    step([&] { dataModule.Client().SetIndexName(indexName); });
    // The data module's Client row is the active client's for the rest of
    // the program.
    step([&] {
        zod::TZODTable& client = dataModule.Client();
        const std::string& active = services_.Program.ActiveClientID;
        // With no active client or a closed table there is nothing to look for, and the row stays
        // where it is.
        if (client.Active() && !active.empty())
            client.Locate("Id", platform::Variant::FromString(active), platform::TLocateOptions{});
    });
    step([&] {
        if (!job_) return;
        if (quietly)
            job_.reset();
        else
            job_->Finish();
    });
    // Frees the job even when its Finish threw, before the focus moves and the warning log may
    // open.
    job_.reset();
    step([&] {
        if (services_.FocusSearch) services_.FocusSearch();
    });
    step([&] {
        if (services_.WarningLog.WarningCount() > 0) services_.WarningLog.show();
    });
    if (firstError) std::rethrow_exception(firstError);
}

} // namespace clients
