// TqlClient: the filer edit window, the modal window in which the user
// creates (New), changes (Edit) or copies (Copy) one filer: the data
// module's shared Client row, edited in place through the data-aware
// controls of clients/filer/filer_window_pages.h, with the filer's state-id rows
// (Csid) and ALE group members (ALEGroup).
//
// Modes (fixed once by SetMode, before the window shows):
//   New:  insert -> id accepted -> post -> another insert (Yes to "add
//         another") or close.
//   Copy: insert with the selected filer's values -> id accepted (the
//         copied CSID and ALEGROUP rows are stored under it once, the id
//         is fixed) -> post -> close.
//   Edit: browse <-> edit (posted by OK or Apply, or cancelled) -> close.
// Authorized turns true at the first correct master password and stays
// so. CloseRequested turns true only after a failed start; the window's
// one-second timer then ends the window (TimerTick).
//
// The caller owns the window (on the stack or in a unique_ptr): it makes
// it, calls SetMode, runs exec() and refreshes its list afterwards. The
// main window's message timer is stopped for the window's whole life.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "clients/client_deletion.h"
#include "clients/filer/filer_copied_rows.h"
#include "clients/filer/filer_window_pages.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QCloseEvent;
class QEvent;
class QShowEvent;
class QTimer;

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
class TQLDM;
} // namespace datamodel

namespace platform {
class TDataSource;
class TField;
} // namespace platform

namespace platform::ui {
class Dialogs;
class FormKeyPreview;
class ScreenProbe;
} // namespace platform::ui

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace shell {
class ClientPageRequests;
} // namespace shell

namespace zod {
class TZODTable;
} // namespace zod

namespace clients {

enum class FilerWindowMode : int32_t { New = 0, Edit = 3, Copy = 5 };

// What the window works with, all borrowed: each must outlive the window.
struct FilerWindowServices {
    // Client, Csid, ALEGroup, States, Country, the work query.
    datamodel::TQLDM& DataModule;
    // ActiveClientID, the Pref... values, ResourcesFolder.
    datamodel::ProgramValues& Program;
    // The message timer, the tray message, the cursor, the status pane.
    datamodel::MainWindowServices& MainWindow;
    // Every prompt.
    platform::ui::Dialogs& Dialogs;
    // The management window's Client table, on the selected filer.
    zod::TZODTable& ClientList;
    // The main window's one-shot page requests; null: none.
    shell::ClientPageRequests* PageRequests = nullptr;
    // The form index of the main window's active form window; -1 or
    // empty: no form window is active.
    std::function<int32_t()> ActiveFormIndex;
    // Shows a help topic after the installation check; empty: Help is
    // disabled.
    std::function<void(int32_t helpContext)> ShowHelp;
    // Plays a sound file asynchronously; may be empty.
    std::function<void(std::string_view path)> PlaySound;
    // The master-password prompt.
    PasswordPrompt AskPassword;
    // Opens a web page in the default browser; empty: nothing opens.
    std::function<void(std::string_view url)> OpenUrl = {};
    // Where the notes editor keeps its font settings; null: the notes
    // button stays disabled.
    platform::settings::SettingsStore* Settings = nullptr;
    // The screen the notes editor takes its size from; null: the notes
    // button stays disabled.
    platform::ui::ScreenProbe* Screen = nullptr;
    // Shows a text in the main window's message window, or hides it for an
    // empty text; empty: no message window.
    std::function<void(std::string_view text)> ShowMessageWindow = {};
};

class FilerAleGroupPage;
class FilerCustomizePage;
class FilerStateIdPage;
class FilerWindowClientLink;

class TqlClient : public QDialog {
public:
    static constexpr std::string_view kNewCaption = "New Filer";
    static constexpr std::string_view kEditCaption = "Edit Filer";
    // Followed by the selected id and ")".
    static constexpr std::string_view kCopyCaption = "Copy Filer (";

    // Creation: builds the controls, refreshes the data module's Client,
    // Csid and ALEGroup (those open), shows the General page, routes Csid's
    // row changes to UpdateStateIdButtons (the previous handler is put
    // back at destruction), and stops the main window's message timer.
    explicit TqlClient(FilerWindowServices services, QWidget* parent = nullptr);
    // Stops the timer, starts the main window's message timer and puts
    // Csid's change handler back.
    ~TqlClient() override;
    TqlClient(const TqlClient&) = delete;
    TqlClient& operator=(const TqlClient&) = delete;

    // Fixes the mode; call once, before the window shows. New: caption
    // "New Filer", Csid emptied. Edit: caption "Edit Filer", the data
    // module's Client on the selected filer ("Client ID "<id>" no longer
    // found." when it is gone: the window then closes itself at the next
    // timer tick). Copy: caption "Copy Filer (<id>)", a new record with
    // the selected filer's values (CopyFromSelectedFiler) and, for a filer
    // that is no correction client, the question whether the copy is one;
    // an error is shown and the window closes itself.
    void SetMode(FilerWindowMode mode);
    FilerWindowMode Mode() const noexcept { return mode_; }
    bool Authorized() const noexcept { return authorized_; }
    bool CloseRequested() const noexcept { return closeRequested_; }
    bool StayOpen() const noexcept { return stayOpen_; }
    const std::string& CarriedPassword() const noexcept { return carriedPassword_; }
    const std::string& CustomizeFormCode() const noexcept { return customizeFormCode_; }
    // The copied rows waiting for the new id (Copy mode).
    const FilerCopiedRows& CopiedRows() const noexcept { return copiedRows_; }

    // Saves the filer: OK (`stayOpen` false) or Apply (true). A blank
    // "Filer's name line 1", a blank "Corporate name line 1" while "Report
    // to IRS" is checked, or a blank "Filer's Telephone" shows its page,
    // focuses the field, shows error 1006 and raises platform::EAbort with
    // nothing posted. Copy stores the carried master password under the
    // new id. After the post: Edit + Apply refreshes the list and stays
    // open; Edit + OK and Copy close (Copy puts the list on the new
    // filer); New asks whether to add another (Yes: a fresh record, No:
    // the list on the new filer and close). Post errors go through the
    // data module's error handler and pass on.
    void SaveFiler(bool stayOpen);
    // The Copy-mode start (Client inserting): every stored column of the
    // selected filer into the new record, the carried master password,
    // LockedForms all "0", SourceId the source's id, Password and Id
    // empty, the source's CSID and ALEGROUP rows kept for the new id.
    void CopyFromSelectedFiler();
    // Enables the id edit (focused when enabled). The master-password
    // button is enabled only in Edit mode.
    void EnableIdEdit(bool enabled);
    // Answers the authorisation to change a filer protected by a master
    // password (New: false; no password or `authorized`: `authorized`).
    // Otherwise asks for the password; a cancelled prompt cancels the
    // pending change of Client and raises platform::EAbort; a wrong one
    // cancels it too and shows 505 "Access denied!" (then EAbort).
    bool AuthorizeEdit(bool authorized);
    // The plain text of the copied filer's master password.
    void SetCarriedPassword(std::string_view text);
    // The master-password button (Edit mode): a filer with a password is
    // authorised first (Authorize) and offered the erasure ("Do you want to
    // erase this filer's password?"); otherwise, or on No, the new password
    // is asked for (shell::TfmPasswordDlg, "Enter Master Password" or
    // "Enter New Password") and stored scrambled under the filer's id. A
    // password whose scrambled form holds a zero byte is refused with an
    // error and platform::EAbort, nothing changed. The row is posted only
    // when Client was browsing before; a change in progress is left to OK
    // or Apply. Cancelled prompts raise platform::EAbort.
    void bPasswordClick();
    // The notes button: the notes editor on Client's Notes, captioned with
    // Name1, read-only when Client is.
    void bNotesClick();
    // The State ID page's buttons (that page comes with its own work).
    void UpdateStateIdButtons();
    // "" for 1099-MISC, "NEC" for 1099-NEC.
    void SetCustomizeForm(std::string_view formCode);
    // Makes `page` visible and current (the page-change steps run).
    void ShowPage(FilerPage page);
    // Prior (-1) or next (+1) visible page, wrapping around; focuses the
    // page control.
    void CyclePage(int direction);
    // The work of the one-second timer: nothing until CloseRequested; then
    // Client and Csid are cancelled and the window ends with Cancel.
    void TimerTick();

    FilerPages& Pages() noexcept { return pages_; }
    // The pages that keep their own controls.
    FilerStateIdPage& StateIdPage() noexcept { return *stateIdPage_; }
    FilerAleGroupPage& AleGroupPage() noexcept { return *aleGroupPage_; }
    FilerCustomizePage& CustomizePage() noexcept { return *customizePage_; }
    // What the window works with, for its pages.
    const FilerWindowServices& Services() const noexcept { return services_; }
    // Makes sure the filer's master password was given in this window
    // before a change (AuthorizeEdit, its answer kept); raises what
    // AuthorizeEdit raises.
    void Authorize() { authorized_ = AuthorizeEdit(authorized_); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class FilerWindowClientLink;

    void BuildWindow();
    void ConnectControls();
    void FirstShow();
    void ServePageRequest();
    void PageChanged(int index);
    void FillCorporateBlanks();
    void UpdateButtons(bool fromIdEdit);
    void UpdateModeIcon();
    // The steps after leaving the id (or the name control) edit.
    void LeaveClientId();
    // Client entered the edit state: the master password of a protected
    // filer.
    void ClientEditing();
    // The close query: true when the window may close.
    bool CloseQuery();
    // Removes the rows stored under `id` before the filer was saved.
    void RemoveStoredRows(const std::string& id);
    // Ends the window with `result` without the close query.
    void EndWindow(int result);
    // Puts the client list on `id` (its index "CLIENT" for the search,
    // then put back).
    void PositionClientList(const std::string& id);
    // Scrambles the carried password under the new id into Password;
    // true when a carried password had to be dropped.
    bool StoreCarriedPassword();
    void FocusField(FilerPage page, QWidget* field);
    std::string TypedId() const;
    std::string SelectedId() const;
    bool ClientEditingOrInserting() const;
    bool ClientHasChanges() const;
    // Runs a handler: a silent abort is dropped, another error shown.
    void Guarded(const std::function<void()>& handler);

    FilerWindowServices services_;
    FilerPageContext context_;
    FilerPages pages_;
    FilerWindowMode mode_ = FilerWindowMode::New;
    bool authorized_ = false;
    bool closeRequested_ = false;
    bool stayOpen_ = false;
    bool firstShowDone_ = false;
    bool closing_ = false;
    std::string carriedPassword_;
    std::string customizeFormCode_;
    FilerCopiedRows copiedRows_;
    QTimer* timer_ = nullptr;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;
    std::unique_ptr<FilerWindowClientLink> clientLink_;
    std::function<void(platform::TDataSource&, platform::TField*)> savedCsidChange_;
    // Made after the controls, over their pages' widgets.
    std::unique_ptr<FilerStateIdPage> stateIdPage_;
    std::unique_ptr<FilerAleGroupPage> aleGroupPage_;
    std::unique_ptr<FilerCustomizePage> customizePage_;
};

} // namespace clients
