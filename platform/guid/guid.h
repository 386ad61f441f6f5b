// Globally unique identifiers: random (version 4) GUIDs and their text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal).
// Safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    std::array<uint8_t, 8> D4{};

    friend bool operator==(const TGUID&, const TGUID&) = default;
};

// A new random GUID (RFC 4122 version 4, variant 1).
TGUID CreateGuid();

// The GUID whose 16 bytes in memory (D1, D2 and D3 little-endian, then D4)
// are `bytes`, with the version set to 4 (the high four bits of D3) and the
// RFC 4122 variant (the high two bits of D4[0] = binary 10). The bytes should
// come from a random source; every random GUID of the system is made here.
TGUID GuidFromRandomBytes(std::span<const uint8_t, 16> bytes);

// "{D1-D2-D3-D4[0..1]-D4[2..7]}" in upper-case hexadecimal, 38 characters.
std::string GuidToString(const TGUID& guid);

// The inverse of GuidToString (either case); false for any other text.
bool TryStringToGuid(std::string_view text, TGUID& guid);

} // namespace platform
