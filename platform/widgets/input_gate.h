// InputGate: while it lives, the user's input (clicks, keys, typing,
// shortcuts, the wheel, close requests) to the program's windows is
// dropped; only one widget, what it holds, and the windows that open while
// the gate lives (the question its own Cancel asks) get it. The open widget
// is a whole window (a progress window) or one button of a window (a print
// dialog's Cancel, whose other controls then get nothing either); a gate
// with no open widget keeps the input but close requests out of every
// window shown when it was made. A long run holds one around each pass of the event loop it lets
// through, so that its Cancel works while no other command can start inside
// the run; a form window holds one with no open widget for as long as one
// of its commands runs, so that nothing the user does reaches it or the
// main window before the command is over. Paint, timers and the program's
// own events are let through. A shortcut goes to the window its item or
// key belongs to (a menu's item to the window that holds the menu).
//
// Qt's user-interface thread only; a QApplication must exist, and the
// window must outlive the gate.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QEvent;
class QWindow;

namespace platform::ui {

class InputGate final : public QObject {
public:
    // Installs the gate: the windows shown now, but `open` and what it
    // holds, get no input.
    explicit InputGate(QWidget& open);
    // Installs the gate with no open widget: none of the windows shown now
    // gets input; those shown later do. It keeps no close request out: what
    // holds it closes windows of its own (a form window's Exit, a log shown
    // before), which the window system cannot tell from its own request,
    // while a window a modal one blocks takes no close request of the
    // window system's and a gate of a run's pass keeps every close out.
    InputGate();
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // Whether `type` is the user's input that the gate keeps out.
    static bool IsUserInput(int type) noexcept;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Install();
    bool IsClosed(QObject* watched) const;
    bool IsClosedWidget(const QWidget& widget) const;

    // nullptr: no widget is open.
    QWidget* open_ = nullptr;
    // Whether a close request to a window shown before passes.
    bool closesPass_ = false;
    // The program's windows that were up when the gate was made.
    std::vector<QPointer<QWidget>> closed_;
};

// Runs the pending events once behind a gate open to `open` alone: what a
// long run calls between its steps so that its Cancel (and painting and
// timers) works while no other control or window takes a click.
void LetEventsThrough(QWidget& open);

} // namespace platform::ui
