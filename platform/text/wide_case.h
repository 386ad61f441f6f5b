// Simple one-to-one upper- and lower-case mapping of UTF-16 text, from fixed
// range rules that never depend on the machine's locale. Covered: Basic
// Latin, Latin-1 Supplement (with ÿ <-> Ÿ U+0178), Latin Extended-A, the
// regular pairs of Latin Extended-B (Vietnamese, pinyin, Romanian letters),
// Greek and Coptic, Cyrillic and Cyrillic Supplement, Armenian, Latin
// Extended Additional and the fullwidth Latin letters.
//
// Only one-to-one pairs are mapped: a character whose standard mapping would
// land on a letter that already has a partner of its own (µ -> Μ, ς -> Σ,
// ſ -> S, ı -> I, İ -> i, ϐ -> Β ...) or that has no single-character partner
// (ß) stays as it is. So upper(lower(c)) == c for every upper-case c, lower
// (upper(c)) == c for every lower-case c, and the characters of the
// Windows-1252 set map exactly as the 1252 tables of ansi_case.h do.
//
// The wide collation folds case with WideLowerChar, so these rules are part
// of the on-disk index order: never change a mapping once released.
// Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

namespace wide_case_detail {

// Upper-case characters lo..hi. Contiguous ranges map c -> c + delta;
// alternating ranges hold pairs (upper at lo, lo+2, ...; lower right after).
struct CaseRange {
    char16_t lo;
    char16_t hi;
    std::int32_t delta;  // contiguous ranges only
    bool alternating;
};

inline constexpr CaseRange kRanges[] = {
    {0x0041, 0x005A, 0x20, false},    // A-Z
    {0x00C0, 0x00D6, 0x20, false},    // À-Ö
    {0x00D8, 0x00DE, 0x20, false},    // Ø-Þ
    {0x0100, 0x012F, 0, true},        // Ā ā .. Į į
    {0x0132, 0x0137, 0, true},        // Ĳ ĳ .. Ķ ķ
    {0x0139, 0x0148, 0, true},        // Ĺ ĺ .. Ň ň
    {0x014A, 0x0177, 0, true},        // Ŋ ŋ .. Ŷ ŷ
    {0x0178, 0x0178, -0x79, false},   // Ÿ ÿ
    {0x0179, 0x017E, 0, true},        // Ź ź .. Ž ž
    {0x01A0, 0x01A5, 0, true},        // Ơ ơ .. Ƥ ƥ
    {0x01AF, 0x01B0, 0, true},        // Ư ư
    {0x01CD, 0x01DC, 0, true},        // Ǎ ǎ .. Ǜ ǜ
    {0x01DE, 0x01EF, 0, true},        // Ǟ ǟ .. Ǯ ǯ
    {0x01F4, 0x01F5, 0, true},        // Ǵ ǵ
    {0x01F8, 0x021F, 0, true},        // Ǹ ǹ .. Ȟ ȟ (Ș ș, Ț ț)
    {0x0222, 0x0233, 0, true},        // Ȣ ȣ .. Ȳ ȳ
    {0x0370, 0x0373, 0, true},        // Ͱ ͱ Ͳ ͳ
    {0x0376, 0x0377, 0, true},        // Ͷ ͷ
    {0x037F, 0x037F, 0x74, false},    // Ϳ ϳ
    {0x0386, 0x0386, 0x26, false},    // Ά ά
    {0x0388, 0x038A, 0x25, false},    // Έ-Ί
    {0x038C, 0x038C, 0x40, false},    // Ό ό
    {0x038E, 0x038F, 0x3F, false},    // Ύ Ώ
    {0x0391, 0x03A1, 0x20, false},    // Α-Ρ
    {0x03A3, 0x03AB, 0x20, false},    // Σ-Ϋ
    {0x03CF, 0x03CF, 0x08, false},    // Ϗ ϗ
    {0x03D8, 0x03EF, 0, true},        // Ϙ ϙ .. Ϯ ϯ
    {0x03F7, 0x03F8, 0, true},        // Ϸ ϸ
    {0x03F9, 0x03F9, -0x07, false},   // Ϲ ϲ
    {0x03FA, 0x03FB, 0, true},        // Ϻ ϻ
    {0x03FD, 0x03FF, -0x82, false},   // Ͻ-Ͽ -> ͻ-ͽ
    {0x0400, 0x040F, 0x50, false},    // Ѐ-Џ
    {0x0410, 0x042F, 0x20, false},    // А-Я
    {0x0460, 0x0481, 0, true},        // Ѡ ѡ .. Ҁ ҁ
    {0x048A, 0x04BF, 0, true},        // Ҋ ҋ .. Ҿ ҿ
    {0x04C0, 0x04C0, 0x0F, false},    // Ӏ ӏ
    {0x04C1, 0x04CE, 0, true},        // Ӂ ӂ .. Ӎ ӎ
    {0x04D0, 0x052F, 0, true},        // Ӑ ӑ .. Ԯ ԯ
    {0x0531, 0x0556, 0x30, false},    // Ա-Ֆ
    {0x1E00, 0x1E95, 0, true},        // Ḁ ḁ .. Ẕ ẕ
    {0x1EA0, 0x1EFF, 0, true},        // Ạ ạ .. Ỿ ỿ
    {0xFF21, 0xFF3A, 0x20, false},    // Ａ-Ｚ
};

}  // namespace wide_case_detail

// Returns the lower-case partner of c, or c itself when it has none.
constexpr char16_t WideLowerChar(char16_t c) noexcept {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    for (const auto& r : wide_case_detail::kRanges) {
        if (c < r.lo || c > r.hi) continue;
        if (!r.alternating) return static_cast<char16_t>(c + r.delta);
        return ((c - r.lo) % 2 == 0) ? static_cast<char16_t>(c + 1) : c;
    }
    return c;
}

// Returns the upper-case partner of c, or c itself when it has none.
constexpr char16_t WideUpperChar(char16_t c) noexcept {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    for (const auto& r : wide_case_detail::kRanges) {
        if (!r.alternating) {
            const std::int32_t upper = static_cast<std::int32_t>(c) - r.delta;
            if (upper >= r.lo && upper <= r.hi) return static_cast<char16_t>(upper);
        } else if (c > r.lo && c <= r.hi && (c - r.lo) % 2 == 1) {
            return static_cast<char16_t>(c - 1);
        }
    }
    return c;
}

// Returns a copy of UTF-16 text with every code unit upper-cased (same length).
std::u16string WideUpperCase(std::u16string_view text);

// Returns a copy of UTF-16 text with every code unit lower-cased (same length).
std::u16string WideLowerCase(std::u16string_view text);

// Upper-cases (lower-cases) UTF-16 text in place, code unit by code unit.
void WideUpperInPlace(std::span<char16_t> text) noexcept;
void WideLowerInPlace(std::span<char16_t> text) noexcept;

}  // namespace platform
