// ReplacingFileWriter on Linux: an exclusively created sibling file,
// fdatasync, rename(2) over the target and fsync of the folder.
#include "platform/files/replacing_file_writer.h"

#include "platform/files/file_errors.h"
#include "platform/files/file_link.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

int ReplacingOpen(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::string ReplacingFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void ReplacingSyncFolderOf(const std::string& path) {
    // Some file systems refuse the sync of a folder.
    const int folder = ReplacingOpen(ReplacingFolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
}

// Renames `from` to `to` unless `to` exists: 0, or the errno (EEXIST when
// the name is taken). A file system without the no-replace rename gets a
// hard link, which refuses an existing name just the same, and the old
// name's removal.
int ReplacingRenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// A name for a new temporary file beside `target`, unlike any other this
// process made.
std::string ReplacingTemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Bytes written between two starts of the disk's writeback.
constexpr int64_t kReplacingWritebackStep = int64_t{1} << 20;

// How many numbered names MoveToFreeName tries before it gives up.
constexpr int32_t kReplacingMostNumberedNames = 10000;

} // namespace

std::string NumberedFileName(const std::string& path, int32_t number) {
    if (number <= 1) return path;
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) dot = path.size();
    return path.substr(0, dot) + " (" + std::to_string(number) + ")" + path.substr(dot);
}

std::string MoveToFreeName(const std::string& from, const std::string& to) {
    for (int32_t number = 1; number <= kReplacingMostNumberedNames; ++number) {
        const std::string candidate = NumberedFileName(to, number);
        const int error = ReplacingRenameNoReplace(from, candidate);
        if (error == EEXIST) continue;
        if (error != 0) throw EInOutError("Cannot rename file", to, error);
        ReplacingSyncFolderOf(candidate);
        return candidate;
    }
    throw EInOutError("Cannot rename file", to, EEXIST);
}

void ReplaceFileWith(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) throw EInOutError("Cannot rename file", to, errno);
    // The folder entry changed; syncing the folder makes the rename itself
    // survive a crash.
    ReplacingSyncFolderOf(to);
}

bool LinkFileOver(const std::string& existing, const std::string& target) {
    // Already one file under both names (a second check before any run
    // replaced the file): a rename between two names of one file would do
    // nothing and leave the temporary name behind.
    struct stat source{};
    struct stat named{};
    if (::stat(existing.c_str(), &source) != 0) throw EInOutError("Cannot open file", existing, errno);
    if (::stat(target.c_str(), &named) == 0 && named.st_dev == source.st_dev && named.st_ino == source.st_ino) {
        ReplacingSyncFolderOf(target);
        return true;
    }
    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = ReplacingTemporaryName(target);
        if (::link(existing.c_str(), temporary.c_str()) == 0) break;
        const int error = errno;
        if (error == EEXIST && attempt < 100) continue;
        // A file system without such links (or without another one for
        // this file): nothing was made.
        if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EXDEV || error == EMLINK ||
            error == ENOSYS)
            return false;
        throw EInOutError("Cannot create file", temporary, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw EInOutError("Cannot rename file", target, error);
    }
    ReplacingSyncFolderOf(target);
    return true;
}

ReplacingFileWriter::ReplacingFileWriter(std::string target) : target_(std::move(target)) {
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = ReplacingTemporaryName(target_);
        fd_ = ReplacingOpen(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) throw EInOutError("Cannot create file", temporary_, errno);
    }
}

ReplacingFileWriter::~ReplacingFileWriter() { Discard(); }

void ReplacingFileWriter::Fail(const char* action, int error) {
    Discard();
    throw EInOutError(action, temporary_, error);
}

int32_t ReplacingFileWriter::Write(const void* buffer, int32_t count) {
    if (fd_ < 0) throw EInOutError("Cannot write file", temporary_, EBADF);
    const auto* bytes = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, bytes + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Cannot write file", errno);
        done += static_cast<int32_t>(n);
    }
    size_ += count;
    // Each step of written bytes starts on its way to the disk while the
    // writing goes on, so that the flush at Commit waits only for the last
    // of them. Only a hint: a file system that refuses it is flushed whole
    // at Commit all the same.
    if (size_ - writebackFrom_ >= kReplacingWritebackStep) {
        (void)::sync_file_range(fd_, writebackFrom_, size_ - writebackFrom_, SYNC_FILE_RANGE_WRITE);
        writebackFrom_ = size_;
    }
    return count;
}

void ReplacingFileWriter::OverwriteAt(int64_t position, const void* buffer, int32_t count) {
    if (fd_ < 0) throw EInOutError("Cannot write file", temporary_, EBADF);
    if (position < 0 || count < 0 || position > size_ - count)
        throw EInOutError("Cannot write file", temporary_, EINVAL);
    const auto* bytes = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pwrite(fd_, bytes + done, static_cast<size_t>(count - done), static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Cannot write file", errno);
        if (n == 0) Fail("Cannot write file", EIO);
        done += static_cast<int32_t>(n);
    }
}

int64_t ReplacingFileWriter::Seek(int64_t offset, int origin) {
    if ((origin == soFromCurrent && offset == 0) || (origin == soFromEnd && offset == 0) ||
        (origin == soFromBeginning && offset == size_))
        return size_;
    throw EInOutError("Cannot seek in file", temporary_, ESPIPE);
}

void ReplacingFileWriter::SetSize(int64_t) { throw EWriteError(); }

int32_t ReplacingFileWriter::Read(void*, int32_t) { throw EReadError(); }

void ReplacingFileWriter::Commit() {
    if (!sealed_) Seal();
    try {
        ReplaceFileWith(temporary_, target_);
    } catch (...) {
        ::unlink(temporary_.c_str());
        sealed_ = false;
        throw;
    }
    sealed_ = false;
    committed_ = true;
}

void ReplacingFileWriter::Seal() {
    if (fd_ < 0) throw EInOutError("Cannot write file", temporary_, EBADF);
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0 && ::fchmod(fd_, old.st_mode & 07777) != 0) Fail("Cannot write file", errno);
    if (modified_) {
        const auto since = modified_->time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
        timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = static_cast<time_t>(seconds.count());
        times[1].tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
        if (::futimens(fd_, times) != 0) Fail("Cannot write file", errno);
    }
    // The data must be on the disk before the rename makes it the target's
    // contents; otherwise a crash could leave the new name on empty blocks.
    if (::fdatasync(fd_) != 0) Fail("Cannot flush file", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        throw EInOutError("Cannot write file", temporary_, error);
    }
    sealed_ = true;
}

void ReplacingFileWriter::Discard() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.c_str());
    } else if (sealed_) {
        sealed_ = false;
        ::unlink(temporary_.c_str());
    }
}

} // namespace platform
