// ClientTextImport: "Import Text File..." of the client management window.
// It reads filers (clients) with their state ids from a comma-separated
// text file of the 135-field layout of client_import_record.h into the
// data module's Client and CSID tables.
//
// The action, in order:
//   1. "Did you know?" (Yes, No, Cancel; Cancel the default): only clients
//      come in this way. Any answer but Yes offers instructions (help topic
//      1770, after the main window's installation check) and ends.
//   2. The open dialog "Import (Clients, Filers, Entities) ASCII Text File"
//      starts in PrefTextDirectory; the chosen file's folder becomes the new
//      PrefTextDirectory. Cancel ends.
//   3. The post-error handlers of Client and CSID are switched off, so that
//      a refused row comes back here instead of as a message box.
//   4. The checking pass reads every line (client_import_record.h). A
//      refused Client ID shows its message (resources 1043-1045) in the
//      error box and ends the action; a file that is no client import file
//      (the first line's field count) shows resource 1010, bad data on a
//      line resource 1011 with the line number, both captioned "Import
//      failed!". Nothing is written when any line is refused.
//   5. ConfirmImport: "<file>" contains n record(s). Anything but Yes ends.
//   6. The warning log is emptied, closed and captioned "Client Import
//      Warning Log".
//   7. The busy cursor; the progress window "Importing <file>" with the
//      line count as its total.
//   8. The import pass, line by line: pending events run (a confirmed
//      Cancel stops after the current line), the working-on text is
//      "Client ID <field 1>", a new Client row is inserted with the layout's
//      values and posted, then each usable state pair is posted as a CSID
//      row (a refused pair, such as a second pair of one state, is dropped
//      silently). A filer Id already on file is logged as 'Client ID "<id>"
//      is already on file', any other failure as "Failed to import Client ID
//      <id>: <message>"; such a line is excluded, its row cancelled and its
//      pairs not added, and the pass goes on. Each filer is posted on its
//      own, without a transaction: a cancel keeps what was posted.
//   9. In every case at the end: the cursor restored, the handlers back on,
//      the data module's and the window's Client tables read again (the data
//      module's back on the active client) and the list refreshed, the data
//      module's Client index restored, the progress window finished ("Import
//      complete!" with the totals unless cancelled), the incremental search
//      focused and the warning log shown when it has lines.
//
// Qt's user-interface thread only; the services must outlive the import.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace shell {
class TfmErrorLog;
} // namespace shell

namespace zod {
class TZODTable;
} // namespace zod

namespace clients {

class ProgressJob;
class TRollForwardAvi;
struct ClientImportFault;
struct ClientImportRecord;

// What the import works with, all borrowed: each must outlive the import.
struct ClientImportServices {
    // The Client and CSID tables the filers go into, their post-error
    // handlers.
    datamodel::TQLDM& DataModule;
    // PrefTextDirectory (read and updated) and ActiveClientID.
    datamodel::ProgramValues& Program;
    // The busy cursor.
    datamodel::MainWindowServices& MainWindow;
    // Every prompt and message.
    platform::ui::Dialogs& Dialogs;
    // The run's progress window.
    TRollForwardAvi& Progress;
    // The window's warning log.
    shell::TfmErrorLog& WarningLog;
    // The window's own Client table (the list), read again at the end.
    zod::TZODTable& ListTable;
    // Shows a help topic after the installation check; may be empty (no
    // instructions).
    std::function<void(int32_t helpContext)> ShowHelp = {};
    // Refreshes the window's list and side bar; may be empty.
    std::function<void()> RefreshList = {};
    // Focuses the window's incremental search; may be empty.
    std::function<void()> FocusSearch = {};
};

// The totals of an import pass.
struct ClientImportCounts {
    int32_t Imported = 0;
    int32_t Excluded = 0;
};

class ClientTextImport {
public:
    static constexpr std::string_view kDidYouKnowCaption = "Did you know?";
    static constexpr std::string_view kDidYouKnowText =
        "Information returns and annual wage reports CANNOT be imported using this selection!\r\n\r\n"
        "This selection should only be used to import Clients (Filers, Entities).\r\n\r\n"
        "Do you want to proceed?";
    static constexpr std::string_view kInstructionsText = "Would you like instructions?";
    static constexpr std::string_view kInstructionsCaption = "How to Import Forms 1095, 1098, 1099, etc.";
    static constexpr int32_t kInstructionsHelp = 1770;
    static constexpr std::string_view kOpenTitle = "Import (Clients, Filers, Entities) ASCII Text File";
    static constexpr std::string_view kOpenFilter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*";
    static constexpr std::string_view kWarningLogCaption = "Client Import Warning Log";
    static constexpr std::string_view kProgressCaption = "Importing ";
    static constexpr std::string_view kWorkingOn = "Client ID ";

    explicit ClientTextImport(ClientImportServices services);
    ~ClientTextImport();
    ClientTextImport(const ClientTextImport&) = delete;
    ClientTextImport& operator=(const ClientTextImport&) = delete;

    // Runs the action (see the top of the file). A refusal the user has
    // seen ends with platform::EAbort; an engine error outside the import
    // pass passes on after the final steps.
    void Run();

    // The totals of the last import pass.
    const ClientImportCounts& Counts() const noexcept { return counts_; }

private:
    bool AskToProceed();
    // The file chosen in the open dialog, empty when cancelled.
    std::string ChooseFile();
    // Steps 4 to 8 on `fileName`; raises EBadImportFile / EBadImportData.
    void CheckAndImport(const std::string& fileName);
    // The checking pass: the number of lines; raises on the first refusal.
    uint32_t CheckFile(const std::string& fileName);
    [[noreturn]] void Refuse(const ClientImportFault& fault);
    void ImportFile(const std::string& fileName);
    void ImportLine(const std::vector<std::string>& fields);
    void AddStateIds(const ClientImportRecord& record);
    void ReportFileError(int32_t textId, std::string_view fileName, std::string_view detail);
    // The final steps; `quietly` while another exception is on its way.
    void Finish(const std::string& indexName, bool quietly);

    ClientImportServices services_;
    ClientImportCounts counts_;
    uint32_t lineNumber_ = 0;
    bool busyCursor_ = false;
    // The progress window's job, from the import pass to the final steps.
    std::unique_ptr<ProgressJob> job_;
};

// Runs "Import Text File..." once with `services`.
void ImportClientTextFile(ClientImportServices services);

} // namespace clients
