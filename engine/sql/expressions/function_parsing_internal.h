// Shared pieces of the built-in function parsers (function_parsing.cpp and
// function_parsing_special.cpp). Internal to engine/sql/expressions.
#pragma once

#include "engine/sql/expressions/expr_node.h"
#include "engine/sql/expressions/expression.h"

#include <memory>
#include <string_view>

namespace zod::function_parsing {

inline constexpr std::string_view kArgumentExpected = "Argument expected for function '%s' at line %d, column %d";
inline constexpr std::string_view kStringArgumentExpected =
    "String argument expected for function '%s', but '%s' found at line %d, column %d";
inline constexpr std::string_view kDateFormatExpected =
    "Const DateFormat string expected, but '%s' found at line %d, column %d";

// Raises `code` with a message whose format has two "%s" (`first`, then the
// current token's text) and ends in "at line %d, column %d".
[[noreturn]] void RaiseWithNameAndToken(const TZODExpression& parser, int32_t code, std::string_view format,
                                        std::string_view first);

// Whether the current token is a comma or keyword `keyword`.
bool IsCommaOr(const TZODExpression& parser, int32_t keyword);

// The argument of a string function: a string expression, else the NULL
// literal (so that LENGTH(NULL) is 0 and UPPER(NULL) NULL); nullptr when
// neither starts at the current token.
std::unique_ptr<TZODExprNode> ParseStringArgument(TZODExpression& parser);

// The parsers of function_parsing_special.cpp. Each is called with the
// parser on the function's keyword.
std::unique_ptr<TZODExprNode> ParseCast(TZODExpression& parser);
std::unique_ptr<TZODExprNode> ParseCoalesce(TZODExpression& parser);
std::unique_ptr<TZODExprNode> ParseCase(TZODExpression& parser);
std::unique_ptr<TZODExprNode> ParseMimeToBin(TZODExpression& parser);
std::unique_ptr<TZODExprNode> ParseLastAutoInc(TZODExpression& parser);

} // namespace zod::function_parsing
