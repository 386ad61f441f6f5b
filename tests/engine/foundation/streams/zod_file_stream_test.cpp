// TZODFileStream: create and open with their engine errors, delete-on-close,
// size changes and the treatment of system failures.
#include "engine/foundation/streams/zod_file_stream.h"

#include "engine/foundation/streams/stream_routines.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zod {
namespace zod_file_stream_test {
namespace {

namespace fs = std::filesystem;
using testing::EngineError;

// Googletest builds a new fixture for each test, so the tests never see each other's files.
// Streams are locals of the test bodies and thus close before `dir` is destroyed.
class ZODFileStreamTest : public ::testing::Test {
protected:
    platform::testing::TempDir dir;
};

TEST_F(ZODFileStreamTest, CreateThenOpenWithAnAccessMode) {
    const std::string path = dir.File("f.dat");
    {
        // The second argument asks for delete-on-close. The inner block ends this stream before
        // the file is opened again, so the checks below see a closed file.
        TZODFileStream s(path, false, platform::fmCreate);
        EXPECT_EQ(s.BlockSize(), 102400);
        EXPECT_EQ(s.Mode(), platform::fmCreate);
        EXPECT_EQ(s.FileName(), path);
        SaveDataToStream("0123456789", 10, s, 1);
    }
    EXPECT_TRUE(fs::exists(path)); // not delete-on-close
    // Passing true here must have no effect: a stream that merely opened an existing file must not
    // delete it.
    TZODFileStream s(path, true, platform::fmOpenRead);
    EXPECT_FALSE(s.DeleteOnClose()); // applies to created files only
    EXPECT_EQ(s.GetSize(), 10);
    char buf[4];
    // Position 6 of 10 leaves exactly the four bytes that are read next.
    SetStreamPosition(s, 1, 6);
    LoadDataFromStream(buf, 4, s, 1);
    EXPECT_EQ(std::string(buf, 4), "6789");
}

// The two failures carry different codes and texts, and only the open error names the mode, as the
// number of the constant (2 for `fmOpenReadWrite`). Creation fails because the folder "none" does
// not exist: the stream makes the file but no folders on the way to it.
TEST_F(ZODFileStreamTest, FailuresRaiseTheEngineErrors) {
    const std::string nowhere = dir.File("none/x.dat");
    EXPECT_EQ(EngineError(10104, [&] { TZODFileStream(nowhere, true, platform::fmCreate); }),
              "Cannot create file. FileName = " + nowhere + " - Native error: 10104");
    const std::string missing = dir.File("missing.dat");
    EXPECT_EQ(EngineError(10105, [&] { TZODFileStream(missing, false, platform::fmOpenReadWrite); }),
              "Cannot open file. FileName = " + missing + ", Mode = 2 - Native error: 10105");
}

// The file must exist as long as the stream does and go when its destructor runs, hence the check
// inside the block and the other after it.
TEST_F(ZODFileStreamTest, DeleteOnCloseRemovesTheFileWithTheStream) {
    const std::string path = dir.File("t.tmp");
    {
        TZODFileStream s(path, true, platform::fmCreate);
        EXPECT_TRUE(s.DeleteOnClose());
        s.WriteBuffer("x", 1);
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ZODFileStreamTest, SetSizeKeepsOrLowersThePosition) {
    TZODFileStream s(dir.File("s.dat"), true, platform::fmCreate);
    s.WriteBuffer("0123456789", 10);
    s.SetPosition(8);
    s.SetSize(5); // below the position: the position follows
    EXPECT_EQ(s.GetSize(), 5);
    EXPECT_EQ(s.GetPosition(), 5);
    s.SetPosition(2);
    s.SetSize(20); // above: the position stays, the file grows with zeros
    EXPECT_EQ(s.GetSize(), 20);
    EXPECT_EQ(s.GetPosition(), 2);
    char buf[20];
    // The bytes "56789" were cut off by the shrink to 5, so after growing to 20 the file must hold
    // "01234" and 15 zeros, with nothing of the old tail.
    s.SetPosition(0);
    s.ReadBuffer(buf, 20);
    EXPECT_EQ(std::string(buf, 20), "01234" + std::string(15, '\0'));
}

// The raw calls report a failure through their result instead of raising: 0 bytes for `Read` and
// `Write`, -1 for `Seek`. Callers that need an exception go through the checked routines.
TEST_F(ZODFileStreamTest, SystemFailuresCountAsNothingDone) {
    const std::string path = dir.File("r.dat");
    std::ofstream(path) << "abc";
    TZODFileStream readOnly(path, false, platform::fmOpenRead);
    EXPECT_EQ(readOnly.Write("xyz", 3), 0);
    // This differs from `TZODMemoryStream`, whose `Seek` answers a refused target with the
    // unchanged position.
    EXPECT_EQ(readOnly.Seek(-1, platform::soFromBeginning), -1);
    // The checked routines turn them into engine errors.
    readOnly.SetPosition(0);
    // The checked write sees 0 of 3 bytes taken and reports it like any other short write, with
    // the caller's code.
    EXPECT_EQ(EngineError(10999, [&] { SaveDataToStream("xyz", 3, readOnly, 10999); }),
              "Cannot write to stream. Position = 0, Stream size = 3, Block size = 3, Bytes Write = 0"
              " - Native error: 10999");

    // The file still holds three bytes and the position is 0, so the 0 from `Read` comes from the
    // access mode and not from the end of the file.
    TZODFileStream writeOnly(path, false, platform::fmOpenWrite);
    char buf[3];
    EXPECT_EQ(writeOnly.Read(buf, 3), 0);
}

} // namespace
} // namespace zod_file_stream_test
} // namespace zod
