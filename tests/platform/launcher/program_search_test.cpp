// Program look-up on a search path: only executable regular files count,
// the first folder wins, paths are not searched.
#include "platform/launcher/program_search.h"

#include "tests/platform/launcher/launcher_test_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using platform::launcher::FindProgram;

TEST(ProgramSearch, FindsOnlyExecutableRegularFilesInTheFirstFolderHoldingThem) {
    launcher_test::TestFolder first;
    launcher_test::TestFolder second;
    first.Write("data", "text");
    second.Write("data", "#!/bin/sh\n", true);
    first.Write("tool", "#!/bin/sh\n", true);
    second.Write("tool", "#!/bin/sh\n", true);
    std::filesystem::create_directory(first.File("folder"));
    const std::string searchPath = first.Path() + ":" + second.Path();

    struct Case {
        const char* program;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"tool", first.File("tool")},        // first folder wins
        {"data", second.File("data")},       // not executable in the first folder
        {"folder", std::nullopt},            // a folder is no program
        {"missing", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(FindProgram(c.program, searchPath), c.expected);
    }
}

TEST(ProgramSearch, APathIsAnsweredAsItIsWithoutSearching) {
    launcher_test::TestFolder folder;
    const std::string tool = folder.Write("tool", "#!/bin/sh\n", true);
    const std::string data = folder.Write("data", "text");
    EXPECT_EQ(FindProgram(tool, "/nowhere"), tool);
    EXPECT_EQ(FindProgram(data, folder.Path()), std::nullopt);
    EXPECT_EQ(FindProgram(folder.File("missing"), folder.Path()), std::nullopt);
}

TEST(ProgramSearch, EmptySearchPathFindsNothing) {
    EXPECT_EQ(FindProgram("sh", "/nowhere"), std::nullopt);
    EXPECT_NE(FindProgram("sh", "/nowhere:/bin:/usr/bin"), std::nullopt);
}

} // namespace
