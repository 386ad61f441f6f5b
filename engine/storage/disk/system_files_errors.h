// Native error codes raised by the system files of a database: the system
// directory, the table list file and the active sessions file, so that
// callers and tests recognise a condition by its number. Constants only; any
// thread.
#pragma once

#include <cstdint>

namespace zod {

// "Error Creating SystemDirectory. SystemDirectoryPageNo=%d. Real PageNo=%d."
inline constexpr int32_t kErrSystemDirectoryMisplaced = 30392;

// "Table list file already opened."
inline constexpr int32_t kErrTableListAlreadyOpen = 30393;
// "Cannot create table. Table '%s' already exists"
inline constexpr int32_t kErrTableListDuplicate = 30395;
// "Table '%s' not exists." by FindTable, RenameTable and DeleteTable.
inline constexpr int32_t kErrTableListFindMissing = 30396;
inline constexpr int32_t kErrTableListRenameMissing = 30397;
inline constexpr int32_t kErrTableListDeleteMissing = 30405;

// "Cannot connect session. Maximum connections quantity exceeded or database
// is open in single-user mode"
inline constexpr int32_t kErrSessionsNoFreeSlot = 20094;
// "Cannot disconnect session"
inline constexpr int32_t kErrSessionsDisconnect = 20095;
// "Cannot unlock sessions file" by Connect, Disconnect, LockAllSlots and
// UnlockAllSlots.
inline constexpr int32_t kErrSessionsUnlockConnect = 20093;
inline constexpr int32_t kErrSessionsUnlockDisconnect = 20096;
inline constexpr int32_t kErrSessionsUnlockLockAll = 20240;
inline constexpr int32_t kErrSessionsUnlockUnlockAll = 20241;

} // namespace zod
