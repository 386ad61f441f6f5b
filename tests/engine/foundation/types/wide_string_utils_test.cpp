// Tests of the engine's UTF-16 case mapping and locale comparison.
#include "engine/foundation/types/wide_string_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace zod {
namespace wide_string_utils_test {
namespace {

// Runs two tables of literal cases through UpperCaseWide, LowerCaseWide and CompareWideLocale,
// carrying no state from one row to the next. Both mappings start from the row's text, so a row
// need not round-trip: U+00FF capitalises to U+0178, while its lower form stays U+00FF. The
// comparison rows fix the result as exactly -1, 0 or 1, not merely its sign, and are checked in
// both directions.
TEST(WideStringUtils, CaseMapping) {
    struct Case {
        std::u16string text;
        std::u16string upper;
        std::u16string lower;
    };
    // The last row gives its length, 3, because a string built from the bare literal would end at
    // the embedded zero and leave the letter after it untested.
    const Case cases[] = {
        {u"", u"", u""},
        {u"Hello, World 42!", u"HELLO, WORLD 42!", u"hello, world 42!"},
        {u"caf\u00E9 \u00C0 \u00FF", u"CAF\u00C9 \u00C0 \u0178", u"caf\u00E9 \u00E0 \u00FF"},
        {u"Stra\u00DFe", u"STRA\u00DFE", u"stra\u00DFe"},         // ß has no one-character capital
        {u"\u0391\u03B2\u0393", u"\u0391\u0392\u0393", u"\u03B1\u03B2\u03B3"}, // Greek
        {u"\u041C\u043E\u0441\u043A\u0432\u0430", u"\u041C\u041E\u0421\u041A\u0412\u0410",
         u"\u043C\u043E\u0441\u043A\u0432\u0430"},                   // Cyrillic
        {u"\u4E2D\u6587", u"\u4E2D\u6587", u"\u4E2D\u6587"},           // no case
        {std::u16string(u"a\0B", 3), std::u16string(u"A\0B", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpperCaseWide(c.text), c.upper);
        EXPECT_EQ(LowerCaseWide(c.text), c.lower);
    }
}

TEST(WideStringUtils, CompareWideLocale) {
    struct Case {
        std::u16string a;
        std::u16string b;
        bool ignoreCase;
        int expected;
    };
    const Case cases[] = {
        {u"abc", u"abc", false, 0},
        {u"abc", u"ABC", true, 0},
        {u"abc", u"ABC", false, -1}, // lower case first
        {u"abc", u"abd", false, -1},
        {u"ab", u"abc", false, -1},
        {u"b", u"A", false, 1},
        {u"e", u"\u00E9", true, -1},  // accents still count when case is ignored
        {u"\u00E9", u"f", false, -1},
        {u"", u"", false, 0},
        {u"", u"a", false, -1},
        {u"1", u"a", false, -1},      // digits before letters
        {u"-", u"1", false, -1},      // punctuation before digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareWideLocale(c.a, c.b, c.ignoreCase), c.expected);
        // Swapping the arguments must negate the result: b against A gives 1, A against b gives
        // -1, and equal rows stay 0.
        EXPECT_EQ(CompareWideLocale(c.b, c.a, c.ignoreCase), -c.expected);
    }
}

} // namespace
} // namespace wide_string_utils_test
} // namespace zod
