// Strict readers of date and time text (see date_text_readers.h).
#include "engine/foundation/types/date_text_readers.h"


#include <array>

namespace zod {

namespace {

// Reads the groups of digit counts `counts` into `values`, one after the
// other. True when every group had exactly its count of digits and at most
// one character follows the last group's digits.
template <std::size_t N>
bool ReadGroups(std::string_view text, const std::array<int, N>& counts, std::array<int32_t, N>& values) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (!ReadDigitGroup(text, counts[i], values[i], pos)) {
            return false;
        }
    }
    // pos lies one past the character that ended the last group; the text
    // ends by then when nothing lies beyond it.
    return pos >= text.size();
}

} // namespace

bool ReadDigitGroup(std::string_view text, int count, int32_t& value, std::size_t& pos) {
    int digits = 0;
    int32_t number = 0;
    std::size_t at = pos;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Only the first `count` digits can make a successful group; the
        // rest are counted but not accumulated, so nothing can overflow.
        if (digits < count) {
            number = number * 10 + (text[at] - '0');
        }
        ++digits;
        ++at;
    }
    pos = at + 1;
    if (digits != count) {
        return false;
    }
    value = number;
    return true;
}

bool TryParseDate(std::string_view text, platform::TDateTime& value) {
    std::array<int32_t, 3> v{};
    if (!ReadGroups<3>(text, {4, 2, 2}, v)) {
        return false;
    }
    value = platform::EncodeDate(v[0], v[1], v[2]);
    return true;
}

bool TryParseTime(std::string_view text, platform::TDateTime& value) {
    std::array<int32_t, 3> v{};
    if (!ReadGroups<3>(text, {2, 2, 2}, v)) {
        return false;
    }
    value = platform::EncodeTime(v[0], v[1], v[2], 0);
    return true;
}

bool TryParseDateTime(std::string_view text, platform::TDateTime& value) {
    std::array<int32_t, 6> v{};
    if (!ReadGroups<6>(text, {4, 2, 2, 2, 2, 2}, v)) {
        return false;
    }
    const platform::TDateTime date = platform::EncodeDate(v[0], v[1], v[2]);
    const platform::TDateTime time = platform::EncodeTime(v[3], v[4], v[5], 0);
    value = platform::ComposeDateTime(date, time);
    return true;
}

} // namespace zod
