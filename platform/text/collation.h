// The system's fixed string collation: a multi-level "string sort" of
// Windows-1252 text and of UTF-16 text in which punctuation and symbols sort
// before digits and digits before letters, accents are told apart at the
// second level and case at the third. The full order is written down at the
// top of collation.cpp. Index order on disk depends on it, so it never varies
// between runs or machines and never looks at the machine's locale.
//
// Used by the engine's value comparison, its B-tree keys and LIKE matching
// (which compares one-character strings). Pure functions, no allocation;
// safe from any thread.
#pragma once

#include <string_view>

namespace platform {

// Compares two Windows-1252 texts over their whole length (NUL bytes are
// compared like any other character). Returns −1 when a sorts before b, 0
// when they are equal at every compared level, +1 when a sorts after b.
// With ignoreCase the third (case) level is skipped, so "ABC" equals "abc"
// while "é" still differs from "e". Never fails.
int CompareAnsi(std::string_view a, std::string_view b, bool ignoreCase) noexcept;

// Compares two UTF-16 texts as CompareAnsi does. A text made only of
// characters of the 1252 set compares exactly as its 1252 form does under
// CompareAnsi. Never fails.
int CompareWide(std::u16string_view a, std::u16string_view b, bool ignoreCase) noexcept;

}  // namespace platform
