// What parsing takes from the expression's environment: subquery nodes made
// by the statement layer (here a fake that answers from a list of values)
// for IN, EXISTS, scalar and quantified subqueries, with the checks each
// position asks for and the enclosing query; and the engine error of an
// expression made without an environment. LASTAUTOINC's use of the
// environment is tested with the function (function_system_blob_test.cpp).
#include "engine/sql/expressions/expression.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "engine/sql/expressions/subquery_node.h"
#include "tests/engine/sql/expressions/expr_test_table.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {
namespace expression_environment_test {
namespace {

using testing::TestTable;
using zod::testing::EngineErrorMessage;

// A subquery whose result is one column of integers.
class FakeSubquery : public TZODExprNodeSubquery {
public:
    FakeSubquery(bool oneFieldCheck, bool oneRowCheck, std::vector<int32_t> rows, TZODExpressionQuery* query)
        : TZODExprNodeSubquery(oneFieldCheck, oneRowCheck), Rows(std::move(rows)), Query(query) {}

    TZODVariant& GetValue() override {
        Value.Clear(bdtInteger);
        if (!Rows.empty()) Value.SetAsInteger(Rows.front());
        return Value;
    }
    bool Exists() override { return !Rows.empty(); }
    bool Contains(const TZODVariant& value) override {
        return !value.IsNull() && std::find(Rows.begin(), Rows.end(), value.GetAsInteger()) != Rows.end();
    }
    bool CompareQuantified(uint8_t op, uint8_t quantifier, const TZODVariant& value) override {
        // Only "=" is needed here: ANY is membership, ALL that every row is equal.
        if (op != eoEqual || Rows.empty()) return false;
        if (quantifier == TZODExprNodeComparison::kQuantifierAny) return Contains(value);
        return std::all_of(Rows.begin(), Rows.end(), [&](int32_t row) { return row == value.GetAsInteger(); });
    }

    const std::vector<int32_t> Rows;
    TZODExpressionQuery* const Query;
};

// The statement layer as parsing sees it: a subquery skips the statement's
// tokens up to the parenthesis that closes it and answers Rows.
class FakeStatements : public TZODExpressionEnvironment {
public:
    std::unique_ptr<TZODAutoIncTable> OpenAutoIncTable(std::string_view, std::string_view, std::string_view,
                                                       bool) override {
        throw EZODException(30339, "no table expected");
    }
    std::unique_ptr<TZODExprNodeSubquery> CreateSubquery(bool oneFieldCheck, TVADAdodi& lexer,
                                                         TZODExpressionQuery* query, bool oneRowCheck) override {
        TToken token;
        int32_t depth = 0;
        while (lexer.GetCurrentToken(token)) {
            if (token.TokenType == ttOpenParen) ++depth;
            if (token.TokenType == ttCloseParen && depth-- == 0) break;
            lexer.GetNextToken(token);
        }
        return std::make_unique<FakeSubquery>(oneFieldCheck, oneRowCheck, Rows, query);
    }

    std::vector<int32_t> Rows;
};

struct FakeQuery : TZODExpressionQuery {
    std::string GetDatabaseName() const override { return "DB1"; }
    std::string GetSessionName() const override { return "S1"; }
};

const FakeSubquery* FindSubquery(const TZODExprNode* node) {
    if (node == nullptr) return nullptr;
    if (const auto* subquery = dynamic_cast<const FakeSubquery*>(node)) return subquery;
    for (int32_t i = 0; i < node->OperandCount(); ++i)
        if (const FakeSubquery* found = FindSubquery(node->Operand(i))) return found;
    return nullptr;
}

std::unique_ptr<TZODExpression> ParseCondition(std::string_view text, TZODExpressionEnvironment* environment,
                                               TZODExpressionQuery* query) {
    TVADAdodi lexer(text, false, nullptr);
    lexer.NextCommand();
    auto expression = std::make_unique<TZODExpression>(environment);
    expression->ParseCondition(query, lexer);
    return expression;
}

TEST(ExpressionEnvironment, SubqueriesAreMadeByTheEnvironment) {
    struct Case {
        const char* text;
        std::vector<int32_t> rows;
        bool result; // on the record with ID 1
        bool oneFieldCheck;
        bool oneRowCheck;
    };
    const Case cases[] = {
        {"ID IN (SELECT X FROM T)", {2, 1}, true, true, false},
        {"ID IN (SELECT X FROM T WHERE Y IN (4, 5))", {2}, false, true, false},
        {"ID NOT IN (SELECT X FROM T)", {2}, true, true, false},
        {"EXISTS (SELECT * FROM T)", {}, false, false, false},
        {"EXISTS ((SELECT * FROM T))", {7}, true, false, false},
        {"ID = (SELECT MAX(X) FROM T)", {1}, true, true, true},
        {"ID < (SELECT MAX(X) FROM T) AND Qty = 3", {2}, true, true, true},
        {"ID = ANY (SELECT X FROM T)", {3, 1}, true, true, false},
        {"ID = ALL (SELECT X FROM T)", {1, 2}, false, true, false},
    };
    TestTable table;
    table.Load(testing::FullRow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakeStatements statements;
        statements.Rows = c.rows;
        FakeQuery query;
        std::unique_ptr<TZODExpression> expression = ParseCondition(c.text, &statements, &query);
        const FakeSubquery* subquery = FindSubquery(expression->Root());
        ASSERT_NE(subquery, nullptr);
        EXPECT_EQ(subquery->OneFieldCheck, c.oneFieldCheck);
        EXPECT_EQ(subquery->OneRowCheck, c.oneRowCheck);
        EXPECT_EQ(subquery->Query, &query);
        expression->BindToCursor(&table.Cursor, nullptr, nullptr);
        EXPECT_EQ(expression->GetBooleanResult(), c.result);
    }
}

TEST(ExpressionEnvironment, TextThatNeedsOneRaisesWithoutIt) {
    const char* const texts[] = {
        "ID IN (SELECT X FROM T)",
        "EXISTS (SELECT * FROM T)",
        "ID = (SELECT MAX(X) FROM T)",
    };
    for (const char* text : texts) {
        EXPECT_EQ(EngineErrorMessage([&] { ParseCondition(text, nullptr, nullptr); }),
                  "The method 'CreateSubquery' not overrided in class 'TZODExpression' - Native error: 30339")
            << text;
    }
    // Text without subqueries or tables parses without an environment.
    EXPECT_NE(ParseCondition("ID IN (1, 2)", nullptr, nullptr)->Root(), nullptr);
}

} // namespace
} // namespace expression_environment_test
} // namespace zod
