// The operating-system wrappers: user-name shaping, error texts, folders,
// file sizes and file starts, on files made in a private temporary folder.
#include "datamodel/system_routines.h"

#include "platform/files/file_errors.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace datamodel {
namespace {

void WriteSystemRoutinesFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

TEST(SystemRoutines, LogonUserNameShape) {
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    ASSERT_EQ(forty.size(), 40u);
    const std::pair<std::string, std::string> cases[] = {
        {"jdoe", "jdoe"},
        {"  jdoe \t", "jdoe"},
        {forty, forty.substr(0, 32)},
        // Cut to 32, then trimmed again: the blank at position 32 goes.
        {std::string(31, 'x') + "  tail", std::string(31, 'x')},
        {std::string("jdoe\0garbage", 12), "jdoe"},
        {"", "UNKNOWN"},
        {"   ", "UNKNOWN"},
        {std::string("\0jdoe", 5), "UNKNOWN"},
    };
    for (const auto& [system, expected] : cases) EXPECT_EQ(LogonUserNameFrom(system), expected) << system;
    // The real user name has the same shape.
    const std::string user = GetLogonUserName();
    EXPECT_FALSE(user.empty());
    EXPECT_LE(user.size(), kLogonUserNameMaxLength);
}

TEST(SystemRoutines, LastErrorText) {
    EXPECT_EQ(GetLastErrorText(ENOENT), "(Error 2) No such file or directory");
    errno = EACCES;
    EXPECT_EQ(GetLastErrorText(), "(Error 13) Permission denied");
    // The invalid-parameter error carries the printer advice between one
    // line break before and two after.
    EXPECT_EQ(GetLastErrorText(EINVAL),
              "(Error 22) Invalid argument\nYour printer is probably configured to print direct.  Check the "
              "\"Spool Settings...\" on the \"Details\" tab of your printer properties.  Make sure that jobs are "
              "set to print after the last page has been spooled.\n\n");
}

TEST(SystemRoutines, ForceFolderCreatesOneLevel) {
    platform::testing::TempDir dir;
    const std::string child = dir.File("child");
    EXPECT_TRUE(ForceFolder(dir.Path().string())); // exists already
    EXPECT_TRUE(ForceFolder(child));
    EXPECT_TRUE(std::filesystem::is_directory(child));
    EXPECT_TRUE(ForceFolder(child));
    // Parents are not created; a file in the way and an empty path fail.
    EXPECT_FALSE(ForceFolder(dir.File("a/b")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a")));
    WriteSystemRoutinesFile(dir.File("plain"), "x");
    EXPECT_FALSE(ForceFolder(dir.File("plain")));
    EXPECT_FALSE(ForceFolder(""));
}

TEST(SystemRoutines, FileSizeByName) {
    platform::testing::TempDir dir;
    WriteSystemRoutinesFile(dir.File("empty"), "");
    WriteSystemRoutinesFile(dir.File("five"), "12345");
    EXPECT_EQ(FileSizeByName(dir.File("empty")), 0);
    EXPECT_EQ(FileSizeByName(dir.File("five")), 5);
    const std::string missing = dir.File("missing");
    try {
        FileSizeByName(missing);
        FAIL() << "no exception";
    } catch (const platform::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), ENOENT);
        EXPECT_EQ(e.FileName(), missing);
    }
    EXPECT_THROW(FileSizeByName(dir.Path().string()), platform::EInOutError);
}

TEST(SystemRoutines, ReadFileStart) {
    platform::testing::TempDir dir;
    WriteSystemRoutinesFile(dir.File("text"), "<?xml version=\"1.0\"?><a/>");
    WriteSystemRoutinesFile(dir.File("zero"), std::string("ab\0cd", 5));
    struct Case {
        std::string file;
        std::int32_t maxBytes;
        std::string expected;
    };
    const Case cases[] = {
        {"text", 5, "<?xml"},
        {"text", 1000, "<?xml version=\"1.0\"?><a/>"}, // shorter file: all of it
        {"text", 0, ""},
        {"text", -1, ""},
        {"zero", 10, "ab"}, // ends at the first code-0 byte
        {"missing", 10, ""},
        {"", 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadFileStart(c.file.empty() ? "" : dir.File(c.file), c.maxBytes), c.expected)
            << c.file << " " << c.maxBytes;
    EXPECT_EQ(ReadFileStart(dir.Path().string(), 10), ""); // a folder
}

} // namespace
} // namespace datamodel
