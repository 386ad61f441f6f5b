// Random GUIDs from the kernel's random source (getrandom).
#include "platform/guid/guid.h"

#include <cstring>
#include <sys/random.h>
#include <cerrno>
#include "platform/base/exception.h"

namespace platform {

TGUID CreateGuid() {
    uint8_t bytes[16];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Exception("Cannot create a GUID: the system has no random source");
        }
        filled += static_cast<size_t>(n);
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // variant 1
    TGUID g;
    g.D1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    g.D2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    g.D3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    std::memcpy(g.D4.data(), bytes + 8, 8);
    return g;
}

} // namespace platform
