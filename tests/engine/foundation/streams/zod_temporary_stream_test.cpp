// TZODTemporaryStream: staying in memory up to the threshold, spilling into a
// "ZOD" temporary file one byte beyond it with content and position kept,
// the file vanishing with the stream, and NeverSpill.
#include "engine/foundation/streams/zod_temporary_stream.h"

#include "test_streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zod {
namespace zod_temporary_stream_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return v;
}

size_t FilesIn(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(ZODTemporaryStreamTest, DefaultsOfANewStream) {
    TZODTemporaryStream s;
    EXPECT_EQ(s.BlockSize(), 102400);
    EXPECT_EQ(s.SpillThreshold(), 1048576);
    EXPECT_TRUE(s.InMemory());
    EXPECT_FALSE(s.NeverSpill());
    EXPECT_EQ(s.FileName(), "");
    EXPECT_EQ(s.GetSize(), 0);
}

// Emptied in memory, a stream keeps its memory and starts over; once
// spilled, it refuses and stays as it was.
TEST(ZODTemporaryStreamTest, EmptyInMemoryKeepsTheMemoryAndRefusesASpilledStream) {
    testing::ScopedTempFolder folder;
    TZODTemporaryStream s(false, 64);
    s.WriteBuffer("0123456789", 10);
    const int64_t capacity = s.MemoryCapacity();
    EXPECT_GE(capacity, 10);
    EXPECT_TRUE(s.EmptyInMemory());
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
    EXPECT_EQ(s.MemoryCapacity(), capacity);
    s.WriteBuffer("ab", 2);
    std::string back(2, ' ');
    s.SetPosition(0);
    s.ReadBuffer(back.data(), 2);
    EXPECT_EQ(back, "ab");

    const std::vector<uint8_t> data = Pattern(100);
    s.WriteBuffer(data.data(), 100); // past the threshold: spilled
    ASSERT_FALSE(s.InMemory());
    EXPECT_EQ(s.MemoryCapacity(), 0);
    EXPECT_FALSE(s.EmptyInMemory());
    EXPECT_EQ(s.GetSize(), 102);
}

TEST(ZODTemporaryStreamTest, SpillsOneByteBeyondTheThresholdKeepingContentAndPosition) {
    testing::ScopedTempFolder folder;
    const std::vector<uint8_t> data = Pattern(1048576);
    {
        TZODTemporaryStream s;
        s.WriteBuffer(data.data(), 1048576);
        EXPECT_TRUE(s.InMemory()); // exactly the threshold still fits
        EXPECT_EQ(FilesIn(folder.Path()), 0u);

        // Overwrite inside the content from a position before the end: the
        // test is on size + count, so this write spills.
        s.SetPosition(1000);
        s.WriteBuffer("\xAB", 1);
        EXPECT_FALSE(s.InMemory());
        EXPECT_EQ(s.GetPosition(), 1001);
        EXPECT_EQ(s.GetSize(), 1048576);

        const fs::path file = s.FileName();
        EXPECT_EQ(file.parent_path(), folder.Path());
        EXPECT_EQ(file.filename().string().rfind("ZOD", 0), 0u) << file;
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(fs::file_size(file), 1048576u);

        // The file serves reads, writes and size changes from now on.
        s.Seek(0, platform::soFromEnd);
        s.WriteBuffer("\x01\x02", 2);
        std::vector<uint8_t> back(1048578);
        s.SetPosition(0);
        s.ReadBuffer(back.data(), static_cast<int32_t>(back.size()));
        std::vector<uint8_t> expected = data;
        expected[1000] = 0xAB;
        expected.push_back(1);
        expected.push_back(2);
        EXPECT_TRUE(back == expected);
        s.SetSize(10);
        EXPECT_EQ(s.GetSize(), 10);
        EXPECT_EQ(s.GetPosition(), 10);
    }
    // The file went with the stream, and so did the one the name came from.
    EXPECT_EQ(FilesIn(folder.Path()), 0u);
}

TEST(ZODTemporaryStreamTest, SpillKeepsAPositionAtTheEnd) {
    testing::ScopedTempFolder folder;
    const std::vector<uint8_t> data = Pattern(1048577);
    TZODTemporaryStream s;
    s.WriteBuffer(data.data(), 1048576);
    s.WriteBuffer(data.data() + 1048576, 1);
    EXPECT_FALSE(s.InMemory());
    EXPECT_EQ(s.GetPosition(), 1048577);
    EXPECT_EQ(s.GetSize(), 1048577);
    std::vector<uint8_t> back(1048577);
    s.SetPosition(0);
    s.ReadBuffer(back.data(), 1048577);
    EXPECT_TRUE(back == data);
}

TEST(ZODTemporaryStreamTest, NeverSpillHoldsTenMegabytesInMemory) {
    testing::ScopedTempFolder folder;
    const std::vector<uint8_t> chunk = Pattern(1 << 20);
    TZODTemporaryStream s(true);
    for (int i = 0; i < 10; ++i) s.WriteBuffer(chunk.data(), static_cast<int32_t>(chunk.size()));
    EXPECT_TRUE(s.InMemory());
    EXPECT_EQ(s.FileName(), "");
    EXPECT_EQ(s.GetSize(), 10 << 20);
    EXPECT_EQ(FilesIn(folder.Path()), 0u);
    std::vector<uint8_t> back(chunk.size());
    s.SetPosition(9 << 20);
    s.ReadBuffer(back.data(), static_cast<int32_t>(back.size()));
    EXPECT_TRUE(back == chunk);
}

TEST(ZODTemporaryStreamTest, AFailedSpillLeavesTheStreamInMemory) {
    testing::ScopedTempFolder folder;
    const std::vector<uint8_t> data = Pattern(1048576);
    TZODTemporaryStream s;
    s.WriteBuffer(data.data(), 1048576);
    {
        // A temporary folder that does not exist: no file can be made.
        testing::ScopedTempFolder gone;
        ::setenv("TMPDIR", (folder.Path() / "absent").c_str(), 1);
        EXPECT_ANY_THROW(s.WriteBuffer("x", 1));
    }
    EXPECT_TRUE(s.InMemory());
    EXPECT_EQ(s.GetSize(), 1048576);
    EXPECT_EQ(s.GetPosition(), 1048576);
    s.WriteBuffer("x", 1); // the folder is back: the spill succeeds now
    EXPECT_FALSE(s.InMemory());
}

} // namespace
} // namespace zod_temporary_stream_test
} // namespace zod
