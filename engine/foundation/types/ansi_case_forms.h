// The lowest and the highest case form of a single-byte (Windows-1252)
// text under the fixed collation (platform/text/collation.h), for turning
// a range that ignores case into a range of a case-sensitive order.
//
// The collation weighs case at its third level only, so the texts equal to
// a text t when case is ignored are exactly the texts of t's length whose
// characters each equal t's character at that position when case is
// ignored (same primary and secondary weight), and they lie next to each
// other in the case-sensitive order, sorted among themselves by their
// case weights position by position. The first of them is t with every
// character at its lowest case weight (its lowest case form), the last t
// with every character at its highest (its highest case form). Hence, for
// every text x:
//   x >= low ignoring case  <=>  x >= LowestCaseForm(low) with case,
//   x <= high ignoring case <=>  x <= HighestCaseForm(high) with case.
// A character without a case partner (digits, punctuation, ß, µ) is its
// own form both ways; "é" never becomes "e" (accents are the second level).
//
// The per-byte forms are derived once from platform::CompareAnsi itself.
// Pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zod {

// The byte of the lowest (highest) case weight among the bytes equal to
// `byte` when case is ignored; NUL for NUL.
uint8_t LowestCaseFormOf(uint8_t byte);
uint8_t HighestCaseFormOf(uint8_t byte);

// Replaces every character of the text at `text` (at most `limit` bytes,
// ended earlier by its first NUL byte) by its lowest (highest) case form.
// The length and the terminator stay where they are.
void ToLowestCaseForm(uint8_t* text, std::size_t limit);
void ToHighestCaseForm(uint8_t* text, std::size_t limit);

} // namespace zod
