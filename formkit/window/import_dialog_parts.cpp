// The pieces the import option dialogs share (see import_dialog_parts.h).
#include "formkit/window/import_dialog_parts.h"

#include "datamodel/message_routines.h"
#include "formkit/window/form_host.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/services.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/menu_images.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include <charconv>
#include <string>
#include <utility>

namespace formkit {
namespace import_dialog_parts {
namespace {

// The dynamic property that holds a control's help topic.
constexpr const char* kHelpContextProperty = "qyHelpContext";

// The main window's picture `image`; none for a negative one.
QIcon ButtonImage(int image) { return image < 0 ? QIcon() : shell::MenuImage(image); }

} // namespace
} // namespace import_dialog_parts

// The help callback keeps a reference to the main window, so that window must outlive every copy
// of these services, not just the dialog first given them.
ImportDialogServices ImportDialogServicesOf(const platform::ui::Services& desktop, FormHost& main) {
    return ImportDialogServices{
        .Dialogs = desktop.dialogs,
        .Screen = desktop.screen,
        .MainWindow = main,
        .ShowHelp = [&main](int32_t topic) { main.ShowHelpContext(topic); },
    };
}

// ---- LinkLabel -----------------------------------------------------------------

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    // QLabel otherwise guesses the format, and a file name that looks like markup would be
    // rendered instead of shown as it is.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::SetUnderlined(bool underlined) {
    QFont shown = font();
    shown.setUnderline(underlined);
    setFont(shown);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    SetUnderlined(true);
}

void LinkLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    SetUnderlined(false);
}

// Qt delivers the release to the label that was pressed even if the pointer has since left it, so
// the position is checked: dragging off before letting go cancels the click. OnClick is tested
// last because an empty function must not be called.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

// ---- LabelBlinker --------------------------------------------------------------

LabelBlinker::LabelBlinker(QLabel& label, int halfPeriodMs) : QObject(&label), label_(label) {
    // The label owns the blinker and the blinker owns the timer, so neither can outlive the label
    // they paint. With a half period of 500 ms a full blink takes 1000 ms.
    timer_ = new QTimer(this);
    timer_->setInterval(halfPeriodMs);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void LabelBlinker::Start() {
    // Painting lit before the timer starts gives the first lit phase its full length. Starting
    // again while running restarts the interval.
    lit_ = true;
    Paint();
    timer_->start();
}

void LabelBlinker::Stop() {
    timer_->stop();
    // Stopping may fall in a dark half, which would leave the text invisible without this repaint.
    lit_ = true;
    Paint();
}

bool LabelBlinker::Running() const { return timer_->isActive(); }

void LabelBlinker::Tick() {
    lit_ = !lit_;
    Paint();
}

void LabelBlinker::Paint() {
    // The dark half draws the text in no colour, so the layout stays put.
    QPalette palette = label_.palette();
    if (lit_) {
        // The lit colour is taken from the parent because the label's own palette may still hold
        // the transparent colour of the dark half. A text colour set on the label itself is
        // therefore replaced at the first paint.
        palette.setColor(QPalette::WindowText, label_.parentWidget() != nullptr
                                                   ? label_.parentWidget()->palette().color(QPalette::WindowText)
                                                   : QPalette().color(QPalette::WindowText));
    } else {
        palette.setColor(QPalette::WindowText, Qt::transparent);
    }
    label_.setPalette(palette);
}

// ---- ImportOptionDialog ----------------------------------------------------------

ImportOptionDialog::ImportOptionDialog(ImportDialogServices services, std::string_view objectName,
                                       std::string_view caption, int32_t helpContext, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(platform::ui::ToQString(objectName));
    setWindowTitle(platform::ui::ToQString(caption));
    setModal(true);
    // Replaces the whole set of flags, so only the title, system menu and close button named here
    // appear. Qt hides a visible window when its flags change, so this belongs in the constructor.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Topic 0 is left unset, which lets a help lookup go on to the parent widget.
    if (helpContext != 0) SetHelpContext(*this, helpContext);
}

platform::ui::DialogResult ImportOptionDialog::ShowModal() {
    using platform::ui::DialogResult;
    // Escape and the close box end with QDialog's own result code, so everything that is not Ok is
    // folded into Cancel.
    return exec() == static_cast<int>(DialogResult::Ok) ? DialogResult::Ok : DialogResult::Cancel;
}

void ImportOptionDialog::HelpClick() {
    // Without a focused control the lookup starts at the dialog. When no topic is found on the way
    // up, 0 is handed to ShowHelp.
    if (services_.ShowHelp) services_.ShowHelp(HelpContextOf(focusWidget() != nullptr ? focusWidget() : this));
}

// Escape and the close box come here through QDialog's reject, and OK and Cancel call it directly,
// so this one place is enough to stop the blinker.
void ImportOptionDialog::done(int result) {
    if (closingStops_ != nullptr) closingStops_->Stop();
    QDialog::done(result);
}

// Creation order sets the tab order: OK, Cancel, Help. Call it once, before ButtonRow,
// ButtonColumn or the button accessors, which rely on the pointers it fills.
void ImportOptionDialog::MakeButtons(const ImportDialogButtons& buttons) {
    using import_dialog_parts::ButtonImage;
    using platform::ui::DialogResult;
    OKBtn_ = new QPushButton(ButtonImage(buttons.OkImage), platform::ui::ToQString(buttons.OkCaption), this);
    OKBtn_->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn_ = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    if (buttons.Help) {
        bHelp_ = new QPushButton(ButtonImage(buttons.HelpImage), QStringLiteral("&Help"), this);
        bHelp_->setObjectName(QStringLiteral("bHelp"));
        bHelp_->setAutoDefault(false);
        connect(bHelp_, &QPushButton::clicked, this,
                [this] { platform::ui::RunGuarded(services_.Dialogs, [this] { HelpClick(); }); });
    }
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus. With it off, Enter goes to OK even while Cancel is focused.
    OKBtn_->setAutoDefault(false);
    CancelBtn_->setAutoDefault(false);
    OKBtn_->setDefault(true);
    connect(OKBtn_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Ok)); });
    connect(CancelBtn_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Cancel)); });
}

// The layout has no parent yet, so the caller must add it to one of its own. The leading stretch
// pushes the buttons right, and a dialog without Help simply gets two.
QHBoxLayout* ImportOptionDialog::ButtonRow() const {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : {OKBtn_, CancelBtn_, bHelp_})
        if (button != nullptr) row->addWidget(button);
    return row;
}

QVBoxLayout* ImportOptionDialog::ButtonColumn() const {
    auto* column = new QVBoxLayout;
    for (QPushButton* button : {OKBtn_, CancelBtn_, bHelp_})
        if (button != nullptr) column->addWidget(button);
    // Here the stretch comes last, so spare height gathers below the buttons and they stay at the
    // top.
    column->addStretch(1);
    return column;
}

LinkLabel* ImportOptionDialog::MakeFileLabel(QWidget& owner, const char* name, int minChars,
                                             std::function<void()> click) {
    auto* label = platform::ui::Named(new LinkLabel(&owner), name);
    // Measured in the font the label has now: 40 characters of 6 pixels on average give at least
    // 240 pixels. A later font change does not adjust it.
    if (minChars > 0) label->setMinimumWidth(minChars * label->fontMetrics().averageCharWidth());
    // The callback holds the dialog, so the label must not outlive it; an owner inside the dialog
    // ensures that.
    label->OnClick = [this, click = std::move(click)] { platform::ui::RunGuarded(services_.Dialogs, click); };
    return label;
}

void ImportOptionDialog::ShowInFull(std::string_view text, std::string_view caption) const {
    // OK (buttons 1), the first button the default (0), information (2).
    datamodel::ShowMessageBox(services_.Dialogs, text, caption, 1, 0, 2);
}

void ImportOptionDialog::CentreAndBeep() {
    CentreOnScreen(*this, services_.Screen);
    services_.Dialogs.Beep(platform::ui::DialogBeep::Default);
}

void ImportOptionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window. Running FormShow again then would repeat the dialog's setup in the middle of its
    // use.
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    FormShow();
}

void ImportOptionDialog::keyPressEvent(QKeyEvent* event) {
    // Without a Help button F1 falls through to QDialog like other keys, which also keeps Escape
    // and Enter working.
    if (event->key() == Qt::Key_F1 && bHelp_ != nullptr) {
        platform::ui::RunGuarded(services_.Dialogs, [this] { HelpClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- Help topics, centring, numbers ----------------------------------------------

void SetHelpContext(QWidget& widget, int32_t topic) {
    widget.setProperty(import_dialog_parts::kHelpContextProperty, topic);
}

// Climbs from the widget through its parents, treating an unset topic and 0 alike. An edit without
// a topic in a dialog with topic 120 answers 120. The climb does not stop at the dialog but goes
// on to its parent window.
int32_t HelpContextOf(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant topic = widget->property(import_dialog_parts::kHelpContextProperty);
        if (topic.isValid() && topic.toInt() != 0) return topic.toInt();
    }
    return 0;
}

void CentreOnScreen(QWidget& window, platform::ui::ScreenProbe& screen) {
    const platform::ui::ScreenProfile profile = screen.Primary();
    const QRect frame = window.frameGeometry();
    // Half the space left over goes on each side: a 400-pixel frame on a 1920-pixel screen starts
    // at 760. The size is read at the call, so lay out the window first. A frame larger than the
    // screen gets a negative position.
    window.move((profile.Width - frame.width()) / 2, (profile.Height - frame.height()) / 2);
}

QLabel* MakePlainLabel(QWidget& owner, const char* name, std::string_view caption) {
    auto* label = platform::ui::Named(new QLabel(platform::ui::ToQString(caption), &owner), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// With 30 characters of 7 pixels the text is cut to 210 pixels, keeping the start of the path and
// the file name. The label then holds only the shortened text, so the caller must keep the full
// path itself.
void ShowElidedPath(QLabel& label, std::string_view path, int chars) {
    const int width = chars * label.fontMetrics().averageCharWidth();
    label.setText(label.fontMetrics().elidedText(platform::ui::PathToQString(path), Qt::ElideMiddle, width));
}

// The whole trimmed text must be one number: " 42 " gives 42 and "-5" gives -5, while "1,200",
// "12a", "+5", an empty label and a value too large for 64 bits all give the fallback.
int64_t LabelNumber(const QLabel& label, int64_t fallback) {
    const std::string text = platform::ui::FromQString(label.text().trimmed());
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || at != end) return fallback;
    return value;
}

} // namespace formkit
