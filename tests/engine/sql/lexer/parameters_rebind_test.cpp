// Re-binding a tokenised text to a new parameter list: the tokens must then
// read exactly what tokenising the text afresh with that list gives, and a
// list that lacks a parameter must raise what the fresh tokenising raises.
#include "engine/sql/lexer/sql_lexer.h"

#include "engine/foundation/core/ezod_exception.h"
#include "tests/engine/sql/lexer/lexer_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zod::testing::parameters_rebind_test {
namespace {

// One parameter: name (empty for "?") and value; monostate is NULL of the
// given type.
struct RebindParam {
    std::string Name;
    std::variant<std::monostate, int32_t, std::string, double> Value;
    uint8_t NullType = bdtString;
};
using RebindList = std::vector<RebindParam>;

void FillRebindList(TZODSQLParams& params, const RebindList& list) {
    params.Clear();
    for (const RebindParam& p : list) {
        TZODSQLParam& target = params.AddParam();
        target.Name = p.Name;
        if (const auto* i = std::get_if<int32_t>(&p.Value)) {
            target.SetAsInteger(*i);
        } else if (const auto* s = std::get_if<std::string>(&p.Value)) {
            target.SetAsString(*s);
        } else if (const auto* d = std::get_if<double>(&p.Value)) {
            target.SetAsDouble(*d);
        } else {
            target.Clear(p.NullType);
        }
    }
}

// What a test compares of a parameter token's value.
std::string RebindValueText(const TToken& token) {
    if (token.ParamValue == nullptr) return "-";
    const TZODVariant& v = *token.ParamValue;
    return std::to_string(v.DataType()) + (v.IsNull() ? ":NULL" : ":" + v.GetAsString());
}

// Every token of every statement with its parameter value, or the error.
struct RebindOutcome {
    std::vector<std::vector<Tok>> Tokens;
    std::vector<std::string> Values;
    std::string Error;
    bool operator==(const RebindOutcome&) const = default;
};

RebindOutcome ReadRebindOutcome(const TVADAdodi& lexer) {
    RebindOutcome out;
    out.Tokens = Statements(lexer);
    for (int32_t i = 0; i < lexer.CommandCount(); ++i)
        for (const TToken& t : lexer.Commands(i).Tokens) out.Values.push_back(RebindValueText(t));
    return out;
}

template <class F>
std::string RebindErrorOf(F&& run) {
    try {
        run();
    } catch (const EZODException& e) {
        return "EZODException " + std::to_string(e.NativeError()) + " " + e.what();
    } catch (const EListError& e) {
        return std::string("EListError ") + e.what();
    }
    return {};
}

TEST(LexerRebind, ReboundTokensReadWhatAFreshTokenisingReads) {
    const RebindList first = {{"A", 1}, {"B", std::string("x")}, {"", 7}, {"", std::string("q")}};
    const struct {
        const char* Sql;
        RebindList Next;
    } cases[] = {
        // Same types, new values.
        {"SELECT * FROM T WHERE A = :A AND B = :b", {{"A", 2}, {"B", std::string("y")}}},
        // Types change: integer to text, text to NULL, to a float.
        {"SELECT * FROM T WHERE A = :A AND B = :B", {{"B", RebindParam{}.Value}, {"A", std::string("abc")}}},
        {"INSERT INTO T VALUES (:A, :B, :A)", {{"A", 2.5}, {"B", 3}}},
        // Positional parameters take the list's items by position.
        {"INSERT INTO T VALUES (?, ?)", {{"", std::string("p")}, {"", RebindParam{}.Value, bdtInteger}}},
        // Positions run on across the statements of a script.
        {"INSERT INTO T VALUES (?); UPDATE T SET A = ? WHERE B = :B",
         {{"", 5}, {"B", std::string("n")}, {"", 6}}},
        // No parameter at all.
        {"SELECT 1 FROM T", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        TZODSQLParams params;
        FillRebindList(params, first);
        auto lexer = std::make_unique<TVADAdodi>(c.Sql, false, &params);
        EXPECT_TRUE(lexer->IsPristine());
        lexer->NextCommand();
        lexer->SetCurrentTokenNo(2);

        TZODSQLParams next;
        FillRebindList(next, c.Next);
        // The first list is gone by the time the values are read.
        params.Clear();
        ASSERT_EQ(RebindErrorOf([&] { lexer->RebindParams(&next); }), "");
        EXPECT_EQ(lexer->CurrentCommandNo(), -1);
        for (int32_t i = 0; i < lexer->CommandCount(); ++i) EXPECT_EQ(lexer->Commands(i).CurrentTokenNo, 0);

        const TVADAdodi fresh(c.Sql, false, &next);
        EXPECT_EQ(ReadRebindOutcome(*lexer), ReadRebindOutcome(fresh));
    }
}

TEST(LexerRebind, AListLackingAParameterRaisesTheFreshError) {
    const RebindList first = {{"A", 1}, {"B", 2}, {"", 3}, {"", 4}};
    const struct {
        const char* Sql;
        RebindList Next;
        bool WithList;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :B", {{"A", 1}}, true},
        {"SELECT * FROM T WHERE A = :A AND B = :B", {{"B", 1}}, true},
        {"INSERT INTO T VALUES (?, ?)", {{"", 1}}, true},
        {"INSERT INTO T VALUES (?, ?)", {}, true},
        {"INSERT INTO T VALUES (?, :A)", {}, false},
        {"INSERT INTO T VALUES (:A, ?)", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        TZODSQLParams params;
        FillRebindList(params, first);
        TVADAdodi lexer(c.Sql, false, &params);
        TZODSQLParams next;
        FillRebindList(next, c.Next);
        const TZODSQLParams* list = c.WithList ? &next : nullptr;
        const std::string fresh = RebindErrorOf([&] { TVADAdodi other(c.Sql, false, list); });
        ASSERT_NE(fresh, "");
        EXPECT_EQ(RebindErrorOf([&] { lexer.RebindParams(list); }), fresh);
    }
}

TEST(LexerRebind, EditingTheStatementsEndsPristine) {
    TToken star;
    star.TokenType = ttIdentifier;
    star.Text = "*";
    const struct {
        const char* Name;
        void (*Edit)(TVADAdodi&, const TToken&);
    } edits[] = {
        {"AddToken", [](TVADAdodi& l, const TToken& t) { l.AddToken(t); }},
        {"InsertToken", [](TVADAdodi& l, const TToken& t) { l.InsertToken(1, t); }},
        {"ReplaceToken", [](TVADAdodi& l, const TToken& t) { l.ReplaceToken(0, t); }},
        {"AddCommand", [](TVADAdodi& l, const TToken&) { l.AddCommand(); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.Name);
        TVADAdodi lexer("DELETE FROM T", false, nullptr);
        lexer.NextCommand();
        ASSERT_TRUE(lexer.IsPristine());
        e.Edit(lexer, star);
        EXPECT_FALSE(lexer.IsPristine());
    }
    // Out-of-range edits change nothing.
    TVADAdodi lexer("DELETE FROM T", false, nullptr);
    lexer.NextCommand();
    lexer.InsertToken(9, star);
    lexer.ReplaceToken(-1, star);
    EXPECT_TRUE(lexer.IsPristine());
    // A lexer built by hand never came from text.
    EXPECT_FALSE(TVADAdodi().IsPristine());
}

} // namespace
} // namespace zod::testing::parameters_rebind_test
