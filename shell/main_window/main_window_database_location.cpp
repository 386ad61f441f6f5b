// TqlMain's two commands that move the databases: Help > Locate Prior Year
// Database (the prior year's file, tested on request through the data
// module's prior-year component) and Module > Reallocate > Database (the
// year database used from the next start on). Both keep their paths in
// "VOV.INI" in the user's data folder, section "databases", under the
// databases' aliases, as the start reads them (main_window_create.cpp).
//
// Paths are taken in their full form: absolute and normalised, links left
// as they are. A network share reached through a drive letter has no
// counterpart here, so a path is never rewritten to a share's name.
// "VOV.INI" keeps a path inside the data folder relative to it
// (StoredDatabasePath), and the data folder the choice was made for.
//
// Qt's user-interface thread only.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "platform/base/exception.h"
#include "platform/settings/ini_file.h"
#include "platform/text/ansi_case.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "quillory/tax_year.h"
#include "shell/data_folder.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace shell {
namespace {

// The extension both database files carry, in the case the program names
// them in its dialogs and checks.
constexpr std::string_view kLocationDatabaseExtension = ".ZOD";
constexpr std::string_view kLocationRestartNotice = "It is necessary to restart Quillory!";
constexpr std::string_view kLocationReallocationCaption = "Database Reallocation";
// ShowMessageBox's indexes: buttons 1 OK, default button 0 the first, icon 2
// information.
constexpr int32_t kLocationButtonsOk = 1;
constexpr int32_t kLocationIconInformation = 2;

// The full form of `path`: absolute and normalised (no link resolved).
std::string LocationExpandedPath(std::string_view path) {
    const std::filesystem::path given{std::string(path)};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    return (error ? given : absolute).lexically_normal().string();
}

std::string LocationFileName(std::string_view path) {
    return std::filesystem::path(std::string(path)).filename().string();
}

// An open dialog for one existing file, started on `current` (its folder
// and name; both empty when there is none yet).
platform::ui::FileRequest LocationOpenRequest(std::string title, std::string filter, std::string_view current) {
    const std::filesystem::path path{std::string(current)};
    platform::ui::FileRequest request;
    request.Title = std::move(title);
    request.Folder = path.parent_path().string();
    request.FileName = path.filename().string();
    request.Filter = std::move(filter);
    request.FileMustExist = true;
    return request;
}

// Runs one step of the way out; the program ends regardless of its errors.
void LocationAttempt(const std::function<void()>& step) {
    if (!step) return;
    try {
        step();
    } catch (const platform::Exception&) {
    }
}

} // namespace

void TqlMain::muMainHelpLocatePriorYearClick() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    const std::string expectedName = std::string(quillory::kPriorYearTag) + std::string(kLocationDatabaseExtension);

    // 1-2. The file, starting on the one in use.
    const std::string previous = program_.PriorYearDatabaseFile;
    const std::optional<std::string> chosen = dialogs.AskOpenFile(LocationOpenRequest(
        "Locate prior year database " + expectedName, "Prior Year Database (" + expectedName + ")|" + expectedName,
        previous));
    if (!chosen) return;

    // 3. Only the prior year's file name will do.
    if (!platform::AnsiSameText(LocationFileName(*chosen), expectedName))
        datamodel::ErrorAbort(dialogs, *chosen + " is an invalid " + std::string(quillory::kPriorTaxYear) + " database");

    // 4.
    const std::string expanded = LocationExpandedPath(*chosen);
    if (!datamodel::ConfirmProceed(dialogs, "Quillory will use " + std::string(quillory::kPriorTaxYear) +
                                                " database\r\n\r\n" + expanded))
        return;

    // 5. Kept at once, for this run and the next ones.
    platform::settings::IniFile ini(DatabaseIniFile(program_.UserDataFolder));
    SetPriorYearDatabaseFile(expanded);
    ini.WriteString(kDatabaseIniSection, quillory::kPriorYearTag,
                    StoredDatabasePath(program_.PriorYearDatabaseFile, program_.UserDataFolder));

    // 6. The connection test, on request.
    if (!datamodel::AskYesNo(dialogs, "Do you want to verify connectivity to \r\n\r\n" + program_.PriorYearDatabaseFile))
        return;
    const std::string tested = program_.PriorYearDatabaseFile;
    bool connected = false;
    if (datamodel::TQLDM* module = environment_.DataModule ? environment_.DataModule() : nullptr) {
        zod::TZODDatabase& priorYear = module->DOVUYearDataBase();
        try {
            if (priorYear.GetConnected()) priorYear.Close();
            priorYear.SetDatabaseFileName(tested);
            priorYear.Password = std::string(datamodel::kPriorYearPassword);
            // A file that does not answer is the test's result, not a
            // question to the user.
            priorYear.SilentMode = true;
            priorYear.Open();
        } catch (const platform::Exception&) {
            // Not connected: said below.
        }
        connected = priorYear.GetConnected();
        if (connected) {
            ShowTrayMessage("Successful Connection", tested);
            priorYear.Close();
            return;
        }
    }
    dialogs.Beep(platform::ui::DialogBeep::Error);
    ShowTrayMessage("ERROR: Connection Failed", tested);
    SetPriorYearDatabaseFile(previous);
    ini.WriteString(kDatabaseIniSection, quillory::kPriorYearTag,
                    StoredDatabasePath(program_.PriorYearDatabaseFile, program_.UserDataFolder));
}

void TqlMain::muMainModuleReallocateDatabaseClick() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    const std::string expectedName =
        std::string(quillory::kYearDatabaseAlias) + std::string(kLocationDatabaseExtension);

    // 1-2. The year database must be nobody else's business.
    if (FormWindowCount() > 0) datamodel::ErrorAbort(dialogs, "Please close all tax forms and try again");
    if (CountSessions() > 1) RaiseOthersLoggedIn("reallocate");

    // 3. The file; the one in use already changes nothing.
    const std::optional<std::string> chosen = dialogs.AskOpenFile(LocationOpenRequest(
        "Where should Quillory look for database " + expectedName + "?",
        "Korvane Database  (" + expectedName + ")|" + expectedName, program_.CurrentDatabaseFile));
    if (!chosen) return;
    const std::string expanded = LocationExpandedPath(*chosen);
    if (platform::AnsiSameText(expanded, program_.CurrentDatabaseFile) ||
        platform::AnsiSameText(*chosen, program_.CurrentDatabaseFile))
        return;

    // 4.
    if (!platform::AnsiSameText(LocationFileName(*chosen), expectedName))
        datamodel::ErrorAbort(dialogs, *chosen + " is an invalid " + std::string(quillory::kTaxYear) + " database");

    // 5.
    if (!datamodel::ConfirmProceed(dialogs, "Quillory will use database\r\n\r\n" + expanded)) return;

    // 6. Kept for the next start, which opens it.
    program_.CurrentDatabaseFile = expanded;
    platform::settings::IniFile ini(DatabaseIniFile(program_.UserDataFolder));
    ini.WriteString(kDatabaseIniSection, quillory::kYearDatabaseAlias,
                    StoredDatabasePath(program_.CurrentDatabaseFile, program_.UserDataFolder));
    ini.WriteString(kDatabaseIniSection, kDatabaseIniFolderKey, program_.UserDataFolder);
    SaveSettings("*");
    datamodel::ShowMessageBox(dialogs,
                              "New Database: \r\n" + program_.CurrentDatabaseFile + "\r\n\r\n" +
                                  std::string(kLocationRestartNotice),
                              kLocationReallocationCaption, kLocationButtonsOk, 0, kLocationIconInformation);

    // 7. The program ends at once, but not with the year database held: this
    // run's session row goes and the databases are let go first, so that
    // the other workstations do not count a user who has left.
    LocationAttempt(environment_.DeleteSession);
    LocationAttempt(environment_.DisconnectDatabases);
    services_.application.Halt(0);
}

} // namespace shell
