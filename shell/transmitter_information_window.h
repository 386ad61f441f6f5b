// TfmTransmitterInformation: the modal "Transmitter / Submitter
// Information" window, in which the user edits the one row of the shared
// Transmitter table that every electronic file draws on: the IRS FIRE
// transmitter, the SSA submitter and the logins of the integrated browser.
// Every data edit is bound to the data module's TransmitterDS; the window
// also keeps the integrated-browser preference (PrefIntegratedBrowser).
//
// Life: the main window's transmitter command makes it for one modal run
// (the open-at setters, exec) and frees it afterwards. While it lives the
// main window's message timer is stopped and TransmitterDS's state-change
// event belongs to the window (both given back at destruction); while it
// shows the main window's tool panel is collapsed.
//
// Row states: Browse <-> Edit (a key in an edit, a pick, Copy, Submit
// Password, Roll Forward); Edit -> Browse by OK or Apply (posted) or by the
// close query's Yes (cancelled). "&Apply" is enabled exactly in Edit or
// Insert, the TCC button exactly when "&Apply" is not.
//
// Files: transmitter_information_window.cpp (frame, buttons, keys, OK,
// Apply, close query, help), transmitter_information_pages.cpp (the three
// pages), transmitter_information_actions.cpp (roll forward, copy name and
// address, IRS TEST, Submit Password, the focus hooks).
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QCheckBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTabWidget;
class QToolButton;

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace platform {
class TDataSource;
} // namespace platform

namespace platform::ui {
class FormKeyPreview;
class TDBCheckBox;
class TDBEdit;
class TDBRadioGroup;
} // namespace platform::ui

namespace shell {

// What the window asks of the main window beyond its MainWindowServices.
// The main window implements it; tests hand in a recording fake.
class TransmitterWindowHost {
public:
    virtual ~TransmitterWindowHost() = default;
    // The right-hand tool panel: collapsed while the window shows, restored
    // when it goes.
    virtual void CollapseToolPanel() = 0;
    virtual void RestoreToolPanel() = 0;
    // Reads the preferences from the settings store again.
    virtual void ReloadPreferences() = 0;
    // Warns in the tray when Caps Lock is on.
    virtual void WarnCapsLock() = 0;
    // A topic of the program's help after the installation check ("Unable
    // to load HTML Help!"); raises the silent abort when help is missing.
    virtual void ShowHelpContext(int32_t topic) = 0;
};

// What the window works with; every reference must outlive the window.
struct TransmitterWindowContext {
    // Dialogs, the launcher (the agencies' web pages).
    platform::ui::Services Services;
    // Transmitter, TransmitterDS, RollForwardTable and the prior-year
    // database.
    datamodel::TQLDM& DataModule;
    // PrefRealTimeMode, PrefCapitalizeFirst, PrefAutoSelect, PrefEnterIsTab,
    // PrefAutoMaticReturn, PrefIntegratedBrowser.
    datamodel::ProgramValues& Program;
    // The message timer, tray messages, the message pane, SaveSettings and
    // the busy cursor.
    datamodel::MainWindowServices& MainWindow;
    TransmitterWindowHost& Host;
};

// The pages, in order.
enum class TransmitterPage : int32_t { Transmitter = 0, Submitter = 1, Browser = 2 };
inline constexpr int32_t kTransmitterPageCount = 3;
// The help topic of each page, in page order.
inline constexpr int32_t kTransmitterPageHelp[kTransmitterPageCount] = {772, 774, 3360};

// The agencies' pages the window opens.
inline constexpr std::string_view kIrsFireInformationPage =
    "https://www.irs.gov/e-file-providers/filing-information-returns-electronically-fire";
inline constexpr std::string_view kSsaEmployerPage = "https://www.ssa.gov/employer/";
inline constexpr std::string_view kSsaBsoRegistrationPage = "https://www.ssa.gov/bso/bsowelcome.htm";

class TfmTransmitterInformation : public QDialog {
public:
    static constexpr std::string_view kCaption = "Transmitter / Submitter Information";
    static constexpr std::string_view kApplyForTcc = "Apply for TCC";
    static constexpr std::string_view kEditTccApplication = "Edit TCC App.";
    static constexpr std::string_view kTccForms = "1099, 1098, 3921, 3922, 5498 or W-2G";
    static constexpr std::string_view kTccTrayTitle = "Transmitter Control Code";
    static constexpr std::string_view kTelephoneHint = "Telephone + extension (unformatted)";
    static constexpr std::string_view kIrsTestText = "Enter the values to use when testing with IRS FIRE";
    static constexpr std::string_view kRollForwardFailed =
        "Failed to open prior year transmitter information.\r\n"
        "See the \"Locate Prior Year Database\" selection on the \"Help\" menu";
    static constexpr std::string_view kChangesLost = "Any changes you have already made will be lost!";
    static constexpr std::string_view kPasswordMismatch = "Currently recorded password does not match";
    static constexpr std::string_view kPasswordMissing = "You must specify the currently recorded password";
    static constexpr std::string_view kVerifyMismatch = "New password and verify password do not match";
    static constexpr std::string_view kPasswordTrayTitle = "Integrated Browser";
    static constexpr std::string_view kPasswordRecorded = "New password has been recorded.";
    static constexpr std::string_view kPasswordErased = "Password has been erased.";

    // Creation: builds the pages; with PrefRealTimeMode off the IRS
    // password, IRS PIN and SSA password show their text; clears the
    // open-at flags; closes and opens Transmitter again; sets the TCC
    // caption and the roll-forward button; takes over TransmitterDS's
    // state change; stops the main window's message timer. The table's
    // errors pass on.
    explicit TfmTransmitterInformation(TransmitterWindowContext context, QWidget* parent = nullptr);
    // Restores the tool panel, gives the state change back, starts the
    // message timer.
    ~TfmTransmitterInformation() override;
    TfmTransmitterInformation(const TfmTransmitterInformation&) = delete;
    TfmTransmitterInformation& operator=(const TfmTransmitterInformation&) = delete;

    // Where the window opens (call before it shows). The first set flag of
    // TCC, Correspondence, Submitter, SubmitterContact wins: the TCC edit,
    // the company name, the submitter name, the submitter contact; none:
    // the transmitter name.
    void SetOpenAtTCC(bool value) { openAtTcc_ = value; }
    void SetOpenAtCorrespondence(bool value) { openAtCorrespondence_ = value; }
    void SetOpenAtSubmitter(bool value) { openAtSubmitter_ = value; }
    void SetOpenAtSubmitterContact(bool value) { openAtSubmitterContact_ = value; }

    // The commands of the buttons (public so that the menu-less paths and
    // tests reach them; the buttons call them through the error guard).
    // OK and Apply: posts a row in Edit or Insert (a refused post is shown
    // and answers false, the window stays), stores PrefIntegratedBrowser
    // and saves the "Desktop" preferences. OK then closes; Apply refreshes
    // the TCC caption, the roll-forward button and the browser choice.
    bool bOKClick();
    bool bApplyClick();
    // Roll Forward: the prior year's Transmitter row into this one (see
    // transmitter_information_actions.cpp). Raises the silent abort after
    // "Failed to open prior year transmitter information..." or when the
    // user declines to lose the changes in progress.
    void bRollForwardClick();
    // Copies the transmitter's name and address into the company's.
    void bCopyNameAddressClick();
    // Submit Password of the fill-in security group. Raises the silent
    // abort after the messages of a mismatch.
    void bSubmitPasswordClick();
    // Binds the three login edits to the production or the test columns
    // as "IRS TEST" says.
    void ApplyIrsTest();

    // Whether Roll Forward may run: every stored text column of the row
    // wider than one character is blank.
    bool TransmitterIsBlank() const;
    // "Apply for TCC" or "Edit TCC App." for the stored TCC.
    std::string TccCaption() const;

    // ---- Controls, by the names the program uses.
    QTabWidget& PageControl() const { return *pcTransmitter_; }
    QPushButton& OKButton() const { return *bOK_; }
    QPushButton& CancelButton() const { return *bCancel_; }
    QPushButton& ApplyButton() const { return *bApply_; }
    QPushButton& RollForwardButton() const { return *bRollForward_; }
    QPushButton& HelpButton() const { return *bHelp_; }
    QPushButton& TccButton() const { return *sbPrint4419_; }
    QPushButton& CopyNameAddressButton() const { return *bCopyNameAddress_; }
    QPushButton& SubmitPasswordButton() const { return *bSubmitPassword_; }
    QLabel& StatusLabel() const { return *lbStatus_; }
    QCheckBox& IrsTestBox() const { return *cbIrsTest_; }
    QRadioButton& IntegratedBrowserButton() const { return *rbIntegratedBrowser_; }
    QRadioButton& DefaultBrowserButton() const { return *rbDefaultBrowser_; }
    QGroupBox& FillInGroup() const { return *gbFillIn_; }
    QLineEdit& CurrentPasswordEdit() const { return *edCurrentPassword_; }
    QLineEdit& NewPasswordEdit() const { return *edNewPassword_; }
    QLineEdit& VerifyPasswordEdit() const { return *edVerifyPassword_; }
    // A data edit by its column ("Name1", "TCC", "TUID" ...; the login
    // edits by their production columns); nullptr for another name.
    platform::ui::TDBEdit* Edit(std::string_view column) const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class RowLink;

    // transmitter_information_pages.cpp
    void BuildWindow();
    QWidget* BuildTransmitterPage();
    QWidget* BuildSubmitterPage();
    QWidget* BuildBrowserPage();
    QWidget* BuildButtonColumn();
    platform::ui::TDBEdit* MakeEdit(QWidget& parent, std::string_view column, std::string_view objectName);
    QLabel* MakeLabel(QWidget& parent, std::string_view caption, QWidget* field);

    // transmitter_information_window.cpp
    void ConnectControls();
    void FirstShow();
    void ShowPage(TransmitterPage page, QWidget* field);
    void CyclePage(int direction);
    void UpdateButtons();
    void UpdateRollForward();
    void ShowBrowserChoice();
    void BrowserChoiceChanged();
    bool RowEditing() const;
    bool PostRow();
    // The close query: true when the window may close.
    bool CloseQuery();
    // Runs a command: a silent abort is dropped, another error shown.
    void Guarded(const std::function<void()>& command);

    // transmitter_information_actions.cpp
    void FocusChanged(QWidget* old, QWidget* now);
    void PutRowInEdit();

    TransmitterWindowContext context_;
    bool openAtTcc_ = false;
    bool openAtCorrespondence_ = false;
    bool openAtSubmitter_ = false;
    bool openAtSubmitterContact_ = false;
    bool firstShowDone_ = false;
    bool panelCollapsed_ = false;
    bool closing_ = false;
    std::function<void(platform::TDataSource&)> savedStateChange_;
    std::unique_ptr<RowLink> rowLink_;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;
    // The data edits and the column each was made for, for Edit().
    std::vector<std::pair<std::string, platform::ui::TDBEdit*>> edits_;
    // Labels whose click focuses their field.
    std::vector<std::pair<QLabel*, QWidget*>> fieldLabels_;

    QTabWidget* pcTransmitter_ = nullptr;
    QWidget* pages_[kTransmitterPageCount] = {};
    QPushButton* bOK_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bApply_ = nullptr;
    QPushButton* bRollForward_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    QPushButton* bPriorPage_ = nullptr;
    QPushButton* bNextPage_ = nullptr;
    QLabel* lbStatus_ = nullptr;

    // Transmitter (IRS).
    platform::ui::TDBCheckBox* cbForeignEntity_ = nullptr;
    QGroupBox* gbCompany_ = nullptr;
    QPushButton* bCopyNameAddress_ = nullptr;
    QPushButton* sbPrint4419_ = nullptr;
    QToolButton* imgFire1_ = nullptr;
    QToolButton* imgFire2_ = nullptr;
    QLabel* lb1099_ = nullptr;
    // Submitter (SSA).
    QPushButton* bSsaApply_ = nullptr;
    QToolButton* lbFilingInstructions_ = nullptr;
    QToolButton* imgSsa_ = nullptr;
    platform::ui::TDBRadioGroup* rgPreparerCode_ = nullptr;
    platform::ui::TDBRadioGroup* rgPreferredMethod_ = nullptr;
    // Integrated Browser.
    QGroupBox* gbIrsLogin_ = nullptr;
    platform::ui::TDBEdit* edIrsUserId_ = nullptr;
    platform::ui::TDBEdit* edIrsPassword_ = nullptr;
    platform::ui::TDBEdit* edIrsPin_ = nullptr;
    QCheckBox* cbIrsTest_ = nullptr;
    QLabel* lbCaseSensitive_ = nullptr;
    QRadioButton* rbIntegratedBrowser_ = nullptr;
    QRadioButton* rbDefaultBrowser_ = nullptr;
    QGroupBox* gbFillIn_ = nullptr;
    QLineEdit* edCurrentPassword_ = nullptr;
    QLineEdit* edNewPassword_ = nullptr;
    QLineEdit* edVerifyPassword_ = nullptr;
    QPushButton* bSubmitPassword_ = nullptr;
    QLabel* lbFillInNote_ = nullptr;
};

} // namespace shell
