// FileHandle on Linux: POSIX descriptors opened with O_CLOEXEC, 64-bit
// offsets, calls retried on EINTR (see file_handle.h).
#include "platform/files/file_handle.h"

#include "platform/base/stream.h"
#include "platform/files/file_errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Opens `path`, retrying when a signal interrupts the call; answers the
// descriptor or -1 with errno set.
int OpenRetrying(const std::string& path, int flags, mode_t permissions) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags, permissions);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

FileHandle::~FileHandle() {
    try {
        Close();
    } catch (const EInOutError&) {
        // A destructor cannot report; the descriptor is released all the same.
    }
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), deleteOnClose_(other.deleteOnClose_) {
    other.fd_ = -1;
    other.deleteOnClose_ = false;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        try {
            Close();
        } catch (const EInOutError&) {
        }
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        deleteOnClose_ = other.deleteOnClose_;
        other.fd_ = -1;
        other.deleteOnClose_ = false;
    }
    return *this;
}

FileHandle FileHandle::Create(const std::string& path, bool deleteOnClose) {
    const int fd = OpenRetrying(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw EInOutError("Cannot create file", path, errno);
    return FileHandle(fd, path, deleteOnClose);
}

FileHandle FileHandle::Open(const std::string& path, uint16_t mode) {
    if (mode == fmCreate) return Create(path, false);
    int access;
    switch (mode & 3) {
    case fmOpenRead: access = O_RDONLY; break;
    case fmOpenWrite: access = O_WRONLY; break;
    case fmOpenReadWrite: access = O_RDWR; break;
    default: throw EInOutError("Cannot open file", path, EINVAL);
    }
    const int fd = OpenRetrying(path, access | O_CLOEXEC, 0);
    if (fd < 0) throw EInOutError("Cannot open file", path, errno);
    FileHandle handle(fd, path, false);
    // Linux opens a directory for reading; the program expects a file.
    struct stat st;
    if (::fstat(fd, &st) != 0) throw EInOutError("Cannot open file", path, errno);
    if (S_ISDIR(st.st_mode)) throw EInOutError("Cannot open file", path, EISDIR);
    return handle;
}

int32_t FileHandle::Read(void* buffer, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, static_cast<uint8_t*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EInOutError("Cannot read file", path_, errno);
        }
        if (n == 0) break; // end of file
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t FileHandle::Write(const void* buffer, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::write(fd_, static_cast<const uint8_t*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EInOutError("Cannot write file", path_, errno);
        }
        if (n == 0) throw EInOutError("Cannot write file", path_, EIO);
        done += static_cast<int32_t>(n);
    }
    return count < 0 ? 0 : count;
}

int64_t FileHandle::Seek(int64_t offset, int origin) {
    int whence;
    switch (origin) {
    case soFromBeginning: whence = SEEK_SET; break;
    case soFromCurrent: whence = SEEK_CUR; break;
    case soFromEnd: whence = SEEK_END; break;
    default: throw EInOutError("Cannot seek in file", path_, EINVAL);
    }
    const off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (result < 0) throw EInOutError("Cannot seek in file", path_, errno);
    return static_cast<int64_t>(result);
}

int32_t FileHandle::ReadAt(void* buffer, int32_t count, int64_t position) {
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd_, static_cast<uint8_t*>(buffer) + done, static_cast<size_t>(count - done),
                                  static_cast<off_t>(position + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EInOutError("Cannot read file", path_, errno);
        }
        if (n == 0) break; // end of file
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t FileHandle::WriteAt(const void* buffer, int32_t count, int64_t position) {
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd_, static_cast<const uint8_t*>(buffer) + done,
                                   static_cast<size_t>(count - done), static_cast<off_t>(position + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EInOutError("Cannot write file", path_, errno);
        }
        if (n == 0) throw EInOutError("Cannot write file", path_, EIO);
        done += static_cast<int32_t>(n);
    }
    return count < 0 ? 0 : count;
}

int64_t FileHandle::GetSize() {
    struct stat st;
    if (::fstat(fd_, &st) != 0) throw EInOutError("Cannot get the size of file", path_, errno);
    return static_cast<int64_t>(st.st_size);
}

void FileHandle::SetSize(int64_t size) {
    int rc;
    do {
        rc = ::ftruncate(fd_, static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) throw EInOutError("Cannot set the size of file", path_, errno);
}

void FileHandle::SetEndOfFile() { SetSize(Seek(0, soFromCurrent)); }

void FileHandle::Flush() {
    // fdatasync rather than fsync: callers need the data (and the size that
    // reaches it) on the disk before they record that it is there; the
    // file's time stamps need not be.
    int rc;
    do {
        rc = ::fdatasync(fd_);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) throw EInOutError("Cannot flush file", path_, errno);
}

void FileHandle::Close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    const bool deleteIt = deleteOnClose_;
    fd_ = -1;
    deleteOnClose_ = false;

    // Remember which file the descriptor is, so that only that file is
    // removed even if another one took its name meanwhile.
    struct stat own;
    const bool haveOwn = deleteIt && ::fstat(fd, &own) == 0;

    // close() is not retried on EINTR: Linux releases the descriptor even
    // then, and a retry could close a descriptor another thread just got.
    const int closeError = ::close(fd) == 0 ? 0 : errno;

    if (deleteIt) {
        struct stat named;
        if (haveOwn && ::stat(path_.c_str(), &named) == 0 && named.st_dev == own.st_dev &&
            named.st_ino == own.st_ino && ::unlink(path_.c_str()) != 0 && errno != ENOENT)
            throw EInOutError("Cannot delete file", path_, errno);
    }
    if (closeError != 0 && closeError != EINTR) throw EInOutError("Cannot close file", path_, closeError);
}

} // namespace platform
