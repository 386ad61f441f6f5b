// TZODDatabaseFile: the one object through which the storage engine touches
// a database file. It opens and creates the file through the file seam
// (platform/files/file.h), reads and writes byte ranges at 64-bit positions
// through a file pointer of its own, sets and reads the size, flushes, and
// takes and releases byte-range locks.
//
// Failures of the system are retried once after re-opening the handle if it
// broke (ReopenIfBroken), then raised as EZODException naming the file, the
// position and the system's error text (codes in database_file_errors.h).
// Lock operations, Seek and ReadBuffer never raise for a system failure;
// they answer false.
//
// Byte locks (invariants):
//  1. Only a lock the file seam granted is remembered as held; a refused or
//     failed attempt never is, even when IgnoreLockErrors makes it answer
//     true.
//  2. A handle that is re-opened after it broke takes back every lock the
//     object held before anything else is done with it; when one cannot be
//     taken the object closes and raises 30364, so that a lock is never lost
//     silently.
//
// IgnoreLockErrors: a lock or unlock that fails with a system error the
// engine cannot help (bad handle, I/O or network failure, see
// IsIgnorableLockError) sets it; while set, every failing lock or unlock
// counts as successful. A plain conflict (the range is held elsewhere) never
// sets it. A fresh handle from a re-open clears it.
//
// One page manager owns a TZODDatabaseFile and serialises its use. The file
// system and the clock are borrowed and must outlive the object.
#pragma once

#include "platform/clock/clock.h"
#include "platform/files/file.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace zod {

inline constexpr uint8_t kDatabaseFileReadOnly = 0;
inline constexpr uint8_t kDatabaseFileReadWrite = 1;
inline constexpr uint8_t kDatabaseFileNotShared = 0;
inline constexpr uint8_t kDatabaseFileSharedReadWrite = 1;
inline constexpr uint8_t kDatabaseFileSharedRead = 2;

// Whether a lock or unlock failing with errno value `error` sets
// IgnoreLockErrors.
bool IsIgnorableLockError(int error);

class TZODDatabaseFile {
public:
    explicit TZODDatabaseFile(platform::FileSystem& files, platform::Clock& clock = platform::CurrentClock());
    // Closes an open file; a failure to close is not reported.
    ~TZODDatabaseFile();
    TZODDatabaseFile(const TZODDatabaseFile&) = delete;
    TZODDatabaseFile& operator=(const TZODDatabaseFile&) = delete;

    const std::string& FileName() const { return fileName_; }
    uint8_t AccessMode() const { return accessMode_; }
    uint8_t ShareMode() const { return shareMode_; }
    bool IsOpen() const { return isOpen_; }
    bool IgnoreLockErrors() const { return ignoreLockErrors_; }

    // Replaces any file of that name with a new empty one, open for reading
    // and writing and not shared. Raises 30377 when a file is open, 30374
    // for an empty name, 30361 when the system refuses.
    void CreateFile(const std::string& fileName);

    // Opens the existing file with an access mode (0 read only, 1 read and
    // write) and a share mode (0 not shared, 1 shared for reading and
    // writing, 2 shared for reading). Raises 30377 when a file is open,
    // 30366 / 30367 for an unknown mode, 30364 when the system refuses
    // (missing file, sharing violation).
    void OpenFile(const std::string& fileName, uint8_t accessMode, uint8_t shareMode);

    // Closes the file and forgets its locks (closing releases them). Raises
    // 30376 when closed, 30365 when the system reports a failure (IsOpen
    // stays set).
    void CloseFile();

    // Moves the file pointer to `position`; false when it cannot (a negative
    // position). SetPosition raises 30372 instead.
    bool Seek(int64_t position);
    void SetPosition(int64_t position);
    int64_t GetPosition();

    // Cuts or extends the file to `size` (30370); the size (30371).
    void SetSize(int64_t size);
    int64_t GetSize();

    // Reads up to `count` bytes at `position` into `buffer` and moves the
    // pointer past them; a read that stops early at the end of the file
    // succeeds. ReadBuffer answers false on failure, ReadAt raises
    // `nativeCode` with the position, count, pointer, size and system text.
    bool ReadBuffer(void* buffer, int64_t position, int32_t count);
    void ReadAt(void* buffer, int32_t nativeCode, int64_t position, int32_t count);
    // ReadBuffer for a small range read very often (the header's commit
    // stamp): the first call maps the range through the file seam's shared
    // view (MapSharedView) when it has one, and reads of the same range then
    // copy the bytes from it without a system call, highest address first;
    // other ranges, or a seam without views, are read by ReadBuffer. The
    // view goes with the handle (close, re-open). A handle gets at most
    // kSharedViewAttempts tries at a view.
    bool ReadShared(void* buffer, int64_t position, int32_t count);

    // Writes `count` bytes at `position` or raises `nativeCode`.
    void WriteBuffer(const void* buffer, int32_t nativeCode, int64_t position, int32_t count);

    // Makes the written data durable (30379).
    void FlushFileBuffers();

    // Raises 30380 when the open file is no longer the one FileName names
    // (another program replaced or removed it); nothing while it is, or
    // when the name cannot be looked at. Raises 30376 on a closed file.
    void RequireStillAtPath();

    // Locks (unlocks) `count` bytes at `position`: true when done or when
    // IgnoreLockErrors says a failure counts as done; false when the range
    // is held by another handle or process (or, for an unlock, not held by
    // this object). Raises only 30364 when a re-opened handle cannot take
    // back the held locks.
    bool LockByte(int32_t count, int64_t position);
    bool UnlockByte(int32_t count, int64_t position);

    // Whether the range cannot be locked now, by anybody, this object
    // included; a free range is left unlocked. Asked of the file seam
    // (IsRangeFree, one look) and, when that look fails, by a lock and
    // unlock.
    bool IsByteLocked(int64_t position);
    bool IsRegionLocked(int32_t count, int64_t position);

    // The ranges this object holds (position, count), for tests.
    const std::set<std::pair<int64_t, int64_t>>& HeldLocks() const { return held_; }

private:
    template <typename Op>
    bool Attempt(Op op);
    template <typename Op>
    bool AttemptWithReopen(Op op);
    bool ReopenIfBroken(bool* reopened = nullptr);
    void RetakeHeldLocks();
    bool TryLock(int64_t position, int32_t count);
    bool TryUnlock(int64_t position, int32_t count);
    bool RawRead(void* buffer, int64_t position, int32_t count);
    platform::File& Handle();
    void ForgetSharedView();
    int64_t SizeOrMinusOne();
    void RequireOpen(const char* operation) const;
    void RequireClosed(const char* operation) const;
    [[noreturn]] void RaiseTransfer(const char* verb, int32_t nativeCode, int64_t position, int32_t count);

    platform::FileSystem& files_;
    platform::Clock& clock_;
    std::unique_ptr<platform::File> file_;
    std::string fileName_;
    uint8_t accessMode_ = kDatabaseFileReadWrite;
    uint8_t shareMode_ = kDatabaseFileNotShared;
    bool isOpen_ = false;
    bool ignoreLockErrors_ = false;
    int64_t pointer_ = 0;
    int lastError_ = 0; // errno of the last failed call of the file seam
    std::set<std::pair<int64_t, int64_t>> held_;
    // ReadShared's view of the handle file_ holds now.
    static constexpr int32_t kSharedViewAttempts = 4;
    const volatile uint8_t* view_ = nullptr;
    int64_t viewPosition_ = -1;
    int32_t viewCount_ = 0;
    int32_t viewAttempts_ = 0;
};

} // namespace zod
