// The checked stream routines: exact messages with the caller's code, and
// temporary file names.
#include "engine/foundation/streams/stream_routines.h"

#include "engine/foundation/streams/zod_memory_stream.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zod {
namespace stream_routines_test {
namespace {

using testing::EngineError;

// The checked routines raise only when fewer bytes move than asked. From position 2 of 6 exactly
// four bytes are left, so the read ends right at the end, and the closing read of zero bytes there
// must pass as well.
TEST(StreamRoutinesTest, CompleteTransfersPass) {
    platform::TMemoryStream s;
    SaveDataToStream("abcdef", 6, s, 1);
    SaveDataToStream("", 0, s, 1);
    SetStreamPosition(s, 1, 2);
    char buf[4];
    LoadDataFromStream(buf, 4, s, 1);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    LoadDataFromStream(buf, 0, s, 1);
}

// Position in the message is where the read began, not where it stopped: from 6 in a 10-byte
// stream only 4 of the 8 bytes exist, and the text still says 6.
TEST(StreamRoutinesTest, ShortReadNamesPositionSizeAndCounts) {
    platform::TMemoryStream s;
    s.WriteBuffer("0123456789", 10);
    s.SetPosition(6);
    char buf[8];
    EXPECT_EQ(EngineError(20123, [&] { LoadDataFromStream(buf, 8, s, 20123); }),
              "Cannot read from stream. Position = 6, Stream size = 10, Block size = 8, Bytes Read = 4"
              " - Native error: 20123");
    // A code of fewer than five digits is padded with blanks.
    s.SetPosition(10);
    // Four blanks stand before 77: the usual separator plus three that fill the code to five
    // places. A read at the very end counts as a short one with 0 bytes.
    EXPECT_EQ(EngineError(77, [&] { LoadDataFromStream(buf, 1, s, 77); }),
              "Cannot read from stream. Position = 10, Stream size = 10, Block size = 1, Bytes Read = 0"
              " - Native error:    77");
}

// With the limit at 5 and the position at 2, the stream takes 3 of the 10 bytes. The message mixes
// two moments: the position is the one before the write, while the size of 5 already includes the
// partial write.
TEST(StreamRoutinesTest, ShortWriteNamesPositionSizeAndCounts) {
    testing::LimitedStream s(5);
    s.WriteBuffer("ab", 2);
    EXPECT_EQ(EngineError(10147, [&] { SaveDataToStream("0123456789", 10, s, 10147); }),
              "Cannot write to stream. Position = 2, Stream size = 5, Block size = 10, Bytes Write = 3"
              " - Native error: 10147");
}

// The memory stream keeps its position when a target is refused, so the message can still name the
// old position 3.
TEST(StreamRoutinesTest, RefusedPositionNamesTargetOldPositionAndSize) {
    TZODMemoryStream s;
    s.WriteBuffer("0123456789", 10);
    s.SetPosition(3);
    EXPECT_EQ(EngineError(10103, [&] { SetStreamPosition(s, 10103, -5); }),
              "Cannot set stream position to -5. Position = 3, Size = 10 - Native error: 10103");
    SetStreamPosition(s, 10103, 25); // beyond the end is a position like any other
    EXPECT_EQ(s.GetPosition(), 25);
}

// Both files stay on disk while the test runs, and `folder` removes them at the end. It must be
// declared before the first call, because the names are taken from the folder TMPDIR points at.
// `rfind("ZOD", 0)` matches at index 0 only, which makes it a prefix test.
TEST(StreamRoutinesTest, TemporaryFileNamesAreNewZodFilesInTheTempFolder) {
    testing::ScopedTempFolder folder;
    const std::filesystem::path a = GetTemporaryFileName();
    const std::filesystem::path b = GetTemporaryFileName();
    EXPECT_NE(a, b);
    for (const auto& name : {a, b}) {
        EXPECT_EQ(name.parent_path(), folder.Path());
        EXPECT_EQ(name.filename().string().rfind("ZOD", 0), 0u) << name;
        EXPECT_EQ(name.extension(), ".tmp");
        EXPECT_TRUE(std::filesystem::exists(name));
        EXPECT_EQ(std::filesystem::file_size(name), 0u);
    }
}

} // namespace
} // namespace stream_routines_test
} // namespace zod
