// The file seam's shared defaults: the size of a file by its name, through
// a handle, for file systems that cannot tell without opening; no folder to
// sync; a lock look that takes the range and releases it; no shared view
// of a file's bytes.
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

bool File::IsRangeFree(int64_t position, int64_t count) {
    if (!LockBytes(position, count)) return false;
    UnlockBytes(position, count);
    return true;
}

const volatile uint8_t* File::MapSharedView(int64_t, int64_t) { return nullptr; }

bool File::StillAtPath() { return true; }

void FileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
    if (SizeOf(to) >= 0) throw EInOutError("Cannot rename file", from, EEXIST);
    Rename(from, to);
}

} // namespace platform
