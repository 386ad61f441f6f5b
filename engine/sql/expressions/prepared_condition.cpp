// Evaluating a prepared condition's typed terms over record buffers (see
// prepared_condition.h): three-valued logic without typed values, field
// values read in place, the general terms through the node tree.
#include "engine/sql/expressions/prepared_condition.h"

#include "engine/foundation/types/like_matcher.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/prepared_condition_internal.h"
#include "engine/storage/metadata/record_fields.h"
#include "platform/text/collation.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zod {
namespace {

using condition_terms::LoadDouble;
using condition_terms::LoadInteger;

// The comparison result codes of value_compare.h for two ordered values;
// unordered doubles (NaN) count as equal, as the typed values do.
template <typename T>
int Order(T a, T b) {
    if (a < b) return crLess;
    if (a > b) return crGreater;
    return crEqual;
}

// Whether the comparison `op` holds for a result `r` of non-NULL values.
bool Holds(uint8_t op, int r) {
    // An unordered pair arrives as crEqual, so a NaN satisfies =, >= and <= against any number and
    // fails <>, < and >.
    switch (op) {
    case eoEqual: return r == crEqual;
    case eoNotEqual: return r != crEqual;
    case eoGreater: return r == crGreater;
    case eoLess: return r == crLess;
    case eoGreaterOrEqual: return r != crLess;
    default: return r != crGreater; // eoLessOrEqual
    }
}

// The comparison with the field NULL and the constant not: False under
// strict NULL comparison, else NULL ranks below the constant.
bool HoldsForNullField(uint8_t op, bool strict) { return !strict && Holds(op, crLess); }

// Byte -> the smallest byte equal to it when case is ignored, by the
// collation (every character has one weight per level, so texts are equal
// ignoring case exactly when their characters are, position by position).
const std::array<uint8_t, 256>& CaseFold() {
    // The table is built on the first call, and the language makes concurrent first calls wait for
    // it. It costs at most 32640 one-character comparisons, after which a text comparison needs
    // two lookups per byte.
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> fold{};
        for (int c = 0; c < 256; ++c) {
            fold[static_cast<std::size_t>(c)] = static_cast<uint8_t>(c);
            const char a = static_cast<char>(c);
            // Candidates run upwards from 0, so the first match is the smallest equal byte, and a
            // byte without a match keeps itself. If 'A' (65) is the smallest byte equal to 'a'
            // (97), both entries become 65.
            for (int d = 0; d < c; ++d) {
                const char b = static_cast<char>(d);
                if (platform::CompareAnsi({&a, 1}, {&b, 1}, true) == 0) {
                    fold[static_cast<std::size_t>(c)] = static_cast<uint8_t>(d);
                    break;
                }
            }
        }
        return fold;
    }();
    return table;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Equality goes position by position, so different lengths settle it, and the loop can index b
    // with a's positions.
    if (a.size() != b.size()) return false;
    const std::array<uint8_t, 256>& fold = CaseFold();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold[static_cast<uint8_t>(a[i])] != fold[static_cast<uint8_t>(b[i])]) return false;
    return true;
}

// The text of a STRING field in `record`: up to its terminator or the end
// of its bytes. Empty means NULL (a record holds no empty texts).
std::string_view FieldText(const uint8_t* record, int32_t offset, int32_t size) {
    const char* p = reinterpret_cast<const char*>(record + offset);
    // The search is bounded by the field size because a text that fills its field has no
    // terminator. With size 5, the bytes "ab", 0, "xy" give "ab", while "abcde" gives all five.
    // The view points into the record and lasts only as long as that buffer's contents.
    const void* end = std::memchr(p, 0, static_cast<std::size_t>(size));
    return {p, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - p)
                              : static_cast<std::size_t>(size)};
}

} // namespace

TZODTruth TZODPreparedCondition::EvaluateGeneral(const TTerm& term, TZODEvalState& state) const {
    // This is the slow path through the node tree, also used when a typed term finds no record or
    // its arithmetic overflows, so that the nodes produce the result or raise the error.
    const TZODVariant& value = term.Node->Evaluate(&state);
    // NULL is tested before the Boolean is read, because Unknown must stay distinct from False: a
    // NOT above turns False into True but leaves Unknown as it is.
    if (value.IsNull()) return TZODTruth::Unknown;
    return value.GetAsBoolean() ? TZODTruth::True : TZODTruth::False;
}

bool TZODPreparedCondition::EvaluateIn(const TTerm& term, const uint8_t* record) const {
    const TFieldRead& f = term.Field;
    const uint8_t* p = record + f.Offset;
    // First and Count mark the term's slice of the value array for its kind, which other terms may
    // share. First 3 and Count 2 mean elements 3 and 4. The caller has already dealt with a NULL
    // field.
    const auto first = static_cast<std::size_t>(term.First);
    const auto last = first + static_cast<std::size_t>(term.Count);
    switch (term.Kind) {
    case TKind::InInteger: {
        const int64_t v = LoadInteger(p, f.BaseType);
        for (std::size_t i = first; i < last; ++i)
            if (integers_[i] == v) return true;
        return false;
    }
    case TKind::InDouble: {
        const double v = LoadDouble(p, f.BaseType);
        // Comparing through Order instead of == lets a NaN field match any listed value, in line
        // with how the = comparison treats it.
        for (std::size_t i = first; i < last; ++i)
            if (Order(v, doubles_[i]) == crEqual) return true;
        return false;
    }
    default: {
        // Only InText gets here. The list is matched ignoring case; the term's CaseInsensitive
        // flag is not consulted.
        const std::string_view text = FieldText(record, f.Offset, f.Size);
        for (std::size_t i = first; i < last; ++i)
            if (EqualNoCase(text, texts_[i])) return true;
        return false;
    }
    }
}

TZODTruth TZODPreparedCondition::EvaluateFields(const TTerm& term, TZODEvalState& state) const {
    const TFieldRead& l = term.Field;
    const TFieldRead& r = term.Other;
    // Each side finds its own record, since the two fields may belong to different cursors. The
    // evaluation state's buffer comes first, then the one the field node holds.
    const uint8_t* left = state.RecordBuffer(l.Outer);
    if (left == nullptr) left = l.Node->RecordBuffer;
    const uint8_t* right = state.RecordBuffer(r.Outer);
    if (right == nullptr) right = r.Node->RecordBuffer;
    if (left == nullptr || right == nullptr) return EvaluateGeneral(term, state); // raises as the fields do
    bool leftNull = IsFieldNull(left, l.FieldNo);
    bool rightNull = IsFieldNull(right, r.FieldNo);
    std::string_view leftText, rightText;
    if (term.Kind == TKind::FieldsText) {
        if (!leftNull) leftText = FieldText(left, l.Offset, l.Size);
        if (!rightNull) rightText = FieldText(right, r.Offset, r.Size);
        // From here an empty text and a NULL are the same thing, since a NULL field left its view
        // empty above.
        leftNull = leftText.empty();
        rightNull = rightText.empty();
    }
    int order = crEqual;
    if (leftNull || rightNull) {
        // Strict: a comparison with a NULL is False. Ranking: NULL first,
        // two NULLs equal.
        if (term.StrictNull) return TZODTruth::False;
        // Ranking gives a definite answer, not Unknown: with only the left side NULL the order is
        // crLess, so < and <> hold, and with both NULL = holds.
        order = leftNull && rightNull ? crEqual : (leftNull ? crLess : crGreater);
    } else if (term.Kind == TKind::FieldsInteger) {
        order = Order(LoadInteger(left + l.Offset, l.BaseType), LoadInteger(right + r.Offset, r.BaseType));
    } else if (term.Kind == TKind::FieldsDouble) {
        order = Order(LoadDouble(left + l.Offset, l.BaseType), LoadDouble(right + r.Offset, r.BaseType));
    } else if (!term.CaseInsensitive && leftText == rightText) {
        order = crEqual; // identical texts are equal at every level
    } else {
        const int c = platform::CompareAnsi(leftText, rightText, term.CaseInsensitive);
        // Only the sign of the collation's result matters, so it is mapped to the codes that Holds
        // compares with.
        order = c < 0 ? crLess : (c > 0 ? crGreater : crEqual);
    }
    return Holds(term.Operator, order) ? TZODTruth::True : TZODTruth::False;
}

// Runs the term's steps as a postfix program on a small stack. For a field holding 5 plus the
// constant 2, the field goes to position 0, the constant to position 1, and the addition leaves 7
// at position 0. A false return means that the steps could not finish, for want of a record or
// through overflow; the outputs are then not to be used, and the caller evaluates the node tree
// instead.
bool TZODPreparedCondition::EvaluateNumeric(const TTerm& term, TZODEvalState& state, int64_t& integer,
                                            double& real, bool& isNull) const {
    // One value per stack position; the step types say which half holds it.
    int64_t integers[kMaxNumericDepth + 1];
    // The arrays have kMaxNumericDepth + 1 places and top is not checked in the loop, so a term's
    // steps must not stack more values than that.
    double reals[kMaxNumericDepth + 1];
    int32_t top = -1;
    isNull = false;
    const auto first = static_cast<std::size_t>(term.First);
    const auto last = first + static_cast<std::size_t>(term.Count);
    for (std::size_t i = first; i < last; ++i) {
        const TStep& step = steps_[i];
        switch (step.Op) {
        case TStep::TOp::Field: {
            const uint8_t* record = state.RecordBuffer(step.Outer);
            if (record == nullptr) record = step.Node->RecordBuffer;
            if (record == nullptr) return false; // the field raises
            ++top;
            // A NULL makes the whole NULL; its place holds 0, with which no
            // step can fail where the typed values would not.
            if (IsFieldNull(record, step.FieldNo)) {
                // The remaining steps still run after a NULL, so an overflow further on is still
                // noticed and handed to the node tree. Both halves are set to 0 because the later
                // step's operand types decide which one is read.
                isNull = true;
                integers[top] = 0;
                reals[top] = 0;
            } else if (step.Type == bdtFloat) {
                reals[top] = LoadValue<double>(record + step.Offset);
            } else {
                integers[top] = LoadInteger(record + step.Offset, step.Type);
            }
            break;
        }
        case TStep::TOp::Constant:
            ++top;
            // A constant fills both halves, so an integer or a floating step can use it.
            integers[top] = step.Integer;
            reals[top] = step.Double;
            break;
        default: {
            const bool add = step.Op == TStep::TOp::Add;
            // Lowering top drops the right operand, which stays readable at top + 1. The left
            // operand is at top, where the result replaces it.
            --top;
            if (step.Type == bdtFloat) {
                // As the typed values compute: in long double, narrowed to
                // double; an overflow there raises.
                const long double a = step.LeftType == bdtFloat ? reals[top]
                                                               : static_cast<long double>(integers[top]);
                const long double b = step.RightType == bdtFloat ? reals[top + 1]
                                                                : static_cast<long double>(integers[top + 1]);
                const long double r = add ? a + b : a * b;
                const double v = static_cast<double>(r);
                // Only an infinity produced from finite operands counts as overflow. An operand
                // that is already infinite passes through as a value.
                if (std::isinf(v) && std::isfinite(a) && std::isfinite(b)) return false;
                reals[top] = v;
            } else {
                int64_t r = 0;
                const bool overflow = add ? __builtin_add_overflow(integers[top], integers[top + 1], &r)
                                          : __builtin_mul_overflow(integers[top], integers[top + 1], &r);
                // The builtin reports a result that does not fit 64 bits, so a wrapped sum or
                // product is not used.
                if (overflow) return false;
                // A bdtInteger step must also fit 32 bits. 2000000000 + 2000000000 fits the 64-bit
                // variable but not the type, so the node tree has to decide.
                if (step.Type == bdtInteger && (r < INT32_MIN || r > INT32_MAX)) return false;
                integers[top] = r;
            }
            break;
        }
        }
    }
    // A complete program leaves its single value at position 0; EvaluateTerm picks the integer or
    // the real half by the term's types.
    integer = integers[0];
    real = reals[0];
    return true;
}

// The two bounds sit side by side, the low one at First and the high one at First + 1, in the
// array for the term's kind. The caller has already ruled out a NULL field and, for texts, an
// empty one.
bool TZODPreparedCondition::EvaluateBetween(const TTerm& term, const uint8_t* record) const {
    const TFieldRead& f = term.Field;
    const auto low = static_cast<std::size_t>(term.First);
    int fromLow = crEqual;
    int toHigh = crEqual;
    switch (term.Kind) {
    case TKind::BetweenInteger: {
        const int64_t v = LoadInteger(record + f.Offset, f.BaseType);
        fromLow = Order(v, integers_[low]);
        toHigh = Order(v, integers_[low + 1]);
        break;
    }
    case TKind::BetweenDouble: {
        const double v = LoadDouble(record + f.Offset, f.BaseType);
        fromLow = Order(v, doubles_[low]);
        toHigh = Order(v, doubles_[low + 1]);
        break;
    }
    default: {
        const std::string_view text = FieldText(record, f.Offset, f.Size);
        const auto order = [](int c) { return c < 0 ? crLess : (c > 0 ? crGreater : crEqual); };
        // Both bounds are compared ignoring case, as the text IN list is.
        fromLow = order(platform::CompareAnsi(text, texts_[low], true));
        toHigh = order(platform::CompareAnsi(text, texts_[low + 1], true));
        break;
    }
    }
    // Both ends are included: for 10 to 20, the value 20 gives crGreater and crEqual and passes,
    // while 21 gives crGreater against the high bound and fails. A NaN gives crEqual twice and
    // passes.
    return fromLow != crLess && toHigh != crGreater;
}

// Evaluates the term tree recursively from the given index. AND, OR and NOT find their operands
// through children_, which holds indexes into terms_. A typed term that cannot get its record, or
// whose arithmetic gives up, goes to EvaluateGeneral.
TZODTruth TZODPreparedCondition::EvaluateTerm(int32_t index, TZODEvalState& state) const {
    const TTerm& term = terms_[static_cast<std::size_t>(index)];
    switch (term.Kind) {
    case TKind::And:
    case TKind::Or: {
        // AND stops at the first False, OR at the first True; an Unknown
        // operand makes the result Unknown unless a later one decides it.
        const TZODTruth decisive = term.Kind == TKind::Or ? TZODTruth::True : TZODTruth::False;
        bool sawUnknown = false;
        for (int32_t i = 0; i < term.Count; ++i) {
            // Operands run in stored order, and those after a decisive one are not evaluated, so
            // errors they would raise do not appear.
            const TZODTruth t = EvaluateTerm(children_[static_cast<std::size_t>(term.First + i)], state);
            if (t == decisive) return decisive;
            if (t == TZODTruth::Unknown) sawUnknown = true;
        }
        if (sawUnknown) return TZODTruth::Unknown;
        // Without a decisive or Unknown operand the result is the opposite of the decisive value.
        // For AND, True and Unknown give Unknown, True, Unknown and False give False, and True and
        // True arrive here and give True.
        return decisive == TZODTruth::True ? TZODTruth::False : TZODTruth::True;
    }
    case TKind::Not: {
        const TZODTruth t = EvaluateTerm(children_[static_cast<std::size_t>(term.First)], state);
        if (t == TZODTruth::Unknown) return t;
        return t == TZODTruth::True ? TZODTruth::False : TZODTruth::True;
    }
    case TKind::General: return EvaluateGeneral(term, state);
    case TKind::Arithmetic: {
        int64_t integer = 0;
        double real = 0;
        bool isNull = false;
        // Whatever the steps computed is dropped, and the whole comparison runs again through the
        // nodes.
        if (!EvaluateNumeric(term, state, integer, real, isNull)) return EvaluateGeneral(term, state);
        // A NULL result is ranked, not Unknown: without strict comparison NULL < 10 is True and
        // NULL = 10 is False, and under strict comparison both are False.
        if (isNull) return HoldsForNullField(term.Operator, term.StrictNull) ? TZODTruth::True : TZODTruth::False;
        int order = crEqual;
        // Real selects a comparison in double, for which an integer result is widened first.
        if (term.Real) order = Order(term.ValueType == bdtFloat ? real : static_cast<double>(integer), term.Double);
        else order = Order(integer, term.Integer);
        return Holds(term.Operator, order) ? TZODTruth::True : TZODTruth::False;
    }
    case TKind::FieldsInteger:
    case TKind::FieldsDouble:
    case TKind::FieldsText: return EvaluateFields(term, state);
    // The remaining kinds each read a single field, so they share the record lookup and the NULL
    // test that follow.
    default: break;
    }

    // A term over one field of a record.
    const TFieldRead& f = term.Field;
    // The state's record takes precedence over the field node's own buffer, so the same prepared
    // term can be evaluated over a record supplied by the caller.
    const uint8_t* record = state.RecordBuffer(f.Outer);
    if (record == nullptr) record = f.Node->RecordBuffer;
    if (record == nullptr) return EvaluateGeneral(term, state); // raises as the field does
    const bool isNull = IsFieldNull(record, f.FieldNo);
    const auto truth = [](bool b) { return b ? TZODTruth::True : TZODTruth::False; };
    switch (term.Kind) {
    case TKind::IsNull: {
        bool null = isNull;
        // A record holds no empty texts: an empty one reads as NULL.
        if (!null && IsStringBaseType(f.BaseType)) {
            const uint8_t* p = record + f.Offset;
            // A wide text is empty only if its first two bytes are both 0, since a single zero
            // byte can be half of a character. A field too small to hold one character also counts
            // as empty.
            null = IsWideStringBaseType(f.BaseType) ? f.Size < 2 || (p[0] == 0 && p[1] == 0) : f.Size == 0 || p[0] == 0;
        }
        // The inequality works as an exclusive or: with Negate set, a NULL field gives True !=
        // True, which is False.
        return truth(null != term.Negate);
    }
    case TKind::Integer:
        if (isNull) return truth(HoldsForNullField(term.Operator, term.StrictNull));
        return truth(Holds(term.Operator, Order(LoadInteger(record + f.Offset, f.BaseType), term.Integer)));
    case TKind::Double:
        if (isNull) return truth(HoldsForNullField(term.Operator, term.StrictNull));
        return truth(Holds(term.Operator, Order(LoadDouble(record + f.Offset, f.BaseType), term.Double)));
    case TKind::TextEqual:
    case TKind::TextEqualNoCase:
    case TKind::TextOrder: {
        std::string_view text = isNull ? std::string_view() : FieldText(record, f.Offset, f.Size);
        // The emptiness test comes before the cut to PartialLength, so only a text stored empty
        // counts as NULL, not one shortened to nothing.
        if (text.empty()) return truth(HoldsForNullField(term.Operator, term.StrictNull));
        // A negative PartialLength means no limit. Only the field's text is cut, not the constant:
        // with 3, the field text "abcdef" is compared as "abc".
        if (term.PartialLength >= 0 && text.size() > static_cast<std::size_t>(term.PartialLength))
            text = text.substr(0, static_cast<std::size_t>(term.PartialLength));
        if (term.Kind == TKind::TextOrder) {
            const int c = platform::CompareAnsi(text, term.Text, term.CaseInsensitive);
            return truth(Holds(term.Operator, c < 0 ? crLess : (c > 0 ? crGreater : crEqual)));
        }
        // Texts are equal case-sensitively only when identical.
        const bool equal = term.Kind == TKind::TextEqual
                               ? text.size() == term.Text.size() &&
                                     std::memcmp(text.data(), term.Text.data(), text.size()) == 0
                               : EqualNoCase(text, term.Text);
        // Any operator other than eoEqual is treated as "not equal" here. Identical texts under
        // eoNotEqual give True == False, which is False.
        return truth(equal == (term.Operator == eoEqual));
    }
    case TKind::Like: {
        // A NULL field is matched as an empty text, so LIKE does not return Unknown, and NOT LIKE
        // is True for a NULL whenever the pattern rejects the empty text.
        const std::string_view text = isNull ? std::string_view() : FieldText(record, f.Offset, f.Size);
        const bool matched = MatchLikePattern(text, term.Text, term.HasEscape, term.CaseInsensitive, term.Escape);
        return truth(matched != term.Negate);
    }
    case TKind::InInteger:
    case TKind::InDouble:
    case TKind::InText: {
        // NULL is answered before Negate is applied, so NOT IN over a NULL field is Unknown just
        // as IN is.
        if (isNull) return TZODTruth::Unknown;
        if (term.Kind == TKind::InText && FieldText(record, f.Offset, f.Size).empty()) return TZODTruth::Unknown;
        return truth(EvaluateIn(term, record) != term.Negate);
    }
    case TKind::BetweenInteger:
    case TKind::BetweenDouble:
    case TKind::BetweenText: {
        if (isNull) return TZODTruth::Unknown;
        // An empty text gets the same answer as a NULL, so EvaluateBetween does not rank it below
        // the low bound, which Negate would turn into True.
        if (term.Kind == TKind::BetweenText && FieldText(record, f.Offset, f.Size).empty()) return TZODTruth::Unknown;
        return truth(EvaluateBetween(term, record) != term.Negate);
    }
    // A kind without a typed evaluation above still gets its result from the node tree.
    default: return EvaluateGeneral(term, state);
    }
}

} // namespace zod
