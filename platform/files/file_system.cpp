// The file seam's shared defaults: the size of a file by its name, through
// a handle, for file systems that cannot tell without opening; no folder to
// sync.
#include "platform/files/file.h"

#include "platform/files/file_errors.h"

#include <cerrno>

namespace platform {

int64_t FileSystem::SizeOf(const std::string& path) {
    std::unique_ptr<File> file;
    try {
        file = Open(path, FileAccess::Read, FileShare::ReadWrite);
    } catch (const EInOutError& error) {
        if (error.ErrorCode() == ENOENT) return -1;
        throw;
    }
    const int64_t size = file->GetSize();
    file->Close();
    return size;
}

void FileSystem::SyncFolderOf(const std::string&) {}

} // namespace platform
