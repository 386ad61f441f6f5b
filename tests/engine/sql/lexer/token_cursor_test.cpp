// The token cursor the parsers walk: statements, current/next/look-ahead,
// reading past the end, saving and restoring the token number, and the
// token lists that statements build or rewrite for themselves.
#include "engine/sql/lexer/sql_lexer.h"

#include "tests/engine/sql/lexer/lexer_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace zod {
namespace {

using testing::Tok;
using testing::ToTok;

TEST(TokenCursor, WalksStatementsAndTokens) {
    TVADAdodi lexer("SELECT a, b FROM t;\nDROP TABLE u", false, nullptr);
    ASSERT_EQ(lexer.CommandCount(), 2);
    TToken t;

    // Before the first statement there is no current token.
    EXPECT_FALSE(lexer.GetCurrentToken(t));
    EXPECT_EQ(t.TokenType, ttNone);
    EXPECT_EQ(lexer.GetCurrentTokenNo(), 0);

    ASSERT_TRUE(lexer.NextCommand());
    EXPECT_EQ(lexer.CurrentCommandNo(), 0);
    ASSERT_TRUE(lexer.GetCurrentToken(t));
    EXPECT_EQ(ToTok(t), (Tok{ttKeyword, "SELECT", 1, 1, kwSELECT}));

    ASSERT_TRUE(lexer.LookAheadToken(t)); // does not move
    EXPECT_EQ(t.Text, "a");
    EXPECT_EQ(lexer.GetCurrentTokenNo(), 0);

    ASSERT_TRUE(lexer.GetNextToken(t));
    EXPECT_EQ(ToTok(t), (Tok{ttIdentifier, "a", 1, 8}));
    EXPECT_EQ(lexer.GetCurrentTokenNo(), 1);
    ASSERT_TRUE(lexer.GetNextToken(t));
    EXPECT_EQ(t.TokenType, ttComma);
    ASSERT_TRUE(lexer.GetNextToken(t));
    ASSERT_TRUE(lexer.GetNextToken(t));
    ASSERT_TRUE(lexer.GetNextToken(t));
    EXPECT_EQ(ToTok(t), (Tok{ttIdentifier, "t", 1, 18}));
    EXPECT_EQ(lexer.GetCurrentTokenNo(), 5);

    // Past the last token: the type says so, the position stays where the
    // last token was (the parsers report "end of command" there).
    EXPECT_FALSE(lexer.LookAheadToken(t));
    EXPECT_EQ(ToTok(t), (Tok{ttNone, "", 1, 18}));
    t.Text = "t";
    EXPECT_FALSE(lexer.GetNextToken(t));
    EXPECT_EQ(ToTok(t), (Tok{ttNone, "", 1, 18}));
    EXPECT_EQ(lexer.GetCurrentTokenNo(), 6);
    t.Text = "kept";
    EXPECT_FALSE(lexer.GetCurrentToken(t));
    EXPECT_EQ(ToTok(t), (Tok{ttNone, "kept", 1, 18}));
    EXPECT_FALSE(lexer.GetNextToken(t));
    EXPECT_EQ(lexer.GetCurrentTokenNo(), 7);

    // The second statement starts at its first token.
    ASSERT_TRUE(lexer.NextCommand());
    EXPECT_EQ(lexer.GetCurrentTokenNo(), 0);
    ASSERT_TRUE(lexer.GetCurrentToken(t));
    EXPECT_EQ(ToTok(t), (Tok{ttKeyword, "DROP", 2, 1, kwDROP}));

    EXPECT_FALSE(lexer.NextCommand());
    EXPECT_FALSE(lexer.NextCommand());
    EXPECT_EQ(lexer.CurrentCommandNo(), 2);
    EXPECT_FALSE(lexer.GetCurrentToken(t));
    EXPECT_FALSE(lexer.LookAheadToken(t));
    EXPECT_FALSE(lexer.SetCurrentTokenNo(0));
}

TEST(TokenCursor, SavedTokenNumberRestoresThePosition) {
    TVADAdodi lexer("a + b * (c - d)", false, nullptr);
    ASSERT_TRUE(lexer.NextCommand());
    TToken t;
    lexer.GetNextToken(t);
    const int32_t saved = lexer.GetCurrentTokenNo();
    ASSERT_EQ(saved, 1);
    while (lexer.GetNextToken(t)) {
    }
    ASSERT_TRUE(lexer.GotoToken(saved, t));
    EXPECT_EQ(ToTok(t), (Tok{ttIdentifier, "+", 1, 3}));
    ASSERT_TRUE(lexer.GetNextToken(t));
    EXPECT_EQ(t.Text, "b");

    const struct {
        int32_t n;
        bool valid;
    } numbers[] = {{0, true}, {8, true}, {9, false}, {-1, false}, {100, false}};
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(lexer.SetCurrentTokenNo(c.n), c.valid);
        EXPECT_EQ(lexer.GetCurrentTokenNo(), c.n);
        EXPECT_EQ(lexer.GetCurrentToken(t), c.valid);
        EXPECT_EQ(lexer.GotoToken(c.n, t), c.valid);
    }
    // From before the first token the look-ahead is the first token.
    lexer.SetCurrentTokenNo(-1);
    ASSERT_TRUE(lexer.LookAheadToken(t));
    EXPECT_EQ(t.Text, "a");
}

TEST(TokenCursor, IsKeywordTestsTheCodeOrAnyKeyword) {
    TToken select;
    select.TokenType = ttKeyword;
    select.KeywordCode = kwSELECT;
    TToken name;
    name.TokenType = ttIdentifier;
    name.Text = "SELECT";
    EXPECT_TRUE(IsKeyword(select, kwSELECT));
    EXPECT_TRUE(IsKeyword(select, AnyKeyword));
    EXPECT_FALSE(IsKeyword(select, kwFROM));
    EXPECT_FALSE(IsKeyword(name, kwSELECT));
    EXPECT_FALSE(IsKeyword(name, AnyKeyword));
}

TEST(TokenCursor, BuiltTokenListKeepsItsOwnParameterValues) {
    TZODSQLParams params;
    TZODSQLParam& p = params.AddParam();
    p.Name = "Id";
    p.Clear(bdtInteger);
    p.SetAsInteger(42);

    TVADAdodi built; // statements built by hand start empty
    EXPECT_EQ(built.CommandCount(), 0);
    {
        auto source = std::make_unique<TVADAdodi>("WHERE Id = :Id", false, &params);
        built.AddCommand();
        EXPECT_EQ(built.CurrentCommandNo(), 0);
        TToken select;
        select.TokenType = ttKeyword;
        select.KeywordCode = kwSELECT;
        select.Text = "SELECT";
        built.AddToken(select);
        EXPECT_EQ(built.GetCurrentTokenNo(), 0);
        for (const TToken& t : source->Commands(0).Tokens) built.AddToken(t);
        EXPECT_EQ(built.GetCurrentTokenNo(), 4);
        EXPECT_NE(built.Commands(0).Tokens.back().ParamValue, source->Commands(0).Tokens.back().ParamValue);
    } // the source lexer and its values are gone
    TToken t;
    ASSERT_TRUE(built.GotoToken(4, t));
    ASSERT_EQ(t.TokenType, ttParam);
    EXPECT_EQ(t.ParamValue->GetAsInteger(), 42);

    // A token added to a lexer without a current statement opens one.
    TVADAdodi fresh;
    fresh.AddToken(t);
    EXPECT_EQ(fresh.CommandCount(), 1);
    EXPECT_EQ(fresh.Commands(0).TokenCount(), 1);
    EXPECT_EQ(fresh.Commands(0).Tokens[0].ParamValue->GetAsInteger(), 42);
}

TEST(TokenCursor, StatementRewritesItsTokensInPlace) {
    // DELETE FROM t WHERE x = 1 becomes SELECT * FROM t WHERE x = 1.
    TVADAdodi lexer("DELETE FROM t WHERE x = 1", false, nullptr);
    ASSERT_TRUE(lexer.NextCommand());
    TToken select = lexer.Commands(0).Tokens[0];
    select.KeywordCode = kwSELECT;
    select.Text = "SELECT";
    lexer.ReplaceToken(0, select);
    TToken star;
    star.TokenType = ttNone;
    star.Text = "*";
    lexer.InsertToken(1, star);
    // Indexes outside the statement change nothing.
    lexer.InsertToken(-1, star);
    lexer.InsertToken(9, star);
    lexer.ReplaceToken(8, star);
    lexer.ReplaceToken(-1, star);

    std::string texts;
    for (const TToken& t : lexer.Commands(0).Tokens) texts += t.Text + " ";
    EXPECT_EQ(texts, "SELECT * FROM t WHERE x = 1 ");
    TToken t;
    ASSERT_TRUE(lexer.GotoToken(0, t));
    EXPECT_TRUE(IsKeyword(t, kwSELECT));
    ASSERT_TRUE(lexer.GetNextToken(t));
    EXPECT_EQ(t.TokenType, ttNone);
    EXPECT_EQ(t.Text, "*");
}

} // namespace
} // namespace zod
