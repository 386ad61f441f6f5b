// Native error codes raised by the engine's memory manager, and the one
// code every layer raises for an operation its class does not provide, so
// that callers and tests recognise a condition by number. Constants only;
// any thread.
#pragma once

#include <cstdint>

namespace zod {

inline constexpr int32_t kErrFreeInvalidPointer = 30001;     // "Invalid pointer"
inline constexpr int32_t kErrReallocInvalidPointer = 30002;  // "Invalid pointer"
inline constexpr int32_t kErrMemoryLimitExceeded = 30004;    // "Memory limit exceeded (Limit = %d bytes)"
inline constexpr int32_t kErrSizeInvalidPointer = 30005;     // "Invalid pointer"
inline constexpr int32_t kErrReallocFailed = 30014;          // "ReallocMem error: %s"
inline constexpr int32_t kErrGetMemFailed = 30015;           // "GetMem error: %s"
inline constexpr int32_t kErrMemoryOverrun = 30137;          // "Memory overrun detected"
inline constexpr int32_t kErrFreeFailed = 30138;             // "FreeAndNillMem error: %s"
inline constexpr int32_t kErrAllocateZeroBytes = 30286;      // "Cannot allocate 0 bytes"
inline constexpr int32_t kErrUnknownGetMemMethod = 30340;    // "Unknown GetMem method type: %d"

// Raised by a base class for an operation only a derived class (or a
// collaborator the object was made without) provides.
inline constexpr int32_t kErrMethodNotOverridden = 30339;    // "The method '%s' not overrided in class '%s'"

} // namespace zod
