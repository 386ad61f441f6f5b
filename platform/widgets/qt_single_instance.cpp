// The first copy's reaction to a later start, on Qt's event loop (see
// qt_single_instance.h).
#include "platform/widgets/qt_single_instance.h"

#include "platform/ui/single_instance.h"

#include <QSocketNotifier>
#include <QWidget>

namespace platform::ui {

void BringWindowForward(QWidget& window) {
    // Only the minimised flag goes: a window minimised from its maximised
    // state keeps the maximised flag and comes back maximised, and a
    // maximised window that was merely covered stays maximised.
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

std::unique_ptr<QSocketNotifier> WatchSingleInstance(SingleInstanceLock& lock, QWidget& window) {
    lock.SetBringForwardHandler([&window] { BringWindowForward(window); });
    auto notifier = std::make_unique<QSocketNotifier>(lock.ListenHandle(), QSocketNotifier::Read);
    notifier->setEnabled(lock.ListenHandle() >= 0);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [&lock] { lock.ServeRequests(); });
    return notifier;
}

} // namespace platform::ui
