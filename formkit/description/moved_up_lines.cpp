// A line of a box printed without gaps (see moved_up_lines.h).
#include "formkit/description/moved_up_lines.h"

#include "platform/text/trim.h"

namespace formkit {

std::string MovedUpLine(std::string_view columns, std::size_t index,
                        const std::function<std::string(std::string_view)>& text) {
    std::size_t seen = 0;
    while (!columns.empty()) {
        const std::size_t comma = columns.find(',');
        const std::string_view column = columns.substr(0, comma);
        // Without a comma the rest was the last column, and the emptied list ends the loop.
        columns = comma == std::string_view::npos ? std::string_view() : columns.substr(comma + 1);
        std::string line = platform::TrimStr(text(column));
        if (line.empty()) continue;
        // Only non-blank lines are counted: with "Other1,Other2,Other3" and Other2 blank, index 2
        // gives Other3. Index 0 matches nothing.
        if (++seen == index) return line;
    }
    return {};
}

} // namespace formkit
