// Native error codes raised by the database file (TZODDatabaseFile), so that
// callers and tests recognise a condition by its number. Constants only; any
// thread.
#pragma once

#include <cstdint>

namespace zod {

inline constexpr int32_t kErrDatabaseFileClosed = 30376;      // "Cannot perform this operation (%s) on a closed file"
inline constexpr int32_t kErrDatabaseFileOpened = 30377;      // "Cannot perform this operation (%s) on a opened file"
inline constexpr int32_t kErrDatabaseFileAccessMode = 30366;  // "Unknown Access mode: '%d'"
inline constexpr int32_t kErrDatabaseFileShareMode = 30367;   // "Unknown Share mode: '%d'"
inline constexpr int32_t kErrDatabaseFileBlankName = 30374;   // "Cannot create file with blank FileName"
inline constexpr int32_t kErrDatabaseFileCreate = 30361;      // "Cannot create file: '%s' Error code: %d. ..."
// Opening failed; also raised when a re-opened handle cannot take back the
// byte locks that the broken handle held.
inline constexpr int32_t kErrDatabaseFileOpen = 30364;        // "Cannot open file:'%s' Error code: %d. ..."
inline constexpr int32_t kErrDatabaseFileClose = 30365;       // "Cannot close file:'%s' Error code: %d. ..."
inline constexpr int32_t kErrDatabaseFileSetPosition = 30372; // "Cannot Set File Position to %d. FileName='%s'. ..."
inline constexpr int32_t kErrDatabaseFileGetPosition = 30373; // "Cannot Get File Position. FileName='%s' ..."
inline constexpr int32_t kErrDatabaseFileSetSize = 30370;     // "Cannot Truncate File '%s' to %d bytes. ..."
inline constexpr int32_t kErrDatabaseFileGetSize = 30371;     // "Cannot Get File Size for file: '%s'. ..."
inline constexpr int32_t kErrDatabaseFileFlush = 30379;       // "Cannot flush file buffers for file: '%s'. ..."
// The file open here is no longer the one its name names: another program
// replaced it (a rename over it) or removed it. Raised before a commit
// writes anything, so that nothing more goes to a file nobody opens again.
inline constexpr int32_t kErrDatabaseFileReplaced = 30380; // "The database file %s was replaced or removed ..."
// Reads and writes fail with the code their caller passes in.

} // namespace zod
