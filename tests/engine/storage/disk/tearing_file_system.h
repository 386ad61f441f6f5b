// A file system for tests of processes that read while another writes: it
// passes every call to the wrapped file system, but writes a large block to
// the database file in two halves and gives the processor away between
// them, so that a reader in another process can meet a page half old, half
// new, as it may meet any write the kernel copies piecewise. Journal files
// (names ending in "-journal") are written as they come.
//
// Used by one thread of the process that owns it.
#pragma once

#include "platform/files/file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace zod::testing {

class TearingFileSystem : public platform::FileSystem {
public:
    // Writes of at least `minimum` bytes are split; `pauses` yields between
    // the halves. `inner` is borrowed and outlives this object.
    TearingFileSystem(platform::FileSystem& inner, int32_t minimum, int pauses)
        : inner_(inner), minimum_(minimum), pauses_(pauses) {}

    std::unique_ptr<platform::File> Create(const std::string& path) override {
        return Wrap(inner_.Create(path));
    }
    std::unique_ptr<platform::File> Open(const std::string& path, platform::FileAccess access,
                                         platform::FileShare share) override {
        return Wrap(inner_.Open(path, access, share));
    }
    void Delete(const std::string& path) override { inner_.Delete(path); }
    void Rename(const std::string& from, const std::string& to) override { inner_.Rename(from, to); }
    int64_t SizeOf(const std::string& path) override { return inner_.SizeOf(path); }
    void SyncFolderOf(const std::string& path) override { inner_.SyncFolderOf(path); }

private:
    class Handle : public platform::File {
    public:
        Handle(const TearingFileSystem& owner, std::unique_ptr<platform::File> inner)
            : owner_(owner), inner_(std::move(inner)) {}
        const std::string& Path() const override { return inner_->Path(); }
        platform::FileAccess Access() const override { return inner_->Access(); }
        int32_t ReadAt(void* buffer, int32_t count, int64_t position) override {
            return inner_->ReadAt(buffer, count, position);
        }
        void WriteAt(const void* buffer, int32_t count, int64_t position) override {
            if (count < owner_.minimum_) {
                inner_->WriteAt(buffer, count, position);
                return;
            }
            const int32_t half = count / 2;
            inner_->WriteAt(buffer, half, position);
            for (int i = 0; i < owner_.pauses_; ++i) std::this_thread::yield();
            inner_->WriteAt(static_cast<const uint8_t*>(buffer) + half, count - half, position + half);
        }
        int64_t GetSize() override { return inner_->GetSize(); }
        void SetSize(int64_t size) override { inner_->SetSize(size); }
        void Sync() override { inner_->Sync(); }
        bool LockBytes(int64_t position, int64_t count) override { return inner_->LockBytes(position, count); }
        bool UnlockBytes(int64_t position, int64_t count) override { return inner_->UnlockBytes(position, count); }
        bool IsRangeFree(int64_t position, int64_t count) override { return inner_->IsRangeFree(position, count); }
        void Close() override { inner_->Close(); }

    private:
        const TearingFileSystem& owner_;
        std::unique_ptr<platform::File> inner_;
    };

    std::unique_ptr<platform::File> Wrap(std::unique_ptr<platform::File> file) {
        static const std::string suffix = "-journal";
        const std::string& path = file->Path();
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return file;
        return std::make_unique<Handle>(*this, std::move(file));
    }

    platform::FileSystem& inner_;
    int32_t minimum_;
    int pauses_;
};

} // namespace zod::testing
