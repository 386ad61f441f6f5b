// Registry of the hooks through which expression nodes reach the layers
// above them (see expression_bindings.h).
#include "engine/sql/expressions/expression_bindings.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expr_node.h"

namespace zod {
namespace {

// Forwards calls from expression nodes to functions that higher layers install at run time, so the
// nodes need no link to those layers. One function-local static table holds the function pointers
// for the whole process. Each forwarder copies its pointer from the table, raises error 30339 with
// the hook's name if it is null, and otherwise passes its arguments on unchanged. Hooks must
// therefore be installed before the first forwarded call.
TZODExpressionBindingHooks& InstalledHooks() {
    static TZODExpressionBindingHooks hooks;
    return hooks;
}

[[noreturn]] void RaiseNotRegistered(const char* hook) {
    throw EZODException::CreateFmt(30339, "The method '%s' not overrided in class '%s'", hook, "TZODExpression");
}

} // namespace

// Replaces the whole table, so a hook left null in the argument becomes unregistered; passing the
// returned table back restores the earlier state.
TZODExpressionBindingHooks SetExpressionBindingHooks(const TZODExpressionBindingHooks& hooks) {
    // Must be a copy: a reference would show the new hooks after the assignment.
    const TZODExpressionBindingHooks previous = InstalledHooks();
    InstalledHooks() = hooks;
    return previous;
}

const TZODExpressionBindingHooks& ExpressionBindingHooks() { return InstalledHooks(); }

TZODAOColumns* AOColumnsOf(TZODAO* op) {
    // A null operator yields null even when no hook is installed.
    if (op == nullptr) return nullptr;
    const auto hook = InstalledHooks().AOColumns;
    if (hook == nullptr) RaiseNotRegistered("AOColumns");
    return hook(op);
}

std::unique_ptr<TZODAutoIncTable> OpenAutoIncTable(std::string_view sessionName, std::string_view databaseName,
                                                   std::string_view tableName, bool inMemory) {
    const auto hook = InstalledHooks().OpenAutoIncTable;
    if (hook == nullptr) RaiseNotRegistered("OpenAutoIncTable");
    return hook(sessionName, databaseName, tableName, inMemory);
}

void ReadBlobField(TZODCursor& cursor, uint8_t* buffer, int32_t fieldNo, std::string& bytes) {
    const auto hook = InstalledHooks().ReadBlobField;
    if (hook == nullptr) RaiseNotRegistered("ReadBlobField");
    hook(cursor, buffer, fieldNo, bytes);
}

// The caller owns the returned node; a null query reaches the hook unchecked.
std::unique_ptr<TZODExprNode> CreateSubqueryNode(bool oneFieldCheck, TVADAdodi& lexer, TZODExpressionQuery* query,
                                                 bool oneRowCheck) {
    const auto hook = InstalledHooks().CreateSubquery;
    if (hook == nullptr) RaiseNotRegistered("CreateSubquery");
    return hook(oneFieldCheck, lexer, query, oneRowCheck);
}

} // namespace zod
