// Whole-file reads and atomic replacement on Linux: a sibling temporary
// file, fdatasync, rename, and fsync of the folder.
#include "platform/settings/atomic_file.h"

#include "platform/files/file_errors.h"

#include <atomic>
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

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

std::optional<std::string> ReadFileIfExists(const std::string& path) {
    AtomicFileDescriptor fd(OpenRetrying(path.c_str(), O_RDONLY));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw EInOutError("Cannot open file", path, errno);
    }
    std::string contents;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EInOutError("Cannot read file", path, errno);
        if (n == 0) return contents;
        contents.append(buffer, static_cast<size_t>(n));
    }
}

void WriteFileAtomically(const std::string& path, std::string_view contents) {
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) throw EInOutError("Cannot create file", temp, errno);
    }
    AtomicFileDescriptor file(fd);
    auto fail = [&](const char* action, const std::string& name) {
        int error = errno;
        file.Close();
        ::unlink(temp.c_str());
        throw EInOutError(action, name, error);
    };

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && ::fchmod(file.Get(), old.st_mode & 07777) != 0)
        fail("Cannot write file", temp);
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = ::write(file.Get(), contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("Cannot write file", temp);
        done += static_cast<size_t>(n);
    }
    // The data must be on the disk before the rename can make it the file's
    // contents; otherwise a crash could leave the new name on empty blocks.
    if (::fdatasync(file.Get()) != 0) fail("Cannot flush file", temp);
    if (file.Close() != 0) fail("Cannot write file", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        throw EInOutError("Cannot rename file", path, error);
    }
    // The folder entry changed; syncing the folder makes the rename itself
    // survive a crash. A folder that cannot be opened or synced (some file
    // systems refuse) leaves the replacement done, only less durable.
    AtomicFileDescriptor folder(OpenRetrying(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY));
    if (folder.Get() >= 0) (void)::fsync(folder.Get());
}

} // namespace platform::settings
