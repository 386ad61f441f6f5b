// TEncrypt: vectors worked out by hand from the stream, round trips, the
// component's properties, and texts longer than 255 characters.
#include "datamodel/string_scrambler.h"

#include <gtest/gtest.h>

#include <string>

namespace datamodel {
namespace {

std::string ScramblerBytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Worked by hand. out = in XOR (K >> 8); K' = (K + out) * 34910 + 53231 mod 65536.
//
// "?????" (0x3F each) with the default key 60817 = 0xED91:
//   1: out = 0x3F ^ 0xED = 0xD2 (210)
//      K = (60817 + 210) * 34910 + 53231 = 2,130,505,801
//        = 32508 * 65536 + 61513       -> 61513 = 0xF049
//   2: out = 0x3F ^ 0xF0 = 0xCF (207)
//      K = (61513 + 207) * 34910 + 53231 = 2,154,698,431
//        = 32878 * 65536 + 5823        -> 5823 = 0x16BF
//   3: out = 0x3F ^ 0x16 = 0x29 (41)
//      K = (5823 + 41) * 34910 + 53231 = 204,765,471
//        = 3124 * 65536 + 31007        -> 31007 = 0x791F
//   4: out = 0x3F ^ 0x79 = 0x46 (70)
//      K = (31007 + 70) * 34910 + 53231 = 1,084,951,301
//        = 16555 * 65536 + 2821        -> 2821 = 0x0B05
//   5: out = 0x3F ^ 0x0B = 0x34
//   -> D2 CF 29 46 34
//
// "AB" (0x41 0x42) with the form windows' key 4739 = 0x1283:
//   1: out = 0x41 ^ 0x12 = 0x53 (83)
//      K = (4739 + 83) * 34910 + 53231 = 168,389,251
//        = 2569 * 65536 + 27267        -> 27267 = 0x6A83
//   2: out = 0x42 ^ 0x6A = 0x28
//   -> 53 28
//
// "AB" with 0x1234 (same high byte as 4739, other low byte):
//   1: out = 0x41 ^ 0x12 = 0x53 (83)
//      K = (4660 + 83) * 34910 + 53231 = 165,631,361
//        = 2527 * 65536 + 21889        -> 21889 = 0x5581
//   2: out = 0x42 ^ 0x55 = 0x17
//   -> 53 17
//
// The multiplier and increment are the decimal 34910 and 53231: any other
// pair changes the second byte on of these vectors.
TEST(StringScrambler, HandWorkedVectors) {
    struct Case {
        std::string plain;
        std::uint16_t key;
        std::string scrambled;
    };
    const Case cases[] = {
        {"?????", 60817, ScramblerBytes({0xD2, 0xCF, 0x29, 0x46, 0x34})},
        {"AB", 4739, ScramblerBytes({0x53, 0x28})},
        {"AB", 0x1234, ScramblerBytes({0x53, 0x17})},
        {"", 60817, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TEncrypt::EncryptWithKey(c.plain, c.key), c.scrambled) << c.plain << " " << c.key;
        EXPECT_EQ(TEncrypt::DecryptWithKey(c.scrambled, c.key), c.plain) << c.plain << " " << c.key;
    }
}

TEST(StringScrambler, NewComponentScramblesQuestionMarksWithTheDefaultKey) {
    TEncrypt encrypt;
    EXPECT_EQ(encrypt.Key(), 60817);
    EXPECT_EQ(encrypt.Mode(), TMode::MODE_ENCRYPT);
    EXPECT_EQ(encrypt.InString(), "?????");
    EXPECT_EQ(encrypt.OutString(), ScramblerBytes({0xD2, 0xCF, 0x29, 0x46, 0x34}));
}

TEST(StringScrambler, RoundTripsEveryByteAndKey) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
    for (const std::uint16_t key : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{4739}, std::uint16_t{60817},
                                    std::uint16_t{65535}}) {
        for (const std::string& text : {std::string("secret"), std::string(1, '\0'), allBytes}) {
            const std::string scrambled = TEncrypt::EncryptWithKey(text, key);
            EXPECT_EQ(scrambled.size(), text.size());
            EXPECT_EQ(TEncrypt::DecryptWithKey(scrambled, key), text) << key;
        }
    }
}

TEST(StringScrambler, ComponentPropertiesAndModes) {
    TEncrypt encrypt;
    encrypt.SetKey(TEncrypt::kFormWindowKey);
    encrypt.SetInString("AB");
    const std::string scrambled = encrypt.OutString();
    EXPECT_EQ(scrambled, ScramblerBytes({0x53, 0x28}));
    // Reading twice gives the same text and leaves the key alone; writing
    // the output changes nothing.
    encrypt.SetOutString("ignored");
    EXPECT_EQ(encrypt.OutString(), scrambled);
    EXPECT_EQ(encrypt.Key(), TEncrypt::kFormWindowKey);
    EXPECT_EQ(encrypt.Encrypt("AB"), scrambled);

    encrypt.SetMode(TMode::MODE_DECRYPT);
    encrypt.SetInString(scrambled);
    EXPECT_EQ(encrypt.OutString(), "AB");
    EXPECT_EQ(encrypt.Decrypt(scrambled), "AB");

    // An empty text gives an empty text in both modes.
    encrypt.SetInString("");
    EXPECT_EQ(encrypt.OutString(), "");
    encrypt.SetMode(TMode::MODE_ENCRYPT);
    EXPECT_EQ(encrypt.OutString(), "");

    // Another key gives other bytes of the same length.
    const std::string wrong = TEncrypt::DecryptWithKey(scrambled, 60817);
    EXPECT_EQ(wrong.size(), 2u);
    EXPECT_NE(wrong, "AB");
}

TEST(StringScrambler, TextsOf256CharactersOrMoreAreProcessedInFull) {
    for (const std::size_t length : {std::size_t{255}, std::size_t{256}, std::size_t{257}, std::size_t{300},
                                     std::size_t{1000}}) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
        const std::string scrambled = TEncrypt::EncryptWithKey(text, 60817);
        ASSERT_EQ(scrambled.size(), length);
        // The stream does not restart: the first 255 bytes are those of the
        // 255-character prefix, and the bytes beyond are scrambled too.
        EXPECT_EQ(scrambled.substr(0, 255), TEncrypt::EncryptWithKey(text.substr(0, 255), 60817));
        if (length > 256) {
            EXPECT_NE(scrambled.substr(256), text.substr(256)) << length;
        }
        EXPECT_EQ(TEncrypt::DecryptWithKey(scrambled, 60817), text) << length;
    }
}

} // namespace
} // namespace datamodel
