// TfmTransmitterInformation's controls: the three pages of the page control
// ("Transmitter (IRS)", "Submitter (SSA)", "Integrated Browser"), each edit
// bound to a column of the data module's TransmitterDS, and the column of
// buttons with the status line. Only the window's constructor runs this.
#include "shell/transmitter_information_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_radio_group.h"
#include "platform/widgets/keep_place.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/telephone_entry.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {
namespace {

using platform::ui::TDBEdit;
using platform::ui::ToQString;

// The dynamic property of an edit that capitalises the first letter of each
// word typed (PrefCapitalizeFirst).
constexpr const char* kTransmitterCapitalizeProperty = "capitalizeFirst";

// Widths of the edits beside each other on one line.
constexpr int kTransmitterCityWidth = 188;
constexpr int kTransmitterStateWidth = 30;
constexpr int kTransmitterZipWidth = 90;
constexpr int kTransmitterShortWidth = 110;
// Images of the pictures that open the agencies' pages.
constexpr int kTransmitterWebImage = 94;
constexpr int kTransmitterHelpImage = 37;

// A bound edit that may hold fewer characters than its column and that,
// while its capitalise property is set, turns a lower-case letter typed at
// the start of a word into a capital.
class TransmitterPagesEdit final : public TDBEdit {
public:
    explicit TransmitterPagesEdit(QWidget* parent) : TDBEdit(parent) {}
    void SetLengthLimit(int limit) { limit_ = limit; }

protected:
    int MaxTextLength(const platform::TField* field) const override {
        const int length = TDBEdit::MaxTextLength(field);
        return limit_ > 0 ? std::min(length, limit_) : length;
    }
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        const int at = hasSelectedText() ? selectionStart() : cursorPosition();
        const bool wordStart = at <= 0 || text().at(at - 1).isSpace();
        if (property(kTransmitterCapitalizeProperty).toBool() && typed.size() == 1 && typed.at(0).isLower() &&
            (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && wordStart) {
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(), event->isAutoRepeat());
            TDBEdit::keyPressEvent(&upper);
            event->setAccepted(upper.isAccepted());
            return;
        }
        TDBEdit::keyPressEvent(event);
    }

private:
    int limit_ = 0;
};

void TransmitterPagesDigits(TDBEdit& edit, const QString& pattern) {
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), &edit));
}

QGroupBox* TransmitterPagesGroup(QWidget& parent, std::string_view title, const char* name) {
    auto* group = platform::ui::Named(new QGroupBox(ToQString(title), &parent), name);
    return group;
}

QToolButton* TransmitterPagesPicture(QWidget& parent, const char* name, std::string_view hint) {
    auto* picture = platform::ui::Named(new QToolButton(&parent), name);
    picture->setAutoRaise(true);
    picture->setIcon(MenuImage(kTransmitterWebImage));
    picture->setIconSize(QSize(24, 24));
    picture->setCursor(Qt::PointingHandCursor);
    SetHint(*picture, hint);
    return picture;
}

QLineEdit* TransmitterPagesPasswordEdit(QWidget& parent, const char* name) {
    auto* edit = platform::ui::Named(new QLineEdit(&parent), name);
    edit->setMaxLength(20);
    edit->setEchoMode(QLineEdit::Password);
    // Typed letters become capitals.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
    return edit;
}

} // namespace

TDBEdit* TfmTransmitterInformation::MakeEdit(QWidget& parent, std::string_view column, std::string_view objectName) {
    auto* edit = platform::ui::Named(new TransmitterPagesEdit(&parent), objectName);
    edit->SetDataSource(&context_.DataModule.TransmitterDS());
    edit->SetDataField(column);
    edit->OnError = [this] { Guarded([] { throw; }); };
    edits_.emplace_back(std::string(column), edit);
    return edit;
}

QLabel* TfmTransmitterInformation::MakeLabel(QWidget& parent, std::string_view caption, QWidget* field) {
    auto* label = new QLabel(ToQString(caption), &parent);
    if (field != nullptr) {
        label->setBuddy(field);
        label->installEventFilter(this);
        fieldLabels_.emplace_back(label, field);
    }
    return label;
}

void TfmTransmitterInformation::BuildWindow() {
    setWindowTitle(ToQString(kCaption));
    auto* layout = new QHBoxLayout(this);
    pcTransmitter_ = new QTabWidget(this);
    pcTransmitter_->setObjectName(QStringLiteral("pcTransmitter"));
    pages_[0] = BuildTransmitterPage();
    pages_[1] = BuildSubmitterPage();
    pages_[2] = BuildBrowserPage();
    pcTransmitter_->addTab(pages_[0], QStringLiteral("Transmitter (IRS)"));
    pcTransmitter_->addTab(pages_[1], QStringLiteral("Submitter (SSA)"));
    pcTransmitter_->addTab(pages_[2], QStringLiteral("Integrated Browser"));
    layout->addWidget(pcTransmitter_, 1);
    layout->addWidget(BuildButtonColumn());

    const bool capitalize = context_.Program.PrefCapitalizeFirst;
    for (const char* column : {"Name1", "Name2", "Address", "City", "CompanyName1", "CompanyName2", "CompanyAddress",
                               "CompanyCity", "ContactName", "SubmitterName", "SubmitterDeliveryAddress",
                               "SubmitterLocationAddress", "SubmitterCity", "SubmitterContact"})
        if (TDBEdit* edit = Edit(column)) edit->setProperty(kTransmitterCapitalizeProperty, capitalize);
    if (!context_.Program.PrefRealTimeMode) {
        for (QLineEdit* edit : std::initializer_list<QLineEdit*>{edIrsPassword_, edIrsPin_, Edit("SPSWD")})
            edit->setEchoMode(QLineEdit::Normal);
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

QWidget* TfmTransmitterInformation::BuildTransmitterPage() {
    auto* page = new QWidget(pcTransmitter_);
    page->setObjectName(QStringLiteral("tsTransmitter"));
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    TDBEdit* tin = MakeEdit(*page, "TIN", "edTIN");
    TransmitterPagesDigits(*tin, QStringLiteral("[0-9]{9}"));
    tin->setFixedWidth(kTransmitterShortWidth);
    SetHint(*tin, "EIN|Employer identification number of the organization transmitting electronic files");
    top->addWidget(MakeLabel(*page, "E&IN:", tin));
    top->addWidget(tin);
    top->addSpacing(20);
    cbForeignEntity_ = new platform::ui::TDBCheckBox(page);
    cbForeignEntity_->setObjectName(QStringLiteral("cbForeignEntity"));
    cbForeignEntity_->setText(QStringLiteral("&Foreign address"));
    cbForeignEntity_->SetDataSource(&context_.DataModule.TransmitterDS());
    cbForeignEntity_->SetDataField("ForeignEntity");
    cbForeignEntity_->OnError = [this] { Guarded([] { throw; }); };
    top->addWidget(cbForeignEntity_);
    top->addStretch(1);
    layout->addLayout(top);

    // A name, a street and a city-state-ZIP line, as both address groups
    // lay them out.
    const auto addressGroup = [this](QGroupBox& group, std::string_view prefix) {
        auto* grid = new QGridLayout(&group);
        const std::string p(prefix);
        const std::string nameColumn = p.empty() ? "Name" : p + "Name";
        grid->addWidget(MakeEdit(group, nameColumn + "1", "ed" + nameColumn + "1"), 0, 0, 1, 3);
        grid->addWidget(MakeEdit(group, nameColumn + "2", "ed" + nameColumn + "2"), 1, 0, 1, 3);
        grid->addWidget(MakeEdit(group, p + "Address", "ed" + p + "Address"), 2, 0, 1, 3);
        TDBEdit* city = MakeEdit(group, p + "City", "ed" + p + "City");
        city->setMinimumWidth(kTransmitterCityWidth);
        TDBEdit* state = MakeEdit(group, p + "State", "ed" + p + "State");
        state->SetCharCase(platform::ui::TEditCharCase::Upper);
        state->setFixedWidth(kTransmitterStateWidth + 20);
        TDBEdit* zip = MakeEdit(group, p + "Zip", "ed" + p + "Zip");
        zip->SetCharCase(platform::ui::TEditCharCase::Upper);
        zip->setFixedWidth(kTransmitterZipWidth);
        grid->addWidget(city, 3, 0);
        grid->addWidget(state, 3, 1);
        grid->addWidget(zip, 3, 2);
    };

    auto* name = TransmitterPagesGroup(*page, " Transmitter's &name, street, city, state, and ZIP code ", "gbName");
    addressGroup(*name, "");
    layout->addWidget(name);

    gbCompany_ = TransmitterPagesGroup(*page, " &Company associated with problem media or electronic files ",
                                       "gbCompany");
    addressGroup(*gbCompany_, "Company");
    bCopyNameAddress_ = new QPushButton(QStringLiteral("Co&py name and address above"), gbCompany_);
    bCopyNameAddress_->setObjectName(QStringLiteral("bCopyNameAddress"));
    bCopyNameAddress_->setVisible(false);
    // It shows while the focus is in the company group: its row stays, so
    // that the contact boxes below do not move as the clerk types.
    platform::widgets::KeepPlaceWhenHidden(*bCopyNameAddress_);
    static_cast<QGridLayout*>(gbCompany_->layout())->addWidget(bCopyNameAddress_, 4, 0, 1, 3, Qt::AlignLeft);
    layout->addWidget(gbCompany_);

    auto* contact = TransmitterPagesGroup(*page, " C&ontact name, 10-digit telephone with extension, and e-mail ",
                                          "gbContact");
    auto* contactGrid = new QGridLayout(contact);
    contactGrid->addWidget(MakeEdit(*contact, "ContactName", "edContactName"), 0, 0);
    TDBEdit* telephone = MakeEdit(*contact, "ContactTelephone", "edContactTelephone");
    platform::ui::SetTelephoneEntry(*telephone, platform::ui::TelephoneText::DigitsOnly);
    contactGrid->addWidget(telephone, 0, 1);
    contactGrid->addWidget(MakeEdit(*contact, "ContactEmail", "edContactEmail"), 1, 0, 1, 2);
    layout->addWidget(contact);

    auto* tccGroup = TransmitterPagesGroup(*page, " IRS FIRE &TCC ", "gbTCC");
    auto* tccLine = new QHBoxLayout(tccGroup);
    TDBEdit* tcc = MakeEdit(*tccGroup, "TCC", "edTCC");
    tcc->SetCharCase(platform::ui::TEditCharCase::Upper);
    tcc->setFixedWidth(kTransmitterShortWidth);
    tccLine->addWidget(tcc);
    lb1099_ = new QLabel(QStringLiteral("1099..."), tccGroup);
    lb1099_->setObjectName(QStringLiteral("lb1099"));
    SetHint(*lb1099_, std::string(kTccForms) + "|E-File " + std::string(kTccForms) + " forms");
    tccLine->addWidget(lb1099_);
    sbPrint4419_ = new QPushButton(ToQString(kApplyForTcc), tccGroup);
    sbPrint4419_->setObjectName(QStringLiteral("sbPrint4419"));
    tccLine->addWidget(sbPrint4419_);
    tccLine->addStretch(1);
    imgFire1_ = TransmitterPagesPicture(*tccGroup, "imgFire1", "IRS FIRE|IRS FIRE information");
    imgFire2_ = TransmitterPagesPicture(*tccGroup, "imgFire2", "IRS FIRE|IRS FIRE information");
    tccLine->addWidget(imgFire1_);
    tccLine->addWidget(imgFire2_);
    layout->addWidget(tccGroup);
    layout->addStretch(1);
    return page;
}

QWidget* TfmTransmitterInformation::BuildSubmitterPage() {
    auto* page = new QWidget(pcTransmitter_);
    page->setObjectName(QStringLiteral("tsSubmitter"));
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    TDBEdit* ein = MakeEdit(*page, "EIN", "edEIN");
    TransmitterPagesDigits(*ein, QStringLiteral("[0-9]{9}"));
    ein->setFixedWidth(kTransmitterShortWidth);
    top->addWidget(MakeLabel(*page, "E&IN:", ein));
    top->addWidget(ein);
    TDBEdit* pin = MakeEdit(*page, "PIN", "edPIN");
    pin->SetCharCase(platform::ui::TEditCharCase::Upper);
    pin->setFixedWidth(kTransmitterShortWidth);
    top->addSpacing(12);
    top->addWidget(MakeLabel(*page, "&User Id:", pin));
    top->addWidget(pin);
    bSsaApply_ = new QPushButton(QStringLiteral("Apply"), page);
    bSsaApply_->setObjectName(QStringLiteral("bSsaApply"));
    SetHint(*bSsaApply_, "Apply|Register with SSA Business Services Online");
    top->addWidget(bSsaApply_);
    top->addStretch(1);
    lbFilingInstructions_ = new QToolButton(page);
    lbFilingInstructions_->setObjectName(QStringLiteral("lbFilingInstructions"));
    lbFilingInstructions_->setText(QStringLiteral("Filing Instructions"));
    lbFilingInstructions_->setAutoRaise(true);
    lbFilingInstructions_->setCursor(Qt::PointingHandCursor);
    top->addWidget(lbFilingInstructions_);
    imgSsa_ = TransmitterPagesPicture(*page, "imgSsa", "SSA|SSA employer information");
    top->addWidget(imgSsa_);
    layout->addLayout(top);

    auto* name = TransmitterPagesGroup(*page, " Submitter's &name, street, city, state, and ZIP code ", "gbSubmitter");
    auto* grid = new QGridLayout(name);
    auto* submitterName = static_cast<TransmitterPagesEdit*>(MakeEdit(*name, "SubmitterName", "edSubmitterName"));
    submitterName->SetLengthLimit(51);
    grid->addWidget(submitterName, 0, 0, 1, 4);
    grid->addWidget(MakeEdit(*name, "SubmitterDeliveryAddress", "edSubmitterDeliveryAddress"), 1, 0, 1, 4);
    auto* location =
        static_cast<TransmitterPagesEdit*>(MakeEdit(*name, "SubmitterLocationAddress", "edSubmitterLocationAddress"));
    location->SetLengthLimit(21);
    auto* locationLine = new QHBoxLayout;
    locationLine->addWidget(MakeLabel(*name, "Location:", location));
    locationLine->addWidget(location, 1);
    grid->addLayout(locationLine, 2, 0, 1, 4);
    TDBEdit* city = MakeEdit(*name, "SubmitterCity", "edSubmitterCity");
    city->setMinimumWidth(kTransmitterCityWidth);
    TDBEdit* state = MakeEdit(*name, "SubmitterState", "edSubmitterState");
    state->SetCharCase(platform::ui::TEditCharCase::Upper);
    state->setFixedWidth(kTransmitterStateWidth + 20);
    TDBEdit* zip = MakeEdit(*name, "SubmitterZip", "edSubmitterZip");
    zip->SetCharCase(platform::ui::TEditCharCase::Upper);
    zip->setFixedWidth(kTransmitterZipWidth);
    grid->addWidget(city, 3, 0, 1, 2);
    grid->addWidget(state, 3, 2);
    grid->addWidget(zip, 3, 3);
    layout->addWidget(name);

    auto* person = TransmitterPagesGroup(*page, " P&erson associated with problem media or electronic files ",
                                         "gbSubmitterContact");
    auto* personGrid = new QGridLayout(person);
    personGrid->addWidget(MakeEdit(*person, "SubmitterContact", "edSubmitterContact"), 0, 0, 1, 2);
    TDBEdit* telephone = MakeEdit(*person, "SubmitterTelephone", "edSubmitterTelephone");
    platform::ui::SetTelephoneEntry(*telephone, platform::ui::TelephoneText::DigitsOnly);
    personGrid->addWidget(telephone, 1, 0);
    TDBEdit* fax = MakeEdit(*person, "SubmitterFax", "edSubmitterFax");
    TransmitterPagesDigits(*fax, QStringLiteral("[0-9]{10}"));
    personGrid->addWidget(fax, 1, 1);
    personGrid->addWidget(MakeEdit(*person, "SubmitterEmail", "edSubmitterEmail"), 2, 0, 1, 2);
    layout->addWidget(person);

    auto* codes = new QHBoxLayout;
    rgPreparerCode_ = new platform::ui::TDBRadioGroup(page);
    rgPreparerCode_->setObjectName(QStringLiteral("rgPreparerCode"));
    rgPreparerCode_->setTitle(QStringLiteral(" Preparer &code "));
    rgPreparerCode_->SetItems({{"Accounting Firm", "A"},
                               {"Self-Prepared", "L"},
                               {"Service Bureau", "S"},
                               {"Parent Company", "P"},
                               {"Other", "O"}});
    rgPreferredMethod_ = new platform::ui::TDBRadioGroup(page);
    rgPreferredMethod_->setObjectName(QStringLiteral("rgPreferredMethod"));
    rgPreferredMethod_->setTitle(QStringLiteral(" Preferred &method of notification "));
    rgPreferredMethod_->SetItems({{"Internet E-Mail", "1"}, {"Postal Service", "2"}});
    for (platform::ui::TDBRadioGroup* group : {rgPreparerCode_, rgPreferredMethod_}) {
        group->SetDataSource(&context_.DataModule.TransmitterDS());
        group->setEnabled(false);
        codes->addWidget(group, 0, Qt::AlignTop);
    }
    rgPreparerCode_->SetDataField("PreparerCode");
    rgPreferredMethod_->SetDataField("PreferredMethod");
    codes->addStretch(1);
    layout->addLayout(codes);
    layout->addStretch(1);
    return page;
}

QWidget* TfmTransmitterInformation::BuildBrowserPage() {
    auto* page = new QWidget(pcTransmitter_);
    page->setObjectName(QStringLiteral("tsBrowser"));
    auto* layout = new QVBoxLayout(page);

    gbIrsLogin_ = TransmitterPagesGroup(*page, " &IRS FIRE Login Information ", "gbIrsLogin");
    auto* irs = new QGridLayout(gbIrsLogin_);
    edIrsUserId_ = MakeEdit(*gbIrsLogin_, "TUID", "edTUID");
    edIrsPassword_ = MakeEdit(*gbIrsLogin_, "TPSWD", "edTPSWD");
    edIrsPassword_->setEchoMode(QLineEdit::Password);
    edIrsPin_ = MakeEdit(*gbIrsLogin_, "TPIN", "edTPIN");
    edIrsPin_->setEchoMode(QLineEdit::Password);
    irs->addWidget(MakeLabel(*gbIrsLogin_, "User Id:", edIrsUserId_), 0, 0);
    irs->addWidget(edIrsUserId_, 0, 1);
    irs->addWidget(MakeLabel(*gbIrsLogin_, "Password:", edIrsPassword_), 1, 0);
    irs->addWidget(edIrsPassword_, 1, 1);
    lbCaseSensitive_ = new QLabel(QStringLiteral("Password is case sensitive"), gbIrsLogin_);
    lbCaseSensitive_->setObjectName(QStringLiteral("lbCaseSensitive"));
    lbCaseSensitive_->setStyleSheet(QStringLiteral("color: red;"));
    lbCaseSensitive_->setVisible(false);
    platform::widgets::KeepPlaceWhenHidden(*lbCaseSensitive_);
    irs->addWidget(lbCaseSensitive_, 1, 2);
    irs->addWidget(MakeLabel(*gbIrsLogin_, "PIN: ", edIrsPin_), 2, 0);
    irs->addWidget(edIrsPin_, 2, 1);
    cbIrsTest_ = new QCheckBox(QStringLiteral("IRS TEST"), gbIrsLogin_);
    cbIrsTest_->setObjectName(QStringLiteral("cbIrsTest"));
    irs->addWidget(cbIrsTest_, 0, 2);
    irs->setColumnStretch(1, 1);
    layout->addWidget(gbIrsLogin_);

    auto* ssa = TransmitterPagesGroup(*page, " &SSA BSO Login Information ", "gbSsaLogin");
    auto* ssaGrid = new QGridLayout(ssa);
    TDBEdit* ssaUser = MakeEdit(*ssa, "PIN", "edSsaUserId");
    ssaUser->SetReadOnly(true);
    ssaUser->setFocusPolicy(Qt::NoFocus);
    TDBEdit* ssaPassword = MakeEdit(*ssa, "SPSWD", "edSPSWD");
    ssaPassword->setEchoMode(QLineEdit::Password);
    ssaGrid->addWidget(MakeLabel(*ssa, "User Id:", nullptr), 0, 0);
    ssaGrid->addWidget(ssaUser, 0, 1);
    ssaGrid->addWidget(MakeLabel(*ssa, "Password:", ssaPassword), 1, 0);
    ssaGrid->addWidget(ssaPassword, 1, 1);
    ssaGrid->setColumnStretch(1, 1);
    layout->addWidget(ssa);

    auto* browser = TransmitterPagesGroup(*page, " &When connecting to IRS FIRE ", "gbBrowser");
    auto* browserLines = new QVBoxLayout(browser);
    rbIntegratedBrowser_ = new QRadioButton(QStringLiteral("Use Quillory's integrated browser"), browser);
    rbIntegratedBrowser_->setObjectName(QStringLiteral("rbIntegratedBrowser"));
    rbDefaultBrowser_ = new QRadioButton(QStringLiteral("Use my computer's default web browser"), browser);
    rbDefaultBrowser_->setObjectName(QStringLiteral("rbDefaultBrowser"));
    browserLines->addWidget(rbIntegratedBrowser_);
    browserLines->addWidget(rbDefaultBrowser_);
    layout->addWidget(browser);

    gbFillIn_ = TransmitterPagesGroup(*page, " &Fill-in Security ", "gbFillIn");
    auto* fill = new QGridLayout(gbFillIn_);
    edCurrentPassword_ = TransmitterPagesPasswordEdit(*gbFillIn_, "edCurrentPassword");
    edNewPassword_ = TransmitterPagesPasswordEdit(*gbFillIn_, "edNewPassword");
    edVerifyPassword_ = TransmitterPagesPasswordEdit(*gbFillIn_, "edVerifyPassword");
    fill->addWidget(MakeLabel(*gbFillIn_, "Current Password:", edCurrentPassword_), 0, 0);
    fill->addWidget(edCurrentPassword_, 0, 1);
    fill->addWidget(MakeLabel(*gbFillIn_, "New Password:", edNewPassword_), 1, 0);
    fill->addWidget(edNewPassword_, 1, 1);
    fill->addWidget(MakeLabel(*gbFillIn_, "Verify Password:", edVerifyPassword_), 2, 0);
    fill->addWidget(edVerifyPassword_, 2, 1);
    bSubmitPassword_ = new QPushButton(QStringLiteral("Submit Password"), gbFillIn_);
    bSubmitPassword_->setObjectName(QStringLiteral("bSubmitPassword"));
    bSubmitPassword_->setFocusPolicy(Qt::ClickFocus);
    fill->addWidget(bSubmitPassword_, 2, 2);
    lbFillInNote_ = new QLabel(
        QStringLiteral("If a password is specified, it will be required by the Fill-in feature of the integrated "
                       "browser."),
        gbFillIn_);
    lbFillInNote_->setObjectName(QStringLiteral("lbFillInNote"));
    lbFillInNote_->setWordWrap(true);
    lbFillInNote_->setVisible(false);
    platform::widgets::KeepPlaceWhenHidden(*lbFillInNote_);
    fill->addWidget(lbFillInNote_, 3, 0, 1, 3);
    fill->setColumnStretch(1, 1);
    layout->addWidget(gbFillIn_);
    layout->addStretch(1);
    return page;
}

QWidget* TfmTransmitterInformation::BuildButtonColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("pnButtons"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto button = [column, layout](const QString& caption, const char* name) {
        auto* made = platform::ui::Named(new QPushButton(caption, column), name);
        layout->addWidget(made);
        return made;
    };
    bOK_ = button(QStringLiteral("OK"), "bOK");
    bCancel_ = button(QStringLiteral("Cancel"), "bCancel");
    bApply_ = button(QStringLiteral("&Apply"), "bApply");
    bRollForward_ = button(QStringLiteral("&Roll Forward"), "bRollForward");
    SetHint(*bRollForward_, "Roll Forward|Roll forward prior year transmitter and submitter information");
    bHelp_ = button(QStringLiteral("&Help"), "bHelp");
    bHelp_->setIcon(MenuImage(kTransmitterHelpImage));
    auto* tabs = new QHBoxLayout;
    bPriorPage_ = new QPushButton(column);
    bPriorPage_->setObjectName(QStringLiteral("bPriorPage"));
    bPriorPage_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    SetHint(*bPriorPage_, "Previous page|Previous page (Page Up)");
    bNextPage_ = new QPushButton(column);
    bNextPage_->setObjectName(QStringLiteral("bNextPage"));
    bNextPage_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    SetHint(*bNextPage_, "Next page|Next page (Page Down)");
    for (QPushButton* tab : {bPriorPage_, bNextPage_}) tab->setFocusPolicy(Qt::NoFocus);
    tabs->addWidget(bPriorPage_);
    tabs->addWidget(bNextPage_);
    layout->addLayout(tabs);
    layout->addStretch(1);
    lbStatus_ = new QLabel(column);
    lbStatus_->setObjectName(QStringLiteral("lbStatus"));
    lbStatus_->setAlignment(Qt::AlignCenter);
    lbStatus_->setFrameShape(QFrame::Panel);
    lbStatus_->setFrameShadow(QFrame::Sunken);
    layout->addWidget(lbStatus_);
    return column;
}

TDBEdit* TfmTransmitterInformation::Edit(std::string_view column) const {
    for (const auto& [name, edit] : edits_)
        if (name == column) return edit;
    return nullptr;
}

} // namespace shell
