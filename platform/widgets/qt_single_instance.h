// Bringing the first copy's main window forward when a later copy starts:
// watches the single-instance lock's socket with Qt's event loop and, for
// each request, brings the window back from minimised to the state it had
// before (normal or maximised), raises and activates it. Qt's
// user-interface thread only.
#pragma once

#include <memory>

class QSocketNotifier;
class QWidget;

namespace platform::ui {

class SingleInstanceLock;

// Restores `window` to its normal or maximised state when minimised, and
// brings it to the front.
void BringWindowForward(QWidget& window);

// Serves `lock`'s requests from the event loop with BringWindowForward on
// `window`, for as long as the returned watcher lives (it must not outlive
// the lock or the window). A lock without a socket gives a watcher that
// never fires.
std::unique_ptr<QSocketNotifier> WatchSingleInstance(SingleInstanceLock& lock, QWidget& window);

} // namespace platform::ui
