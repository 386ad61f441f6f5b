// The machine's host name on Linux (see machine_name.h).
#include "platform/base/machine_name.h"

#include <array>
#include <unistd.h>

namespace platform {

std::string MachineName() {
    std::array<char, 256> buffer{};
    // A name longer than the buffer is cut and may then lack its end mark:
    // the last byte stays zero.
    if (::gethostname(buffer.data(), buffer.size() - 1) != 0) return {};
    return std::string(buffer.data());
}

} // namespace platform
