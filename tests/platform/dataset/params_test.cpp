// SQL parameters: finding ":name" in SQL text, and parameter values.
#include "platform/dataset/params.h"

#include "platform/base/component.h"
#include "platform/dataset/database_error.h"
#include "platform/dataset/variant_values.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks how SQL text is turned into a parameter list and how parameters hold typed values.
// ParseSQL returns the text with a "?" for every parameter it finds and, if asked, builds the
// list; the table of cases compares both results. The other tests then fill parameters directly,
// look them up by name, and carry values from one list to another.
struct ParseCase {
    const char* sql;
    const char* parsed;
    std::vector<std::string> names;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.sql; }

class ParseSqlTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSqlTest, FindsParametersOutsideQuotes) {
    const ParseCase& c = GetParam();
    TParams params;
    EXPECT_EQ(params.ParseSQL(c.sql, true), c.parsed);
    std::vector<std::string> names;
    for (const auto& p : params) names.push_back(p->Name());
    EXPECT_EQ(names, c.names);
    for (const auto& p : params) {
        EXPECT_EQ(p->ParamType(), ptInput);
        EXPECT_EQ(p->DataType(), ftUnknown);
        EXPECT_TRUE(p->IsNull());
    }
}

// Names are compared without case, so :x and :X share one entry although each leaves its own "?".
// A doubled colon becomes a single literal one, and a colon followed by a space stays as it is.
// Text in any of the three quote styles is copied unchanged, even when the closing quote is
// absent, while a quoted name after a colon may contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseSqlTest,
    ::testing::Values(
        ParseCase{"SELECT * FROM T WHERE A = :A AND B > :B", "SELECT * FROM T WHERE A = ? AND B > ?", {"A", "B"}},
        ParseCase{"UPDATE T SET X=:x WHERE Y=:Y AND Z=:X", "UPDATE T SET X=? WHERE Y=? AND Z=?", {"x", "Y"}},
        ParseCase{"SELECT ':no' FROM T WHERE N = :yes", "SELECT ':no' FROM T WHERE N = ?", {"yes"}},
        ParseCase{"SELECT \":\" , 'it''s :x' , `a:b` FROM T", "SELECT \":\" , 'it''s :x' , `a:b` FROM T", {}},
        ParseCase{"SELECT a::b, :p1,:p_2) FROM T", "SELECT a:b, ?,?) FROM T", {"p1", "p_2"}},
        ParseCase{"WHERE X = :\"my name\" OR Y=:T.Col", "WHERE X = ? OR Y=?", {"my name", "T.Col"}},
        ParseCase{"SELECT 1 : 2, 'open", "SELECT 1 : 2, 'open", {}},
        ParseCase{"", "", {}}));

TEST(ParseSql, WithoutCreateKeepsTheList) {
    TParams params;
    params.CreateParam(ftInteger, "Keep");
    // The text is still converted when the list is left alone, so the number of "?" and the number
    // of parameters can differ.
    EXPECT_EQ(params.ParseSQL("WHERE A=:A", false), "WHERE A=?");
    ASSERT_EQ(params.Count(), 1);
    EXPECT_EQ(params[0].Name(), "Keep");
}

TEST(Params, TypedValuesAndConversions) {
    TParams params;
    TParam& p = params.CreateParam(ftUnknown, "Amount");
    p.SetAsCurrency(123450);
    EXPECT_EQ(p.DataType(), ftCurrency);
    EXPECT_TRUE(p.Bound());
    EXPECT_EQ(p.AsString(), "12.345");
    EXPECT_EQ(p.AsCurrency(), 123450);
    // A typed setter replaces the data type along with the value, so the currency parameter
    // becomes a string that still converts to 42.
    p.SetAsString("42");
    EXPECT_EQ(p.DataType(), ftString);
    EXPECT_EQ(p.AsInteger(), 42);
    p.SetAsBoolean(true);
    EXPECT_EQ(p.AsString(), "True");
    p.Clear();
    EXPECT_TRUE(p.IsNull());
    // Clear drops the value but keeps the type of the last setter.
    EXPECT_EQ(p.DataType(), ftBoolean);
    EXPECT_EQ(p.AsString(), "");
    // Unlike a null field, which reads as 0, a null parameter raises here.
    EXPECT_THROW(p.AsInteger(), EVariantError);
    // An untyped parameter takes the type of its first value.
    TParam& q = params.CreateParam(ftUnknown, "Q");
    q.SetValue(Variant::FromDouble(1.5));
    EXPECT_EQ(q.DataType(), ftFloat);
    // SetValue leaves a known type alone, even for a value of another kind.
    q.SetValue(Variant::FromString("x"));
    EXPECT_EQ(q.DataType(), ftFloat);
}

TEST(Params, ByNameAssignAndAssignValues) {
    TComponent owner;
    owner.SetName("Query1");
    TParams params(&owner);
    params.ParseSQL("WHERE A=:A AND B=:B", true);
    params.ParamByName("a").SetAsInteger(1);
    try {
        params.ParamByName("C");
        FAIL();
    } catch (const EDatabaseError& e) {
        // The owner's name is put in front of the message.
        EXPECT_STREQ(e.what(), "Query1: Parameter 'C' not found");
    }
    TParams other;
    other.ParseSQL("WHERE B=:B AND C=:C", true);
    other.ParamByName("B").SetAsString("b");
    other.ParamByName("C").SetAsString("c");
    // Matches by name: B is filled, A keeps its 1 because the source has no A, and C is not added.
    params.AssignValues(other);
    EXPECT_EQ(params.ParamByName("A").AsInteger(), 1);
    EXPECT_EQ(params.ParamByName("B").AsString(), "b");
    EXPECT_EQ(params.FindParam("C"), nullptr);
    TParams copy;
    copy.Assign(params);
    EXPECT_TRUE(copy.IsEqual(params));
    // Changing the copy must not reach the source, or the two would still be equal.
    copy[0].SetAsInteger(2);
    EXPECT_FALSE(copy.IsEqual(params));
}

} // namespace
} // namespace platform
