// Native error codes raised by the table lock manager, the connections' lock
// lists and the table locks files, so that callers and tests recognise a
// condition by its number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// "Cannot set table lock. Try to repair database or to increase number of
// allowed connections": a slot (session) number outside the file's slots.
inline constexpr int32_t kErrTableLockSlotOutOfRange = 20200;
// "Some table locks still exist": a connection's list checked empty while it
// still holds locks (TZODTableLockList::CheckEmpty).
inline constexpr int32_t kErrTableLocksStillExist = 20201;
// "Cannot remove table lock. Lock not found"
inline constexpr int32_t kErrTableLockNotFound = 20202;
// "Cannot set table lock": the lock byte was refused although the lock was
// compatible with every other connection's.
inline constexpr int32_t kErrTableLockSetFailed = 20203;
// "Cannot unlock table"
inline constexpr int32_t kErrTableUnlockFailed = 20204;
// "Cannot lock record"
inline constexpr int32_t kErrRecordLockFailed = 20205;
// "Cannot unlock record"
inline constexpr int32_t kErrRecordUnlockFailed = 20206;
// "Some table locks still exist": write locks left after a failed
// AcquireCommitLocks.
inline constexpr int32_t kErrCommitLocksStillExist = 20234;

// "Nil pointer occured": an operation of a closed table locks file.
inline constexpr int32_t kErrLocksFileClosedGetLocksID = 10483;
inline constexpr int32_t kErrLocksFileClosedDelete = 10486;
inline constexpr int32_t kErrLocksFileClosedLockFile = 10487;
inline constexpr int32_t kErrLocksFileClosedUnlockFile = 10488;
inline constexpr int32_t kErrLocksFileClosedSetLockByte = 10489;
inline constexpr int32_t kErrLocksFileClosedIsTypeHeld = 10490;
inline constexpr int32_t kErrLocksFileClosedSetRecordLock = 10491;
inline constexpr int32_t kErrLocksFileClosedClearRecordLock = 10492;
inline constexpr int32_t kErrLocksFileClosedIsRecordLocked = 10493;
inline constexpr int32_t kErrLocksFileClosedClearLockByte = 10494;

} // namespace zod
