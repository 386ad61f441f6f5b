// SQL LIKE matching of ANSI (Windows-1252) and UTF-16 text: "%" matches a run
// of characters, "_" one character, an optional escape character makes the
// next pattern character literal, and single characters are equal when the
// platform's locale comparison (string sort, optionally ignoring case) says
// so. Used by the LIKE operator of expressions and by filters.
// Pure functions; safe from any thread.
//
// The matching rules, applied at a text position and a pattern position:
//  1. When the rest of the pattern is exactly "%", it is a match. (The wide
//     version decides this with the locale comparison, ignoring case.)
//  2. When the text is at its end: a match when the pattern is at its end
//     too, else no match.
//  3. "%": the rest of the pattern is tried against the text from each
//     offset 0 .. (remaining text length − 1); the empty rest of the text is
//     not tried (rule 1 covers a trailing "%"), so "a%%" does not match "a"
//     and "%%" does not match the empty text.
//  4. "_": matches any one character.
//  5. Otherwise the pattern character (or, after the escape character, the
//     character that follows it) must equal the text character. An escape
//     character at the very end of the pattern matches nothing; a pattern
//     that ends while text remains is no match.
//  6. Both advance by one character and matching continues.
// The rules are evaluated as a set of reachable text positions per pattern
// position, so any pattern takes at most (pattern length × text length)
// steps and no recursion.
#pragma once

#include <string_view>

namespace zod {

// Returns whether `text` matches `pattern` by the rules above, on 1252 bytes.
// `escapeChar` is used only when `hasEscape` is set; `caseInsensitive` makes
// the character comparison ignore case. The views end where the texts end
// (callers pass zero-terminated values without their terminator). Never
// raises.
bool MatchLikePattern(std::string_view text, std::string_view pattern, bool hasEscape, bool caseInsensitive,
                      char escapeChar);

// The same on UTF-16 text.
bool MatchLikePatternWide(std::u16string_view text, std::u16string_view pattern, bool hasEscape,
                          bool caseInsensitive, char16_t escapeChar);

} // namespace zod
