// Temporary folder and unique temporary file names.
#include "platform/files/temp_files.h"

#include "platform/files/file_errors.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets TMPDIR for one scope and puts the old value back afterwards.
class ScopedTmpDir {
public:
    explicit ScopedTmpDir(const char* value) {
        // The value is copied into a string because a later setenv or unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        if (value)
            ::setenv("TMPDIR", value, 1);
        else
            ::unsetenv("TMPDIR");
    }
    ~ScopedTmpDir() {
        // An empty optional means the variable was not set at all, which is kept apart from one
        // set to an empty string, so the restore unsets it instead of leaving it blank.
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> old_;
};

// "ZOD" + 8 upper-case hex digits + ".tmp".
bool HasTempShape(const std::string& file) {
    // 3 + 8 + 4 characters make 15. The length is tested first because compare throws when its
    // start lies past the end of the string, and the loop below indexes up to 10.
    if (file.size() != 15 || file.compare(0, 3, "ZOD") != 0 || file.compare(11, 4, ".tmp") != 0) return false;
    // Lower-case digits fail the range test. The cast is needed because isdigit is undefined for
    // negative char values.
    for (size_t i = 3; i < 11; ++i)
        if (!std::isdigit(static_cast<unsigned char>(file[i])) && (file[i] < 'A' || file[i] > 'F')) return false;
    return true;
}

TEST(TempPathTest, FollowsTmpDirAndEndsInASlash) {
    const struct {
        const char* tmpdir;
        const char* expected;
    } cases[] = {
        {nullptr, "/tmp/"},
        {"", "/tmp/"},
        {"/var/scratch", "/var/scratch/"},
        {"/var/scratch/", "/var/scratch/"},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so the environment is restored before the next case is
        // applied.
        ScopedTmpDir scoped(c.tmpdir);
        EXPECT_EQ(GetTempPath(), c.expected) << (c.tmpdir ? c.tmpdir : "(unset)");
    }
}

TEST(TempFileNameTest, CreatesNewEmptyFilesWithThePrefix) {
    testing::TempDir dir;
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        // Alternate between a folder with and without its trailing slash.
        const std::string folder = dir.Path().string() + (i % 2 ? "/" : "");
        // Even passes give the folder without a slash and odd ones with it; both must lead to the
        // same parent folder, with no slash lost or doubled into the file name.
        const std::string name = GetTempFileName(folder, "ZOD");
        EXPECT_TRUE(HasTempShape(fs::path(name).filename().string())) << name;
        EXPECT_EQ(fs::path(name).parent_path(), dir.Path());
        EXPECT_TRUE(fs::exists(name));
        EXPECT_EQ(fs::file_size(name), 0u);
        names.insert(name);
    }
    // The set drops duplicates, so 200 entries prove that no name came twice while the earlier
    // files were still in the folder.
    EXPECT_EQ(names.size(), 200u);
}

TEST(TempFileNameTest, MissingFolderRaises) {
    testing::TempDir dir;
    try {
        GetTempFileName(dir.File("absent"), "ZOD");
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), ENOENT);
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // error names the file that was tried, not just the folder, and the rest of that name
        // varies.
        EXPECT_EQ(e.FileName().rfind(dir.File("absent/ZOD"), 0), 0u) << e.FileName();
    }
}

} // namespace
} // namespace platform
