// The expression type of the SQL engine as the storage layer sees it: an
// opaque class, and the few operations on it that the SQL engine registers
// here at start-up, so that field definitions (default expressions) and
// cursors (filter and pushed-down conditions) can hold expressions without
// including anything of the layer above.
//
// Thread safety: the hooks are set once, before any table is opened, and
// only read afterwards.
#pragma once

#include <memory>

namespace zod {

class TZODExpression; // defined by the SQL engine
class TZODVariant;

struct TZODExpressionHooks {
    // Answers a new expression parsed from a field's default value when
    // that value is an expression rather than a literal (a non-NULL text
    // that parses as a constant expression whose value, written as text,
    // differs from the text); nullptr for a literal. Errors of the parser
    // are not raised: a default that does not parse is a literal.
    TZODExpression* (*ParseDefaultExpression)(const TZODVariant& defaultValue) = nullptr;
    // Frees an expression made by the SQL engine. Must not throw.
    void (*FreeExpression)(TZODExpression* expression) noexcept = nullptr;
};

// Installs `hooks`, replacing the previous ones; answers the previous ones
// (tests put them back).
TZODExpressionHooks SetExpressionHooks(const TZODExpressionHooks& hooks);

// The installed hooks; both members are nullptr until the SQL engine
// registers itself.
const TZODExpressionHooks& ExpressionHooks();

// Frees expressions through the registered hook. An expression only exists
// when the SQL engine made it, so the hook is then registered; without a
// hook nothing is freed.
struct TZODExpressionDeleter {
    void operator()(TZODExpression* expression) const noexcept;
};

// An owned expression.
using TZODExpressionPtr = std::unique_ptr<TZODExpression, TZODExpressionDeleter>;

} // namespace zod
