// Tests of LIKE matching: a table of cases, then agreement with a direct
// (exponential) transcription of the recursive matching rules on every small
// text and pattern, then inputs that would blow up a naive matcher.
#include "engine/foundation/types/like_matcher.h"

#include "platform/text/code_page.h"
#include "platform/text/collation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zod {
namespace like_matcher_test {
namespace {

// One row of the shared table, run once through the byte matcher and once through the wide one, so
// `expected` has to hold in both encodings. The escape character is not part of the row: the test
// passes a backslash, and `hasEscape` alone decides whether that backslash has any effect.
struct LikeCase {
    std::string text;
    std::string pattern;
    bool hasEscape;
    bool caseInsensitive;
    bool expected;
};

// 1252 bytes; the wide matcher gets the same texts converted to UTF-16.
const LikeCase kCases[] = {
    // The basic wildcards.
    {"abc", "abc", false, false, true},
    {"abc", "a%", false, false, true},
    {"abc", "%c", false, false, true},
    {"abc", "_b_", false, false, true},
    {"abc", "%", false, false, true},
    {"abc", "%b%", false, false, true},
    {"abc", "a%c", false, false, true},
    {"abc", "a%b%c", false, false, true},
    {"abc", "___", false, false, true},
    {"abc", "__", false, false, false},
    {"abc", "____", false, false, false},
    {"abc", "%d", false, false, false},
    {"abc", "b%", false, false, false},
    {"abc", "ab", false, false, false},   // the pattern ends while text remains
    {"ab", "ab_", false, false, false},
    {"ab", "abc", false, false, false},
    {"aXbXc", "a%c", false, false, true},
    {"banana", "%an_", false, false, true},
    {"banana", "%nan%", false, false, true},
    {"banana", "b%n%n%", false, false, true},
    {"banana", "%x%", false, false, false},
    // The empty text matches only the empty pattern and "%" alone.
    {"", "", false, false, true},
    {"", "%", false, false, true},
    {"", "%%", false, false, false},
    {"", "_", false, false, false},
    {"", "a", false, false, false},
    {"a", "", false, false, false},
    // Runs of wildcards: "%" never takes the whole rest of the text.
    {"abc", "%%", false, false, true},
    {"abc", "%%c", false, false, true},
    {"abc", "_%", false, false, true},
    {"a", "_%", false, false, true},
    {"", "_%", false, false, false},
    {"a", "%_", false, false, true},
    {"a", "a%", false, false, true},
    {"a", "a%%", false, false, false},
    {"ab", "a%%", false, false, true},
    {"a", "%%%", false, false, true},
    // Escapes.
    {"50%", "50\\%", true, false, true},
    {"50%x", "50\\%", true, false, false},
    {"50x", "50\\%", true, false, false},
    {"500", "50\\%", true, false, false},
    {"50%", "50\\%", false, false, false}, // without the escape flag "\" is a literal
    {"50\\x", "50\\%", false, false, true},
    {"a_c", "a\\_c", true, false, true},
    {"abc", "a\\_c", true, false, false},
    {"a\\b", "a\\\\b", true, false, true},
    {"a\\", "a\\", true, false, false},    // an escape at the very end matches nothing
    {"a", "a\\", true, false, false},
    {"a\\", "a\\", false, false, true},
    {"x%y", "%\\%%", true, false, true},
    {"xy", "%\\%%", true, false, false},
    {"abc", "\\a\\b\\c", true, false, true},
    // Case and accents (1252: é = E9, É = C9, ß = DF).
    {"ABC", "abc", false, false, false},
    {"ABC", "abc", false, true, true},
    {"abc", "A%", false, true, true},
    {"abc", "A%", false, false, false},
    {"caf\xE9", "CAF\xC9", false, true, true},
    {"caf\xE9", "CAF\xC9", false, false, false},
    {"caf\xE9", "cafe", false, true, false},
    {"cafe", "caf\xE9", false, false, false},
    {"Stra\xDF" "e", "%\xDF%", false, false, true},
    {"na\xEFve", "na_ve", false, false, true},
};

TEST(MatchLikePattern, CaseTable) {
    for (const LikeCase& c : kCases) {
        // The trace names text, pattern and flags because the same text and pattern recur with
        // different flags, so a failure could not be placed from the strings alone.
        SCOPED_TRACE("text '" + c.text + "' pattern '" + c.pattern + "'" + (c.hasEscape ? " escape" : "") +
                     (c.caseInsensitive ? " nocase" : ""));
        EXPECT_EQ(MatchLikePattern(c.text, c.pattern, c.hasEscape, c.caseInsensitive, '\\'), c.expected);
        // Each byte of the 1252 text becomes one UTF-16 unit, so "_" consumes the same character
        // in both runs and one expected value serves for both.
        EXPECT_EQ(MatchLikePatternWide(platform::AnsiToWide(c.text), platform::AnsiToWide(c.pattern), c.hasEscape,
                                       c.caseInsensitive, u'\\'),
                  c.expected);
    }
}

// Runs with the escape flag on and case-sensitive. In "%x_" with escape "x", the "%" takes "ax"
// from "ax_" and the escaped "_" must then match a real underscore, which the text "ax" does not
// have.
TEST(MatchLikePattern, AnyCharacterCanBeTheEscape) {
    struct Case {
        std::string text;
        std::string pattern;
        char escape;
        bool expected;
    };
    const Case cases[] = {
        {"%", "x%", 'x', true},
        {"a", "x%", 'x', false},
        {"x", "xx", 'x', true},
        {"ax_", "%x_", 'x', true}, // "x_" is a literal "_"
        {"ax", "%x_", 'x', false},
        {"a%b", "a!%b", '!', true},
        // "%" and "_" stay wildcards even when chosen as the escape.
        {"abc", "%", '%', true},
        {"abc", "a_c", '_', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.pattern);
        EXPECT_EQ(MatchLikePattern(c.text, c.pattern, true, false, c.escape), c.expected);
        // The escape passes through unsigned char before widening. Where plain char is signed, a
        // byte such as E9 would otherwise sign-extend to FFE9 instead of 00E9.
        EXPECT_EQ(MatchLikePatternWide(platform::AnsiToWide(c.text), platform::AnsiToWide(c.pattern), true, false,
                                       static_cast<char16_t>(static_cast<unsigned char>(c.escape))),
                  c.expected);
    }
}

// Only the wide matcher runs here, with escapes off. In the Cyrillic row the first and last
// letters differ from the pattern only in case, and "%" takes the four letters between them.
TEST(MatchLikePatternWide, CharactersBeyondTheAnsiSet) {
    struct Case {
        std::u16string text;
        std::u16string pattern;
        bool caseInsensitive;
        bool expected;
    };
    const Case cases[] = {
        {u"\u0391\u0392\u0393", u"\u03B1\u03B2\u03B3", true, true},   // Greek capitals against small letters
        {u"\u0391\u0392\u0393", u"\u03B1\u03B2\u03B3", false, false},
        {u"\u041C\u043E\u0441\u043A\u0432\u0430", u"\u043C%\u0410", true, true}, // Cyrillic
        {u"\u4E2D\u6587", u"_\u6587", false, true},
        {u"\u4E2D\u6587", u"\u6587%", false, false},
        {u"x\u20ACy", u"x_y", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchLikePatternWide(c.text, c.pattern, false, c.caseInsensitive, u'\\'), c.expected);
    }
}

// The matching rules transcribed literally, recursion and all: the model the
// matcher must agree with.
template <typename CharT>
bool ModelMatch(std::basic_string_view<CharT> text, std::basic_string_view<CharT> pattern, bool hasEscape,
                bool caseInsensitive, CharT escape) {
    // Two characters are equal when the platform's collation says so, which is how the case flag
    // enters the model. The size test runs at compile time, so each instantiation calls only the
    // comparison for its own character type.
    const auto equal = [&](CharT a, CharT b) {
        if constexpr (sizeof(CharT) == 1) {
            return platform::CompareAnsi({&a, 1}, {&b, 1}, caseInsensitive) == 0;
        } else {
            return platform::CompareWide({&a, 1}, {&b, 1}, caseInsensitive) == 0;
        }
    };
    // A one-element array stands in for a literal because CharT may be char or char16_t, and no
    // single string literal suits both.
    const CharT percent[] = {CharT('%')};
    // This test has to come before the one for empty text. It is what lets "%" match "", while
    // "%%" against "" falls through to the next test and fails because the pattern is not empty.
    if (pattern == std::basic_string_view<CharT>(percent, 1)) {
        return true;
    }
    if (text.empty()) {
        return pattern.empty();
    }
    if (pattern.empty()) {
        return false; // the terminator never equals a text character
    }
    // The wildcards are tested before the escape, so choosing "%" or "_" as the escape character
    // leaves its wildcard meaning in place.
    if (pattern[0] == CharT('%')) {
        // `k` stops short of text.size(), so the rest of the pattern is always tried on at least
        // one character. Thus "a%%" fails on "a", where "%%" meets an empty rest, but matches
        // "ab", where the first "%" takes nothing and the second takes "b".
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (ModelMatch(text.substr(k), pattern.substr(1), hasEscape, caseInsensitive, escape)) {
                return true;
            }
        }
        return false;
    }
    if (pattern[0] == CharT('_')) {
        return ModelMatch(text.substr(1), pattern.substr(1), hasEscape, caseInsensitive, escape);
    }
    // `width` counts the pattern characters this step uses up, and the literal to compare is the
    // last of them. For an escaped "%" the width is 2 and pattern[1], the percent sign, is
    // compared as an ordinary character.
    std::size_t width = 1;
    if (hasEscape && pattern[0] == escape) {
        // An escape with nothing after it fails whatever the text holds, even when the text
        // character is the escape itself. The check also keeps pattern[1] from being read past the
        // end.
        if (pattern.size() == 1) {
            return false;
        }
        width = 2;
    }
    if (!equal(text[0], pattern[width - 1])) {
        return false;
    }
    return ModelMatch(text.substr(1), pattern.substr(width), hasEscape, caseInsensitive, escape);
}

// Every string over `alphabet` of length 0..maxLength.
std::vector<std::string> AllStrings(std::string_view alphabet, std::size_t maxLength) {
    // The list starts with the empty string, and each pass appends every letter to the strings of
    // the previous length, which occupy the index range from `from` up to `to`.
    std::vector<std::string> out{""};
    std::size_t from = 0;
    for (std::size_t len = 1; len <= maxLength; ++len) {
        // The end is fixed before the inner loop because push_back makes `out` grow during it.
        // Reading the size afresh would let the loop feed on its own output and never finish.
        // Indices also stay valid when the vector reallocates, unlike iterators.
        const std::size_t to = out.size();
        for (std::size_t i = from; i < to; ++i) {
            for (char ch : alphabet) {
                out.push_back(out[i] + ch);
            }
        }
        from = to;
    }
    return out;
}

// Checks one pair under all four flag settings: bit 0 turns the escape on, bit 1 ignores case. A
// failed ASSERT leaves only this function, so the calling loops go on to the next pair.
void ExpectAgreesWithModel(const std::string& text, const std::string& pattern) {
    for (int flags = 0; flags < 4; ++flags) {
        const bool hasEscape = (flags & 1) != 0;
        const bool caseInsensitive = (flags & 2) != 0;
        // The character type is spelled out because it could not be deduced from a std::string;
        // with it fixed, the strings convert to views implicitly.
        const bool expected = ModelMatch<char>(text, pattern, hasEscape, caseInsensitive, '\\');
        ASSERT_EQ(MatchLikePattern(text, pattern, hasEscape, caseInsensitive, '\\'), expected)
            << "text '" << text << "' pattern '" << pattern << "' flags " << flags;
        const std::u16string wideText = platform::AnsiToWide(text);
        const std::u16string widePattern = platform::AnsiToWide(pattern);
        // Checks the model against itself across encodings first. If this fails, the cause lies in
        // the conversion or in the comparison functions rather than in the wide matcher.
        ASSERT_EQ(ModelMatch<char16_t>(wideText, widePattern, hasEscape, caseInsensitive, u'\\'), expected);
        ASSERT_EQ(MatchLikePatternWide(wideText, widePattern, hasEscape, caseInsensitive, u'\\'), expected)
            << "wide text '" << text << "' pattern '" << pattern << "' flags " << flags;
    }
}

// Five letters up to length 4 give 781 patterns and four letters up to length 3 give 85 texts, so
// 66385 pairs run. One more letter of length multiplies that about four or five times. The capital
// "B" in the patterns against the small "b" in the texts makes the case flag matter.
TEST(MatchLikePattern, AgreesWithTheRulesOnAllSmallInputs) {
    const std::vector<std::string> patterns = AllStrings("aB%_\\", 4);
    const std::vector<std::string> texts = AllStrings("ab\\%", 3);
    for (const std::string& pattern : patterns) {
        for (const std::string& text : texts) {
            ExpectAgreesWithModel(text, pattern);
        }
    }
}

TEST(MatchLikePattern, AgreesWithTheRulesOnLongerRandomInputs) {
    // The seed is fixed and the values are reduced with "%" instead of a library distribution,
    // whose output may differ between standard libraries, so a failing pair comes back on each
    // run.
    std::mt19937 rng(20240115);
    const std::string textAlphabet = "aAb%_\\";
    // Repeated characters weight the draw: five of the nine are wildcards, which makes patterns
    // with several "%" frequent. Texts have up to 10 characters and patterns up to 8, short enough
    // for the exponential model.
    const std::string patternAlphabet = "aAb%%%__\\";
    for (int i = 0; i < 3000; ++i) {
        std::string text(rng() % 11, ' ');
        for (char& ch : text) {
            ch = textAlphabet[rng() % textAlphabet.size()];
        }
        std::string pattern(rng() % 9, ' ');
        for (char& ch : pattern) {
            ch = patternAlphabet[rng() % patternAlphabet.size()];
        }
        ExpectAgreesWithModel(text, pattern);
    }
}

// Backtracking over every "%" would take exponential time on these; they must
// complete at once.
TEST(MatchLikePattern, ManyPercentsOnLongTextStayPolynomial) {
    // The expected results are written out here because the recursive model could not finish on
    // such input.
    const std::string text(20000, 'a');
    std::string pattern;
    for (int i = 0; i < 40; ++i) {
        pattern += "%a";
    }
    EXPECT_TRUE(MatchLikePattern(text, pattern, false, false, '\\'));
    // No "b" occurs in the text, so a backtracking matcher would try every placement of the forty
    // "%a" groups before giving up. The failing cases are the costly ones; a match can stop early.
    EXPECT_FALSE(MatchLikePattern(text, pattern + "%b", false, false, '\\'));
    EXPECT_FALSE(MatchLikePattern(text, pattern + "b", false, true, '\\'));
    EXPECT_TRUE(MatchLikePattern(text + "b", pattern + "%b", false, false, '\\'));
    EXPECT_TRUE(MatchLikePattern(text, std::string(5000, '%'), false, false, '\\'));
    // The final "b" makes the run of 5000 "%" fail, so it cannot be settled by a shortcut for
    // patterns made of "%" only.
    EXPECT_FALSE(MatchLikePattern(text, std::string(5000, '%') + "b", false, false, '\\'));

    const std::u16string wideText(20000, u'a');
    const std::u16string widePattern = platform::AnsiToWide(pattern);
    EXPECT_TRUE(MatchLikePatternWide(wideText, widePattern, false, true, u'\\'));
    EXPECT_FALSE(MatchLikePatternWide(wideText, widePattern + u"%b", false, true, u'\\'));
    EXPECT_FALSE(MatchLikePatternWide(wideText, widePattern + u"_b", false, false, u'\\'));
}

TEST(MatchLikePattern, LongTextsAcrossWordBoundaries) {
    // Positions around multiples of 64 exercise the bit set's word edges.
    for (std::size_t len : {62u, 63u, 64u, 65u, 127u, 128u, 129u, 511u, 512u, 513u, 1000u}) {
        SCOPED_TRACE(len);
        // The text is len - 1 times "x" followed by one "y", so a position that is off by one at
        // the end changes the result.
        std::string text(len, 'x');
        text.back() = 'y';
        EXPECT_TRUE(MatchLikePattern(text, "%y", false, false, '\\'));
        EXPECT_TRUE(MatchLikePattern(text, "x%", false, false, '\\'));
        // The three patterns of underscores are exactly as long as the text, one longer and one
        // shorter. Only the first may match, since "_" takes exactly one character. The smallest
        // length is 62, so len - 2 cannot wrap around.
        EXPECT_TRUE(MatchLikePattern(text, std::string(len - 1, '_') + "y", false, false, '\\'));
        EXPECT_FALSE(MatchLikePattern(text, std::string(len, '_') + "y", false, false, '\\'));
        EXPECT_FALSE(MatchLikePattern(text, std::string(len - 2, '_') + "y", false, false, '\\'));
        // "%" has to stop exactly two characters before the end here, while "%x" below fails
        // although "x" occurs many times, because the text goes on after each one.
        EXPECT_TRUE(MatchLikePattern(text, "%x_", false, false, '\\'));
        EXPECT_FALSE(MatchLikePattern(text, "%x", false, false, '\\'));
    }
}

} // namespace
} // namespace like_matcher_test
} // namespace zod
