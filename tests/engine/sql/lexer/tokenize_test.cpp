// Tokenising without parameters: statements, token kinds, texts, keyword
// codes and 1-based positions for texts worked out by hand.
#include "tests/engine/sql/lexer/lexer_test_support.h"

#include <gtest/gtest.h>

namespace zod {
namespace {

using testing::Statements;
using testing::Tok;

// Shorthands for the expected tokens.
Tok Id(std::string text, int32_t line, int32_t col) { return {ttIdentifier, std::move(text), line, col}; }
// The code is the second argument here but the last member given to Tok, after line and column.
// The other shorthands pass no code, so theirs is whatever Tok uses by default.
Tok Kw(std::string text, int16_t code, int32_t line, int32_t col) { return {ttKeyword, std::move(text), line, col, code}; }
// The text is the content without the enclosing quotes and with doubled quotes reduced to one,
// while the column is that of the opening quote. Single and double quotes both give this kind.
Tok Str(std::string text, int32_t line, int32_t col) { return {ttString, std::move(text), line, col}; }
// Only square brackets give this kind; a back-quoted name is expected as a plain identifier, see
// Id.
Tok Br(std::string text, int32_t line, int32_t col) { return {ttBracketedName, std::move(text), line, col}; }
// The text stays as written and is not converted, so 9223372036854775808, one more than a signed
// 64-bit integer holds, is still expected as an integer token.
Tok Int(std::string text, int32_t line, int32_t col) { return {ttInteger, std::move(text), line, col}; }
Tok Flt(std::string text, int32_t line, int32_t col) { return {ttFloat, std::move(text), line, col}; }
Tok Open(int32_t line, int32_t col) { return {ttOpenParen, "(", line, col}; }
Tok Close(int32_t line, int32_t col) { return {ttCloseParen, ")", line, col}; }
Tok Comma(int32_t line, int32_t col) { return {ttComma, ",", line, col}; }
// Stands for a dot that no digit follows. With a digit after it the dot opens a float instead, so
// "t.1" is expected as t and .1 without a Dot.
Tok Dot(std::string text, int32_t line, int32_t col) { return {ttDot, std::move(text), line, col}; }

// The outer vector has one entry for each statement that holds a token, so a text without tokens
// expects {} and not one empty statement.
struct Case {
    const char* name;
    std::string sql;
    std::vector<std::vector<Tok>> statements;
};

// Each case gets a lexer of its own, so no position carries over from one text to the next. The
// false turns IgnoreParams off, and the null is the parameter list, which these texts do not need.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVADAdodi lexer(c.sql, false, nullptr);
        // Comparing the nested lists as a whole also catches a surplus or lacking token or
        // statement. A mismatch does not end the loop, and the trace above names the case it
        // belongs to.
        EXPECT_EQ(Statements(lexer), c.statements);
    }
}

TEST(Tokenize, StatementsAreSplitAtSemicolons) {
    RunCases({
        {"empty text", "", {}},
        {"only semicolons", ";;;", {}},
        {"only blanks and comments", " \t\r\n-- note\n/* block */ ", {}},
        {"trailing semicolon", "SELECT 1;", {{Kw("SELECT", kwSELECT, 1, 1), Int("1", 1, 8)}}},
        {"two statements", "a;b", {{Id("a", 1, 1)}, {Id("b", 1, 3)}}},
        {"empty statements between", "a;;\n;b;", {{Id("a", 1, 1)}, {Id("b", 2, 2)}}},
        {"second line keeps counting", "SELECT 1;\nSELECT 2",
         {{Kw("SELECT", kwSELECT, 1, 1), Int("1", 1, 8)}, {Kw("SELECT", kwSELECT, 2, 1), Int("2", 2, 8)}}},
        {"semicolon inside quotes and comments", "'a;b' -- c;d\n/* e;f */ g",
         {{Str("a;b", 1, 1), Id("g", 2, 11)}}},
    });
}

// A quote character opens a quoted token only where a token starts: abc'x' is one word, but in
// 'a'b'c' the string ends at its closing quote and b'c' follows as a word. The backslash escapes
// only inside back quotes. Line feeds inside quotes still move the position on: in the case
// 'a\nb', x the second line holds b at column 1 and the closing quote at 2, so the comma is at 3
// and x at 5.
TEST(Tokenize, QuotedTokens) {
    RunCases({
        {"doubled single quote", "WHERE x = 'it''s'",
         {{Kw("WHERE", kwWHERE, 1, 1), Id("x", 1, 7), Id("=", 1, 9), Str("it's", 1, 11)}}},
        {"double quotes make a string", "\"Name\"", {{Str("Name", 1, 1)}}},
        {"doubled double quote", "\"a\"\"b\"", {{Str("a\"b", 1, 1)}}},
        {"other quote inside", "'say \"hi\"' \"it's\"", {{Str("say \"hi\"", 1, 1), Str("it's", 1, 12)}}},
        {"empty string before a blank", "TRIM(x) = \"\" ",
         {{Kw("TRIM", kwTRIM, 1, 1), Open(1, 5), Id("x", 1, 6), Close(1, 7), Id("=", 1, 9), Str("", 1, 11)}}},
        {"empty string at the end", "''", {{Str("", 1, 1)}}},
        {"quote of one quote", "''''", {{Str("'", 1, 1)}}},
        {"bracketed name", "[Tax Year]", {{Br("Tax Year", 1, 1)}}},
        {"doubled closing bracket", "[a]]b]", {{Br("a]b", 1, 1)}}},
        {"opening bracket inside", "[a[b]", {{Br("a[b", 1, 1)}}},
        {"back-quoted name", "`a b`", {{Id("a b", 1, 1)}}},
        {"doubled back quote", "`a``b`", {{Id("a`b", 1, 1)}}},
        {"backslash takes the next character", "`a\\xb\\\\c`", {{Id("axb\\c", 1, 1)}}},
        {"backslash in a string is ordinary", "'a\\'", {{Str("a\\", 1, 1)}}},
        {"token right after a closing quote", "'a'b'c'", {{Str("a", 1, 1), Id("b'c'", 1, 4)}}},
        {"quote characters continue a word", "abc'x'", {{Id("abc'x'", 1, 1)}}},
        {"line feed inside a string", "SELECT 'a\nb', x",
         {{Kw("SELECT", kwSELECT, 1, 1), Str("a\nb", 1, 8), Comma(2, 3), Id("x", 2, 5)}}},
        {"line feed inside a bracketed name", "[a\r\nb] c", {{Br("a\r\nb", 1, 1), Id("c", 2, 4)}}},
    });
}

// A double-quoted name is a string token even after FROM or a dot, so the token kind alone does
// not tell a name from a text value. The quotes count in the columns: "Clients" fills 15 to 23,
// and WHERE starts at 25 after the blank.
TEST(Tokenize, DoubleQuotedNamesInTheProgramsOwnStatements) {
    RunCases({
        {"table name and qualified column", "SELECT * FROM \"Clients\" WHERE T1.\"Id\" = 5",
         {{Kw("SELECT", kwSELECT, 1, 1), Id("*", 1, 8), Kw("FROM", kwFROM, 1, 10), Str("Clients", 1, 15),
           Kw("WHERE", kwWHERE, 1, 25), Id("T1", 1, 31), Dot(".", 1, 33), Str("Id", 1, 34), Id("=", 1, 39),
           Int("5", 1, 41)}}},
    });
}

// Only a whole, unquoted word is looked up as a keyword, and each form of quoting switches the
// lookup off while keeping its own token kind. The minus ends a word, which is why END-EXEC falls
// apart into two keywords with an identifier token between them.
TEST(Tokenize, KeywordsMatchInAnyCaseAndKeepTheirSpelling) {
    RunCases({
        {"three spellings", "select Select SELECT",
         {{Kw("select", kwSELECT, 1, 1), Kw("Select", kwSELECT, 1, 8), Kw("SELECT", kwSELECT, 1, 15)}}},
        {"back-quoted keyword is a name", "`select`", {{Id("select", 1, 1)}}},
        {"bracketed keyword is a name", "[select]", {{Br("select", 1, 1)}}},
        {"quoted keyword is a string", "'select'", {{Str("select", 1, 1)}}},
        {"keyword inside a longer word", "selected _select", {{Id("selected", 1, 1), Id("_select", 1, 10)}}},
        {"END-EXEC is three tokens", "END-EXEC",
         {{Kw("END", kwEND, 1, 1), Id("-", 1, 4), Kw("EXEC", kwEXEC, 1, 5)}}},
        {"last word of the table", "RndUp(x)", {{Kw("RndUp", kwRNDUP, 1, 1), Open(1, 6), Id("x", 1, 7), Close(1, 8)}}},
    });
}

// A sign belongs to the number only directly after the exponent letter, so 1e-5 is one token and
// 1-5 is three. A dot or an exponent makes the number a float, even in "7." and "2e10". Further
// dots do not end it: 1.2.3 is a single float token. In "..5" the first dot is followed by another
// dot and stands alone, while the second takes the digit.
TEST(Tokenize, Numbers) {
    RunCases({
        {"exponent with sign", "1e-5", {{Flt("1e-5", 1, 1)}}},
        {"upper-case exponent", "1.5E+3", {{Flt("1.5E+3", 1, 1)}}},
        {"exponent without sign", "2e10", {{Flt("2e10", 1, 1)}}},
        {"subtraction", "1-5", {{Int("1", 1, 1), Id("-", 1, 2), Int("5", 1, 3)}}},
        {"addition", "2+3", {{Int("2", 1, 1), Id("+", 1, 2), Int("3", 1, 3)}}},
        {"leading dot", ".5", {{Flt(".5", 1, 1)}}},
        {"qualifier and number", "t.1", {{Id("t", 1, 1), Flt(".1", 1, 2)}}},
        {"dot then number", "..5", {{Dot(".", 1, 1), Flt(".5", 1, 2)}}},
        {"two dots in a number", "1.2.3", {{Flt("1.2.3", 1, 1)}}},
        {"trailing dot", "7.", {{Flt("7.", 1, 1)}}},
        {"number before a break character", "(10)", {{Open(1, 1), Int("10", 1, 2), Close(1, 4)}}},
        {"large integer", "9223372036854775808", {{Int("9223372036854775808", 1, 1)}}},
        {"letters then digits are a word", "a1 _2", {{Id("a1", 1, 1), Id("_2", 1, 4)}}},
        {"lone dot before a blank", "a . b", {{Id("a", 1, 1), Dot(".", 1, 3), Id("b", 1, 5)}}},
        {"dot before a quote", "t.'x'", {{Id("t", 1, 1), Dot(".", 1, 2), Str("x", 1, 3)}}},
    });
}

// Operators have no token kind of their own and are told from names by their text. Only certain
// pairs are joined, such as <>, <=, >= and ||; "><" stays two tokens. The exclamation mark is a
// word character, so "a!=b" reads as a!, = and b.
TEST(Tokenize, Operators) {
    RunCases({
        {"not equal", "a<>b", {{Id("a", 1, 1), Id("<>", 1, 2), Id("b", 1, 4)}}},
        {"concatenation", "a||b", {{Id("a", 1, 1), Id("||", 1, 2), Id("b", 1, 4)}}},
        {"single bar", "a|b", {{Id("a", 1, 1), Id("|", 1, 2), Id("b", 1, 3)}}},
        {"minus after a word", "x-1", {{Id("x", 1, 1), Id("-", 1, 2), Int("1", 1, 3)}}},
        {"comparisons",
         "a<=b>=c<d>e=f",
         {{Id("a", 1, 1), Id("<=", 1, 2), Id("b", 1, 4), Id(">=", 1, 5), Id("c", 1, 7), Id("<", 1, 8),
           Id("d", 1, 9), Id(">", 1, 10), Id("e", 1, 11), Id("=", 1, 12), Id("f", 1, 13)}}},
        {"greater then less", "a><b", {{Id("a", 1, 1), Id(">", 1, 2), Id("<", 1, 3), Id("b", 1, 4)}}},
        {"arithmetic", "(a*b)/c", {{Open(1, 1), Id("a", 1, 2), Id("*", 1, 3), Id("b", 1, 4), Close(1, 5),
                                    Id("/", 1, 6), Id("c", 1, 7)}}},
        {"list", "f(a,b)", {{Id("f", 1, 1), Open(1, 2), Id("a", 1, 3), Comma(1, 4), Id("b", 1, 5), Close(1, 6)}}},
        {"qualified star", "t.*", {{Id("t", 1, 1), Dot(".", 1, 2), Id("*", 1, 3)}}},
        {"unknown characters join the word", "a!=b #x", {{Id("a!", 1, 1), Id("=", 1, 3), Id("b", 1, 4), Id("#x", 1, 6)}}},
    });
}

TEST(Tokenize, CommentsAndLinePositions) {
    RunCases({
        {"line comment touching a word", "abc--comment\ndef", {{Id("abcdef", 1, 1)}}},
        {"block comment touching a word", "a/*x\ny*/b", {{Id("ab", 1, 1)}}},
        {"line comment then token", "a -- x\n  b", {{Id("a", 1, 1), Id("b", 2, 3)}}},
        {"block comment advances lines", "/* 1\n2\n*/ x", {{Id("x", 3, 4)}}},
        {"unterminated block comment", "a /* x", {{Id("a", 1, 1)}}},
        {"line comment at the end", "a --x", {{Id("a", 1, 1)}}},
        {"star slash alone is two tokens", "a*/b", {{Id("a", 1, 1), Id("*", 1, 2), Id("/", 1, 3), Id("b", 1, 4)}}},
        {"comment opener inside its own text", "/*/ x */y", {{Id("y", 1, 9)}}},
        {"carriage return takes no column", "a\r\nb\rc", {{Id("a", 1, 1), Id("b", 2, 1), Id("c", 2, 2)}}},
        {"tab takes one column", "a\tb", {{Id("a", 1, 1), Id("b", 1, 3)}}},
        {"number exponent spans a comment", "1e/**/-5", {{Flt("1e-5", 1, 1)}}},
    });
}

// With IgnoreParams set and no parameter list, a marker comes out as an identifier that keeps its
// colon or question mark. A quoted parameter name loses its quotes but not the colon, and a second
// colon starts a new token, as in ":a:b".
TEST(Tokenize, ParametersWithIgnoreParamsStayIdentifiers) {
    const struct {
        const char* sql;
        std::vector<Tok> tokens;
    } cases[] = {
        {":Year", {Id(":Year", 1, 1)}},
        {"?", {Id("?", 1, 1)}},
        {"?,?", {Id("?", 1, 1), Comma(1, 2), Id("?", 1, 3)}},
        {":a:b", {Id(":a", 1, 1), Id(":b", 1, 3)}},
        {":'tax year'", {Id(":tax year", 1, 1)}},
        {"x=:y", {Id("x", 1, 1), Id("=", 1, 2), Id(":y", 1, 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TVADAdodi lexer(c.sql, true, nullptr);
        // This has to stop the test, since the next line takes element 0 of the statement list,
        // which would not exist if there were no command.
        ASSERT_EQ(lexer.CommandCount(), 1);
        EXPECT_EQ(Statements(lexer)[0], c.tokens);
    }
}

TEST(Tokenize, CreateLeavesThePositionBeforeTheFirstStatement) {
    TVADAdodi lexer("SELECT 1; SELECT 2", false, nullptr);
    EXPECT_EQ(lexer.SQLText(), "SELECT 1; SELECT 2");
    EXPECT_FALSE(lexer.IgnoreParams());
    EXPECT_EQ(lexer.Params(), nullptr);
    // All statements are already tokenised after construction, but none is current yet: -1 lies
    // before command 0. Each command's own token number starts at 0 independently of that.
    EXPECT_EQ(lexer.CurrentCommandNo(), -1);
    for (int32_t i = 0; i < lexer.CommandCount(); ++i) EXPECT_EQ(lexer.Commands(i).CurrentTokenNo, 0);
}

} // namespace
} // namespace zod
