// The description text of a return whose description runs over several
// lines (1099-A, 1099-C, 1099-S, 1099-OID): the one field that the FIRE
// payee record and the printed forms' tokens carry for all its lines.
//
// A pure function, callable from any thread.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace formkit {

// The width of the description field of the FIRE payee record (556-594).
inline constexpr std::size_t kDescriptionJoinWidth = 39;

// Each of `lines` trimmed of leading and trailing blanks and control
// characters, the lines joined with one blank between each two (an empty
// line in the middle leaves two blanks between its neighbours), the whole
// trimmed again, then left-justified in `width` characters: cut after the
// `width`th character, padded with blanks up to it. No lines give `width`
// blanks. Never throws but std::bad_alloc.
std::string JoinDescriptionLines(std::span<const std::string_view> lines,
                                 std::size_t width = kDescriptionJoinWidth);

} // namespace formkit
