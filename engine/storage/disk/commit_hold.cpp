// TZODCommitHold: the header lock of a database file held from the
// constructor to the destructor (see commit_hold.h).
#include "engine/storage/disk/commit_hold.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_page_manager_errors.h"
#include "engine/storage/file/retry_with_sleep.h"

namespace zod {

TZODCommitHold::TZODCommitHold(const std::string& fileName, const TZODPassword& password,
                               platform::FileSystem& files, platform::Clock& clock)
    : pages_(files, clock) {
    bool multiUser = true;
    bool needsRepair = false;
    bool readOnly = false;
    pages_.Open(fileName, password, multiUser, false, needsRepair, readOnly);
    if (!RetryWithSleep(kLockRetryTries, kLockRetrySleepMs, [this] { return pages_.LockHeader(); }, clock)) {
        pages_.Close();
        throw EZODException(kErrDiskOpenLocked, "Database is locked");
    }
}

TZODCommitHold::~TZODCommitHold() {
    try {
        pages_.UnlockHeader();
    } catch (...) {
    }
    pages_.Close();
}

} // namespace zod
