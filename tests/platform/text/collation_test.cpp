// Tests of the fixed collation: the documented group order and levels, case
// folding, a hand-sorted list of tricky texts checked pair by pair, total
// order over every single character, and agreement of the wide comparison
// with the 1252 one on text of the 1252 set.
#include "platform/text/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/text/ansi_case.h"
#include "platform/text/code_page.h"

namespace platform {
namespace {

// 1252 bytes of a UTF-8 literal (the conversion has tests of its own).
std::string A(std::string_view utf8) { return Utf8ToAnsi(utf8); }

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(Collation, LevelsAndGroups) {
    struct Case {
        std::string a, b;
        int caseSensitive;  // expected CompareAnsi(a, b, false)
        int caseless;       // expected CompareAnsi(a, b, true)
    };
    const Case cases[] = {
        // Groups: controls < space < punctuation < digits < letters.
        {"\x01", " ", -1, -1},
        {"\t", " ", -1, -1},
        {" ", "!", -1, -1},
        {"~", "0", -1, -1},
        {"-a", "a", -1, -1},
        {"9", "A", -1, -1},
        {"10", "9", -1, -1},
        {A("×"), "0", -1, -1},
        {"z", A("þ"), -1, -1},
        // Level 1 decides before anything else.
        {"a", "Z", -1, -1},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"", "a", -1, -1},
        {A("é"), "ea", -1, -1},
        {A("éa"), "eb", -1, -1},
        {A("É"), "f", -1, -1},
        // Level 2: accents.
        {"e", A("é"), -1, -1},
        {A("é"), A("ê"), -1, -1},
        {"E", A("é"), -1, -1},
        {"resume", A("Résumé"), -1, -1},
        {"a", A("ª"), -1, -1},
        {"1", A("¹"), -1, -1},
        // Level 3: case, lower before upper; ignored without case.
        {"a", "A", -1, 0},
        {"A", "b", -1, -1},
        {"b", "B", -1, 0},
        {"aB", "Ab", -1, 0},
        {"ABC", "abc", 1, 0},
        {A("résumé"), A("RÉSUMÉ"), -1, 0},
        {A("Straße"), A("STRAßE"), -1, 0},
        {A("šœžÿ"), A("ŠŒŽŸ"), -1, 0},
        {A("àéîõü"), A("ÀÉÎÕÜ"), -1, 0},
        // Equal only when identical.
        {"abc", "abc", 0, 0},
        {"", "", 0, 0},
        // NUL is a character like any other.
        {std::string("a\0b", 3), std::string("a\0c", 3), -1, -1},
        {"a", std::string("a\0", 2), -1, -1},
        {std::string("a\0", 2), "a\x01", -1, -1},
        {std::string("\0", 1), "", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareAnsi(c.a, c.b, false), c.caseSensitive) << c.a << " vs " << c.b;
        EXPECT_EQ(CompareAnsi(c.b, c.a, false), -c.caseSensitive) << c.b << " vs " << c.a;
        EXPECT_EQ(CompareAnsi(c.a, c.b, true), c.caseless) << c.a << " vs " << c.b << " ignoring case";
        EXPECT_EQ(CompareAnsi(c.b, c.a, true), -c.caseless) << c.b << " vs " << c.a << " ignoring case";
    }
}

// Every text sorts strictly before every later one (case-sensitive).
std::vector<std::string> SortedAnsiTexts() {
    const char* utf8[] = {
        "\x01", "\t", "\x7F", "\xC2\x81",  // U+0081: unassigned 1252 byte
        " ", " a", "\xC2\xA0",                  // no-break space
        "!", "'", "-", "-a", "@", "~", "€", "‘", "–", "¡", "×", "÷",
        "0", "1", "¹", "¼", "½", "10", "2", "3", "¾", "9",
        "a", "A", "á", "Á", "à", "â", "ä", "Ä", "ª", "aa", "aA", "Aa", "AA",
        "ab", "abc", "Abc", "abd", "az", "æ", "Æ", "b", "B", "c", "ç", "Ç",
        "d", "ð", "Ð", "e", "E", "é", "É", "ê", "ea", "f", "ƒ",
        "o", "ö", "ø", "oz", "œ", "Œ", "resume", "résumé", "Résumé",
        "s", "S", "š", "Š", "ss", "st", "sz", "ß", "t",
        "y", "ý", "ÿ", "Ÿ", "z", "ž", "Ž", "þ", "Þ", "µ",
    };
    std::vector<std::string> texts = {"", std::string(1, '\0')};
    for (const char* t : utf8) texts.push_back(A(t));
    return texts;
}

TEST(Collation, HandSortedListIsATotalOrder) {
    const std::vector<std::string> texts = SortedAnsiTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const int expected = i < j ? -1 : (i > j ? 1 : 0);
            ASSERT_EQ(CompareAnsi(texts[i], texts[j], false), expected)
                << "#" << i << " '" << AnsiToUtf8(texts[i]) << "' vs #" << j << " '"
                << AnsiToUtf8(texts[j]) << "'";
            // Ignoring case only merges neighbours; it never reverses them.
            const int caseless = CompareAnsi(texts[i], texts[j], true);
            if (i < j) {
                ASSERT_LE(caseless, 0) << i << " " << j;
            } else if (i > j) {
                ASSERT_GE(caseless, 0) << i << " " << j;
            }
        }
    }

    std::vector<std::string> shuffled = texts;
    std::mt19937 rng(20240115);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    std::sort(shuffled.begin(), shuffled.end(),
              [](const std::string& x, const std::string& y) { return CompareAnsi(x, y, false) < 0; });
    EXPECT_EQ(shuffled, texts);
}

TEST(Collation, EveryPairOfBytesIsOrderedConsistently) {
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
            const std::string a = Byte(x), b = Byte(y);
            const int cs = CompareAnsi(a, b, false);
            const int ci = CompareAnsi(a, b, true);
            ASSERT_EQ(cs, -CompareAnsi(b, a, false)) << x << " " << y;
            ASSERT_EQ(ci, -CompareAnsi(b, a, true)) << x << " " << y;
            // Distinct characters never compare equal with case.
            ASSERT_EQ(cs == 0, x == y) << x << " " << y;
            // Without case, exactly the case partners become equal.
            const bool partners = AnsiUpperChar(a[0]) == AnsiUpperChar(b[0]);
            ASSERT_EQ(ci == 0, partners) << x << " " << y;
        }
    }
}

TEST(Collation, SortingAllBytesGivesTheDocumentedGroups) {
    std::vector<std::string> bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(Byte(b));
    std::sort(bytes.begin(), bytes.end(),
              [](const std::string& x, const std::string& y) { return CompareAnsi(x, y, false) < 0; });
    const auto position = [&](std::string_view utf8) {
        const std::string s = A(utf8);
        return std::find(bytes.begin(), bytes.end(), s) - bytes.begin();
    };
    // Controls first, in code point order; the last letter is µ.
    EXPECT_EQ(bytes.front(), std::string(1, '\0'));
    EXPECT_LT(position("\x1F"), position("\x7F"));
    EXPECT_LT(position("\x7F"), position("\xC2\x9D"));
    EXPECT_EQ(position("\xC2\x9D") + 1, position(" "));
    EXPECT_EQ(position(" ") + 1, position("\xC2\xA0"));
    EXPECT_EQ(position("\xC2\xA0") + 1, position("!"));
    EXPECT_EQ(position("÷") + 1, position("0"));
    EXPECT_LT(position("9"), position("a"));
    EXPECT_EQ(bytes.back(), A("µ"));
}

TEST(Collation, WideOrderBeyondThe1252Set) {
    // Strictly increasing, case-sensitive.
    const std::u16string texts[] = {
        u"\u007F", u"\u0080", u"\u0081", u"\u0082", u" ",
        u"a", u"A", u"á", u"ă", u"â", u"ä", u"ą", u"ā", u"Ā", u"ª", u"aa", u"b",
        u"i", u"İ", u"ı", u"j",
        u"l", u"ľ", u"ł", u"Ł", u"ŀ", u"m",
        u"n", u"ň", u"ñ", u"ŉ", u"o",
        u"s", u"š", u"ş", u"ſ", u"ss",
        u"z", u"ž", u"ż", u"þ", u"µ",
        u"ĳ", u"Ĳ", u"ŋ", u"Ŋ", u"ơ", u"Ơ", u"ǎ", u"Ǎ",
        u"α", u"Α", u"β", u"ς", u"σ", u"Σ",
        u"а", u"А", u"я", u"Я", u"ё", u"Ё", u"\u2212", u"中", u"\uFFFD", u"\U0001F600",
    };
    const std::size_t n = std::size(texts);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const int expected = i < j ? -1 : (i > j ? 1 : 0);
            ASSERT_EQ(CompareWide(texts[i], texts[j], false), expected)
                << "#" << i << " " << WideToUtf8(texts[i]) << " vs #" << j << " " << WideToUtf8(texts[j]);
        }
    }
}

TEST(Collation, WideIgnoreCaseFoldsEveryCoveredScript) {
    struct Case {
        std::u16string a, b;
        int caseless;
    };
    const Case cases[] = {
        {u"ΑΒΓ", u"αβγ", 0},
        {u"МОСКВА", u"москва", 0},
        {u"ŁÓDŹ", u"łódź", 0},
        {u"ŞAHIN", u"şahin", 0},
        {u"Ǎ", u"ǎ", 0},
        {u"ı", u"I", 1},   // dotless i is an accented i
        {u"σ", u"ς", 1},   // final sigma has no case partner
        {u"é", u"e", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareWide(c.a, c.b, true), c.caseless) << WideToUtf8(c.a) << " vs " << WideToUtf8(c.b);
        EXPECT_EQ(CompareWide(c.b, c.a, true), -c.caseless) << WideToUtf8(c.b) << " vs " << WideToUtf8(c.a);
    }
}

TEST(Collation, EveryWideCodeUnitIsDistinctAndTotallyOrdered) {
    std::vector<std::u16string> units;
    units.reserve(0x10000);
    for (int w = 0; w < 0x10000; ++w) units.emplace_back(1, static_cast<char16_t>(w));
    std::mt19937 rng(7);
    std::shuffle(units.begin(), units.end(), rng);
    std::sort(units.begin(), units.end(),
              [](const std::u16string& x, const std::u16string& y) { return CompareWide(x, y, false) < 0; });
    for (std::size_t i = 1; i < units.size(); ++i) {
        ASSERT_EQ(CompareWide(units[i - 1], units[i], false), -1)
            << std::hex << int(units[i - 1][0]) << " " << int(units[i][0]);
        ASSERT_EQ(CompareWide(units[i], units[i - 1], false), 1);
    }
}

TEST(Collation, WideAgreesWithAnsiOn1252Text) {
    // Every pair of single characters, both modes.
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
            const std::string a = Byte(x), b = Byte(y);
            const std::u16string wa = AnsiToWide(a), wb = AnsiToWide(b);
            ASSERT_EQ(CompareWide(wa, wb, false), CompareAnsi(a, b, false)) << x << " " << y;
            ASSERT_EQ(CompareWide(wa, wb, true), CompareAnsi(a, b, true)) << x << " " << y;
        }
    }
    // The hand-sorted list.
    const std::vector<std::string> texts = SortedAnsiTexts();
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            ASSERT_EQ(CompareWide(AnsiToWide(a), AnsiToWide(b), false), CompareAnsi(a, b, false));
            ASSERT_EQ(CompareWide(AnsiToWide(a), AnsiToWide(b), true), CompareAnsi(a, b, true));
        }
    }
    // Random texts over a small alphabet of look-alikes, long enough to
    // exercise the word-at-a-time scan for the first difference.
    const std::string alphabet = A("aAáÁeEéÉsSšß1¹ -") + std::string(1, '\0');
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    const auto randomText = [&] {
        std::string s;
        for (int k = length(rng); k > 0; --k) s.push_back(alphabet[pick(rng)]);
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string a = randomText();
        std::string b = round % 2 ? randomText() : a.substr(0, a.size() / 2) + randomText();
        for (const bool ignoreCase : {false, true}) {
            ASSERT_EQ(CompareWide(AnsiToWide(a), AnsiToWide(b), ignoreCase), CompareAnsi(a, b, ignoreCase))
                << AnsiToUtf8(a) << " vs " << AnsiToUtf8(b);
        }
    }
}

TEST(Collation, LongTextsDifferingAtEveryPosition) {
    // The first difference can fall anywhere relative to the word-sized scan.
    const std::string base(40, 'e');
    for (std::size_t pos = 0; pos < base.size(); ++pos) {
        std::string before = base, accented = base, upper = base;
        before[pos] = 'd';
        accented[pos] = '\xE9';  // é
        upper[pos] = 'E';
        // Each text sorts after the one before it (case-sensitive).
        const std::string ordered[] = {before, base, upper, accented};
        for (std::size_t k = 1; k < std::size(ordered); ++k) {
            EXPECT_EQ(CompareAnsi(ordered[k - 1], ordered[k], false), -1) << pos << " " << k;
            EXPECT_EQ(CompareWide(AnsiToWide(ordered[k - 1]), AnsiToWide(ordered[k]), false), -1) << pos << " " << k;
        }
        EXPECT_EQ(CompareAnsi(base, upper, true), 0) << pos;
        EXPECT_EQ(CompareWide(AnsiToWide(base), AnsiToWide(upper), true), 0) << pos;
        // A difference in the tail is outweighed by an earlier accent.
        std::string accentThenBefore = accented;
        if (pos + 1 < base.size()) {
            accentThenBefore[pos + 1] = 'd';
            EXPECT_EQ(CompareAnsi(accentThenBefore, base, false), -1) << pos;
            EXPECT_EQ(CompareAnsi(accentThenBefore, upper, true), -1) << pos;
        }
    }
}

}  // namespace
}  // namespace platform
