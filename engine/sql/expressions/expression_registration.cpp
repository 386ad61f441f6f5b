// Default-value expressions and the registration of this library's hooks
// with the storage layer (field definitions and cursors hold expressions
// without knowing their class).
#include "engine/sql/expressions/expression.h"

#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "engine/storage/cursor/cursor_hooks.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/expression_hooks.h"

namespace zod {
namespace {

bool IsFieldNode(const TZODExprNode* node) { return dynamic_cast<const TZODExprNodeField*>(node) != nullptr; }

// The parsed expression of a default value, or nullptr when the value is
// a literal (see IsDefaultValueExpression). Never raises.
std::unique_ptr<TZODExpression> ParseDefaultValue(const TZODVariant& value) noexcept {
    try {
        if (value.IsNull() || !value.IsString()) return nullptr;
        const std::string text = value.GetAsString();
        auto expression = std::make_unique<TZODExpression>();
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

TZODExpression* ParseDefaultExpressionHook(const TZODVariant& defaultValue) {
    return ParseDefaultValue(defaultValue).release();
}

void FreeExpressionHook(TZODExpression* expression) noexcept { std::unique_ptr<TZODExpression> owned(expression); }

void BindExpressionToCursorHook(TZODExpression& expression, TZODCursor& cursor, TZODAO* outerOperator,
                                TZODCursor* outerCursor) {
    expression.BindToCursor(&cursor, AOColumnsOf(outerOperator), outerCursor);
}

} // namespace

bool IsDefaultValueExpression(const TZODVariant& value) { return ParseDefaultValue(value) != nullptr; }

void RegisterExpressionHooks() {
    TZODExpressionHooks expressionHooks;
    expressionHooks.ParseDefaultExpression = ParseDefaultExpressionHook;
    expressionHooks.FreeExpression = FreeExpressionHook;
    SetExpressionHooks(expressionHooks);

    TZODCursorHooks cursorHooks = CursorHooks();
    cursorHooks.BindExpressionToCursor = BindExpressionToCursorHook;
    SetCursorHooks(cursorHooks);
}

} // namespace zod
