// The value half of the expression grammar: operands, value expressions,
// arithmetic, string expressions, primaries (constants, fields,
// aggregates, subqueries, parenthesised values), literals, date values and
// date arithmetic, and the hand-over to the built-in function parsing at
// the grammar positions where each group of functions may stand.
#include "engine/sql/expressions/expression.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/date_text_readers.h"
#include "engine/sql/expressions/expr_node_aggregated.h"
#include "engine/sql/expressions/expr_node_arithmetic.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expr_node_string_function.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/sql/expressions/function_parsing.h"
#include "engine/sql/lexer/lexer_errors.h"

#include <charconv>
#include <limits>

namespace zod {
namespace {

// Built-in functions by the grammar position they may take.
bool IsCallKeyword(int32_t k) { // function call (a factor of arithmetic)
    // The range test depends on the order in which the keywords are declared: a code between kwABS
    // and kwSQRT counts as a call, including one that is added there later.
    return k == kwPOS || k == kwPOSITION || k == kwEXTRACT || k == kwLENGTH || k == kwLASTAUTOINC || k == kwROWNUM ||
           (k >= kwABS && k <= kwSQRT);
}
// ParseFactor does not accept these, so a sum that starts with UPPER(a) gives up and the string
// expression takes over, where "+" joins texts instead of adding numbers.
bool IsStringFunctionKeyword(int32_t k) {
    return k == kwUPPER || k == kwLOWER || k == kwTRIM || k == kwLTRIM || k == kwRTRIM || k == kwSUBSTRING ||
           k == kwTOSTRING;
}
// DATE, TIME and TIMESTAMP are absent because they begin literals, which ParseConstant reads.
bool IsDateValueKeyword(int32_t k) {
    return k == kwSYSDATE || k == kwNOW || k == kwCURRENT_TIMESTAMP || k == kwCURRENT_TIME || k == kwCURRENT_DATE ||
           k == kwTODATE;
}
bool IsCaseKeyword(int32_t k) { return k == kwCOALESCE || k == kwCASE; }
bool IsCastKeyword(int32_t k) { return k == kwCAST; }
bool IsMimeKeyword(int32_t k) { return k == kwMIMETOBIN; }

// These symbols arrive as identifier tokens, and ParseFieldReference uses this list to refuse
// them. An operator missing from it would be read as a column name.
bool IsOperatorSymbol(std::string_view text) {
    return text == "=" || text == "<>" || text == "<" || text == ">" || text == "<=" || text == ">=" || text == "+" ||
           text == "-" || text == "*" || text == "/" || text == "|" || text == "||";
}

std::unique_ptr<TZODExprNodeConst> MakeConst(const TZODVariant& value) {
    return std::make_unique<TZODExprNodeConst>(value);
}

// A term of date arithmetic as an operand of its sum: negated for "-",
// wrapped in a one-operand sum for "+".
std::unique_ptr<TZODExprNode> SignedTerm(std::unique_ptr<TZODExprNode> value, bool minus) {
    // Keeping the sign inside the operand lets a date sum be one flat eoAdd node: a term 5 enters
    // it as Negate(5) after "-" and as Add(5) after "+".
    if (minus) return std::make_unique<TZODExprNodeArithmetic>(eoNegate, std::move(value));
    return std::make_unique<TZODExprNodeArithmetic>(eoAdd, std::move(value));
}

} // namespace

// ---- Operands and value expressions.

std::unique_ptr<TZODExprNode> TZODExpression::ParseOperand() {
    const int32_t start = SavePosition();
    // A known failure returns before the guard is taken and with the position unchanged, which is
    // the same state the failing path below leaves behind.
    if (KnownFailure(TRule::Operand, start)) return nullptr;
    TDepthGuard guard(*this);
    if (std::unique_ptr<TZODExprNode> subquery = ParseSubquery(true, true)) return subquery;
    // Tried ahead of ParseValue so that a null parameter becomes an empty constant by the rules of
    // ParseNullLiteral, whatever its type, before ParseConstant can copy it.
    if (std::unique_ptr<TZODExprNode> null = ParseNullLiteral()) return null;
    if (std::unique_ptr<TZODExprNode> value = ParseValue()) return value;
    RememberFailure(TRule::Operand, start);
    RestorePosition(start);
    return nullptr;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseValue() {
    return ParseRemembered(TRule::Value, [this] {
        TDepthGuard guard(*this);
        return ParseValueAlternatives();
    });
}

// Alternatives in order: sum; date arithmetic; date value; string
// expression; Boolean literal; NULL literal; MIMETOBIN. The string
// expression that date arithmetic tries first is kept for the string
// expression alternative, which would parse the same text again.
std::unique_ptr<TZODExprNode> TZODExpression::ParseValueAlternatives() {
    const int32_t start = SavePosition();
    // Numbers come first. ParseFactor refuses text and date constants, so a value that starts with
    // 'ab' fails here and goes on to the string expression, with its constant waiting in the
    // stash.
    if (std::unique_ptr<TZODExprNode> sum = ParseSum()) return sum;

    // Date arithmetic: date value ± value.
    bool dateValueHere = false;
    if (std::unique_ptr<TZODExprNode> date = ParseDateValue()) {
        dateValueHere = true;
        // SYSDATE - 1 gives Add(SYSDATE, Negate(1)). For SYSDATE alone the result is nullptr, and
        // the node moved into the call is gone with it. That is why a lone date value is parsed a
        // second time further down.
        if (std::unique_ptr<TZODExprNode> sum = ParseDateTerms(std::move(date))) return sum;
        RestorePosition(start);
    }
    // Date arithmetic: string expression - date value.
    std::unique_ptr<TZODExprNode> text = ParseStringExpression();
    const int32_t textEnd = SavePosition();
    // OrderDate - SYSDATE ends up here. The sum fails because SYSDATE is no factor, and the string
    // expression yields the field and stops at "-". The date value behind it completes
    // Add(OrderDate, Negate(SYSDATE)). If no date value follows, the "-" is given back and the
    // text stands alone.
    if (text && IsSymbol("-")) {
        NextToken();
        if (std::unique_ptr<TZODExprNode> date = ParseDateValue())
            return ParseDateTerms(std::move(text), std::move(date));
        RestorePosition(textEnd);
    }
    RestorePosition(start);
    if (dateValueHere) {
        if (std::unique_ptr<TZODExprNode> date = ParseDateValue()) return date;
    }
    if (text) {
        // The node is already built, so only the position has to jump forward to the end of its
        // text.
        RestorePosition(textEnd);
        return text;
    }
    // Date arithmetic in parentheses (neither a date value nor a string
    // expression starts here).
    if (token_.TokenType == ttOpenParen) {
        NextToken();
        std::unique_ptr<TZODExprNode> inner = ParseDateArithmetic();
        if (inner && token_.TokenType == ttCloseParen) {
            NextToken();
            return inner;
        }
        RestorePosition(start);
    }
    if (std::unique_ptr<TZODExprNode> literal = ParseBooleanLiteral()) return literal;
    if (std::unique_ptr<TZODExprNode> null = ParseNullLiteral()) return null;
    return ParseFunctionAt(IsMimeKeyword);
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseDateArithmetic() {
    // Accepts only a real sum: a lone date value, or a text without "-" and a date value behind
    // it, gives nullptr with the position back at start. Parentheses lead back into this rule, so
    // it takes a depth guard of its own.
    const int32_t start = SavePosition();
    TDepthGuard guard(*this);
    if (std::unique_ptr<TZODExprNode> date = ParseDateValue()) {
        if (std::unique_ptr<TZODExprNode> sum = ParseDateTerms(std::move(date))) return sum;
        RestorePosition(start);
        return nullptr;
    }
    if (std::unique_ptr<TZODExprNode> text = ParseStringExpression()) {
        if (IsSymbol("-")) {
            NextToken();
            if (std::unique_ptr<TZODExprNode> date = ParseDateValue())
                return ParseDateTerms(std::move(text), std::move(date));
        }
        RestorePosition(start);
        return nullptr;
    }
    if (token_.TokenType == ttOpenParen) {
        NextToken();
        std::unique_ptr<TZODExprNode> inner = ParseDateArithmetic();
        if (inner && token_.TokenType == ttCloseParen) {
            NextToken();
            return inner;
        }
        RestorePosition(start);
    }
    return nullptr;
}

// Date arithmetic is left-associative, as the numeric sum is: date - 1 - 1
// is (date - 1) - 1, never date - (1 - 1). Each term after a "+" or "-" is
// a product (a signed factor times or divided by further factors); a term
// that is no product (a text, a date value) is a whole value expression,
// which ends the sum. The result is one n-ary sum of the date and the
// signed terms in their order.
std::unique_ptr<TZODExprNode> TZODExpression::ParseDateTerms(std::unique_ptr<TZODExprNode> date) {
    auto sum = std::make_unique<TZODExprNodeArithmetic>(eoAdd, std::move(date));
    AppendDateTerms(*sum);
    if (sum->OperandCount() == 1) return nullptr; // a lone date value is no date arithmetic
    return sum;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseDateTerms(std::unique_ptr<TZODExprNode> text,
                                                             std::unique_ptr<TZODExprNode> date) {
    // This sum has two operands from the beginning, so unlike the overload for a leading date
    // value it needs no check for a lone operand and does not return nullptr.
    auto sum = std::make_unique<TZODExprNodeArithmetic>(eoAdd, std::move(text), SignedTerm(std::move(date), true));
    AppendDateTerms(*sum);
    return sum;
}

void TZODExpression::AppendDateTerms(TZODExprNode& sum) {
    // SYSDATE - 2 * 3 + 1 gives Add(SYSDATE, Negate(Multiply(2, 3)), Add(1)). The operator is
    // consumed before the term is read, so a second sign belongs to the term: SYSDATE - -1 appends
    // Negate(Negate(1)).
    while (IsSymbol("+") || IsSymbol("-")) {
        const int32_t operatorAt = SavePosition();
        const bool minus = IsSymbol("-");
        NextToken();
        const int32_t termAt = SavePosition();
        std::unique_ptr<TZODExprNode> term = ParseProduct();
        // A product followed by "||" starts a concatenation: the term is
        // then the whole value expression.
        if (term && IsSymbol("||")) term.reset();
        if (term) {
            sum.AddOperand(SignedTerm(std::move(term), minus));
            continue;
        }
        // The position may be beyond the term's start: ParseProduct returns nullptr without going
        // back when a factor is missing after "*" or "/", and a term dropped before "||" has
        // consumed its tokens. In SYSDATE + 1 || 'x' the value read from here is the whole of 1 ||
        // 'x'.
        RestorePosition(termAt);
        std::unique_ptr<TZODExprNode> value = ParseValue();
        // The sum keeps the operands it has so far. If there was no term yet, it still counts one
        // operand, and ParseDateTerms turns that into nullptr.
        if (!value) {
            RestorePosition(operatorAt); // the sign belongs to what follows
            return;
        }
        sum.AddOperand(SignedTerm(std::move(value), minus));
        return;
    }
}

// ---- Arithmetic.

std::unique_ptr<TZODExprNode> TZODExpression::ParseSum() {
    return ParseRemembered(TRule::Sum, [this] { return ParseSumRule(); });
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseSumRule() {
    std::unique_ptr<TZODExprNode> first = ParseProduct();
    if (!first) return nullptr;
    std::unique_ptr<TZODExprNode> node = std::move(first);
    if (IsSymbol("+") || IsSymbol("-")) {
        // The terms of one sum share a flat node, with each sign inside its own term: 5 - 3 + 2
        // gives Add(5, Negate(3), 2).
        auto sum = std::make_unique<TZODExprNodeArithmetic>(eoAdd, std::move(node));
        // The sign stays for the signed factor of the next product.
        while (IsSymbol("+") || IsSymbol("-")) {
            std::unique_ptr<TZODExprNode> next = ParseProduct();
            // Qty + 'x' fails here because ParseFactor refuses the text. The unfinished sum is
            // destroyed, and ParseValueAlternatives goes on to the string expression, which reads
            // the same tokens as a concatenation of Qty and 'x'.
            if (!next) return nullptr;
            sum->AddOperand(std::move(next));
        }
        node = std::move(sum);
    }
    // Give way to a concatenation.
    if (IsSymbol("||")) return nullptr;
    return node;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseProduct() {
    std::unique_ptr<TZODExprNode> node = ParseSignedFactor();
    if (!node) return nullptr;
    // Products nest to the left, which division needs: 8 / 4 / 2 gives Divide(Divide(8, 4), 2),
    // that is 1 and not 4. A sign belongs to its factor alone, so -2 * 3 gives Multiply(Negate(2),
    // 3) and 2 * -3 gives Multiply(2, Negate(3)).
    while (IsSymbol("*") || IsSymbol("/")) {
        const uint8_t op = IsSymbol("*") ? eoMultiply : eoDivide;
        NextToken();
        std::unique_ptr<TZODExprNode> factor = ParseSignedFactor();
        if (!factor) return nullptr;
        node = std::make_unique<TZODExprNodeArithmetic>(op, std::move(node), std::move(factor));
    }
    return node;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseSignedFactor() {
    const int32_t start = SavePosition();
    bool negate = false;
    // Takes one sign at most and gives it back when no factor follows, because the "-" may then
    // belong to date arithmetic, as in OrderDate - SYSDATE. A plus sign leaves no node.
    if (IsSymbol("+") || IsSymbol("-")) {
        negate = IsSymbol("-");
        NextToken();
    }
    std::unique_ptr<TZODExprNode> factor = ParseFactor();
    if (!factor) {
        RestorePosition(start);
        return nullptr;
    }
    if (negate) return std::make_unique<TZODExprNodeArithmetic>(eoNegate, std::move(factor));
    return factor;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseFactor() {
    const int32_t start = SavePosition();
    if (std::unique_ptr<TZODExprNode> primary = ParsePrimary()) {
        // String and date constants belong to the string rules; keep the
        // primary for them.
        const auto* constant = dynamic_cast<const TZODExprNodeConst*>(primary.get());
        // The node is stored under start and the position goes back there, so the string rules
        // find it through ParsePrimary when they reach the same token. In 'a' || 'b' the 'a' is
        // thus parsed only once. The keyword NULL passes this test because ParseNullLiteral gives
        // it an integer type.
        if (constant != nullptr && !IsNumericBaseType(constant->Value.DataType())) {
            StashPrimary(start, SavePosition(), std::move(primary));
            RestorePosition(start);
            return nullptr;
        }
        return primary;
    }
    // Tried only when no primary starts here. ParsePrimary has no place for these functions, since
    // they count as numeric factors and not as string operands.
    return ParseFunctionAt(IsCallKeyword);
}

// ---- String expressions.

std::unique_ptr<TZODExprNode> TZODExpression::ParseStringExpression() {
    return ParseRemembered(TRule::StringExpression, [this] { return ParseStringExpressionRule(); });
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseStringExpressionRule() {
    std::unique_ptr<TZODExprNode> first = ParseStringOperand();
    // A single operand is returned as it is, so a plain field or number can leave this rule
    // without a string node around it. A longer chain shares one node: 'a' || b || 'c' gives one
    // eoConcat with three operands. "+" counts as a join here because the numeric sum has already
    // been ruled out for a value.
    if (!first || !(IsSymbol("||") || IsSymbol("+"))) return first;
    auto concatenation = std::make_unique<TZODExprNodeStringFunction>(eoConcat, std::move(first));
    while (IsSymbol("||") || IsSymbol("+")) {
        NextToken();
        // An operand that does not parse is skipped.
        if (std::unique_ptr<TZODExprNode> next = ParseStringOperand()) concatenation->AddOperand(std::move(next));
    }
    return concatenation;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseStringOperand() {
    // String functions and date values are no primaries, so they are tried separately afterwards.
    // The date value is what lets 'Now: ' || SYSDATE join a date to a text.
    if (std::unique_ptr<TZODExprNode> primary = ParsePrimary()) return primary;
    if (std::unique_ptr<TZODExprNode> function = ParseFunctionAt(IsStringFunctionKeyword)) return function;
    return ParseDateValue();
}

// ---- Primaries.

std::unique_ptr<TZODExprNode> TZODExpression::ParsePrimary() {
    const int32_t start = SavePosition();
    // The stash is checked before anything is parsed. The node is moved out and its entry erased,
    // so it is handed out once and has one owner; a later attempt from the same token parses it
    // anew. Jumping to the stored end leaves the parser as if the primary had just been read.
    if (auto kept = stashedPrimaries_.find(start); kept != stashedPrimaries_.end()) {
        const int32_t end = kept->second.first;
        std::unique_ptr<TZODExprNode> node = std::move(kept->second.second);
        stashedPrimaries_.erase(kept);
        RestorePosition(end);
        return node;
    }
    return ParseRemembered(TRule::Primary, [this] {
        TDepthGuard guard(*this);
        return ParsePrimaryAlternatives();
    });
}

std::unique_ptr<TZODExprNode> TZODExpression::ParsePrimaryAlternatives() {
    const int32_t start = SavePosition();
    if (std::unique_ptr<TZODExprNode> constant = ParseConstant()) return constant;
    if (std::unique_ptr<TZODExprNode> field = ParseFieldReference()) return field;
    if (std::unique_ptr<TZODExprNode> aggregate = ParseAggregate()) return aggregate;
    // A subquery and a parenthesised value both start with "(". The subquery goes first and backs
    // out unless SELECT follows the parentheses and all of them close directly after it.
    if (std::unique_ptr<TZODExprNode> subquery = ParseSubquery(true, false)) return subquery;
    if (std::unique_ptr<TZODExprNode> choice = ParseFunctionAt(IsCaseKeyword)) return choice;
    if (token_.TokenType == ttOpenParen) {
        NextToken();
        // The parentheses leave no node of their own. The inner value comes back as one primary,
        // and that alone sets the grouping: (1 + 2) * 3 gives Multiply(Add(1, 2), 3).
        std::unique_ptr<TZODExprNode> value = ParseValue();
        if (value && token_.TokenType == ttCloseParen) {
            NextToken();
            return value;
        }
        RestorePosition(start);
    }
    return ParseFunctionAt(IsCastKeyword);
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseConstant() {
    switch (token_.TokenType) {
    case ttInteger:
    case ttFloat: return ParseNumber();
    case ttString: {
        auto constant = std::make_unique<TZODExprNodeConst>();
        constant->Value.Clear(bdtString);
        constant->Value.SetAsString(token_.Text);
        NextToken();
        return constant;
    }
    case ttParam: {
        const TZODVariant* value = token_.ParamValue;
        if (value == nullptr) return nullptr;
        const uint8_t type = value->DataType();
        // Date and Boolean parameters are refused here so that ParseDateValue and
        // ParseBooleanLiteral can take them at their own places in the grammar.
        if (!IsNumericBaseType(type) && !IsStringBaseType(type) && !IsBlobBaseType(type)) return nullptr;
        auto constant = MakeConst(*value);
        NextToken();
        return constant;
    }
    case ttKeyword:
        // An unquoted DATE, TIME or TIMESTAMP at the start of a primary begins a literal, and
        // ParseDateLiteral raises if no text follows. A column with such a name needs brackets or
        // a qualifier: in T.DATE the word is read by ParseFieldReference.
        if (IsKeywordToken(kwDATE) || IsKeywordToken(kwTIME) || IsKeywordToken(kwTIMESTAMP)) return ParseDateLiteral();
        // NULL is a constant inside arithmetic too: without this, Qty + NULL
        // would skip the NULL and read as the concatenation of Qty alone.
        if (IsKeywordToken(kwNULL)) return ParseNullLiteral();
        return nullptr;
    default: return nullptr;
    }
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseNumber() {
    // text, first and last point into token_, so the number has to be converted and stored before
    // NextToken overwrites the token.
    const std::string& text = token_.Text;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto constant = std::make_unique<TZODExprNodeConst>();
    if (token_.TokenType == ttInteger) {
        int64_t number = 0;
        // A number beyond the range of int64_t, such as 99999999999999999999, gives an error code,
        // and end != last catches characters left over behind the digits. Both raise instead of
        // trying another rule. A minus sign is not part of the text, since ParseSignedFactor has
        // already taken it.
        const auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc() || end != last)
            RaiseWithText(kErrInvalidNumericSymbol, "Invalid numeric symbol '%s' at line %d, column %d", text);
        // The size picks the type: 5 is stored as bdtInteger and 3000000000 as bdtLargeInt.
        if (number < std::numeric_limits<int32_t>::max()) {
            constant->Value.Clear(bdtInteger);
            constant->Value.SetAsInteger(static_cast<int32_t>(number));
        } else {
            constant->Value.Clear(bdtLargeInt);
            constant->Value.SetAsLargeInt(number);
        }
    } else {
        double number = 0;
        // std::from_chars ignores the locale, so the decimal separator is a point whatever the
        // system settings are.
        const auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc() || end != last)
            RaiseWithText(kErrInvalidNumericSymbol, "Invalid numeric symbol '%s' at line %d, column %d", text);
        constant->Value.Clear(bdtFloat);
        constant->Value.SetAsDouble(number);
    }
    NextToken();
    return constant;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseFieldReference() {
    if (token_.TokenType != ttIdentifier && token_.TokenType != ttBracketedName) return nullptr;
    // Only plain identifiers are checked against the operators, so a bracketed name such as [*]
    // can still be a column.
    if (token_.TokenType == ttIdentifier && IsOperatorSymbol(token_.Text)) return nullptr;
    const int32_t start = SavePosition();
    std::string qualifier;
    std::string name = token_.Text;
    NextToken();
    // One qualifier is read at most: in a.b.c the second dot stays unread. If the statement ends
    // right after the dot, the position goes back in front of it and the first name stands alone.
    if (token_.TokenType == ttDot) {
        const int32_t afterName = SavePosition();
        NextToken();
        // Any token after the qualifier's dot names the column.
        if (token_.TokenType != ttNone) {
            qualifier = std::move(name);
            name = token_.Text;
            NextToken();
        } else {
            RestorePosition(afterName);
        }
    }
    if (token_.TokenType == ttOpenParen) { // a function call
        RestorePosition(start);
        return nullptr;
    }
    return std::make_unique<TZODExprNodeField>(cursor_, std::move(qualifier), std::move(name));
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseAggregate() {
    uint8_t op = 0;
    if (IsKeywordToken(kwCOUNT)) op = eoAggCount;
    else if (IsKeywordToken(kwAVG)) op = eoAggAvg;
    else if (IsKeywordToken(kwMAX)) op = eoAggMax;
    else if (IsKeywordToken(kwMIN)) op = eoAggMin;
    else if (IsKeywordToken(kwSUM)) op = eoAggSum;
    else return nullptr;
    // Copied now, because token_ has moved on to the argument by the time the message for a
    // missing one needs the function's name.
    const std::string name(ReservedWord(token_.KeywordCode));
    NextToken();
    bool distinct = false;
    if (IsKeywordToken(kwDISTINCT)) {
        distinct = true;
        NextToken();
    }
    // From here on each missing piece raises instead of returning nullptr, so an incomplete call
    // is reported where it breaks off and no other rule tries the text.
    if (token_.TokenType != ttOpenParen) RaiseTokenExpected(kErrAggregateOpenParen, "(");
    NextToken();
    // Only COUNT takes "*". It has no argument node, and the separate operation eoAggCountAll
    // tells it from COUNT(x). In SUM(*) the star goes on to ParseValue, which finds no value
    // there, and the call raises.
    if (op == eoAggCount && IsSymbol("*")) {
        NextToken();
        if (token_.TokenType != ttCloseParen) RaiseTokenExpected(kErrCountAllCloseParen, ")");
        NextToken();
        return std::make_unique<TZODExprNodeAggregated>(eoAggCountAll, nullptr, distinct);
    }
    std::unique_ptr<TZODExprNode> argument = ParseValue();
    if (!argument)
        RaiseWithText(kErrAggregateArgumentExpected, "Argument expected for function '%s' at line %d, column %d", name);
    if (token_.TokenType != ttCloseParen) RaiseTokenExpected(kErrAggregateCloseParen, ")");
    NextToken();
    return std::make_unique<TZODExprNodeAggregated>(op, std::move(argument), distinct);
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseFunctionAt(bool (*accepts)(int32_t keyword)) {
    // accepts names the functions that may stand at the caller's place in the grammar. A word
    // outside that group gives nullptr without being consumed, so that the rule it belongs to can
    // still claim it: ParseFactor passes over UPPER, and ParseStringOperand takes it.
    if (token_.TokenType != ttKeyword || !accepts(token_.KeywordCode)) return nullptr;
    const int32_t start = SavePosition();
    std::unique_ptr<TZODExprNode> node(ParseFunctionCall(*this));
    if (!node) RestorePosition(start);
    return node;
}

// ---- Literals and date values.

std::unique_ptr<TZODExprNode> TZODExpression::ParseBooleanLiteral() {
    if (IsKeywordToken(kwTRUE) || IsKeywordToken(kwFALSE)) {
        auto constant = std::make_unique<TZODExprNodeConst>();
        constant->Value.Clear(bdtLogical);
        // Tests the keyword a second time to tell TRUE from FALSE, so NextToken has to wait until
        // the value is set.
        constant->Value.SetAsBoolean(IsKeywordToken(kwTRUE));
        NextToken();
        return constant;
    }
    if (token_.TokenType == ttParam && token_.ParamValue != nullptr && token_.ParamValue->DataType() == bdtLogical) {
        auto constant = MakeConst(*token_.ParamValue);
        NextToken();
        return constant;
    }
    return nullptr;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseNullLiteral() {
    if (IsKeywordToken(kwNULL)) {
        auto constant = std::make_unique<TZODExprNodeConst>();
        // The integer type matters. ParseFactor keeps only numeric constants, so Qty + NULL
        // becomes Add(Qty, NULL), and BuildComparisonNode does not mistake field = NULL for a
        // comparison with an empty text or date.
        constant->Value.Clear(bdtInteger);
        NextToken();
        return constant;
    }
    if (token_.TokenType == ttParam && token_.ParamValue != nullptr && token_.ParamValue->IsNull()) {
        auto constant = std::make_unique<TZODExprNodeConst>();
        const uint8_t type = token_.ParamValue->DataType();
        // A null parameter keeps its own type, so a null string still counts as text when a
        // comparison is built. Without a known type it is treated like the keyword NULL.
        constant->Value.Clear(type != bdtUnknown ? type : static_cast<uint8_t>(bdtInteger));
        NextToken();
        return constant;
    }
    return nullptr;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseDateValue() {
    // A date parameter stands wherever a date function may, so a parameter followed by - 1 gives
    // Add(parameter, Negate(1)), just as SYSDATE - 1 does.
    if (token_.TokenType == ttParam && token_.ParamValue != nullptr && token_.ParamValue->IsDateTime()) {
        auto constant = MakeConst(*token_.ParamValue);
        NextToken();
        return constant;
    }
    return ParseFunctionAt(IsDateValueKeyword);
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseDateLiteral() {
    // Saved because token_ moves on to the literal's text. The keyword still decides which reader,
    // which error and which data type apply below.
    const int32_t keyword = token_.KeywordCode;
    NextToken();
    if (token_.TokenType != ttString) {
        if (keyword == kwDATE)
            RaiseWithText(kErrDateLiteralTextExpected,
                          "Date string expected \"YYYY-MM-DD\", but found \"%s\" at line %d, column %d", token_.Text);
        RaiseWithText(keyword == kwTIME ? kErrTimeLiteralTextExpected : kErrTimestampLiteralTextExpected,
                      "Time string expected \"HH:MM:SS\", but found \"%s\" at line %d, column %d", token_.Text);
    }
    platform::TDateTime value = 0;
    bool valid = false;
    // Whether the reader returns false or throws, valid ends up false, so a single check for each
    // kind of literal below covers both ways of failing.
    try {
        if (keyword == kwDATE) valid = TryParseDate(token_.Text, value);
        else if (keyword == kwTIME) valid = TryParseTime(token_.Text, value);
        else valid = TryParseDateTime(token_.Text, value);
    } catch (const platform::EConvertError&) {
        valid = false; // a well-formed but impossible date or time
    }
    auto constant = std::make_unique<TZODExprNodeConst>();
    if (keyword == kwDATE) {
        if (!valid) RaiseTokenExpected(kErrDateLiteralInvalid, "YYYY-MM-DD");
        constant->Value.Clear(bdtDate);
        constant->Value.SetAsTDate(value);
    } else if (keyword == kwTIME) {
        if (!valid) RaiseTokenExpected(kErrTimeLiteralInvalid, "HH:MM:SS");
        constant->Value.Clear(bdtTime);
        constant->Value.SetAsTTime(value);
    } else {
        if (!valid) RaiseTokenExpected(kErrTimestampLiteralInvalid, "YYYY-MM-DD");
        constant->Value.Clear(bdtDateTime);
        constant->Value.SetAsTDateTime(value);
    }
    // The text is passed only now, so the errors above still show it together with its line and
    // column.
    NextToken();
    return constant;
}

} // namespace zod
