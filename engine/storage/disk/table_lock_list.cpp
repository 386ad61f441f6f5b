// One connection's list of table locks (see table_lock_list.h).
#include "engine/storage/disk/table_lock_list.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/table_lock_errors.h"
#include "engine/storage/disk/table_lock_types.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>

namespace zod {

const TZODTableLock* TZODTableLockList::Find(uint8_t type, int32_t locksID) const {
    for (const TZODTableLock& lock : locks_) {
        if (lock.LockType == type && lock.LocksID == locksID) return &lock;
    }
    return nullptr;
}

TZODTableLock* TZODTableLockList::Find(uint8_t type, int32_t locksID) {
    return const_cast<TZODTableLock*>(std::as_const(*this).Find(type, locksID));
}

void TZODTableLockList::AssertInvariants() const {
#ifndef NDEBUG
    for (size_t i = 0; i < locks_.size(); ++i) {
        assert(locks_[i].Count >= 1);
        for (size_t j = i + 1; j < locks_.size(); ++j) {
            assert(locks_[i].LockType != locks_[j].LockType || locks_[i].LocksID != locks_[j].LocksID);
        }
    }
#endif
}

void TZODTableLockList::AddLock(uint8_t type, int32_t locksID, bool physical, bool ignoreEditLocks,
                                const TZODRecordID& recordID) {
    if (TZODTableLock* existing = Find(type, locksID)) {
        ++existing->Count;
    } else {
        locks_.push_back(TZODTableLock{type, locksID, 1, physical, ignoreEditLocks, recordID});
    }
    AssertInvariants();
}

void TZODTableLockList::RestoreLock(const TZODTableLock& lock) {
    if (TZODTableLock* existing = Find(lock.LockType, lock.LocksID)) {
        existing->Count += lock.Count;
        existing->Physical = existing->Physical || lock.Physical;
    } else {
        locks_.push_back(lock);
    }
    AssertInvariants();
}

bool TZODTableLockList::RemoveLock(uint8_t type, int32_t locksID, bool force) {
    TZODTableLock* lock = Find(type, locksID);
    if (lock == nullptr) throw EZODException(kErrTableLockNotFound, "Cannot remove table lock. Lock not found");
    --lock->Count;
    if (lock->Count > 0 && !force) return false;
    const bool wasPhysical = lock->Physical;
    locks_.erase(locks_.begin() + std::distance(locks_.data(), lock));
    AssertInvariants();
    return wasPhysical;
}

bool TZODTableLockList::HasLockWithIgnore(uint8_t type, int32_t locksID, bool ignoreEditLocks) const {
    const TZODTableLock* lock = Find(type, locksID);
    return lock != nullptr && lock->IgnoreEditLocks == ignoreEditLocks;
}

bool TZODTableLockList::HasCoveringLock(uint8_t type, int32_t locksID) const {
    return std::any_of(locks_.begin(), locks_.end(), [&](const TZODTableLock& lock) {
        return lock.LocksID == locksID && lock.LockType != type && TableLockCovers(lock.LockType, type);
    });
}

void TZODTableLockList::CheckEmpty() const {
    if (!locks_.empty()) throw EZODException(kErrTableLocksStillExist, "Some table locks still exist");
}

} // namespace zod
