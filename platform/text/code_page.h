// Conversions between the three text encodings the system handles:
// Windows-1252 bytes (every std::string of ANSI text), UTF-16 (every
// std::u16string of wide text) and UTF-8 (files and libraries that speak it).
// The 1252 table is fixed here and never depends on the machine's locale.
// Embedded NUL characters are converted like any other character.
// Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Returns the UTF-16 form of Windows-1252 text, one code unit per byte.
// Bytes 0x80..0x9F follow the 1252 table (0x80 -> U+20AC ...); the five
// bytes the table leaves unassigned (0x81 0x8D 0x8F 0x90 0x9D) map to the C1
// control characters of the same value. Never fails.
std::u16string AnsiToWide(std::string_view ansi);

// Returns the Windows-1252 form of UTF-16 text. Every character without a
// 1252 byte becomes one '?': a surrogate pair (one character) gives one '?',
// an unpaired surrogate gives one '?'. Never fails.
std::string WideToAnsi(std::u16string_view wide);

// Returns the UTF-8 form of Windows-1252 text. Never fails.
std::string AnsiToUtf8(std::string_view ansi);

// Returns the Windows-1252 form of UTF-8 text. Characters without a 1252 byte
// become '?'; each malformed sequence (a maximal invalid subpart: a stray
// continuation byte, a truncated or overlong sequence, an encoded surrogate, a
// value above U+10FFFF) becomes one '?'. Never fails.
std::string Utf8ToAnsi(std::string_view utf8);

// Returns the UTF-16 form of UTF-8 text; malformed sequences (as in
// Utf8ToAnsi) become U+FFFD. Never fails.
std::u16string Utf8ToWide(std::string_view utf8);

// Returns the UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
// Never fails.
std::string WideToUtf8(std::u16string_view wide);

namespace code_page_detail {
// UTF-16 of the 1252 bytes 0x80..0x9F; every other byte is the code point of
// the same value. The unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map
// to the C1 control of the same value.
inline constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};
}  // namespace code_page_detail

// Returns the UTF-16 code unit of a 1252 byte (the table of AnsiToWide).
constexpr char16_t AnsiCharToWide(char c) noexcept {
    const auto b = static_cast<std::uint8_t>(c);
    if (b >= 0x80 && b <= 0x9F) return code_page_detail::kHigh[b - 0x80];
    return b;
}

// Returns the 1252 byte of a UTF-16 code unit, or nothing when the character
// has no 1252 byte (surrogates never have one).
constexpr std::optional<char> WideCharToAnsi(char16_t c) noexcept {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int k = 0; k < 32; ++k) {
        if (code_page_detail::kHigh[k] == c) return static_cast<char>(0x80 + k);
    }
    return std::nullopt;
}

}  // namespace platform
