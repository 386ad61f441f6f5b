// Tests of the shared text routines: each family is a table of calls and the
// texts they must give, with the edges their callers rely on (short texts,
// empty texts, widths of zero and below, malformed numbers and CSV lines).
#include "datamodel/text_routines.h"

#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace datamodel {
namespace {

// One call of a routine: what was called, what it gave, what it must give.
struct TextCase {
    const char* call;
    std::string actual;
    std::string expected;
};

void ExpectTextCases(std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.call;
}

struct TextFlagCase {
    const char* call;
    bool actual;
    bool expected;
};

void ExpectTextFlagCases(std::initializer_list<TextFlagCase> cases) {
    for (const TextFlagCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.call;
}

// The text an in-place routine leaves in a copy of `s`.
template <typename Routine>
std::string TextAfter(Routine routine, std::string s) {
    routine(s);
    return s;
}

TEST(TextRoutinesTest, RepeatsAndCopies) {
    ExpectTextCases({
        {"RepeatChar(x, 3)", RepeatChar('x', 3), "xxx"},
        {"RepeatChar(x, 0)", RepeatChar('x', 0), ""},
        {"RepeatChar(x, -2)", RepeatChar('x', -2), ""},
        {"Spaces(2)", Spaces(2), "  "},
        {"Zeros(3)", Zeros(3), "000"},
        {"Zeros(-1)", Zeros(-1), ""},
        {"CopyLeft(ABCDE, 2)", CopyLeft("ABCDE", 2), "AB"},
        {"CopyLeft(AB, 5)", CopyLeft("AB", 5), "AB"},
        {"CopyLeft(AB, 0)", CopyLeft("AB", 0), ""},
        {"CopyLeft(AB, -1)", CopyLeft("AB", -1), ""},
        {"CopyRight(ABCDE, 2)", CopyRight("ABCDE", 2), "DE"},
        {"CopyRight(AB, 5)", CopyRight("AB", 5), "AB"},
        {"CopyRight(empty, 3)", CopyRight("", 3), ""},
        {"CopyRight(AB, -1)", CopyRight("AB", -1), ""},
    });
}

TEST(TextRoutinesTest, CopyMidReadsWholeFieldsOrBlanks) {
    ExpectTextCases({
        {"CopyMid(ABCDE, 4, 3)", CopyMid("ABCDE", 4, 3), "   "},
        {"CopyMid(ABCDEF, 4, 3)", CopyMid("ABCDEF", 4, 3), "DEF"},
        {"CopyMid(ABCDE, 1, 5)", CopyMid("ABCDE", 1, 5), "ABCDE"},
        {"CopyMid(ABCDE, 5, 1)", CopyMid("ABCDE", 5, 1), "E"},
        {"CopyMid(ABCDE, 6, 1)", CopyMid("ABCDE", 6, 1), " "},
        {"CopyMid(ABCDE, 6, 0)", CopyMid("ABCDE", 6, 0), ""},
        {"CopyMid(ABCDE, 2, -1)", CopyMid("ABCDE", 2, -1), ""},
        {"CopyMid(empty, 1, 2)", CopyMid("", 1, 2), "  "},
        {"CopyMid(ABC, 0, 2)", CopyMid("ABC", 0, 2), "  "},
        {"CopyMid(ABC, -5, 2)", CopyMid("ABC", -5, 2), "  "},
        {"CopyMid(ABC, INT_MAX, 2)", CopyMid("ABC", INT_MAX, 2), "  "},
    });
}

TEST(TextRoutinesTest, PadsTakeTheWidthFirst) {
    ExpectTextCases({
        {"PadLeft(3, ABCDE)", PadLeft(3, "ABCDE"), "CDE"},
        {"PadLeft(5, AB)", PadLeft(5, "AB"), "   AB"},
        {"PadLeft(0, AB)", PadLeft(0, "AB"), ""},
        {"PadLeft(-1, AB)", PadLeft(-1, "AB"), ""},
        {"PadRight(3, ABCDE)", PadRight(3, "ABCDE"), "ABC"},
        {"PadRight(4, AB)", PadRight(4, "AB"), "AB  "},
        {"PadRight(0, x)", PadRight(0, "x"), ""},
        {"PadLeftZeros(9, 987)", PadLeftZeros(9, "987"), "000000987"},
        {"PadLeftZeros(2, 864)", PadLeftZeros(2, "864"), "64"},
        {"PadLeftZeros(0, 864)", PadLeftZeros(0, "864"), ""},
        {"PadLeftZeros(-3, 864)", PadLeftZeros(-3, "864"), ""},
        {"PadLeftZeros(3, empty)", PadLeftZeros(3, ""), "000"},
        {"PadLeftZeros(20, 1)", PadLeftZeros(20, "1"), "00000000000000000001"},
    });
}

TEST(TextRoutinesTest, TrimsAndStrips) {
    ExpectTextCases({
        {"TrimStr(controls around)", TrimStr(" \t a b \r\n"), "a b"},
        // Characters above 127 are text, never trimmed (a signed-char slip would).
        {"TrimStr(e-acute, nbsp)", TrimStr("\xA0\xE9 "), "\xA0\xE9"},
        {"TrimAtNull(AB NUL CD)", TextAfter(TrimAtNull, std::string("AB\0CD", 5)), "AB"},
        {"TrimAtNull(no NUL)", TextAfter(TrimAtNull, "ABC"), "ABC"},
        {"StripBlanks", StripBlanks(" a b "), "ab"},
        {"StripAmpersands", StripAmpersands("A&B&"), "AB"},
        {"StripCommas", TextAfter(StripCommas, "1,234,5"), "12345"},
        {"StripQuotes(trim)", TextAfter([](std::string& s) { StripQuotes(s, true); }, " \"a\" "), "a"},
        {"StripQuotes(no trim)", TextAfter([](std::string& s) { StripQuotes(s, false); }, " \"a\" "), " a "},
        {"StripDashes", TextAfter(StripDashes, " 12-34 "), "1234"},
        {"KeepDigits(mixed)", TextAfter(KeepDigits, "12-34 5a"), "12345"},
        {"KeepDigits(blanks)", TextAfter(KeepDigits, "   "), "   "},
        {"KeepDigits(letters)", TextAfter(KeepDigits, "abc"), ""},
        {"BlankInvalidChars", TextAfter(BlankInvalidChars, "A.b,1&-\xE9\x01z"), "A b 1&-  z"},
        {"BlankInvalidChars(controls only)", TextAfter(BlankInvalidChars, "\x01\x02"), "\x01\x02"},
        {"BlankDollarSign", TextAfter(BlankDollarSign, "$1$2"), " 1$2"},
        {"ReplaceNbsp", TextAfter(ReplaceNbsp, "a\xA0" "b\xA0"), "a b "},
        {"DropTrailingSemicolon(a;;)", TextAfter(DropTrailingSemicolon, "a;;"), "a;"},
        {"DropTrailingSemicolon(empty)", TextAfter(DropTrailingSemicolon, ""), ""},
        {"DropTrailingBar(a|b|)", DropTrailingBar("a|b|"), "a|b"},
        {"DropTrailingBar(|)", DropTrailingBar("|"), ""},
        {"TextBeforeBar(Short|Long)", TextBeforeBar("Short|Long|More"), "Short"},
        {"TextBeforeBar(|Long)", TextBeforeBar("|Long"), ""},
        {"TextBeforeBar(no bar)", TextBeforeBar("NoBar"), ""},
        {"StripBackslash", StripBackslash("C:\\x\\"), "C:\\x"},
        {"StripBackslash(none)", StripBackslash("C:\\x"), "C:\\x"},
        {"AddBackslash(empty)", AddBackslash(""), "\\"},
        {"AddBackslash(C:)", AddBackslash("C:"), "C:\\"},
        {"AddBackslash(C:\\)", AddBackslash("C:\\"), "C:\\"},
        {"AddPeriod(empty)", AddPeriod(""), "."},
        {"AddPeriod(Done)", AddPeriod("Done"), "Done."},
        {"AddPeriod(Done.)", AddPeriod("Done."), "Done."},
        {"Possessive(Jones)", Possessive("Jones"), "Jones'"},
        {"Possessive(BOSS)", Possessive("BOSS"), "BOSS'"},
        {"Possessive(Smith)", Possessive("Smith"), "Smith's"},
        {"Possessive(empty)", Possessive(""), "'s"},
        {"ToForwardSlashes", ToForwardSlashes("a\\b\\c"), "a/b/c"},
        {"JoinWithBlanks(all)", JoinWithBlanks(" John ", "Q", "", " Public "), "John Q Public"},
        {"JoinWithBlanks(empty A)", JoinWithBlanks("", "B"), " B"},
        {"JoinWithBlanks(blank B)", JoinWithBlanks(" A ", " ", "C"), "A C"},
    });
    ExpectTextFlagCases({
        {"HasText(blanks)", HasText("  "), false},
        {"HasText(controls)", HasText("\t\x01"), false},
        {"HasText(empty)", HasText(""), false},
        {"HasText( a)", HasText(" a"), true},
        {"HasText(e-acute)", HasText("\xE9"), true},
    });
}

TEST(TextRoutinesTest, DoubledQuotesMakeAnSqlLiteral) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"ACME", "ACME"}, {"O'NEIL", "O''NEIL"}, {"''", "''''"}, {"{A'B}'", "{A''B}''"}};
    for (const auto& [value, quoted] : cases) EXPECT_EQ(DoubledQuotes(value), quoted) << value;
}

TEST(TextRoutinesTest, CleanAddressTextForTheXml) {
    ExpectTextCases({
        {"punctuation, ## and --", TextAfter(CleanAddressText, "  12 Main St., Apt. ##5 -- (rear) "),
         "12 Main St Apt APT5 - rear"},
        {"apostrophe", TextAfter(CleanAddressText, "O'Brien   & Sons"), "OBrien & Sons"},
        {"deletions leave double blanks", TextAfter(CleanAddressText, "a ( ) b"), "a b"},
        {"runs of dashes and hashes", TextAfter(CleanAddressText, "a---b ###3"), "a-b APT3"},
        {"only deleted characters", TextAfter(CleanAddressText, "  :;@  "), ""},
        {"blank", TextAfter(CleanAddressText, "   "), ""},
    });
}

TEST(TextRoutinesTest, TitleAndProperCase) {
    ExpectTextCases({
        {"the end of the story", TitleCase("the end of the story", true), "The End of the Story"},
        {"not applied", TitleCase("the end of the story", false), "the end of the story"},
        {"first and last keep capitals", TitleCase("of mice and men", true), "Of Mice and Men"},
        {"in and of", TitleCase("in and of", true), "In and Of"},
        {"adjacent small words", TitleCase("war of of worlds", true), "War of of Worlds"},
        {"after a period", TitleCase("a.b c", true), "A.B C"},
        {"only a-z is raised", TitleCase("\xE9t\xE9 x", true), "\xE9t\xE9 X"},
        {"empty", TitleCase("", true), ""},
        {"ProperCase", ProperCase("THE LORD OF THE RINGS"), "The Lord of the Rings"},
        {"ProperCase apostrophe", ProperCase("JOHN O'NEIL AND SONS"), "John O'neil and Sons"},
    });
}

TEST(TextRoutinesTest, EmailAndFileNameChecks) {
    ExpectTextFlagCases({
        {"IsEmailText(empty)", IsEmailText(""), true},
        {"IsEmailText(a.b-c_d9)", IsEmailText("a.b-c_d9"), true},
        {"IsEmailText(blank)", IsEmailText("a b"), false},
        {"IsEmailText(at)", IsEmailText("a@b"), false},
        {"IsValidEmail(plain)", IsValidEmail("john@example.com"), true},
        {"IsValidEmail(shortest domain)", IsValidEmail("john@ab.co"), true},
        {"IsValidEmail(no local part)", IsValidEmail("@example.com"), false},
        {"IsValidEmail(domain of 4)", IsValidEmail("john@a.co"), false},
        {"IsValidEmail(dot too late)", IsValidEmail("john@abc.d"), false},
        {"IsValidEmail(second at)", IsValidEmail("john@exa@mple.com"), false},
        {"IsValidEmail(no at)", IsValidEmail("johnexample.com"), false},
        {"IsValidEmail(no dot)", IsValidEmail("john@examplecom"), false},
        {"IsValidEmail(blank)", IsValidEmail("jo hn@example.com"), false},
        {"IsValidEmail(empty)", IsValidEmail(""), false},
        {"IsValidFileName(con)", IsValidFileName("con"), true},
        {"IsValidFileName(CON)", IsValidFileName("CON"), false},
        {"IsValidFileName(NUL)", IsValidFileName("NUL"), false},
        {"IsValidFileName(PRN)", IsValidFileName("PRN"), false},
        {"IsValidFileName(AUX)", IsValidFileName("AUX"), false},
        {"IsValidFileName(COM1)", IsValidFileName("COM1"), false},
        {"IsValidFileName(LPT9)", IsValidFileName("LPT9"), false},
        {"IsValidFileName(COM0)", IsValidFileName("COM0"), true},
        {"IsValidFileName(COM10)", IsValidFileName("COM10"), true},
        {"IsValidFileName(A+B)", IsValidFileName("A+B"), false},
        {"IsValidFileName(report)", IsValidFileName("report 2024.txt"), true},
        {"IsValidFileName(empty)", IsValidFileName(""), false},
    });
    for (const char ch : InvalidFileNameChars)
        EXPECT_FALSE(IsValidFileName(std::string("a") + ch + "b")) << "character " << ch;
}

TEST(TextRoutinesTest, CopyAmountReadsCentsAndNeverRaises) {
    struct AmountCase {
        const char* text;
        int from;
        int count;
        int64_t expectedScaled;
    };
    const AmountCase cases[] = {
        {"000012345", 1, 9, 1234500},             // 123.45
        {"XX0000123", 3, 10, 12300},              // a field cut short is read to its end
        {"-0000500", 1, 8, -50000},               // -5.00
        {" 12.345", 1, 7, 1234},                  // 0.12345: the half goes to the even 0.1234
        {"12.355", 1, 6, 1236},                   // 0.12355 -> 0.1236
        {"   ", 1, 3, 0},                         // blanks only
        {"12A45", 1, 5, 0},                       // not a number
        {"1,234", 1, 5, 0},                       // no separators
        {"abc", 10, 3, 0},                        // field beyond the text
        {"123", 1, 0, 0},                         // empty field
        {"99999999999999999999", 1, 20, 0},       // beyond the currency range
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(CopyAmount(c.text, c.from, c.count).Scaled(), c.expectedScaled) << c.text;
}

TEST(TextRoutinesTest, TextToAmount) {
    struct AmountCase {
        const char* text;
        bool implied;
        int64_t expectedScaled;
    };
    const AmountCase cases[] = {
        {"12.5", false, 125000}, {"", false, 0},         {"  ", true, 0},
        {"12345", true, 1234500}, {"123.4", true, 1234000}, {"-7", true, -700},
        {" 42 ", false, 420000},  {"0.00005", false, 1},   // four decimals, half away from zero
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(TextToAmount(c.text, c.implied).Scaled(), c.expectedScaled) << c.text;

    for (const char* bad : {"abc", "1,234", "12-", "$5", "."}) {
        try {
            (void)TextToAmount(bad, false);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid floating point value");
        }
    }
}

TEST(TextRoutinesTest, FormatCentsFieldComputesInWholeCents) {
    ExpectTextCases({
        {"(10, -98.765)", FormatCentsField(10, Currency::FromDouble(-98.765)), "-000009876"},
        {"(5, 0)", FormatCentsField(5, Currency()), "00000"},
        {"(5, 123.456)", FormatCentsField(5, Currency::FromDouble(123.456)), "12345"},
        {"(3, 123.45): rightmost digits", FormatCentsField(3, Currency::FromCents(12345)), "345"},
        {"(4, -0.5)", FormatCentsField(4, Currency::FromCents(-50)), "-050"},
        {"(4, -0.0001): negative under a cent", FormatCentsField(4, Currency::FromScaled(-1)), "-000"},
        {"(1, -5)", FormatCentsField(1, Currency::FromCents(-500)), "-"},
        {"(0, 5)", FormatCentsField(0, Currency::FromCents(500)), ""},
        {"(-2, 5)", FormatCentsField(-2, Currency::FromCents(500)), ""},
        // 0.29 is 0.28999... in binary: held in cents it stays 29.
        {"(4, 0.29)", FormatCentsField(4, Currency::FromDouble(0.29)), "0029"},
        {"(20, smallest)", FormatCentsField(20, Currency::FromScaled(INT64_MIN)), "-0092233720368547758"},
        {"(20, largest)", FormatCentsField(20, Currency::FromScaled(INT64_MAX)), "00092233720368547758"},
    });
}

TEST(TextRoutinesTest, CurrencyFromDouble) {
    EXPECT_EQ(Currency::FromDouble(-98.765).Scaled(), -987650);
    EXPECT_EQ(Currency::FromDouble(1.1).Scaled(), 11000);
    EXPECT_EQ(Currency::FromDouble(0.000025).Scaled(), 0);  // 0.25 ten-thousandths
    EXPECT_THROW((void)Currency::FromDouble(1e300), platform::EOverflow);
    EXPECT_THROW((void)Currency::FromDouble(-1e300), platform::EOverflow);
    EXPECT_THROW((void)Currency::FromDouble(std::nan("")), platform::EInvalidOp);
}

TEST(TextRoutinesTest, CleanNumberTextAndLeadingZeros) {
    ExpectTextCases({
        {"CleanNumberText((2,468.50))", CleanNumberText("(2,468.50)"), "-2468.5"},
        {"CleanNumberText(empty)", CleanNumberText(""), "0"},
        {"CleanNumberText(--5)", CleanNumberText("--5"), "5"},
        {"CleanNumberText($-12.00)", CleanNumberText("$-12.00"), "-12"},
        {"CleanNumberText(1.2.3)", CleanNumberText("1.2.3"), "0"},
        {"CleanNumberText(abc)", CleanNumberText("abc"), "0"},
        {"CleanNumberText(.)", CleanNumberText("."), "0"},
        {"CleanNumberText(-0)", CleanNumberText("-0"), "0"},
        {"CleanNumberText(007)", CleanNumberText("007"), "7"},
        {"SuppressLeadingZeros(0,000.00)", SuppressLeadingZeros("0,000.00"), "    0.00"},
        {"SuppressLeadingZeros((0,012.50))", SuppressLeadingZeros("(0,012.50)"), "(   12.50)"},
        {"SuppressLeadingZeros(-0,005.00)", SuppressLeadingZeros("-0,005.00"), "-    5.00"},
        {"SuppressLeadingZeros(1,000.00)", SuppressLeadingZeros("1,000.00"), "1,000.00"},
        {"SuppressLeadingZeros(0.00)", SuppressLeadingZeros("0.00"), "0.00"},
        {"SuppressLeadingZeros(.00)", SuppressLeadingZeros(".00"), ".00"},
        {"SuppressLeadingZeros(0,000)", SuppressLeadingZeros("0,000"), "     "},
        {"SuppressLeadingZeros(empty)", SuppressLeadingZeros(""), ""},
    });
}

TEST(TextRoutinesTest, SmallNumberRoutines) {
    struct RoundCase {
        double value;
        int digits;
        double expected;
    };
    const RoundCase rounds[] = {
        {2.5, 0, 2.0},  {3.5, 0, 4.0},     {-2.5, 0, -2.0}, {1.25, 1, 1.2},
        {1.75, 1, 1.8}, {-1.25, 1, -1.2}, {125, -1, 120},  {135, -1, 140},
        {1234.4, -2, 1200}, {0.0, 3, 0.0},
    };
    for (const RoundCase& c : rounds)
        EXPECT_DOUBLE_EQ(RoundToDigits(c.value, c.digits), c.expected) << c.value << " to " << c.digits;

    EXPECT_EQ(MinValue(1.5, -2), -2);
    EXPECT_EQ(MinValue(-2, 1.5), -2);
    EXPECT_EQ(SignOf(-3), -1);
    EXPECT_EQ(SignOf(0), 0);
    EXPECT_EQ(SignOf(2.5), 1);
    EXPECT_EQ(SignOf(-0.0), 0);
    EXPECT_EQ(SignOf(INT64_MIN), -1);

    ExpectTextCases({
        {"PickNumberFormat(12)", PickNumberFormat("#,##0.000", "#,##0", 12.0), "#,##0"},
        {"PickNumberFormat(12.5)", PickNumberFormat("#,##0.000", "#,##0", 12.5), "#,##0.000"},
        {"FormatPhone(7)", FormatPhone("5551234"), "555-1234"},
        {"FormatPhone(10)", FormatPhone("8005551234"), "800-555-1234"},
        {"FormatPhone(13)", FormatPhone("8005551234123"), "800-555-1234/123"},
        {"FormatPhone(11)", FormatPhone("80055512341"), "800-555-1234/1"},
        {"FormatPhone(9)", FormatPhone("123456789"), "123456789"},
        {"FormatPhone(5)", FormatPhone("12345"), "12345"},
        {"FormatPhone(empty)", FormatPhone(""), ""},
    });
}

TEST(TextRoutinesTest, CityStateZipLines) {
    const std::string longCity(40, 'A');
    ExpectTextCases({
        {"FormatZip", FormatZip(" 12345 ", " 6789 "), "12345-6789"},
        {"FormatZip(no ext)", FormatZip("12345", " "), "12345"},
        {"Full", FormatCityStateZipFull(" Springfield ", "IL", "62701", "1234"), "Springfield IL 62701-1234"},
        {"Full, no ext", FormatCityStateZipFull("Springfield", "IL", "62701", ""), "Springfield IL 62701"},
        {"no state runs the extension on", FormatCityStateZip("Springfield", "", "62701", "1234", 0),
         "Springfield 627011234"},
        // The line without the blank before the ZIP code counts 24 characters.
        {"fits exactly", FormatCityStateZip("Springfield", "IL", "62701", "1234", 24), "Springfield IL 62701-1234"},
        {"one over: no dash", FormatCityStateZip("Springfield", "IL", "62701", "1234", 23),
         "Springfield IL 627011234"},
        {"two over: no extension", FormatCityStateZip("Springfield", "IL", "62701", "1234", 22),
         "Springfield IL 62701"},
        {"40", FormatCityStateZip40("Springfield", "IL", "62701", "1234"), "Springfield IL 62701-1234"},
        {"32 cuts the city", FormatCityStateZip32("Rancho Santa Margarita Heights", "CA", "92688", "1234"),
         "Rancho Santa Marg CA 92688-1234"},
        {"32 without ext", FormatCityStateZip32("Rancho Santa Margarita Heights", "CA", "92688", ""),
         "Rancho Santa Margarita CA 92688"},
        {"32 short city", FormatCityStateZip32("Austin", "TX", "78701", "1234"), "Austin TX 78701-1234"},
        {"32 city cut away", FormatCityStateZip32("AB", "TX", "78701", std::string(25, '9')),
         " TX 78701"},
        {"Fit cuts the city", FitCityStateZip("Springfield", "IL", "62701", 15), "Springfi IL 62701"},
        {"Fit keeps a city with no room", FitCityStateZip("Springfield", "IL", "62701", 7),
         "Springfield IL 62701"},
        {"Fit40", FitCityStateZip40(longCity, "NY", "10001", "9999"), std::string(33, 'A') + " NY 10001"},
    });
}

TEST(TextRoutinesTest, ParseCsvLine) {
    struct CsvCase {
        const char* line;
        std::vector<std::string> fields;
    };
    const CsvCase cases[] = {
        {"", {}},
        {" ", {""}},
        {",", {"", ""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"\"x, y\",z", {"x, y", "z"}},
        {"a\"\"b", {"ab"}},
        {" a\xA0, b ", {"a", "b"}},
        {"\"unclosed, still", {"unclosed, still"}},
        {" \" padded \" ,2", {"padded", "2"}},
    };
    std::vector<std::string> list = {"left over"};
    for (const CsvCase& c : cases) {
        ParseCsvLine(c.line, list);
        EXPECT_EQ(list, c.fields) << c.line;
    }
}

TEST(TextRoutinesTest, ParseCsvLineHasNoLengthCap) {
    const std::string first(70000, 'x');
    const std::string last(1000, 'y');
    std::vector<std::string> list;
    ParseCsvLine(first + "," + last, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[1], last);
}

TEST(TextRoutinesTest, NextWeekdayTextMovesWeekendsToMonday) {
    const platform::TDateTime friday = platform::EncodeDate(2024, 1, 5);
    const platform::TDateTime saturday = platform::EncodeDate(2022, 12, 31);
    ExpectTextCases({
        {"Friday + 0", NextWeekdayText(0, friday), "01/05/2024"},
        {"Friday + 1 (Saturday)", NextWeekdayText(1, friday), "01/08/2024"},
        {"Friday + 2 (Sunday)", NextWeekdayText(2, friday), "01/08/2024"},
        {"Friday + 3 (Monday)", NextWeekdayText(3, friday), "01/08/2024"},
        {"Friday + 4 (Tuesday)", NextWeekdayText(4, friday), "01/09/2024"},
        {"Friday + 30 (Sunday)", NextWeekdayText(30, friday), "02/05/2024"},
        {"with a time of day", NextWeekdayText(1, friday + 0.75), "01/08/2024"},
        {"across the year", NextWeekdayText(0, saturday), "01/02/2023"},
        {"backwards", NextWeekdayText(-1, saturday), "12/30/2022"},
    });
}

} // namespace
} // namespace datamodel
