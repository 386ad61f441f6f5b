// The string codecs and their registry: RFC 4648 Base 64 vectors, hand-
// worked hexadecimal, UU and XX texts, the skipping and restart rules of
// decoding, and the registry's lookups and errors.
#include "engine/foundation/crypto/string_format_registry.h"
#include "engine/foundation/crypto/protection_settings.h"

#include "crypto_test_util.h"

#include <gtest/gtest.h>

namespace zod {
namespace string_formats_test {
namespace {

constexpr int32_t kCopy = 1, kHex = 16, kHexLower = 1016, kMime = 4196, kUU = 21845, kXX = 22616;

struct Coding {
    int32_t format;
    std::string bytes;
    std::string text;
};

// Texts worked out by hand from each alphabet (Base 64 from RFC 4648 §10).
TEST(StringFormats, EncodeAndDecodeKnownTexts) {
    const std::vector<Coding> cases = {
        {kCopy, std::string("a\0b", 3), std::string("a\0b", 3)},
        {kHex, "\x01\xAB\xFF", "01ABFF"},
        {kHexLower, "\x01\xAB\xFF", "01abff"},
        {kMime, "f", "Zg=="},
        {kMime, "fo", "Zm8="},
        {kMime, "foo", "Zm9v"},
        {kMime, "foob", "Zm9vYg=="},
        {kMime, "fooba", "Zm9vYmE="},
        {kMime, "foobar", "Zm9vYmFy"},
        {kMime, "\xFB\xFF", "+/8="},
        // "Cat": 0x43 0x61 0x74 -> 16 54 5 52; length 3.
        {kUU, "Cat", "#0V%T"},
        {kXX, "Cat", "1Eq3o"},
        // "A": 0x41 -> 16 16 0 0; the unused characters are the zero "`".
        {kUU, "A", "!00``"},
        {kXX, "A", "-EE++"},
    };
    for (const Coding& c : cases) {
        EXPECT_EQ(ToFormat(c.bytes, c.format), c.text) << c.format;
        EXPECT_EQ(FromFormat(c.text, c.format), c.bytes) << c.format << " " << c.text;
    }
}

TEST(StringFormats, RoundTripEveryLengthAcrossLines) {
    for (const int32_t format : {kCopy, kHex, kHexLower, kMime, kUU, kXX}) {
        for (size_t n = 1; n <= 140; ++n) {
            const auto raw = crypto_test::RandomBytes(n, static_cast<uint32_t>(n));
            const std::string bytes(raw.begin(), raw.end());
            ASSERT_EQ(FromFormat(ToFormat(bytes, format), format), bytes) << format << " length " << n;
        }
    }
}

// UU lines hold 45 bytes: 46 bytes give a full line ("M" + 60 characters)
// and a line of one byte.
TEST(StringFormats, UULinesHoldFortyFiveBytes) {
    const std::string text = ToFormat(std::string(46, '\0'), kUU);
    ASSERT_EQ(text.size(), 1u + 60u + 1u + 4u);
    EXPECT_EQ(text[0], 'M');
    EXPECT_EQ(text[61], '!');
    EXPECT_EQ(text.substr(1, 60), std::string(60, '`'));
}

struct Decoding {
    int32_t format;
    std::string text;
    std::string bytes;
};

TEST(StringFormats, DecodingSkipsSeparatorsAndPrefixes) {
    const std::vector<Decoding> cases = {
        {kHex, "$12 34 ab", "\x12\x34\xAB"},
        {kHex, "0x1234aB", "\x12\x34\xAB"},
        {kHex, "1234AB", "\x12\x34\xAB"},
        {kHex, "123", "\x12"},               // a lone last digit is dropped
        {kHex, "12X34", "\x34"},             // the first X restarts the output
        {kHex, "$12$34", std::string("\x12\x34")}, // later ones are skipped
        {kHexLower, "0XAB CD", "\xAB\xCD"},  // the lower-case codec takes both cases
        {kHexLower, ToFormat("\xFE\xDC", kHexLower), "\xFE\xDC"},
        {kMime, "Zm9v\r\nYmFy", "foobar"},
        {kMime, " Zm9 vYg ", "foob"},       // missing padding is supplied
        {kUU, "#0V%T\n!00``\n", "CatA"},
        {kUU, "!00", "A"},                  // a line without its zero fill
        {kXX, "1Eq3o -EE++", "CatA"},
    };
    for (const Decoding& c : cases) {
        EXPECT_EQ(FromFormat(c.text, c.format), c.bytes) << c.format << " '" << c.text << "'";
    }
}

struct Invalid {
    int32_t format;
    std::string text;
    const char* message;
};

TEST(StringFormats, InvalidTextIsRefusedWithTheFormatName) {
    const std::vector<Invalid> cases = {
        {kHex, "12G4", "Input is not an valid Hexadecimal Format."},
        {kHexLower, "12?4", "Input is not an valid Hexadecimal lowercase Format."},
        {kMime, "Zm9v!", "Input is not an valid MIME Base 64 Format."},
        {kUU, "#0V%", "Input is not an valid UU Coding Format."}, // one character short
        {kUU, "N0000", "Input is not an valid UU Coding Format."}, // a line of 46 bytes
        {kUU, "#0v%T", "Input is not an valid UU Coding Format."}, // "v" is not UU
        {kXX, "1Eq3", "Input is not an valid XX Coding Format."},
    };
    for (const Invalid& c : cases) {
        try {
            FromFormat(c.text, c.format);
            ADD_FAILURE() << c.format << " accepted '" << c.text << "'";
        } catch (const EStringFormat& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Decoding directly (without the validity check) still refuses a line
    // length beyond 45.
    EXPECT_THROW(TStringFormat_UU::Instance().TextToBytes("N0000"), EStringFormat);
}

TEST(StringFormats, RegistryFindsFormatsById) {
    struct Entry {
        int32_t id;
        const char* name;
        const char* className;
    };
    for (const Entry e : {Entry{kCopy, "copy Input to Output", "TStringFormat"}, Entry{kHex, "Hexadecimal", "HEX"},
                          Entry{kHexLower, "Hexadecimal lowercase", "HEXL"}, Entry{kMime, "MIME Base 64", "MIME64"},
                          Entry{kUU, "UU Coding", "UU"}, Entry{kXX, "XX Coding", "XX"}}) {
        const TStringFormat* format = FindFormat(e.id);
        ASSERT_NE(format, nullptr) << e.id;
        EXPECT_EQ(format->FormatId(), e.id);
        EXPECT_EQ(format->FormatName(), e.name);
        EXPECT_EQ(FormatClassName(*format), e.className);
    }
    EXPECT_EQ(FindFormat(-1), &TStringFormat_MIME64::Instance());
    EXPECT_EQ(FindFormat(17), nullptr);
}

TEST(StringFormats, DefaultFormatFollowsTheSetting) {
    SetDefaultStringFormatId(kHex);
    EXPECT_EQ(ToFormat("\x0F", -1), "0F");
    SetDefaultStringFormatId(kMime);
    EXPECT_EQ(ToFormat("\x0F", -1), "Dw==");
}

TEST(StringFormats, UnknownIdIsAnErrorExceptForEmptyInput) {
    try {
        ToFormat("x", 5);
        ADD_FAILURE() << "format 5 found";
    } catch (const EStringFormat& e) {
        EXPECT_STREQ(e.what(), "String Format \"5\" not exists.");
    }
    EXPECT_THROW(FromFormat("x", 5), EStringFormat);
    EXPECT_EQ(ToFormat("", 5), "");
    EXPECT_EQ(FromFormat("", 5), "");
}

// A format that refuses everything, registered under the id of the
// hexadecimal codec and then removed again.
class RefusingFormat : public TStringFormat {
public:
    std::string_view FormatName() const override { return "Refusing"; }
    int32_t FormatId() const override { return 16; }
    bool IsValidInput(std::string_view, bool) const override { return false; }
    std::string_view ClassName() const override { return "TStringFormat_Refusing"; }
};

TEST(StringFormats, RegisteringAnIdReplacesTheEarlierFormat) {
    static const RefusingFormat refusing;
    const TStringFormat* formats[] = {&refusing};
    RegisterFormats(formats);
    EXPECT_EQ(FindFormat(kHex), &refusing);
    try {
        ToFormat("x", kHex);
        ADD_FAILURE();
    } catch (const EStringFormat& e) {
        EXPECT_STREQ(e.what(), "Input can not be convert to Refusing Format.");
    }
    UnregisterFormats(formats);
    EXPECT_EQ(FindFormat(kHex), nullptr);
    const TStringFormat* hex[] = {&TStringFormat_HEX::Instance()};
    RegisterFormats(hex);
    EXPECT_EQ(FindFormat(kHex), &TStringFormat_HEX::Instance());
}

} // namespace
} // namespace string_formats_test
} // namespace zod
