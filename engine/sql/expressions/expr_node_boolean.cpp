// Logical predicates with three-valued logic: NOT, AND, OR, IN, BETWEEN,
// LIKE, IS NULL and EXISTS.
#include "engine/sql/expressions/expr_node_boolean.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/like_matcher.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/sql/expressions/logical_value_internal.h"
#include "engine/sql/expressions/subquery_node.h"
#include "platform/text/code_page.h"

namespace zod {
namespace {

// Evaluates predicates to True, False or NULL. Evaluate presets the result to NULL, checks the
// operands and branches on the operator; a branch that cannot decide returns and leaves that NULL
// standing. LIKE is worked out in EvaluateLike, while EXISTS and IN over a subquery are answered
// by the subquery node, which is why KeepsStateApart says False for them.
[[noreturn]] void RaiseUnknownBooleanOperator(uint8_t op) {
    throw EZODException::CreateFmt(kErrBooleanUnknownOperator, "Unknown operator: '%s'", OperatorName(op));
}

// Gives nullptr for an operand of another kind, which callers use to tell a subquery from a plain
// value.
TZODExprNodeSubquery* AsSubquery(TZODExprNode* node) { return dynamic_cast<TZODExprNodeSubquery*>(node); }

// An ANSI text value as a view of its own bytes (no copy).
std::string_view AnsiTextOf(const TZODVariant& value) {
    // The view borrows the value's buffer and holds only while that value is unchanged; NULL reads
    // as empty text.
    if (value.IsNull()) return {};
    const size_t length = AnsiTextLength(value.Data(), value.DataSize());
    return {reinterpret_cast<const char*>(value.Data()), length};
}

} // namespace

uint8_t TZODExprNodeBoolean::GetDataType() { return adtLogical; }

bool TZODExprNodeBoolean::KeepsStateApart() const {
    if (Operator == eoExists) return false;
    // A subquery in any operand position is enough for False, whatever the operator.
    for (int32_t i = 0; i < OperandCount(); ++i)
        if (dynamic_cast<const TZODExprNodeSubquery*>(Operand(i)) != nullptr) return false;
    return true;
}

// Returns False when the predicate is NULL, with `result` left untouched; otherwise `result` tells
// whether the text matched, before any NOT.
bool TZODExprNodeBoolean::EvaluateLike(TZODEvalState* state, bool& result) {
    const TZODVariant& value = Operand(0)->Evaluate(state);
    const TZODVariant& pattern = Operand(1)->Evaluate(state);
    if (pattern.IsNull()) return false;
    // A NULL value has no say in the type, so the pattern is checked against its own type.
    const uint8_t valueType = value.IsNull() ? pattern.DataType() : value.DataType();
    const uint8_t common = GetTypeCompatibility(valueType, pattern.DataType(), false);
    if (!IsStringBaseType(common))
        throw EZODException::CreateFmt(kErrLikeNotString, "Not string argument in function '%s'", "LIKE");
    // The separate flag tells "no escape" from an escape character; the '\0' below is only a
    // filler.
    const bool hasEscape = !EscapeText.empty();
    const char escape = hasEscape ? EscapeText[0] : '\0';
    // One wide side is enough to make the common type wide, and then both texts and the escape
    // character are converted.
    if (IsWideStringBaseType(common)) {
        const std::u16string text = value.IsNull() ? std::u16string() : value.GetAsWideString();
        result = MatchLikePatternWide(text, pattern.GetAsWideString(), hasEscape, CaseInsensitive,
                                      platform::AnsiCharToWide(escape));
        return true;
    }
    // ANSI text is matched in place; other types are read as text first.
    std::string textCopy, patternCopy;
    // These views may point into the two copies above, which therefore have to outlive the match.
    std::string_view text, patternText;
    if (value.IsNull()) {
        text = {};
    } else if (value.DataType() == bdtString || value.DataType() == bdtChar) {
        text = AnsiTextOf(value);
    } else {
        textCopy = value.GetAsString();
        text = textCopy;
    }
    if (pattern.DataType() == bdtString || pattern.DataType() == bdtChar) {
        patternText = AnsiTextOf(pattern);
    } else {
        patternCopy = pattern.GetAsString();
        patternText = patternCopy;
    }
    result = MatchLikePattern(text, patternText, hasEscape, CaseInsensitive, escape);
    return true;
}

TZODVariant& TZODExprNodeBoolean::Evaluate(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    // Each early return below relies on this NULL.
    SetLogicalNull(out);
    const int32_t count = OperandCount();
    // Checked before any operand is evaluated, so the branches may use the operands they have
    // counted without testing them again.
    for (int32_t i = 0; i < count; ++i)
        if (Operand(i) == nullptr) RaiseUnknownBooleanOperator(Operator);
    switch (Operator) {
    case eoNot: {
        if (count < 1) RaiseUnknownBooleanOperator(Operator);
        const TZODVariant& operand = Operand(0)->Evaluate(state);
        // NOT NULL stays NULL: the preset result is simply kept.
        if (!operand.IsNull()) SetLogical(out, !operand.GetAsBoolean());
        return out;
    }
    case eoAnd:
    case eoOr: {
        // AND stops at the first False, OR at the first True; a NULL
        // operand makes the result NULL unless a later one decides it.
        const bool decisive = Operator == eoOr;
        bool sawNull = false;
        for (int32_t i = 0; i < count; ++i) {
            const TZODVariant& operand = Operand(i)->Evaluate(state);
            if (operand.IsNull()) {
                // Remembered rather than returned, as a later operand can still decide: True AND
                // NULL AND False is False, while True AND NULL is NULL.
                sawNull = true;
            } else if (operand.GetAsBoolean() == decisive) {
                SetLogical(out, decisive);
                return out;
            }
        }
        // No operand was decisive and none was NULL, so AND is True and OR is False.
        if (!sawNull) SetLogical(out, !decisive);
        return out;
    }
    case eoIn:
    case eoNotIn: {
        if (count < 2) RaiseUnknownBooleanOperator(Operator);
        const TZODVariant& tested = Operand(0)->Evaluate(state);
        bool found = false;
        // Only a subquery standing alone on the right is searched as a set of rows; otherwise the
        // operands are compared one by one as list values.
        if (TZODExprNodeSubquery* subquery = AsSubquery(Operand(1)); subquery != nullptr && count == 2) {
            // The subquery gets a separate value, not the reference into the operand's result.
            TZODVariant testedCopy;
            testedCopy.Assign(tested, true);
            found = subquery->Contains(testedCopy);
        } else {
            if (tested.IsNull()) return out;
            for (int32_t i = 1; i < count && !found; ++i) {
                const TZODVariant& item = Operand(i)->Evaluate(state);
                // A NULL item is passed over without making the result NULL, so 5 IN (1, NULL) is
                // False and 5 NOT IN (1, NULL) is True.
                found = !item.IsNull() && tested.Compare(item, true, false, true) == crEqual;
            }
        }
        SetLogical(out, Operator == eoIn ? found : !found);
        return out;
    }
    case eoBetween:
    case eoNotBetween: {
        if (count < 3) RaiseUnknownBooleanOperator(Operator);
        const TZODVariant& tested = Operand(0)->Evaluate(state);
        const TZODVariant& low = Operand(1)->Evaluate(state);
        const TZODVariant& high = Operand(2)->Evaluate(state);
        // One NULL bound is enough, even where the other would decide: 5 BETWEEN 10 AND NULL is
        // NULL.
        if (tested.IsNull() || low.IsNull() || high.IsNull()) return out;
        const int fromLow = tested.Compare(low, true, false, true);
        const int toHigh = tested.Compare(high, true, false, true);
        // Both bounds belong to the range: 10 BETWEEN 1 AND 10 is True. Bounds in reverse order
        // enclose nothing, so 5 BETWEEN 10 AND 1 is False.
        const bool inside = (fromLow == crEqual || fromLow == crGreater) && (toHigh == crEqual || toHigh == crLess);
        SetLogical(out, Operator == eoBetween ? inside : !inside);
        return out;
    }
    case eoLike:
    case eoNotLike: {
        if (count < 2) RaiseUnknownBooleanOperator(Operator);
        bool matched = false;
        // A NULL pattern leaves the result NULL for LIKE and NOT LIKE alike, as the negation is
        // applied only to a decided match.
        if (EvaluateLike(state, matched)) SetLogical(out, Operator == eoLike ? matched : !matched);
        return out;
    }
    case eoIsNull:
    case eoIsNotNull: {
        if (count < 1) RaiseUnknownBooleanOperator(Operator);
        // Only the NULL mark of the operand is read, so its type does not matter.
        const bool isNull = Operand(0)->Evaluate(state).IsNull();
        SetLogical(out, Operator == eoIsNull ? isNull : !isNull);
        return out;
    }
    case eoExists: {
        // Anything but a single subquery operand is reported as an unknown operator.
        TZODExprNodeSubquery* subquery = count == 1 ? AsSubquery(Operand(0)) : nullptr;
        if (subquery == nullptr) RaiseUnknownBooleanOperator(Operator);
        SetLogical(out, subquery->Exists());
        return out;
    }
    default: RaiseUnknownBooleanOperator(Operator);
    }
}

} // namespace zod
