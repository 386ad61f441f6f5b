// Random GUIDs from the kernel's random source (getrandom).
#include "platform/guid/guid.h"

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
    return GuidFromRandomBytes(bytes);
}

} // namespace platform
