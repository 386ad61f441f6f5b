// FileHandle: positioned and pointer I/O, size changes, open modes, error
// translation and delete-on-close, against real files in a private folder.
#include "platform/files/file_handle.h"

#include "platform/files/file_errors.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileHandleTest : public ::testing::Test {
protected:
    testing::TempDir dir;
};

TEST_F(FileHandleTest, PointerAndPositionedIoShareOneFile) {
    FileHandle f = FileHandle::Create(dir.File("a.dat"));
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(f.Write("hello world", 11), 11);
    EXPECT_EQ(f.Seek(0, soFromCurrent), 11);
    EXPECT_EQ(f.GetSize(), 11);

    // Positioned writes and reads leave the file pointer alone.
    EXPECT_EQ(f.WriteAt("W", 1, 6), 1);
    char buf[16] = {};
    EXPECT_EQ(f.ReadAt(buf, 5, 6), 5);
    EXPECT_EQ(std::string(buf, 5), "World");
    EXPECT_EQ(f.Seek(0, soFromCurrent), 11);

    EXPECT_EQ(f.Seek(-5, soFromEnd), 6);
    EXPECT_EQ(f.Read(buf, 16), 5); // short read at the end of the file
    EXPECT_EQ(std::string(buf, 5), "World");
    EXPECT_EQ(f.Read(buf, 16), 0);
    EXPECT_EQ(f.Seek(2, soFromBeginning), 2);
    EXPECT_EQ(f.Seek(3, soFromCurrent), 5);
    EXPECT_EQ(f.ReadAt(buf, 4, 100), 0);
    f.Flush();
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ReadFile(dir.File("a.dat")), "hello World");
}

TEST_F(FileHandleTest, SizeChangesKeepThePointerAndZeroFillGrowth) {
    FileHandle f = FileHandle::Create(dir.File("s.dat"));
    f.Write("abcdef", 6);
    f.SetSize(3);
    EXPECT_EQ(f.GetSize(), 3);
    EXPECT_EQ(f.Seek(0, soFromCurrent), 6);
    f.SetSize(8);
    std::vector<char> buf(8, 'x');
    EXPECT_EQ(f.ReadAt(buf.data(), 8, 0), 8);
    EXPECT_EQ(std::string(buf.data(), 8), std::string("abc\0\0\0\0\0", 8));

    f.Seek(5, soFromBeginning);
    f.SetEndOfFile();
    EXPECT_EQ(f.GetSize(), 5);

    // A write beyond the end leaves a zero-filled gap.
    f.Seek(7, soFromBeginning);
    f.Write("Z", 1);
    EXPECT_EQ(f.GetSize(), 8);
    EXPECT_EQ(f.ReadAt(buf.data(), 8, 0), 8);
    EXPECT_EQ(std::string(buf.data(), 8), std::string("abc\0\0\0\0Z", 8));
}

TEST_F(FileHandleTest, CreateEmptiesAnExistingFile) {
    WriteFile(dir.File("old.dat"), "old content");
    FileHandle f = FileHandle::Create(dir.File("old.dat"));
    EXPECT_EQ(f.GetSize(), 0);
}

TEST_F(FileHandleTest, OpenModesGrantOnlyTheirAccess) {
    const std::string path = dir.File("m.dat");
    WriteFile(path, "0123456789");
    char buf[4];
    {
        FileHandle r = FileHandle::Open(path, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(r.Read(buf, 4), 4);
        EXPECT_THROW(r.Write("x", 1), EInOutError);
    }
    {
        FileHandle w = FileHandle::Open(path, fmOpenWrite);
        EXPECT_EQ(w.Write("AB", 2), 2);
        EXPECT_THROW(w.Read(buf, 1), EInOutError);
    }
    {
        FileHandle rw = FileHandle::Open(path, fmOpenReadWrite | fmShareExclusive);
        EXPECT_EQ(rw.ReadAt(buf, 4, 0), 4);
        EXPECT_EQ(std::string(buf, 4), "AB23");
        EXPECT_EQ(rw.GetSize(), 10); // opening never truncates
    }
    {
        FileHandle c = FileHandle::Open(path, fmCreate);
        EXPECT_EQ(c.GetSize(), 0);
    }
}

TEST_F(FileHandleTest, FailuresNameTheFileAndTheSystemReason) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string file;
        int error;
        const char* action;
    };
    const std::string missing = dir.File("missing.dat");
    const std::string inMissingDir = dir.File("no/such/dir.dat");
    const std::string folder = dir.Path().string();
    const std::string existing = dir.File("e.dat");
    WriteFile(existing, "x");
    const Case cases[] = {
        {"open missing", [&] { FileHandle::Open(missing, fmOpenRead); }, missing, ENOENT, "Cannot open file"},
        {"create in missing dir", [&] { FileHandle::Create(inMissingDir); }, inMissingDir, ENOENT,
         "Cannot create file"},
        {"open a folder", [&] { FileHandle::Open(folder, fmOpenRead); }, folder, EISDIR, "Cannot open file"},
        {"access value 3", [&] { FileHandle::Open(existing, 3); }, existing, EINVAL, "Cannot open file"},
        {"seek before start",
         [&] {
             FileHandle f = FileHandle::Open(existing, fmOpenRead);
             f.Seek(-1, soFromBeginning);
         },
         existing, EINVAL, "Cannot seek in file"},
        {"unknown origin",
         [&] {
             FileHandle f = FileHandle::Open(existing, fmOpenRead);
             f.Seek(0, 7);
         },
         existing, EINVAL, "Cannot seek in file"},
        {"negative size",
         [&] {
             FileHandle f = FileHandle::Open(existing, fmOpenReadWrite);
             f.SetSize(-1);
         },
         existing, EINVAL, "Cannot set the size of file"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), c.error) << c.what;
            EXPECT_EQ(e.FileName(), c.file) << c.what;
            EXPECT_EQ(e.Message(), std::string(c.action) + " \"" + c.file + "\". " + SystemErrorMessage(c.error))
                << c.what;
        }
    }
}

TEST_F(FileHandleTest, DeleteOnCloseRemovesTheFileWhenClosedOrDestroyed) {
    const std::string a = dir.File("a.tmp");
    const std::string b = dir.File("b.tmp");
    {
        FileHandle f = FileHandle::Create(a, true);
        f.Write("data", 4);
        EXPECT_TRUE(fs::exists(a));
        f.Close();
        EXPECT_FALSE(fs::exists(a));
        f.Close(); // closing twice is harmless
    }
    {
        FileHandle f = FileHandle::Create(b, true);
        EXPECT_TRUE(f.DeleteOnClose());
    }
    EXPECT_FALSE(fs::exists(b));

    // A handle without the flag leaves its file.
    { FileHandle keep = FileHandle::Create(a); }
    EXPECT_TRUE(fs::exists(a));
}

TEST_F(FileHandleTest, DeleteOnCloseSparesAFileThatTookTheNameMeanwhile) {
    const std::string path = dir.File("t.tmp");
    FileHandle f = FileHandle::Create(path, true);
    fs::rename(path, dir.File("moved.tmp"));
    WriteFile(path, "someone else's");
    f.Close();
    EXPECT_EQ(ReadFile(path), "someone else's");
}

TEST_F(FileHandleTest, MovingHandsOverOwnership) {
    const std::string a = dir.File("a.tmp");
    const std::string b = dir.File("b.tmp");
    FileHandle first = FileHandle::Create(a, true);
    FileHandle second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.IsOpen());
    EXPECT_EQ(second.Path(), a);
    first.Close(); // the moved-from handle owns nothing
    EXPECT_TRUE(fs::exists(a));

    // Assigning over an open handle closes (and here deletes) its file.
    second = FileHandle::Create(b, true);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    EXPECT_EQ(second.Path(), b);
}

TEST_F(FileHandleTest, LargeOffsetsAreSixtyFourBit) {
    FileHandle f = FileHandle::Create(dir.File("big.dat"), true);
    const int64_t far = int64_t{5} * 1024 * 1024 * 1024; // 5 GiB, sparse
    EXPECT_EQ(f.WriteAt("Q", 1, far), 1);
    EXPECT_EQ(f.GetSize(), far + 1);
    char c = 0;
    EXPECT_EQ(f.ReadAt(&c, 1, far), 1);
    EXPECT_EQ(c, 'Q');
    EXPECT_EQ(f.Seek(far, soFromBeginning), far);
}

} // namespace
} // namespace platform
