// The Windows-1252 case tables, built at compile time from the pairs listed
// in ansi_case.h.
#include "platform/text/ansi_case.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// The lower-case partner of an upper-case 1252 byte, or 0 when b is not an
// upper-case letter with a partner.
constexpr std::uint8_t LowerPartner(std::uint8_t b) {
    if (b >= 'A' && b <= 'Z') return b + 0x20;
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return b + 0x20;  // À..Þ except ×
    switch (b) {
        case 0x8A: return 0x9A;  // Š š
        case 0x8C: return 0x9C;  // Œ œ
        case 0x8E: return 0x9E;  // Ž ž
        case 0x9F: return 0xFF;  // Ÿ ÿ
        default: return 0;
    }
}

struct CaseTables {
    std::array<char, 256> upper{};
    std::array<char, 256> lower{};
};

constexpr CaseTables BuildCaseTables() {
    CaseTables t;
    for (int b = 0; b < 256; ++b) {
        t.upper[b] = static_cast<char>(b);
        t.lower[b] = static_cast<char>(b);
    }
    for (int b = 0; b < 256; ++b) {
        const std::uint8_t partner = LowerPartner(static_cast<std::uint8_t>(b));
        if (partner != 0) {
            t.lower[b] = static_cast<char>(partner);
            t.upper[partner] = static_cast<char>(b);
        }
    }
    return t;
}

constexpr CaseTables kCase = BuildCaseTables();

}  // namespace

char AnsiUpperChar(char c) noexcept { return kCase.upper[static_cast<std::uint8_t>(c)]; }

char AnsiLowerChar(char c) noexcept { return kCase.lower[static_cast<std::uint8_t>(c)]; }

void AnsiUpperInPlace(std::span<char> text) noexcept {
    for (char& c : text) c = AnsiUpperChar(c);
}

void AnsiLowerInPlace(std::span<char> text) noexcept {
    for (char& c : text) c = AnsiLowerChar(c);
}

std::string AnsiUpperCase(std::string_view text) {
    std::string out(text);
    AnsiUpperInPlace(out);
    return out;
}

bool AnsiSameText(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    // Names are mostly compared as they were written, and generated names
    // share long prefixes: runs of equal bytes are passed eight at a time,
    // and only bytes that differ go through the case table.
    const size_t n = a.size();
    size_t i = 0;
    while (i + 8 <= n && std::memcmp(a.data() + i, b.data() + i, 8) == 0) i += 8;
    for (; i < n; ++i)
        if (a[i] != b[i] && AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
    return true;
}

std::string AnsiLowerCase(std::string_view text) {
    std::string out(text);
    AnsiLowerInPlace(out);
    return out;
}

}  // namespace platform
