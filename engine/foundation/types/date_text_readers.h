// Strict readers of ISO-like date and time text: "YYYY-MM-DD", "HH:NN:SS" and
// "YYYY-MM-DD HH:NN:SS", where each separator may be any one character.
// Used when text converts to dates in typed values and for DATE, TIME and
// TIMESTAMP literals in SQL. Pure functions; safe from any thread.
#pragma once

#include "platform/datetime/date_time.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zod {

// Reads one group of digits of `text` starting at the 0-based index `pos`:
// collects the digits '0'..'9' up to the first other character or the end,
// then sets `pos` one character past that point (so exactly one separator of
// any kind is skipped). Returns true when exactly `count` digits were read,
// and then sets `value` to their number; otherwise returns false and leaves
// `value` as it was. `pos` may lie at or beyond the end (nothing is read).
// Never raises. Precondition: 0 <= count <= 9.
bool ReadDigitGroup(std::string_view text, int count, int32_t& value, std::size_t& pos);

// Reads year, month and day as groups of 4, 2 and 2 digits, each followed by
// one separator of any kind; the text must end by then (at most one character
// after the day). Returns false, leaving `value` unchanged, for text of any
// other shape. Well-formed text with an impossible date (month 13) raises the
// platform's EConvertError "Invalid argument to date encode".
bool TryParseDate(std::string_view text, platform::TDateTime& value);

// Reads hour, minute and second as groups of 2, 2 and 2 digits (milliseconds
// 0), as TryParseDate. An impossible time (hour 24) raises the platform's
// EConvertError "Invalid argument to time encode".
bool TryParseTime(std::string_view text, platform::TDateTime& value);

// Reads groups of 4, 2, 2, 2, 2, 2 digits (year, month, day, hour, minute,
// second), as TryParseDate; the result is the encoded date plus the encoded
// time. Raises as TryParseDate and TryParseTime.
bool TryParseDateTime(std::string_view text, platform::TDateTime& value);

} // namespace zod
