// The hint filter of one window's controls (see control_hints.h).
#include "shell/control_hints.h"

#include "shell/hint_text.h"

#include <QEvent>
#include <QToolTip>
#include <QWidget>

#include <utility>

namespace shell {

ControlHints::ControlHints(datamodel::ProgramValues& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences) {}

void ControlHints::Watch(QWidget& control) {
    // Installing again keeps one filter (Qt moves it to the front).
    control.installEventFilter(this);
}

void ControlHints::AddBuilder(QWidget& control, BuildWhen when, std::function<void()> build) {
    Watch(control);
    if (when == BuildWhen::MouseEntersOrMoves) control.setMouseTracking(true);
    const QObject* key = &control;
    if (!builders_.contains(key))
        QObject::connect(&control, &QObject::destroyed, this, [this, key] { builders_.erase(key); });
    builders_[key] = Builder{when, std::move(build)};
}

bool ControlHints::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ToolTip && watched->isWidgetType()) return ShowBalloon(*static_cast<QWidget*>(watched));
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        const auto found = builders_.find(watched);
        if (found != builders_.end() && (type == QEvent::Enter || found->second.When == BuildWhen::MouseEntersOrMoves)) {
            ++builds_;
            // A copy: the builder may replace builders.
            const std::function<void()> build = found->second.Build;
            build();
        }
    }
    return false;
}

bool ControlHints::ShowBalloon(QWidget& control) {
    if (!preferences_.PrefHintsEnabled || !control.isEnabled()) {
        QToolTip::hideText();
        return true;
    }
    if (control.toolTip().isEmpty()) return false;
    // A corner beyond the last one is the last one, also in the preference
    // itself.
    uint8_t& corner = preferences_.PrefHintCorner;
    if (corner > 3) corner = 3;
    const QRect area(control.mapToGlobal(QPoint(0, 0)), control.size());
    SetHintDelays(preferences_.PrefHintShowDelay, preferences_.PrefHintHideDelay);
    QToolTip::showText(HintBalloonPosition(area, corner), control.toolTip(), &control, QRect(), HintHideDelayMs());
    return true;
}

} // namespace shell
