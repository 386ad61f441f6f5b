// Hint texts of controls (see hint_text.h).
#include "shell/hint_text.h"

#include "platform/widgets/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QProxyStyle>
#include <QVariant>
#include <QWidget>

namespace shell {
namespace {

constexpr const char* kHintTextProperty = "quilloryHint";

} // namespace

std::string ShortHint(std::string_view hint) {
    const auto bar = hint.find('|');
    return std::string(bar == std::string_view::npos ? hint : hint.substr(0, bar));
}

std::string LongHint(std::string_view hint) {
    const auto bar = hint.find('|');
    return bar == std::string_view::npos ? std::string() : std::string(hint.substr(bar + 1));
}

std::string ShownHint(std::string_view hint) {
    std::string text = ShortHint(hint);
    for (char& c : text)
        if (c == '~') c = '\n';
    return text;
}

void SetHint(QWidget& widget, std::string_view hint) {
    widget.setProperty(kHintTextProperty, platform::ui::ToQString(hint));
    widget.setToolTip(platform::ui::ToQString(ShownHint(hint)));
    widget.setStatusTip(platform::ui::ToQString(LongHint(hint)));
}

void SetHint(QAction& action, std::string_view hint) {
    action.setProperty(kHintTextProperty, platform::ui::ToQString(hint));
    action.setToolTip(platform::ui::ToQString(ShownHint(hint)));
    action.setStatusTip(platform::ui::ToQString(LongHint(hint)));
}

std::string Hint(const QWidget& widget) { return platform::ui::FromQString(widget.property(kHintTextProperty).toString()); }

std::string Hint(const QAction& action) { return platform::ui::FromQString(action.property(kHintTextProperty).toString()); }

namespace {

int32_t hintShowDelayMs = 1000;
int32_t hintHideDelayMs = 30000;

// The application's style with the program's wake-up delay of balloons.
class HintDelayStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay) return hintShowDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QPoint HintBalloonPosition(const QRect& control, uint8_t corner) {
    switch (corner) {
    case 0: return control.bottomLeft();
    case 1: return control.bottomRight();
    case 2: return control.topLeft();
    default: return control.topRight();
    }
}

void SetHintDelays(int32_t showDelaySeconds, int32_t hideDelaySeconds) {
    hintShowDelayMs = showDelaySeconds * 1000;
    hintHideDelayMs = hideDelaySeconds * 1000;
    // The application owns its style; the proxy reads the delays above, so
    // it is installed once.
    if (dynamic_cast<HintDelayStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new HintDelayStyle);
}

int32_t HintShowDelayMs() { return hintShowDelayMs; }
int32_t HintHideDelayMs() { return hintHideDelayMs; }

} // namespace shell
