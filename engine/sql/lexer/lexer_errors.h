// Native error codes raised by the SQL tokenizer, so that callers and tests
// recognise a condition by number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

inline constexpr int32_t kErrMissingCloseParen = 30059;      // "Missing symbol ')' at line %d, column %d"
inline constexpr int32_t kErrUnexpectedCloseParen = 30060;   // "Unexpected symbol ')' found at line %d, column %d"
inline constexpr int32_t kErrUnterminatedString = 30061;     // "Unterminated string at line %d, column %d"
inline constexpr int32_t kErrInvalidNumericSymbol = 30062;   // "Invalid numeric symbol '%s' at line %d, column %d"
inline constexpr int32_t kErrParameterValueMissing = 30358;  // "Value for parameter '%s' not found"

} // namespace zod
