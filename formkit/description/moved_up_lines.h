// A box of several lines printed without gaps: the non-blank lines of its
// columns, trimmed, moved up (box 6 of the 3921, whose corporation lines
// may be typed on any of its four lines). The preprinted and dot-matrix
// layouts name such a box by its columns separated by commas.
//
// A pure function; any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace formkit {

// Line `index` (from 1) of the columns named in `columns` ("Other1,Other2"),
// each column's text read through `text`: the blank ones left out, the rest
// trimmed and moved up; empty past the last non-blank one.
std::string MovedUpLine(std::string_view columns, std::size_t index,
                        const std::function<std::string(std::string_view)>& text);

} // namespace formkit
