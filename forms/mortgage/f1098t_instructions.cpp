// The 1098-T student instructions' lines (see f1098t_instructions.h).
#include "forms/mortgage/f1098t_instructions.h"

#include "platform/text/trim.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <charconv>

namespace forms::mortgage {
namespace {

// Adds the lines of one paragraph `text` (no line break in it) to `lines`.
void WrapParagraph(std::string_view text, int width, const std::function<int(std::string_view)>& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    std::size_t at = 0;
    const auto flush = [&] {
        lines.push_back(line);
        line.clear();
    };
    if (platform::TrimStr(text).empty()) {
        lines.emplace_back();
        return;
    }
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(at, end - at);
        at = end;
        const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (measure(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty()) flush();
        // A word wider than a whole line is broken where it reaches the width.
        while (measure(word) > width) {
            std::size_t fits = 1;
            while (fits < word.size() && measure(word.substr(0, fits + 1)) <= width) ++fits;
            lines.emplace_back(word.substr(0, fits));
            word.remove_prefix(fits);
        }
        line = std::string(word);
    }
    if (!line.empty()) flush();
}

} // namespace

std::vector<std::string> WrapToWidth(std::string_view text, int width,
                                     const std::function<int(std::string_view)>& measure) {
    std::vector<std::string> lines;
    const std::string trimmed = platform::TrimStr(text);
    if (!trimmed.empty()) {
        std::string_view rest = trimmed;
        while (true) {
            const std::size_t end = rest.find('\n');
            std::string_view paragraph = rest.substr(0, end);
            if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
            WrapParagraph(paragraph, width, measure, lines);
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }
    lines.insert(lines.end(), kInstructionsBlankLines, std::string());
    return lines;
}

std::vector<std::string> WrapFilerInstructions(std::string_view text) {
    // The OMB box's font.
    const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 8));
    return WrapToWidth(text, kInstructionsWidth, [&metrics](std::string_view line) {
        return metrics.horizontalAdvance(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    });
}

std::optional<std::size_t> InstructionLineOfToken(std::string_view token) {
    // The form image's text is "~INS1"; the "~" may be left off.
    if (!token.empty() && token.front() == '~') token.remove_prefix(1);
    constexpr std::string_view kPrefix = "INS";
    if (token.size() <= kPrefix.size() || token.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    const std::string_view digits = token.substr(kPrefix.size());
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1 || number > kInstructionTokens)
        return std::nullopt;
    return number - 1;
}

} // namespace forms::mortgage
