// Tests of the held target's output on its way to the disk: while a long
// output is written, each megabyte flushed is handed to the file seam's
// write-back hint, in order and without gaps or overlaps, so that the
// commit's sync waits for the rest only; what the target holds afterwards
// is exactly what was queued.
#include "efile/held_target_file.h"

#include "platform/files/file.h"
#include "platform/files/memory_file_system.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace efile::held_target_write_back_testing {
namespace {

struct WriteBackCall {
    int64_t Position = 0;
    int64_t Count = 0;
    int64_t WrittenWhenAsked = 0;
    friend bool operator==(const WriteBackCall&, const WriteBackCall&) = default;
};

// A file of the memory file system that records the write-back hints.
class WriteBackRecordingFile final : public platform::File {
public:
    WriteBackRecordingFile(std::unique_ptr<platform::File> inner, std::vector<WriteBackCall>& calls)
        : inner_(std::move(inner)), calls_(calls) {}
    const std::string& Path() const override { return inner_->Path(); }
    platform::FileAccess Access() const override { return inner_->Access(); }
    int32_t ReadAt(void* buffer, int32_t count, int64_t position) override {
        return inner_->ReadAt(buffer, count, position);
    }
    void WriteAt(const void* buffer, int32_t count, int64_t position) override {
        inner_->WriteAt(buffer, count, position);
    }
    int64_t GetSize() override { return inner_->GetSize(); }
    void SetSize(int64_t size) override { inner_->SetSize(size); }
    void Sync() override { inner_->Sync(); }
    void StartWriteBack(int64_t position, int64_t count) noexcept override {
        calls_.push_back({position, count, inner_->GetSize()});
    }
    bool LockBytes(int64_t position, int64_t count) override { return inner_->LockBytes(position, count); }
    bool UnlockBytes(int64_t position, int64_t count) override { return inner_->UnlockBytes(position, count); }
    void Close() override { inner_->Close(); }

private:
    std::unique_ptr<platform::File> inner_;
    std::vector<WriteBackCall>& calls_;
};

class WriteBackRecordingFiles final : public platform::FileSystem {
public:
    std::unique_ptr<platform::File> Create(const std::string& path) override {
        return std::make_unique<WriteBackRecordingFile>(memory_.Create(path), calls);
    }
    std::unique_ptr<platform::File> Open(const std::string& path, platform::FileAccess access,
                                         platform::FileShare share) override {
        return std::make_unique<WriteBackRecordingFile>(memory_.Open(path, access, share), calls);
    }
    void Delete(const std::string& path) override { memory_.Delete(path); }
    void Rename(const std::string& from, const std::string& to) override { memory_.Rename(from, to); }
    std::vector<uint8_t> Contents(const std::string& path) const { return memory_.Contents(path); }

    std::vector<WriteBackCall> calls;

private:
    platform::MemoryFileSystem memory_;
};

TEST(HeldTargetWriteBack, EachFlushedMegabyteIsHandedOnInOrderAndTheTargetHoldsWhatWasQueued) {
    struct Case {
        const char* what;
        std::size_t records;
        std::vector<WriteBackCall> calls;
    };
    // 514-byte records through 64 KiB blocks: a block is flushed when the
    // next record would not fit, so 127 records (65,278 bytes) each; the
    // hint follows the first flush that reaches a megabyte past the last.
    constexpr int64_t kBlock = 127 * 514;
    const Case cases[] = {
        {"less than a megabyte: no hint", 2000, {}},
        {"two and a half megabytes", 5000, {{0, 17 * kBlock, 17 * kBlock}, {17 * kBlock, 17 * kBlock, 34 * kBlock}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBackRecordingFiles files;
        std::string expected;
        // An earlier file the run replaces.
        files.Create("/out/W2REPORT.TXT")->Close();
        {
            HeldTargetFile held(files, HeldTargetFile::Reopen::NameHolder);
            held.Hold("/out/W2REPORT.TXT");
            held.StartOutput("/out/~qyw2TEST.tmp", false, 64 * 1024);
            std::string record(514, ' ');
            for (std::size_t i = 0; i < c.records; ++i) {
                record[0] = static_cast<char>('A' + i % 26);
                held.Queue(std::span<const char>(record.data(), record.size()));
                expected += record;
            }
            held.CommitOutput();
            held.Release();
        }
        EXPECT_EQ(files.calls, c.calls);
        const std::vector<uint8_t> bytes = files.Contents("/out/W2REPORT.TXT");
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    }
}

} // namespace
} // namespace efile::held_target_write_back_testing
