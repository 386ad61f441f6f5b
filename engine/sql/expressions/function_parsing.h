// Parsing of the built-in SQL functions inside an expression: numeric, string,
// CAST, CASE/COALESCE, MIMETOBIN, LASTAUTOINC/ROWNUM and the date functions.
// Called by the expression parser (TZODExpression) at the grammar positions
// where a function may stand; the parser decides which function keywords
// each position accepts. Single-threaded: runs on the parser's thread.
#pragma once

namespace zod {

class TZODExpression;
class TZODExprNode;

// Parses the built-in function call that starts at the parser's current
// token. Returns the new node (owned by the caller) with the parser on the
// token after the call. Returns nullptr, with the parser's position
// unchanged, when the current token is not a function keyword, or when it is
// CAST not followed by a well-formed "( value AS type" (the alternative does
// not match). Raises zod::EZODException with the function's syntax error
// (code and message as each function states, ending "at line %d, column %d")
// when the call is malformed after its keyword, 30077 "Cannot convert an
// expression to specified type: '%s'" for a CAST target that is unknown or
// not comparable, and the errors of LASTAUTOINC's table (30337 "Field '%s'
// not found", 30339 in an expression made without an environment). Nodes
// built before an error are freed.
TZODExprNode* ParseFunctionCall(TZODExpression& parser);

} // namespace zod
