// Block-wise copies of TZODStream (SaveToStream, LoadFromStream): content,
// chunking with odd sizes, positions, progress and the copy errors.
#include "engine/foundation/streams/zod_stream.h"

#include "engine/foundation/streams/zod_memory_stream.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace zod {
namespace zod_stream_test {
namespace {

using testing::EngineError;

// Letters repeat every 26 bytes, which is no multiple of the block size 7, so a block copied
// twice, dropped or misplaced changes the text.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

// Reads the whole stream from its start and puts the position back, so the position checks that
// follow still see what the copy left behind. An empty stream is not read at all.
std::string Content(platform::TStream& s) {
    const int64_t position = s.GetPosition();
    std::string out(static_cast<size_t>(s.GetSize()), '\0');
    s.SetPosition(0);
    if (!out.empty()) s.ReadBuffer(out.data(), static_cast<int32_t>(out.size()));
    s.SetPosition(position);
    return out;
}

TEST(ZODStreamTest, DefaultsOfANewStream) {
    TZODMemoryStream s;
    EXPECT_EQ(s.BlockSize(), 102400);
    EXPECT_FALSE(s.Modified());
    EXPECT_FALSE(s.OnProgress());
}

// The sizes lie around multiples of the block size 7: nothing, a partial block, exact blocks (7,
// 21) and blocks with a rest (8, 20).
TEST(ZODStreamTest, SaveCopiesEverythingInBlocksAndRestoresPositions) {
    for (int32_t blockSize : {1, 7, 102400})
        for (size_t size : {0u, 1u, 6u, 7u, 8u, 20u, 21u}) {
            TZODMemoryStream src;
            src.SetBlockSize(blockSize);
            const std::string data = Pattern(size);
            if (size) src.WriteBuffer(data.data(), static_cast<int32_t>(size));
            // Set to the middle to show that saving starts at the beginning of the source whatever
            // its position, and returns there afterwards.
            src.SetPosition(static_cast<int64_t>(size / 2));
            platform::TMemoryStream dest;
            dest.WriteBuffer("XY", 2);
            dest.SetPosition(1);

            src.SaveToStream(dest);
            // The copy goes in at the destination's position 1, so it overwrites "Y" and keeps
            // "X". With an empty source nothing is written and "Y" survives.
            EXPECT_EQ(Content(dest), "X" + data + (size == 0 ? "Y" : "")) << blockSize << "/" << size;
            EXPECT_EQ(src.GetPosition(), static_cast<int64_t>(size / 2));
            EXPECT_EQ(dest.GetPosition(), 1);
        }
}

// The arguments are the count, then the start in the source: 15 bytes from 10, which blocks of 7
// copy as 7, 7 and 1. The old 26 bytes must shrink to 15, and both positions come back, 3 in the
// destination and 40 in the source.
TEST(ZODStreamTest, LoadReplacesContentWithARangeOfTheSource) {
    const std::string data = Pattern(50);
    platform::TMemoryStream src;
    src.WriteBuffer(data.data(), 50);
    src.SetPosition(40);
    for (int32_t blockSize : {1, 7, 102400}) {
        TZODMemoryStream dest;
        dest.SetBlockSize(blockSize);
        dest.WriteBuffer("old content that is longer", 26);
        dest.SetPosition(3);
        dest.LoadFromStream(src, 15, 10);
        EXPECT_EQ(Content(dest), data.substr(10, 15)) << blockSize;
        EXPECT_EQ(dest.GetPosition(), 3);
        EXPECT_EQ(src.GetPosition(), 40);

        // Without a count the whole source is taken from its start, although its position is 40.
        dest.LoadFromStream(src);
        EXPECT_EQ(Content(dest), data);
    }
}

TEST(ZODStreamTest, ProgressRunsFromZeroToHundred) {
    TZODMemoryStream src;
    src.SetBlockSize(4);
    src.WriteBuffer("0123456789", 10);
    std::vector<double> seen;
    src.SetOnProgress([&](TZODStream& sender, double percent) {
        EXPECT_EQ(&sender, &src);
        seen.push_back(percent);
    });
    platform::TMemoryStream dest;
    src.SaveToStream(dest);
    // Blocks of 4, 4 and 2 bytes out of 10 give 40, 80 and 100, framed by an opening 0 and a
    // closing 100. The last block and the closing call both report 100.
    EXPECT_EQ(seen, (std::vector<double>{0, 40, 80, 100, 100}));

    seen.clear();
    platform::TMemoryStream source;
    source.WriteBuffer("0123456789", 10);
    // The handler set on `src` fires for loads too. Starting at 2, the blocks of 4 and 2 bytes
    // bring the source to 6 and 8 of 10, hence 60 and 80. The opening 0 and closing 100 come
    // regardless of the range.
    src.LoadFromStream(source, 6, 2); // progress is the source's position in its size
    EXPECT_EQ(seen, (std::vector<double>{0, 60, 80, 100}));
}

TEST(ZODStreamTest, CopyErrors) {
    TZODMemoryStream s;
    s.WriteBuffer("0123456789", 10);
    platform::TMemoryStream other;
    other.WriteBuffer("abc", 3);

    // A negative block size is refused like zero, and the text says "= 0" for both. Only the code
    // tells saving from loading.
    for (int32_t bad : {0, -1}) {
        s.SetBlockSize(bad);
        EXPECT_EQ(EngineError(10418, [&] { s.SaveToStream(other); }),
                  "Stream block size = 0 is not allowed - Native error: 10418");
        EXPECT_EQ(EngineError(10419, [&] { s.LoadFromStream(other); }),
                  "Stream block size = 0 is not allowed - Native error: 10419");
    }
    s.SetBlockSize(4);

    // The first block of 4 fits under the limit of 6, the second finds room for 2. The error
    // therefore describes the failing block, not the whole copy.
    testing::LimitedStream full(6);
    EXPECT_EQ(EngineError(10147, [&] { s.SaveToStream(full); }),
              "Cannot write to stream. Position = 4, Stream size = 6, Block size = 4, Bytes Write = 2"
              " - Native error: 10147");

    // The source ends before position + count.
    EXPECT_EQ(EngineError(10148, [&] { s.LoadFromStream(other, 5, 1); }),
              "Cannot read from stream. Position = 1, Stream size = 3, Block size = 4, Bytes Read = 2"
              " - Native error: 10148");
}

// The main thread takes the lock twice, which would block forever if the lock were not reentrant.
TEST(ZODStreamTest, LockIsReentrantAndExcludesOtherThreads) {
    TZODMemoryStream s;
    s.Lock();
    s.Lock();
    bool otherGotIn = false;
    std::thread t([&] {
        s.Lock();
        otherGotIn = true;
        s.Unlock();
    });
    std::this_thread::yield();
    // The flag is set only under the lock, and this thread still holds it, so it must still be
    // false.
    EXPECT_FALSE(otherGotIn);
    // Each `Lock` needs its own `Unlock`, and both must come before the join: the other thread
    // cannot finish while the lock is held.
    s.Unlock();
    s.Unlock();
    t.join();
    EXPECT_TRUE(otherGotIn);
}

} // namespace
} // namespace zod_stream_test
} // namespace zod
