// Quillory Name Parsing Utility: the controls, the format choice, Reformat,
// Accept and Abort (see name_parse_dialog.h).
#include "formkit/window/name_parse_dialog.h"

#include "datamodel/message_routines.h"
#include "platform/text/trim.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace formkit {
namespace name_parse_dialog {

using platform::ui::ToQString;

// Each explanation line is a separate label, and BuildControls stacks the three without spacing so
// they read as one paragraph. The line breaks are therefore fixed here, and a longer line widens
// the whole dialog.
constexpr std::string_view kExplain1 =
    "In order to parse a \"Full name\" into its First, Middle, and Last components, Quillory must";
constexpr std::string_view kExplain2 =
    "know the \"Name format\" to be assumed, e.g. FIRST MIDDLE LAST or LAST FIRST MIDDLE.";
constexpr std::string_view kExplain3 =
    "Using the \"Full name\" shown below as a reference, indicate the \"Name format\" to be  used.";

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view text) {
    auto* label = platform::ui::Named(new QLabel(ToQString(text), parent), name);
    return label;
}

// The minimum width is 18 times the width of "W" in the edit's font: with a 10-pixel "W" the edit
// is at least 180 pixels wide. It limits the display only, not the length of the text.
QLineEdit* MakeEdit(QWidget* parent, const char* name) {
    auto* edit = platform::ui::Named(new QLineEdit(parent), name);
    edit->setMinimumWidth(QFontMetrics(edit->font()).horizontalAdvance(QLatin1Char('W')) * 18);
    return edit;
}

// In a QDialog a push button is auto-default unless told otherwise, and would take over Enter when
// focused. Turning that off leaves Accept, which BuildControls sets as default, as the dialog's
// one default button.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = platform::ui::Named(new QPushButton(QString::fromLatin1(caption), parent), name);
    button->setAutoDefault(false);
    return button;
}

// Trims the copy handed out; the edit itself keeps its blanks.
std::string TrimmedText(const QLineEdit& edit) {
    return platform::TrimStr(platform::ui::FromQString(edit.text()));
}

} // namespace name_parse_dialog

// BuildControls must run before ClearNames, which dereferences the controls. ClearNames then sets
// the starting state: no format, memo hidden, no highlight.
TfmParse::TfmParse(platform::ui::Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setObjectName(platform::ui::ToQString(kObjectName));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setModal(true);
    BuildControls();
    ClearNames();
}

TfmParse::~TfmParse() = default;

// Runs once, from the constructor. The order in which the controls are created is also their tab
// order: the four edits, the format buttons, Reformat, Accept, Abort. The signals are connected
// last, when every control the handlers use exists.
void TfmParse::BuildControls() {
    using name_parse_dialog::MakeButton;
    using name_parse_dialog::MakeEdit;
    using name_parse_dialog::MakeLabel;
    // Every widget below is owned by the dialog.
    auto* explain = new QVBoxLayout;
    explain->setSpacing(0);
    explain->addWidget(MakeLabel(this, "lbExplain1", name_parse_dialog::kExplain1));
    explain->addWidget(MakeLabel(this, "lbExplain2", name_parse_dialog::kExplain2));
    explain->addWidget(MakeLabel(this, "lbExplain3", name_parse_dialog::kExplain3));

    Memo1_ = new QPlainTextEdit(this);
    Memo1_->setObjectName(QStringLiteral("Memo1"));
    Memo1_->setReadOnly(true);
    Memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps the memo out of the tab order and stops a click on it from taking the focus away from
    // the edits.
    Memo1_->setFocusPolicy(Qt::NoFocus);
    Memo1_->setPlainText(platform::ui::ToQString(std::string(kWarningLine1) + "\n" + std::string(kWarningLine2) +
                                                 "\n" + std::string(kWarningLine3)));
    {
        // With wrapping and both scroll bars off, text beyond the memo's edge could not be
        // reached, so its size is computed from the three lines in its own font.
        const QFontMetrics metrics(Memo1_->font());
        int widest = 0;
        for (const std::string_view line : {kWarningLine1, kWarningLine2, kWarningLine3})
            widest = std::max(widest, metrics.horizontalAdvance(platform::ui::ToQString(line)));
        // Frame and document margin count on both sides, plus 4 pixels of slack. With a frame of 1
        // and a document margin of 4 this gives 2 * (1 + 4) + 4 = 14; at a line spacing of 15 the
        // height is then 15 * 3 + 14 = 59.
        const int margins = 2 * (Memo1_->frameWidth() + static_cast<int>(Memo1_->document()->documentMargin())) + 4;
        Memo1_->setMinimumWidth(widest + margins);
        Memo1_->setFixedHeight(metrics.lineSpacing() * 3 + margins);
    }

    auto* results = new QGroupBox(QStringLiteral(" Parsing results "), this);
    results->setObjectName(QStringLiteral("gbResults"));
    Fullname_ = MakeEdit(results, "Fullname");
    shell::SetHint(*Fullname_, "Name to be parsed...|");
    Firstname_ = MakeEdit(results, "Firstname");
    Middlename_ = MakeEdit(results, "Middlename");
    Lastname_ = MakeEdit(results, "Lastname");

    NameFormat_ = new QGroupBox(QStringLiteral(" Name format "), results);
    NameFormat_->setObjectName(QStringLiteral("NameFormat"));
    shell::SetHint(*NameFormat_, "Name format to be assumed during this import session|");
    firstMiddleLast_ = new QRadioButton(QStringLiteral("First Middle Last"), NameFormat_);
    firstMiddleLast_->setObjectName(QStringLiteral("rbFirstMiddleLast"));
    lastFirstMiddle_ = new QRadioButton(QStringLiteral("Last First Middle"), NameFormat_);
    lastFirstMiddle_->setObjectName(QStringLiteral("rbLastFirstMiddle"));
    formatButtons_ = new QButtonGroup(NameFormat_);
    // The ids are the NameFormat values, but the click handler ignores them: Format() reads the
    // buttons themselves.
    formatButtons_->addButton(firstMiddleLast_, static_cast<int>(NameFormat::FirstMiddleLast));
    formatButtons_->addButton(lastFirstMiddle_, static_cast<int>(NameFormat::LastFirstMiddle));
    auto* formatLayout = new QVBoxLayout(NameFormat_);
    formatLayout->addWidget(firstMiddleLast_);
    formatLayout->addWidget(lastFirstMiddle_);
    bReformat_ = MakeButton(results, "bReformat", "Reformat");

    auto* grid = new QGridLayout(results);
    grid->addWidget(MakeLabel(results, "lbFullname", "Full name:"), 0, 0);
    grid->addWidget(Fullname_, 0, 1, 1, 2);
    grid->addWidget(MakeLabel(results, "lbFirstname", "First:"), 1, 0);
    grid->addWidget(Firstname_, 1, 1);
    grid->addWidget(MakeLabel(results, "lbMiddlename", "Middle:"), 2, 0);
    grid->addWidget(Middlename_, 2, 1);
    grid->addWidget(MakeLabel(results, "lbLastname", "Last:"), 3, 0);
    grid->addWidget(Lastname_, 3, 1);
    // The format group spans rows 1 and 2 beside First and Middle, which leaves row 3 of that
    // column to Reformat.
    grid->addWidget(NameFormat_, 1, 2, 2, 1);
    grid->addWidget(bReformat_, 3, 2);
    grid->setColumnStretch(1, 1);

    bAccept_ = MakeButton(this, "bAccept", "Accept");
    bAccept_->setDefault(true);
    bAbort_ = MakeButton(this, "bAbort", "Abort");
    shell::SetHint(*bAbort_, "Terminates this import session|");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bAccept_);
    buttons->addWidget(bAbort_);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(explain);
    layout->addWidget(Memo1_);
    layout->addWidget(results);
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size hint and the user cannot resize it. It grows when the
    // memo is shown and shrinks when it is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // idClicked comes from a click, not from setChecked, so ClearNames can uncheck the buttons
    // without starting a parse. Clicking the format already chosen does parse again.
    connect(formatButtons_, &QButtonGroup::idClicked, this,
            platform::ui::GuardedHandler(dialogs_, [this](int) { NameFormatClick(); }));
    connect(bReformat_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(dialogs_, [this](bool) { ReformatClick(); }));
    connect(bAccept_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(dialogs_, [this](bool) { AcceptClick(); }));
    connect(bAbort_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(dialogs_, [this](bool) { AbortClick(); }));
}

// The parked suffix is not touched here; a caller that wants it empty has to set it.
void TfmParse::ClearNames() {
    Fullname_->clear();
    Firstname_->clear();
    Middlename_->clear();
    Lastname_->clear();
    // An exclusive group keeps one button checked: let go of it meanwhile.
    formatButtons_->setExclusive(false);
    firstMiddleLast_->setChecked(false);
    lastFirstMiddle_->setChecked(false);
    formatButtons_->setExclusive(true);
    Memo1_->hide();
    HighlightFormatGroup(false);
}

// The setters store the text as given and start no parse.
void TfmParse::SetFullName(std::string_view text) { Fullname_->setText(platform::ui::ToQString(text)); }
void TfmParse::SetFirstName(std::string_view text) { Firstname_->setText(platform::ui::ToQString(text)); }
void TfmParse::SetMiddleName(std::string_view text) { Middlename_->setText(platform::ui::ToQString(text)); }
void TfmParse::SetLastName(std::string_view text) { Lastname_->setText(platform::ui::ToQString(text)); }

std::string TfmParse::GetFullName() const { return name_parse_dialog::TrimmedText(*Fullname_); }
std::string TfmParse::GetFirstName() const { return name_parse_dialog::TrimmedText(*Firstname_); }
std::string TfmParse::GetMiddleName() const { return name_parse_dialog::TrimmedText(*Middlename_); }
std::string TfmParse::GetLastName() const { return name_parse_dialog::TrimmedText(*Lastname_); }

// The choice is held nowhere but in the buttons. Since the group is exclusive, None is answered
// only until the first choice or after ClearNames.
NameFormat TfmParse::Format() const {
    if (firstMiddleLast_->isChecked()) return NameFormat::FirstMiddleLast;
    if (lastFirstMiddle_->isChecked()) return NameFormat::LastFirstMiddle;
    return NameFormat::None;
}

// Any format other than LastFirstMiddle, None included, gives the First Middle Last button.
QRadioButton& TfmParse::FormatButton(NameFormat format) const {
    return format == NameFormat::LastFirstMiddle ? *lastFirstMiddle_ : *firstMiddleLast_;
}

// The parser gets the untrimmed texts of all four edits and changes `parts` in place; all four are
// then written back, whatever the answer. The call needs its formkit:: qualifier because this
// method hides the free function of the same name.
bool TfmParse::ParseFullName() {
    NameParts parts{platform::ui::FromQString(Fullname_->text()), platform::ui::FromQString(Firstname_->text()),
                    platform::ui::FromQString(Middlename_->text()), platform::ui::FromQString(Lastname_->text())};
    const bool trusted = formkit::ParseFullName(parts, Format());
    SetFullName(parts.Full);
    SetFirstName(parts.First);
    SetMiddleName(parts.Middle);
    SetLastName(parts.Last);
    return trusted;
}

// Escape or the window's close button ends exec() with QDialog's own rejected code, so every
// result other than the two set by Accept and Abort is mapped to mrCancel.
int32_t TfmParse::ShowModal() {
    const int result = exec();
    if (result == datamodel::mrOk || result == datamodel::mrAbort) return result;
    return datamodel::mrCancel;
}

// The group has already checked the button when this runs from a click, so ReformatClick finds a
// format and parses.
void TfmParse::NameFormatClick() {
    HighlightFormatGroup(false);
    Memo1_->show();
    ReformatClick();
}

// The parts are emptied first, so corrections typed into them are lost. Without a format
// AcceptClick cannot close the dialog, as it makes the same test; it only prompts, and the parts
// stay empty.
void TfmParse::ReformatClick() {
    Firstname_->clear();
    Middlename_->clear();
    Lastname_->clear();
    if (Format() == NameFormat::None) {
        AcceptClick();
        return;
    }
    (void)ParseFullName();
}

// Only the format is tested; the name edits may be empty.
void TfmParse::AcceptClick() {
    if (Format() == NameFormat::None) {
        dialogs_.Beep(platform::ui::DialogBeep::Default);
        dialogs_.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Warning,
                                                            std::string(kFormatRequired),
                                                            platform::ui::DialogButtons::Ok));
        HighlightFormatGroup(true);
        return;
    }
    done(datamodel::mrOk);
}

// Uses done() and not reject(), so that ShowModal can tell Abort from a plain close.
void TfmParse::AbortClick() { done(datamodel::mrAbort); }

// Both colours come from the dialog's palette, not from the group's changed one, so repeated
// switching does not build up. The group fills its background only while highlighted; otherwise
// the dialog shows through.
void TfmParse::HighlightFormatGroup(bool highlighted) {
    formatHighlighted_ = highlighted;
    QPalette palette = NameFormat_->palette();
    const QPalette standard = QDialog::palette();
    palette.setColor(QPalette::Window, highlighted ? standard.color(QPalette::Base) : standard.color(QPalette::Button));
    NameFormat_->setPalette(palette);
    NameFormat_->setAutoFillBackground(highlighted);
}

void TfmParse::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimizing; it must
    // not beep or move the focus again.
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    dialogs_.Beep(platform::ui::DialogBeep::Default);
    bAccept_->setFocus(Qt::OtherFocusReason);
}

} // namespace formkit
