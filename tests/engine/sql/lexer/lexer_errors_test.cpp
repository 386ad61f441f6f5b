// Every error the lexer's constructor raises: native code and full message,
// with the line and column worked out by hand.
#include "engine/sql/lexer/sql_lexer.h"

#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

namespace zod {
namespace {

using testing::EngineErrorMessage;

// Feeds short SQL texts to the lexer's constructor and compares the exception that comes out with
// a fixed expectation. Failing texts sit in a table of these cases, and one loop builds a lexer
// per row without a parameter list. A second test supplies a list, so that a failed lookup by name
// and one by position can be told apart. The last test takes the opposite side, with texts that
// look unbalanced but have to construct without an exception. Nothing is read from a lexer after
// construction, so tokens are not compared here.
struct ErrorCase {
    const char* name;
    std::string sql;
    int32_t code;
    // Holds the text without the " - Native error: N" ending, which the loop appends from the code
    // field.
    const char* message;
};

TEST(LexerErrors, CodesAndMessages) {
    // Columns count characters of the text after C++ unescaping, starting at 1, and run on across
    // statements. In the escaped back quote row the backslash is one character at column 3, the
    // back quote at column 4 closes the token, and the one at column 6 is left open.
    const ErrorCase cases[] = {
        // Parentheses: the innermost "(" left open, or the last ")" that had
        // no "(" open before it.
        {"unclosed", "SELECT (1", 30059, "Missing symbol ')' at line 1, column 8"},
        {"unclosed outer, inner closed", "((a)", 30059, "Missing symbol ')' at line 1, column 1"},
        {"two unclosed: the inner one", "((a", 30059, "Missing symbol ')' at line 1, column 2"},
        {"more open than closed", "a) ((b", 30059, "Missing symbol ')' at line 1, column 5"},
        {"unclosed on a later line", "f(a,\n  (b)", 30059, "Missing symbol ')' at line 1, column 2"},
        {"one close too many", "a)", 30060, "Unexpected symbol ')' found at line 1, column 2"},
        {"close too many after pairs", "(a))", 30060, "Unexpected symbol ')' found at line 1, column 4"},
        {"two too many: the last one", "a)\n)", 30060, "Unexpected symbol ')' found at line 2, column 1"},
        {"close before open", ") (", 30060, "Unexpected symbol ')' found at line 1, column 1"},
        {"close before open later", "(a)) OR ((b)", 30060, "Unexpected symbol ')' found at line 1, column 4"},
        {"stray close, then a pair", "a) (b)", 30060, "Unexpected symbol ')' found at line 1, column 2"},
        {"stray close, then an open", "(a))(", 30060, "Unexpected symbol ')' found at line 1, column 4"},
        {"paren error wins over a quote", "('abc", 30059, "Missing symbol ')' at line 1, column 1"},
        // Unterminated quoted tokens: reported where they began.
        {"single quote", "x = 'abc", 30061, "Unterminated string at line 1, column 5"},
        {"double quote", "\"abc", 30061, "Unterminated string at line 1, column 1"},
        {"bracket", "a [b c", 30061, "Unterminated string at line 1, column 3"},
        {"back quote", "`abc", 30061, "Unterminated string at line 1, column 1"},
        {"back quote closed by an escaped quote", "`a\\` `b", 30061, "Unterminated string at line 1, column 6"},
        {"quoted parameter name", ":'abc", 30061, "Unterminated string at line 1, column 1"},
        {"doubled quote at the end", "'a''", 30061, "Unterminated string at line 1, column 1"},
        {"on a later line", "SELECT\n  'abc\n", 30061, "Unterminated string at line 2, column 3"},
        // Numbers.
        {"letter in a number", "12ab", 30062, "Invalid numeric symbol 'a' at line 1, column 3"},
        {"underscore in a number", "SELECT 1_000", 30062, "Invalid numeric symbol '_' at line 1, column 9"},
        {"quote after a number", "x=5'a'", 30062, "Invalid numeric symbol ''' at line 1, column 4"},
        {"after a leading dot", ".5x", 30062, "Invalid numeric symbol 'x' at line 1, column 3"},
        {"on a later line", "a\n 3q", 30062, "Invalid numeric symbol 'q' at line 2, column 3"},
        // Parameters without a list.
        {"named parameter", "WHERE x = :Name", 30358, "Value for parameter 'Name' not found"},
        {"quoted named parameter", "x = :[Tax Year]", 30358, "Value for parameter 'Tax Year' not found"},
        {"positional parameter", "x = ?", 30358, "Value for parameter '' not found"},
        {"bare colon", "x = :", 30358, "Value for parameter '' not found"},
        // Later statements are checked too; earlier ones do not matter.
        {"error in the second statement", "SELECT 1; SELECT (", 30059, "Missing symbol ')' at line 1, column 18"},
        {"depth does not carry over", "SELECT (1;)", 30059, "Missing symbol ')' at line 1, column 8"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Passing false leaves parameter recognition on, and with a null list a named or
            // positional parameter ends in 30358.
            TVADAdodi lexer(c.sql, false, nullptr);
            // Without this a text that is wrongly accepted would pass unnoticed. The failure is
            // not fatal, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), c.code);
            EXPECT_EQ(e.Message(), std::string(c.message) + " - Native error: " + std::to_string(c.code));
        }
    }
}

TEST(LexerErrors, ParameterErrorsComeFromTheListThatWasGiven) {
    TZODSQLParams params;
    // The single entry serves both checks: its name differs from "Other", and it fills position 0
    // for the first "?".
    params.AddParam().Name = "Known";
    EXPECT_EQ(EngineErrorMessage([&] { TVADAdodi("x = :Other", false, &params); }),
              "Value for parameter 'Other' not found - Native error: 30358");
    // A "?" beyond the supplied parameters is the list's index error.
    try {
        // The first "?" takes index 0; the second asks for index 1 in a list of one, hence the 1
        // in the message.
        TVADAdodi lexer("x = ? AND y = ?", false, &params);
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (1)");
    }
}

TEST(LexerErrors, ErrorsAreNotRaisedWhenTheTextIsWellFormed) {
    // Unbalanced-looking characters inside quotes and comments count for
    // nothing, and an unterminated block comment ends with the text.
    const char* texts[] = {
        "'(' || \")\" || [)]", "a -- (\nb", "/* ) */ x", "x /* ( ", "`(`", "(a)(b)",
    };
    for (const char* sql : texts) {
        SCOPED_TRACE(sql);
        // The null list matters when adding texts: a parameter outside quotes and comments would
        // raise 30358 here.
        EXPECT_NO_THROW(TVADAdodi(sql, false, nullptr));
    }
}

} // namespace
} // namespace zod
