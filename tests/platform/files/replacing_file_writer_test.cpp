// Tests of the replacing writer: the target holds its old contents until
// Commit and the new ones in full after it; an abandoned or failed writer
// leaves no stray file; permissions and the modification time carry over.
#include "platform/files/replacing_file_writer.h"

#include "platform/files/file_errors.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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

} // namespace
} // namespace platform
