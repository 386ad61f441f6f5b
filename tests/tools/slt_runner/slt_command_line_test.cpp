// The slt_runner command over a scripted engine: the per-file and total
// lines, the exit status, a fresh engine per file, and argument errors.
#include "tools/slt_runner/slt_command_line.h"

#include "tests/tools/slt_runner/fake_slt_engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace slt {
namespace {

using testing::FakeSltEngine;

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct CommandLineFixture : ::testing::Test {
    int enginesMade = 0;
    std::ostringstream out;
    std::ostringstream err;

    int Run(const std::vector<std::string>& args) {
        return RunSltCommand(
            args,
            [this] {
                ++enginesMade;
                auto engine = std::make_unique<FakeSltEngine>();
                engine->failing = {"BAD"};
                return engine;
            },
            out, err);
    }
};

TEST_F(CommandLineFixture, PrintsCountsPerFileAndInAllAndFailsOnAnyFailure) {
    const std::string good = WriteFile("slt_cmd_good.test", "statement ok\nA\n\nskipif quillory\nstatement ok\nB\n");
    const std::string bad = WriteFile("slt_cmd_bad.test", "statement ok\nBAD\n\nstatement ok\nA\n");
    EXPECT_EQ(Run({good}), 0);
    EXPECT_EQ(out.str(), good + ": 1 passed, 0 failed, 1 skipped\n1 passed, 0 failed\n");

    out.str("");
    EXPECT_EQ(Run({good, bad}), 1);
    EXPECT_EQ(out.str(), good + ": 1 passed, 0 failed, 1 skipped\n" + bad +
                             ": 1 passed, 1 failed, 0 skipped\n2 passed, 1 failed\n");
    EXPECT_EQ(enginesMade, 3);
}

TEST_F(CommandLineFixture, TheSkipListTurnsAKnownFailureIntoASkip) {
    const std::string bad = WriteFile("slt_cmd_listed.test", "statement ok\nBAD\n\nstatement ok\nA\n");
    const std::string list = WriteFile("slt_cmd_skip.txt", "slt_cmd_listed.test 1 the engine refuses this by design\n");
    EXPECT_EQ(Run({"--skip-list", list, bad}), 0);
    EXPECT_EQ(out.str(), bad + ": 1 passed, 0 failed, 1 skipped\n1 passed, 0 failed\n");
}

TEST_F(CommandLineFixture, UsageErrors) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"--skip-list"}), 2);
    EXPECT_EQ(Run({"--skip-list", ::testing::TempDir() + "/slt_no_such_list.txt", "x.test"}), 2);
    const std::string malformed = WriteFile("slt_cmd_malformed.txt", "file.test line-number reason\n");
    EXPECT_EQ(Run({"--skip-list", malformed, "x.test"}), 2);
    EXPECT_EQ(enginesMade, 0);
    // A missing test file is a failure, not a usage error.
    EXPECT_EQ(Run({::testing::TempDir() + "/slt_no_such.test"}), 1);
}

} // namespace
} // namespace slt
