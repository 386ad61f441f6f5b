// Tests of the UTF-16 case mapping: pairs in each covered script, the
// characters deliberately left alone, one-to-one consistency over every code
// unit, and agreement with the 1252 tables.
#include "platform/text/wide_case.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/ansi_case.h"
#include "platform/text/code_page.h"

namespace platform {
namespace {

TEST(WideCase, PairsInEachScript) {
    struct Pair {
        char16_t lower, upper;
    };
    const Pair pairs[] = {
        {u'a', u'A'}, {u'z', u'Z'},
        {0x00E9, 0x00C9},  // é É
        {0x00FE, 0x00DE},  // þ Þ
        {0x00FF, 0x0178},  // ÿ Ÿ
        {0x0101, 0x0100},  // ā Ā
        {0x0133, 0x0132},  // ĳ Ĳ
        {0x013A, 0x0139},  // ĺ Ĺ  (odd upper case)
        {0x0142, 0x0141},  // ł Ł
        {0x0148, 0x0147},  // ň Ň
        {0x014B, 0x014A},  // ŋ Ŋ
        {0x0153, 0x0152},  // œ Œ
        {0x0161, 0x0160},  // š Š
        {0x017E, 0x017D},  // ž Ž
        {0x01A1, 0x01A0},  // ơ Ơ
        {0x01B0, 0x01AF},  // ư Ư
        {0x01CE, 0x01CD},  // ǎ Ǎ
        {0x0219, 0x0218},  // ș Ș
        {0x021B, 0x021A},  // ț Ț
        {0x03AC, 0x0386},  // ά Ά
        {0x03AF, 0x038A},  // ί Ί
        {0x03CC, 0x038C},  // ό Ό
        {0x03CE, 0x038F},  // ώ Ώ
        {0x03B1, 0x0391},  // α Α
        {0x03C1, 0x03A1},  // ρ Ρ
        {0x03C3, 0x03A3},  // σ Σ
        {0x03CB, 0x03AB},  // ϋ Ϋ
        {0x03F3, 0x037F},  // ϳ Ϳ
        {0x03F2, 0x03F9},  // ϲ Ϲ
        {0x037B, 0x03FD},  // ͻ Ͻ
        {0x0450, 0x0400},  // ѐ Ѐ
        {0x045F, 0x040F},  // џ Џ
        {0x0430, 0x0410},  // а А
        {0x044F, 0x042F},  // я Я
        {0x0463, 0x0462},  // ѣ Ѣ
        {0x04CF, 0x04C0},  // ӏ Ӏ
        {0x04C2, 0x04C1},  // ӂ Ӂ
        {0x052F, 0x052E},  // ԯ Ԯ
        {0x0561, 0x0531},  // ա Ա
        {0x1EA1, 0x1EA0},  // ạ Ạ
        {0x1EFF, 0x1EFE},  // ỿ Ỿ
        {0xFF41, 0xFF21},  // ａ Ａ
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(WideUpperChar(p.lower), p.upper) << std::hex << int(p.lower);
        EXPECT_EQ(WideLowerChar(p.upper), p.lower) << std::hex << int(p.upper);
    }
}

TEST(WideCase, CharactersWithoutOneToOnePartnerStay) {
    const char16_t unchanged[] = {
        0x00DF,  // ß
        0x00B5,  // µ (stays, as in the 1252 table)
        0x0192,  // ƒ (stays, as in the 1252 table)
        0x0130,  // İ
        0x0131,  // ı
        0x0138,  // ĸ
        0x0149,  // ŉ
        0x017F,  // ſ
        0x03C2,  // ς
        0x03D0,  // ϐ
        0x1E9E,  // ẞ
        0x4E2D,  // a CJK ideograph
        0xD83D, 0xDE00,  // surrogates
        u'0', u'@', u'[',
    };
    for (const char16_t c : unchanged) {
        EXPECT_EQ(WideUpperChar(c), c) << std::hex << int(c);
        EXPECT_EQ(WideLowerChar(c), c) << std::hex << int(c);
    }
}

TEST(WideCase, MappingIsOneToOneOverEveryCodeUnit) {
    for (int w = 0; w < 0x10000; ++w) {
        const auto c = static_cast<char16_t>(w);
        const char16_t up = WideUpperChar(c), lo = WideLowerChar(c);
        ASSERT_FALSE(up != c && lo != c) << std::hex << w << " maps both ways";
        if (up != c) {
            ASSERT_EQ(WideLowerChar(up), c) << std::hex << w;
        }
        if (lo != c) {
            ASSERT_EQ(WideUpperChar(lo), c) << std::hex << w;
        }
    }
}

TEST(WideCase, AgreesWithThe1252TablesOnEveryByte) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char16_t w = AnsiCharToWide(c);
        EXPECT_EQ(WideUpperChar(w), AnsiCharToWide(AnsiUpperChar(c))) << "byte " << b;
        EXPECT_EQ(WideLowerChar(w), AnsiCharToWide(AnsiLowerChar(c))) << "byte " << b;
    }
}

TEST(WideCase, WholeStrings) {
    EXPECT_EQ(WideUpperCase(u"Łódź Ωμέγα Москва"), u"ŁÓDŹ ΩΜΈΓΑ МОСКВА");
    EXPECT_EQ(WideLowerCase(u"ŁÓDŹ ΩΜΈΓΑ МОСКВА"), u"łódź ωμέγα москва");
    EXPECT_EQ(WideUpperCase(u"a\U0001F600b"), u"A\U0001F600B");
    EXPECT_EQ(WideUpperCase(std::u16string(u"a\0b", 3)), std::u16string(u"A\0B", 3));
    EXPECT_EQ(WideLowerCase(u""), u"");

    std::u16string buffer = u"ÀÉÎ";
    WideLowerInPlace(buffer);
    EXPECT_EQ(buffer, u"àéî");
    WideUpperInPlace(buffer);
    EXPECT_EQ(buffer, u"ÀÉÎ");
}

}  // namespace
}  // namespace platform
