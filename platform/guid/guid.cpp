// GUIDs from random bytes, their text form and parsing (see guid.h).
#include "platform/guid/guid.h"

#include <cstdio>

namespace platform {

TGUID GuidFromRandomBytes(std::span<const uint8_t, 16> bytes) {
    TGUID g;
    g.D1 = static_cast<uint32_t>(bytes[3]) << 24 | static_cast<uint32_t>(bytes[2]) << 16 |
           static_cast<uint32_t>(bytes[1]) << 8 | bytes[0];
    g.D2 = static_cast<uint16_t>(bytes[5] << 8 | bytes[4]);
    g.D3 = static_cast<uint16_t>(bytes[7] << 8 | bytes[6]);
    for (size_t i = 0; i < 8; ++i) g.D4[i] = bytes[8 + i];
    g.D3 = static_cast<uint16_t>((g.D3 & 0x0FFF) | 0x4000);        // version 4
    g.D4[0] = static_cast<uint8_t>((g.D4[0] & 0x3F) | 0x80);       // variant 1
    return g;
}

std::string GuidToString(const TGUID& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.D1, g.D2, g.D3, g.D4[0],
                  g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
    return buf;
}

bool TryStringToGuid(std::string_view text, TGUID& guid) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    uint8_t bytes[16];
    size_t n = 0;
    for (size_t i = 1; i + 1 < text.size();) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i] != '-') return false;
            ++i;
            continue;
        }
        int value = 0;
        for (int k = 0; k < 2; ++k, ++i) {
            const char c = text[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else
                return false;
            value = value * 16 + digit;
        }
        if (n >= 16) return false;
        bytes[n++] = static_cast<uint8_t>(value);
    }
    if (n != 16) return false;
    guid.D1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
              static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.D2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.D3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i) guid.D4[static_cast<size_t>(i)] = bytes[8 + i];
    return true;
}

} // namespace platform
