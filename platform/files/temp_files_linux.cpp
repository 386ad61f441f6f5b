// Temporary folder and unique temporary files on Linux (see temp_files.h).
#include "platform/files/temp_files.h"

#include "platform/base/format.h"
#include "platform/files/file_errors.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace platform {
namespace {

// Candidate numbers: a random start per process, then a process-wide
// counter, so that concurrent callers rarely try the same name twice.
uint32_t NextCandidate() {
    static std::atomic<uint32_t> counter{std::random_device{}()};
    return counter.fetch_add(0x9E3779B1u, std::memory_order_relaxed);
}

constexpr int kMaxAttempts = 65536;

} // namespace

std::string GetTempPath() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = dir && *dir ? dir : "/tmp";
    if (path.back() != '/') path += '/';
    return path;
}

std::string GetTempFileName(std::string_view dir, std::string_view prefix) {
    std::string base(dir);
    if (!base.empty() && base.back() != '/') base += '/';
    base += prefix;
    std::string path;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        path = base + Format("%.8x", NextCandidate()) + ".tmp";
        int fd;
        do {
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) throw EInOutError("Cannot create file", path, errno);
    }
    throw EInOutError("Cannot create file", path, EEXIST);
}

} // namespace platform
