// Tests of the replacing writer: the target holds its old contents until
// Commit and the new ones in full after it; an abandoned or failed writer
// leaves no stray file; permissions and the modification time carry over.
#include "platform/files/replacing_file_writer.h"

#include "platform/files/file_errors.h"
#include "platform/files/file_link.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace platform {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

class ReplacingFileWriterTest : public ::testing::Test {
protected:
    testing::TempDir folder_;
    std::string target_ = folder_.File("archive.bck");
};

TEST_F(ReplacingFileWriterTest, TargetKeepsOldContentsUntilCommit) {
    WriteAll(target_, "old contents");
    ReplacingFileWriter writer(target_);
    writer.Write("new ", 4);
    writer.Write("contents, longer", 16);
    EXPECT_EQ(writer.GetSize(), 20);
    EXPECT_EQ(writer.GetPosition(), 20);
    EXPECT_EQ(ReadAll(target_), "old contents");
    EXPECT_TRUE(std::filesystem::exists(writer.TemporaryPath()));
    EXPECT_EQ(std::filesystem::path(writer.TemporaryPath()).parent_path(), folder_.Path());

    writer.Commit();
    EXPECT_TRUE(writer.Committed());
    EXPECT_EQ(ReadAll(target_), "new contents, longer");
    EXPECT_EQ(EntriesIn(folder_.Path()), 1u);
}

// A writer given up (destroyed, discarded, or failed by a write after the
// end) leaves the target and the folder as they were.
TEST_F(ReplacingFileWriterTest, AbandonedWriterLeavesNothingBehind) {
    WriteAll(target_, "kept");
    {
        ReplacingFileWriter writer(target_);
        writer.Write("partial", 7);
    }
    EXPECT_EQ(ReadAll(target_), "kept");
    EXPECT_EQ(EntriesIn(folder_.Path()), 1u);

    ReplacingFileWriter discarded(target_);
    discarded.Write("x", 1);
    discarded.Discard();
    EXPECT_THROW(discarded.Write("y", 1), EInOutError);
    EXPECT_THROW(discarded.Commit(), EInOutError);
    EXPECT_EQ(ReadAll(target_), "kept");
    EXPECT_EQ(EntriesIn(folder_.Path()), 1u);
}

TEST_F(ReplacingFileWriterTest, NewTargetIsCreatedOnlyByCommit) {
    ReplacingFileWriter writer(target_);
    writer.Write("abc", 3);
    EXPECT_FALSE(std::filesystem::exists(target_));
    writer.Commit();
    EXPECT_EQ(ReadAll(target_), "abc");
}

TEST_F(ReplacingFileWriterTest, EmptyFileCommits) {
    WriteAll(target_, "something");
    ReplacingFileWriter writer(target_);
    writer.Commit();
    EXPECT_EQ(ReadAll(target_), "");
}

TEST_F(ReplacingFileWriterTest, PermissionsAndModificationTimeCarryOver) {
    WriteAll(target_, "old");
    ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    ReplacingFileWriter writer(target_);
    writer.Write("new", 3);
    writer.SetModificationTime(when);
    writer.Commit();
    struct stat info {};
    ASSERT_EQ(::stat(target_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_mtim.tv_sec, 1'700'000'000);
}

TEST_F(ReplacingFileWriterTest, MissingFolderIsRefusedAtCreation) {
    EXPECT_THROW(ReplacingFileWriter(folder_.File("no/such/folder/file")), EInOutError);
}

// The writer only appends: reading, cutting and seeking elsewhere are
// refused rather than quietly writing at a wrong place.
TEST_F(ReplacingFileWriterTest, OnlyAppends) {
    ReplacingFileWriter writer(target_);
    writer.Write("abcd", 4);
    EXPECT_EQ(writer.Seek(0, soFromEnd), 4);
    EXPECT_EQ(writer.Seek(4, soFromBeginning), 4);
    EXPECT_THROW(writer.Seek(0, soFromBeginning), EInOutError);
    char byte = 0;
    EXPECT_THROW(writer.Read(&byte, 1), EReadError);
    EXPECT_THROW(writer.SetSize(1), EWriteError);
}

// OverwriteAt rewrites bytes already written (the leading count of a file
// known only at its end) without moving the end where Write appends.
TEST_F(ReplacingFileWriterTest, OverwriteAtRewritesWrittenBytesInPlace) {
    ReplacingFileWriter writer(target_);
    writer.Write("0000 body", 9);
    writer.OverwriteAt(0, "0042", 4);
    writer.OverwriteAt(8, "Y", 1);
    writer.OverwriteAt(9, "", 0);
    EXPECT_EQ(writer.GetSize(), 9);
    writer.Write(" tail", 5);
    writer.Commit();
    EXPECT_EQ(ReadAll(target_), "0042 bodY tail");
}

// A range that is not wholly inside the written bytes is refused, naming the
// temporary file, and leaves what was written intact.
TEST_F(ReplacingFileWriterTest, OverwriteAtRefusesRangesOutsideTheWrittenBytes) {
    ReplacingFileWriter writer(target_);
    writer.Write("abcdef", 6);
    const struct {
        const char* what;
        int64_t position;
        int32_t count;
    } kOutside[] = {
        {"past the end", 4, 3}, {"at the end", 6, 1}, {"before the start", -1, 2},
        {"negative count", 2, -1}, {"far beyond", INT64_MAX - 1, 4},
    };
    for (const auto& c : kOutside) {
        try {
            writer.OverwriteAt(c.position, "XXXX", c.count);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.FileName(), writer.TemporaryPath()) << c.what;
            EXPECT_NE(std::string(e.what()).find("Cannot write file"), std::string::npos) << c.what;
        }
    }
    EXPECT_EQ(writer.GetSize(), 6);
    writer.Commit();
    EXPECT_EQ(ReadAll(target_), "abcdef");
}

TEST_F(ReplacingFileWriterTest, OverwriteAtAfterTheEndOfTheWriterIsRefused) {
    WriteAll(target_, "kept");
    ReplacingFileWriter discarded(target_);
    discarded.Write("abc", 3);
    discarded.Discard();
    EXPECT_THROW(discarded.OverwriteAt(0, "x", 1), EInOutError);

    ReplacingFileWriter committed(target_);
    committed.Write("new", 3);
    committed.Commit();
    EXPECT_THROW(committed.OverwriteAt(0, "x", 1), EInOutError);
    EXPECT_EQ(ReadAll(target_), "new");
}

// A commit whose rename cannot happen (the target is a non-empty folder)
// fails, and removes its temporary file.
TEST_F(ReplacingFileWriterTest, FailedRenameRemovesTheTemporaryFile) {
    std::filesystem::create_directory(target_);
    WriteAll(target_ + "/inside", "x");
    ReplacingFileWriter writer(target_);
    writer.Write("new", 3);
    const std::string temporary = writer.TemporaryPath();
    EXPECT_THROW(writer.Commit(), EInOutError);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_TRUE(std::filesystem::is_directory(target_));
}

// A sealed writer has its bytes flushed and its handle closed, and leaves
// the target alone until it is committed; discarded or dropped instead,
// it leaves nothing behind. Writing, sealing again or overwriting after
// the seal is refused.
TEST_F(ReplacingFileWriterTest, ASealedWriterWaitsForItsCommitWithoutAHandle) {
    struct Case {
        const char* name;
        bool commit;  // else discarded
        bool dropped; // the writer destroyed instead of a call
        const char* after;
    };
    const Case cases[] = {
        {"committed", true, false, "new"},
        {"discarded", false, false, "old"},
        {"dropped", false, true, "old"},
    };
    const auto openHandles = [] { return EntriesIn("/proc/self/fd"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(target_, "old");
        ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
        const size_t handlesBefore = openHandles();
        auto writer = std::make_unique<ReplacingFileWriter>(target_);
        writer->Write("new", 3);
        writer->SetModificationTime(std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)));
        writer->Seal();
        EXPECT_TRUE(writer->Sealed());
        EXPECT_EQ(openHandles(), handlesBefore) << "no handle kept";
        EXPECT_EQ(ReadAll(target_), "old");
        EXPECT_EQ(ReadAll(writer->TemporaryPath()), "new");
        EXPECT_THROW(writer->Write("x", 1), EInOutError);
        EXPECT_THROW(writer->OverwriteAt(0, "x", 1), EInOutError);
        EXPECT_THROW(writer->Seal(), EInOutError);
        if (c.dropped)
            writer.reset();
        else if (c.commit)
            writer->Commit();
        else
            writer->Discard();
        EXPECT_EQ(ReadAll(target_), c.after);
        EXPECT_EQ(EntriesIn(folder_.Path()), 1u);
        if (c.commit) {
            struct stat info {};
            ASSERT_EQ(::stat(target_.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0640u);
            EXPECT_EQ(info.st_mtim.tv_sec, 1'700'000'000);
            EXPECT_THROW(writer->Commit(), EInOutError);
        }
    }
}

// A second name for a file: it replaces an earlier file of that name, keeps
// the bytes once the first name is replaced by a writer, and a second link
// of names already one file leaves no temporary name behind.
TEST_F(ReplacingFileWriterTest, ASecondNameKeepsTheBytesWhenTheFirstIsReplaced) {
    const std::string side = folder_.File("archive.side");
    WriteAll(target_, "checked bytes");
    WriteAll(side, "an earlier side copy");
    ASSERT_TRUE(LinkFileOver(target_, side));
    EXPECT_EQ(ReadAll(side), "checked bytes");
    ASSERT_TRUE(LinkFileOver(target_, side)) << "already one file under both names";
    EXPECT_EQ(EntriesIn(folder_.Path()), 2u) << "no temporary name left";
    {
        ReplacingFileWriter writer(target_);
        const std::string next = "checked bytes and more";
        writer.Write(next.data(), static_cast<int32_t>(next.size()));
        writer.Commit();
    }
    EXPECT_EQ(ReadAll(target_), "checked bytes and more");
    EXPECT_EQ(ReadAll(side), "checked bytes");
    EXPECT_THROW(LinkFileOver(folder_.File("missing"), side), EInOutError);
    EXPECT_EQ(ReadAll(side), "checked bytes");
}

} // namespace
} // namespace platform
