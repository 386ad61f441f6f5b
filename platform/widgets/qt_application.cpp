// The application service over Qt's event loop (see qt_application.h).
#include "platform/widgets/qt_application.h"

#include <QCoreApplication>

#include <cstdlib>

namespace platform::ui {

void QtApplication::Terminate() {
    terminated_ = true;
    // Also before the loop runs: quit is queued and ends it at once.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void QtApplication::Halt(int exitCode) { std::exit(exitCode); }

} // namespace platform::ui
