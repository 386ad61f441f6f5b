// Comma text: the one line format of the program's text files (exports,
// per-form backups, print-and-mail files) and of the name lists it keeps in
// the settings store (the export field lists). Every writer of such a line
// goes through CommaText / CommaTextLine, every reader through
// SplitCommaText, so that the files and the lists read back as they were
// written.
//
// Writing: values are joined by ",". A value is enclosed in double quotes,
// each double quote inside it doubled, when it holds a character with code
// 32 or less (a blank or any control character: tab, CR, LF, NUL), a double
// quote or a comma; any other value, the empty one included, stands bare.
// Bytes of 128 and above (Windows-1252 letters) never call for quotes. A
// line made of one empty value is written as two double quotes, so that it
// reads back as one value rather than none; no values give an empty line.
//   {"a b", "x", ""}      ->  "a b",x,
//   {"say \"hi\"", "1,5"} ->  "say ""hi""","1,5"
//   {""}                  ->  ""
// The line end (CR LF in the program's files) is the caller's.
//
// Reading (SplitCommaText) takes a line back apart:
//   - blanks and control characters (code 1 to 32, and NUL) before a value
//     and between a value and the next comma are skipped;
//   - a value starting with a double quote runs to the matching closing
//     quote, a doubled quote inside standing for one quote; anything may
//     stand between the quotes;
//   - an unquoted value ends at a comma, a blank or a control character
//     (so "a b" unquoted reads as two values, "a" and "b");
//   - two commas in a row give an empty value, and a comma at the end of
//     the line gives a final empty value;
//   - an empty line, or one of blanks only, gives no values.
// So each line the writer makes reads back as the values it was made of.
//
// The client import's own splitter (ParseCsvLine, text_routines.h) is a
// different rule (quotes dropped, fields trimmed) and stays as it is.
//
// Pure functions and a small value type; safe from any thread.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {

// Whether `value` is written in double quotes: it holds a character with
// code 32 or less, a double quote or a comma.
bool CommaTextNeedsQuotes(std::string_view value) noexcept;

// Appends `value` to `out` as one comma-text value (quoted and its quotes
// doubled when CommaTextNeedsQuotes), without a separating comma.
void AppendCommaTextValue(std::string& out, std::string_view value);

// Builds one line value by value, without a list of the values; the
// writers of long files reuse one builder for every line (Clear keeps the
// buffer).
class CommaTextLine {
public:
    // Adds the next value.
    void Add(std::string_view value);
    // The line so far: "" with no values, "\"\"" for one empty value.
    std::string_view Text() const noexcept;
    // The number of values added.
    size_t Count() const noexcept { return count_; }
    // Empties the line.
    void Clear() noexcept;

private:
    std::string text_;
    size_t count_ = 0;
};

// The comma text of `values` (see the top of this file).
std::string CommaText(std::span<const std::string> values);
std::string CommaText(std::span<const std::string_view> values);

// Replaces `values` by the values of the comma-text `line` (see the top of
// this file). Answers false when a quoted value is not closed before the
// end of the line; `values` then holds what was read, the open value
// running to the end of the line. Answers true otherwise.
bool SplitCommaText(std::string_view line, std::vector<std::string>& values);

// The values of `line` (SplitCommaText, an unclosed quote read as said
// there).
std::vector<std::string> SplitCommaText(std::string_view line);

} // namespace datamodel
