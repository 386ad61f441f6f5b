// Native error codes raised by the expression parser, the expression nodes
// and the analysis of conditions for index use, so that callers and tests
// recognise a condition by number. Where one message is raised under
// several codes, each code names the place it comes from. Constants only;
// any thread.
//
// Raised here under names kept elsewhere: kErrMethodNotOverridden (an
// expression made without an environment, core_errors.h) and
// kErrInvalidNumericSymbol (a number token that does not convert,
// lexer_errors.h).
#pragma once

#include <cstdint>

namespace zod {

// ---- Parser: entry points, conditions, values, literals, aggregates.

// TZODExpression entry points.
inline constexpr int32_t kErrFilterBlank = 30119;               // "Blank SQL command"
inline constexpr int32_t kErrFilterTrailingToken = 30111;       // "Unexpected token '%s' found at line %d, column %d"
inline constexpr int32_t kErrConditionTextEnded = 30118;  // "Unexpected end of SQL command found at line %d, column %d"
inline constexpr int32_t kErrValueExpressionTextEnded = 30136;  // (as kErrConditionTextEnded)
inline constexpr int32_t kErrRowSubqueryTextEnded = 30497;      // (as kErrConditionTextEnded)
inline constexpr int32_t kErrConditionExpected = 30066;  // "Boolean expression expected, but '%s' found at line %d ..."
// Built conditions and the parsed tree.
inline constexpr int32_t kErrLocateKeyCountMismatch = 30112;  // "Count of FieldNames (%d) not equal counts of ..."
inline constexpr int32_t kErrNoConditionToEvaluate = 30110;     // "Value is Null"
inline constexpr int32_t kErrRootNotField = 30198;              // "Node is not a field"

// Grammar rules.
inline constexpr int32_t kErrNestedTooDeeply = 30139;           // "Expression nested too deeply at line %d, column %d"
inline constexpr int32_t kErrOrOperandExpected = 30070;         // (as kErrConditionExpected)
inline constexpr int32_t kErrAndOperandExpected = 30069;        // (as kErrConditionExpected)
inline constexpr int32_t kErrTruthValueExpected = 30067;  // "Token '%s' expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrLikeEscapeLength = 20294;  // "Invalid escape character length (should be ..."
inline constexpr int32_t kErrExistsMissingCloseParen = 30492;   // "Missing symbol ')' at line %d, column %d"

// Aggregates: COUNT, AVG, MAX, MIN, SUM. The "(" and ")" errors read as
// kErrTruthValueExpected.
inline constexpr int32_t kErrAggregateOpenParen = 30074;
inline constexpr int32_t kErrCountAllCloseParen = 30073;
inline constexpr int32_t kErrAggregateArgumentExpected = 30102;  // "Argument expected for function '%s' at line %d ..."
inline constexpr int32_t kErrAggregateCloseParen = 30075;

// DATE, TIME and TIMESTAMP literals.
inline constexpr int32_t kErrDateLiteralTextExpected = 20283;  // "Date string expected \"YYYY-MM-DD\", but found ..."
inline constexpr int32_t kErrTimeLiteralTextExpected = 20285;  // "Time string expected \"HH:MM:SS\", but found ..."
inline constexpr int32_t kErrTimestampLiteralTextExpected = 20287;  // (as kErrTimeLiteralTextExpected)
inline constexpr int32_t kErrDateLiteralInvalid = 20284;  // "Token '%s' expected, but '%s' found ..." ('YYYY-MM-DD')
inline constexpr int32_t kErrTimeLiteralInvalid = 20286;            // (as kErrDateLiteralInvalid, 'HH:MM:SS')
inline constexpr int32_t kErrTimestampLiteralInvalid = 20288;       // (as kErrDateLiteralInvalid, 'YYYY-MM-DD')

// ---- Functions: the calls of the built-in functions. Unless stated, an
// "...OpenParen", "...CloseParen", "...Comma" or "...Separator" code reads
// "Token '%s' expected, but '%s' found at line %d, column %d" and an
// "...Expected" code for an argument "Argument expected for function '%s'
// at line %d, column %d".

// ABS ... SQRT (one argument), POWER, ROUND.
inline constexpr int32_t kErrNumericFunctionOpenParen = 20261;
inline constexpr int32_t kErrNumericFunctionArgumentExpected = 20262;
inline constexpr int32_t kErrNumericFunctionCloseParen = 20263;
inline constexpr int32_t kErrPowerOpenParen = 20264;
inline constexpr int32_t kErrPowerBaseExpected = 20265;
inline constexpr int32_t kErrPowerComma = 20267;  // "comma (\",\") expected but not found at line %d, column %d"
inline constexpr int32_t kErrPowerExponentExpected = 20268;
inline constexpr int32_t kErrPowerCloseParen = 20266;
inline constexpr int32_t kErrRoundOpenParen = 30502;
inline constexpr int32_t kErrRoundNumberExpected = 30503;
inline constexpr int32_t kErrRoundDigitsExpected = 30504;
inline constexpr int32_t kErrRoundModeExpected = 30505;
inline constexpr int32_t kErrRoundCloseParen = 30506;

// UPPER ... RTRIM, LENGTH, POS, SUBSTRING.
inline constexpr int32_t kErrCaseOrTrimOpenParen = 30090;
inline constexpr int32_t kErrCaseOrTrimCloseParen = 30091;
inline constexpr int32_t kErrCaseOrTrimArgumentExpected = 30092;  // "String argument expected for function '%s', ..."
inline constexpr int32_t kErrLengthOpenParen = 30083;
inline constexpr int32_t kErrLengthArgumentExpected = 30085;
inline constexpr int32_t kErrLengthCloseParen = 30084;
inline constexpr int32_t kErrPosOpenParen = 30078;
inline constexpr int32_t kErrPosSubstringExpected = 30079;
inline constexpr int32_t kErrPosSeparator = 30080;              // ",' or 'IN"
inline constexpr int32_t kErrPosTextExpected = 30081;
inline constexpr int32_t kErrPosCloseParen = 30082;
inline constexpr int32_t kErrSubstringOpenParen = 30098;
inline constexpr int32_t kErrSubstringTextExpected = 30099;
inline constexpr int32_t kErrSubstringSeparator = 30100;        // ",' or 'from"
inline constexpr int32_t kErrSubstringStartOrLengthExpected = 30101;
inline constexpr int32_t kErrSubstringCloseParenAfterLength = 30104;  // ")"
inline constexpr int32_t kErrSubstringCloseParen = 30103;       // ")' or ',' or 'FOR"

// TOSTRING, TODATE, EXTRACT. The format errors read "Const DateFormat
// string expected, but '%s' found at line %d, column %d".
inline constexpr int32_t kErrToStringOpenParen = 30093;
inline constexpr int32_t kErrToStringValueExpected = 30094;
inline constexpr int32_t kErrToStringSeparator = 30095;         // ","
inline constexpr int32_t kErrToStringFormatExpected = 30096;
inline constexpr int32_t kErrToStringCloseParen = 30097;
inline constexpr int32_t kErrToDateOpenParen = 30105;
inline constexpr int32_t kErrToDateTextExpected = 30107;
inline constexpr int32_t kErrToDateComma = 30108;
inline constexpr int32_t kErrToDateFormatExpected = 30109;
inline constexpr int32_t kErrToDateCloseParen = 30106;
inline constexpr int32_t kErrExtractOpenParen = 20277;
inline constexpr int32_t kErrExtractPartNotKeyword = 20278;     // "YEAR or MONTH or DAY or HOUR or MINUTE or SECOND"
inline constexpr int32_t kErrExtractPartUnknown = 20279;        // (as kErrExtractPartNotKeyword)
inline constexpr int32_t kErrExtractFrom = 20280;               // "FROM"
inline constexpr int32_t kErrExtractValueExpected = 20281;
inline constexpr int32_t kErrExtractCloseParen = 20282;

// CAST, COALESCE, CASE, MIMETOBIN, LASTAUTOINC.
inline constexpr int32_t kErrCastTargetType = 30077;  // "Cannot convert an expression to specified type: '%s'"
inline constexpr int32_t kErrCastCloseParen = 30076;
inline constexpr int32_t kErrCastNullCloseParen = 30465;        // CAST(NULL AS ...)
inline constexpr int32_t kErrCoalesceOpenParen = 20275;
inline constexpr int32_t kErrCoalesceArgumentMissing = 20276;  // "COALESCE arguments are missing at line %d, column %d"
inline constexpr int32_t kErrCaseInputExpected = 30467;  // "Input expression for CASE function expected, but '%s' ..."
// CASE value WHEN ...: the value after WHEN and after THEN share a code.
inline constexpr int32_t kErrSimpleCaseWhen = 30468;            // "WHEN"
inline constexpr int32_t kErrSimpleCaseValueExpected = 30469;  // "When Expression for CASE function expected, but ..."
inline constexpr int32_t kErrSimpleCaseThen = 30470;            // "THEN"
inline constexpr int32_t kErrSimpleCaseElseExpected = 30471;  // "'Else Result Expression' for CASE function ..."
inline constexpr int32_t kErrSimpleCaseEnd = 30472;             // "END"
// CASE WHEN condition ...
inline constexpr int32_t kErrSearchedCaseWhen = 30473;
inline constexpr int32_t kErrSearchedCaseConditionExpected = 30474;  // "Search Condition for CASE function ..."
inline constexpr int32_t kErrSearchedCaseThen = 30475;
inline constexpr int32_t kErrSearchedCaseResultExpected = 30476;     // (as kErrSimpleCaseValueExpected)
inline constexpr int32_t kErrSearchedCaseElseExpected = 30477;       // (as kErrSimpleCaseElseExpected)
inline constexpr int32_t kErrSearchedCaseEnd = 30478;
inline constexpr int32_t kErrMimeToBinOpenParen = 30479;
inline constexpr int32_t kErrMimeToBinTextExpected = 30480;     // (as kErrCaseOrTrimArgumentExpected)
inline constexpr int32_t kErrMimeToBinCloseParen = 30481;
inline constexpr int32_t kErrLastAutoIncOpenParen = 30086;
inline constexpr int32_t kErrLastAutoIncComma = 30334;
inline constexpr int32_t kErrLastAutoIncCloseParen = 30089;

// ---- Nodes: binding, typing and evaluation.

// Any node; field references.
inline constexpr int32_t kErrExpressionTypeUnknown = 30283;     // "Cannot determine expression type"
inline constexpr int32_t kErrFieldTypeUnbound = 30284;          // (as kErrExpressionTypeUnknown)
inline constexpr int32_t kErrFieldBindWithoutCursor = 30202;    // "Value is Null"
inline constexpr int32_t kErrFieldNotInCursor = 30115;          // "Field '%s' not found"
inline constexpr int32_t kErrFieldNotInOperators = 30197;       // (as kErrFieldNotInCursor, qualifier.name)
inline constexpr int32_t kErrFieldNotBound = 30196;             // "Dataset and AO not assigned"

// Operators. The "UnknownOperator" codes read "Unknown operator: '%s'".
inline constexpr int32_t kErrBooleanUnknownOperator = 30116;
inline constexpr int32_t kErrLikeNotString = 30120;             // "Not string argument in function '%s'"
inline constexpr int32_t kErrComparisonUnknownOperator = 30117;
inline constexpr int32_t kErrArithmeticUnknownOperator = 30121;
inline constexpr int32_t kErrSumOverflow = 30122;  // "Integer overflow in numeric operator '%s'" (sum, negation)
inline constexpr int32_t kErrProductOverflow = 30125;           // (as kErrSumOverflow)
inline constexpr int32_t kErrAggregateUnknownOperator = 30134;
inline constexpr int32_t kErrAggregateSumNotNumeric = 30132;    // "Not numeric argument in numeric operator '%s'"
inline constexpr int32_t kErrAggregateAvgNotNumeric = 30133;    // (as kErrAggregateSumNotNumeric)
inline constexpr int32_t kErrAggregateSumOverflow = 30135;      // (as kErrSumOverflow)

// Function nodes.
inline constexpr int32_t kErrNumericFunctionOverflow = 30507;   // (as kErrSumOverflow)
inline constexpr int32_t kErrStringFunctionUnknownOperator = 30131;
inline constexpr int32_t kErrDateFunctionUnknownOperator = 30130;
inline constexpr int32_t kErrDateFunctionTypeUnknownOperator = 30287;
inline constexpr int32_t kErrCastSizeUnsupportedType = 30466;   // "Unsupported data type '%s'"
inline constexpr int32_t kErrSystemUnknownOperator = 30338;
inline constexpr int32_t kErrAutoIncFieldNotFound = 30337;      // "Field '%s' not found"
inline constexpr int32_t kErrRowNumOverflow = 30288;            // (as kErrSumOverflow)

// ---- Condition analysis: index use and join conditions.
inline constexpr int32_t kErrNullTestFieldUnbound = 20254;      // "Pointer is nil"
inline constexpr int32_t kErrNullTestIndexEmpty = 20255;        // "Invalid index for search"
inline constexpr int32_t kErrComparisonOperandsMissing = 20055; // "Pointer is nil"
inline constexpr int32_t kErrComparisonFieldUnbound = 20054;    // "Pointer is nil"
inline constexpr int32_t kErrComparisonIndexEmpty = 20057;      // "Invalid index for search"
inline constexpr int32_t kErrJoinFirstFieldAmbiguous = 10404;   // "Ambiguous field reference to '%s'"
inline constexpr int32_t kErrJoinSecondFieldAmbiguous = 10405;  // (as kErrJoinFirstFieldAmbiguous)

} // namespace zod
