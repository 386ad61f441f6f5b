// Program look-up on a ':'-separated search path.
#include "platform/launcher/program_search.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::launcher {

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::string> FindProgram(std::string_view program, std::string_view searchPath) {
    if (program.empty()) return std::nullopt;
    if (program.find('/') != std::string_view::npos) {
        std::string path(program);
        if (IsExecutableFile(path)) return path;
        return std::nullopt;
    }
    for (;;) {
        const size_t colon = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, colon);
        std::string candidate = folder.empty() ? std::string(program) : std::string(folder) + "/" + std::string(program);
        if (folder.empty()) candidate = "./" + candidate;
        if (IsExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) return std::nullopt;
        searchPath.remove_prefix(colon + 1);
    }
}

std::string ProcessSearchPath() {
    const char* path = std::getenv("PATH");
    return path != nullptr ? std::string(path) : std::string("/usr/local/bin:/usr/bin:/bin");
}

} // namespace platform::launcher
