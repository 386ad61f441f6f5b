// The effective user's login name on Linux (see logon_user_name.h).
#include "platform/base/logon_user_name.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

// Looks up the password entry of the effective user id with the reentrant call, doubling the
// buffer while the entry does not fit, and falls back to $USER when no non-empty name is found.
std::string LogonUserName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    for (;;) {
        const int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc == EINTR) continue;
        break;
    }
    // pw_name points into the local buffer, so it has to be copied into the returned string here.
    if (found && found->pw_name && *found->pw_name) return found->pw_name;
    if (const char* user = std::getenv("USER")) return user;
    return {};
}

} // namespace platform
