// The name parser's rules (see name_parser.h).
#include "formkit/description/name_parser.h"

#include "platform/text/trim.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace formkit {
namespace name_parser {

constexpr char kBlank = ' ';

// The text before the first blank and the text after it; without a blank,
// an empty text and the whole text.
std::pair<std::string, std::string> SplitAtFirstBlank(std::string_view text) {
    const std::size_t blank = text.find(kBlank);
    if (blank == std::string_view::npos) return {std::string(), std::string(text)};
    return {std::string(text.substr(0, blank)), std::string(text.substr(blank + 1))};
}

// The same at the last blank.
std::pair<std::string, std::string> SplitAtLastBlank(std::string_view text) {
    const std::size_t blank = text.rfind(kBlank);
    if (blank == std::string_view::npos) return {std::string(), std::string(text)};
    return {std::string(text.substr(0, blank)), std::string(text.substr(blank + 1))};
}

bool SplitFirstMiddleLast(NameParts& parts, std::string_view text, std::size_t blanks) {
    if (blanks == 0) {
        parts.Last = std::string(text);
        return true;
    }
    if (blanks == 1) {
        std::tie(parts.First, parts.Last) = SplitAtFirstBlank(text);
        return true;
    }
    // Two blanks or more: the last name keeps every word after the second.
    const auto [first, rest] = SplitAtFirstBlank(text);
    parts.First = first;
    std::tie(parts.Middle, parts.Last) = SplitAtFirstBlank(rest);
    return blanks == 2;
}

bool SplitLastFirstMiddle(NameParts& parts, std::string_view text, std::size_t blanks) {
    if (blanks == 0) {
        parts.Last = std::string(text);
        return true;
    }
    if (blanks == 1) {
        std::tie(parts.Last, parts.First) = SplitAtFirstBlank(text);
        return true;
    }
    if (blanks == 2) {
        const auto [last, rest] = SplitAtFirstBlank(text);
        parts.Last = last;
        std::tie(parts.First, parts.Middle) = SplitAtFirstBlank(rest);
        return true;
    }
    // Three blanks or more, from the end: the middle name is the last word,
    // the first name the word before it, the last name all the rest.
    const auto [beforeMiddle, middle] = SplitAtLastBlank(text);
    parts.Middle = middle;
    const auto [beforeFirst, first] = SplitAtLastBlank(beforeMiddle);
    parts.First = first;
    parts.Last = platform::TrimStr(beforeFirst);
    return false;
}

} // namespace name_parser

std::string CleanFullName(std::string_view fullName) {
    std::string cleaned;
    const std::string_view trimmed = platform::TrimView(fullName);
    cleaned.reserve(trimmed.size());
    for (char c : trimmed) {
        if (c == ',') c = name_parser::kBlank;
        if (c == name_parser::kBlank && !cleaned.empty() && cleaned.back() == name_parser::kBlank) continue;
        cleaned.push_back(c);
    }
    return cleaned;
}

bool ParseFullName(NameParts& parts, NameFormat format) {
    if (platform::TrimView(parts.Full).empty()) return true;
    if (!platform::TrimView(parts.First).empty() && !platform::TrimView(parts.Last).empty()) return true;
    if (format == NameFormat::None) return false;

    parts.First.clear();
    parts.Middle.clear();
    parts.Last.clear();
    parts.Full = CleanFullName(parts.Full);
    const auto blanks = static_cast<std::size_t>(std::count(parts.Full.begin(), parts.Full.end(), name_parser::kBlank));
    const std::string_view text = platform::TrimView(parts.Full);
    if (format == NameFormat::FirstMiddleLast) return name_parser::SplitFirstMiddleLast(parts, text, blanks);
    return name_parser::SplitLastFirstMiddle(parts, text, blanks);
}

NameFormat NameFormatOf(std::string_view fullName) {
    return fullName.find(',') != std::string_view::npos ? NameFormat::LastFirstMiddle : NameFormat::FirstMiddleLast;
}

NameParts SplitPersonName(std::string_view fullName) {
    NameParts parts;
    parts.Full = std::string(fullName);
    (void)ParseFullName(parts, NameFormatOf(fullName));
    return parts;
}

} // namespace formkit
