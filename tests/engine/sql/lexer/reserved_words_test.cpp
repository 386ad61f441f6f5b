// The reserved-word table: the codes the parsers test by number, lookup in
// any letter case, and words that are not in the table.
#include "engine/sql/lexer/reserved_words.h"

#include <gtest/gtest.h>

#include <string>

namespace zod {
namespace {

TEST(ReservedWords, CodesThatTheParsersTestByNumber) {
    // Codes follow the alphabet in this sample only up to ZONE at 229; from PASSWORD at 230 on
    // they do not, so a code cannot be worked out from a word's spelling.
    const struct {
        const char* word;
        int16_t code;
    } cases[] = {
        {"ABSOLUTE", 0},   {"ALTER", 5},     {"AND", 6},        {"ASC", 10},         {"COMMIT", 36},
        {"CREATE", 45},    {"DATE", 53},     {"DELETE", 62},    {"DESC", 63},        {"DROP", 71},
        {"END", 73},       {"END-EXEC", 74}, {"FROM", 90},      {"INSERT", 108},     {"NULL", 141},
        {"ROLLBACK", 173}, {"SELECT", 179},  {"TABLE", 194},    {"UPDATE", 212},     {"WHERE", 224},
        {"ZONE", 229},     {"PASSWORD", 230}, {"INDEX", 237},   {"RENAME", 259},     {"START", 260},
        {"TRUNCATE", 266}, {"ABS", 267},     {"RNDUP", 291},
        {"BLOBCOMPRESSIONALGORITHM", 233},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(GetKeywordCode(c.word), c.code);
        EXPECT_EQ(ReservedWord(c.code), c.word);
    }
    EXPECT_EQ(ReservedWordCount, 292);
    // Being equal to the count keeps AnyKeyword apart from every real code, the last of which is
    // 291.
    EXPECT_EQ(AnyKeyword, 292);
}

TEST(ReservedWords, EveryWordIsFoundInAnyLetterCase) {
    for (int32_t code = 0; code < ReservedWordCount; ++code) {
        const std::string upper(ReservedWord(code));
        ASSERT_FALSE(upper.empty()) << code;
        std::string lower = upper, mixed = upper;
        for (std::size_t i = 0; i < upper.size(); ++i) {
            // Only letters change case, so the hyphen in END-EXEC stays as it is.
            if (upper[i] >= 'A' && upper[i] <= 'Z') {
                lower[i] = static_cast<char>(upper[i] + ('a' - 'A'));
                // Lowering the odd positions turns ALTER into AlTeR.
                if (i % 2 == 1) mixed[i] = lower[i];
            }
        }
        // Comparing with the exact code also rules out duplicate words, since a lookup could
        // return only one of their two codes.
        EXPECT_EQ(GetKeywordCode(upper), code) << upper;
        EXPECT_EQ(GetKeywordCode(lower), code) << lower;
        EXPECT_EQ(GetKeywordCode(mixed), code) << mixed;
    }
}

TEST(ReservedWords, OtherWordsAreNotKeywords) {
    // Near misses: a word cut short or extended, blanks at either end, END-EXEC with the hyphen
    // replaced or dropped, and accented letters, which must not match their plain forms.
    const char* words[] = {
        "",          "SELEC",      "SELECTS",   "SELECT ",  " SELECT",  "END_EXEC", "ENDEXEC",
        "ANYKEYWORD", "S\xC9LECT", "s\xE9lect", "NAME",     "DATETIME", "X",        "ROWNUMS",
        "BLOBCOMPRESSIONALGORITHMS",
    };
    for (const char* w : words) EXPECT_EQ(GetKeywordCode(w), -1) << w;
    // Overlong input must be reported as not found, like any other unknown word.
    EXPECT_EQ(GetKeywordCode(std::string(1000, 'A')), -1);
    // A NUL inside the word is part of it.
    EXPECT_EQ(GetKeywordCode(std::string_view("AND\0", 4)), -1);
    // Codes just outside 0 to 291 give an empty word rather than an exception.
    EXPECT_EQ(ReservedWord(-1), "");
    EXPECT_EQ(ReservedWord(292), "");
}

} // namespace
} // namespace zod
