// A page read that another process's commit overtakes. Two managers on one
// real file stand for two processes; the reader's file seam stops in the
// middle of its read of a page and lets the writer commit a new content of
// that page, so the reader's bytes are half old, half new, exactly as a
// read the kernel copies while a commit writes the page in place. The
// reader must not take such a page: it answers the committed content, in
// a plain file (where nothing else would notice) and in an encrypted one
// (where the page's checksum would fail with 30446); and while another
// process is still writing its commit, the reader waits for it.
#include "disk_page_manager_test_support.h"

#include "engine/storage/disk/disk_page_manager_errors.h"
#include "engine/storage/format/file_format_constants.h"
#include "platform/files/os_file_system.h"
#include "platform/files/temp_files.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

namespace zod {
namespace disk_page_manager_commit_read_test {
namespace {

using namespace disk_test;

// Passes every call on; once armed, the read of exactly `count` bytes at
// `position` is split in two halves with `between` run after the first.
class SplitReadFileSystem : public platform::FileSystem {
public:
    explicit SplitReadFileSystem(platform::FileSystem& inner) : inner_(inner) {}

    std::unique_ptr<platform::File> Create(const std::string& path) override {
        return std::make_unique<Handle>(*this, inner_.Create(path));
    }
    std::unique_ptr<platform::File> Open(const std::string& path, platform::FileAccess access,
                                         platform::FileShare share) override {
        return std::make_unique<Handle>(*this, inner_.Open(path, access, share));
    }
    void Delete(const std::string& path) override { inner_.Delete(path); }
    void Rename(const std::string& from, const std::string& to) override { inner_.Rename(from, to); }
    int64_t SizeOf(const std::string& path) override { return inner_.SizeOf(path); }
    void SyncFolderOf(const std::string& path) override { inner_.SyncFolderOf(path); }

    void Arm(int64_t position, int32_t count, std::function<void()> between) {
        position_ = position;
        count_ = count;
        between_ = std::move(between);
    }
    bool Fired() const { return fired_; }

private:
    class Handle : public platform::File {
    public:
        Handle(SplitReadFileSystem& owner, std::unique_ptr<platform::File> inner)
            : owner_(owner), inner_(std::move(inner)) {}
        const std::string& Path() const override { return inner_->Path(); }
        platform::FileAccess Access() const override { return inner_->Access(); }
        int32_t ReadAt(void* buffer, int32_t count, int64_t position) override {
            if (!owner_.between_ || position != owner_.position_ || count != owner_.count_)
                return inner_->ReadAt(buffer, count, position);
            const std::function<void()> between = std::move(owner_.between_);
            owner_.between_ = nullptr;
            owner_.fired_ = true;
            const int32_t half = count / 2;
            const int32_t first = inner_->ReadAt(buffer, half, position);
            between();
            return first + inner_->ReadAt(static_cast<uint8_t*>(buffer) + half, count - half, position + half);
        }
        void WriteAt(const void* buffer, int32_t count, int64_t position) override {
            inner_->WriteAt(buffer, count, position);
        }
        int64_t GetSize() override { return inner_->GetSize(); }
        void SetSize(int64_t size) override { inner_->SetSize(size); }
        void Sync() override { inner_->Sync(); }
        bool LockBytes(int64_t position, int64_t count) override { return inner_->LockBytes(position, count); }
        bool UnlockBytes(int64_t position, int64_t count) override { return inner_->UnlockBytes(position, count); }
        bool IsRangeFree(int64_t position, int64_t count) override { return inner_->IsRangeFree(position, count); }
        void Close() override { inner_->Close(); }

    private:
        SplitReadFileSystem& owner_;
        std::unique_ptr<platform::File> inner_;
    };

    platform::FileSystem& inner_;
    int64_t position_ = -1;
    int32_t count_ = 0;
    std::function<void()> between_;
    bool fired_ = false;
};

struct CommitReadCase {
    const char* Name;
    TZODPassword Password;
    friend void PrintTo(const CommitReadCase& c, std::ostream* os) { *os << c.Name; }
};

class DiskPageManagerCommitReadTest : public ::testing::TestWithParam<CommitReadCase> {
protected:
    void SetUp() override {
        TZODDiskPageManager creator(os_, clock_);
        creator.Create(path_, GetParam().Password, kTestPageSize, kTestExtent);
        pageNo_ = AddFilledPage(creator, 0x01);
        creator.ApplyChanges(kSession);
        creator.Close();
        OpenDatabase(writer_, path_, GetParam().Password, true);
        OpenDatabase(reader_, path_, GetParam().Password, true);
    }
    void TearDown() override {
        writer_.Close();
        reader_.Close();
        std::remove(path_.c_str());
        std::remove(CommitJournalPath(path_).c_str());
    }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
    platform::OsFileSystem os_;
    SplitReadFileSystem split_{os_};
    const std::string path_ = platform::GetTempFileName(platform::GetTempPath(), "qycrd");
    TZODDiskPageManager writer_{os_, clock_};
    TZODDiskPageManager reader_{split_, clock_};
    int32_t pageNo_ = -1;
};

TEST_P(DiskPageManagerCommitReadTest, APageCommittedWhileItIsReadIsReadAgainWhole) {
    ASSERT_TRUE(reader_.MultiUser());
    split_.Arm(reader_.GetPageOffset(pageNo_), kTestPageSize, [&] {
        ChangePage(writer_, pageNo_, 0x33);
        writer_.ApplyChanges(kSession);
    });
    EXPECT_EQ(NativeCodeOf([&] { EXPECT_EQ(PageFill(reader_, pageNo_), 0x33); }), 0);
    EXPECT_TRUE(split_.Fired());
    // The reader's cache holds the committed page: the next look needs no
    // new read.
    EXPECT_EQ(PageFill(reader_, pageNo_), 0x33);
}

TEST_P(DiskPageManagerCommitReadTest, APageIsNotReadWhileAnotherProcessWritesItsCommit) {
    // The writer is inside a commit: it holds the header lock and the
    // header says State 1.
    ASSERT_TRUE(writer_.LockHeader());
    const int64_t stateAt = reader_.Layout().SignatureOffset + TZODDatabaseHeader::StateOffset;
    auto setState = [&](uint8_t state) {
        std::unique_ptr<platform::File> file =
            os_.Open(path_, platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
        file->WriteAt(&state, 1, stateAt);
        file->Close();
    };
    setState(kStateCommitting);
    // The reader waits for the header lock and gives up with the header
    // lock's error rather than take the page as it finds it.
    EXPECT_EQ(NativeCodeOf([&] { PageFill(reader_, pageNo_); }), kErrDiskReadPageLocked);
    // A writer that died inside its commit leaves State 1 and no lock: the
    // page is read as found.
    ASSERT_TRUE(writer_.UnlockHeader());
    EXPECT_EQ(PageFill(reader_, pageNo_), 0x01);
    setState(kStateConsistent);
}

INSTANTIATE_TEST_SUITE_P(Files, DiskPageManagerCommitReadTest,
                         ::testing::Values(CommitReadCase{"Plain", {}}, CommitReadCase{"Encrypted", {"secret", 2}}),
                         [](const ::testing::TestParamInfo<CommitReadCase>& info) { return info.param.Name; });

} // namespace
} // namespace disk_page_manager_commit_read_test
} // namespace zod
