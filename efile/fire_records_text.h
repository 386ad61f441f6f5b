// Text shaping shared by the per-form FIRE payee records: cutting a text
// to the width its B-record field has, blank-filling, right-justifying.
// The widths are those of the form's layout, so that no text reaches the
// field after it and nothing reaches the state and local tax area at 723.
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace efile::fire_records {

// The special data entries of a B record end at 722; 723-748 hold the
// state and local tax fields and the CF/SF code.
inline constexpr int32_t kSpecialDataLast = 722;

// The first `width` characters of `text` (all of it when shorter).
inline std::string_view Cut(std::string_view text, std::size_t width) {
    return text.substr(0, width);
}

// `text` cut or filled with blanks on the right to exactly `width`.
inline std::string BlankFilled(std::string_view text, std::size_t width) {
    std::string result(Cut(text, width));
    result.resize(width, ' ');
    return result;
}

// `text` cut to `width` and then filled with blanks on the left to it.
inline std::string RightJustified(std::string_view text, std::size_t width) {
    const std::string_view cut = Cut(text, width);
    return std::string(width - cut.size(), ' ').append(cut);
}

// Special data written from `position`, cut so that it ends at 722.
inline std::string_view SpecialDataFrom(int32_t position, std::string_view text) {
    return Cut(text, static_cast<std::size_t>(kSpecialDataLast - position + 1));
}

} // namespace efile::fire_records
