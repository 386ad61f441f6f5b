// Replays the SQL lexer's fuzz corpus (tests/engine/sql/lexer/corpus)
// through the processor, with statements that read their tokens with the
// shared helpers (table references, aliases, name lists): every script
// either runs or stops with an engine error or the parameter list's index
// error, never anything else. The corpus is found through QY_SOURCE_DIR,
// which ctest sets to the source root.
#include "engine/sql/processor/sql_processor.h"

#include "tests/engine/sql/processor/processor_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zod {
namespace {

using testing::FakeDatabase;
using testing::FakeQuery;

// Reads a table reference and then, while tokens are left, a name list or
// an alias, so that the helpers meet whatever the corpus holds.
class HelperWalkingStatement : public TZODSQLCommand {
public:
    HelperWalkingStatement(TVADAdodi& lexer, TZODSQLQuery* query) : TZODSQLCommand(lexer, query) {}
    const char* ClassName() const override { return "HelperWalkingStatement"; }
    void Parse() override {
        GetNextToken();
        if (Token.TokenType == ttNone) return;
        std::string file, table, password, alias;
        bool memory = false;
        ParseTableName(file, table, memory, password, alias);
        for (int32_t guard = 0; Token.TokenType != ttNone && guard < 1000; ++guard) {
            TZODStringList names;
            if (Token.TokenType == ttOpenParen) {
                GetNextToken();
                ParseNameList(names);
            } else if (!ParseAlias(alias)) {
                GetNextToken();
            }
        }
    }
    void Execute(TZODSQLQuery*, bool, bool, bool&, TZODAO*, TZODCursor*) override {}
};

class HelperWalkingFactory : public TZODSQLStatementFactory {
public:
    std::unique_ptr<TZODSQLCommand> CreateStatement(TZODSQLStatementKind, TVADAdodi& lexer,
                                                    TZODSQLQuery* query) const override {
        return TZODSQLCommand::Create<HelperWalkingStatement>(lexer, query);
    }
};

TEST(ProcessorCorpus, EveryScriptRunsOrStopsWithAnEngineError) {
    namespace fs = std::filesystem;
    const char* root = std::getenv("QY_SOURCE_DIR");
    if (root == nullptr) GTEST_SKIP() << "QY_SOURCE_DIR is not set (ctest sets it to the source root)";
    const fs::path dir = fs::path(root) / "tests" / "engine" / "sql" / "lexer" / "corpus";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;

    const HelperWalkingFactory factory;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        FakeDatabase database;
        FakeQuery query;
        query.database = &database;
        TZODLocalSQLProcessor processor(&query, factory);
        processor.Params.AddParam().Name = "P";
        processor.SetSQLText(text);
        try {
            processor.ExecSQL();
        } catch (const EZODException&) {
        } catch (const EListError&) {
        }
    }
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace zod
