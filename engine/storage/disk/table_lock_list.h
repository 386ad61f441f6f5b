// TZODTableLockList: the table locks one connection holds, in the order they
// were first taken. A lock taken again only counts up; a lock granted because
// a stronger lock of the connection covers it holds no byte in the locks
// file (not Physical) until the cover goes. Owned by the table lock manager,
// one list per connection slot; the manager's critical section guards it.
//
// Invariants:
// 1. At most one record per (LockType, LocksID).
// 2. Every record has Count >= 1.
// 3. A record is Physical exactly when this connection holds the lock byte
//    (or, for type 6, the file lock) of its table for it. The lock manager
//    keeps this one: it records a lock only after its byte was granted and
//    puts back a lock whose byte it failed to release.
//
// The destructor never raises: whoever ends a connection calls CheckEmpty
// first, which reports locks still held as an error.
#pragma once

#include "engine/foundation/arrays/record_id.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zod {

struct TZODTableLock {
    uint8_t LockType = 0;  // 0 .. 6
    int32_t LocksID = -1;  // the table (first page of its locks file)
    int32_t Count = 1;     // grants not yet released
    bool Physical = false; // the lock byte in the file is held for it
    // Asked for so that other connections' edit locks did not block a
    // transaction-write lock; set on every lock granted by covering.
    bool IgnoreEditLocks = false;
    // For a record lock (type 5): the record it locks.
    TZODRecordID RecordID;
};

class TZODTableLockList {
public:
    TZODTableLockList() = default;
    TZODTableLockList(const TZODTableLockList&) = delete;
    TZODTableLockList& operator=(const TZODTableLockList&) = delete;

    // Records a grant: a new record, or Count + 1 of the existing one (whose
    // other fields stay as they are).
    void AddLock(uint8_t type, int32_t locksID, bool physical, bool ignoreEditLocks,
                 const TZODRecordID& recordID = {});
    // Puts back a record that RemoveLock took out (a release that failed):
    // merged into the record of the same lock when there is one (Counts
    // added, Physical when either was), never a second record.
    void RestoreLock(const TZODTableLock& lock);
    // Ends one grant: Count - 1; at 0, or at once with `force`, the record
    // goes and the answer is whether it was Physical; otherwise false.
    // Raises 20202 "Cannot remove table lock. Lock not found".
    bool RemoveLock(uint8_t type, int32_t locksID, bool force);

    bool HasLock(uint8_t type, int32_t locksID) const { return Find(type, locksID) != nullptr; }
    // Whether the (type, locksID) record exists with that IgnoreEditLocks.
    bool HasLockWithIgnore(uint8_t type, int32_t locksID, bool ignoreEditLocks) const;
    // Whether another record of the table (not the (type, locksID) one)
    // has a type that covers `type`.
    bool HasCoveringLock(uint8_t type, int32_t locksID) const;

    const TZODTableLock* Find(uint8_t type, int32_t locksID) const;
    TZODTableLock* Find(uint8_t type, int32_t locksID);
    const std::vector<TZODTableLock>& Locks() const { return locks_; }
    bool Empty() const { return locks_.empty(); }

    // Raises 20201 "Some table locks still exist" when the list holds a
    // record.
    void CheckEmpty() const;

private:
    // Invariants 1 and 2, checked after every change in debug builds.
    void AssertInvariants() const;

    std::vector<TZODTableLock> locks_;
};

} // namespace zod
