// MemoryFileSystem: images shared by name, with the lock and share-mode rules
// of the file seam (see memory_file_system.h and file.h).
#include "platform/files/memory_file_system.h"

#include "platform/files/file_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

struct MemoryFileSystem::Image {
    struct Opener {
        const void* handle;
        FileAccess access;
        FileShare share;
    };
    struct Held {
        const void* handle;
        int64_t position;
        int64_t count;
    };

    std::mutex mutex;
    std::vector<uint8_t> data;
    std::vector<Opener> openers;
    std::vector<Held> locks;
};

namespace {

using Image = MemoryFileSystem::Image;

// Whether an opener with `access` and `share` may join `other`.
bool Compatible(FileAccess access, FileShare share, const Image::Opener& other) {
    auto allowsRead = [](FileShare s) { return s != FileShare::Exclusive; };
    auto allowsWrite = [](FileShare s) { return s == FileShare::ReadWrite; };
    if (!allowsRead(other.share)) return false; // every handle reads
    if (access == FileAccess::ReadWrite && !allowsWrite(other.share)) return false;
    if (!allowsRead(share)) return false;
    if (other.access == FileAccess::ReadWrite && !allowsWrite(share)) return false;
    return true;
}

class MemoryFile : public File {
public:
    MemoryFile(std::shared_ptr<Image> image, std::string path, FileAccess access)
        : image_(std::move(image)), path_(std::move(path)), access_(access) {}
    ~MemoryFile() override { Close(); }

    const std::string& Path() const override { return path_; }
    FileAccess Access() const override { return access_; }

    int32_t ReadAt(void* buffer, int32_t count, int64_t position) override {
        const std::lock_guard guard(Lock("Cannot read file"));
        if (count < 0 || position < 0) throw EInOutError("Cannot read file", path_, EINVAL);
        const auto size = static_cast<int64_t>(image_->data.size());
        if (position >= size) return 0;
        const auto n = static_cast<int32_t>(std::min<int64_t>(count, size - position));
        std::memcpy(buffer, image_->data.data() + position, static_cast<size_t>(n));
        return n;
    }
    void WriteAt(const void* buffer, int32_t count, int64_t position) override {
        const std::lock_guard guard(Lock("Cannot write file"));
        if (access_ != FileAccess::ReadWrite) throw EInOutError("Cannot write file", path_, EBADF);
        if (count < 0 || position < 0) throw EInOutError("Cannot write file", path_, EINVAL);
        if (count == 0) return;
        const auto end = static_cast<size_t>(position + count);
        if (image_->data.size() < end) image_->data.resize(end);
        std::memcpy(image_->data.data() + position, buffer, static_cast<size_t>(count));
    }
    int64_t GetSize() override {
        const std::lock_guard guard(Lock("Cannot get the size of file"));
        return static_cast<int64_t>(image_->data.size());
    }
    void SetSize(int64_t size) override {
        const std::lock_guard guard(Lock("Cannot set the size of file"));
        if (access_ != FileAccess::ReadWrite) throw EInOutError("Cannot set the size of file", path_, EBADF);
        if (size < 0) throw EInOutError("Cannot set the size of file", path_, EINVAL);
        image_->data.resize(static_cast<size_t>(size));
    }
    void Sync() override { const std::lock_guard guard(Lock("Cannot flush file")); }

    bool LockBytes(int64_t position, int64_t count) override {
        const std::lock_guard guard(Lock("Cannot lock file"));
        if (position < 0 || count < 1) throw EInOutError("Cannot lock file", path_, EINVAL);
        const bool taken = std::any_of(image_->locks.begin(), image_->locks.end(), [&](const Image::Held& held) {
            return position < held.position + held.count && held.position < position + count;
        });
        if (taken) return false;
        image_->locks.push_back({this, position, count});
        return true;
    }
    bool UnlockBytes(int64_t position, int64_t count) override {
        const std::lock_guard guard(Lock("Cannot unlock file"));
        const auto it = std::find_if(image_->locks.begin(), image_->locks.end(), [&](const Image::Held& held) {
            return held.handle == this && held.position == position && held.count == count;
        });
        if (it == image_->locks.end()) return false;
        image_->locks.erase(it);
        return true;
    }
    void Close() override {
        if (!image_) return;
        {
            const std::lock_guard guard(image_->mutex);
            std::erase_if(image_->locks, [&](const Image::Held& held) { return held.handle == this; });
            std::erase_if(image_->openers, [&](const Image::Opener& opener) { return opener.handle == this; });
        }
        image_.reset();
    }

private:
    std::mutex& Lock(const char* action) const {
        if (!image_) throw EInOutError(action, path_, EBADF);
        return image_->mutex;
    }

    std::shared_ptr<Image> image_;
    std::string path_;
    FileAccess access_;
};

// Registers a new handle of `image`, or refuses it with a sharing violation.
std::unique_ptr<File> Join(std::shared_ptr<Image> image, const std::string& path, FileAccess access,
                           FileShare share) {
    const std::lock_guard guard(image->mutex);
    for (const Image::Opener& other : image->openers)
        if (!Compatible(access, share, other)) throw EInOutError("Cannot open file", path, EACCES);
    auto file = std::make_unique<MemoryFile>(image, path, access);
    image->openers.push_back({file.get(), access, share});
    return file;
}

} // namespace

MemoryFileSystem::MemoryFileSystem() = default;
MemoryFileSystem::~MemoryFileSystem() = default;

std::unique_ptr<File> MemoryFileSystem::Create(const std::string& path) {
    if (path.empty()) throw EInOutError("Cannot create file", path, ENOENT);
    auto image = std::make_shared<Image>();
    {
        const std::lock_guard guard(mutex_);
        images_[path] = image;
    }
    return Join(image, path, FileAccess::ReadWrite, FileShare::Exclusive);
}

std::unique_ptr<File> MemoryFileSystem::Open(const std::string& path, FileAccess access, FileShare share) {
    std::shared_ptr<Image> image;
    {
        const std::lock_guard guard(mutex_);
        const auto it = images_.find(path);
        if (it == images_.end()) throw EInOutError("Cannot open file", path, ENOENT);
        image = it->second;
    }
    return Join(std::move(image), path, access, share);
}

void MemoryFileSystem::Delete(const std::string& path) {
    const std::lock_guard guard(mutex_);
    if (images_.erase(path) == 0) throw EInOutError("Cannot delete file", path, ENOENT);
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    const std::lock_guard guard(mutex_);
    const auto it = images_.find(from);
    if (it == images_.end()) throw EInOutError("Cannot rename file", from, ENOENT);
    std::shared_ptr<Image> image = std::move(it->second);
    images_.erase(it);
    images_[to] = std::move(image);
}

void MemoryFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
    const std::lock_guard guard(mutex_);
    const auto it = images_.find(from);
    if (it == images_.end()) throw EInOutError("Cannot rename file", from, ENOENT);
    if (images_.contains(to)) throw EInOutError("Cannot rename file", from, EEXIST);
    std::shared_ptr<Image> image = std::move(it->second);
    images_.erase(it);
    images_[to] = std::move(image);
}

int64_t MemoryFileSystem::SizeOf(const std::string& path) {
    std::shared_ptr<Image> image;
    {
        const std::lock_guard guard(mutex_);
        const auto it = images_.find(path);
        if (it == images_.end()) return -1;
        image = it->second;
    }
    const std::lock_guard guard(image->mutex);
    return static_cast<int64_t>(image->data.size());
}

bool MemoryFileSystem::Exists(const std::string& path) const {
    const std::lock_guard guard(mutex_);
    return images_.count(path) != 0;
}

std::vector<uint8_t> MemoryFileSystem::Contents(const std::string& path) const {
    std::shared_ptr<Image> image;
    {
        const std::lock_guard guard(mutex_);
        const auto it = images_.find(path);
        if (it == images_.end()) return {};
        image = it->second;
    }
    const std::lock_guard guard(image->mutex);
    return image->data;
}

} // namespace platform
