// TqlMain: the program's main window, an MDI frame whose children are the
// form windows. While it is created it sets up the whole run (number
// formats, the program folders, the year database file, the private fonts,
// the session GUID, the preferences and "VOV.INI"); it carries the menus,
// the right-hand tool panel and the status bar with its panes and progress
// meter; it runs the deferred jobs of the one-second message timer; and it
// is the program's MainWindowServices (handed to the data module) and the
// Help menu's host. It works on the run's ProgramValues, which it is handed
// when it is made, and keeps the run's number and date formats. Its exit path asks for confirmation, saves settings and
// offers the backup.
//
// Files: main_window.cpp (layout, services of other layers),
// main_window_create.cpp (creation and show), main_window_status.cpp
// (status panes, timer, balloons), main_window_exit.cpp (close and
// destroy), main_window_database_location.cpp (where the databases lie),
// main_window_module_commands.cpp and main_window_support.cpp (the Module
// menu's tools, pages and windows; the Help menu's support commands),
// main_window_menu_captions.cpp (the command-state refresh of each tick),
// main_window_transmittals.cpp (viewing and deleting a transmittal's
// filers), main_window_integrated_browser.cpp (the integrated browser),
// main_window_lock_wait.cpp (the notice of a save waiting for another
// user).
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "formkit/window/form_host.h"
#include "platform/ui/services.h"
#include "platform/browser/web_page.h"
#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "datamodel/session_presence.h"
#include "datamodel/transmittal_folders.h"
#include "platform/datetime/format_settings.h"
#include "shell/client_page_requests.h"
#include "shell/form_windows.h"
#include "shell/help_menu.h"
#include "shell/lock_wait_box.h"
#include "shell/preferences/preferences_storage.h"
#include "quillory/tax_year.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QToolButton>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QScrollArea;
class QSystemTrayIcon;
class QTimer;

namespace datamodel {
class TQLDM;
}
namespace zod {
class TZODDatabase;
}
namespace platform {
class FileSystem;
}

namespace shell {

class BackgroundVersionCheck;
class ClientManagementWindow;
class ControlHints;
class IntegratedBrowserHost;
class TFocusColor;
class TqlBrowser;
class TqlBackup;
class TfmMsgWindow;
class TfmOkayToExit;
class TqlStateInformation;
struct WebMailContext;
enum class ServicePackageKind : uint8_t;

// The application's title while the program starts; each main window's
// ApplicationTitle starts as it and becomes the program title once the
// window is created.
inline constexpr std::string_view kStartupApplicationTitle = quillory::kTaxFormPreparationTitle;

// The year and database tags the main window builds its texts from.
inline constexpr std::string_view kTaxYear = quillory::kTaxYear;
inline constexpr std::string_view kDatabaseFileName = quillory::kYearDatabaseFileName;
inline constexpr std::string_view kDataFolderName = quillory::kYearDataFolder;
inline constexpr std::string_view kDatabaseIniFile = "VOV.INI";
// The display name of the server installation and of the workstation
// setup in the desktop's list of installed programs.
inline constexpr std::string_view kServerSetupName = quillory::kServerSetupName;
inline constexpr std::string_view kWorkstationSetupName = quillory::kWorkstationSetupName;
// The three private fonts of the resources folder, in registration order.
inline constexpr std::array<std::string_view, 3> kPrivateFontFiles = {"ZelmTax.ttf", "usps4cb.ttf", "ZelmOCRA.ttf"};

// Image numbers of the status glyphs.
inline constexpr int kImageTimerOff = 151;
inline constexpr int kImageTimerOn = 152;
inline constexpr int kImageTinMatch = 76;
inline constexpr int kImageTinNoMatch = 77;
inline constexpr int kImageTinReady = 78;
inline constexpr int kImageTinNotApplicable = 79;
inline constexpr int kImageServerInstallation = 72;
inline constexpr int kImageWorkstationInstallation = 71;
inline constexpr int kImageBadInstallation = 82;

// Posted to the active form window when the record-toolbar glyphs change,
// so that it rebuilds the hints of its New and Delete buttons.
inline constexpr QEvent::Type kFormHintsChangedEvent = formkit::kFormHintsChangedEvent;
// Posted to the active form window when bulk TIN-matching results were posted.
inline constexpr QEvent::Type kTinMatchingPostedEvent = formkit::kTinMatchingPostedEvent;

// What the main window reaches outside itself, so that tests can replace
// it. Every member left empty takes the program's own behaviour.
struct ShellEnvironment {
    // The program's folder; empty: the folder of the running program file.
    std::string AppFolder;
    // The data folder named on the command line (shell/data_folder.h);
    // empty: the one the environment names, else the user's default.
    std::string DataFolder;
    // The data module's side of the exit path and of Help > About the
    // database; the program start fills them over the data module it makes
    // after the window. Empty members: no data module (not connected, no
    // sessions, nothing to delete or disconnect, no database to describe).
    std::function<bool()> DatabaseConnected;
    std::function<int32_t()> CountSessions;
    // The other sessions' users and machines, named in the refusal of the
    // commands that need the database alone; empty: none named.
    std::function<std::vector<datamodel::SessionPresenceOwner>()> OtherSessions;
    std::function<void()> DeleteSession;
    std::function<void()> DisconnectDatabases;
    std::function<zod::TZODDatabase*()> YearDatabase;
    // The data module itself, for the form commands (its Client table and
    // EnsureFormTable); empty, or answering nullptr: no form opens.
    std::function<datamodel::TQLDM*()> DataModule;
    // Makes the form windows; nullptr: the form commands open nothing.
    // Not owned; must outlive the window.
    FormWindowFactory* FormWindows = nullptr;
    // The client management window, which its commands show and the form
    // commands close; empty, or answering nullptr: none.
    std::function<QWidget*()> ClientManagement;
    // The same window's side that the exit, the backup, the settings and
    // the command-state refresh call (release and activation, shutting
    // down, its settings, its task list); empty, or answering nullptr: none.
    std::function<ClientManagementWindow*()> ClientWindow;
    // The exit confirmation and the message window the program start made;
    // empty, or answering nullptr: the main window makes its own.
    std::function<TfmOkayToExit*()> OkayToExit;
    std::function<TfmMsgWindow*()> MessageWindow;
    // The user's desktop folder, where a downloaded service pack's launcher
    // goes; empty: the desktop's own.
    std::string DesktopFolder;
    // The user's applications menu folder, where the start and programs
    // menu shortcuts go; empty: the desktop's own.
    std::string ApplicationsFolder;
    // The ACA filing mode of the build ("P" or "T").
    std::string_view AcaFilingMode = kAcaFilingMode;
    // Whether Caps Lock is on; empty: off (the window system gives Qt no
    // portable way to ask).
    std::function<bool()> CapsLockOn;
    // Whether the system's mail interface (Simple MAPI) is available;
    // empty: not available.
    std::function<bool()> MapiAvailable;
    // Whether Num Lock is on; empty: off.
    std::function<bool()> NumLockOn;
    // Shows the tip of the day at start when its show-at-start setting is
    // on; empty: the Help menu's tips, modally, with the message timer off.
    std::function<void()> ShowTipAtStart;
    // Shows the forms-ordering window modally; empty: the window itself.
    std::function<void()> ShowFormsDivision;
    // The message timer's interval in milliseconds. Tests that tick the
    // timer by hand give it one longer than any run, so that what a tick
    // does (the forms advertisement, the tip, the update check) never
    // depends on how fast the machine is.
    int MessageTimerIntervalMs = 1000;
    // The state-codes window the program start made (its place and
    // visibility are saved with the "Windows" preferences); empty, or
    // answering nullptr: none.
    std::function<TqlStateInformation*()> StateCodesWindow;
    // Runs the backup window, which is ready to show; empty: its exec().
    std::function<void(TqlBackup&)> RunBackupWindow;
    // The ':'-separated folders searched for the desktop's calculator;
    // empty: the process's search path.
    std::string ProgramSearchPath;
    // Refreshes client management's task list while that window shows (the
    // command-state refresh with no form window open); empty: the client
    // window's UpdateTaskActions, when there is one.
    std::function<void()> UpdateClientTaskActions;
    // The splash window, repainted after the start-up warnings; may be null.
    QWidget* Splash = nullptr;
    // The server of the forms-overlay download (scheme and host, no final
    // "/"); empty: kOverlayHost of server_constants.h.
    std::string OverlayHost;
    // The files through which the overlay download puts the new overlay
    // database in place (renames and deletes); nullptr: the system's.
    // Not owned; must outlive the window.
    platform::FileSystem* Files = nullptr;
    // Makes the integrated browser's control; empty (no browser engine in
    // this build), or answering nullptr: the FIRE commands open the site in
    // the default browser instead.
    std::function<std::unique_ptr<platform::browser::WebView>()> MakeWebView;
    // Runs the transmission management window (Module > Manifest Management
    // and Testing) modally; empty: the command does nothing.
    std::function<void()> ShowManifesting;
};

// A status-bar glyph pane: one image of the image list (or none), and an
// optional caption to its right.
class GlyphPane : public QFrame {
public:
    explicit GlyphPane(QWidget* parent = nullptr);
    // -1: no image.
    void SetImageIndex(int index);
    int ImageIndex() const noexcept { return imageIndex_; }
    void SetCaption(const QString& caption);
    const QString& Caption() const noexcept { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateWidth();

    int imageIndex_ = -1;
    QString caption_;
};

// A button of the right-hand tool panel. The record buttons show the
// active form window's actions (their default action); the command-state
// refresh disables those that show none and have no handler.
class ToolPanelButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // Whether a handler is connected to the button's clicked signal.
    bool HasClickHandler() const;
};

// The kind of a tray balloon's icon.
enum class BalloonKind : uint8_t { Information, Warning, Error };

// The tray balloon last asked for.
struct TrayBalloon {
    std::string Title;
    std::string Text;
    BalloonKind Kind = BalloonKind::Information;
    int32_t DurationSeconds = 30;
    // Shown now (false once hidden, or when a request hid it).
    bool Shown = false;
};

class TqlMain : public QMainWindow, public formkit::FormHost, public HelpMenuHost {
public:
    // Builds the window and runs the creation handler (FormCreate) over
    // `program`; the window reaches the desktop through `services`. Both
    // must outlive the window. A year database that cannot
    // be created is shown and halts the program through the application
    // service.
    TqlMain(const platform::ui::Services& services, datamodel::ProgramValues& program,
            ShellEnvironment environment = {});
    // Runs the destroy handler (FormDestroy).
    ~TqlMain() override;
    TqlMain(const TqlMain&) = delete;
    TqlMain& operator=(const TqlMain&) = delete;

    // ---- The window's life, as Qt runs it and as tests drive it where
    // Qt gives them no other way in.
    // Runs once, when the window is first shown (tests run it again over
    // another screen).
    void FormShow();

    // ---- MainWindowServices.
    void StopMessageTimer() override;
    void StartMessageTimer() override;
    void ShowTrayMessage(std::string_view title, std::string_view text) override;
    void AnnounceLongOperation(std::string_view title, std::string_view text, int32_t threshold,
                               int32_t count) override;
    void SaveSettings(std::string_view section) override;
    std::string GetPlatformName() override { return "WINNT"; }
    void ShowStatusMessage(std::string_view text) override;
    void SetMessageColor(uint32_t color) override;
    void ClearStatusMessage() override;
    void StartMeter(int32_t totalParts) override;
    void SetMeterProgress(int32_t partsComplete) override;
    void HideMeter() override;
    void SetBusyCursor(bool busy) override;
    void PostAltKey(char letter) override;
    // The lock-wait box (main_window_lock_wait.cpp); the message timer
    // rests while it is shown.
    void ShowLockWait(std::string_view text) override;
    bool PollLockWaitCancel() override;
    void HideLockWait() override;
    // The lock-wait box while it is shown; nullptr otherwise.
    TLockWaitBox* LockWaitBox() const { return lockWaitBox_.get(); }
    // The application's title: kStartupApplicationTitle until FormCreate,
    // the program title after.
    const std::string& ApplicationTitle() const noexcept override { return applicationTitle_; }
    // The report and list runs under way in this window.
    datamodel::RunningRuns& Runs() override { return runs_; }

    // ---- HelpMenuHost.
    QWidget* HostWindow() override { return this; }
    // The splash (handed in the environment) until it closes, then the
    // window of Help > About.
    AboutWindowSlot& AboutWindow() override { return aboutWindow_; }
    datamodel::ProgramValues& Program() override { return program_; }
    datamodel::MainWindowServices& MainWindow() override { return *this; }
    zod::TZODDatabase* YearDatabase() override;
    std::string ActiveFormName() override;
    std::string InstallationHint() override;
    std::string HelpFile() override { return helpFile_; }
    bool ReferenceWindowVisible(std::string_view className) override;
    void ShowReferenceWindow(std::string_view className, bool show) override;
    std::string ClientTaxCode() override { return {}; }
    void LocatePriorYearDatabase() override { muMainHelpLocatePriorYearClick(); }
    void EMailTechnicalSupport() override { muMainHelpEMailTechnicalSupportClick(); }
    void HelpDeskSupport() override { muMainHelpDeskSupportClick(); }
    void ShowDueDates() override { sbDueDatesClick(); }

    // ---- FormHost (main_window_form_host.cpp), beside the members above
    // that serve it too.
    QWidget* DialogParent() override { return this; }
    void OpenPostalServiceHome() override;
    void OrderForms(std::string_view searchText) override;
    int32_t MeterProgress() const override;
    int32_t MeterTotal() const override;
    QWidget* ActiveFormWindow() const override;
    void ActivateFormWindow(QWidget& window) override;
    void CloseActiveFormWindow() override;
    QMetaObject::Connection WatchFormActivation(QObject& context,
                                                std::function<void(QWidget* window)> activated) override;
    void PopupFormsMenu(const QPoint& globalPosition) override;
    void ShowClientManagement() override { muMainModuleClientManagementClick(); }
    void RequestClientPage(ClientPage page, bool value) override { clientPages_.Set(page, value); }
    void EditTransmitter(std::string_view control) override { muMainModuleTransmitterClick(control); }
    bool RecordToolbarEnabled() const override;
    void SetRecordToolbarEnabled(bool enabled) override;
    void ShowFormActions(std::span<QAction* const> actions) override;
    void HideFormActions(std::span<QAction* const> actions) override;
    void HighlightDueDates(bool highlight, bool pointAt) override;

    // ---- Status services.
    void ShowReturnCount(int32_t count) override;
    void ShowClientOnLine();
    void ClearStatusPanes();
    void ShowTINMatchingStatus(bool applies, std::string_view resultCode, int32_t bulkTinId) override;
    void WarnCapsLock();
    void UpdateToolbarGlyphs();
    void CollapseToolPanel() override;
    void RestoreToolPanel() override;
    // A web address the next tick opens in the browser.
    void SetPendingURL(std::string_view url) { pendingUrl_ = url; }
    void HideBalloon() override;
    // The splash window that the start-up warnings send back and repaint;
    // nullptr once it is gone.
    void SetSplashWindow(QWidget* splash) {
        environment_.Splash = splash;
        aboutWindow_.Hold(dynamic_cast<TqlAbout*>(splash));
    }
    // Trims and keeps the prior-year database file.
    void SetPriorYearDatabaseFile(std::string_view path);

    // ---- Forms menu and form windows (main_window_forms.cpp).
    // The command of form `formIndex` (its Forms menu and pop-up items):
    // with an active client, makes sure the client's return table exists,
    // asks the form's password unless it was entered correctly while form
    // windows stayed open, and opens the form window (or brings the open
    // one up). Raises what the steps raise; the message timer and the
    // cursor are restored first.
    void OpenFormWindow(int32_t formIndex);
    // The form index of the active form window (its "Tag"); -1 when no
    // form window is open.
    int32_t ActiveFormIndex() const;
    // True once the exit goes through (the confirmation was answered Yes).
    bool Closing() const noexcept override { return closing_; }
    // The form index of the form window last in the list of child windows
    // (the one opened last); -1 when no form window is open.
    int32_t LastFormIndex() const;
    // A topic of the program's help file, after the installation check
    // ("Unable to load HTML Help!").
    void ShowHelpContext(int32_t topic) override;
    // Plays a sound file without waiting for it.
    void PlaySoundFile(std::string_view path);
    // The "Open a Form" pop-up under the Forms button, as the button opens
    // it (client management asks for it too); nothing while the button is
    // disabled and no client is active.
    void ShowFormsPopup();
    // Positions the data module's Client table on the active client and
    // sets the client's file-name prefixes. Raises "Error locating client "
    // + id + CR LF + "Please try again" when it is not found.
    void LocateActiveClient();
    // Asks for the form password `password` of `clientId` unless it is
    // blank or was entered correctly before (compared without regard to
    // case). Cancelling raises the silent abort; a wrong password
    // "Access denied!".
    void CheckFormPassword(int32_t formIndex, std::string_view password, std::string_view clientId) override;
    // Puts a new form window into an MDI sub-window of the main window,
    // centred in the background area where it fits (else at its top-left
    // corner), and shows it. Answers the sub-window.
    QMdiSubWindow* ShowTaxChild(std::unique_ptr<QWidget> window);
    // The sub-window of the open window of form `formIndex`; nullptr.
    QMdiSubWindow* FormWindow(int32_t formIndex) const;
    // The form passwords entered correctly since no form window was open.
    const std::vector<std::string>& EnteredFormPasswords() const noexcept { return enteredFormPasswords_; }
    // Forgets them (the command-state refresh, when no form window is open).
    void ResetEnteredFormPasswords() { enteredFormPasswords_.clear(); }
    QMenu& FormsMenu() const { return *formsMenu_; }
    QMenu& FormsPopup() const { return *formsPopup_; }
    QMenu& WindowMenu() const { return *windowMenu_; }
    // ---- The active form window's menus (main_window_child_menus.cpp).
    // Puts `menus` into the menu bar, in order, before the separator N29
    // (after the Window menu), while their form window is the active one;
    // menus already there move to that place.
    void ShowChildMenus(std::span<QMenu* const> menus) override;
    // Takes `menus` out of the menu bar again (a menu not there is
    // skipped). A menu that is destroyed leaves the bar by itself.
    void HideChildMenus(std::span<QMenu* const> menus) override;

    // ---- Preferences menu (main_window_preferences.cpp).
    // The preferences dialog on page 0 Desktop, 1 Focus Colors, 2 Printers,
    // 3 Offsets or 4 USPS, modally; afterwards (also when it failed) the
    // preferences are loaded again.
    void ShowPreferences(int32_t page);
    // The program's shortcut in a place of the desktop (ProgramShortcutPlace
    // of program_shortcuts.h).
    void CreateProgramShortcut(int32_t place);
    void DeleteProgramShortcut(int32_t place);
    QMenu& PreferencesMenu() const { return *preferencesMenu_; }

    // ---- Forms-overlay download (main_window_overlays.cpp).

    // ---- Small services of the print and output windows.
    // The nudge of form `formName` into PrefOHOffset and PrefOVOffset (0
    // when missing; values beyond plus or minus 16 become 0), and back.
    void LoadNudgeOffsets(std::string_view formName);
    void SaveNudgeOffsets(std::string_view formName);
    // Puts `text` (the program's text) on the clipboard.
    void CopyToClipboard(std::string_view text) override;
    std::string_view AcaFilingMode() const override { return environment_.AcaFilingMode; }
    void ShowFormInstructions() override;

    // ---- One-shot requests and small values.
    void SetClientPageRTN(bool value) { clientPages_.Set(ClientPage::RTN, value); }
    void SetClientPageStateID(bool value) { clientPages_.Set(ClientPage::StateID, value); }
    void SetClientPageACAContact(bool value) { clientPages_.Set(ClientPage::ACAContact, value); }
    void SetClientPageCustomizeMISC(bool value) { clientPages_.Set(ClientPage::CustomizeMISC, value); }
    void SetClientPageCustomizeNEC(bool value) { clientPages_.Set(ClientPage::CustomizeNEC, value); }
    void SetClientPageALEGroup(bool value) { clientPages_.Set(ClientPage::ALEGroup, value); }
    void SetClientPageDGE(bool value) { clientPages_.Set(ClientPage::DGE, value); }
    void SetClientPage1098TInstructions(bool value) { clientPages_.Set(ClientPage::Instructions1098T, value); }
    void SetClientPage1098Setup(bool value) { clientPages_.Set(ClientPage::Setup1098, value); }
    // The requests as the client window reads and clears them.
    ClientPageRequests& ClientPages() noexcept { return clientPages_; }
    // The folder the next Module > Explore opens (then forgotten).
    void SetExplorerFolder(std::string_view folder) override { explorerFolder_ = folder; }
    const std::string& ExplorerFolder() const noexcept { return explorerFolder_; }
    void SetAIRProductionLink(bool value) { airProductionLink_ = value; }
    void SetAIRTestLink(bool value) { airTestLink_ = value; }
    void SetSkipFolderCopy(bool value) { skipFolderCopy_ = value; }
    void SetReloadCustomOnly(bool value) { reloadCustomOnly_ = value; }
    bool AIRProductionLink() const noexcept { return airProductionLink_; }
    bool AIRTestLink() const noexcept { return airTestLink_; }
    bool SkipFolderCopy() const noexcept { return skipFolderCopy_; }
    bool ReloadCustomOnly() const noexcept { return reloadCustomOnly_; }
    // The major version of the system, in the terms of the program's
    // files (the platform name is "WINNT").
    int32_t GetOSMajorVersion() const noexcept { return 10; }

    // ---- The integrated browser (main_window_integrated_browser.cpp).
    // Opens `address` in the integrated browser, in FIRE test mode when
    // `testMode` (else FIRE production mode), with `transmittalFolder` in
    // its status pane. One window is kept and reused while it is open; a
    // window whose control died is closed and the command ends through
    // datamodel::ErrorAbort "It is necessary to restart the integrated
    // browser". Without a browser control the address opens in the
    // default browser (the launcher). Raises "The
    // database is not open." without a data module.
    void ShowIntegratedBrowser(const std::string& transmittalFolder, bool testMode, std::string_view address);
    // At exit (FormCloseQuery, once the exit goes through): the open
    // integrated browser stores the credentials typed on the sites, as its
    // own closing would; its window goes with the main window.
    void StoreIntegratedBrowserValues();
    // The integrated browser while it is open; nullptr otherwise.
    TqlBrowser* IntegratedBrowserWindow() const noexcept;

    // ---- Other module commands (main_window_module_commands.cpp,
    // main_window_support.cpp). Failures of the launcher (ELaunchError) and
    // the errors named pass on to the caller; the menu's connections show
    // them.
    // The command state of the items these commands own, before the Module
    // menu opens: "Backup/Restore..." only while no form window is open
    // (hint "Backup/Restore Utility"), "Logged Users..." while the data
    // module's ActiveUsers table is open.
    void RefreshModuleCommandItems();
    bool BulkImportRequested() const noexcept { return bulkImportRequested_; }
    const std::string& ViewW2Folder() const noexcept { return viewW2Folder_; }
    // The folder the IRS transmittal's open dialog starts in.
    const std::string& ViewIrsFolder() const noexcept { return viewIrsFolder_; }
    // Opens the e-file viewer of `kind` through the form-window factory,
    // which runs its Open; the viewer is kept while it lives (one at a
    // time). Nothing without a factory.
    void ShowTransmittalViewer(const std::string& printerName, const std::string& startFolder, int32_t kind);
    // The e-file viewer while it exists; nullptr otherwise.
    QWidget* TransmittalViewer() const noexcept { return transmittalViewer_.data(); }

    // ---- Transmittal file commands (main_window_transmittal_paths.cpp,
    // main_window_transmittal_rename.cpp, main_window_transmitter_notes.cpp,
    // main_window_efile_popup.cpp).
    // Puts `path` on the clipboard and says so in the tray ("Copied to
    // Clipboard", the path as text).
    void CopyPathToClipboard(std::string_view path);
    // The "Path to" item of `kind` (its hint is the folder last read).
    QAction& CopyPathAction(datamodel::TransmittalFolderKind kind) const;
    // The e-file kind of the active form window: 1 ACA (1095-B, 1095-C), 2
    // IRS FIRE, 3 SSA W-2, 4 SSA W-2c; 0 without a form window.
    int32_t ActiveEfileKind() const;
    // The drop-down of the "Electronic Reporting" button, refreshed as it
    // opens for the active form window's e-file kind; it does not open
    // without a form window.
    QMenu& EfilePopup() const { return *efilePopup_; }
    // The manifest window's AIR button: the AIR program page, or the AIR UI
    // channel page of production (AIRProductionLink) or test
    // (AIRTestLink). The AIR output folder goes to the clipboard first
    // unless SkipFolderCopy, which is then cleared.
    void OpenAirLogin();
    // ---- Module > TIN Matching, the response side
    // (main_window_bulk_tin_response.cpp).
    // Tells the active form window that result codes were posted.
    void NotifyTinMatchingPosted() override;
    // The response items of the "TIN Matching" submenu; the glyph's double
    // click.
    void AddTinMatchingResponseItems(QMenu& tinMatching);
    void WatchTinStatusDoubleClick();
    void LaunchCalculator();
    // ---- Outsourcing Services (main_window_service_packages.cpp).
    // The subject of a service e-mail (service_packages.h).
    static std::string BuildServiceSubject(std::string_view kind, std::string_view alias);
    // The folder where the outbox writes the e-mail drafts.
    std::string OutboxFolder() const;
    // Client management, when no form window is open; its errors are
    // ignored.
    void ShowClientManagementIfIdle();

    // ---- Command-state refresh (main_window_menu_captions.cpp), step 1 of
    // every timer tick: the Forms menu and "Open a Form" with an active
    // client once the window is made; client management's Release button;
    // the menu-bar separator N29, the menu captions, the status glyphs, the
    // form buttons and the Exit caption by whether a form window is open
    // (none: the form-password cache is reset to the year database's
    // password alone); record buttons without a handler disabled.
    void UpdateMenuCaptions();

    // ---- Database location (main_window_database_location.cpp).
    // The bar letters of a recipient address's Intelligent Mail barcode;
    // empty `bars` when a part is missing or wrong (intelligent_mail_barcode.h).
    void EncodeIntelligentMailBarcode(std::string_view barcodeId, std::string_view serviceType,
                                      std::string_view mailerId, std::string_view zip, std::string_view zipExt,
                                      std::string_view deliveryPoint, bool foreign, std::string& bars);
    // Puts the PDF writer's settings back to their defaults; a settings
    // store that cannot be written raises its error.
    void ResetPdfWriterSettings() override;
    // The distribution list of the protected per-recipient PDF files of the
    // last form print run (header, then one comma-text row per file).
    std::vector<std::string>& PdfIndex() noexcept override { return pdfIndex_; }
    // Raises the message that `action` needs the other users to exit.
    [[noreturn]] void RaiseOthersLoggedIn(std::string_view action);
    // Shows `text` (trimmed) in the message window, or closes the note for
    // a blank text; the focus colouring pauses meanwhile.
    void ShowMessageWindow(std::string_view text) override;
    // The focus-colour component the preferences set up.
    TFocusColor& FocusColor1() const { return *focusColor_; }

    void CapsLockMouseMove();
    void NumLockMouseMove();
    // The first minimising of the run tells where the program went.
    void TrayIconMinimizeApp();
    // The "Order Forms" pane's click (installed on that pane). The hints
    // above are built, and balloons checked against the preferences, by
    // the window's ControlHints (HintFilter), on the hinted controls only.
    bool eventFilter(QObject* watched, QEvent* event) override;
    ControlHints& HintFilter() const { return *controlHints_; }

    // ---- State for the program and tests.
    QMdiArea& MdiArea() const { return *mdiArea_; }
    // Form windows open now (the MDI children).
    int32_t FormWindowCount() const override;
    bool TimerRunning() const;
    int32_t TimerTag() const noexcept { return timerTag_; }
    bool UpdateCheckDone() const noexcept { return updateCheckDone_; }
    // The update check asked the server and its answer is not handled yet.
    bool UpdateCheckRunning() const;
    const TrayBalloon& LastBalloon() const noexcept { return lastBalloon_; }
    // Whether a system tray with balloons is used (else the message pane).
    bool HasTrayBalloons() const;
    QProgressBar& Meter() const { return *meter_; }
    int32_t ToolPanelWidth() const;
    int32_t HelpTopicsImage() const noexcept { return helpTopicsImage_; }
    const ShellSettings& Settings() const noexcept { return settings_; }
    // The run's number and date formats, fixed while the window is created.
    const platform::TFormatSettings& Formats() const noexcept { return formats_; }
    // How often the forms advertisement was shown in this run.
    int32_t FormsAdvertisementShows() const noexcept { return formsAdvertisementShows_; }

    // ---- Widgets, by the names the program uses.
    QMenu& ModuleMenu() const { return *moduleMenu_; }
    QMenu& HelpMenuWidget() const { return *helpMenu_; }
    // The Help menu's commands (the tip of the day's tips among them).
    HelpMenu& HelpMenuCommands() const { return *helpMenuCommands_; }
    QAction& ExitAction() const { return *exitAction_; }
    QAction& ReallocateDatabaseAction() const { return *reallocateDatabaseAction_; }
    // The tool panel's button `name` ("sbClientManagement", ...); nullptr
    // for an unknown name.
    QToolButton* ToolButton(std::string_view name) const;
    // The buttons in panel order.
    const std::vector<QToolButton*>& ToolButtons() const noexcept { return toolButtons_; }
    QLabel& DateTimePane() const { return *pnDateTime_; }
    QLabel& ClientOnLinePane() const { return *pnClientOnLine_; }
    QLabel& CapsLockPane() const { return *capsLock_; }
    QLabel& NumLockPane() const { return *numLock_; }
    GlyphPane& TINStatusPane() const { return *pnTINStatus_; }
    GlyphPane& TimerStatusPane() const { return *pnTimerStatus_; }
    GlyphPane& InstalledPane() const { return *pnQLInstalled_; }
    GlyphPane& SocialMediaPane() const { return *pnSocialMedia_; }
    GlyphPane& InformationPane() const { return *pnInformation_; }
    QLabel& FormsDivisionPane() const { return *pnFormsDivision_; }
    QLabel& ReturnCountPane() const { return *pnReturnCount_; }
    GlyphPane& CurrentUserPane() const { return *pnCurrentUser_; }
    QLabel& MessagesPane() const override { return *pnMessages_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A control's status tip goes to the message pane (the status bar's own
    // temporary message would hide the panes).
    bool event(QEvent* event) override;

private:
    // The close request: false leaves the program running (closeEvent
    // asks it; tests close the window).
    bool FormCloseQuery();
    // One tick of the message timer "Timer1" (tests emit its timeout
    // rather than wait a second).
    void Timer1Timer();
    // The Caps Lock pane's periodic check, each tick of "CapsLockTimer":
    // the pane follows the key, and the warning goes once Caps Lock is off
    // again.
    void CapsLockTimerExpired();

    // ---- Menu and button handlers: the window's actions, menus and
    // buttons run them, and tests trigger those.
    // Refreshes the "Electronic Reporting" drop-down as it opens.
    void popupEFILEPopup();
    // A double click on the TIN-matching glyph: help topic 3880 while the
    // glyph is enabled.
    void pnTINStatusDblClick();
    // Hints built when the mouse enters a pane or button.
    void pnDateTimeMouseEnter();
    void pnMessagesMouseEnter();
    void pnReturnCountMouseEnter();
    void pnInformationMouseEnter();
    void muMainModuleClientManagementClick();
    // The Window menu: Cascade and Stack enabled only while a form window
    // is open.
    void muMainWindowClick();
    void muMainWindowCascadeClick();
    void muMainWindowStackClick();
    // The Exit button: closes the active form window, else the main window.
    void sbExitClick();
    void sbExitMouseMove();
    // Refreshes the menu before it opens.
    void muMainPreferencesClick();
    void muMainPreferencesCheckForUpdatesClick();
    void muMainPreferencesDisplayOkaytoExitClick();
    void muMainPreferencesEMailDeliveryClick();
    void muMainPreferencesEMailDeliveryMAPIClick();
    void muMainPreferencesEMailDeliveryWebClick();
    void muMainPreferencesSetApplicationPasswordClick();
    // "Download Overlays for <next year>" (`restore` false) or its restore
    // item for the tax year (`restore` true): refused through ErrorAbort
    // with "Please close Form "<caption>" and try again" while a form
    // window is open; otherwise closes the client list, downloads the
    // overlay database of that year and of the program's product version
    // in TfmDownloadOverlays and, when it answers OK, puts the file in
    // place of the forms-overlay database, the old one kept as "X" + its
    // name until the new one has its name (then deleted), and says so in
    // the tray. A rename that fails puts the old database back, deletes
    // the download and ends through ErrorAbort "Download was not
    // successful". Afterwards the client list is shown when no form window
    // is open.
    void muMainPreferencesDownloadOverlaysClick(bool restore);
    // Refreshes the Module menu before it opens.
    void muMainModuleClick();
    // Module > Explore: the file manager on the folder SetExplorerFolder
    // asked for (that request is then forgotten), else on AppFolder.
    void muMainModuleLaunchExplorerClick();
    // Module > Import Mapping Utility: forgets a stored program file that is
    // gone; without one asks whether the utility is installed (No: how to
    // install it, with Explore pointed at AppFolder + "/Import"; Yes: the
    // preferences again, else the file chosen in an open dialog, kept in
    // PrefImportFolder and saved with "Desktop"); then starts the program.
    // Cancel anywhere ends it silently.
    void muMainModuleLaunchImportMappingClick();
    // The Reallocate submenu's refresh: its Import Mapping item is offered
    // only while PrefImportFolder is set.
    void muMainModuleReallocateClick();
    // Reallocate > Import Mapping Utility: forgets the program file (saved
    // with "Desktop") and runs the Import Mapping command, which asks again.
    void muMainModuleReallocateImportMappingUtilityClick();
    // Module > Bulk Import Utility and its button: how to run the utility
    // (OK/Cancel); BulkImportRequested records OK, which also puts the
    // program's shortcut into ResourcesFolder when missing (errors ignored).
    void muMainModuleBulkImportUtilityClick();
    // Module > View/Delete Filers from a Transmittal, as the submenu opens
    // (main_window_transmittals.cpp): the refresh of Copy a Transmittal's
    // Path, whose IRS and W-2 folders become the hints of the "RIRIDE" and
    // "W2REPORT (W-2)" items. Each view command reads its folder again as
    // it starts (transmittal_folders.h).
    void muMainModuleViewFilersClick();
    // ... > RIRIDE: the open dialog "Locate Transmittal RIRIDE" in that
    // folder (cancel ends); a file not named RIRIDE (trimmed, any case) is
    // refused through datamodel::ErrorAbort with its name + " is not an
    // \"RIRIDE\" transmittal". Otherwise the IRS FIRE writer opens the file
    // in view mode, with the tool panel collapsed and the message timer
    // off: it lists the file's payers in the existing-filers window that
    // the form-window factory makes and removes those the user chooses,
    // until Close (which ends silently). The writer's other errors pass
    // on; the timer and the tool panel are restored in every case.
    void muMainModuleViewIRSClick();
    // ... > W2REPORT (W-2): the same for the SSA wage file, with the open
    // dialog "Locate (W2) Transmittal W2REPORT.TXT" in the folder of
    // "W2REPORTDIR" (else SsaW2Folder); a file not named W2REPORT.TXT is
    // refused with its name + " is not a \"W2REPORT.TXT\" transmittal"; the
    // wage-file writer lists the file's employers in view mode.
    void muMainModuleViewW2Click();
    // ... > W2REPORT (W-2c): the open dialog "Locate (W2C) Transmittal
    // W2REPORT.TXT" in the W-2c transmittal's folder ("W2CREPORTDIR" of
    // "Efile\RA2024", else SsaW2cFolder); a file not named W2REPORT.TXT is
    // refused with its name + " is not a \"W2REPORT.TXT\" transmittal".
    // Otherwise the W-2c corrections writer opens it in view mode, as for
    // RIRIDE (main_window_transmittals.cpp).
    void muMainModuleViewW2CClick();
    // Module > Prepare IRS Transmittal 4804... (kind 0), Prepare SSA
    // Transmittal W-2... (1), Prepare SSA Transmittal W-2C... (2): while the
    // e-file viewer exists it is only brought to the front; otherwise, with
    // the hourglass, ShowTransmittalViewer with the forms printer of the
    // print method ("D" PrefDotFormPrinter, "G" PrefGDIFormPrinter, "L"
    // PrefLaserFormPrinter) and the process's current folder
    // (main_window_transmittal_viewer.cpp).
    void muMainModuleMagTransmittalsClick(int32_t kind);
    // The refresh of Module > Copy a Transmittal's Path (also run when View/
    // Delete Filers from a Transmittal opens): the four transmittal folders
    // read again (transmittal_folders.h) and kept as the hints of the "Path
    // to" items, each enabled only while its folder holds its file
    // ("RIRIDE", "W2REPORT.TXT", a "BULKTIN*.TXT"; a folder that cannot be
    // read leaves "Path to BULKTIN.TXT" enabled).
    void muMainModuleCopyPathClick();
    // The "Path to" items: CopyPathToClipboard of the item's hint.
    void muMainModuleCopyPathIRSClick();
    void muMainModuleCopyPathW2Click();
    void muMainModuleCopyPathW2CClick();
    void muMainModuleCopyPathBulkTinClick();
    // IRS FIRE System (`test` false) and IRS FIRE - TEST File Processing:
    // the IRS transmittal folder with a final "/" on the clipboard; then,
    // with PrefIntegratedBrowser, the integrated browser on the FIRE site
    // of that mode, else that site in the default browser.
    void muMainModuleIRSFIREClick(bool test);
    // SSA Business Services Online: the W-2 transmittal folder with a final
    // "/", less its first "SSA_W2/", on the clipboard; then the BSO page in
    // the default browser.
    void muMainModuleSSABSOClick();
    // The rename commands: the user picks the transmittal and types the
    // name the agency assigned (trimmed; upper-cased but for BULKTIN); the
    // file gets that name in its own folder. Refused through ErrorAbort: a
    // name holding "/", "\" or "..", an existing target (path + " already
    // exists"), a failed rename ("Unable to rename " + path). Cancel, an
    // empty answer or the same name end silently; the message timer runs
    // again however the command ends.
    void muMainModuleRenameRIRIDEClick();
    // `corrections`: the W-2c transmittal's folder and filter.
    void muMainModuleRenameW2REPORTClick(bool corrections);
    void muMainModuleRenameBULKTINClick();
    // Module > Notes...: the global notes of the Transmitter record in the
    // notes editor ("Global Notes"), posted in a transaction on OK; a save
    // that fails is rolled back and reported, with the typed note put on
    // the clipboard, and the stored note stays as it was.
    void muMainModuleTransmitterNotesClick();
    // Module > Logged Users... and the current-user pane: the logged-users
    // window modally with the message timer off, then client management
    // when no form window is open. Raises "The database is not open."
    // without a data module.
    void muMainModuleLoggedUsersClick();
    // Module > Backup/Restore...: RaiseOthersLoggedIn("Backup or Restore")
    // while other sessions exist; else deletes this session's row,
    // disconnects the databases, shows the backup window (timer off) and
    // reopens the year database (also when the window failed), then shows
    // the main window again.
    void muMainModuleBackupClick();
    // Module > Manifest Management and Testing...: the transmission
    // management window the environment runs (ShowManifesting), with the
    // message timer stopped meanwhile; nothing without one.
    void muMainModuleManifestingClick();
    // Module > ACA Program Overview (AIR): the AIR output folder with a
    // final separator on the clipboard, then the IRS AIR program page.
    void muMainModuleAIRProgramOverviewClick();
    // Module > Microsoft XML Notepad: asks whether to download it; Yes opens
    // the download page.
    void muMainModuleXMLNotepadClick();
    // Module > SSA AccuWage Online: the SSA AccuWage page.
    void muMainModuleAccuwageClick();
    // Module > PA Annual Reconciliation REV-1667...: the form-window
    // factory's REV-1667 client picker, shown modally with the message timer
    // off and freed after; nothing without a factory or a picker.
    void muMainModuleRev1667Click();
    // ---- Module > TIN Matching (main_window_bulk_tin_request.cpp).
    // "Create a BULKTIN Transmittal..." (request mode) and "Create a Missing
    // TIN Response File..." (`missingTinMode`): asks for a client id (blank:
    // all clients; one not on file is reported in the tray and asked
    // again) and a folder, writes BULKTIN[-id].TXT or MISSING_TIN[-id].TXT
    // there with the meter running and the message timer off, keeps the
    // folder as "BULKTINDIR" and reports the count in an information box, or
    // in the tray when there was nothing to write (no file is then made and
    // an older one stays). Tables that could not be read are named in the
    // report. Cancel at either prompt ends quietly; a file that cannot be
    // written ends through datamodel::ErrorAbort with the old file whole.
    void muMainModuleCreateBULKTINClick(bool missingTinMode);
    // "IRS e-Services Login/Registration": the bulk TIN folder with a final
    // separator on the clipboard, then the IRS TIN Matching page.
    void muMainModuleIRSEServicesClick();
    // ---- Module > TIN Matching, the response side
    // (main_window_bulk_tin_response.cpp).
    // "Open a BULKTIN Response File..." and "Open a Missing TIN Response
    // File..." (`missingTin` picks the first filter): refused while a form
    // window's return is in edit; asks for the file, opens (a ZIP with the
    // year password) and checks it, then shows the form-window factory's
    // response window modally. Cancel with no form window open shows client
    // management. Errors end through datamodel::ErrorAbort.
    void muMainModuleProcessBULKTINResponseClick(bool missingTin);
    // "Help Topics - IRS TIN Matching": help topic 2970.
    void muMainModuleProcessBULKTINHelpClick();
    // The "Calculator" button: starts the desktop's calculator without
    // waiting; raises platform::Exception "Calculator not found" when none
    // is installed or it cannot be started.
    void sbCalculatorClick() { LaunchCalculator(); }
    // The "Due Dates" button and Help > Due Dates: the active form's due
    // dates document (AppFolder/INSTRUCTIONS/<year>/<form>D.PDF, any case)
    // with its own program; raises platform::Exception "File not found: "
    // CR LF + path when it is missing. Nothing without a form window.
    void sbDueDatesClick();
    // The "Recent Changes" button: the IRS page of the active form; raises
    // platform::Exception "Recent developments related to Form <name> is
    // not available" for a form without one. Nothing without a form window.
    void sbIRSInformationClick();
    // Help > E-Mail Technical Support (Create Ticket): with PrefMAPIMail the
    // support request as an e-mail draft through the outbox (a failure is
    // shown); with PrefWEBMail the web mail window on its support page,
    // modally.
    void muMainHelpEMailTechnicalSupportClick();
    // ---- Outsourcing Services (main_window_service_packages.cpp): each
    // packing command asks for its file (print and mail: one or more, the
    // hint in the message window meanwhile), merges several print-and-mail
    // files into one batch (written whole, then packed; BatchCounter posted
    // only after the archive exists), packs it into its password-protected
    // archive beside it and delivers the archive: with PrefMAPIMail an
    // e-mail draft to the service through the outbox (a failure is shown,
    // captioned with the subject), with PrefWEBMail the web mail window on
    // the service's page, else nowhere (the archive stays). A file that
    // cannot be read ends the command with its error; nothing is sent.
    void muMainModuleIRSEFileServiceClick();
    // W-2c when `sender` is the "SSA EFILE (W-2c) Service..." item.
    void muMainModuleSSAW2EFileServiceClick(const QObject* sender);
    void muMainModuleIRSTINTestingServiceClick();
    void muMainModulePrintandMailServiceClick();
    // The service's ACA scheduling page in the default browser.
    void muMainModuleACAOutsourcingClick();
    // Help > Help Desk ( Remote ) Support and the Help Desk menu: brings an
    // open remote-support window up, else says that remote support is not
    // available here.
    void muMainHelpDeskSupportClick();
    // Help > Locate Prior Year Database: asks for the prior year's database
    // file (its name must be the prior-year alias + ".ZOD", any case),
    // confirms, keeps its full path in PriorYearDatabaseFile and "VOV.INI"
    // and, when asked to, connects the data module's prior-year database
    // once to test it; a file that does not connect is given up again (the
    // earlier path returns) and the tray says so. Errors end the command
    // through datamodel::ErrorAbort (the silent platform::EAbort).
    void muMainHelpLocatePriorYearClick();
    // Module > Reallocate > Database: asks for the year database file to
    // use from the next start on (its name must be the year alias + ".ZOD",
    // any case), keeps its full path in CurrentDatabaseFile, "VOV.INI" and
    // the preferences, says that the program must restart, deletes this
    // run's session row, disconnects the databases and ends the program
    // through the application service (Halt(0)). Refused with an error
    // while a form window is open, and with RaiseOthersLoggedIn
    // ("reallocate") while other sessions exist, before any dialog.
    void muMainModuleReallocateDatabaseClick();
    void sbDueDatesMouseEnter();
    void sbIRSInformationMouseEnter();

    // The creation handler, run by the constructor, and the destroy
    // handler, run by the destructor.
    void FormCreate();
    void FormDestroy();
    // The tip of the day of the first tick, when its setting is on.
    void ShowTipAtStart();

    // ---- Handlers of the window's own controls, run by their actions and
    // buttons.
    // The Forms button: ShowFormsPopup.
    void sbFormsClick() { ShowFormsPopup(); }
    // The active client's pane: client management without an active
    // client, else the forms pop-up.
    void pnClientOnLineClick();
    // Module > Transmitter / Submitter Information... and the e-file option
    // dialogs' Edit buttons (EditTransmitter): the transmitter window,
    // opened at the company for the sender
    // "bEditCorrespondenceInformation", at the submitter for
    // "bEditSubmitter", at the submitter contact for "bEditSubmitterContact"
    // (else at the transmitter name), shown modally; then client management
    // when no form window is open (main_window_transmitter.cpp). Raises
    // "The database is not open." without a data module.
    void muMainModuleTransmitterClick(std::string_view sender = {});
    // Module > ACA Application for TCC (Services): the AIR output folder on
    // the clipboard (unless SkipFolderCopy, which is then cleared), then the
    // ACA services page.
    void muMainModuleAIRLoginClick();
    // The AIR output folder on the clipboard unless SkipFolderCopy, which
    // is then cleared.
    void CopyAirFolderOnce();

    // main_window.cpp
    void BuildMenus();
    void BuildToolPanel();
    void BuildStatusBar();
    // main_window_service_packages.cpp
    void BuildOutsourcingMenu(QMenu& module);
    void RunServicePackage(ServicePackageKind kind);
    void DeliverServicePackage(ServicePackageKind kind, const std::string& archive, const std::string& mergedFile);
    // Hands the message to the outbox; a failure is shown, captioned with
    // the subject.
    void SendServiceMail(std::string_view mailbox, const std::string& subject, const std::string& body,
                         const std::string& attachment);
    WebMailContext ServiceWebMailContext();
    int32_t ReadBatchCounter();
    void PostBatchCounter(int32_t value);
    // main_window_bulk_tin_request.cpp: the "TIN Matching" submenu of `module`.
    void BuildTinMatchingMenu(QMenu& module);
    // main_window_preferences.cpp
    void BuildPreferencesMenu();
    // main_window_forms.cpp
    void BuildFormsMenus();
    // Refreshes the form items of the Forms menu or of the "Open a Form"
    // pop-up as it opens: checked while the form's window is open, enabled
    // while it is open or (a client being active) fewer than five form
    // windows are.
    void RefreshFormItems(QMenu& menu);
    datamodel::TQLDM& FormsDataModule();
    void CloseAboutWindow();
    WindowsState CurrentWindowsState() const;
    bool DatabaseConnected();
    int32_t CountSessions();
    // main_window_hints.cpp
    void WatchHints();
    // main_window_create.cpp
    void CheckInstallation();
    void CreateFolders();
    void CreateYearDatabase();
    void ReadDatabaseIni();
    void LoadPreferences();
    void SendSplashBack();
    void RepaintSplash();
    // main_window_status.cpp
    void RunUpdateCheck();
    void FinishUpdateCheck(const std::string& local, std::string answer);
    // main_window_exit.cpp
    void OfferBackup();
    // main_window_backup.cpp: the backup window over the year database's
    // folder, modally; `backupOnly` hides its Restore page. A backup folder
    // the user confirmed there is saved with the "Import" preferences.
    void ShowBackupWindow(bool backupOnly);
    // This run's session row deleted and the databases closed, so that no
    // database file is in use while the backup window works.
    void CloseDatabasesForBackup();

    platform::ui::Services services_;
    datamodel::ProgramValues& program_;
    ShellEnvironment environment_;
    ShellSettings settings_;
    platform::TFormatSettings formats_;

    QMdiArea* mdiArea_ = nullptr;
    QMenu* moduleMenu_ = nullptr;
    QMenu* reallocateMenu_ = nullptr;
    QMenu* preferencesMenu_ = nullptr;
    QMenu* formsMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* formsPopup_ = nullptr;
    QAction* cascadeAction_ = nullptr;
    QAction* stackAction_ = nullptr;
    QMenu* helpDeskMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    std::unique_ptr<HelpMenu> helpMenuCommands_;
    QAction* exitAction_ = nullptr;
    QAction* reallocateDatabaseAction_ = nullptr;
    QAction* reallocateImportMappingAction_ = nullptr;
    QAction* loggedUsersAction_ = nullptr;
    QAction* backupAction_ = nullptr;
    // View/Delete Filers from a Transmittal > RIRIDE, and the folder its
    // submenu last read.
    QAction* viewIrsAction_ = nullptr;
    std::string viewIrsFolder_;
    QAction* viewW2Action_ = nullptr;
    std::string viewW2Folder_;
    // The e-file viewer while it exists (it frees itself when it closes).
    QPointer<QWidget> transmittalViewer_;
    // The menu bar's separator before the Help Desk menu ("N29").
    QAction* n29_ = nullptr;

    // Sizes the tool panel's scroll area to the panel and its scroll bar.
    void FitToolScrollWidth();
    QDockWidget* toolDock_ = nullptr;
    QWidget* toolPanel_ = nullptr;
    QScrollArea* toolScroll_ = nullptr;
    std::vector<QToolButton*> toolButtons_;
    int32_t savedToolPanelWidth_ = 150;

    QLabel* pnDateTime_ = nullptr;
    QLabel* pnClientOnLine_ = nullptr;
    QLabel* capsLock_ = nullptr;
    QLabel* numLock_ = nullptr;
    GlyphPane* pnTINStatus_ = nullptr;
    GlyphPane* pnTimerStatus_ = nullptr;
    GlyphPane* pnQLInstalled_ = nullptr;
    GlyphPane* pnSocialMedia_ = nullptr;
    GlyphPane* pnInformation_ = nullptr;
    QLabel* pnFormsDivision_ = nullptr;
    QLabel* pnReturnCount_ = nullptr;
    GlyphPane* pnCurrentUser_ = nullptr;
    QProgressBar* meter_ = nullptr;
    QLabel* pnMessages_ = nullptr;

    ControlHints* controlHints_ = nullptr;
    QTimer* timer1_ = nullptr;
    // Runs CapsLockTimerExpired while the window lives.
    QTimer* capsLockTimer_ = nullptr;
    // The window of a save waiting for another user, while it waits, and
    // whether the message timer ran before it showed.
    std::unique_ptr<TLockWaitBox> lockWaitBox_;
    datamodel::RunningRuns runs_;
    std::string applicationTitle_{kStartupApplicationTitle};
    AboutWindowSlot aboutWindow_;
    bool lockWaitTimerRan_ = false;
    QSystemTrayIcon* trayIcon_ = nullptr;

    std::unique_ptr<zod::TZODDatabase> zodDatabase1_;
    std::vector<std::string> enteredFormPasswords_;
    std::vector<std::string> pdfOutputLog_;
    std::vector<std::string> workList_;
    std::vector<std::string> registeredFonts_;

    std::string helpFile_;
    int32_t helpTopicsImage_ = -1;
    bool firstRun_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
    bool busyCursor_ = false;

    int32_t timerTag_ = 0;
    bool capsLockWarningShown_ = false;
    bool updateCheckDone_ = false;
    BackgroundVersionCheck* updateCheck_ = nullptr;
    bool formsWindowShown_ = false;
    bool tipsShown_ = false;
    bool trayHintShown_ = false;
    std::string pendingUrl_;
    TrayBalloon lastBalloon_;
    int32_t formsAdvertisementShows_ = 0;

    TFocusColor* focusColor_ = nullptr;
    std::vector<std::string> pdfIndex_;
    std::unique_ptr<TfmOkayToExit> ownOkayToExit_;
    std::unique_ptr<TfmMsgWindow> ownMessageWindow_;
    ClientPageRequests clientPages_;
    bool closing_ = false;
    std::string explorerFolder_;
    bool airProductionLink_ = false;
    bool airTestLink_ = false;
    bool skipFolderCopy_ = false;
    bool reloadCustomOnly_ = false;
    bool bulkImportRequested_ = false;
    // FormCreate has finished (the Forms menu waits for it).
    bool creationFinished_ = false;

    // The transmittal file commands: the "Path to" items, the e-file
    // drop-down and its build (main_window_efile_popup.cpp).
    void BuildEfilePopup();
    QAction* copyPathIrsAction_ = nullptr;
    QAction* copyPathW2Action_ = nullptr;
    QAction* copyPathW2cAction_ = nullptr;
    QAction* copyPathBulkTinAction_ = nullptr;
    QMenu* efilePopup_ = nullptr;
    // The integrated browser while it is open (it frees itself when
    // closed), and the main window's side of it (shared: its type is
    // complete only where the browser is made).
    QPointer<TqlBrowser> integratedBrowser_;
    std::shared_ptr<IntegratedBrowserHost> integratedBrowserHost_;
};

// The folder of the running program file ("." when it cannot be told),
// without a final separator.
std::string RunningProgramFolder();

} // namespace shell
