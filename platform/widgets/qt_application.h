// QtApplication: the application service over Qt's event loop. Terminate
// asks the running event loop to end (the program's Run then returns and
// the windows are freed in order); Halt leaves the process with its exit
// code. Qt's user-interface thread only.
//
// QtGuardedApplication: the program's Qt application object. Every event
// of every window reaches its handler through its notify, so that an
// exception leaving a handler (a menu command, a button, a timer) ends
// there: the silent platform::EAbort is dropped, any other exception is
// shown with its message in the error dialog of the dialog service, and
// the message loop goes on with the next event.
//
// GuardedHandler / RunGuarded: the same guard around one command, for the
// windows' own connections. Qt's code is not built to be unwound: an error
// that ends at the command does not pass through Qt's frames (which would
// leave what they hold behind), so commands are connected through it and
// notify stays the last resort.
#pragma once

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <utility>

namespace platform::ui {

class QtApplication final : public Application {
public:
    void Terminate() override;
    bool Terminated() const override { return terminated_; }
    void Halt(int exitCode) override;

private:
    bool terminated_ = false;
};

// Shows the exception being handled as an error of an event handler
// through `dialogs`: nothing for platform::EAbort, the message in the error
// dialog for any other exception (a fixed text for one that is not a
// std::exception). Call it inside a catch block.
void ShowEventHandlerError(Dialogs& dialogs) noexcept;

// Runs `deliver` (the delivery of one event) and returns its result; an
// exception leaving it is shown by ShowEventHandlerError and the event
// counts as not handled (false).
bool DeliverGuarded(Dialogs& dialogs, const std::function<bool()>& deliver) noexcept;

// Runs `handler` now; an exception leaving it is shown by
// ShowEventHandlerError and ends here.
template <class Handler>
void RunGuarded(Dialogs& dialogs, Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowEventHandlerError(dialogs);
    }
}

// `handler` wrapped for a connection (any signal arguments are passed on):
// an exception leaving it is shown by ShowEventHandlerError through
// `dialogs` (which must outlive the connection) and ends there.
template <class Handler>
auto GuardedHandler(Dialogs& dialogs, Handler handler) {
    return [&dialogs, handler = std::move(handler)](auto&&... arguments) mutable noexcept {
        RunGuarded(dialogs, [&] { handler(std::forward<decltype(arguments)>(arguments)...); });
    };
}

// The errors that reach the application object are shown in a message box
// of its own dialog service (made once Qt runs), or of `errors` when given
// (which must outlive the application).
class QtGuardedApplication final : public QApplication {
public:
    QtGuardedApplication(int& argc, char** argv);
    QtGuardedApplication(int& argc, char** argv, Dialogs& errors);
    ~QtGuardedApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<Dialogs> ownErrors_;
    Dialogs* errors_;
};

} // namespace platform::ui
