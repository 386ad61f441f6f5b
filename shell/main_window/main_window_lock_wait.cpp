// TqlMain's notice of a save that waits for another user's lock on the year
// database (see main_window.h and lock_wait_box.h): the data module's lock
// wait shows it after half a second, polls its Cancel between the engine's
// attempts and hides it when the wait is over.
#include "shell/main_window/main_window.h"

#include <QTimer>

namespace shell {

void TqlMain::ShowLockWait(std::string_view text) {
    if (lockWaitBox_ == nullptr) {
        // The message timer's jobs reach the database, which the waiting
        // save is in the middle of.
        lockWaitTimerRan_ = timer1_ != nullptr && timer1_->isActive();
        if (lockWaitTimerRan_) timer1_->stop();
        lockWaitBox_ = std::make_unique<TLockWaitBox>(this);
    }
    lockWaitBox_->ShowWaiting(text);
}

bool TqlMain::PollLockWaitCancel() { return lockWaitBox_ != nullptr && lockWaitBox_->Poll(); }

void TqlMain::HideLockWait() {
    if (lockWaitBox_ == nullptr) return;
    lockWaitBox_->hide();
    lockWaitBox_.reset();
    if (lockWaitTimerRan_ && timer1_ != nullptr) timer1_->start();
    lockWaitTimerRan_ = false;
}

} // namespace shell
