// TfmWebMail, the web mail window ("Web Mail Interface"): when the user
// has chosen web delivery (PrefWEBMail), a request to our services is not
// e-mailed but sent as one HTTPS GET address of a script on our web
// server, which the main window opens in the default browser on its next
// timer tick (SetPendingURL). One page per kind of request: technical
// support, the e-file service (IRS FIRE, SSA W-2 or SSA W-2c), bulk TIN
// matching and print and mail; the creator shows exactly one of them.
//
// Address: "https://" + host + "/" + script + "?" + key=value pairs joined
// by "&", in this order:
//   support         technicalsupport.php  Name, Email, Telephone, Subject
//   e-file          efileservice.php      OrderNo, Email, Transmittal, Subject
//   bulk TIN        bulktinservice.php    OrderNo, Email, Transmittal, Subject
//   print and mail  printmailservice.php  OrderNo, Email, Fax, Transmittal, Subject
// Each value is trimmed and percent-encoded (PercentEncodeQueryValue). The
// host is the primary server, or the alternate one when the user picks it;
// both are reached over https, since the requests carry personal data.
//
// Remembered values live in the settings store below the program's key
// "QUILLORY": section "WebMailDefault", values "EMail", "Name", "Phone",
// "Fax"; the last order numbers under "WebMailDefault\EfileOrder",
// "WebMailDefault\BulkTinOrder" and "WebMailDefault\PMailOrder", each in
// the value named by the year tag ("RA2024"). They are read when the window
// is shown (a failure reads as empty) and written after a submission.
//
// Life: the main window's service and support commands make one window,
// set its page (Show...Page), its e-file kind and its transmittal, and run
// it modally (ShowModal); it deletes itself when closed. Making it stops
// the main window's message timer; destroying it starts it again.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTabWidget;
class QObject;
class QWidget;

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace platform::ui {
class Dialogs;
class FormKeyPreview;
} // namespace platform::ui

namespace shell {

class ControlHints;

// What the window works with. The references must outlive the window; the
// functions may be empty (nothing is called then).
struct WebMailContext {
    // The required-field and e-mail messages.
    platform::ui::Dialogs& Dialogs;
    // The remembered values.
    platform::settings::SettingsStore& Settings;
    // PrefEnterIsTab, PrefAutoMaticReturn and the hint preferences.
    datamodel::ProgramValues& Program;
    // The main window's: the address to open at its next timer tick.
    std::function<void(std::string_view url)> SetPendingURL;
    // The main window's: puts a text on the clipboard.
    std::function<void(std::string_view text)> CopyToClipboard;
    // The main window's message timer: stopped when the window is made,
    // started when it is destroyed.
    std::function<void()> StopMessageTimer;
    std::function<void()> StartMessageTimer;
    // The primary and alternate server hosts (server_constants.h:
    // kWebMailHost, kWebMailAlternateHost), without scheme or "/".
    std::string PrimaryHost;
    std::string AlternateHost;
};

// `value` with every byte other than the unreserved characters of RFC 3986
// (A-Z a-z 0-9 - . _ ~) written as "%" and two upper-case hexadecimal
// digits of its Windows-1252 byte; so a blank becomes "%20", "+" "%2B",
// "/" "%2F".
std::string PercentEncodeQueryValue(std::string_view value);

class TfmWebMail : public QDialog {
public:
    static constexpr std::string_view kCaption = "Web Mail Interface";
    static constexpr std::string_view kRequiredFieldFormat = "\"%s\" is a required field";
    static constexpr std::string_view kInvalidEmailFormat = "\"%s\" in not a valid email address";
    // The e-file pane's captions per e-file kind, and the bulk TIN pane's.
    static constexpr std::string_view kIrsFireCaption = "IRS FIRE SYSTEM";
    static constexpr std::string_view kSsaW2Caption = "SSA BSO (W-2)";
    static constexpr std::string_view kSsaW2cCaption = "SSA BSO (W-2C)";
    static constexpr std::string_view kBulkTinServiceCaption = "IRS e-Services";
    // The settings of the remembered values, below the program's key.
    static constexpr std::string_view kDefaultsSection = "WebMailDefault";
    static constexpr std::string_view kEFileOrderSection = "WebMailDefault\\EfileOrder";
    static constexpr std::string_view kBulkTinOrderSection = "WebMailDefault\\BulkTinOrder";
    static constexpr std::string_view kPrintMailOrderSection = "WebMailDefault\\PMailOrder";

    // Stops the main window's message timer. The window deletes itself
    // when closed (WA_DeleteOnClose); keep a QPointer to it.
    TfmWebMail(WebMailContext context, QWidget* owner);
    // Starts the main window's message timer.
    ~TfmWebMail() override;
    TfmWebMail(const TfmWebMail&) = delete;
    TfmWebMail& operator=(const TfmWebMail&) = delete;

    // Each with true: sets the request kind, makes only that page's tab
    // visible and shows the page. With false: clears the kind's flag.
    void ShowSupportPage(bool value);
    void ShowEFilePage(bool value);
    void ShowBulkTinPage(bool value);
    void ShowPrintMailPage(bool value);

    // Each with true: sets the e-file kind (clearing the other two) and the
    // e-file pane's caption. With false: clears that kind.
    void SetIrsFire(bool value);
    void SetSsaW2(bool value);
    void SetSsaW2c(bool value);

    // The page's transmittal label shows `fileName`; its hint is
    // fileName + "|" + fileName.
    void SetEFileTransmittal(std::string_view fileName);
    void SetBulkTinTransmittal(std::string_view fileName);
    void SetPrintMailTransmittal(std::string_view fileName);

    // Runs the window modally; answers QDialog::Accepted after a
    // submission, QDialog::Rejected after Cancel or closing. The window is
    // deleted before this returns. (Shown with show() instead, it is
    // deleted later, when it has closed.)
    int ShowModal();

    // The remembered values, as the window holds them.
    void SetEmail(std::string_view value) { email_ = value; }
    void SetName(std::string_view value) { name_ = value; }
    void SetPhone(std::string_view value) { phone_ = value; }
    void SetFax(std::string_view value) { fax_ = value; }
    void SetEFileOrder(std::string_view value) { eFileOrder_ = value; }
    void SetBulkTinOrder(std::string_view value) { bulkTinOrder_ = value; }
    void SetPrintMailOrder(std::string_view value) { printMailOrder_ = value; }

    // Writes the remembered values (their sections as in the file's
    // comment) and closes the window with Accepted. When writing fails the
    // window closes all the same and the error (platform::Exception family,
    // e.g. EInOutError for the store's file) goes on to the caller.
    void SaveDefaultsAndClose();

    // The host of the chosen server: the primary one unless the alternate
    // radio button is checked.
    std::string GetServerHost() const;
    // "s": every server is reached over https.
    std::string GetSchemeSuffix() const;

    // The Submit button's handler: checks the page's fields (a failure
    // shows its message through the dialog service and raises the silent
    // platform::EAbort, the window staying open with the focus in the
    // field), remembers them, puts the transmittal file name on the
    // clipboard, hands the address to SetPendingURL and closes.
    void bSubmitClick();

    // The controls, for the creator's tests.
    QTabWidget& Pages() const noexcept { return *pages_; }
    QWidget& TabSupport() const noexcept { return *tabSupport_; }
    QWidget& TabEFile() const noexcept { return *tabEFile_; }
    QWidget& TabBulkTin() const noexcept { return *tabBulkTin_; }
    QWidget& TabPMail() const noexcept { return *tabPMail_; }
    QLineEdit& EdTSName() const noexcept { return *edTSName_; }
    QLineEdit& EdTSEmail() const noexcept { return *edTSEmail_; }
    QLineEdit& EdTSTelephone() const noexcept { return *edTSTelephone_; }
    QLineEdit& EdEFOrderNo() const noexcept { return *edEFOrderNo_; }
    QLineEdit& EdEFEmail() const noexcept { return *edEFEmail_; }
    QLineEdit& EdBTOrderNo() const noexcept { return *edBTOrderNo_; }
    QLineEdit& EdBTEmail() const noexcept { return *edBTEmail_; }
    QLineEdit& EdPMOrderNo() const noexcept { return *edPMOrderNo_; }
    QLineEdit& EdPMEmail() const noexcept { return *edPMEmail_; }
    QLineEdit& EdPMFax() const noexcept { return *edPMFax_; }
    QLabel& LbEFTransmittalFile() const noexcept { return *lbEFTransmittalFile_; }
    QLabel& LbBTTransmittalFile() const noexcept { return *lbBTTransmittalFile_; }
    QLabel& LbPMTransmittalFile() const noexcept { return *lbPMTransmittalFile_; }
    QLabel& RspEFILEType() const noexcept { return *rspEFILEType_; }
    QLabel& RspBTINType() const noexcept { return *rspBTINType_; }
    QRadioButton& RbZelmInc() const noexcept { return *rbZelmInc_; }
    QRadioButton& RbAlternate() const noexcept { return *rbAlternate_; }
    QPushButton& BSubmit() const noexcept { return *bSubmit_; }
    QPushButton& BCancel() const noexcept { return *bCancel_; }

protected:
    // Brings the window up, reads the remembered values and fills the page.
    void showEvent(QShowEvent* event) override;
    // A key in an edit moves the mouse pointer to the edit's end.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind : uint8_t { None, Support, EFile, BulkTin, PrintMail };

    void BuildControls();
    void ShowPage(Kind kind, bool value);
    void ReadDefaults();
    void FillPage();
    // Trims the edit's text, focuses the edit and stops with the required
    // field message (the label's hint) when it is empty; answers the text.
    std::string RequiredField(QLineEdit& edit, const QLabel& label);
    // As RequiredField, then stops when the text is not a valid e-mail.
    std::string RequiredEmail(QLineEdit& edit, const QLabel& label);
    std::string EFileSubject() const;

    WebMailContext context_;
    Kind kind_ = Kind::None;
    bool irsFire_ = false;
    bool ssaW2_ = false;
    bool ssaW2c_ = false;
    std::string eFileTransmittal_;
    std::string bulkTinTransmittal_;
    std::string printMailTransmittal_;
    std::string email_;
    std::string name_;
    std::string phone_;
    std::string fax_;
    std::string eFileOrder_;
    std::string bulkTinOrder_;
    std::string printMailOrder_;

    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;
    ControlHints* hints_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* tabSupport_ = nullptr;
    QWidget* tabEFile_ = nullptr;
    QWidget* tabBulkTin_ = nullptr;
    QWidget* tabPMail_ = nullptr;
    QLineEdit* edTSName_ = nullptr;
    QLineEdit* edTSEmail_ = nullptr;
    QLineEdit* edTSTelephone_ = nullptr;
    QLineEdit* edEFOrderNo_ = nullptr;
    QLineEdit* edEFEmail_ = nullptr;
    QLineEdit* edBTOrderNo_ = nullptr;
    QLineEdit* edBTEmail_ = nullptr;
    QLineEdit* edPMOrderNo_ = nullptr;
    QLineEdit* edPMEmail_ = nullptr;
    QLineEdit* edPMFax_ = nullptr;
    QLabel* lbTSName_ = nullptr;
    QLabel* lbTSEmail_ = nullptr;
    QLabel* lbTSTelephone_ = nullptr;
    QLabel* lbEFOrderNo_ = nullptr;
    QLabel* lbEFEmail_ = nullptr;
    QLabel* lbBTOrderNo_ = nullptr;
    QLabel* lbBTEmail_ = nullptr;
    QLabel* lbPMOrderNo_ = nullptr;
    QLabel* lbPMEmail_ = nullptr;
    QLabel* lbPMFax_ = nullptr;
    QLabel* lbEFTransmittalFile_ = nullptr;
    QLabel* lbBTTransmittalFile_ = nullptr;
    QLabel* lbPMTransmittalFile_ = nullptr;
    QLabel* rspEFILEType_ = nullptr;
    QLabel* rspBTINType_ = nullptr;
    QRadioButton* rbZelmInc_ = nullptr;
    QRadioButton* rbAlternate_ = nullptr;
    QPushButton* bSubmit_ = nullptr;
    QPushButton* bCancel_ = nullptr;
};

} // namespace shell
