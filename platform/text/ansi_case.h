// Upper- and lower-case mapping of Windows-1252 text, from fixed tables that
// never depend on the machine's locale: ASCII letters, the Latin-1 letters
// 0xC0..0xDE <-> 0xE0..0xFE (except the signs 0xD7 and 0xF7), and the 1252
// pairs Š/š (0x8A/0x9A), Œ/œ (0x8C/0x9C), Ž/ž (0x8E/0x9E), Ÿ/ÿ (0x9F/0xFF).
// ß, µ, ª and º have no one-byte partner and stay as they are. Every mapping
// is one-to-one: upper(lower(c)) == c for each upper-case c and vice versa.
// Pure functions; safe from any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

// Returns the upper-case form of a 1252 character, or c itself when it has none.
char AnsiUpperChar(char c) noexcept;

// Returns the lower-case form of a 1252 character, or c itself when it has none.
char AnsiLowerChar(char c) noexcept;

// Returns a copy of 1252 text with every character upper-cased (same length).
std::string AnsiUpperCase(std::string_view text);

// Returns a copy of 1252 text with every character lower-cased (same length).
std::string AnsiLowerCase(std::string_view text);

// Upper-cases (lower-cases) 1252 text in place, character by character.
void AnsiUpperInPlace(std::span<char> text) noexcept;
void AnsiLowerInPlace(std::span<char> text) noexcept;

// Whether two 1252 texts are equal once both are upper-cased (names of
// tables, fields, indexes and objects compare this way).
bool AnsiSameText(std::string_view a, std::string_view b) noexcept;

}  // namespace platform
