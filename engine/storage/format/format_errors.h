// Native error codes raised by the database file format: the header and
// its checks, the file layout, page types and page encryption, so that
// callers and tests recognise a condition by number. Constants only; any
// thread.
#pragma once

#include <cstdint>

namespace zod {

// Header and signature.
inline constexpr int32_t kErrInvalidDatabaseFormat = 20237;   // "Invalid database format"
inline constexpr int32_t kErrInvalidSignature = 10470;        // "Invalid file format. Found signature: ..."

// File layout and page types.
inline constexpr int32_t kErrInvalidFilePageNo = 10471;       // "Invalid PageNo = %d"
inline constexpr int32_t kErrUnknownPageType = 10472;         // "Unknown Page Type: (%d)"

// Passwords and page encryption.
inline constexpr int32_t kErrEncryptCheckBlock = 10473;       // "Cannot encrypt password check block"
inline constexpr int32_t kErrIncorrectPassword = 30445;       // "Cannot open database - incorrect password"
inline constexpr int32_t kErrEncryptPage = 10478;             // "Cannot encrypt page. PageNo: %d"
inline constexpr int32_t kErrDecryptPageChecksum = 30446;     // "Decrypt page error. Check CRC failed. PageNo: %d"

} // namespace zod
