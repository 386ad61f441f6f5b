// Default-value expressions: telling an expression from a literal, and the
// parser that field definitions receive (see default_value_parser.h).
#include "engine/sql/expressions/default_value_parser.h"

#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression.h"

namespace zod {
namespace {

bool IsFieldNode(const TZODExprNode* node) { return dynamic_cast<const TZODExprNodeField*>(node) != nullptr; }

// The parsed expression of a default value, or nullptr when the value is
// a literal (see IsDefaultValueExpression). Never raises.
std::unique_ptr<TZODExpression> ParseDefaultValue(const TZODVariant& value,
                                                  TZODExpressionEnvironment* environment) noexcept {
    try {
        if (value.IsNull() || !value.IsString()) return nullptr;
        const std::string text = value.GetAsString();
        auto expression = std::make_unique<TZODExpression>(environment);
        if (!expression->ParseConstantExpression(text)) return nullptr;
        TZODExprNode* root = expression->Root();
        if (IsFieldNode(root)) return nullptr;
        for (int32_t i = 0; i < root->OperandCount(); ++i)
            if (IsFieldNode(root->Operand(i))) return nullptr;
        // An expression unless it evaluates to its own text (123, 'A'B...).
        const TZODVariant* result = expression->GetValue(true);
        if (result->GetAsWideString() == value.GetAsWideString()) return nullptr;
        return expression;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

bool IsDefaultValueExpression(const TZODVariant& value) { return ParseDefaultValue(value, nullptr) != nullptr; }

TZODExpressionPtr TZODDefaultValueParser::Parse(const TZODVariant& defaultValue) const {
    return ParseDefaultValue(defaultValue, environment_);
}

} // namespace zod
