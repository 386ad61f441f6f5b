// Box 6 of Form 3921: the four lines naming the corporation whose stock is
// transferred when it is not the transferor. The printed box has no gaps
// (the non-blank lines, trimmed, moved up), and the FIRE payee record
// carries the four lines as one text.
//
// Pure functions; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace forms::stockoption {

// The columns of box 6, top to bottom.
inline constexpr std::array<std::string_view, 4> kBox6Columns = {"Other1", "Other2", "Other3", "Other4"};

// The width of box 6's text in the FIRE payee record (575-614).
inline constexpr std::size_t kBox6FireWidth = 40;

// The non-blank lines of `lines`, each trimmed, in order, followed by empty
// lines up to four.
std::array<std::string, 4> Box6Lines(std::span<const std::string, 4> lines);

// The four lines trimmed and joined with one blank between each two, the
// whole trimmed, then cut to its first kBox6FireWidth characters (not
// padded).
std::string Box6FireText(std::span<const std::string, 4> lines);

} // namespace forms::stockoption
