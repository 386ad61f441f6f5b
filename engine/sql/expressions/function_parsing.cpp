// Parsing of the built-in SQL functions (see function_parsing.h): the
// dispatch on the function's keyword and the numeric, string and date
// functions. CAST, CASE, COALESCE, MIMETOBIN and LASTAUTOINC are in
// function_parsing_special.cpp.
#include "engine/sql/expressions/function_parsing.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_date_function.h"
#include "engine/sql/expressions/expr_node_numeric_function.h"
#include "engine/sql/expressions/expr_node_system.h"
#include "engine/sql/expressions/expr_node_text_function.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/sql/expressions/function_parsing_internal.h"
#include "engine/sql/lexer/reserved_words.h"

namespace zod {

namespace function_parsing {

// Turns a built-in function call in SQL text into an expression node. ParseFunctionCall hands the
// current keyword's code to ParseKeywordFunction, which picks the parser for that function. Each
// parser steps over the keyword, checks the punctuation and gets its operands from TZODExpression,
// directly or through ParseStringArgument. The token position inside the TZODExpression is the
// state they share, so the order of the NextToken, Expect and Parse calls is the grammar itself.
// Syntax errors leave as exceptions, and the unique_ptr locals then free the operands built so
// far.
void RaiseWithNameAndToken(const TZODExpression& parser, int32_t code, std::string_view format,
                           std::string_view first) {
    // The message quotes the current token and its position, so a caller has to raise before
    // stepping past the token it wants reported.
    const TToken& token = parser.CurrentToken();
    throw EZODException::CreateFmt(code, format, first, token.Text, token.Line, token.Column);
}

// Only looks at the token. A caller that gets true still has to call NextToken before it parses
// the next argument.
bool IsCommaOr(const TZODExpression& parser, int32_t keyword) {
    return parser.CurrentToken().TokenType == ttComma || parser.IsKeywordToken(keyword);
}

std::unique_ptr<TZODExprNode> ParseStringArgument(TZODExpression& parser) {
    // The string expression is tried first. The NULL fallback relies on the failed attempt leaving
    // the parser on the same token.
    if (std::unique_ptr<TZODExprNode> node = parser.ParseStringExpression()) return node;
    return parser.ParseNullLiteral();
}

} // namespace function_parsing

namespace {

using namespace function_parsing;

// ---- Numeric functions.

// ABS ... SQRT but POWER and ROUND: "(" sum ")".
std::unique_ptr<TZODExprNode> ParseOneArgumentNumeric(TZODExpression& parser, uint8_t op) {
    // The name is looked up from op, so one parser can serve functions that differ only in their
    // operator and still name the right one in the error.
    const std::string_view name = TZODExprNodeNumericFunction::FunctionName(op);
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrNumericFunctionOpenParen, "(");
    std::unique_ptr<TZODExprNode> argument = parser.ParseSum();
    // Tested before the closing parenthesis, so a call without an argument is reported by function
    // name and not as a parenthesis error.
    if (!argument) parser.RaiseWithText(kErrNumericFunctionArgumentExpected, kArgumentExpected, name);
    parser.ExpectToken(ttCloseParen, kErrNumericFunctionCloseParen, ")");
    return std::make_unique<TZODExprNodeNumericFunction>(op, std::move(argument));
}

// POWER "(" sum "," sum ")".
std::unique_ptr<TZODExprNode> ParsePower(TZODExpression& parser) {
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrPowerOpenParen, "(");
    std::unique_ptr<TZODExprNode> base = parser.ParseSum();
    if (!base) parser.RaiseWithText(kErrPowerBaseExpected, kArgumentExpected, "POWER");
    // This check only looks at the token, unlike ExpectToken, so the comma is stepped over
    // separately below.
    if (parser.CurrentToken().TokenType != ttComma)
        parser.RaiseAtToken(kErrPowerComma, "comma (\",\") expected but not found at line %d, column %d");
    parser.NextToken();
    std::unique_ptr<TZODExprNode> exponent = parser.ParseSum();
    if (!exponent) parser.RaiseWithText(kErrPowerExponentExpected, kArgumentExpected, "POWER");
    parser.ExpectToken(ttCloseParen, kErrPowerCloseParen, ")");
    // Operand order carries the meaning: base first, exponent second.
    return std::make_unique<TZODExprNodeNumericFunction>(eoPower, std::move(base), std::move(exponent));
}

// ROUND "(" sum [ "," sum [ "," mode-keyword ] ] ")". The mode keyword is
// kept as an INTEGER constant holding its keyword code.
std::unique_ptr<TZODExprNode> ParseRound(TZODExpression& parser) {
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrRoundOpenParen, "(");
    std::unique_ptr<TZODExprNode> number = parser.ParseSum();
    if (!number) parser.RaiseWithText(kErrRoundNumberExpected, kArgumentExpected, "ROUND");
    // The node starts with the number alone, and the optional parts are appended in the order
    // written. ROUND(x) ends with one operand, ROUND(x, 2) with two, and a call with a mode
    // keyword with three, so an operand's place tells what it is.
    auto node = std::make_unique<TZODExprNodeNumericFunction>(eoRound, std::move(number));
    if (parser.CurrentToken().TokenType == ttComma) {
        parser.NextToken();
        std::unique_ptr<TZODExprNode> digits = parser.ParseSum();
        if (!digits) parser.RaiseWithText(kErrRoundDigitsExpected, kArgumentExpected, "ROUND");
        node->AddOperand(std::move(digits));
        // Nested in the digits branch because a mode is accepted only after digits; it can't be
        // given as the second argument.
        if (parser.CurrentToken().TokenType == ttComma) {
            parser.NextToken();
            const TToken& mode = parser.CurrentToken();
            // Only the nine mode words name a rounding mode; any other token,
            // keyword or not, is refused.
            if (mode.TokenType != ttKeyword || !TZODExprNodeNumericFunction::IsRoundingModeKeyword(mode.KeywordCode))
                parser.RaiseWithText(kErrRoundModeExpected, kArgumentExpected, "ROUND");
            TZODVariant code(bdtInteger);
            // The code is copied into the constant while the parser is still on the mode word;
            // NextToken follows only after that.
            code.SetAsInteger(mode.KeywordCode);
            node->AddOperand(std::make_unique<TZODExprNodeConst>(code));
            parser.NextToken();
        }
    }
    // All three forms meet here, so a token that is neither a comma nor part of an argument fails
    // as a missing parenthesis.
    parser.ExpectToken(ttCloseParen, kErrRoundCloseParen, ")");
    return node;
}

// ---- String functions.

// UPPER ... RTRIM "(" string-expression ")". The closing parenthesis is
// checked before the argument, so a missing argument is reported at the
// token after the parenthesis.
std::unique_ptr<TZODExprNode> ParseCaseOrTrim(TZODExpression& parser, uint8_t op) {
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrCaseOrTrimOpenParen, "(");
    std::unique_ptr<TZODExprNode> argument = ParseStringArgument(parser);
    // When no argument was found, this check passes only for an empty pair, as in UPPER(). Any
    // other token there raises the parenthesis error, so the argument error below is left with the
    // empty pair alone.
    parser.ExpectToken(ttCloseParen, kErrCaseOrTrimCloseParen, ")");
    if (!argument)
        RaiseWithNameAndToken(parser, kErrCaseOrTrimArgumentExpected, kStringArgumentExpected, OperatorName(op));
    return std::make_unique<TZODExprNodeTextFunction>(op, std::move(argument));
}

// LENGTH "(" string-expression ")".
std::unique_ptr<TZODExprNode> ParseLength(TZODExpression& parser) {
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrLengthOpenParen, "(");
    std::unique_ptr<TZODExprNode> argument = ParseStringArgument(parser);
    // Here the argument is tested first, in contrast to ParseCaseOrTrim, so LENGTH() is reported
    // while the parser still stands on the closing parenthesis.
    if (!argument) parser.RaiseWithText(kErrLengthArgumentExpected, kArgumentExpected, "LENGTH");
    parser.ExpectToken(ttCloseParen, kErrLengthCloseParen, ")");
    return std::make_unique<TZODExprNodeTextFunction>(eoLength, std::move(argument));
}

// POS | POSITION "(" string-expression ( "," | IN ) string-expression ")".
std::unique_ptr<TZODExprNode> ParsePosition(TZODExpression& parser) {
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrPosOpenParen, "(");
    std::unique_ptr<TZODExprNode> sub = ParseStringArgument(parser);
    // Both spellings of the keyword arrive here, and an error in either is reported under the name
    // POS.
    if (!sub) parser.RaiseWithText(kErrPosSubstringExpected, kArgumentExpected, "POS");
    // The text has no outer quotes of its own, which suits a message that puts quotes around it:
    // ',' or 'IN'.
    if (!IsCommaOr(parser, kwIN)) parser.RaiseTokenExpected(kErrPosSeparator, ",' or 'IN");
    parser.NextToken();
    std::unique_ptr<TZODExprNode> text = ParseStringArgument(parser);
    if (!text) parser.RaiseWithText(kErrPosTextExpected, kArgumentExpected, "POS");
    parser.ExpectToken(ttCloseParen, kErrPosCloseParen, ")");
    // The substring is the first operand and the searched text the second. POS('b', 'abc') and
    // POSITION('b' IN 'abc') build the same node.
    return std::make_unique<TZODExprNodeTextFunction>(eoPos, std::move(sub), std::move(text));
}

// SUBSTRING "(" string-expression ( FROM | "," ) sum [ ( FOR | "," ) sum ] ")".
std::unique_ptr<TZODExprNode> ParseSubstring(TZODExpression& parser) {
    const std::string_view name = OperatorName(eoSubstring);
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrSubstringOpenParen, "(");
    std::unique_ptr<TZODExprNode> text = ParseStringArgument(parser);
    if (!text) parser.RaiseWithText(kErrSubstringTextExpected, kArgumentExpected, name);
    if (!IsCommaOr(parser, kwFROM)) parser.RaiseTokenExpected(kErrSubstringSeparator, ",' or 'from");
    parser.NextToken();
    std::unique_ptr<TZODExprNode> start = parser.ParseSum();
    if (!start) parser.RaiseWithText(kErrSubstringStartOrLengthExpected, kArgumentExpected, name);
    // Built with its two required operands; the length is added only if present. SUBSTRING(s, 2)
    // therefore has two operands and SUBSTRING(s FROM 2 FOR 3) has three.
    auto node = std::make_unique<TZODExprNodeTextFunction>(eoSubstring, std::move(text), std::move(start));
    // This separator is tested independently of the first one, so the styles may be mixed:
    // SUBSTRING(s FROM 2, 3) is accepted too.
    if (IsCommaOr(parser, kwFOR)) {
        parser.NextToken();
        std::unique_ptr<TZODExprNode> length = parser.ParseSum();
        if (!length) parser.RaiseWithText(kErrSubstringStartOrLengthExpected, kArgumentExpected, name);
        node->AddOperand(std::move(length));
        parser.ExpectToken(ttCloseParen, kErrSubstringCloseParenAfterLength, ")");
    } else {
        // A separate code and a longer text are used here because, with no length given, a comma
        // or FOR could also have stood at this place.
        parser.ExpectToken(ttCloseParen, kErrSubstringCloseParen, ")' or ',' or 'FOR");
    }
    return node;
}

// ---- Date functions.

// The format picture of TODATE and TOSTRING: a string literal.
std::string ParseDateFormat(TZODExpression& parser, int32_t code) {
    // The format has to be a single literal token, not an expression that yields a string. Its
    // content is not examined here. The caller supplies the code so that TOSTRING and TODATE keep
    // separate errors.
    if (parser.CurrentToken().TokenType != ttString)
        parser.RaiseWithText(code, kDateFormatExpected, parser.CurrentToken().Text);
    // Copied into a string of its own before NextToken moves the parser off the literal.
    std::string format = parser.CurrentToken().Text;
    parser.NextToken();
    return format;
}

// TOSTRING "(" value ( "," | FROM ) 'format' ")".
std::unique_ptr<TZODExprNode> ParseToString(TZODExpression& parser) {
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrToStringOpenParen, "(");
    // Parsed with ParseValue and not as a string argument, since what TOSTRING converts need not
    // be a string.
    std::unique_ptr<TZODExprNode> value = parser.ParseValue();
    if (!value) parser.RaiseWithText(kErrToStringValueExpected, kArgumentExpected, OperatorName(eoToString));
    if (!IsCommaOr(parser, kwFROM)) parser.RaiseTokenExpected(kErrToStringSeparator, ",");
    parser.NextToken();
    const std::string format = ParseDateFormat(parser, kErrToStringFormatExpected);
    parser.ExpectToken(ttCloseParen, kErrToStringCloseParen, ")");
    return std::make_unique<TZODExprNodeDateFunction>(eoToString, std::move(value), format);
}

// TODATE "(" string-expression "," 'format' ")".
std::unique_ptr<TZODExprNode> ParseToDate(TZODExpression& parser) {
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrToDateOpenParen, "(");
    std::unique_ptr<TZODExprNode> text = ParseStringArgument(parser);
    if (!text) parser.RaiseWithText(kErrToDateTextExpected, kArgumentExpected, "ToDate");
    // TODATE takes no FROM in place of the comma, so ExpectToken can both check and consume it.
    parser.ExpectToken(ttComma, kErrToDateComma, ",");
    const std::string format = ParseDateFormat(parser, kErrToDateFormatExpected);
    parser.ExpectToken(ttCloseParen, kErrToDateCloseParen, ")");
    return std::make_unique<TZODExprNodeDateFunction>(eoToDate, std::move(text), format);
}

// EXTRACT "(" part FROM primary ")".
std::unique_ptr<TZODExprNode> ParseExtract(TZODExpression& parser) {
    static constexpr std::string_view kParts = "YEAR or MONTH or DAY or HOUR or MINUTE or SECOND";
    parser.NextToken();
    parser.ExpectToken(ttOpenParen, kErrExtractOpenParen, "(");
    const TToken& partToken = parser.CurrentToken();
    // A token that is no keyword and a keyword that is no date part raise different codes, though
    // both list the same accepted words.
    if (partToken.TokenType != ttKeyword) parser.RaiseTokenExpected(kErrExtractPartNotKeyword, kParts);
    // The initial value is only a placeholder: each accepted keyword assigns its own part, and the
    // default case raises.
    TZODDatePart part = dpYear;
    switch (partToken.KeywordCode) {
    case kwYEAR: part = dpYear; break;
    case kwMONTH: part = dpMonth; break;
    case kwDAY: part = dpDay; break;
    case kwHOUR: part = dpHour; break;
    case kwMINUTE: part = dpMinute; break;
    case kwSECOND: part = dpSecond; break;
    default: parser.RaiseTokenExpected(kErrExtractPartUnknown, kParts);
    }
    // Follows the switch because partToken is a reference to the parser's current token and its
    // code has to be read first.
    parser.NextToken();
    parser.ExpectKeyword(kwFROM, kErrExtractFrom, "FROM");
    // A primary, not a sum: in EXTRACT(YEAR FROM d + 1) the plus sign is left over and fails the
    // parenthesis check below.
    std::unique_ptr<TZODExprNode> value = parser.ParsePrimary();
    if (!value) parser.RaiseWithText(kErrExtractValueExpected, kArgumentExpected, "EXTRACT (... FROM ...)");
    parser.ExpectToken(ttCloseParen, kErrExtractCloseParen, ")");
    return std::make_unique<TZODExprNodeDateFunction>(std::move(value), part);
}

// SYSDATE, NOW, CURRENT_TIMESTAMP, CURRENT_DATE, CURRENT_TIME: the keyword
// alone.
std::unique_ptr<TZODExprNode> ParseCurrentDateTime(TZODExpression& parser, uint8_t op) {
    // No parentheses are read, so in NOW() the opening one would be left as the current token for
    // the caller.
    parser.NextToken();
    return std::make_unique<TZODExprNodeDateFunction>(op);
}

std::unique_ptr<TZODExprNode> ParseKeywordFunction(TZODExpression& parser, int32_t keyword) {
    if (keyword >= kwABS && keyword <= kwSQRT) {
        // The operator is found by offset: a keyword two places after kwABS gives eoAbs + 2. The
        // keyword codes from kwABS to kwSQRT and the operator codes from eoAbs must therefore run
        // in the same order without gaps; adding a function to one list only would shift those
        // after it.
        const auto op = static_cast<uint8_t>(eoAbs + (keyword - kwABS));
        // POWER and ROUND lie inside the numeric range but take more than one argument, so they
        // are split off before the general parser.
        if (op == eoPower) return ParsePower(parser);
        if (op == eoRound) return ParseRound(parser);
        return ParseOneArgumentNumeric(parser, op);
    }
    switch (keyword) {
    case kwUPPER: return ParseCaseOrTrim(parser, eoUpper);
    case kwLOWER: return ParseCaseOrTrim(parser, eoLower);
    case kwTRIM: return ParseCaseOrTrim(parser, eoTrim);
    case kwLTRIM: return ParseCaseOrTrim(parser, eoLTrim);
    case kwRTRIM: return ParseCaseOrTrim(parser, eoRTrim);
    case kwLENGTH: return ParseLength(parser);
    case kwPOS:
    case kwPOSITION: return ParsePosition(parser);
    case kwSUBSTRING: return ParseSubstring(parser);
    case kwTOSTRING: return ParseToString(parser);
    case kwTODATE: return ParseToDate(parser);
    case kwEXTRACT: return ParseExtract(parser);
    // These three keywords share eoSysDate, so the resulting node does not record which one was
    // written.
    case kwSYSDATE:
    case kwNOW:
    case kwCURRENT_TIMESTAMP: return ParseCurrentDateTime(parser, eoSysDate);
    case kwCURRENT_DATE: return ParseCurrentDateTime(parser, eoCurrentDate);
    case kwCURRENT_TIME: return ParseCurrentDateTime(parser, eoCurrentTime);
    case kwCAST: return ParseCast(parser);
    case kwCOALESCE: return ParseCoalesce(parser);
    case kwCASE: return ParseCase(parser);
    case kwMIMETOBIN: return ParseMimeToBin(parser);
    case kwLASTAUTOINC: return ParseLastAutoInc(parser);
    // ROWNUM takes no arguments, so stepping over the keyword is all the parsing it needs.
    case kwROWNUM: parser.NextToken(); return std::make_unique<TZODExprNodeSystem>();
    // Nothing has been consumed at this point, so the caller can try another reading of the same
    // keyword.
    default: return nullptr;
    }
}

} // namespace

TZODExprNode* ParseFunctionCall(TZODExpression& parser) {
    const TToken& token = parser.CurrentToken();
    if (token.TokenType != ttKeyword) return nullptr;
    // Ownership passes to the caller as a raw pointer only once parsing has succeeded; an
    // exception passes through before release is reached. An empty result releases as nullptr,
    // which keeps "no match" distinct from an error.
    return ParseKeywordFunction(parser, token.KeywordCode).release();
}

} // namespace zod
