// Whole-file and block-by-block reads on Linux, and atomic replacement
// through the platform's replacing writer (a sibling temporary file,
// fdatasync, rename, and fsync of the folder).
#include "platform/settings/atomic_file.h"

#include "platform/files/file_errors.h"
#include "platform/files/replacing_file_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::settings {
namespace {

// Closes a descriptor when it goes out of scope.
class AtomicFileDescriptor {
public:
    explicit AtomicFileDescriptor(int fd) noexcept : fd_(fd) {}
    ~AtomicFileDescriptor() { Close(); }
    AtomicFileDescriptor(const AtomicFileDescriptor&) = delete;
    AtomicFileDescriptor& operator=(const AtomicFileDescriptor&) = delete;
    int Get() const noexcept { return fd_; }
    int Close() noexcept {
        int rc = 0;
        if (fd_ >= 0) rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

std::optional<std::string> ReadFileIfExists(const std::string& path) {
    std::string contents;
    if (!ReadFileInBlocks(path, 8192, [&contents](std::string_view block) {
            contents.append(block);
            return true;
        }))
        return std::nullopt;
    return contents;
}

bool ReadFileInBlocks(const std::string& path, std::size_t blockSize,
                      const std::function<bool(std::string_view block)>& block) {
    AtomicFileDescriptor fd(OpenRetrying(path.c_str(), O_RDONLY));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return false;
        throw EInOutError("Cannot open file", path, errno);
    }
    std::vector<char> buffer(std::max<std::size_t>(blockSize, 1));
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EInOutError("Cannot read file", path, errno);
        if (n == 0) return true;
        if (!block(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return true;
    }
}

void WriteFileAtomically(const std::string& path, std::string_view contents) {
    platform::ReplacingFileWriter writer(path);
    size_t done = 0;
    while (done < contents.size()) {
        const auto count = static_cast<int32_t>(std::min<size_t>(contents.size() - done, 1 << 30));
        writer.Write(contents.data() + done, count);
        done += static_cast<size_t>(count);
    }
    writer.Commit();
}

} // namespace platform::settings
