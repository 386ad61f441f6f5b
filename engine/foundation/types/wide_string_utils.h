// The engine's UTF-16 text services: upper-casing, lower-casing and the
// locale comparison that value comparison, index keys and wide LIKE matching
// use. They are thin wrappers over the platform's fixed, locale-independent
// case tables and collation, so results never depend on the machine.
// Pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace zod {

// Returns a copy of `text` upper-cased character by character (the empty
// text gives the empty text). Never raises except std::bad_alloc.
std::u16string UpperCaseWide(std::u16string_view text);

// Returns a copy of `text` lower-cased character by character.
std::u16string LowerCaseWide(std::u16string_view text);

// Compares two UTF-16 texts with the platform's string-sort collation,
// ignoring case when `ignoreCase` is set. Returns −1 when a sorts first, 0
// when they are equal, +1 when b sorts first. Never raises; the comparison is
// always available on this platform.
int CompareWideLocale(std::u16string_view a, std::u16string_view b, bool ignoreCase);

} // namespace zod
