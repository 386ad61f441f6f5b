// The active sessions file: one locked byte per connected slot (see
// active_sessions_file.h).
#include "engine/storage/disk/active_sessions_file.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/disk/system_files_errors.h"
#include "engine/storage/file/retry_with_sleep.h"
#include "engine/storage/format/lock_byte_map.h"
#include "engine/storage/format/page_types.h"

#include <algorithm>

namespace zod {

namespace {

// Hands out connection slots as byte locks on an internal file. CreateSessionsFile returns the
// start page that OpenSessionsFile later needs, and opening sets the file and slot count shared by
// the slot operations. These pass their work as a lambda to UnderFileLock, which waits for the
// file lock, runs the work and releases the lock whether the work returns or throws. Slot locks
// taken inside outlive the file lock, and the number Connect returns is what Disconnect must be
// given.
[[noreturn]] void RaiseUnlockFailed(int32_t code) { throw EZODException(code, "Cannot unlock sessions file"); }

int32_t SlotPosition(int32_t slot) { return static_cast<int32_t>(SessionSlotPosition(slot)); }

} // namespace

TZODActiveSessionsFile::TZODActiveSessionsFile(TZODPageManager& pageManager, TZODDirectPageAccess& direct,
                                               platform::Clock& clock)
    : pageManager_(pageManager), direct_(direct), clock_(clock) {}

TZODInternalDBDirectAccessFile& TZODActiveSessionsFile::File(const char* operation) {
    if (file_ == nullptr) {
        throw EZODException::CreateFmt(kErrDirectFileClosed,
                                       "Cannot perform this operation (%s) on closed internal file", operation);
    }
    return *file_;
}

template <typename Work>
auto TZODActiveSessionsFile::UnderFileLock(const char* operation, int32_t unlockError, Work work) {
    // Comes before the lock attempt, so a closed object raises at once instead of after the
    // retries.
    auto& file = File(operation);
    // Goes on without the lock when it never comes, as every process does.
    const bool locked = RetryWithSleep(
        kLockRetryTries, kLockRetrySleepMs, [&] { return file.LockFile(); }, clock_);
    try {
        // Held until the lock is released, so work must return a value; lambdas with nothing to
        // report return true.
        auto result = work(file);
        if (locked && !file.UnlockFile()) RaiseUnlockFailed(unlockError);
        return result;
    } catch (...) {
        if (locked && !file.UnlockFile()) RaiseUnlockFailed(unlockError);
        throw;
    }
}

int32_t TZODActiveSessionsFile::CreateSessionsFile(int32_t slotCount) {
    TZODInternalDBDirectAccessFile file(pageManager_, direct_, ptActiveSessionList);
    file.CreateInternalFile(slotCount);
    slotCount_ = slotCount;
    return file.StartPageNo();
}

void TZODActiveSessionsFile::OpenSessionsFile(int32_t startPageNo) {
    // Opened through a local pointer: if Open raises, a file already held and its slot count stay
    // as they were.
    auto file = std::make_unique<TZODInternalDBDirectAccessFile>(pageManager_, direct_, ptActiveSessionList);
    file->Open(startPageNo);
    slotCount_ = std::min(file->GetSize(), file->FileSize());
    file_ = std::move(file);
}

// slotCount_ keeps its last value; File is what stops later operations.
void TZODActiveSessionsFile::CloseSessionsFile() { file_.reset(); }

int32_t TZODActiveSessionsFile::Connect() {
    if (!pageManager_.MultiUser()) return 0;
    return UnderFileLock("Connect", kErrSessionsUnlockConnect, [&](TZODInternalDBDirectAccessFile& file) {
        // The lowest free slot wins: with slots 0 and 1 held, both LockByte calls fail and 2 is
        // returned. A count of 0 goes straight to the error.
        for (int32_t slot = 0; slot < slotCount_; ++slot) {
            if (file.LockByte(SlotPosition(slot))) return slot;
        }
        throw EZODException(kErrSessionsNoFreeSlot,
                            "Cannot connect session. Maximum connections quantity exceeded or database is open in "
                            "single-user mode");
    });
}

void TZODActiveSessionsFile::Disconnect(int32_t slot) {
    if (!pageManager_.MultiUser()) return;
    UnderFileLock("Disconnect", kErrSessionsUnlockDisconnect, [&](TZODInternalDBDirectAccessFile& file) {
        // The range test comes first, so with 10 slots, -1 and 10 raise without reaching
        // UnlockByte.
        if (slot < 0 || slot >= slotCount_ || !file.UnlockByte(SlotPosition(slot))) {
            throw EZODException(kErrSessionsDisconnect, "Cannot disconnect session");
        }
        return true;
    });
}

bool TZODActiveSessionsFile::LockAllSlots() {
    return UnderFileLock("LockAllSlots", kErrSessionsUnlockLockAll, [&](TZODInternalDBDirectAccessFile& file) {
        if (file.IsRegionLocked(0, slotCount_)) return false;
        for (int32_t slot = 0; slot < slotCount_; ++slot) {
            // If slot 3 fails, slots 0 to 2 are released and slot 3 is left alone.
            if (!file.LockByte(SlotPosition(slot))) {
                // Someone took a slot after all: give back what was taken.
                for (int32_t taken = 0; taken < slot; ++taken) file.UnlockByte(SlotPosition(taken));
                return false;
            }
        }
        return true;
    });
}

void TZODActiveSessionsFile::UnlockAllSlots() {
    UnderFileLock("UnlockAllSlots", kErrSessionsUnlockUnlockAll, [&](TZODInternalDBDirectAccessFile& file) {
        // The answer of UnlockByte is ignored, so a slot that was not held does not stop the loop.
        for (int32_t slot = 0; slot < slotCount_; ++slot) file.UnlockByte(SlotPosition(slot));
        return true;
    });
}

} // namespace zod
