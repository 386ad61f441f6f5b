// TFileStream: creating, opening, failures and size changes.
#include "platform/files/file_stream.h"

#include "platform/files/file_errors.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace platform {
namespace {

// Each test runs on its own fixture object and so in a fresh folder. Streams local to a test body
// are destroyed before this member, which closes the files before the folder is removed.
class FileStreamTest : public ::testing::Test {
protected:
    testing::TempDir dir;
};

TEST_F(FileStreamTest, CreateWriteReopenRead) {
    const std::string path = dir.File("s.dat");
    {
        // The block destroys this stream before the same path is opened again for reading.
        TFileStream out(path, fmCreate);
        out.WriteBuffer("0123456789", 10);
        EXPECT_EQ(out.GetSize(), 10);
        EXPECT_EQ(out.FileName(), path);
    }
    TFileStream in(path, fmOpenRead | fmShareDenyNone);
    EXPECT_EQ(in.GetPosition(), 0);
    char buf[10];
    // From offset 4 of 10 exactly six bytes remain, so the next read ends at the end of the file
    // and the one-byte read after it must raise instead of coming back short.
    in.Seek(4, soFromBeginning);
    in.ReadBuffer(buf, 6);
    EXPECT_EQ(std::string(buf, 6), "456789");
    EXPECT_THROW(in.ReadBuffer(buf, 1), EReadError);

    // A copy through the platform's stream operations.
    TMemoryStream copy;
    // The source stands at its end here, yet a count of 0 must still give all ten bytes, so the
    // copy may not start from the current position.
    copy.CopyFrom(in, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.Memory()), 10), "0123456789");
}

TEST_F(FileStreamTest, SetSizeLeavesThePositionAtTheNewSize) {
    TFileStream s(dir.File("z.dat"), fmCreate);
    s.WriteBuffer("abcdef", 6);
    // Position 1 is valid both in the old size of 6 and in the new size of 4, so a position that
    // was merely kept or clamped would still be 1. The expected 4 shows that SetSize itself moves
    // it.
    s.SetPosition(1);
    s.SetSize(4);
    EXPECT_EQ(s.GetSize(), 4);
    EXPECT_EQ(s.GetPosition(), 4);
}

TEST_F(FileStreamTest, FailuresRaiseTheFileStreamErrors) {
    const std::string missing = dir.File("missing.dat");
    try {
        TFileStream s(missing, fmOpenReadWrite);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". " + SystemErrorMessage(ENOENT));
    }
    // fmCreate makes the file but not the folder "none" above it, hence ENOENT here too.
    const std::string nowhere = dir.File("none/x.dat");
    try {
        TFileStream s(nowhere, fmCreate);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + nowhere + "\". " + SystemErrorMessage(ENOENT));
    }
    // Both are stream errors to callers that catch broadly.
    EXPECT_THROW(TFileStream(missing, fmOpenRead), EStreamError);
}

TEST_F(FileStreamTest, SeekBeforeTheStartRaises) {
    TFileStream s(dir.File("n.dat"), fmCreate);
    EXPECT_THROW(s.Seek(-1, soFromBeginning), EInOutError);
    // Unlike a negative target, one beyond the end is accepted, even in this empty file.
    EXPECT_EQ(s.Seek(100, soFromBeginning), 100);
}

} // namespace
} // namespace platform
