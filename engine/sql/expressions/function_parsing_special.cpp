// Parsing of CAST, CASE, COALESCE, MIMETOBIN and LASTAUTOINC (see
// function_parsing.h; the dispatch is in function_parsing.cpp).
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/expressions/expr_node_blob.h"
#include "engine/sql/expressions/expr_node_case.h"
#include "engine/sql/expressions/expr_node_cast.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_system.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/sql/expressions/function_parsing_internal.h"
#include "engine/sql/lexer/reserved_words.h"

#include <memory>
#include <string>
#include <utility>

namespace zod::function_parsing {

// CAST "(" ( NULL any-token | value ( AS | "," ) ) type-name
//      [ "(" sum any-token ] ")"
// The alternative does not match (nullptr, position restored) when "(" or
// the value or the AS/comma after it is missing.
std::unique_ptr<TZODExprNode> ParseCast(TZODExpression& parser) {
    const int32_t start = parser.SavePosition();
    parser.NextToken();
    if (parser.CurrentToken().TokenType != ttOpenParen) {
        parser.RestorePosition(start);
        return nullptr;
    }
    parser.NextToken();
    std::unique_ptr<TZODExprNode> value = parser.ParseNullLiteral();
    const bool nullLiteral = value != nullptr;
    if (nullLiteral) {
        parser.NextToken(); // AS or the comma, taken as it stands
    } else {
        value = parser.ParseValue();
        if (!value || !IsCommaOr(parser, kwAS)) {
            parser.RestorePosition(start);
            return nullptr;
        }
        parser.NextToken();
    }

    const uint8_t target = TypeByName(parser.CurrentToken().Text);
    if (!IsComparableAdvancedType(target))
        throw EZODException::CreateFmt(kErrCastTargetType, "Cannot convert an expression to specified type: '%s'",
                                       GetAdvancedTypeName(target));
    parser.NextToken();

    std::unique_ptr<TZODExprNode> length;
    if (parser.CurrentToken().TokenType == ttOpenParen) {
        parser.NextToken();
        length = parser.ParseSum();
        parser.NextToken(); // the inner closing parenthesis, taken as it stands
    }
    parser.ExpectToken(ttCloseParen, nullLiteral ? kErrCastNullCloseParen : kErrCastCloseParen, ")");
    return std::make_unique<TZODExprNodeCast>(std::move(value), target, std::move(length));
}

// COALESCE "(" value [","] value [","] ... ")"
std::unique_ptr<TZODExprNode> ParseCoalesce(TZODExpression& parser) {
    static constexpr std::string_view kMissing = "COALESCE arguments are missing at line %d, column %d";
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrCoalesceOpenParen, "(");
    auto node = std::make_unique<TZODExprNodeCase>(true);
    while (parser.CurrentToken().TokenType != ttCloseParen) {
        // An argument that does not parse (an empty one between two commas,
        // a token at which no value starts, the end of the text) is missing;
        // reporting it keeps the loop from standing on that token.
        std::unique_ptr<TZODExprNode> argument = parser.ParseValue();
        if (!argument) parser.RaiseAtToken(kErrCoalesceArgumentMissing, kMissing);
        node->AddCoalesceArgument(std::move(argument));
        if (parser.CurrentToken().TokenType == ttComma) parser.NextToken();
    }
    if (node->CoalesceArgumentCount() == 0) parser.RaiseAtToken(kErrCoalesceArgumentMissing, kMissing);
    parser.NextToken();
    return node;
}

namespace {

// The error codes of one CASE form.
struct TCaseCodes {
    int32_t When;            // WHEN missing
    int32_t WhenValue;       // WHEN value (simple) or condition (searched) missing
    int32_t Then;            // THEN missing
    int32_t Result;          // THEN result missing
    int32_t ElseResult;      // ELSE result missing
    int32_t End;             // END missing
    std::string_view WhenValueMessage;
};

constexpr std::string_view kWhenExpression =
    "When Expression for CASE function expected, but '%s' found at line %d, column %d";
constexpr std::string_view kSearchCondition =
    "Search Condition for CASE function expected, but '%s' found at line %d, column %d";
constexpr std::string_view kElseResult =
    "'Else Result Expression' for CASE function expected, but '%s' found at line %d, column %d";

constexpr TCaseCodes kSimpleCase = {kErrSimpleCaseWhen,         kErrSimpleCaseValueExpected,
                                    kErrSimpleCaseThen,         kErrSimpleCaseValueExpected,
                                    kErrSimpleCaseElseExpected, kErrSimpleCaseEnd,
                                    kWhenExpression};
constexpr TCaseCodes kSearchedCase = {kErrSearchedCaseWhen,         kErrSearchedCaseConditionExpected,
                                      kErrSearchedCaseThen,         kErrSearchedCaseResultExpected,
                                      kErrSearchedCaseElseExpected, kErrSearchedCaseEnd,
                                      kSearchCondition};

} // namespace

// CASE [value] WHEN w THEN r [WHEN w THEN r ...] [ELSE e] END
// With a value after CASE the WHEN parts are values (simple form), without
// one conditions (searched form).
std::unique_ptr<TZODExprNode> ParseCase(TZODExpression& parser) {
    parser.NextToken();
    auto node = std::make_unique<TZODExprNodeCase>();
    const bool searched = parser.IsKeywordToken(kwWHEN);
    const TCaseCodes& codes = searched ? kSearchedCase : kSimpleCase;
    if (!searched) {
        std::unique_ptr<TZODExprNode> input = parser.ParseValue();
        if (!input)
            parser.RaiseWithText(kErrCaseInputExpected,
                                 "Input expression for CASE function expected, but '%s' found at line %d, column %d",
                                 parser.CurrentToken().Text);
        node->SetInput(std::move(input));
    }
    do {
        parser.ExpectKeyword(kwWHEN, codes.When, "WHEN");
        std::unique_ptr<TZODExprNode> when = searched ? parser.ParseConditionRule() : parser.ParseValue();
        if (!when) parser.RaiseWithText(codes.WhenValue, codes.WhenValueMessage, parser.CurrentToken().Text);
        parser.ExpectKeyword(kwTHEN, codes.Then, "THEN");
        std::unique_ptr<TZODExprNode> result = parser.ParseValue();
        if (!result) parser.RaiseWithText(codes.Result, kWhenExpression, parser.CurrentToken().Text);
        node->AddWhen(std::move(when), std::move(result));
    } while (parser.IsKeywordToken(kwWHEN));
    if (parser.IsKeywordToken(kwELSE)) {
        parser.NextToken();
        std::unique_ptr<TZODExprNode> elseResult = parser.ParseValue();
        if (!elseResult) parser.RaiseWithText(codes.ElseResult, kElseResult, parser.CurrentToken().Text);
        node->SetElse(std::move(elseResult));
    }
    parser.ExpectKeyword(kwEND, codes.End, "END");
    return node;
}

// MIMETOBIN "(" 'text' ")"
std::unique_ptr<TZODExprNode> ParseMimeToBin(TZODExpression& parser) {
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrMimeToBinOpenParen, "(");
    if (parser.CurrentToken().TokenType != ttString)
        RaiseWithNameAndToken(parser, kErrMimeToBinTextExpected, kStringArgumentExpected, "MimeToBin()");
    TZODVariant text(bdtString);
    text.SetAsString(parser.CurrentToken().Text);
    parser.NextToken();
    parser.ExpectToken(ttCloseParen, kErrMimeToBinCloseParen, ")");
    return std::make_unique<TZODExprNodeBlob>(std::make_unique<TZODExprNodeConst>(text));
}

// LASTAUTOINC "(" table-token [MEMORY] "," field-token ")". The table is
// opened at once through the parsing expression's environment, in its
// session and database, and handed to the node.
std::unique_ptr<TZODExprNode> ParseLastAutoInc(TZODExpression& parser) {
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrLastAutoIncOpenParen, "(");
    const std::string tableName = parser.CurrentToken().Text;
    parser.NextToken();
    bool inMemory = parser.InMemoryAutoInc;
    if (parser.IsKeywordToken(kwMEMORY)) {
        inMemory = true;
        parser.NextToken();
    }
    parser.ExpectToken(ttComma, kErrLastAutoIncComma, ",");
    const std::string fieldName = parser.CurrentToken().Text;
    parser.NextToken();
    parser.ExpectToken(ttCloseParen, kErrLastAutoIncCloseParen, ")");
    std::unique_ptr<TZODAutoIncTable> table = parser.RequireEnvironment("OpenAutoIncTable")
                                                  .OpenAutoIncTable(parser.SessionName, parser.DatabaseName,
                                                                    tableName, inMemory);
    return std::make_unique<TZODExprNodeSystem>(std::move(table), tableName, fieldName, inMemory);
}

} // namespace zod::function_parsing
