// Replays the expression fuzzer's inputs (corpus/ beside this file): every
// text parses into a tree that evaluates, or fails with an engine error;
// none crashes. The corpus is found through QY_SOURCE_DIR, which ctest sets
// to the source root.
#include "tests/engine/sql/expressions/expression_fuzz_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zod {
namespace expression_corpus_test {
namespace {

namespace fs = std::filesystem;

TEST(ExpressionCorpus, EveryInputParsesOrFailsWithAnEngineError) {
    const char* root = std::getenv("QY_SOURCE_DIR");
    if (root == nullptr) GTEST_SKIP() << "QY_SOURCE_DIR is not set (ctest sets it to the source root)";
    const fs::path dir = fs::path(root) / "tests" / "engine" / "sql" / "expressions" / "corpus";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;

    testing::ExpressionFuzzHarness harness;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(harness.Run(data), "") << entry.path().filename().string();
    }
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace expression_corpus_test
} // namespace zod
