// The archive mark of a file on Linux, which has no archive attribute: the
// extended attribute "user.archived" holds the modification time the file
// had when it was last archived, as "<seconds>.<nanoseconds>"; the mark is
// set while the file's modification time differs from it. A file system
// without extended attributes keeps every mark set, so that incremental
// backups there take every file.
#include "shell/backup/backup_file_internal.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace shell {
namespace {

constexpr const char* kArchiveMarkAttribute = "user.archived";

// The file's modification time as the attribute holds it, or "" when the
// file cannot be examined.
std::string ArchiveMarkStamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%lld.%09ld", static_cast<long long>(info.st_mtim.tv_sec),
                  static_cast<long>(info.st_mtim.tv_nsec));
    return text;
}

} // namespace

bool BackupArchiveMarkSet(const std::string& path) noexcept {
    try {
        const std::string stamp = ArchiveMarkStamp(path);
        if (stamp.empty()) return true;
        std::array<char, 64> recorded{};
        const ssize_t length = ::getxattr(path.c_str(), kArchiveMarkAttribute, recorded.data(), recorded.size());
        if (length < 0) return true;
        return std::string_view(recorded.data(), static_cast<size_t>(length)) != stamp;
    } catch (...) {
        return true;
    }
}

void ClearBackupArchiveMark(const std::string& path) noexcept {
    try {
        const std::string stamp = ArchiveMarkStamp(path);
        if (stamp.empty()) return;
        // Refused where the file system has no user attributes: the mark
        // then stays set.
        (void)::setxattr(path.c_str(), kArchiveMarkAttribute, stamp.data(), stamp.size(), 0);
    } catch (...) {
    }
}

} // namespace shell
