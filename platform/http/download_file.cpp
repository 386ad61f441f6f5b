// The temporary file of a download and its rename over the target (see
// download_file.h), on the POSIX file calls.
#include "platform/http/download_file.h"

#include "platform/files/file_errors.h"
#include "platform/files/temp_files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform::http {

namespace {

constexpr std::string_view kDownloadFilePrefix = "~dl";

std::string DownloadFolderOf(std::string_view target) {
    const size_t slash = target.find_last_of('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(target.substr(0, slash));
}

} // namespace

DownloadFile::DownloadFile(std::string_view target)
    : target_(target), temporary_(platform::GetTempFileName(DownloadFolderOf(target), kDownloadFilePrefix)) {
    do {
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        throw platform::EInOutError("Cannot open file", temporary_, error);
    }
}

DownloadFile::~DownloadFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temporary_.c_str());
}

void DownloadFile::Write(std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            throw platform::EInOutError("Cannot write file", temporary_, errno);
        }
        bytes = bytes.subspan(static_cast<size_t>(count));
        written_ += count;
    }
}

void DownloadFile::Commit() {
    // The data must be on the disk before the rename can be: otherwise a
    // crash just after it could leave an empty or partial file under the
    // target's name in place of the old one.
    int synced;
    do {
        synced = ::fdatasync(fd_);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0) throw platform::EInOutError("Cannot write file", temporary_, errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) throw platform::EInOutError("Cannot write file", temporary_, errno);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw platform::EInOutError("Cannot replace file", target_, errno);
    committed_ = true;
}

} // namespace platform::http
