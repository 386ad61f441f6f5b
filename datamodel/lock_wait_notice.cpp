// The notice of a record change that waits for another process's lock (see
// lock_wait_notice.h).
#include "datamodel/lock_wait_notice.h"

#include "datamodel/main_window_services.h"
#include "datamodel/session_presence.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace datamodel {

std::string LockWaitHolderText(std::string_view databaseFile, std::string_view ownGuid) {
    std::vector<std::string> names;
    for (const SessionPresenceOwner& owner : RunningSessionsBeside(databaseFile, ownGuid)) {
        if (owner.User.empty() && owner.Machine.empty()) continue;
        if (owner.Machine.empty()) names.push_back(owner.User);
        else if (owner.User.empty()) names.push_back("a user on " + owner.Machine);
        else names.push_back(owner.User + " on " + owner.Machine);
    }
    if (names.empty()) return "another user";
    std::sort(names.begin(), names.end());
    std::string text = names.front();
    for (size_t i = 1; i < names.size(); ++i) text += (i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

std::string LockWaitMessage(std::string_view holders) {
    return "Waiting for " + std::string(holders) + " to finish their work...";
}

TLockWaitNotice::TLockWaitNotice(MainWindowServices& mainWindow, std::function<std::string()> holders)
    : mainWindow_(mainWindow), holders_(std::move(holders)) {}

bool TLockWaitNotice::StillWaiting(uint32_t waitedMs) {
    if (!waiting_) {
        // A new wait: the Cancel of an earlier one is not this one's.
        waiting_ = true;
        cancelled_ = false;
    }
    if (cancelled_) return false;
    if (!shown_) {
        if (waitedMs < kLockWaitNoticeDelayMs) return true;
        mainWindow_.ShowLockWait(LockWaitMessage(holders_ ? holders_() : std::string("another user")));
        shown_ = true;
    }
    if (mainWindow_.PollLockWaitCancel()) cancelled_ = true;
    return !cancelled_;
}

void TLockWaitNotice::WaitOver() {
    waiting_ = false;
    if (!shown_) return;
    shown_ = false;
    mainWindow_.HideLockWait();
}

bool TLockWaitNotice::TakeCancelled() { return std::exchange(cancelled_, false); }

} // namespace datamodel
