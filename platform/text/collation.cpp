// The fixed collation of CompareAnsi and CompareWide. Index order on disk
// depends on every rule below: never change one once released.
//
// Every character has three weights:
//   primary   - which character it is, ignoring accents and case;
//   secondary - its accent (0 = none);
//   tertiary  - its case (0 = lower case or no case, 1 = upper case).
// Every character is exactly one weight at each level (no ignorable
// characters, no expansions), and no two distinct characters share all three
// weights, so texts compare equal (case-sensitively) only when identical.
//
// Comparison of texts a and b:
//   1. Primary weights position by position over the whole texts; the first
//      difference decides. When one primary sequence is a prefix of the
//      other, the shorter text sorts first ("ab" < "abc", "é" < "ea").
//   2. Otherwise (same length, same primaries) secondary weights position by
//      position; the first difference decides ("e" < "é" < "ê" < "f").
//   3. Otherwise, unless case is ignored, tertiary weights likewise; lower
//      case sorts before upper case ("a" < "A" < "b" < "B").
//   4. Otherwise the texts are equal.
//
// Primary order of the 1252 set (each group after the one before it):
//   1. Control characters, by code point: U+0000..U+001F (tab, line feed and
//      carriage return included), then U+007F..U+009F. The 1252 bytes
//      0x00..0x1F, 0x7F and the unassigned 0x81 0x8D 0x8F 0x90 0x9D are the
//      members of this group that the 1252 set holds.
//   2. Space 0x20, then no-break space 0xA0.
//   3. Punctuation and symbols, each its own primary weight, in byte order:
//      ! " # $ % & ' ( ) * + , - . / : ; < = > ? @ [ \ ] ^ _ ` { | } ~
//      0x80 € 0x82 ‚ 0x84 „ 0x85 … 0x86 † 0x87 ‡ 0x88 ˆ 0x89 ‰ 0x8B ‹
//      0x91 ‘ 0x92 ’ 0x93 “ 0x94 ” 0x95 • 0x96 – 0x97 — 0x98 ˜ 0x99 ™ 0x9B ›
//      0xA1..0xBF except ª ² ³ µ ¹ º ¼ ½ ¾ (soft hyphen 0xAD included),
//      0xD7 ×, 0xF7 ÷.
//   4. Digits 0..9. The superscripts ¹ ² ³ share the primary of 1, 2, 3;
//      the fractions ¼ ½ share the primary of 1 and ¾ that of 3.
//   5. Letters: a æ b c d ð e f g h i j k l m n o œ p q r s ß t u v w x y z þ µ
//      Accented letters share the primary of their base letter (à..å with a,
//      ç with c, è..ë with e, ì..ï with i, ñ with n, ò..ö and ø with o, š with
//      s, ù..ü with u, ý ÿ with y, ž with z, ƒ with f) and so do the ordinals
//      ª (with a) and º (with o). æ, ð, œ, ß and þ are letters of their own
//      placed after a, d, o, s and z; µ (micro sign) is last, ahead of the
//      Greek letters that follow the 1252 set in wide text.
//
// Secondary weights (accents), in this order:
//   none < acute < grave < breve < circumflex < caron < ring < diaeresis
//   < double acute < tilde < dot above < dotless < stroke < cedilla < ogonek
//   < macron < middle dot < hook < apostrophe < long < ordinal;
//   for digits: plain < superscript < one quarter < one half < three quarters.
//
// Wide text (UTF-16 code units):
//   - A character of the 1252 set has the weights of its 1252 byte, so pure
//     1252 text compares as its 1252 form does.
//   - The C1 controls outside the 1252 set (U+0080, U+0082 ...) are control
//     characters, in code point order with the rest of group 1.
//   - Latin Extended-A letters outside the 1252 set that are a base letter
//     with a mark (ā, ć, ď, đ, ł, ő, ř, ş, ů, ż ...) take their base letter's
//     primary, the mark as secondary and their case as tertiary; also
//     ı (i, dotless), İ (i, dot above), ŉ (n, apostrophe), ſ (s, long).
//   - Every other character (ĳ, ĸ, ŋ, Greek, Cyrillic, symbols outside 1252,
//     CJK, surrogates ...) sorts after all the letters above, by the code
//     point of its lower-case form (WideLowerChar); its secondary is 0 and its
//     tertiary is 1 when it has a lower-case partner. Code units compare in
//     code point order: surrogates (U+10000 and beyond) after U+FFFF.
#include "platform/text/collation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/text/code_page.h"
#include "platform/text/wide_case.h"

namespace platform {
namespace {

enum class Kind : std::uint8_t { Control, Space, Symbol, Digit, Letter, Other };

enum Accent : std::uint8_t {
    kNone = 0,
    kAcute,
    kGrave,
    kBreve,
    kCircumflex,
    kCaron,
    kRing,
    kDiaeresis,
    kDoubleAcute,
    kTilde,
    kDotAbove,
    kDotless,
    kStroke,
    kCedilla,
    kOgonek,
    kMacron,
    kMiddleDot,
    kHook,
    kApostrophe,
    kLong,
    kOrdinal,
    // Variants of digits.
    kSuperscript,
    kOneQuarter,
    kOneHalf,
    kThreeQuarters,
};

// What a character is: its group, its base (the digit or the lower-case base
// letter), its accent and its case.
struct CharClass {
    Kind kind;
    char16_t base;
    std::uint8_t accent;
    bool upper;
};

struct BaseAndAccent {
    char16_t base;
    std::uint8_t accent;
};

// Latin-1 letters 0xC0..0xDF; 0xE0..0xFE are their lower-case forms.
// 0xD7 is the sign ×; 0xDF is ß, lower case without partner.
constexpr BaseAndAccent kLatin1Letters[32] = {
    {u'a', kGrave}, {u'a', kAcute}, {u'a', kCircumflex}, {u'a', kTilde},         // C0
    {u'a', kDiaeresis}, {u'a', kRing}, {u'æ', kNone}, {u'c', kCedilla},          // C4
    {u'e', kGrave}, {u'e', kAcute}, {u'e', kCircumflex}, {u'e', kDiaeresis},     // C8
    {u'i', kGrave}, {u'i', kAcute}, {u'i', kCircumflex}, {u'i', kDiaeresis},     // CC
    {u'ð', kNone}, {u'n', kTilde}, {u'o', kGrave}, {u'o', kAcute},               // D0
    {u'o', kCircumflex}, {u'o', kTilde}, {u'o', kDiaeresis}, {0, kNone},         // D4
    {u'o', kStroke}, {u'u', kGrave}, {u'u', kAcute}, {u'u', kCircumflex},        // D8
    {u'u', kDiaeresis}, {u'y', kAcute}, {u'þ', kNone}, {u'ß', kNone},            // DC
};

// Latin Extended-A, U+0100..U+017F: base letter and mark of the letters that
// are a base letter with a mark; {0} for the rest (ĳ, ĸ, ŋ, which sort as
// other characters, and Œ œ Š š Ÿ Ž ž, which are in the 1252 set).
constexpr BaseAndAccent kLatinExtendedA[128] = {
    {u'a', kMacron}, {u'a', kMacron}, {u'a', kBreve}, {u'a', kBreve},  // 0100
    {u'a', kOgonek}, {u'a', kOgonek}, {u'c', kAcute}, {u'c', kAcute},  // 0104
    {u'c', kCircumflex}, {u'c', kCircumflex}, {u'c', kDotAbove}, {u'c', kDotAbove},  // 0108
    {u'c', kCaron}, {u'c', kCaron}, {u'd', kCaron}, {u'd', kCaron},  // 010C
    {u'd', kStroke}, {u'd', kStroke}, {u'e', kMacron}, {u'e', kMacron},  // 0110
    {u'e', kBreve}, {u'e', kBreve}, {u'e', kDotAbove}, {u'e', kDotAbove},  // 0114
    {u'e', kOgonek}, {u'e', kOgonek}, {u'e', kCaron}, {u'e', kCaron},  // 0118
    {u'g', kCircumflex}, {u'g', kCircumflex}, {u'g', kBreve}, {u'g', kBreve},  // 011C
    {u'g', kDotAbove}, {u'g', kDotAbove}, {u'g', kCedilla}, {u'g', kCedilla},  // 0120
    {u'h', kCircumflex}, {u'h', kCircumflex}, {u'h', kStroke}, {u'h', kStroke},  // 0124
    {u'i', kTilde}, {u'i', kTilde}, {u'i', kMacron}, {u'i', kMacron},  // 0128
    {u'i', kBreve}, {u'i', kBreve}, {u'i', kOgonek}, {u'i', kOgonek},  // 012C
    {u'i', kDotAbove}, {u'i', kDotless}, {0, kNone}, {0, kNone},  // 0130
    {u'j', kCircumflex}, {u'j', kCircumflex}, {u'k', kCedilla}, {u'k', kCedilla},  // 0134
    {0, kNone}, {u'l', kAcute}, {u'l', kAcute}, {u'l', kCedilla},  // 0138
    {u'l', kCedilla}, {u'l', kCaron}, {u'l', kCaron}, {u'l', kMiddleDot},  // 013C
    {u'l', kMiddleDot}, {u'l', kStroke}, {u'l', kStroke}, {u'n', kAcute},  // 0140
    {u'n', kAcute}, {u'n', kCedilla}, {u'n', kCedilla}, {u'n', kCaron},  // 0144
    {u'n', kCaron}, {u'n', kApostrophe}, {0, kNone}, {0, kNone},  // 0148
    {u'o', kMacron}, {u'o', kMacron}, {u'o', kBreve}, {u'o', kBreve},  // 014C
    {u'o', kDoubleAcute}, {u'o', kDoubleAcute}, {0, kNone}, {0, kNone},  // 0150
    {u'r', kAcute}, {u'r', kAcute}, {u'r', kCedilla}, {u'r', kCedilla},  // 0154
    {u'r', kCaron}, {u'r', kCaron}, {u's', kAcute}, {u's', kAcute},  // 0158
    {u's', kCircumflex}, {u's', kCircumflex}, {u's', kCedilla}, {u's', kCedilla},  // 015C
    {0, kNone}, {0, kNone}, {u't', kCedilla}, {u't', kCedilla},  // 0160
    {u't', kCaron}, {u't', kCaron}, {u't', kStroke}, {u't', kStroke},  // 0164
    {u'u', kTilde}, {u'u', kTilde}, {u'u', kMacron}, {u'u', kMacron},  // 0168
    {u'u', kBreve}, {u'u', kBreve}, {u'u', kRing}, {u'u', kRing},  // 016C
    {u'u', kDoubleAcute}, {u'u', kDoubleAcute}, {u'u', kOgonek}, {u'u', kOgonek},  // 0170
    {u'w', kCircumflex}, {u'w', kCircumflex}, {u'y', kCircumflex}, {u'y', kCircumflex},  // 0174
    {0, kNone}, {u'z', kAcute}, {u'z', kAcute}, {u'z', kDotAbove},  // 0178
    {u'z', kDotAbove}, {0, kNone}, {0, kNone}, {u's', kLong},  // 017C
};

// The letters in primary order (group 5).
constexpr char16_t kLetterOrder[] = {
    u'a', u'æ', u'b', u'c', u'd', u'ð', u'e', u'f', u'g', u'h', u'i', u'j', u'k',
    u'l', u'm', u'n', u'o', u'œ', u'p', u'q', u'r', u's', u'ß', u't', u'u', u'v',
    u'w', u'x', u'y', u'z', u'þ', u'µ',
};

constexpr CharClass ClassifyAnsi(std::uint8_t b) {
    const auto letter = [](char16_t base, std::uint8_t accent, bool upper) {
        return CharClass{Kind::Letter, base, accent, upper};
    };
    const auto digit = [](char16_t base, std::uint8_t variant) {
        return CharClass{Kind::Digit, base, variant, false};
    };
    if (b < 0x20 || b == 0x7F) return {Kind::Control, 0, kNone, false};
    if (b == 0x20 || b == 0xA0) return {Kind::Space, 0, kNone, false};
    if (b >= '0' && b <= '9') return digit(b, kNone);
    if (b >= 'a' && b <= 'z') return letter(b, kNone, false);
    if (b >= 'A' && b <= 'Z') return letter(static_cast<char16_t>(b + 0x20), kNone, true);
    if (b >= 0xC0 && b != 0xD7 && b != 0xF7) {
        if (b == 0xFF) return letter(u'y', kDiaeresis, false);
        if (b == 0xDF) return letter(u'ß', kNone, false);
        const BaseAndAccent& e = kLatin1Letters[(b - 0xC0) & 0x1F];
        return letter(e.base, e.accent, b < 0xDF);
    }
    switch (b) {
        case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D:
            return {Kind::Control, 0, kNone, false};
        case 0x83: return letter(u'f', kHook, false);        // ƒ
        case 0x8A: return letter(u's', kCaron, true);        // Š
        case 0x8C: return letter(u'œ', kNone, true);         // Œ
        case 0x8E: return letter(u'z', kCaron, true);        // Ž
        case 0x9A: return letter(u's', kCaron, false);       // š
        case 0x9C: return letter(u'œ', kNone, false);        // œ
        case 0x9E: return letter(u'z', kCaron, false);       // ž
        case 0x9F: return letter(u'y', kDiaeresis, true);    // Ÿ
        case 0xAA: return letter(u'a', kOrdinal, false);     // ª
        case 0xB5: return letter(u'µ', kNone, false);        // µ
        case 0xBA: return letter(u'o', kOrdinal, false);     // º
        case 0xB2: return digit(u'2', kSuperscript);         // ²
        case 0xB3: return digit(u'3', kSuperscript);         // ³
        case 0xB9: return digit(u'1', kSuperscript);         // ¹
        case 0xBC: return digit(u'1', kOneQuarter);          // ¼
        case 0xBD: return digit(u'1', kOneHalf);             // ½
        case 0xBE: return digit(u'3', kThreeQuarters);       // ¾
        default: return {Kind::Symbol, 0, kNone, false};
    }
}

// Primary weights of the groups. Controls take 0..64 by code point.
constexpr std::uint32_t ControlRank(char16_t c) { return c < 0x20 ? c : 0x20 + (c - 0x7F); }
constexpr std::uint32_t kSpaceBase = 65;
constexpr std::uint32_t kSymbolBase = kSpaceBase + 2;

constexpr std::uint32_t CountSymbolsBelow(int limit) {
    std::uint32_t n = 0;
    for (int b = 0; b < limit; ++b) n += ClassifyAnsi(static_cast<std::uint8_t>(b)).kind == Kind::Symbol;
    return n;
}

constexpr std::uint32_t kDigitBase = kSymbolBase + CountSymbolsBelow(256);
constexpr std::uint32_t kLetterBase = kDigitBase + 10;
constexpr std::uint32_t kOtherBase = 0x100;
static_assert(kLetterBase + std::size(kLetterOrder) <= kOtherBase);

constexpr std::uint32_t LetterRank(char16_t base) {
    for (std::uint32_t k = 0; k < std::size(kLetterOrder); ++k) {
        if (kLetterOrder[k] == base) return k;
    }
    throw "letter missing from kLetterOrder";  // not a constant expression: fails the build
}

struct Weights {
    std::uint32_t primary;
    std::uint8_t secondary;
    std::uint8_t tertiary;
};

constexpr Weights AnsiWeights(std::uint8_t b) {
    const CharClass k = ClassifyAnsi(b);
    const std::uint8_t tertiary = k.upper ? 1 : 0;
    switch (k.kind) {
        case Kind::Control: return {ControlRank(AnsiCharToWide(static_cast<char>(b))), 0, 0};
        case Kind::Space: return {kSpaceBase + (b == 0xA0 ? 1u : 0u), 0, 0};
        case Kind::Symbol: return {kSymbolBase + CountSymbolsBelow(b), 0, 0};
        case Kind::Digit: return {kDigitBase + (k.base - u'0'), k.accent, 0};
        case Kind::Letter: return {kLetterBase + LetterRank(k.base), k.accent, tertiary};
        case Kind::Other: break;
    }
    return {0, 0, 0};
}

// Code point order of UTF-16 code units: surrogates after U+E000..U+FFFF.
constexpr std::uint32_t CodePointOrder(char16_t c) {
    if (c < 0xD800) return c;
    if (c >= 0xE000) return c - 0x800u;
    return c + 0x2000u;
}

constexpr Weights ComputeWideWeights(char16_t c) {
    if (const auto b = WideCharToAnsi(c)) return AnsiWeights(static_cast<std::uint8_t>(*b));
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return {ControlRank(c), 0, 0};
    if (c >= 0x100 && c <= 0x17F) {
        const BaseAndAccent& e = kLatinExtendedA[c - 0x100];
        if (e.base != 0) {
            const bool upper = WideLowerChar(c) != c || c == 0x130;  // İ has no partner
            return {kLetterBase + LetterRank(e.base), e.accent, static_cast<std::uint8_t>(upper ? 1 : 0)};
        }
    }
    const char16_t lower = WideLowerChar(c);
    return {kOtherBase + CodePointOrder(lower), 0, static_cast<std::uint8_t>(lower != c ? 1 : 0)};
}

// Weight tables: all 256 bytes, and UTF-16 code units below kWideTableSize
// (Latin, Greek, Cyrillic); higher code units are weighed on the fly.
constexpr std::size_t kWideTableSize = 0x530;

struct Tables {
    std::array<std::uint8_t, 256> ansiPrimary{};
    std::array<std::uint8_t, 256> ansiSecondary{};
    std::array<std::uint8_t, 256> ansiTertiary{};
    std::array<std::uint16_t, kWideTableSize> widePrimary{};
    std::array<std::uint8_t, kWideTableSize> wideSecondary{};
    std::array<std::uint8_t, kWideTableSize> wideTertiary{};
};

constexpr Tables BuildTables() {
    Tables t;
    for (int b = 0; b < 256; ++b) {
        const Weights w = AnsiWeights(static_cast<std::uint8_t>(b));
        if (w.primary > 0xFF) throw "1252 primary weight does not fit a byte";
        t.ansiPrimary[b] = static_cast<std::uint8_t>(w.primary);
        t.ansiSecondary[b] = w.secondary;
        t.ansiTertiary[b] = w.tertiary;
    }
    for (std::size_t c = 0; c < kWideTableSize; ++c) {
        const Weights w = ComputeWideWeights(static_cast<char16_t>(c));
        t.widePrimary[c] = static_cast<std::uint16_t>(w.primary);
        t.wideSecondary[c] = w.secondary;
        t.wideTertiary[c] = w.tertiary;
    }
    return t;
}

constexpr Tables kTables = BuildTables();

// Weight look-ups used by the comparison loop, one per text kind.
struct AnsiWeigher {
    static std::uint32_t Primary(char c) { return kTables.ansiPrimary[static_cast<std::uint8_t>(c)]; }
    static std::uint32_t Secondary(char c) { return kTables.ansiSecondary[static_cast<std::uint8_t>(c)]; }
    static std::uint32_t Tertiary(char c) { return kTables.ansiTertiary[static_cast<std::uint8_t>(c)]; }
};

struct WideWeigher {
    static std::uint32_t Primary(char16_t c) {
        return c < kWideTableSize ? kTables.widePrimary[c] : ComputeWideWeights(c).primary;
    }
    static std::uint32_t Secondary(char16_t c) {
        return c < kWideTableSize ? kTables.wideSecondary[c] : ComputeWideWeights(c).secondary;
    }
    static std::uint32_t Tertiary(char16_t c) {
        return c < kWideTableSize ? kTables.wideTertiary[c] : ComputeWideWeights(c).tertiary;
    }
};

// Index of the first position below n where a and b differ, or n. Compares
// eight bytes at a time (memcpy loads: the texts need not be aligned).
template <typename Char>
std::size_t FirstDifference(const Char* a, const Char* b, std::size_t n) {
    constexpr std::size_t kPerWord = sizeof(std::uint64_t) / sizeof(Char);
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + kPerWord <= n; i += kPerWord) {
            std::uint64_t x, y;
            std::memcpy(&x, a + i, sizeof x);
            std::memcpy(&y, b + i, sizeof y);
            if (x != y) {
                return i + static_cast<std::size_t>(std::countr_zero(x ^ y)) / (8 * sizeof(Char));
            }
        }
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

int Sign(std::size_t x, std::size_t y) { return x < y ? -1 : (x > y ? 1 : 0); }

template <typename Weigher, typename Char>
int CompareTexts(std::basic_string_view<Char> a, std::basic_string_view<Char> b, bool ignoreCase) {
    const std::size_t n = std::min(a.size(), b.size());
    const std::size_t start = FirstDifference(a.data(), b.data(), n);
    if (start == n) return Sign(a.size(), b.size());  // one is a prefix of the other

    // Level 1 over the common length; identical characters have equal weights.
    for (std::size_t i = start; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const std::uint32_t pa = Weigher::Primary(a[i]);
        const std::uint32_t pb = Weigher::Primary(b[i]);
        if (pa != pb) return pa < pb ? -1 : 1;
    }
    if (a.size() != b.size()) return Sign(a.size(), b.size());

    // Level 2, then level 3: same length, same primaries.
    for (std::size_t i = start; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const std::uint32_t sa = Weigher::Secondary(a[i]);
        const std::uint32_t sb = Weigher::Secondary(b[i]);
        if (sa != sb) return sa < sb ? -1 : 1;
    }
    if (ignoreCase) return 0;
    for (std::size_t i = start; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const std::uint32_t ta = Weigher::Tertiary(a[i]);
        const std::uint32_t tb = Weigher::Tertiary(b[i]);
        if (ta != tb) return ta < tb ? -1 : 1;
    }
    return 0;
}

}  // namespace

int CompareAnsi(std::string_view a, std::string_view b, bool ignoreCase) noexcept {
    return CompareTexts<AnsiWeigher>(a, b, ignoreCase);
}

int CompareWide(std::u16string_view a, std::u16string_view b, bool ignoreCase) noexcept {
    return CompareTexts<WideWeigher>(a, b, ignoreCase);
}

}  // namespace platform
