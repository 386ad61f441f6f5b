// Joining a return's description lines into one fixed-width text (see
// description_join.h).
#include "formkit/description/description_join.h"

namespace formkit {
namespace {

// Blanks and control characters, as a trim of the stored lines removes.
bool IsTrimmed(char c) noexcept { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view text) noexcept {
    while (!text.empty() && IsTrimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmed(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::string JoinDescriptionLines(std::span<const std::string_view> lines, std::size_t width) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            joined += ' ';
        }
        joined += Trim(lines[i]);
    }
    std::string text(Trim(joined));
    text.resize(width, ' ');
    return text;
}

} // namespace formkit
