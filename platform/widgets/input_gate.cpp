// The gate that keeps the user's input from the program's other windows
// (see input_gate.h).
#include "platform/widgets/input_gate.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWindow>

#include <algorithm>

namespace platform::ui {

namespace {

// The widget that stands for `widget` when input reaches it: what a popup
// (a menu, a list dropped down), a window of its own, holds stands for
// the widget that opened the popup.
const QWidget& InputGateHolder(const QWidget& widget) {
    const QWidget* holder = &widget;
    while (holder->window()->windowType() == Qt::Popup && holder->window()->parentWidget() != nullptr)
        holder = holder->window()->parentWidget();
    return *holder;
}

// The nearest widget among `object` and its parents; nullptr when none is.
const QWidget* InputGateParentWidget(const QObject* object) {
    for (; object != nullptr; object = object->parent())
        if (object->isWidgetType()) return static_cast<const QWidget*>(object);
    return nullptr;
}

} // namespace

InputGate::InputGate(QWidget& open) : open_(&open) { Install(); }

InputGate::InputGate() : closesPass_(true) { Install(); }

void InputGate::Install() {
    // The open widget's own window is closed too: what it holds but the
    // open widget gets nothing (when the open widget is that window, all
    // it holds is open).
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) closed_.emplace_back(top);
    QCoreApplication::instance()->installEventFilter(this);
}

InputGate::~InputGate() { QCoreApplication::instance()->removeEventFilter(this); }

bool InputGate::IsUserInput(int type) noexcept {
    switch (static_cast<QEvent::Type>(type)) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type())) return false;
    if (event->type() == QEvent::Close && closesPass_) return false;
    if (!IsClosed(watched)) return false;
    // A close request left accepted would still close the window.
    if (event->type() == QEvent::Close) event->ignore();
    return true;
}

bool InputGate::IsClosed(QObject* watched) const {
    if (auto* widget = qobject_cast<QWidget*>(watched)) return IsClosedWidget(*widget);
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        // The open widget's window passes its input on to its widgets,
        // which are told apart above.
        if (open_ != nullptr && window == open_->window()->windowHandle()) return false;
        for (const QPointer<QWidget>& closed : closed_)
            if (closed != nullptr && closed->windowHandle() == window) return true;
        return false;
    }
    // A shortcut reaches its item (an action) or its key (QShortcut)
    // directly: it belongs to the window of the widgets that show the item,
    // or of the widget that holds it.
    std::vector<const QWidget*> holders;
    if (const auto* action = qobject_cast<const QAction*>(watched)) {
        for (const QObject* shown : action->associatedObjects())
            if (shown->isWidgetType()) holders.push_back(static_cast<const QWidget*>(shown));
    }
    if (holders.empty()) holders.push_back(InputGateParentWidget(watched));
    holders.erase(std::remove(holders.begin(), holders.end(), nullptr), holders.end());
    // Not a window's: not input to keep out.
    if (holders.empty()) return false;
    return std::all_of(holders.begin(), holders.end(),
                       [this](const QWidget* holder) { return IsClosedWidget(*holder); });
}

bool InputGate::IsClosedWidget(const QWidget& widget) const {
    const QWidget& holder = InputGateHolder(widget);
    if (open_ != nullptr && (&holder == open_ || open_->isAncestorOf(&holder))) return false;
    const QWidget* top = holder.window();
    return std::any_of(closed_.begin(), closed_.end(),
                       [top](const QPointer<QWidget>& closed) { return closed == top; });
}

void LetEventsThrough(QWidget& open) {
    const InputGate gate(open);
    QCoreApplication::processEvents();
}

} // namespace platform::ui
