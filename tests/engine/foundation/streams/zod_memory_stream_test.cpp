// TZODMemoryStream: construction, the growth rule, reads and writes at and
// beyond the end, and its use of the engine memory manager.
#include "engine/foundation/streams/zod_memory_stream.h"

#include "engine/foundation/core/memory_manager.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zod {
namespace zod_memory_stream_test {
namespace {

using testing::EngineError;

TEST(ZODMemoryStreamTest, ConstructionForms) {
    TZODMemoryStream empty;
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_EQ(empty.Capacity(), 0);
    EXPECT_EQ(empty.Memory(), nullptr);

    TZODMemoryStream reserved(64);
    EXPECT_EQ(reserved.GetSize(), 0);
    EXPECT_EQ(reserved.Capacity(), 64);
    reserved.WriteBuffer("abc", 3);
    EXPECT_EQ(reserved.Capacity(), 64); // the reserve takes the write

    ZODBuffer block = AllocZODBuffer(5);
    std::memcpy(block.get(), "hello", 5);
    TZODMemoryStream adopted(std::move(block));
    EXPECT_EQ(adopted.GetSize(), 5);
    EXPECT_EQ(adopted.Capacity(), 5);
    EXPECT_EQ(adopted.GetPosition(), 0);
    char buf[5];
    adopted.ReadBuffer(buf, 5);
    EXPECT_EQ(std::string(buf, 5), "hello");

    TZODMemoryStream none{ZODBuffer()};
    EXPECT_EQ(none.GetSize(), 0);
}

TEST(ZODMemoryStreamTest, GrowthDoublesTheRequestedSize) {
    TZODMemoryStream s;
    struct Step {
        int64_t newSize;
        int32_t size, capacity;
    };
    const Step steps[] = {
        {10, 10, 10},  // no memory yet: exactly the size
        {11, 11, 22},  // beyond the capacity: twice the new size
        {22, 22, 22},  // within the capacity: no reallocation
        {5, 5, 22},    // shrinking keeps the block
        {23, 23, 46},
        {0, 0, 0},     // frees the memory
        {-3, 0, 0},
        {3, 3, 3},
    };
    for (const Step& step : steps) {
        s.SetSize(step.newSize);
        EXPECT_EQ(s.GetSize(), step.size) << step.newSize;
        EXPECT_EQ(s.Capacity(), step.capacity) << step.newSize;
        EXPECT_EQ(MemoryManager().GetMemSize(s.Memory()), step.capacity) << step.newSize;
    }
}

TEST(ZODMemoryStreamTest, GrowingKeepsContentAndZeroFillsTheNewPart) {
    TZODMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    s.SetSize(2);
    s.SetSize(100); // the old "cdef" must not come back
    std::string all(100, 'x');
    s.SetPosition(0);
    s.ReadBuffer(all.data(), 100);
    EXPECT_EQ(all, "ab" + std::string(98, '\0'));
}

// An emptied stream keeps its block, yet nothing of its earlier content
// comes back: not through a read, a write past the end or a SetSize.
TEST(ZODMemoryStreamTest, EmptyKeepsTheBlockButNoneOfTheContent) {
    TZODMemoryStream s;
    s.WriteBuffer("abcdefghij", 10);
    const uint8_t* block = s.Memory();
    const int32_t capacity = s.Capacity();
    s.Empty();
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
    EXPECT_EQ(s.Memory(), block);
    EXPECT_EQ(s.Capacity(), capacity);
    char buf[16];
    EXPECT_EQ(s.Read(buf, 4), 0);
    const struct {
        const char* Name;
        void (*Fill)(TZODMemoryStream&);
        std::string Content;
    } cases[] = {
        {"short write", [](TZODMemoryStream& m) { m.WriteBuffer("XY", 2); }, "XY"},
        {"write past the end", [](TZODMemoryStream& m) {
             m.Seek(3, platform::soFromBeginning);
             m.WriteBuffer("Z", 1);
         }, std::string("\0\0\0Z", 4)},
        {"grown by SetSize", [](TZODMemoryStream& m) { m.SetSize(5); }, std::string(5, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        s.Empty();
        s.WriteBuffer("abcdefghij", 10); // the content that must not come back
        s.Empty();
        c.Fill(s);
        EXPECT_EQ(s.Memory(), block); // no new memory for a refill that fits
        ASSERT_EQ(s.GetSize(), static_cast<int64_t>(c.Content.size()));
        s.SetPosition(0);
        s.ReadBuffer(buf, static_cast<int32_t>(c.Content.size()));
        EXPECT_EQ(std::string(buf, c.Content.size()), c.Content);
    }
}

TEST(ZODMemoryStreamTest, ReadsAndWritesAroundTheEnd) {
    TZODMemoryStream s;
    s.WriteBuffer("0123456789", 10);
    char buf[20];
    EXPECT_EQ(s.Read(buf, 5), 0); // at the end
    s.SetPosition(8);
    EXPECT_EQ(s.Read(buf, 5), 2);
    EXPECT_EQ(s.Read(buf, 0), 0);
    EXPECT_EQ(s.Read(buf, -1), 0);

    // Seeking beyond the end is accepted; a write there leaves a zero gap.
    EXPECT_EQ(s.Seek(4, platform::soFromEnd), 14);
    EXPECT_EQ(s.Read(buf, 1), 0);
    EXPECT_EQ(s.Write("Z", 1), 1);
    EXPECT_EQ(s.GetSize(), 15);
    s.SetPosition(0);
    s.ReadBuffer(buf, 15);
    EXPECT_EQ(std::string(buf, 15), std::string("0123456789\0\0\0\0Z", 15));

    EXPECT_EQ(s.Write("x", 0), 0);
    EXPECT_EQ(s.Write("x", -4), 0);
}

TEST(ZODMemoryStreamTest, SeekOriginsAndRefusedTargets) {
    TZODMemoryStream s;
    s.WriteBuffer("0123456789", 10);
    EXPECT_EQ(s.Seek(3, platform::soFromBeginning), 3);
    EXPECT_EQ(s.Seek(2, platform::soFromCurrent), 5);
    EXPECT_EQ(s.Seek(-1, platform::soFromEnd), 9);
    // Targets no 32-bit position can hold leave the position alone.
    EXPECT_EQ(s.Seek(-20, platform::soFromCurrent), 9);
    EXPECT_EQ(s.Seek(int64_t{1} << 31, platform::soFromBeginning), 9);
    EXPECT_EQ(s.Seek(INT64_MIN, platform::soFromEnd), 9);
    EXPECT_EQ(s.Seek(0, 42), 9);
    // A write that would end beyond 2 GB takes nothing.
    s.Seek(INT32_MAX - 1, platform::soFromBeginning);
    EXPECT_EQ(s.Write("abc", 3), 0);
    EXPECT_EQ(s.GetSize(), 10);
}

TEST(ZODMemoryStreamTest, SizeChangesLowerThePosition) {
    TZODMemoryStream s;
    s.WriteBuffer("0123456789", 10);
    s.SetSize(4);
    EXPECT_EQ(s.GetPosition(), 4);
    s.SetPosition(2);
    s.SetSize(8);
    EXPECT_EQ(s.GetPosition(), 2);
    s.SetSize(0);
    EXPECT_EQ(s.GetPosition(), 0);
}

TEST(ZODMemoryStreamTest, MemoryComesFromTheEngineManagerAndGoesBack) {
    const int64_t before = MemoryManager().AllocatedSize();
    {
        TZODMemoryStream s;
        s.SetSize(1000);
        EXPECT_EQ(MemoryManager().AllocatedSize() - before, 1000);
        s.SetSize(1001);
        EXPECT_EQ(MemoryManager().AllocatedSize() - before, 2002);
    }
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
}

TEST(ZODMemoryStreamTest, SizeBeyondTwoGigabytesIsRefused) {
    TZODMemoryStream s;
    s.WriteBuffer("abc", 3);
    EXPECT_EQ(EngineError(30015, [&] { s.SetSize(int64_t{1} << 31); }),
              "GetMem error: Out of memory - Native error: 30015");
    EXPECT_EQ(s.GetSize(), 3);
}

TEST(ZODMemoryStreamTest, FailedGrowthLeavesTheStreamIntact) {
    TZODMemoryStream s;
    s.WriteBuffer("abc", 3);
    const int64_t saved = MemoryManager().MemoryLimit();
    MemoryManager().SetMemoryLimit(MemoryManager().AllocatedSize() + 10);
    EXPECT_EQ(EngineError(30014, [&] { s.SetSize(100); }).rfind("ReallocMem error: ", 0), 0u);
    MemoryManager().SetMemoryLimit(saved);
    EXPECT_EQ(s.GetSize(), 3);
    EXPECT_EQ(s.Capacity(), 3);
    char buf[3];
    s.SetPosition(0);
    s.ReadBuffer(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
}

} // namespace
} // namespace zod_memory_stream_test
} // namespace zod
