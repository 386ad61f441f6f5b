// MemoryFileSystem: the file seam (file.h) over named images in memory, for
// tests of the engine that need no disk. Several handles opened on one name
// share its image, its byte locks and its share modes, so that conflicts
// between handles behave as between two openers of a real file. Create
// replaces the image of a name; handles still open on the old image keep it.
//
// Thread-safe: the file system and each image have a mutex. The file system
// must outlive the files it opened.
#pragma once

#include "platform/files/file.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class MemoryFileSystem : public FileSystem {
public:
    MemoryFileSystem();
    ~MemoryFileSystem() override;

    std::unique_ptr<File> Create(const std::string& path) override;
    std::unique_ptr<File> Open(const std::string& path, FileAccess access, FileShare share) override;
    // Handles still open on a deleted or renamed name keep its image.
    void Delete(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;
    void RenameNoReplace(const std::string& from, const std::string& to) override;
    // The image's size, whatever its openers' share modes.
    int64_t SizeOf(const std::string& path) override;

    // Whether a file of that name exists; its bytes (empty when it does
    // not). For tests.
    bool Exists(const std::string& path) const;
    std::vector<uint8_t> Contents(const std::string& path) const;

    struct Image; // the bytes, openers and locks of one name

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Image>> images_;
};

} // namespace platform
