// TqlLocateClient: the client (filer) management window. It lists the
// filers of the current-year database in a read-only grid over its own
// Client table component (the ClientActivation it owns), orders them by
// Id, name or taxpayer id, filters them to the active ones, makes one the
// client of this run (Select: release, then activate) and releases it. It
// reads its placement and the last client on line from the settings
// section "LocateClient" when it is made and writes them back when the
// main window calls SaveSettings at exit.
//
// The side bar's task actions of the features that are not part of this
// window yet (new, edit, copy, delete, roll forward, import and export,
// active forms, reports, extension of time) exist, carry their
// captions and shortcuts, and stay disabled.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "clients/client_activation.h"
#include "shell/client_management_window.h"
#include "shell/client_page_requests.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolBox;

namespace platform::print {
class Printer;
} // namespace platform::print

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace platform::ui {
class ScreenProbe;
struct Services;
} // namespace platform::ui

namespace shell {
class TfmErrorLog;
} // namespace shell

namespace clients {

class ClientActivityReport;
class LocateClientGridModel;
struct ClientExportServices;
class TRollForwardAvi;
class TfmRecipientMasterOptions;
enum class FilerWindowMode : int32_t;

// What the window works with, all borrowed: each must outlive the window.
struct LocateClientServices {
    // The year database, its Client and ActiveUsers tables.
    datamodel::TQLDM& DataModule;
    // ActiveClientID, SessionGuid, ClientListFilter.
    datamodel::ProgramValues& Program;
    // The message timer and the cursor.
    datamodel::MainWindowServices& MainWindow;
    // Every message box.
    platform::ui::Dialogs& Dialogs;
    // The section "LocateClient" under the key "QUILLORY".
    platform::settings::SettingsStore& Settings;
    // The number of open form windows.
    std::function<int()> FormWindowCount;
    // Pops up the main window's forms menu after a client was selected;
    // may be empty.
    std::function<void()> ShowFormsMenu;
    // Opens the form window of a form-type number (0..29, 32, 33); may be
    // empty.
    std::function<void(int formType)> OpenFormCommand;
    // Shows a help topic (its help context) after the installation check;
    // the Help buttons are disabled when empty.
    std::function<void(int32_t helpContext)> ShowHelp;
    // The user the program runs as; empty means datamodel::GetLogonUserName.
    std::function<std::string()> LogonUserName;
    // The main window's one-shot requests to open the filer window on a
    // page; may be null (no requests).
    shell::ClientPageRequests* PageRequests = nullptr;
    // The form index of the main window's active form window, -1 when no
    // form window is active; empty means none is.
    std::function<int32_t()> ActiveFormIndex;
    // Plays a sound file asynchronously; may be empty (silent).
    std::function<void(std::string_view path)> PlaySound;
    // Opens a web page in the default browser; may be empty (nothing
    // opens).
    std::function<void(std::string_view url)> OpenUrl = {};
    // The screen the notes editor takes its size from; null: "Notes..."
    // stays disabled.
    platform::ui::ScreenProbe* Screen = nullptr;
    // Shows a text in the main window's message window, or hides it for an
    // empty text; may be empty (no message window).
    std::function<void(std::string_view text)> ShowMessageWindow = {};
    // The printers (the client reports); null: the reports stay disabled.
    platform::print::Printer* Printer = nullptr;
    // The desktop services (the warning log of the roll-forward and the
    // client import); null: those jobs stay disabled.
    const platform::ui::Services* Desktop = nullptr;
    // Opens the transmitter information window (an extension request
    // without a TCC); may be empty.
    std::function<void()> OpenTransmitterInformation = {};
    // The run's progress window of long jobs, and its options dialog of
    // the master lists; may be empty, or answer nullptr (none: the jobs run
    // without the progress window, the master list makes its own dialog).
    std::function<TRollForwardAvi*()> ProgressWindow = {};
    std::function<TfmRecipientMasterOptions*()> RecipientMasterOptions = {};
    // The caption of the first open form window; may be empty.
    std::function<std::string()> FirstFormWindowCaption = {};
    // Makes a folder the main window's next Explore folder; may be empty.
    std::function<void(std::string_view folder)> SetExplorerFolder = {};
};

class TqlLocateClient : public QDialog, public shell::ClientManagementWindow {
public:
    static constexpr std::string_view kCaption = "Client (Filer, Entity) Management";
    static constexpr std::string_view kActiveListSuffix = " :: ACTIVE CLIENT LIST";
    static constexpr std::string_view kSettingsSection = "LocateClient";
    static constexpr std::string_view kEmptyListHint = "<= Click New... to add your first client (filer).";
    static constexpr int kMinimumWidth = 760;
    static constexpr int kMinimumHeight = 360;
    static constexpr int kDesignHeight = 440;

    // Makes the window (not shown): opens the Client table when the year
    // database is connected (on failure shows "Error opening the "Client"
    // table!" and raises platform::EAbort), reads the settings, gives the
    // same Windows user the client of the last exit back (a client that is
    // gone, inactive or of a later year leaves none active; the refusal of
    // a later year is shown), opens the last form window when a client is
    // active, and applies the stored index and the list filter.
    explicit TqlLocateClient(LocateClientServices services, QWidget* parent = nullptr);
    ~TqlLocateClient() override;
    TqlLocateClient(const TqlLocateClient&) = delete;
    TqlLocateClient& operator=(const TqlLocateClient&) = delete;

    ClientActivation& Activation() { return *activation_; }

    // Writes "StayOnTop", "Width", "Height", "Index", "ClientOnLine",
    // "UserName" and "Filter" of the section "LocateClient". Raises the
    // settings store's exception when a write fails.
    void SaveSettings() override;

    // Refreshes the side bar: the "Client Tasks" caption with the count of
    // the rows shown, the enabled actions and the Select button.
    void UpdateTaskActions() override;
    // The hints of the actions that name the current client.
    void UpdateActionHints();
    // Applies ClientListFilter ("A" active only, anything else the
    // complete list) to the table and the caption.
    void ApplyListFilter();
    // Orders the list by the index "CLIENT", "IX_NAME" or "IX_TIN".
    void SetIndex(std::string_view indexName);
    // Resource 512 with the current row's Id.
    std::string SelectHint();
    // The grid's hint of the current row ("|" + text, or empty).
    std::string GridHint();
    // Opens the form window of `formType` through the main window's form
    // command and hides this window (30 and 31 only hide it; a number
    // outside 0..33 does nothing).
    void OpenFormByType(int formType);
    // Select: refuses an inactive client, releases, activates the current
    // row's client and pops up the forms menu.
    void Select();
    // Releases the active client.
    void Release();
    // The grid's double click on the current row (the form-window check,
    // then Select unless the client is already this run's).
    void GridDoubleClick();
    // "Delete...": deletes the current client with everything of it
    // (ClientDeletion), then refreshes the list and the side bar, also
    // after a refusal or an error.
    void DeleteClient();
    // "Notes..." ("See Notes..." for a client with notes): the notes
    // editor on the current row's Notes, captioned with its Name1 and
    // read-only when the table is; an edit the editor leaves open is
    // posted, then the list and the side bar are read again.
    void ClientNotes();
    // "New...", "Edit..." and "Copy...": the filer edit window (TqlClient)
    // in `mode` on the current row, shown modally; then the list and the
    // side bar are refreshed and the cursor restored, also after an error.
    void RunFilerWindow(FilerWindowMode mode);
    // The small index menu of the "Locate:" label: "Client ID", "Client
    // Name", "Taxpayer ID" set the order; "Cancel" does nothing.
    QMenu& IndexMenu() { return *indexMenu_; }

    // The main window's side (shell::ClientManagementWindow). Widget is
    // this window; ActivateClient opens the Client table again when the
    // year database is connected and it is closed (after a backup), makes
    // `id` the active client and refreshes the list and the side bar;
    // ReleaseClient is Release.
    QWidget& Widget() override { return *this; }
    void ActivateClient(std::string_view id) override;
    // A form window's File > Client: the list on `id` (by the index
    // "CLIENT", the list's own index put back), then Edit...
    bool EditClient(std::string_view id) override;
    void ReleaseClient() override { Release(); }
    QAction& ActiveFormsAction() override { return *acActiveForms_; }
    void SetShuttingDown(bool value) override { shuttingDown_ = value; }
    bool ShuttingDown() const { return shuttingDown_; }
    // The activity report's run; null before its first click.
    const ClientActivityReport* ActivityReport() const { return activity_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void BuildSideBar();
    void BuildPopupMenu();
    void BuildIndexMenu();
    void ReadSettings();
    void SizeFromSettings(int width, int height);
    void RefreshGrid();
    void ShowCurrentRow();
    void RowChanged();
    void PopupAboutToShow();
    void OrderClick(std::string_view indexName);
    void SetListFilter(std::string_view filter);
    void SearchEdited(const QString& text);
    void ActiveUsersClick();
    // locate_client_window_reports.cpp
    void ActiveFormsClick();
    void ClientMasterClick();
    void ExtensionClick();
    // Recipient Master and Employee Master: the rebuilt list through the
    // run's options dialog (one of its own when the run has none).
    void MasterListClick(bool employees);
    void ActivityReportClick();
    void StateDistributionClick();
    // locate_client_window_jobs.cpp
    TRollForwardAvi* ProgressWindow() const;
    shell::TfmErrorLog* WarningLog();
    bool JobsAvailable() const;
    void RollForwardClick();
    // At the first show: an empty list while the prior year has clients
    // offers the roll-forward.
    void OfferRollForward();
    void ImportTextClick();
    ClientExportServices ExportServices();
    void ExportClientsClick();
    void ExportRecipientsClick();
    void SetStayOnTop(bool value);
    bool HasRows() const;
    std::string CurrentId();
    // Runs a handler: a silent abort is dropped, another error shown.
    void Guarded(const std::function<void()>& handler);
    QAction* MakeAction(std::string_view objectName, std::string_view caption, std::string_view hint);

    LocateClientServices services_;
    // The warning log of the roll-forward and the client import, made when
    // first needed.
    std::unique_ptr<shell::TfmErrorLog> warningLog_;
    std::unique_ptr<ClientActivation> activation_;
    std::unique_ptr<LocateClientGridModel> model_;
    // The activity report's run and its flags.
    std::unique_ptr<ClientActivityReport> activity_;
    bool shuttingDown_ = false;
    bool firstShowDone_ = false;
    bool refreshing_ = false;

    QTableView* grid_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QLabel* locateLabel_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QPushButton* selectButton_ = nullptr;
    QPushButton* releaseButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QToolBox* sideBar_ = nullptr;
    QMenu* popup_ = nullptr;
    QMenu* indexMenu_ = nullptr;

    // Side bar and popup actions.
    QAction* acNew_ = nullptr;
    QAction* acEdit_ = nullptr;
    QAction* acDelete_ = nullptr;
    QAction* acCopy_ = nullptr;
    QAction* acActiveForms_ = nullptr;
    QAction* acNotes_ = nullptr;
    QAction* acActiveUsers_ = nullptr;
    QAction* acActivityReport_ = nullptr;
    QAction* acStateDistribution_ = nullptr;
    QAction* acClientMaster_ = nullptr;
    QAction* acRecipientMaster_ = nullptr;
    QAction* acEmployeeMaster_ = nullptr;
    QAction* acExtension_ = nullptr;
    QAction* acRollForward_ = nullptr;
    QAction* acImportText_ = nullptr;
    QAction* acExportClients_ = nullptr;
    QAction* acExportRecipients_ = nullptr;
    // Popup only.
    QAction* acSelectClient_ = nullptr;
    QAction* acOrderById_ = nullptr;
    QAction* acOrderByName_ = nullptr;
    QAction* acOrderByTin_ = nullptr;
    QAction* acCompleteList_ = nullptr;
    QAction* acActiveOnly_ = nullptr;
    QAction* acStayOnTop_ = nullptr;
};

} // namespace clients
