// Tests of the TIN routines: display and truncation by TIN type, the validity
// check on malformed and never-issued TINs, the cross-reference condition,
// the backup character shift and the text checksum.
#include "datamodel/tin_routines.h"

#include <gtest/gtest.h>

#include <string>

namespace datamodel {
namespace {

struct TinTextCase {
    const char* call;
    std::string actual;
    std::string expected;
};

void ExpectTinTextCases(std::initializer_list<TinTextCase> cases) {
    for (const TinTextCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.call;
}

TEST(TinRoutinesTest, FormatTIN) {
    ExpectTinTextCases({
        {"EIN 98765", FormatTIN("EIN", "98765"), "00-0098765"},
        {"SSN 98765", FormatTIN("SSN", "98765"), "000-09-8765"},
        {"SSN nine digits", FormatTIN("SSN", "123456789"), "123-45-6789"},
        {"EIN nine digits", FormatTIN("EIN", "123456789"), "12-3456789"},
        // A typed dash is text: the rightmost nine characters are grouped.
        {"EIN with a dash", FormatTIN("EIN", "12-3456789"), "2--3456789"},
        {"SSN of ten digits", FormatTIN("SSN", "1234567890"), "234-56-7890"},
        {"no dashes", FormatTIN("SSN", "123456789", true), "123456789"},
        {"no dashes keeps a short TIN", FormatTIN("EIN", "987", true), "987"},
        {"blank", FormatTIN("SSN", "   "), "   "},
        {"empty", FormatTIN("EIN", ""), ""},
        {"N/A", FormatTIN("N/A", "123456789"), ""},
        {"other type", FormatTIN("ITIN", "123"), "123"},
        {"type is case-sensitive", FormatTIN("ssn", "123456789"), "123456789"},
    });
}

TEST(TinRoutinesTest, TruncatedTINs) {
    ExpectTinTextCases({
        {"TruncateTIN SSN empty", TruncateTIN("SSN", ""), ""},
        {"TruncateTIN SSN blank", TruncateTIN("SSN", "  "), "  "},
        {"TruncateTIN N/A", TruncateTIN("N/A", "123456789"), ""},
        {"TruncateTIN N/A blank", TruncateTIN("N/A", "  "), ""},
        {"TruncateTIN EIN", TruncateTIN("EIN", "123456789"), "XX-XXX6789"},
        {"TruncateTIN SSN", TruncateTIN("SSN", "123456789"), "XXX-XX-6789"},
        {"TruncateTIN SSN short", TruncateTIN("SSN", "89"), "XXX-XX-0089"},
        {"TruncateTIN other type", TruncateTIN("X", "123"), "123"},
        {"TruncateSSN empty, applied for", TruncateSSN("", true), "APPLIED FOR"},
        {"TruncateSSN blank", TruncateSSN("  ", false), ""},
        {"TruncateSSN", TruncateSSN("123456789", false), "XXX-XX-6789"},
        {"TruncateSSN short", TruncateSSN("5", true), "XXX-XX-0005"},
    });
}

TEST(TinRoutinesTest, FormatEmployeeTIN) {
    ExpectTinTextCases({
        {"empty", FormatEmployeeTIN("SSN", "", false, false), "000-00-0000"},
        {"blank", FormatEmployeeTIN("SSN", "   ", false, false), "000-00-0000"},
        {"empty, applied for", FormatEmployeeTIN("SSN", "", true, false), "APPLIED FOR"},
        {"formatted", FormatEmployeeTIN("SSN", "123456789", true, false), "123-45-6789"},
        {"unformatted", FormatEmployeeTIN("SSN", "123456789", false, true), "123456789"},
        {"unformatted empty", FormatEmployeeTIN("SSN", "", true, true), ""},
        {"N/A", FormatEmployeeTIN("N/A", "123", false, false), "000-00-0000"},
    });
}

TEST(TinRoutinesTest, IsInvalidTIN) {
    struct InvalidCase {
        const char* tin;
        bool invalid;
    };
    const InvalidCase cases[] = {
        {"987654321", true},    {"123456789", true},    {"000000000", true},   {"111111111", true},
        {"999999999", true},    {"12345678", true},     {"1", true},           {"12345A789", true},
        {"123-45-6789", true},  {"\xE9" "23456789", true},
        {"", false},            {"   ", false},         {"123456780", false},  {"1234567890", false},
        {"12345678x", true},    {"123456780x", false},  // after the ninth nothing is examined
        {" 123456780 ", false}, {" 987654321 ", true},  // blanks around do not hide a never-issued TIN
        {"9876543210", false},
    };
    for (const InvalidCase& c : cases) EXPECT_EQ(IsInvalidTIN(c.tin), c.invalid) << '"' << c.tin << '"';
}

TEST(TinRoutinesTest, XREFWhereClause) {
    TXREFRecordInfo info{"123-45-6789", "01/02/1980", "JOHN", "Q", "PUBLIC", "JR"};
    EXPECT_EQ(XREFWhereClause(info), "WHERE TIN=\"123456789\"");

    const std::string byName =
        "WHERE BIRTHDATE=\"01/02/1980\" AND UPPER(FIRSTNAME)=\"JOHN\" AND UPPER(MIDDLEINITIAL)=\"Q\" "
        "AND UPPER(LASTNAME)=\"PUBLIC\" AND UPPER(SUFFIX)=\"JR\"";
    for (const char* noDigits : {"- -", "", "   ", "N/A"}) {
        info.TIN = noDigits;
        EXPECT_EQ(XREFWhereClause(info), byName) << '"' << noDigits << '"';
    }

    // A quote in a name cannot close the literal early.
    info.LastName = "O\"NEIL";
    info.Suffix = "";
    EXPECT_EQ(XREFWhereClause(info),
              "WHERE BIRTHDATE=\"01/02/1980\" AND UPPER(FIRSTNAME)=\"JOHN\" AND UPPER(MIDDLEINITIAL)=\"Q\" "
              "AND UPPER(LASTNAME)=\"O\"\"NEIL\" AND UPPER(SUFFIX)=\"\"");
}

TEST(TinRoutinesTest, ShiftEncodeAndDecode) {
    ExpectTinTextCases({
        {"empty", ShiftEncode("", 17), ""},
        {"A", ShiftEncode("A", 17), "S"},          // 65 + 17 + 1 = 83
        {"AB", ShiftEncode("AB", 17), "SU"},       // 66 + 17 + 2 = 85
        {"blanks are encoded", ShiftEncode("   ", 17), "234"},
        {"wraps past 255", ShiftEncode("\xFF", 17), "\x11"},
        {"decode", ShiftDecode("SU", 17), "AB"},
        {"decode wraps below 0", ShiftDecode("\x01", 17), "\xEF"},
    });

    std::string every;
    for (int code = 0; code < 256; ++code) every.push_back(static_cast<char>(code));
    const std::string longText = every + std::string(300, 'x') + every;
    for (const int seed : {17, 0, -5, 1000}) {
        const std::string encoded = ShiftEncode(longText, seed);
        EXPECT_EQ(encoded.size(), longText.size());
        EXPECT_EQ(ShiftDecode(encoded, seed), longText) << "seed " << seed;
    }
}

TEST(TinRoutinesTest, HashPassword) {
    EXPECT_EQ(HashPassword(""), 0);
    EXPECT_EQ(HashPassword("   "), 0);
    EXPECT_EQ(HashPassword("A"), 65);
    EXPECT_EQ(HashPassword("AB"), 65 + 2 * 66);
    EXPECT_EQ(HashPassword("  ab  "), HashPassword("AB"));
    EXPECT_EQ(HashPassword("Client-0042"), HashPassword(" client-0042\t"));
    EXPECT_EQ(HashPassword("\xE9t\xE9"), HashPassword("\xC9T\xC9")); // 1252 letters too
    // 90 * (1 + ... + 300) = 4,063,500, kept to 16 bits.
    EXPECT_EQ(HashPassword(std::string(300, 'z')), 4063500 % 65536);
}

} // namespace
} // namespace datamodel
