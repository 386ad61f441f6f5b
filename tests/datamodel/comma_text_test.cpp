// Tests of the comma-text writer and reader: lines worked out by hand for
// each character that calls for quotes (blank, comma, double quote, tab,
// CR, LF, NUL), empty values at every place, leading and trailing blanks
// and the one-empty-value line; lines as other programs may have written
// them (blanks between values, unquoted blanks, a quote left open); and
// value lists written and read back, a table of chosen lists and many
// lists drawn from the troublesome characters.
#include "datamodel/comma_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
namespace {

using namespace std::string_literals;
using Values = std::vector<std::string>;

std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code >= 127) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[code >> 4];
            out += kHex[code & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Describe(const Values& values) {
    std::string out = "{";
    for (size_t i = 0; i < values.size(); ++i) out += (i == 0 ? "[" : ", [") + Printable(values[i]) + "]";
    return out + "}";
}

struct WriteCase {
    const char* what;
    Values values;
    std::string line;
};

TEST(CommaTextTest, WritesLinesWorkedOutByHand) {
    const WriteCase cases[] = {
        {"no values", {}, ""},
        {"one empty value", {""}, "\"\""},
        {"two empty values", {"", ""}, ","},
        {"three empty values", {"", "", ""}, ",,"},
        {"plain values", {"Name1", "Zip"}, "Name1,Zip"},
        {"an inner blank", {"RA2024 Client"}, "\"RA2024 Client\""},
        {"a leading blank", {" lead"}, "\" lead\""},
        {"a trailing blank", {"trail "}, "\"trail \""},
        {"a blank only", {" "}, "\" \""},
        {"a comma", {"1,5"}, "\"1,5\""},
        {"a double quote", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {"a double quote alone", {"\""}, "\"\"\"\""},
        {"a tab", {"a\tb"}, "\"a\tb\""},
        {"a carriage return", {"a\rb"}, "\"a\rb\""},
        {"a line break", {"a\r\nb"}, "\"a\r\nb\""},
        {"a NUL", {"a\0b"s}, "\"a\0b\""s},
        {"a character 31", {"a\x1F"}, "\"a\x1F\""},
        {"empty values between", {"x", "", "y"}, "x,,y"},
        {"an empty value first", {"", "x"}, ",x"},
        {"an empty value last", {"x", ""}, "x,"},
        {"a single quote stays bare", {"O'NEIL"}, "O'NEIL"},
        {"Windows-1252 letters stay bare", {"Jos\xE9", "\xA0"}, "Jos\xE9,\xA0"},
        {"an unknown value", {"?"}, "?"},
        {"a mixed line", {"ACME", "12 Main St", "", "X", "Smith, Jr."}, "ACME,\"12 Main St\",,X,\"Smith, Jr.\""},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CommaText(c.values), c.line);
        std::vector<std::string_view> views(c.values.begin(), c.values.end());
        EXPECT_EQ(CommaText(views), c.line);
    }
}

TEST(CommaTextTest, NeedsQuotesExactlyForBlanksControlsQuotesAndCommas) {
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const bool expected = code <= 32 || c == '"' || c == ',';
        EXPECT_EQ(CommaTextNeedsQuotes(std::string(1, c)), expected) << "code " << code;
    }
    EXPECT_FALSE(CommaTextNeedsQuotes(""));
}

TEST(CommaTextTest, LineBuilderReusedForEveryLine) {
    CommaTextLine line;
    EXPECT_EQ(line.Text(), "");
    line.Add("");
    EXPECT_EQ(line.Text(), "\"\"");
    EXPECT_EQ(line.Count(), 1u);
    line.Add("a b");
    EXPECT_EQ(line.Text(), ",\"a b\"");
    line.Clear();
    EXPECT_EQ(line.Count(), 0u);
    EXPECT_EQ(line.Text(), "");
    line.Add("x");
    line.Add("");
    EXPECT_EQ(line.Text(), "x,");
}

struct ReadCase {
    const char* what;
    std::string line;
    Values values;
    bool closed = true;
};

TEST(CommaTextTest, ReadsLinesWorkedOutByHand) {
    const ReadCase cases[] = {
        {"an empty line", "", {}},
        {"blanks only", "  \t ", {}},
        {"two double quotes", "\"\"", {""}},
        {"a comma alone", ",", {"", ""}},
        {"two commas", ",,", {"", "", ""}},
        {"plain values", "Name1,Zip", {"Name1", "Zip"}},
        {"an empty value between", "a,,b", {"a", "", "b"}},
        {"a comma at the end", "a,", {"a", ""}},
        {"a comma and blanks at the end", "a, ", {"a", ""}},
        {"a comma first", ",a", {"", "a"}},
        {"blanks around values are skipped", "  a  ,  b  ", {"a", "b"}},
        {"a blank between commas", "a, ,b", {"a", "", "b"}},
        {"an unquoted blank ends a value", "a b", {"a", "b"}},
        {"an unquoted tab ends a value", "a\tb", {"a", "b"}},
        {"a quoted blank", "\"a b\",c", {"a b", "c"}},
        {"leading and trailing blanks kept in quotes", "\" lead\",\"trail \"", {" lead", "trail "}},
        {"doubled quotes", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a quote alone", "\"\"\"\"", {"\""}},
        {"a quoted comma", "\"1,5\",2", {"1,5", "2"}},
        {"a quoted line break", "\"a\r\nb\",c", {"a\r\nb", "c"}},
        {"a quoted NUL", "\"a\0b\""s, {"a\0b"s}},
        {"text after a closing quote starts a value", "\"ab\"cd", {"ab", "cd"}},
        {"a quote inside an unquoted value is kept", "ab\"c,d", {"ab\"c", "d"}},
        {"an empty quoted value between", "a,\"\",b", {"a", "", "b"}},
        {"Windows-1252 letters", "Jos\xE9,\xE9t\xE9", {"Jos\xE9", "\xE9t\xE9"}},
        {"a quote left open", "\"open", {"open"}, false},
        {"a quote left open after a value", "a,\"open, still", {"a", "open, still"}, false},
        {"a doubled quote at the end of an open value", "\"open\"\"", {"open\""}, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Values values{"stale"};
        EXPECT_EQ(SplitCommaText(c.line, values), c.closed);
        EXPECT_EQ(values, c.values) << Describe(values);
        EXPECT_EQ(SplitCommaText(c.line), c.values);
    }
}

// What the writer makes, the reader gives back.
void ExpectRoundTrip(const Values& values) {
    const std::string line = CommaText(values);
    Values back;
    EXPECT_TRUE(SplitCommaText(line, back)) << Describe(values) << " as " << Printable(line);
    EXPECT_EQ(back, values) << Describe(values) << " as " << Printable(line) << " read back as " << Describe(back);
}

TEST(CommaTextTest, ValueListsReadBackAsWritten) {
    const Values lists[] = {
        {},
        {""},
        {"", ""},
        {"", "", ""},
        {"a"},
        {" "},
        {"\t"},
        {"\""},
        {"\"\""},
        {",", ",,"},
        {" lead", "trail ", " both "},
        {"a b", "c,d", "e\"f", "", "\r\n", "x"},
        {"", "x", ""},
        {"a\0b"s, "\x01"},
        {"Jos\xE9", "\xA0", "\xFF"},
        {"Name1", "Name2", "Street1", "Street2", "City", "State", "Zip", "ZipExt", "TaxPayerID"},
    };
    for (const Values& values : lists) ExpectRoundTrip(values);
}

TEST(CommaTextTest, DrawnValueListsReadBackAsWritten) {
    // Values made of the characters that matter to the rule, and ordinary
    // ones; lists of 0 to 5 values of 0 to 6 characters.
    static constexpr char kAlphabet[] = {'a', 'Z', '0', ' ', ',', '"', '\t', '\r', '\n', '\0', '\xE9', '\'', '?'};
    std::mt19937 random(20240131);
    std::uniform_int_distribution<int> listSize(0, 5);
    std::uniform_int_distribution<int> valueSize(0, 6);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kAlphabet)) - 1);
    for (int round = 0; round < 3000; ++round) {
        Values values(static_cast<size_t>(listSize(random)));
        for (std::string& value : values) {
            const int size = valueSize(random);
            for (int i = 0; i < size; ++i) value += kAlphabet[pick(random)];
        }
        ExpectRoundTrip(values);
        if (HasFailure()) break;
    }
}

} // namespace
} // namespace datamodel
