// The web mail window: its four pages, the remembered values, the checks
// of a submission and the request address it hands to the main window.
#include "shell/web_mail_window.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "platform/base/exception.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_store.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/control_hints.h"
#include "shell/hint_text.h"
#include "shell/preferences/preferences_storage.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <string>
#include <utility>

namespace shell {
namespace {

// Captions of the pages and their controls.
constexpr std::string_view kWebMailSupportPage = "Technical Support Request";
constexpr std::string_view kWebMailEFilePage = "EFILE Service";
constexpr std::string_view kWebMailBulkTinPage = "Bulk TIN Matching Service";
constexpr std::string_view kWebMailPrintMailPage = "Print and Mail Service";
constexpr std::string_view kWebMailTransmittalCaption = "Transmittal *";
constexpr std::string_view kWebMailServiceTypeHint = "Outsourcing Service|";
constexpr std::string_view kWebMailPrimaryPrefix = "Use &Primary Server (";
constexpr std::string_view kWebMailAlternateCaption = "Use &Alternate Server";

// The label hints: the field names of the messages.
constexpr std::string_view kWebMailNameHint = "Your Name";
constexpr std::string_view kWebMailEmailHint = "Email";
constexpr std::string_view kWebMailTelephoneHint = "Telephone";
constexpr std::string_view kWebMailOrderHint = "Order Number";
constexpr std::string_view kWebMailFaxHint = "Fax Number";

constexpr int kWebMailShortField = 10;
constexpr int kWebMailLongField = 50;

// The remembered values of the defaults section.
constexpr std::string_view kWebMailEmailValue = "EMail";
constexpr std::string_view kWebMailNameValue = "Name";
constexpr std::string_view kWebMailPhoneValue = "Phone";
constexpr std::string_view kWebMailFaxValue = "Fax";

// The scripts of the four requests.
constexpr std::string_view kWebMailSupportScript = "technicalsupport.php";
constexpr std::string_view kWebMailEFileScript = "efileservice.php";
constexpr std::string_view kWebMailBulkTinScript = "bulktinservice.php";
constexpr std::string_view kWebMailPrintMailScript = "printmailservice.php";

// The subjects: the support request's, and the service names that follow
// the tax year (the last four characters of the year alias).
constexpr std::string_view kWebMailSupportSuffix = " Technical Support";
constexpr std::string_view kWebMailSupportSubject =
    quillory::kJoined<quillory::kYearDatabaseAlias, kWebMailSupportSuffix>;
constexpr std::string_view kWebMailIrsEFileService = " IRS EFILE Service";
constexpr std::string_view kWebMailSsaW2Service = " SSA (W2) EFILE Service";
constexpr std::string_view kWebMailSsaW2cService = " SSA (W2C) EFILE Service";
constexpr std::string_view kWebMailTinMatchingService = " TIN MATCHING Service";
constexpr std::string_view kWebMailPrintMailService = " PMAIL Service";

std::string WebMailServiceSubject(std::string_view service) {
    constexpr std::string_view alias = quillory::kYearDatabaseAlias;
    std::string subject(alias.substr(alias.size() >= 4 ? alias.size() - 4 : 0));
    subject += service;
    return subject;
}

struct WebMailQueryPair {
    std::string_view Key;
    std::string_view Value;
};

// "http" + schemeSuffix + "://" + host + "/" + script + "?" and the pairs,
// each value percent-encoded.
template <std::size_t N>
std::string WebMailAddress(std::string_view schemeSuffix, std::string_view host, std::string_view script,
                           const std::array<WebMailQueryPair, N>& pairs) {
    std::string url = "http";
    url += schemeSuffix;
    url += "://";
    url += host;
    url += '/';
    url += script;
    char separator = '?';
    for (const WebMailQueryPair& pair : pairs) {
        url += separator;
        url += pair.Key;
        url += '=';
        url += PercentEncodeQueryValue(pair.Value);
        separator = '&';
    }
    return url;
}

QLabel* WebMailLabel(QWidget* page, std::string_view caption, std::string_view hint, QLineEdit* buddy) {
    auto* label = new QLabel(platform::ui::ToQString(caption), page);
    label->setBuddy(buddy);
    SetHint(*label, hint);
    return label;
}

QLineEdit* WebMailEdit(QWidget* page, const char* name, int maxLength) {
    auto* edit = platform::ui::Named(new QLineEdit(page), name);
    edit->setMaxLength(maxLength);
    return edit;
}

// A sunken pane for a file name or a service name.
QLabel* WebMailPane(QWidget* page, const char* name) {
    auto* pane = platform::ui::Named(new QLabel(page), name);
    pane->setTextFormat(Qt::PlainText);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setMinimumWidth(300);
    return pane;
}

} // namespace

std::string PercentEncodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

TfmWebMail::TfmWebMail(WebMailContext context, QWidget* owner) : QDialog(owner), context_(std::move(context)) {
    setObjectName(QStringLiteral("fmWebMail"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setAttribute(Qt::WA_DeleteOnClose);
    if (context_.StopMessageTimer) context_.StopMessageTimer();
    BuildControls();
    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(
        this, [this] { return context_.Program.PrefEnterIsTab; },
        [this] { return context_.Program.PrefAutoMaticReturn; });
    // After the form-level handling: the mouse pointer follows the edit.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
}

TfmWebMail::~TfmWebMail() {
    if (context_.StartMessageTimer) context_.StartMessageTimer();
}

void TfmWebMail::BuildControls() {
    // Every widget below is owned by the window.
    hints_ = new ControlHints(context_.Program, this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));

    const auto makePage = [this](const char* name, std::string_view caption) {
        auto* page = platform::ui::Named(new QWidget(pages_), name);
        pages_->addTab(page, platform::ui::ToQString(caption));
        auto* grid = new QGridLayout(page);
        grid->setColumnStretch(1, 1);
        return page;
    };
    const auto addRow = [](QWidget* page, QLabel* label, QWidget* field) {
        auto* grid = static_cast<QGridLayout*>(page->layout());
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    const auto addTransmittal = [this, &addRow](QWidget* page, const char* name) {
        QLabel* file = WebMailPane(page, name);
        auto* caption = new QLabel(platform::ui::ToQString(kWebMailTransmittalCaption), page);
        addRow(page, caption, file);
        hints_->Watch(*file);
        return file;
    };

    tabSupport_ = makePage("tabSupport", kWebMailSupportPage);
    edTSName_ = WebMailEdit(tabSupport_, "edTSName", kWebMailLongField);
    edTSEmail_ = WebMailEdit(tabSupport_, "edTSEmail", kWebMailLongField);
    edTSTelephone_ = WebMailEdit(tabSupport_, "edTSTelephone", kWebMailLongField);
    lbTSName_ = WebMailLabel(tabSupport_, "Your &Name *", kWebMailNameHint, edTSName_);
    lbTSEmail_ = WebMailLabel(tabSupport_, "&Email *", kWebMailEmailHint, edTSEmail_);
    lbTSTelephone_ = WebMailLabel(tabSupport_, "&Telephone *", kWebMailTelephoneHint, edTSTelephone_);
    addRow(tabSupport_, lbTSName_, edTSName_);
    addRow(tabSupport_, lbTSEmail_, edTSEmail_);
    addRow(tabSupport_, lbTSTelephone_, edTSTelephone_);

    tabEFile_ = makePage("tabEFile", kWebMailEFilePage);
    rspEFILEType_ = WebMailPane(tabEFile_, "rspEFILEType");
    SetHint(*rspEFILEType_, kWebMailServiceTypeHint);
    static_cast<QGridLayout*>(tabEFile_->layout())->addWidget(rspEFILEType_, 0, 0, 1, 2);
    edEFOrderNo_ = WebMailEdit(tabEFile_, "edEFOrderNo", kWebMailShortField);
    edEFEmail_ = WebMailEdit(tabEFile_, "edEFEmail", kWebMailLongField);
    lbEFOrderNo_ = WebMailLabel(tabEFile_, "&Order No. *", kWebMailOrderHint, edEFOrderNo_);
    lbEFEmail_ = WebMailLabel(tabEFile_, "&Email *", kWebMailEmailHint, edEFEmail_);
    addRow(tabEFile_, lbEFOrderNo_, edEFOrderNo_);
    addRow(tabEFile_, lbEFEmail_, edEFEmail_);
    lbEFTransmittalFile_ = addTransmittal(tabEFile_, "lbEFTransmittalFile");

    tabBulkTin_ = makePage("tabBulkTIN", kWebMailBulkTinPage);
    rspBTINType_ = WebMailPane(tabBulkTin_, "rspBTINType");
    rspBTINType_->setText(platform::ui::ToQString(kBulkTinServiceCaption));
    SetHint(*rspBTINType_, kWebMailServiceTypeHint);
    static_cast<QGridLayout*>(tabBulkTin_->layout())->addWidget(rspBTINType_, 0, 0, 1, 2);
    edBTOrderNo_ = WebMailEdit(tabBulkTin_, "edBTOrderNo", kWebMailShortField);
    edBTEmail_ = WebMailEdit(tabBulkTin_, "edBTEmail", kWebMailLongField);
    lbBTOrderNo_ = WebMailLabel(tabBulkTin_, "&Order No. *", kWebMailOrderHint, edBTOrderNo_);
    lbBTEmail_ = WebMailLabel(tabBulkTin_, "&Email *", kWebMailEmailHint, edBTEmail_);
    addRow(tabBulkTin_, lbBTOrderNo_, edBTOrderNo_);
    addRow(tabBulkTin_, lbBTEmail_, edBTEmail_);
    lbBTTransmittalFile_ = addTransmittal(tabBulkTin_, "lbBTTransmittalFile");

    tabPMail_ = makePage("tabPMail", kWebMailPrintMailPage);
    edPMOrderNo_ = WebMailEdit(tabPMail_, "edPMOrderNo", kWebMailShortField);
    edPMEmail_ = WebMailEdit(tabPMail_, "edPMEmail", kWebMailLongField);
    edPMFax_ = WebMailEdit(tabPMail_, "edPMFax", kWebMailLongField);
    lbPMOrderNo_ = WebMailLabel(tabPMail_, "&Order No. *", kWebMailOrderHint, edPMOrderNo_);
    lbPMEmail_ = WebMailLabel(tabPMail_, "&Email *", kWebMailEmailHint, edPMEmail_);
    lbPMFax_ = WebMailLabel(tabPMail_, "&Fax No. *", kWebMailFaxHint, edPMFax_);
    addRow(tabPMail_, lbPMOrderNo_, edPMOrderNo_);
    addRow(tabPMail_, lbPMEmail_, edPMEmail_);
    addRow(tabPMail_, lbPMFax_, edPMFax_);
    lbPMTransmittalFile_ = addTransmittal(tabPMail_, "lbPMTransmittalFile");

    for (QWidget* page : {tabSupport_, tabEFile_, tabBulkTin_, tabPMail_}) {
        static_cast<QGridLayout*>(page->layout())->setRowStretch(static_cast<QGridLayout*>(page->layout())->rowCount(),
                                                                 1);
    }
    for (QLabel* label : {lbTSName_, lbTSEmail_, lbTSTelephone_, lbEFOrderNo_, lbEFEmail_, lbBTOrderNo_, lbBTEmail_,
                          lbPMOrderNo_, lbPMEmail_, lbPMFax_, rspEFILEType_, rspBTINType_}) {
        hints_->Watch(*label);
    }

    std::string primaryCaption(kWebMailPrimaryPrefix);
    primaryCaption += context_.PrimaryHost;
    primaryCaption += ')';
    rbZelmInc_ = new QRadioButton(platform::ui::ToQString(primaryCaption), this);
    rbZelmInc_->setObjectName(QStringLiteral("rbZelmInc"));
    rbZelmInc_->setChecked(true);
    rbAlternate_ = new QRadioButton(platform::ui::ToQString(kWebMailAlternateCaption), this);
    rbAlternate_->setObjectName(QStringLiteral("rbAlternate"));

    bSubmit_ = new QPushButton(QStringLiteral("&Submit"), this);
    bSubmit_->setObjectName(QStringLiteral("bSubmit"));
    bSubmit_->setDefault(true);
    bCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    connect(bSubmit_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(context_.Dialogs, [this](bool) { bSubmitClick(); }));
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* servers = new QVBoxLayout;
    servers->addWidget(rbZelmInc_);
    servers->addWidget(rbAlternate_);
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(servers);
    buttons->addStretch(1);
    buttons->addWidget(bSubmit_);
    buttons->addWidget(bCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
}

void TfmWebMail::ShowPage(Kind kind, bool value) {
    if (!value) {
        if (kind_ == kind) kind_ = Kind::None;
        return;
    }
    kind_ = kind;
    const std::array<std::pair<Kind, QWidget*>, 4> pages{{{Kind::Support, tabSupport_},
                                                          {Kind::EFile, tabEFile_},
                                                          {Kind::BulkTin, tabBulkTin_},
                                                          {Kind::PrintMail, tabPMail_}}};
    // The chosen tab is made visible first, so that the tab widget never
    // has all its tabs hidden.
    for (const auto& [pageKind, page] : pages) {
        if (pageKind == kind) pages_->setTabVisible(pages_->indexOf(page), true);
    }
    for (const auto& [pageKind, page] : pages) {
        if (pageKind != kind) pages_->setTabVisible(pages_->indexOf(page), false);
    }
    for (const auto& [pageKind, page] : pages) {
        if (pageKind == kind) pages_->setCurrentWidget(page);
    }
}

void TfmWebMail::ShowSupportPage(bool value) { ShowPage(Kind::Support, value); }
void TfmWebMail::ShowEFilePage(bool value) { ShowPage(Kind::EFile, value); }
void TfmWebMail::ShowBulkTinPage(bool value) { ShowPage(Kind::BulkTin, value); }
void TfmWebMail::ShowPrintMailPage(bool value) { ShowPage(Kind::PrintMail, value); }

void TfmWebMail::SetIrsFire(bool value) {
    irsFire_ = value;
    if (!value) return;
    ssaW2_ = ssaW2c_ = false;
    rspEFILEType_->setText(platform::ui::ToQString(kIrsFireCaption));
}

void TfmWebMail::SetSsaW2(bool value) {
    ssaW2_ = value;
    if (!value) return;
    irsFire_ = ssaW2c_ = false;
    rspEFILEType_->setText(platform::ui::ToQString(kSsaW2Caption));
}

void TfmWebMail::SetSsaW2c(bool value) {
    ssaW2c_ = value;
    if (!value) return;
    irsFire_ = ssaW2_ = false;
    rspEFILEType_->setText(platform::ui::ToQString(kSsaW2cCaption));
}

namespace {

void WebMailShowTransmittal(QLabel& label, std::string& kept, std::string_view fileName) {
    kept = fileName;
    label.setText(platform::ui::ToQString(fileName));
    SetHint(label, kept + "|" + kept);
}

} // namespace

void TfmWebMail::SetEFileTransmittal(std::string_view fileName) {
    WebMailShowTransmittal(*lbEFTransmittalFile_, eFileTransmittal_, fileName);
}

void TfmWebMail::SetBulkTinTransmittal(std::string_view fileName) {
    WebMailShowTransmittal(*lbBTTransmittalFile_, bulkTinTransmittal_, fileName);
}

void TfmWebMail::SetPrintMailTransmittal(std::string_view fileName) {
    WebMailShowTransmittal(*lbPMTransmittalFile_, printMailTransmittal_, fileName);
}

int TfmWebMail::ShowModal() { return exec(); }

void TfmWebMail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    ReadDefaults();
    FillPage();
}

void TfmWebMail::ReadDefaults() {
    try {
        const platform::settings::RegIniFile ini(context_.Settings, kPreferencesRootKey);
        SetEmail(ini.ReadString(kDefaultsSection, kWebMailEmailValue, ""));
        SetName(ini.ReadString(kDefaultsSection, kWebMailNameValue, ""));
        SetPhone(ini.ReadString(kDefaultsSection, kWebMailPhoneValue, ""));
        SetFax(ini.ReadString(kDefaultsSection, kWebMailFaxValue, ""));
        SetEFileOrder(ini.ReadString(kEFileOrderSection, kYearTag, ""));
        SetBulkTinOrder(ini.ReadString(kBulkTinOrderSection, kYearTag, ""));
        SetPrintMailOrder(ini.ReadString(kPrintMailOrderSection, kYearTag, ""));
    } catch (const platform::Exception&) {
        // What could not be read stays empty.
    }
}

void TfmWebMail::FillPage() {
    const auto put = [](QLineEdit& edit, const std::string& text) { edit.setText(platform::ui::ToQString(text)); };
    switch (kind_) {
    case Kind::Support:
        put(*edTSName_, name_);
        put(*edTSEmail_, email_);
        put(*edTSTelephone_, phone_);
        edTSName_->setFocus(Qt::OtherFocusReason);
        break;
    case Kind::EFile:
        put(*edEFOrderNo_, eFileOrder_);
        put(*edEFEmail_, email_);
        edEFOrderNo_->setFocus(Qt::OtherFocusReason);
        break;
    case Kind::BulkTin:
        put(*edBTOrderNo_, bulkTinOrder_);
        put(*edBTEmail_, email_);
        edBTOrderNo_->setFocus(Qt::OtherFocusReason);
        break;
    case Kind::PrintMail:
        put(*edPMOrderNo_, printMailOrder_);
        put(*edPMEmail_, email_);
        put(*edPMFax_, fax_);
        edPMOrderNo_->setFocus(Qt::OtherFocusReason);
        break;
    case Kind::None:
        break;
    }
}

std::string TfmWebMail::RequiredField(QLineEdit& edit, const QLabel& label) {
    std::string text = datamodel::TrimStr(platform::ui::FromQString(edit.text()));
    edit.setText(platform::ui::ToQString(text));
    edit.setFocus(Qt::OtherFocusReason);
    if (text.empty()) datamodel::ErrorAbortFmt(context_.Dialogs, kRequiredFieldFormat, Hint(label));
    return text;
}

std::string TfmWebMail::RequiredEmail(QLineEdit& edit, const QLabel& label) {
    std::string text = RequiredField(edit, label);
    if (!datamodel::IsValidEmail(text)) datamodel::ErrorAbortFmt(context_.Dialogs, kInvalidEmailFormat, text);
    return text;
}

std::string TfmWebMail::EFileSubject() const {
    if (irsFire_) return WebMailServiceSubject(kWebMailIrsEFileService);
    if (ssaW2_) return WebMailServiceSubject(kWebMailSsaW2Service);
    if (ssaW2c_) return WebMailServiceSubject(kWebMailSsaW2cService);
    return WebMailServiceSubject({});
}

std::string TfmWebMail::GetServerHost() const {
    return rbAlternate_->isChecked() ? context_.AlternateHost : context_.PrimaryHost;
}

std::string TfmWebMail::GetSchemeSuffix() const { return "s"; }

void TfmWebMail::bSubmitClick() {
    const auto handOn = [this](const std::string& url) {
        if (context_.SetPendingURL) context_.SetPendingURL(url);
    };
    // The transmittal file as the label shows it goes to the clipboard; the
    // address names it with forward slashes.
    const auto transmittal = [this](const QLabel& label) {
        const std::string fileName = platform::ui::FromQString(label.text());
        if (context_.CopyToClipboard) context_.CopyToClipboard(fileName);
        return datamodel::ToForwardSlashes(fileName);
    };
    const std::string host = GetServerHost();
    const std::string suffix = GetSchemeSuffix();

    switch (kind_) {
    case Kind::Support: {
        const std::string name = RequiredField(*edTSName_, *lbTSName_);
        const std::string email = RequiredEmail(*edTSEmail_, *lbTSEmail_);
        const std::string phone = RequiredField(*edTSTelephone_, *lbTSTelephone_);
        SetEmail(email);
        SetName(name);
        SetPhone(phone);
        handOn(WebMailAddress(suffix, host, kWebMailSupportScript,
                              std::array<WebMailQueryPair, 4>{{{"Name", name},
                                                               {"Email", email},
                                                               {"Telephone", phone},
                                                               {"Subject", kWebMailSupportSubject}}}));
        break;
    }
    case Kind::EFile: {
        const std::string order = RequiredField(*edEFOrderNo_, *lbEFOrderNo_);
        const std::string email = RequiredEmail(*edEFEmail_, *lbEFEmail_);
        SetEFileOrder(order);
        SetEmail(email);
        const std::string file = transmittal(*lbEFTransmittalFile_);
        const std::string subject = EFileSubject();
        handOn(WebMailAddress(suffix, host, kWebMailEFileScript,
                              std::array<WebMailQueryPair, 4>{{{"OrderNo", order},
                                                               {"Email", email},
                                                               {"Transmittal", file},
                                                               {"Subject", subject}}}));
        break;
    }
    case Kind::BulkTin: {
        const std::string order = RequiredField(*edBTOrderNo_, *lbBTOrderNo_);
        const std::string email = RequiredEmail(*edBTEmail_, *lbBTEmail_);
        SetBulkTinOrder(order);
        SetEmail(email);
        const std::string file = transmittal(*lbBTTransmittalFile_);
        const std::string subject = WebMailServiceSubject(kWebMailTinMatchingService);
        handOn(WebMailAddress(suffix, host, kWebMailBulkTinScript,
                              std::array<WebMailQueryPair, 4>{{{"OrderNo", order},
                                                               {"Email", email},
                                                               {"Transmittal", file},
                                                               {"Subject", subject}}}));
        break;
    }
    case Kind::PrintMail: {
        // The fax number is checked before the e-mail address.
        const std::string order = RequiredField(*edPMOrderNo_, *lbPMOrderNo_);
        const std::string fax = RequiredField(*edPMFax_, *lbPMFax_);
        const std::string email = RequiredEmail(*edPMEmail_, *lbPMEmail_);
        SetPrintMailOrder(order);
        SetEmail(email);
        SetFax(fax);
        const std::string file = transmittal(*lbPMTransmittalFile_);
        const std::string subject = WebMailServiceSubject(kWebMailPrintMailService);
        handOn(WebMailAddress(suffix, host, kWebMailPrintMailScript,
                              std::array<WebMailQueryPair, 5>{{{"OrderNo", order},
                                                               {"Email", email},
                                                               {"Fax", fax},
                                                               {"Transmittal", file},
                                                               {"Subject", subject}}}));
        break;
    }
    case Kind::None:
        return;
    }
    SaveDefaultsAndClose();
}

void TfmWebMail::SaveDefaultsAndClose() {
    try {
        platform::settings::RegIniFile ini(context_.Settings, kPreferencesRootKey);
        ini.WriteString(kDefaultsSection, kWebMailEmailValue, email_);
        ini.WriteString(kDefaultsSection, kWebMailNameValue, name_);
        ini.WriteString(kDefaultsSection, kWebMailPhoneValue, phone_);
        ini.WriteString(kDefaultsSection, kWebMailFaxValue, fax_);
        ini.WriteString(kEFileOrderSection, kYearTag, eFileOrder_);
        ini.WriteString(kBulkTinOrderSection, kYearTag, bulkTinOrder_);
        ini.WriteString(kPrintMailOrderSection, kYearTag, printMailOrder_);
        ini.UpdateFile();
    } catch (...) {
        // The window closes all the same; the error goes on to be shown.
        accept();
        throw;
    }
    accept();
}

bool TfmWebMail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr && edit == focusWidget())
            platform::ui::ParkMouseAtEditEnd(edit);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shell
