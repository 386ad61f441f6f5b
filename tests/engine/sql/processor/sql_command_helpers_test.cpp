// The token and name helpers every statement grammar uses: NextToken's
// checks, aliases, table references, name lists and GROUP BY lists, with
// the token left current after each.
#include "engine/sql/processor/sql_command.h"

#include "engine/sql/expressions/select_list_fields.h"
#include "engine/sql/processor/processor_errors.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zod {
namespace {

using testing::EngineError;

// A statement that parses nothing, to drive the helpers directly.
class HelperStatement : public TZODSQLCommand {
public:
    HelperStatement(TVADAdodi& lexer, TZODSQLQuery* query) : TZODSQLCommand(lexer, query) {}
    const char* ClassName() const override { return "HelperStatement"; }
    // Reads no token, so the helper under test starts at the token the statement was created on.
    void Parse() override {}
    void Execute(TZODSQLQuery*, bool, bool, bool&, TZODAO*, TZODCursor*) override {}
};

// Owns a lexer and a statement made on the first token of `sql`, ready for a helper call. The
// query is null, so only calls that work without one can be driven through it.
struct Helper {
    explicit Helper(const char* sql, const TZODSQLParams* params = nullptr) : lexer(sql, false, params) {
        // The lexer has to be on a command before the statement is created. For "a , 'b'" the
        // statement then has `a` as its current token, and the first NextToken moves to the comma.
        lexer.NextCommand();
        statement = TZODSQLCommand::Create<HelperStatement>(lexer, nullptr);
    }
    // Declared before `statement`, which reads its tokens through this lexer: members are
    // destroyed in reverse order, so the lexer outlives the statement.
    TVADAdodi lexer;
    std::unique_ptr<HelperStatement> statement;
};

TEST(CommandHelpers, NextTokenChecksTheEndAndTheKind) {
    Helper h("a , 'b'");
    h.statement->NextToken({ttComma}, 1, "Bad '%s' at line %d, column %d");
    EXPECT_EQ(h.statement->Token.TokenType, ttComma);
    // The check comes after the move. 'b' is read, found not to be an identifier and reported
    // without its quotes at the column of its opening quote, 5. It stays consumed, so the next
    // call is already past the end.
    EXPECT_EQ(EngineError(12345, [&] { h.statement->NextToken({ttIdentifier}, 12345, "Bad '%s' at line %d, column %d"); }),
              "Bad 'b' at line 1, column 5 - Native error: 12345");
    // Past the end: the position of the last token read.
    EXPECT_EQ(EngineError(kErrCommandEnded, [&] { h.statement->NextToken({}, 1, ""); }),
              "Unexpected end of SQL command found at line 1, column 5 - Native error: 30161");
    // -1 checks nothing.
    EXPECT_NO_THROW(h.statement->NextToken({ttIdentifier}, -1, ""));
    EXPECT_EQ(h.statement->Token.TokenType, ttNone);

    // One token only, so the first move already runs past the end; with -1 that is no error
    // either.
    Helper empty("x");
    EXPECT_NO_THROW(empty.statement->NextToken({}, -1, ""));
}

// One input for ParseAlias. When `found` is false, `currentAfter` is the first token itself, since
// nothing may be consumed; when it is true, it is the token after the alias, or empty at the end
// of the command.
struct AliasCase {
    const char* sql;
    bool found;
    const char* alias;
    const char* currentAfter;  // text of the current token on return
};

TEST(CommandHelpers, ParseAliasTakesAsOrABareName) {
    const AliasCase cases[] = {
        {"AS x y", true, "x", "y"},
        {"as 'quoted name' y", true, "quoted name", "y"},
        {"x y", true, "x", "y"},
        {"[x y] z", true, "x y", "z"},
        {"x", true, "x", ""},
        {"'string' y", false, "", "string"},  // without AS a string is no alias
        {"WHERE y", false, "", "WHERE"},
        {", y", false, "", ","},
    };
    for (const AliasCase& c : cases) {
        SCOPED_TRACE(c.sql);
        Helper h(c.sql);
        std::string alias;
        EXPECT_EQ(h.statement->ParseAlias(alias), c.found);
        EXPECT_EQ(alias, c.alias);
        EXPECT_EQ(h.statement->Token.Text, c.currentAfter);
    }
}

TEST(CommandHelpers, ParseAliasTakesAParameterValue) {
    // The name is stored as "A" and the SQL says ":a", so the lookup has to ignore case. The alias
    // is the parameter's value, not its name.
    TZODSQLParams params;
    TZODSQLParam& p = params.AddParam();
    p.Name = "A";
    p.SetAsString("Named");
    Helper h("AS :a", &params);
    std::string alias;
    EXPECT_TRUE(h.statement->ParseAlias(alias));
    EXPECT_EQ(alias, "Named");
}

TEST(CommandHelpers, ParseAliasAfterAsNeedsAName) {
    // Without AS a missing alias just returns false; once AS has been read a name is mandatory, so
    // both a number and the end of the command raise errors. For the latter the position is that
    // of AS, the last token read.
    Helper h("AS 5");
    std::string alias;
    EXPECT_EQ(EngineError(kErrAliasExpected, [&] { h.statement->ParseAlias(alias); }),
              "Field pseudonym expected, but '5' found at line 1, column 4 - Native error: 30177");
    Helper ended("AS");
    EXPECT_EQ(EngineError(kErrCommandEnded, [&] { ended.statement->ParseAlias(alias); }),
              "Unexpected end of SQL command found at line 1, column 1 - Native error: 30161");
}

// Expected parts of one table reference. `file` is what stands before the dot, empty if there is
// no dot; `currentAfter` is the first token that is not part of the reference, empty at the end.
struct TableNameCase {
    const char* sql;
    const char* file;
    const char* table;
    bool memory;
    const char* password;
    const char* alias;
    const char* currentAfter;
};

TEST(CommandHelpers, ParseTableNameReadsTheWholeReference) {
    const TableNameCase cases[] = {
        {"t", "", "t", false, "", "", ""},
        {"t SET", "", "t", false, "", "", "SET"},
        {"MEMORY t", "", "t", true, "", "", ""},
        {"memory [my table] x", "", "my table", true, "", "x", ""},
        {"'c:\\data\\db.zod'.t", "c:\\data\\db.zod", "t", false, "", "", ""},
        {"db.t AS a PASSWORD 'secret' WHERE", "db", "t", false, "secret", "a", "WHERE"},
        {"t PASSWORD \"pw\"", "", "t", false, "pw", "", ""},
        {"TABLE x", "", "TABLE", false, "", "x", ""},  // a keyword is a name here
    };
    for (const TableNameCase& c : cases) {
        SCOPED_TRACE(c.sql);
        Helper h(c.sql);
        std::string file, table, password, alias;
        // Reset for each case, so a MEMORY seen in an earlier case cannot carry over into one
        // without it.
        bool memory = false;
        h.statement->ParseTableName(file, table, memory, password, alias);
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(table, c.table);
        EXPECT_EQ(memory, c.memory);
        EXPECT_EQ(password, c.password);
        EXPECT_EQ(alias, c.alias);
        EXPECT_EQ(h.statement->Token.Text, c.currentAfter);
    }
}

TEST(CommandHelpers, ParseTableNameTakesParameterValuesAsNames) {
    TZODSQLParams params;
    TZODSQLParam& file = params.AddParam();
    file.Name = "F";
    file.SetAsString("other.zod");
    // The first parameter is completely filled before this second AddParam, so nothing here
    // depends on the earlier reference surviving growth of the list.
    TZODSQLParam& pw = params.AddParam();
    pw.Name = "P";
    pw.SetAsString("pw1");
    // A parameter is accepted as the password although a bare name there is refused, and it can
    // also stand for the file part before the dot.
    Helper h(":f.clients PASSWORD :p", &params);
    std::string fileName, table, password, alias;
    bool memory = false;
    h.statement->ParseTableName(fileName, table, memory, password, alias);
    EXPECT_EQ(fileName, "other.zod");
    EXPECT_EQ(table, "clients");
    EXPECT_EQ(password, "pw1");
}

// An input that must fail: `code` is the native error expected, and `message` is the full text,
// which ends with that same number.
struct HelperErrorCase {
    const char* sql;
    int32_t code;
    const char* message;
};

// MEMORY is read as the modifier even when nothing follows it, so "MEMORY" alone ends too early
// instead of naming a table. A wrong token after MEMORY has its own code, 30231, while one at the
// start or after "db." gives 30230.
TEST(CommandHelpers, ParseTableNameErrors) {
    const HelperErrorCase cases[] = {
        {", t", kErrTableNameExpected, "Table name expected, but ',' found at line 1, column 1 - Native error: 30230"},
        {"MEMORY ,", kErrMemoryTableNameExpected,
         "Table name expected, but ',' found at line 1, column 8 - Native error: 30231"},
        {"MEMORY", kErrCommandEnded, "Unexpected end of SQL command found at line 1, column 1 - Native error: 30161"},
        {"db.,", kErrTableNameExpected, "Table name expected, but ',' found at line 1, column 4 - Native error: 30230"},
        {"t PASSWORD secret", kErrTablePasswordExpected,
         "Quoted password expected (for PASSWORD \"passwordData\"), but 'secret' found at line 1, column 12 - "
         "Native error: 30238"},
    };
    for (const HelperErrorCase& c : cases) {
        SCOPED_TRACE(c.sql);
        Helper h(c.sql);
        std::string file, table, password, alias;
        bool memory = false;
        EXPECT_EQ(EngineError(c.code, [&] { h.statement->ParseTableName(file, table, memory, password, alias); }),
                  c.message);
    }
}

TEST(CommandHelpers, ParseNameListReadsNamesUpToTheFirstOtherToken) {
    Helper h("(a, [b c], 'd') x");
    // Steps over the opening parenthesis, because ParseNameList expects the first name to be
    // current.
    h.statement->GetNextToken();
    // An entry present beforehand shows that names are appended and the list is not cleared. The
    // closing parenthesis is left current for the caller to consume.
    TZODStringList names{"kept"};
    h.statement->ParseNameList(names);
    EXPECT_EQ(names, (TZODStringList{"kept", "a", "b c", "d"}));
    EXPECT_EQ(h.statement->Token.TokenType, ttCloseParen);
}

// A bad first name and a bad later one have different codes, 10408 and 10406. After a comma
// another name is required, so "a," fails at the comma, column 2.
TEST(CommandHelpers, ParseNameListErrors) {
    const HelperErrorCase cases[] = {
        {"5, a", kErrNameListFirstName,
         "Field name expected, but expression '5...' found at line 1, column 1 - Native error: 10408"},
        {"a, 5", kErrNameListToken, "Unexpected token '5' found at line 1, column 4 - Native error: 10406"},
        {"a,", kErrCommandEnded, "Unexpected end of SQL command found at line 1, column 2 - Native error: 30161"},
    };
    for (const HelperErrorCase& c : cases) {
        SCOPED_TRACE(c.sql);
        Helper h(c.sql);
        TZODStringList names;
        EXPECT_EQ(EngineError(c.code, [&] { h.statement->ParseNameList(names); }), c.message);
    }
}

// An unqualified column leaves TableName empty, and "t.b" is split at the dot. The list ends at
// the first token that does not continue it, here HAVING, which stays current.
TEST(CommandHelpers, ParseExpressionListReadsPlainColumns) {
    Helper h("a, t.b, [c] HAVING");
    TZODFields fields;
    h.statement->ParseExpressionList(fields);
    // ASSERT rather than EXPECT, because the lines below index the first three fields.
    ASSERT_EQ(fields.Count(), 3);
    EXPECT_EQ(fields[0].FieldName, "a");
    EXPECT_EQ(fields[0].TableName, "");
    EXPECT_EQ(fields[1].TableName, "t");
    EXPECT_EQ(fields[1].FieldName, "b");
    EXPECT_EQ(fields[2].FieldName, "c");
    EXPECT_TRUE(IsKeyword(h.statement->Token, kwHAVING));
}

// An operator after a column makes it an expression, and the error names the column where that
// expression starts, not the operator: "a, b * 2" reports 'b' at column 4. An item that does not
// start with a name, such as 5, gets the separate code 10410.
TEST(CommandHelpers, ParseExpressionListErrors) {
    const HelperErrorCase cases[] = {
        {"a + 1", kErrExpressionListNotField,
         "Field name expected, but expression 'a...' found at line 1, column 1 - Native error: 10409"},
        {"a, b * 2", kErrExpressionListNotField,
         "Field name expected, but expression 'b...' found at line 1, column 4 - Native error: 10409"},
        {"a, 5", kErrExpressionListToken, "Unexpected token '5' found at line 1, column 4 - Native error: 10410"},
    };
    for (const HelperErrorCase& c : cases) {
        SCOPED_TRACE(c.sql);
        Helper h(c.sql);
        TZODFields fields;
        EXPECT_EQ(EngineError(c.code, [&] { h.statement->ParseExpressionList(fields); }), c.message);
    }
}

} // namespace
} // namespace zod
