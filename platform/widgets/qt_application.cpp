// The application service over Qt's event loop and the program's guarded
// Qt application (see qt_application.h).
#include "platform/widgets/qt_application.h"

#include "platform/base/exception.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_dialogs.h"

#include <QCoreApplication>

#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace platform::ui {

namespace {

// What the error dialog says for an exception that carries no message.
constexpr std::string_view kUnknownEventError = "An unexpected error occurred";

} // namespace

void QtApplication::Terminate() {
    terminated_ = true;
    // Also before the loop runs: quit is queued and ends it at once.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void QtApplication::Halt(int exitCode) { std::exit(exitCode); }

void ShowEventHandlerError(Dialogs& dialogs) noexcept {
    std::string message;
    try {
        throw;
    } catch (const EAbort&) {
        // The user has been told already.
        return;
    } catch (const std::exception& error) {
        try {
            message = error.what();
        } catch (...) {
        }
    } catch (...) {
    }
    if (message.empty()) message = std::string(kUnknownEventError);
    try {
        dialogs.ShowMessageBox(MessageDialog(DialogType::Error, std::move(message), DialogButtons::Ok));
    } catch (...) {
        // The error dialog itself failed: the loop goes on regardless.
    }
}

bool DeliverGuarded(Dialogs& dialogs, const std::function<bool()>& deliver) noexcept {
    try {
        return deliver();
    } catch (...) {
        ShowEventHandlerError(dialogs);
        return false;
    }
}

QtGuardedApplication::QtGuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv), ownErrors_(std::make_unique<QtDialogs>()), errors_(ownErrors_.get()) {}

QtGuardedApplication::QtGuardedApplication(int& argc, char** argv, Dialogs& errors)
    : QApplication(argc, argv), errors_(&errors) {}

QtGuardedApplication::~QtGuardedApplication() = default;

bool QtGuardedApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverGuarded(*errors_, [&] { return QApplication::notify(receiver, event); });
}

} // namespace platform::ui
