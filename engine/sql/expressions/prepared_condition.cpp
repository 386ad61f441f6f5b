// Compiling a bound condition tree into typed terms, and evaluating them
// over record buffers (see prepared_condition.h).
#include "engine/sql/expressions/prepared_condition.h"

#include "engine/foundation/types/like_matcher.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expr_node_arithmetic.h"
#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/subquery_node.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/record_fields.h"
#include "platform/text/collation.h"

#include <cstring>
#include <string_view>

namespace zod {
namespace {

bool IsIntegerType(uint8_t type) {
    switch (type) {
    case bdtShortInt:
    case bdtSmallInt:
    case bdtInteger:
    case bdtLargeInt:
    case bdtByte:
    case bdtWord:
    case bdtCardinal: return true;
    default: return false;
    }
}

// The comparison domain of a field of base type `field` against a constant
// once both are in the common type `common`; None when the pair is left to
// the typed values.
enum class TDomain : uint8_t { None, Integer, Double, Text };

TDomain DomainOf(uint8_t field, uint8_t common) {
    if (IsIntegerType(field) && IsIntegerType(common)) return TDomain::Integer;
    if ((field == bdtDate || field == bdtTime) && common == field) return TDomain::Integer;
    if (common == bdtFloat && (IsIntegerType(field) || field == bdtFloat || field == bdtSingle))
        return TDomain::Double;
    if (common == bdtSingle && field == bdtSingle) return TDomain::Double;
    if (common == bdtString && field == bdtString) return TDomain::Text;
    return TDomain::None;
}

// A field value of an integer, DATE or TIME type as a 64-bit integer.
int64_t LoadInteger(const uint8_t* p, uint8_t type) {
    switch (type) {
    case bdtShortInt: return LoadValue<int8_t>(p);
    case bdtSmallInt: return LoadValue<int16_t>(p);
    case bdtLargeInt: return LoadValue<int64_t>(p);
    case bdtByte: return LoadValue<uint8_t>(p);
    case bdtWord: return LoadValue<uint16_t>(p);
    case bdtCardinal: return LoadValue<uint32_t>(p);
    default: return LoadValue<int32_t>(p); // INTEGER, DATE, TIME
    }
}

double LoadDouble(const uint8_t* p, uint8_t type) {
    if (type == bdtFloat) return LoadValue<double>(p);
    if (type == bdtSingle) return LoadValue<float>(p);
    return static_cast<double>(LoadInteger(p, type));
}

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

// `a op b` is `b op' a`.
uint8_t Mirror(uint8_t op) {
    switch (op) {
    case eoGreater: return eoLess;
    case eoLess: return eoGreater;
    case eoGreaterOrEqual: return eoLessOrEqual;
    case eoLessOrEqual: return eoGreaterOrEqual;
    default: return op;
    }
}

// Byte -> the smallest byte equal to it when case is ignored, by the
// collation (every character has one weight per level, so texts are equal
// ignoring case exactly when their characters are, position by position).
const std::array<uint8_t, 256>& CaseFold() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> fold{};
        for (int c = 0; c < 256; ++c) {
            fold[static_cast<std::size_t>(c)] = static_cast<uint8_t>(c);
            const char a = static_cast<char>(c);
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
    if (a.size() != b.size()) return false;
    const std::array<uint8_t, 256>& fold = CaseFold();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold[static_cast<uint8_t>(a[i])] != fold[static_cast<uint8_t>(b[i])]) return false;
    return true;
}

// An ANSI text value's characters (up to its terminator).
std::string TextOf(const TZODVariant& value) {
    return {reinterpret_cast<const char*>(value.Data()), AnsiTextLength(value.Data(), value.DataSize())};
}

// The text of a STRING field in `record`: up to its terminator or the end
// of its bytes. Empty means NULL (a record holds no empty texts).
std::string_view FieldText(const uint8_t* record, int32_t offset, int32_t size) {
    const char* p = reinterpret_cast<const char*>(record + offset);
    const void* end = std::memchr(p, 0, static_cast<std::size_t>(size));
    return {p, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - p)
                              : static_cast<std::size_t>(size)};
}

const TZODExprNodeConst* AsConstant(const TZODExprNode* node) { return dynamic_cast<const TZODExprNodeConst*>(node); }

// The value of a constant operand in `out`: a constant node, or a negated
// numeric constant (the parser reads -1 as the negation of 1), folded once
// here. False for anything else, and when folding raises (the tree then
// raises it when evaluated).
bool ConstantOf(TZODExprNode* node, TZODVariant& out) {
    if (const TZODExprNodeConst* constant = AsConstant(node)) {
        out.Assign(constant->Value, true);
        return true;
    }
    if (dynamic_cast<TZODExprNodeArithmetic*>(node) == nullptr || node->Operator != eoNegate ||
        node->OperandCount() != 1)
        return false;
    const TZODExprNodeConst* operand = AsConstant(node->Operand(0));
    if (operand == nullptr || operand->Value.IsNull() || !IsNumericBaseType(operand->Value.DataType())) return false;
    try {
        out.Assign(node->GetValue(), true);
    } catch (...) {
        return false;
    }
    return true;
}

// `constant` converted to `common`, in `out`; false when it is NULL or does
// not convert (the typed values then raise the error when evaluated).
bool ConvertConstant(const TZODVariant& constant, uint8_t common, TZODVariant& out) {
    if (constant.IsNull()) return false;
    out.Assign(constant, true);
    if (out.DataType() == common) return true;
    try {
        out.ConvertToType(common);
    } catch (...) {
        return false;
    }
    return !out.IsNull() && out.DataType() == common;
}

} // namespace

TZODPreparedCondition::TZODPreparedCondition(TZODExprNode& root) { root_ = Compile(root); }

// ---- Compiling.

bool TZODPreparedCondition::ReadsField(const TZODExprNode* node, TFieldRead& read) {
    const auto* field = dynamic_cast<const TZODExprNodeField*>(node);
    if (field == nullptr || field->Cursor == nullptr || field->AO != nullptr || field->FieldIndex < 0) return false;
    if (field->FieldIndex >= field->Cursor->FieldDefs.Count()) return false;
    const TZODFieldDef& def = field->Cursor->FieldDefs.GetFieldDef(field->FieldIndex);
    const uint8_t base = field->BaseType;
    if (base != def.BaseType || IsBlobBaseType(base) || base == bdtMemo || base == bdtWideMemo) return false;
    read.Node = field;
    read.FieldNo = field->FieldIndex;
    read.Offset = def.MemoryOffset;
    read.Size = def.MemoryDataSize;
    read.BaseType = base;
    read.Outer = field->OuterReference;
    return true;
}

int32_t TZODPreparedCondition::Add(TTerm term) {
    terms_.push_back(std::move(term));
    return static_cast<int32_t>(terms_.size() - 1);
}

int32_t TZODPreparedCondition::CompileGeneral(TZODExprNode& node) {
    TTerm term;
    term.Kind = TKind::General;
    term.Node = &node;
    ++generalTerms_;
    return Add(std::move(term));
}

int32_t TZODPreparedCondition::Compile(TZODExprNode& node) {
    for (int32_t i = 0; i < node.OperandCount(); ++i)
        if (node.Operand(i) == nullptr) return CompileGeneral(node); // raises as the tree does
    TTerm term;
    term.Node = &node;
    if (dynamic_cast<TZODExprNodeComparison*>(&node) != nullptr) {
        if (CompileComparison(node, term)) return Add(std::move(term));
        return CompileGeneral(node);
    }
    if (dynamic_cast<TZODExprNodeBoolean*>(&node) == nullptr) return CompileGeneral(node);
    switch (node.Operator) {
    case eoAnd:
    case eoOr:
    case eoNot: {
        if (node.Operator == eoNot && node.OperandCount() < 1) return CompileGeneral(node);
        const int32_t count = node.Operator == eoNot ? 1 : node.OperandCount();
        std::vector<int32_t> children;
        children.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i) children.push_back(Compile(*node.Operand(i)));
        term.Kind = node.Operator == eoAnd ? TKind::And : (node.Operator == eoOr ? TKind::Or : TKind::Not);
        term.First = static_cast<int32_t>(children_.size());
        term.Count = count;
        children_.insert(children_.end(), children.begin(), children.end());
        return Add(std::move(term));
    }
    case eoIsNull:
    case eoIsNotNull:
        if (CompileIsNull(node, term)) return Add(std::move(term));
        break;
    case eoLike:
    case eoNotLike:
        if (CompileLike(node, term)) return Add(std::move(term));
        break;
    case eoIn:
    case eoNotIn:
        if (CompileIn(node, term)) return Add(std::move(term));
        break;
    case eoBetween:
    case eoNotBetween:
        if (CompileBetween(node, term)) return Add(std::move(term));
        break;
    default: break;
    }
    return CompileGeneral(node);
}

bool TZODPreparedCondition::CompileComparison(TZODExprNode& node, TTerm& term) {
    const auto& comparison = static_cast<const TZODExprNodeComparison&>(node);
    if (!IsComparisonOperator(node.Operator) || node.OperandCount() < 2 ||
        comparison.Quantifier != TZODExprNodeComparison::kQuantifierNone)
        return false;
    if (CompileFieldComparison(node, term)) return true;
    term.Other = TFieldRead();
    // The field on the left; a constant on the left mirrors the operator.
    int32_t fieldSide = 0;
    if (!ReadsField(node.Operand(0), term.Field)) {
        if (!ReadsField(node.Operand(1), term.Field)) return false;
        fieldSide = 1;
    }
    TZODVariant constant;
    if (!ConstantOf(node.Operand(1 - fieldSide), constant) || constant.IsNull()) return false;
    term.Operator = fieldSide == 0 ? node.Operator : Mirror(node.Operator);
    term.StrictNull = comparison.StrictNullCompare;
    term.CaseInsensitive = node.CaseInsensitive;
    // The comparison's common type as the typed values find it.
    const uint8_t field = term.Field.BaseType;
    const uint8_t common = fieldSide == 0 ? GetTypeCompatibility(field, constant.DataType(), true)
                                          : GetTypeCompatibility(constant.DataType(), field, true);
    const TDomain domain = DomainOf(field, common);
    TZODVariant value;
    if (domain == TDomain::None || !ConvertConstant(constant, common, value)) return false;
    switch (domain) {
    case TDomain::Integer:
        term.Kind = TKind::Integer;
        term.Integer = LoadInteger(value.Data(), common);
        return true;
    case TDomain::Double:
        term.Kind = TKind::Double;
        term.Double = LoadDouble(value.Data(), common);
        return true;
    case TDomain::Text:
        // A prefix compare measures the texts over the right operand's
        // length: the constant's when the field is on the left; the typed
        // values measure a field on the right.
        if (node.PartialCompare) {
            if (fieldSide != 0) return false;
            term.PartialLength = constant.GetStringLength();
        }
        term.Text = TextOf(value);
        if (term.PartialLength >= 0 && term.Text.size() > static_cast<std::size_t>(term.PartialLength))
            term.Text.resize(static_cast<std::size_t>(term.PartialLength));
        if (term.Operator == eoEqual || term.Operator == eoNotEqual)
            term.Kind = term.CaseInsensitive ? TKind::TextEqualNoCase : TKind::TextEqual;
        else
            term.Kind = TKind::TextOrder;
        return true;
    default: return false;
    }
}

bool TZODPreparedCondition::CompileFieldComparison(TZODExprNode& node, TTerm& term) {
    if (!ReadsField(node.Operand(0), term.Field) || !ReadsField(node.Operand(1), term.Other)) return false;
    // A prefix compare measures the right field's text per record: left to
    // the typed values.
    if (node.PartialCompare) return false;
    const uint8_t left = term.Field.BaseType;
    const uint8_t right = term.Other.BaseType;
    const uint8_t common = GetTypeCompatibility(left, right, true);
    const TDomain domain = DomainOf(left, common);
    if (domain == TDomain::None || DomainOf(right, common) != domain) return false;
    term.Operator = node.Operator;
    term.StrictNull = static_cast<const TZODExprNodeComparison&>(node).StrictNullCompare;
    term.CaseInsensitive = node.CaseInsensitive;
    term.Kind = domain == TDomain::Integer ? TKind::FieldsInteger
                                           : (domain == TDomain::Double ? TKind::FieldsDouble : TKind::FieldsText);
    return true;
}

bool TZODPreparedCondition::CompileIsNull(TZODExprNode& node, TTerm& term) {
    if (node.OperandCount() < 1 || !ReadsField(node.Operand(0), term.Field)) return false;
    term.Kind = TKind::IsNull;
    term.Negate = node.Operator == eoIsNotNull;
    return true;
}

bool TZODPreparedCondition::CompileLike(TZODExprNode& node, TTerm& term) {
    if (node.OperandCount() < 2 || !ReadsField(node.Operand(0), term.Field) || term.Field.BaseType != bdtString)
        return false;
    const TZODExprNodeConst* pattern = AsConstant(node.Operand(1));
    if (pattern == nullptr || pattern->Value.IsNull() || pattern->Value.DataType() != bdtString) return false;
    const auto& like = static_cast<const TZODExprNodeBoolean&>(node);
    term.Kind = TKind::Like;
    term.Negate = node.Operator == eoNotLike;
    term.CaseInsensitive = node.CaseInsensitive;
    term.HasEscape = !like.EscapeText.empty();
    term.Escape = term.HasEscape ? like.EscapeText[0] : '\0';
    term.Text = TextOf(pattern->Value);
    return true;
}

bool TZODPreparedCondition::CompileItems(TZODExprNode& node, int32_t first, bool skipNulls, const TKind (&kinds)[3],
                                        TTerm& term) {
    const uint8_t field = term.Field.BaseType;
    TDomain domain = TDomain::None;
    std::vector<int64_t> integers;
    std::vector<double> doubles;
    std::vector<std::string> texts;
    for (int32_t i = first; i < node.OperandCount(); ++i) {
        TZODVariant item;
        if (!ConstantOf(node.Operand(i), item)) return false;
        if (item.IsNull()) {
            if (skipNulls) continue;
            return false;
        }
        const uint8_t common = GetTypeCompatibility(field, item.DataType(), true);
        const TDomain itemDomain = DomainOf(field, common);
        if (itemDomain == TDomain::None || (domain != TDomain::None && itemDomain != domain)) return false;
        domain = itemDomain;
        TZODVariant value;
        if (!ConvertConstant(item, common, value)) return false;
        if (domain == TDomain::Integer) integers.push_back(LoadInteger(value.Data(), common));
        else if (domain == TDomain::Double) doubles.push_back(LoadDouble(value.Data(), common));
        else texts.push_back(TextOf(value));
    }
    switch (domain) {
    case TDomain::Double:
        term.Kind = kinds[1];
        term.First = static_cast<int32_t>(doubles_.size());
        term.Count = static_cast<int32_t>(doubles.size());
        doubles_.insert(doubles_.end(), doubles.begin(), doubles.end());
        return true;
    case TDomain::Text:
        term.Kind = kinds[2];
        term.First = static_cast<int32_t>(texts_.size());
        term.Count = static_cast<int32_t>(texts.size());
        texts_.insert(texts_.end(), texts.begin(), texts.end());
        return true;
    default: // Integer, or no item at all
        term.Kind = kinds[0];
        term.First = static_cast<int32_t>(integers_.size());
        term.Count = static_cast<int32_t>(integers.size());
        integers_.insert(integers_.end(), integers.begin(), integers.end());
        return true;
    }
}

bool TZODPreparedCondition::CompileIn(TZODExprNode& node, TTerm& term) {
    if (node.OperandCount() < 2 || !ReadsField(node.Operand(0), term.Field)) return false;
    if (node.OperandCount() == 2 && dynamic_cast<const TZODExprNodeSubquery*>(node.Operand(1)) != nullptr)
        return false;
    // Every item must be a constant of one domain; NULL items never match.
    static constexpr TKind kinds[3] = {TKind::InInteger, TKind::InDouble, TKind::InText};
    term.Negate = node.Operator == eoNotIn;
    return CompileItems(node, 1, true, kinds, term);
}

bool TZODPreparedCondition::CompileBetween(TZODExprNode& node, TTerm& term) {
    if (node.OperandCount() != 3 || !ReadsField(node.Operand(0), term.Field)) return false;
    // Both bounds constants of one domain, neither NULL (which the typed
    // values answer with Unknown).
    static constexpr TKind kinds[3] = {TKind::BetweenInteger, TKind::BetweenDouble, TKind::BetweenText};
    term.Negate = node.Operator == eoNotBetween;
    return CompileItems(node, 1, false, kinds, term) && term.Count == 2;
}

// ---- Evaluating.

TZODTruth TZODPreparedCondition::EvaluateGeneral(const TTerm& term) const {
    const TZODVariant& value = term.Node->GetValue();
    if (value.IsNull()) return TZODTruth::Unknown;
    return value.GetAsBoolean() ? TZODTruth::True : TZODTruth::False;
}

bool TZODPreparedCondition::EvaluateIn(const TTerm& term, const uint8_t* record) const {
    const TFieldRead& f = term.Field;
    const uint8_t* p = record + f.Offset;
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
        for (std::size_t i = first; i < last; ++i)
            if (Order(v, doubles_[i]) == crEqual) return true;
        return false;
    }
    default: {
        const std::string_view text = FieldText(record, f.Offset, f.Size);
        for (std::size_t i = first; i < last; ++i)
            if (EqualNoCase(text, texts_[i])) return true;
        return false;
    }
    }
}

TZODTruth TZODPreparedCondition::EvaluateFields(const TTerm& term, const TZODConditionState& state) const {
    const TFieldRead& l = term.Field;
    const TFieldRead& r = term.Other;
    const uint8_t* left = state.RecordBuffer(l.Outer);
    if (left == nullptr) left = l.Node->RecordBuffer;
    const uint8_t* right = state.RecordBuffer(r.Outer);
    if (right == nullptr) right = r.Node->RecordBuffer;
    if (left == nullptr || right == nullptr) return EvaluateGeneral(term); // raises as the fields do
    bool leftNull = IsFieldNull(left, l.FieldNo);
    bool rightNull = IsFieldNull(right, r.FieldNo);
    std::string_view leftText, rightText;
    if (term.Kind == TKind::FieldsText) {
        if (!leftNull) leftText = FieldText(left, l.Offset, l.Size);
        if (!rightNull) rightText = FieldText(right, r.Offset, r.Size);
        leftNull = leftText.empty();
        rightNull = rightText.empty();
    }
    int order = crEqual;
    if (leftNull || rightNull) {
        // Strict: a comparison with a NULL is False. Ranking: NULL first,
        // two NULLs equal.
        if (term.StrictNull) return TZODTruth::False;
        order = leftNull && rightNull ? crEqual : (leftNull ? crLess : crGreater);
    } else if (term.Kind == TKind::FieldsInteger) {
        order = Order(LoadInteger(left + l.Offset, l.BaseType), LoadInteger(right + r.Offset, r.BaseType));
    } else if (term.Kind == TKind::FieldsDouble) {
        order = Order(LoadDouble(left + l.Offset, l.BaseType), LoadDouble(right + r.Offset, r.BaseType));
    } else if (!term.CaseInsensitive && leftText == rightText) {
        order = crEqual; // identical texts are equal at every level
    } else {
        const int c = platform::CompareAnsi(leftText, rightText, term.CaseInsensitive);
        order = c < 0 ? crLess : (c > 0 ? crGreater : crEqual);
    }
    return Holds(term.Operator, order) ? TZODTruth::True : TZODTruth::False;
}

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
        fromLow = order(platform::CompareAnsi(text, texts_[low], true));
        toHigh = order(platform::CompareAnsi(text, texts_[low + 1], true));
        break;
    }
    }
    return fromLow != crLess && toHigh != crGreater;
}

TZODTruth TZODPreparedCondition::EvaluateTerm(int32_t index, const TZODConditionState& state) const {
    const TTerm& term = terms_[static_cast<std::size_t>(index)];
    switch (term.Kind) {
    case TKind::And:
    case TKind::Or: {
        // AND stops at the first False, OR at the first True; an Unknown
        // operand makes the result Unknown unless a later one decides it.
        const TZODTruth decisive = term.Kind == TKind::Or ? TZODTruth::True : TZODTruth::False;
        bool sawUnknown = false;
        for (int32_t i = 0; i < term.Count; ++i) {
            const TZODTruth t = EvaluateTerm(children_[static_cast<std::size_t>(term.First + i)], state);
            if (t == decisive) return decisive;
            if (t == TZODTruth::Unknown) sawUnknown = true;
        }
        if (sawUnknown) return TZODTruth::Unknown;
        return decisive == TZODTruth::True ? TZODTruth::False : TZODTruth::True;
    }
    case TKind::Not: {
        const TZODTruth t = EvaluateTerm(children_[static_cast<std::size_t>(term.First)], state);
        if (t == TZODTruth::Unknown) return t;
        return t == TZODTruth::True ? TZODTruth::False : TZODTruth::True;
    }
    case TKind::General: return EvaluateGeneral(term);
    case TKind::FieldsInteger:
    case TKind::FieldsDouble:
    case TKind::FieldsText: return EvaluateFields(term, state);
    default: break;
    }

    // A term over one field of a record.
    const TFieldRead& f = term.Field;
    const uint8_t* record = state.RecordBuffer(f.Outer);
    if (record == nullptr) record = f.Node->RecordBuffer;
    if (record == nullptr) return EvaluateGeneral(term); // raises as the field does
    const bool isNull = IsFieldNull(record, f.FieldNo);
    const auto truth = [](bool b) { return b ? TZODTruth::True : TZODTruth::False; };
    switch (term.Kind) {
    case TKind::IsNull: {
        bool null = isNull;
        // A record holds no empty texts: an empty one reads as NULL.
        if (!null && IsStringBaseType(f.BaseType)) {
            const uint8_t* p = record + f.Offset;
            null = IsWideStringBaseType(f.BaseType) ? f.Size < 2 || (p[0] == 0 && p[1] == 0) : f.Size == 0 || p[0] == 0;
        }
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
        if (text.empty()) return truth(HoldsForNullField(term.Operator, term.StrictNull));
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
        return truth(equal == (term.Operator == eoEqual));
    }
    case TKind::Like: {
        const std::string_view text = isNull ? std::string_view() : FieldText(record, f.Offset, f.Size);
        const bool matched = MatchLikePattern(text, term.Text, term.HasEscape, term.CaseInsensitive, term.Escape);
        return truth(matched != term.Negate);
    }
    case TKind::InInteger:
    case TKind::InDouble:
    case TKind::InText: {
        if (isNull) return TZODTruth::Unknown;
        if (term.Kind == TKind::InText && FieldText(record, f.Offset, f.Size).empty()) return TZODTruth::Unknown;
        return truth(EvaluateIn(term, record) != term.Negate);
    }
    case TKind::BetweenInteger:
    case TKind::BetweenDouble:
    case TKind::BetweenText: {
        if (isNull) return TZODTruth::Unknown;
        if (term.Kind == TKind::BetweenText && FieldText(record, f.Offset, f.Size).empty()) return TZODTruth::Unknown;
        return truth(EvaluateBetween(term, record) != term.Negate);
    }
    default: return EvaluateGeneral(term);
    }
}

} // namespace zod
