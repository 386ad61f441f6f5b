// Replays the fuzzer's findings (corpus/ beside this file): every input
// either tokenises into well-formed statements or fails with one of the
// lexer's own errors, with and without parameter recognition. The corpus is
// found through QY_SOURCE_DIR, which ctest sets to the source root.
#include "tests/engine/sql/lexer/lexer_invariants.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zod {
namespace {

namespace fs = std::filesystem;

TEST(LexerCorpus, EveryInputTokenisesOrFailsWithALexerError) {
    const char* root = std::getenv("QY_SOURCE_DIR");
    if (root == nullptr) GTEST_SKIP() << "QY_SOURCE_DIR is not set (ctest sets it to the source root)";
    const fs::path dir = fs::path(root) / "tests" / "engine" / "sql" / "lexer" / "corpus";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;

    TZODSQLParams params;
    testing::FillCheckParams(params);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        for (bool ignoreParams : {false, true}) {
            for (const TZODSQLParams* list : {static_cast<const TZODSQLParams*>(&params), static_cast<const TZODSQLParams*>(nullptr)}) {
                try {
                    TVADAdodi lexer(text, ignoreParams, list);
                    EXPECT_EQ(testing::CheckLexerInvariants(lexer), "");
                } catch (const EZODException& e) {
                    EXPECT_TRUE(testing::IsLexerErrorCode(e.NativeError())) << e.Message();
                    EXPECT_FALSE(ignoreParams && e.NativeError() == 30358) << e.Message();
                } catch (const EListError& e) {
                    EXPECT_FALSE(ignoreParams) << e.Message();
                    EXPECT_NE(list, nullptr) << e.Message();
                }
            }
        }
    }
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace zod
