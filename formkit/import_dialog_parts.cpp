// The pieces the import option dialogs share (see import_dialog_parts.h).
#include "formkit/import_dialog_parts.h"

#include "platform/ui/screen_profile.h"
#include "platform/ui/services.h"
#include "platform/widgets/qt_text.h"
#include "shell/main_window.h"

#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QVariant>

#include <charconv>
#include <string>

namespace formkit {
namespace import_dialog_parts {
namespace {

// The dynamic property that holds a control's help topic.
constexpr const char* kHelpContextProperty = "qyHelpContext";

} // namespace
} // namespace import_dialog_parts

ImportDialogServices ImportDialogServicesOf(const platform::ui::Services& desktop, shell::TqlMain& main) {
    return ImportDialogServices{
        .Dialogs = desktop.dialogs,
        .Screen = desktop.screen,
        .MainWindow = main,
        .ShowHelp = [&main](int32_t topic) { main.ShowHelpContext(topic); },
    };
}

// ---- LinkLabel -----------------------------------------------------------------

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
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

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

// ---- LabelBlinker --------------------------------------------------------------

LabelBlinker::LabelBlinker(QLabel& label, int halfPeriodMs) : QObject(&label), label_(label) {
    timer_ = new QTimer(this);
    timer_->setInterval(halfPeriodMs);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void LabelBlinker::Start() {
    lit_ = true;
    Paint();
    timer_->start();
}

void LabelBlinker::Stop() {
    timer_->stop();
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
        palette.setColor(QPalette::WindowText, label_.parentWidget() != nullptr
                                                   ? label_.parentWidget()->palette().color(QPalette::WindowText)
                                                   : QPalette().color(QPalette::WindowText));
    } else {
        palette.setColor(QPalette::WindowText, Qt::transparent);
    }
    label_.setPalette(palette);
}

// ---- Help topics, centring, numbers ----------------------------------------------

void SetHelpContext(QWidget& widget, int32_t topic) {
    widget.setProperty(import_dialog_parts::kHelpContextProperty, topic);
}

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
    window.move((profile.Width - frame.width()) / 2, (profile.Height - frame.height()) / 2);
}

int64_t LabelNumber(const QLabel& label, int64_t fallback) {
    const std::string text = platform::ui::FromQString(label.text().trimmed());
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || at != end) return fallback;
    return value;
}

} // namespace formkit
