// The parameter list and how the lexer binds ":name" and "?" tokens to
// private copies of its values.
#include "engine/sql/lexer/sql_lexer.h"

#include "tests/engine/sql/lexer/lexer_test_support.h"

#include <gtest/gtest.h>

namespace zod {
namespace {

// A list with YEAR = 2024 (INTEGER), Name = 'Smith' (STRING), Empty = NULL
// of type STRING.
class BoundParameters : public ::testing::Test {
protected:
    // Tests refer to these parameters by position as well as by name, so the order is fixed: YEAR
    // is item 0, Name is item 1 and Empty is item 2.
    BoundParameters() {
        TZODSQLParam& year = params.AddParam();
        year.Name = "YEAR";
        year.Clear(bdtInteger);
        year.SetAsInteger(2024);
        TZODSQLParam& name = params.AddParam();
        name.Name = "Name";
        name.Clear(bdtString);
        name.SetAsString("Smith");
        TZODSQLParam& empty = params.AddParam();
        empty.Name = "Empty";
        // No value follows, so the parameter stays NULL but keeps its type; the third "?" of the
        // positional test checks both.
        empty.Clear(bdtString);
    }

    // The only token of a one-token statement.
    static TToken OnlyToken(const TVADAdodi& lexer) {
        // EXPECT is used because ASSERT macros need a void function. With no token at all, at(0)
        // throws instead of reading past the end.
        EXPECT_EQ(lexer.CommandCount(), 1);
        EXPECT_EQ(lexer.Commands(0).TokenCount(), 1);
        return lexer.Commands(0).Tokens.at(0);
    }

    // The framework builds a new fixture for each test, so a test may change or clear the list
    // without affecting the others.
    TZODSQLParams params;
};

TEST_F(BoundParameters, NamedParametersBindByNameIgnoringCase) {
    // text is the name as the SQL spells it, without colon or quotes, and param is the list index
    // it must bind to. For example, :'name' gives the text "name" and binds item 1, whose own Name
    // is "Name".
    const struct {
        const char* sql;
        const char* text;
        int param;
    } cases[] = {
        {":Year", "Year", 0},        {":year", "year", 0},          {":'name'", "name", 1},
        {":\"NAME\"", "NAME", 1},    {":[Name]", "Name", 1},        {":Empty", "Empty", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TVADAdodi lexer(c.sql, false, &params);
        const TToken t = OnlyToken(lexer);
        EXPECT_EQ(t.TokenType, ttParam);
        // AnyKeyword is one past the last table code, so it matches no reserved word.
        EXPECT_EQ(t.KeywordCode, AnyKeyword);
        EXPECT_EQ(t.Text, c.text);
        EXPECT_EQ(t.Line, 1);
        // The position is that of the colon, not of the name after it.
        EXPECT_EQ(t.Column, 1);
        const TZODSQLParam& source = params.Items(c.param);
        ASSERT_NE(t.ParamValue, nullptr);
        EXPECT_NE(t.ParamValue, &source);
        EXPECT_EQ(t.ParamValue->DataType(), source.DataType());
        EXPECT_EQ(t.ParamValue->IsNull(), source.IsNull());
        // Only the type and the NULL flag are compared for :Empty, which has no value to compare.
        if (!source.IsNull()) {
            EXPECT_EQ(t.ParamValue->Compare(source, false, false, false), 0);
        }
    }
}

TEST_F(BoundParameters, BoundValueIsAnIndependentCopy) {
    TVADAdodi lexer("WHERE Name = :Name AND Year = :YEAR", false, &params);
    // Counting from 0, the tokens are WHERE, Name, =, :Name, AND, Year, =, :YEAR, so the
    // parameters are at 3 and 7.
    const TToken name = lexer.Commands(0).Tokens.at(3);
    const TToken year = lexer.Commands(0).Tokens.at(7);
    ASSERT_EQ(name.TokenType, ttParam);
    ASSERT_EQ(year.TokenType, ttParam);
    // The query may change or clear its parameters after tokenising.
    params.Items(1).SetAsString("Jones");
    // Name was changed before this and Year was not, so the two tokens cover both an overwritten
    // and a merely removed source.
    params.Clear();
    EXPECT_EQ(name.ParamValue->GetAsString(), "Smith");
    EXPECT_EQ(year.ParamValue->GetAsInteger(), 2024);
    EXPECT_NE(name.ParamValue->Data(), nullptr);
}

TEST_F(BoundParameters, PositionalParametersBindInOrderAcrossStatements) {
    TVADAdodi lexer("INSERT INTO t VALUES (?, ?);\nSELECT * FROM t WHERE x = ?", false, &params);
    ASSERT_EQ(lexer.CommandCount(), 2);
    const auto& first = lexer.Commands(0).Tokens;
    const auto& second = lexer.Commands(1).Tokens;
    // The semicolon ends the statement without becoming a token; the parentheses and the comma do
    // count, which puts the two parameters at 5 and 7.
    ASSERT_EQ(first.size(), 9u);
    // A positional token gets its text from the running number, not from the Name of the list item
    // it binds.
    EXPECT_EQ(testing::ToTok(first[5]), (testing::Tok{ttParam, "Param1", 1, 23}));
    EXPECT_EQ(testing::ToTok(first[7]), (testing::Tok{ttParam, "Param2", 1, 26}));
    EXPECT_EQ(first[5].ParamValue->GetAsInteger(), 2024);
    EXPECT_EQ(first[7].ParamValue->GetAsString(), "Smith");
    // The numbering continues into the next statement.
    EXPECT_EQ(testing::ToTok(second.back()), (testing::Tok{ttParam, "Param3", 2, 27}));
    EXPECT_TRUE(second.back().ParamValue->IsNull());
    EXPECT_EQ(second.back().ParamValue->DataType(), bdtString);
}

TEST_F(BoundParameters, AQuestionMarkStartsAPositionalParameterWhateverFollows) {
    TVADAdodi lexer("?abc:Year", false, &params);
    const auto& tokens = lexer.Commands(0).Tokens;
    // The letters after "?" are swallowed into the first token and leave no trace in its text; the
    // colon at column 5 starts the next one.
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(testing::ToTok(tokens[0]), (testing::Tok{ttParam, "Param1", 1, 1}));
    EXPECT_EQ(testing::ToTok(tokens[1]), (testing::Tok{ttParam, "Year", 1, 5}));
}

TEST_F(BoundParameters, IgnoreParamsLeavesThemAsIdentifiers) {
    // :Unknown is not in the list, yet nothing is raised, because ignored parameters are not
    // looked up.
    TVADAdodi lexer(":Year ? :Unknown", true, &params);
    const auto& tokens = lexer.Commands(0).Tokens;
    ASSERT_EQ(tokens.size(), 3u);
    for (const TToken& t : tokens) {
        EXPECT_EQ(t.TokenType, ttIdentifier) << t.Text;
        EXPECT_EQ(t.ParamValue, nullptr) << t.Text;
    }
    EXPECT_EQ(tokens[0].Text, ":Year");
    EXPECT_EQ(tokens[1].Text, "?");
}

TEST_F(BoundParameters, BackQuotedNamesAreNeverParameters) {
    // With a null list a real parameter would raise an error, so constructing the lexer already
    // shows that neither name was taken for one.
    TVADAdodi lexer("`:Year` `?`", false, nullptr);
    const auto& tokens = lexer.Commands(0).Tokens;
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(testing::ToTok(tokens[0]), (testing::Tok{ttIdentifier, ":Year", 1, 1}));
    EXPECT_EQ(testing::ToTok(tokens[1]), (testing::Tok{ttIdentifier, "?", 1, 9}));
}

TEST(SQLParams, ListOperations) {
    TZODSQLParams params;
    EXPECT_EQ(params.Count(), 0);
    TZODSQLParam& a = params.AddParam();
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(a.DataType(), bdtUnknown);
    EXPECT_EQ(a.Name, "");
    a.Name = "Amount";
    // Duplicate names are accepted, even when they differ only in case.
    params.AddParam().Name = "AMOUNT";
    params.AddParam().Name = "\xE9t\xE9"; // "été" in Windows-1252
    EXPECT_EQ(params.Count(), 3);
    // The reference from the first AddParam must stay valid while more parameters are added.
    EXPECT_EQ(&params.Items(0), &a);

    // The first match wins; names compare upper-cased, 1252 letters too.
    EXPECT_EQ(params.FindParam("amount"), &params.Items(0));
    EXPECT_EQ(params.FindParam("\xC9T\xC9"), &params.Items(2));
    EXPECT_EQ(params.FindParam("Amounts"), nullptr);
    EXPECT_EQ(params.FindParam(""), nullptr);

    // With three items the valid indexes are 0 to 2, so these are the nearest bad ones on each
    // side.
    for (int32_t bad : {-1, 3}) {
        try {
            params.Items(bad);
            ADD_FAILURE() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
    params.Clear();
    EXPECT_EQ(params.Count(), 0);
    EXPECT_EQ(params.FindParam("Amount"), nullptr);
}

} // namespace
} // namespace zod
