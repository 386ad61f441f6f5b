// Hint texts of controls (see hint_text.h).
#include "shell/hint_text.h"

#include <QAction>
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
    widget.setProperty(kHintTextProperty, QString::fromStdString(std::string(hint)));
    widget.setToolTip(QString::fromStdString(ShownHint(hint)));
    widget.setStatusTip(QString::fromStdString(LongHint(hint)));
}

void SetHint(QAction& action, std::string_view hint) {
    action.setProperty(kHintTextProperty, QString::fromStdString(std::string(hint)));
    action.setToolTip(QString::fromStdString(ShownHint(hint)));
    action.setStatusTip(QString::fromStdString(LongHint(hint)));
}

std::string Hint(const QWidget& widget) { return widget.property(kHintTextProperty).toString().toStdString(); }

std::string Hint(const QAction& action) { return action.property(kHintTextProperty).toString().toStdString(); }

} // namespace shell
