// Default-value expressions: telling an expression from a literal, and the
// parser that field definitions receive (see default_value_parser.h).
#include "engine/sql/expressions/default_value_parser.h"

#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression.h"
#include "engine/foundation/types/value_failures.h"

namespace zod {
namespace {

bool IsFieldNode(const TZODExprNode* node) { return dynamic_cast<const TZODExprNodeField*>(node) != nullptr; }

// The parsed expression of a default value, or nullptr when the value is
// a literal (see IsDefaultValueExpression). A text that does not parse, or
// whose value cannot be computed (TODATE('x', 'YYYY'), 1/0, EXP(1000)), is
// a literal; only what is not about the text (out of memory, a programming
// error) raises.
std::unique_ptr<TZODExpression> ParseDefaultValue(const TZODVariant& value, TZODExpressionEnvironment* environment) {
    if (value.IsNull() || !value.IsString()) return nullptr;
    std::unique_ptr<TZODExpression> parsed;
    const bool completed = RunUnlessValueFailure([&] {
        const std::string text = value.GetAsString();
        auto expression = std::make_unique<TZODExpression>(environment);
        if (!expression->ParseConstantExpression(text)) return;
        TZODExprNode* root = expression->Root();
        if (IsFieldNode(root)) return;
        for (int32_t i = 0; i < root->OperandCount(); ++i)
            if (IsFieldNode(root->Operand(i))) return;
        // An expression unless it evaluates to its own text (123, 'A'B...).
        const TZODVariant* result = expression->GetValue(true);
        if (result->GetAsWideString() == value.GetAsWideString()) return;
        parsed = std::move(expression);
    });
    return completed ? std::move(parsed) : nullptr;
}

} // namespace

bool IsDefaultValueExpression(const TZODVariant& value) { return ParseDefaultValue(value, nullptr) != nullptr; }

TZODExpressionPtr TZODDefaultValueParser::Parse(const TZODVariant& defaultValue) const {
    return ParseDefaultValue(defaultValue, environment_);
}

} // namespace zod
