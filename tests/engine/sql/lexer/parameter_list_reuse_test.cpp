// The parameter list keeps the parameters Clear takes out and hands them
// out again: each must come back as a new one would be (NULL, no type, no
// buffer, no name), whatever it held, and the lexer must bind the list's
// new values.
#include "engine/sql/lexer/sql_lexer.h"
#include "engine/sql/lexer/sql_params.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zod {
namespace {

void ExpectLikeNew(const TZODSQLParam& param) {
    const TZODSQLParam fresh;
    EXPECT_EQ(param.Name, fresh.Name);
    EXPECT_EQ(param.DataType(), fresh.DataType());
    EXPECT_EQ(param.NullFlag(), fresh.NullFlag());
    EXPECT_EQ(param.DataSize(), fresh.DataSize());
    EXPECT_EQ(param.Data(), nullptr);
    EXPECT_FALSE(param.BufferBorrowed());
    EXPECT_TRUE(param.IsNull());
}

TEST(ParameterListReuse, ClearedParametersComeBackAsNewOnes) {
    static const char kBorrowed[] = "borrowed";
    const std::vector<std::function<void(TZODSQLParam&)>> fills = {
        [](TZODSQLParam& p) { p.SetAsInteger(7); },
        [](TZODSQLParam& p) { p.SetAsString("some text"); },
        [](TZODSQLParam& p) { p.Clear(bdtFloat); },
        [](TZODSQLParam& p) { p.SetBuffer(kBorrowed, sizeof kBorrowed, false, bdtBlob); },
        [](TZODSQLParam& p) { p.SetAsBoolean(true); },
    };
    TZODSQLParams params;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Fewer, then more parameters than the round before.
        const size_t count = round == 1 ? 2 : fills.size();
        for (size_t i = 0; i < count; ++i) {
            TZODSQLParam& param = params.AddParam();
            ExpectLikeNew(param);
            param.Name = "P" + std::to_string(i);
            fills[i](param);
        }
        EXPECT_EQ(params.Count(), static_cast<int32_t>(count));
        EXPECT_EQ(params.FindParam("p1"), &params.Items(1));
        params.Clear();
        EXPECT_EQ(params.Count(), 0);
        EXPECT_EQ(params.FindParam("P0"), nullptr);
        EXPECT_THROW(params.Items(0), EListError);
    }
}

TEST(ParameterListReuse, LexerBindsTheRefilledList) {
    TZODSQLParams params;
    params.AddParam().SetAsInteger(1);
    TZODSQLParam& named = params.AddParam();
    named.Name = "N";
    named.SetAsString("first");
    TVADAdodi lexer("SELECT ? , :N", false, &params);

    params.Clear();
    params.AddParam().SetAsString("second");
    TZODSQLParam& renamed = params.AddParam();
    renamed.Name = "N";
    renamed.SetAsInteger(42);
    lexer.RebindParams(&params);
    std::vector<const TZODVariant*> values;
    for (const TToken& token : lexer.Commands(0).Tokens)
        if (token.TokenType == ttParam) values.push_back(token.ParamValue);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]->GetAsString(), "second");
    EXPECT_EQ(values[1]->DataType(), bdtInteger);
    EXPECT_EQ(values[1]->GetAsInteger(), 42);

    // An emptied list has no value for "?".
    params.Clear();
    EXPECT_THROW(lexer.RebindParams(&params), EListError);
}

} // namespace
} // namespace zod
