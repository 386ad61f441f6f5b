// TqlMain's creation and show handlers: what the main window sets up for the
// whole run while it is created (installation check, session GUID, number
// formats, program folders, the year database file, private fonts,
// preferences, "VOV.INI", the first-run and small-screen messages), and the
// large-font warning when it is first shown.
#include "shell/main_window/main_window.h"

#include "platform/base/exception.h"
#include "shell/focus_color.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/random_guid.h"
#include "quillory/tax_year.h"
#include "datamodel/string_resources.h"
#include "datamodel/system_routines.h"
#include "engine/access/database.h"
#include "platform/datetime/format_settings.h"
#include "platform/guid/guid.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/installed_programs.h"
#include "platform/settings/user_settings.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/icon_routines.h"
#include "platform/widgets/private_fonts.h"
#include "platform/widgets/qt_text.h"
#include "shell/data_folder.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QApplication>
#include <QProgressBar>
#include <QSystemTrayIcon>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace shell {
namespace {


// ShowMessageBox's indexes: buttons 1 OK; icons 2 information, 3
// exclamation; default button 0 the first.
constexpr int32_t kCreateButtonsOk = 1;
constexpr int32_t kCreateIconInformation = 2;
constexpr int32_t kCreateIconExclamation = 3;

bool CreateFileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The folder expanded to its full form, without a final separator.
std::string CreateFullFolder(std::string folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (!error) folder = path.lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// An information dialog with OK, after the default beep.
void CreateInformationDialog(platform::ui::Dialogs& dialogs, std::string text) {
    dialogs.Beep(platform::ui::DialogBeep::Default);
    dialogs.ShowMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Information, std::move(text), platform::ui::DialogButtons::Ok));
}

} // namespace

void TqlMain::CheckInstallation() {
    program_.InstalledProgram = false;
    program_.ServerInstallation = false;
    const std::vector<std::string> names = services_.installedPrograms.DisplayNames();
    // Every entry is looked at; a later match changes nothing more.
    for (const std::string& name : names) {
        if (platform::AnsiSameText(name, kServerSetupName)) {
            program_.InstalledProgram = true;
            program_.ServerInstallation = true;
            pnQLInstalled_->SetImageIndex(kImageServerInstallation);
            SetHint(*pnQLInstalled_, "Server Installation|Quillory is installed on the server");
        }
    }
    if (program_.InstalledProgram) return;
    for (const std::string& name : names) {
        if (platform::AnsiSameText(name, kWorkstationSetupName)) {
            program_.InstalledProgram = true;
            pnQLInstalled_->SetImageIndex(kImageWorkstationInstallation);
            SetHint(*pnQLInstalled_, "Workstation Installation|Quillory is set up on this workstation");
        }
    }
}

void TqlMain::FormCreate() {
    // 1-3. Installation check; meter hidden; the scratch lists.
    CheckInstallation();
    meter_->hide();
    enteredFormPasswords_.clear();
    pdfOutputLog_.clear();
    workList_.clear();
    // The PDF writer starts from its defaults (a store that cannot be
    // written does not stop the start).
    try {
        ResetPdfWriterSettings();
    } catch (const platform::Exception&) {
    }

    // 4. This run's session GUID.
    platform::TGUID guid;
    datamodel::CreateRandomGuid(guid);
    program_.SessionGuid = platform::GuidToString(guid);

    // 5. The current-user pane.
    const std::string user = datamodel::GetLogonUserName();
    pnCurrentUser_->SetCaption(platform::ui::ToQString(user));
    pnCurrentUser_->setFixedWidth(pnCurrentUser_->fontMetrics().horizontalAdvance(
                                      QString(static_cast<qsizetype>(user.size() + 1), QChar(u'W'))) +
                                  kMenuImageSize + 8);
    SetHint(*pnCurrentUser_, "Session ID = " + program_.SessionGuid + "~~Logged User: " + user + "|");

    // 6. Nothing to read: the system's version record has no counterpart.
    // 7. The reallocate-database item.
    reallocateDatabaseAction_->setText(platform::ui::ToQString("Quillory's " + std::string(kTaxYear) + " Database"));
    SetHint(*reallocateDatabaseAction_, "Specify a new folder for " + std::string(quillory::kYearDatabaseFileName));

    // 8. Display colours.
    const platform::ui::ScreenProfile screen = services_.screen.Primary();
    program_.TrueColorDisplay = screen.TrueColor;
    if (!screen.TrueColor) settings_.ShowBackground = false;

    // 9. Number and date formats, fixed for the whole run.
    platform::TFormatSettings& formats = formats_;
    formats = platform::USFormatSettings();
    formats.DateSeparator = '/';
    formats.ShortDateFormat = std::string(datamodel::LoadStr(datamodel::kStrShortDateFormat));
    formats.CurrencyString = "$";
    formats.CurrencyFormat = 0;
    formats.NegCurrFormat = 0;
    formats.ThousandSeparator = ',';
    formats.DecimalSeparator = '.';

    // 10. Printer fonts not sent yet.
    program_.LaserFontsPending = true;

    // 12. Status panes, title and caption.
    ClearStatusPanes();
    applicationTitle_ = std::string(datamodel::LoadStr(datamodel::kStrProgramTitle));
    setWindowTitle(platform::ui::ToQString(ApplicationTitle()));

    // 13. The program folder; the installation hint names it.
    program_.AppFolder =
        CreateFullFolder(environment_.AppFolder.empty() ? RunningProgramFolder() : environment_.AppFolder);
    SetHint(*pnQLInstalled_, "~" + program_.AppFolder + "~" + Hint(*pnQLInstalled_));

    // 13a. The user's data folder, which everything written goes below; one
    // that cannot be made or written to ends the program before anything
    // is written.
    program_.UserDataFolder = ChooseDataFolder(environment_.DataFolder);
    if (const std::string problem = PrepareDataFolder(program_.UserDataFolder); !problem.empty()) {
        SendSplashBack();
        services_.dialogs.ShowMessageBox({problem, ApplicationTitle(), platform::ui::DialogButtons::Ok, 1,
                                                       platform::ui::DialogIcon::Error});
        services_.application.Halt(1);
        return;
    }

    // 14. The help file.
    helpFile_ = program_.AppFolder + "/Help/Tax Form Preparation/QLTFP24.CHM";
    if (services_.help.Available()) helpTopicsImage_ = 42;

    // 15. The system's own folders have no counterpart here.
    program_.WindowsFolder.clear();
    program_.WindowsDrive = "C";
    program_.SystemFolder.clear();

    // 16-17. Folders, and the year database component.
    CreateFolders();
    zodDatabase1_ = std::make_unique<zod::TZODDatabase>(services_.dialogs);
    zodDatabase1_->SetDatabaseName(std::string(quillory::kYearDatabaseAlias));
    zodDatabase1_->SetDatabaseFileName(CreateFullFolder(program_.DataFolder) + "/" + std::string(kDatabaseFileName));
    zodDatabase1_->Password = "KV5839KV5839";
    zodDatabase1_->MultiUser = true;
    zodDatabase1_->PageSize = 4096;
    zodDatabase1_->ExtentPageCount = 8;
    zodDatabase1_->MaxConnections = 500;

    // 18. Private fonts; failures are ignored.
    for (std::string_view font : kPrivateFontFiles) {
        const std::string path = program_.ResourcesFolder + "/" + std::string(font);
        if (platform::widgets::AddPrivateFont(path)) registeredFonts_.push_back(path);
    }

    // 19. The year database at its default place.
    CreateYearDatabase();

    // 20. Preferences.
    LoadPreferences();

    // 21. "VOV.INI".
    ReadDatabaseIni();

    // 22. The application icon.
    const QIcon icon = platform::ui::LoadFormIcon(2, 1);
    if (!icon.isNull()) setWindowIcon(icon);

    // 23. Small-screen advice, once: when the screen cannot hold this window
    //     even at its least size (the tool panel scrolls, the work area
    //     shrinks), at the display scale the program runs at.
    const QSize needed = minimumSizeHint();
    if ((screen.Width < needed.width() || screen.Height < needed.height()) && !program_.PrefTaskBarMessage8X6) {
        SendSplashBack();
        CreateInformationDialog(services_.dialogs, "Quillory is best run on a screen resolution of 1024 X 768 pixels.\r\n"
                                "Refer to \"Help Topics, Appendix B - Display Issues\", on the 'Help' menu.");
        program_.PrefTaskBarMessage8X6 = true;
        SaveSettings("Desktop");
        RepaintSplash();
    }

    // 24. Welcome, on the first run.
    if (firstRun_) {
        SendSplashBack();
        CreateInformationDialog(services_.dialogs, "Welcome to \r\n\r\n" + ApplicationTitle() +
                                "\r\n\r\nThe \"Quick Start Guide for New Users\" on the \"Help\" menu opens in your web browser.");
        firstRun_ = false;
        setWindowState(windowState() | Qt::WindowMaximized);
    }

    // 25. Tray icon hint.
    if (trayIcon_ != nullptr) trayIcon_->setToolTip(windowTitle());
}

void TqlMain::CreateFolders() {
    // The user guides and resources ship with the program: read-only, in
    // its folder, never made.
    program_.UserGuideFolder = program_.AppFolder + "/USERGUIDE";
    program_.ResourcesFolder = program_.AppFolder + "/RESOURCES";
    // The working folders lie in the user's data folder.
    const std::string& data = program_.UserDataFolder;
    program_.DataFolder = data + "/" + std::string(kDataFolderName);
    program_.BackupFolder = data + "/BACKUP";
    program_.PdfFolder = data + "/PDF";
    program_.ExportFolder = data + "/EXPORT";
    program_.PMailFolder = data + "/PMAIL";
    program_.TempFolder = data + "/TEMP";
    program_.IrsFolder = data + "/IRS";
    program_.AirFolder = data + "/AIR";
    program_.ScenariosFolder = data + "/SCENARIOS";
    program_.SsaW2Folder = data + "/SSA_W2";
    program_.SsaW2cFolder = data + "/SSA_W2C";
    program_.BulkTinFolder = data + "/BULK_TIN";
    // One folder each, no parents; a folder that cannot be made stays
    // missing without a message.
    for (const std::string* folder :
         {&program_.DataFolder, &program_.BackupFolder, &program_.PdfFolder, &program_.ExportFolder,
          &program_.PMailFolder, &program_.TempFolder, &program_.IrsFolder, &program_.AirFolder,
          &program_.ScenariosFolder, &program_.SsaW2Folder, &program_.SsaW2cFolder, &program_.BulkTinFolder})
        datamodel::ForceFolder(*folder);
}

void TqlMain::CreateYearDatabase() {
    try {
        if (!zodDatabase1_->Exists()) {
            zodDatabase1_->Close();
            zodDatabase1_->CreateDatabase();
        }
    } catch (const std::exception& e) {
        // The application shows what escaped and ends the process at once;
        // "VOV.INI" has not been touched.
        SendSplashBack();
        auto& dialogs = services_.dialogs;
        dialogs.ShowMessageBox({e.what(), ApplicationTitle(), platform::ui::DialogButtons::Ok, 1,
                                platform::ui::DialogIcon::Error});
        services_.application.Halt(1);
    }
}

void TqlMain::LoadPreferences() {
    LoadSettingsRequest request;
    if (program_.PriorYearDatabaseFile.empty())
        request.SetPriorYearDatabaseFile = [this](const std::string& path) { SetPriorYearDatabaseFile(path); };
    struct GlyphRefresh {
        TqlMain* window;
        ~GlyphRefresh() { window->UpdateToolbarGlyphs(); }
    } refresh{this};
    platform::settings::SettingsStore& store = services_.settings;
    shell::LoadSettings(store, services_.printer, program_, settings_, request);
    focusColor_->SetBackgroundColor(settings_.FocusColor.BackgroundColor);
    focusColor_->SetForegroundColor(settings_.FocusColor.ForegroundColor);
    focusColor_->SetActive(settings_.FocusColor.Active);
    SetHintDelays(program_.PrefHintShowDelay, program_.PrefHintHideDelay);
    // A damaged settings file was set aside and the defaults are in use:
    // the user hears why the preferences are gone.
    if (!store.LoadProblem().empty()) {
        SendSplashBack();
        datamodel::ShowMessageBox(services_.dialogs, store.LoadProblem(), datamodel::LoadStr(datamodel::kStrProgramTitle),
                                  kCreateButtonsOk, 0, kCreateIconExclamation);
    }
}

namespace {

// The question of a start whose "VOV.INI" names a year database outside the
// data folder (`outside`), with `own` beside it in the data folder.
std::string OutsideDatabaseQuestion(std::string_view outside, std::string_view dataFolder, std::string_view own) {
    return "The year database named in " + std::string(kDatabaseIniFile) + " lies outside the data folder " +
           std::string(dataFolder) + ":\r\n\r\n" + std::string(outside) +
           "\r\n\r\nThe data folder holds its own database:\r\n\r\n" + std::string(own) +
           "\r\n\r\nUse the database in the data folder";
}

} // namespace

void TqlMain::ReadDatabaseIni() {
    platform::settings::IniFile ini(DatabaseIniFile(program_.UserDataFolder));
    const std::string& dataFolder = program_.UserDataFolder;
    const std::string defaultFile = zodDatabase1_->GetDatabaseFileName();
    const std::string stored = ini.ReadString(kDatabaseIniSection, quillory::kYearDatabaseAlias, "");
    program_.CurrentDatabaseFile = ResolvedDatabasePath(stored, dataFolder);
    if (!program_.CurrentDatabaseFile.empty() && !CreateFileExists(program_.CurrentDatabaseFile)) {
        SendSplashBack();
        datamodel::ShowMessageBox(services_.dialogs, std::string(quillory::kYearDatabaseAlias) + ": " + program_.CurrentDatabaseFile, "Database Not Found", kCreateButtonsOk, 0,
                                  kCreateIconExclamation);
        datamodel::ShowMessageBox(services_.dialogs, defaultFile + "\r\n(see the \"Reallocate\" selection on the \"Module\" menu)",
                                  "Reallocating Database", kCreateButtonsOk, 0, kCreateIconInformation);
        program_.CurrentDatabaseFile.clear();
    }
    // A database outside the data folder, named while the data folder lay
    // elsewhere (a copied or moved folder, an older "VOV.INI"): the user
    // chooses between it and the database beside "VOV.INI". The answer
    // holds for this folder from now on.
    if (!program_.CurrentDatabaseFile.empty() && !IsInDataFolder(program_.CurrentDatabaseFile, dataFolder) &&
        ini.ReadString(kDatabaseIniSection, kDatabaseIniFolderKey, "") != dataFolder) {
        SendSplashBack();
        if (datamodel::AskYesNo(services_.dialogs, OutsideDatabaseQuestion(program_.CurrentDatabaseFile, dataFolder, defaultFile)))
            program_.CurrentDatabaseFile = defaultFile;
        ini.WriteString(kDatabaseIniSection, kDatabaseIniFolderKey, dataFolder);
        RepaintSplash();
    }
    if (program_.CurrentDatabaseFile.empty()) {
        program_.CurrentDatabaseFile = defaultFile;
        firstRun_ = true;
        ini.WriteString(kDatabaseIniSection, kDatabaseIniFolderKey, dataFolder);
    }
    // Kept relative to the data folder when it lies inside (an older
    // "VOV.INI" held every path in full).
    const std::string keep = StoredDatabasePath(program_.CurrentDatabaseFile, dataFolder);
    if (keep != stored) ini.WriteString(kDatabaseIniSection, quillory::kYearDatabaseAlias, keep);
    const std::string storedPriorYear = platform::TrimStr(ini.ReadString(kDatabaseIniSection, quillory::kPriorYearTag, ""));
    const std::string priorYear = ResolvedDatabasePath(storedPriorYear, dataFolder);
    if (CreateFileExists(priorYear)) SetPriorYearDatabaseFile(priorYear);
    if (!program_.PriorYearDatabaseFile.empty()) {
        const std::string keepPriorYear = StoredDatabasePath(program_.PriorYearDatabaseFile, dataFolder);
        if (keepPriorYear != storedPriorYear) ini.WriteString(kDatabaseIniSection, quillory::kPriorYearTag, keepPriorYear);
    }
}

// The splash stays above every window, so lowering it would still cover the
// message that follows: it is hidden for the message instead, and shown
// again by RepaintSplash when the start goes on under it.
void TqlMain::SendSplashBack() {
    if (environment_.Splash != nullptr && environment_.Splash->isVisible()) environment_.Splash->hide();
}

void TqlMain::RepaintSplash() {
    if (environment_.Splash == nullptr) return;
    if (!environment_.Splash->isVisible()) environment_.Splash->show();
    environment_.Splash->repaint();
}

void TqlMain::FormShow() {
    savedToolPanelWidth_ = toolPanel_->maximumWidth();
    const platform::ui::ScreenProfile screen = services_.screen.Primary();
    if (screen.PixelsPerInch > 120) {
        SendSplashBack();
        datamodel::ShowMessageBox(services_.dialogs, "Quillory runs best for fonts sized at 96 DPI.\r\n\r\nNOTE: Fonts are currently sized at " +
                                      std::to_string(screen.PixelsPerInch) + " DPI.\r\n\r\n" +
                                      "See 'Help Topics, App. B' - Display Issues, on the 'Help' menu.",
                                  "Large Fonts Detected", kCreateButtonsOk, 0, kCreateIconExclamation);
        RepaintSplash();
    }
}

} // namespace shell
