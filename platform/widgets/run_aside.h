// A step of a long run that cannot stop half way and holds no window (the
// commit of the run's transaction), run on a thread of its own while the
// user-interface thread waits for it and lets the pending events through
// every few milliseconds behind an InputGate open to the run's progress
// window: the program keeps painting and its timers run, no command of the
// user's can start, and the window's own controls get their input (the
// caller turns its Cancel off meanwhile).
//
//   cancel.setEnabled(false);
//   RunAsideBehind(progressWindow, [&] { database.Commit(true); });
//
// Qt's user-interface thread only; `work` touches no window, only what it
// alone uses or what a lock of its own guards.
#pragma once

#include <functional>

class QWidget;

namespace platform::ui {

// Runs `work` aside (see the top of the file) and waits for its end; what
// `work` raises passes on once it ended.
void RunAsideBehind(QWidget& window, const std::function<void()>& work);

} // namespace platform::ui
