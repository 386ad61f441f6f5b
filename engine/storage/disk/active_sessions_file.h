// TZODActiveSessionsFile: the connection slots of a database, a direct-access
// internal file (page type 5) of one byte per slot. The byte values are never
// used: slot n is in use while byte n is locked by some process, and a
// connection holds its slot's byte from Connect to Disconnect (a process
// that ends drops its locks, which frees its slots). Every operation first
// waits for the file's file lock (the first byte of its first page), which
// serializes slot searches between processes.
//
// Single-user files (the page cache's MultiUser false) connect as slot 0
// without any lock; single-user access to a multi-user file takes all slots
// at once (LockAllSlots).
//
// The page cache, the direct access and the clock are borrowed and must
// outlive the object. Thread safety: none; the disk database serializes its
// use.
#pragma once

#include "engine/storage/disk/direct_page_access.h"
#include "engine/storage/disk/internal_direct_file.h"
#include "engine/storage/pages/page_manager.h"
#include "platform/clock/clock.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zod {

class TZODActiveSessionsFile {
public:
    // A closed object.
    TZODActiveSessionsFile(TZODPageManager& pageManager, TZODDirectPageAccess& direct,
                           platform::Clock& clock = platform::CurrentClock());
    TZODActiveSessionsFile(const TZODActiveSessionsFile&) = delete;
    TZODActiveSessionsFile& operator=(const TZODActiveSessionsFile&) = delete;

    // Creates a file of `slotCount` bytes under session -2 and answers its
    // first page; the object stays closed (open it once session -2's changes
    // are applied). SlotCount := slotCount. The page cache's errors.
    int32_t CreateSessionsFile(int32_t slotCount);
    // Opens the file at `startPageNo`; SlotCount := the smaller of its
    // stored size and its FileSize. The direct file's errors.
    void OpenSessionsFile(int32_t startPageNo);
    void CloseSessionsFile();
    bool IsOpen() const { return file_ != nullptr; }
    int32_t SlotCount() const { return slotCount_; }

    // A free slot, whose byte stays locked for the connection; 0 without
    // any lock on a single-user file. Raises 20094 "Cannot connect session.
    // Maximum connections quantity exceeded or database is open in
    // single-user mode" when every slot is held, 20093 "Cannot unlock
    // sessions file" when the file lock cannot be released.
    int32_t Connect();
    // Releases the slot's byte (multi-user files only). Raises 20095
    // "Cannot disconnect session" when it was not held, 20096 for the file
    // lock.
    void Disconnect(int32_t slot);
    // Takes every slot when no slot is held by anybody; answers whether it
    // did (a slot that could not be taken after all releases the ones
    // taken). Raises 20240 for the file lock.
    bool LockAllSlots();
    // Releases every slot byte, whether held or not. Raises 20241 for the
    // file lock.
    void UnlockAllSlots();

private:
    TZODInternalDBDirectAccessFile& File(const char* operation);
    // Runs `work` between waiting for the file lock (up to 4500 × 20 ms) and
    // releasing it; the release is made only when the lock was obtained, and
    // its failure raises `unlockError`, also after an error of `work`.
    template <typename Work>
    auto UnderFileLock(const char* operation, int32_t unlockError, Work work);

    TZODPageManager& pageManager_;
    TZODDirectPageAccess& direct_;
    platform::Clock& clock_;
    std::unique_ptr<TZODInternalDBDirectAccessFile> file_;
    int32_t slotCount_ = 0;
};

} // namespace zod
