// Registry of the SQL engine's expression operations (see expression_hooks.h).
#include "engine/storage/metadata/expression_hooks.h"

namespace zod {
namespace {

// The function-local static is built on first use, so it exists with both hooks nullptr whenever
// registration happens to run.
TZODExpressionHooks& InstalledHooks() {
    static TZODExpressionHooks hooks;
    return hooks;
}

} // namespace

TZODExpressionHooks SetExpressionHooks(const TZODExpressionHooks& hooks) {
    const TZODExpressionHooks previous = InstalledHooks();
    InstalledHooks() = hooks;
    return previous;
}

const TZODExpressionHooks& ExpressionHooks() { return InstalledHooks(); }

// The hook is looked up at the moment of freeing, not when the expression was made: replaced hooks
// also free older expressions.
void TZODExpressionDeleter::operator()(TZODExpression* expression) const noexcept {
    if (expression != nullptr && InstalledHooks().FreeExpression != nullptr) InstalledHooks().FreeExpression(expression);
}

} // namespace zod
