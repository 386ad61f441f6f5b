// The comma-text writer and reader (see comma_text.h).
#include "datamodel/comma_text.h"

#include <algorithm>
#include <array>

namespace datamodel {

namespace {

constexpr char kCommaTextQuote = '"';
constexpr char kCommaTextSeparator = ',';

// A blank or a control character: ends an unquoted value and is skipped
// between values.
bool IsCommaTextSpace(char c) noexcept { return static_cast<unsigned char>(c) <= ' '; }

size_t SkipCommaTextSpaces(std::string_view line, size_t at) noexcept {
    while (at < line.size() && IsCommaTextSpace(line[at])) ++at;
    return at;
}

template <class Values>
std::string JoinCommaText(const Values& values) {
    CommaTextLine line;
    for (const auto& value : values) line.Add(value);
    return std::string(line.Text());
}

// Per byte: whether it calls for quotes (a blank or control character, the
// quote, the separator); one look-up per character of every value written.
constexpr std::array<bool, 256> kCommaTextQuoted = [] {
    std::array<bool, 256> quoted{};
    for (int c = 0; c <= ' '; ++c) quoted[static_cast<size_t>(c)] = true;
    quoted[static_cast<unsigned char>(kCommaTextQuote)] = true;
    quoted[static_cast<unsigned char>(kCommaTextSeparator)] = true;
    return quoted;
}();

} // namespace

bool CommaTextNeedsQuotes(std::string_view value) noexcept {
    bool quoted = false;
    for (const char c : value) quoted |= kCommaTextQuoted[static_cast<unsigned char>(c)];
    return quoted;
}

void AppendCommaTextValue(std::string& out, std::string_view value) {
    if (!CommaTextNeedsQuotes(value)) {
        out += value;
        return;
    }
    out += kCommaTextQuote;
    for (const char c : value) {
        if (c == kCommaTextQuote) out += kCommaTextQuote;
        out += c;
    }
    out += kCommaTextQuote;
}

void CommaTextLine::Add(std::string_view value) {
    if (count_ > 0) text_ += kCommaTextSeparator;
    AppendCommaTextValue(text_, value);
    ++count_;
}

std::string_view CommaTextLine::Text() const noexcept {
    // One empty value would otherwise be an empty line, which reads back
    // as no value at all.
    if (count_ == 1 && text_.empty()) return "\"\"";
    return text_;
}

void CommaTextLine::Clear() noexcept {
    text_.clear();
    count_ = 0;
}

std::string CommaText(std::span<const std::string> values) { return JoinCommaText(values); }

std::string CommaText(std::span<const std::string_view> values) { return JoinCommaText(values); }

bool SplitCommaText(std::string_view line, std::vector<std::string>& values) {
    values.clear();
    bool closed = true;
    size_t at = SkipCommaTextSpaces(line, 0);
    while (at < line.size()) {
        std::string value;
        if (line[at] == kCommaTextQuote) {
            ++at;
            bool ended = false;
            while (at < line.size()) {
                const char c = line[at++];
                if (c != kCommaTextQuote) {
                    value += c;
                } else if (at < line.size() && line[at] == kCommaTextQuote) {
                    value += kCommaTextQuote; // a doubled quote stands for one
                    ++at;
                } else {
                    ended = true;
                    break;
                }
            }
            closed = closed && ended;
        } else {
            const size_t start = at;
            while (at < line.size() && !IsCommaTextSpace(line[at]) && line[at] != kCommaTextSeparator) ++at;
            value.assign(line.substr(start, at - start));
        }
        values.push_back(std::move(value));
        at = SkipCommaTextSpaces(line, at);
        if (at < line.size() && line[at] == kCommaTextSeparator) {
            at = SkipCommaTextSpaces(line, at + 1);
            // A comma with nothing after it ends the line with an empty value.
            if (at == line.size()) values.emplace_back();
        }
    }
    return closed;
}

std::vector<std::string> SplitCommaText(std::string_view line) {
    std::vector<std::string> values;
    SplitCommaText(line, values);
    return values;
}

} // namespace datamodel
