// Box 6's lines moved up and joined (see box6_lines.h).
#include "forms/stockoption/box6_lines.h"

#include "formkit/description/description_join.h"

#include <string_view>

namespace forms::stockoption {
namespace box6_lines {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

} // namespace
} // namespace box6_lines

std::array<std::string, 4> Box6Lines(std::span<const std::string, 4> lines) {
    std::array<std::string, 4> moved;
    std::size_t next = 0;
    for (const std::string& line : lines) {
        const std::string_view text = box6_lines::Trimmed(line);
        if (!text.empty()) moved[next++] = std::string(text);
    }
    return moved;
}

std::string Box6FireText(std::span<const std::string, 4> lines) {
    const std::array<std::string_view, 4> views = {lines[0], lines[1], lines[2], lines[3]};
    std::string text = formkit::JoinDescriptionLines(views, kBox6FireWidth);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

} // namespace forms::stockoption
