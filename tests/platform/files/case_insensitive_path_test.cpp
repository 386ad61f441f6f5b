// Tests of the case-blind path look-up: names stored in one case find the
// files and folders the disk spells otherwise, and the part that does not
// exist stays as given.
#include "platform/files/case_insensitive_path.h"

#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

class CaseInsensitivePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.Path() / "Quillory Data" / "Backup");
        std::ofstream(folder_.Path() / "Quillory Data" / "RA2024.zod") << "db";
        std::ofstream(folder_.Path() / "Quillory Data" / "notes.txt") << "n";
    }
    std::string Root() const { return folder_.Path().string(); }

    testing::TempDir folder_;
};

TEST_F(CaseInsensitivePathTest, ResolvesEachExistingComponent) {
    const std::string data = Root() + "/Quillory Data";
    struct Case {
        std::string given;
        std::string expected;
    };
    const Case cases[] = {
        {data + "/RA2024.zod", data + "/RA2024.zod"},              // exact
        {Root() + "/quillory data/ra2024.zod", data + "/RA2024.zod"}, // every component folded
        {Root() + "/QUILLORY DATA/NOTES.TXT", data + "/notes.txt"},
        {Root() + "/quillory data/backup/new.bck", data + "/Backup/new.bck"}, // new file in a found folder
        {Root() + "/quillory data/missing/sub/x.zod", data + "/missing/sub/x.zod"}, // rest kept as given
        {Root() + "/quillory data/", data + "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePathIgnoringCase(c.given), c.expected) << c.given;
}

TEST_F(CaseInsensitivePathTest, FindAnswersOnlyExistingPaths) {
    EXPECT_EQ(FindPathIgnoringCase(Root() + "/quillory data/ra2024.ZOD"), Root() + "/Quillory Data/RA2024.zod");
    EXPECT_EQ(FindPathIgnoringCase(Root() + "/quillory data/backup"), Root() + "/Quillory Data/Backup");
    EXPECT_EQ(FindPathIgnoringCase(Root() + "/quillory data/du2023.zod"), "");
    EXPECT_EQ(FindPathIgnoringCase(Root() + "/nothing/ra2024.zod"), "");
}

// Two names that differ only in case: the exact one wins, else the first
// in byte order, so the answer never depends on the folder's entry order.
TEST_F(CaseInsensitivePathTest, SeveralCandidatesResolveTheSameWayEveryTime) {
    std::ofstream(folder_.Path() / "Quillory Data" / "Notes.TXT") << "m";
    EXPECT_EQ(ResolvePathIgnoringCase(Root() + "/Quillory Data/notes.txt"), Root() + "/Quillory Data/notes.txt");
    EXPECT_EQ(ResolvePathIgnoringCase(Root() + "/Quillory Data/NOTES.txt"), Root() + "/Quillory Data/Notes.TXT");
}

} // namespace
} // namespace platform
