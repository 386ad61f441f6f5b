// Compiling a bound condition tree into the typed terms of a prepared
// condition (see prepared_condition.h): which nodes become which term, the
// constants converted to the comparison's common type once.
#include "engine/sql/expressions/prepared_condition.h"

#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expr_node_arithmetic.h"
#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/prepared_condition_internal.h"
#include "engine/sql/expressions/subquery_node.h"
#include "engine/foundation/types/value_failures.h"
#include "engine/storage/cursor/zod_cursor.h"

#include <string>
#include <vector>

namespace zod {
namespace {

using condition_terms::LoadDouble;
using condition_terms::LoadInteger;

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
    // CURRENCY holds a double; the typed values compare it with a CURRENCY
    // or FLOAT as that double.
    if (field == bdtCurrency && (common == bdtCurrency || common == bdtFloat)) return TDomain::Double;
    if (common == bdtString && field == bdtString) return TDomain::Text;
    return TDomain::None;
}

// An ANSI text value's characters (up to its terminator).
std::string TextOf(const TZODVariant& value) {
    return {reinterpret_cast<const char*>(value.Data()), AnsiTextLength(value.Data(), value.DataSize())};
}

const TZODExprNodeConst* AsConstant(const TZODExprNode* node) { return dynamic_cast<const TZODExprNodeConst*>(node); }

// The value of a constant operand in `out`: a constant node, or a negated
// numeric constant (the parser reads -1 as the negation of 1), folded once
// here. False for anything else, and when folding raises a value failure
// (value_failures.h; the tree then raises it when evaluated).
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
    return RunUnlessValueFailure([&] { out.Assign(node->GetValue(), true); });
}

// `constant` converted to `common`, in `out`; false when it is NULL or does
// not convert, the conversion raising a value failure (value_failures.h;
// the typed values then raise the error when evaluated).
bool ConvertConstant(const TZODVariant& constant, uint8_t common, TZODVariant& out) {
    if (constant.IsNull()) return false;
    out.Assign(constant, true);
    if (out.DataType() == common) return true;
    if (!RunUnlessValueFailure([&] { out.ConvertToType(common); })) return false;
    return !out.IsNull() && out.DataType() == common;
}

} // namespace

namespace {

// Calls `visit` for `node` and every node below it.
template <typename Visit>
void ForEachNode(TZODExprNode& node, Visit&& visit) {
    visit(node);
    for (int32_t i = 0; i < node.OperandCount(); ++i)
        if (TZODExprNode* operand = node.Operand(i)) ForEachNode(*operand, visit);
}

} // namespace

TZODPreparedCondition::TZODPreparedCondition(TZODExprNode& root) {
    // Every node gets its slot in evaluation states, in tree order (the
    // same numbers each time the tree is prepared).
    ForEachNode(root, [this](TZODExprNode& node) { node.Slot = slotCount_++; });
    root_ = Compile(root);
}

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
    ForEachNode(node, [this](TZODExprNode& n) {
        if (!n.KeepsStateApart()) sharesNodeState_ = true;
    });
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
        if (!ReadsField(node.Operand(1), term.Field)) return CompileArithmeticComparison(node, term);
        fieldSide = 1;
    }
    TZODVariant constant;
    if (!ConstantOf(node.Operand(1 - fieldSide), constant) || constant.IsNull()) return false;
    term.Operator = fieldSide == 0 ? node.Operator : MirroredOperator(node.Operator);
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

bool TZODPreparedCondition::CompileNumeric(TZODExprNode* node, int32_t depth, uint8_t& type) {
    if (node == nullptr || depth >= kMaxNumericDepth) return false;
    const auto numeric = [](uint8_t t) { return t == bdtInteger || t == bdtLargeInt || t == bdtFloat; };
    TStep step;
    TFieldRead field;
    if (ReadsField(node, field)) {
        if (!numeric(field.BaseType)) return false;
        step.Op = TStep::TOp::Field;
        step.Type = field.BaseType;
        step.FieldNo = field.FieldNo;
        step.Offset = field.Offset;
        step.Outer = field.Outer;
        step.Node = field.Node;
        steps_.push_back(step);
        type = step.Type;
        return true;
    }
    TZODVariant constant;
    if (ConstantOf(node, constant)) {
        if (constant.IsNull() || !numeric(constant.DataType())) return false;
        step.Op = TStep::TOp::Constant;
        step.Type = constant.DataType();
        if (step.Type == bdtFloat) step.Double = LoadDouble(constant.Data(), bdtFloat);
        else step.Integer = LoadInteger(constant.Data(), step.Type);
        steps_.push_back(step);
        type = step.Type;
        return true;
    }
    // A sum (n-ary, folded left to right as the node does) or a product of
    // two operands; the numeric functions are arithmetic nodes too, but
    // with other operator codes.
    if (dynamic_cast<TZODExprNodeArithmetic*>(node) == nullptr) return false;
    const bool sum = node->Operator == eoAdd && node->OperandCount() >= 1;
    const bool product = node->Operator == eoMultiply && node->OperandCount() == 2;
    if (!sum && !product) return false;
    uint8_t left = 0;
    if (!CompileNumeric(node->Operand(0), depth, left)) return false;
    for (int32_t i = 1; i < node->OperandCount(); ++i) {
        uint8_t right = 0;
        if (!CompileNumeric(node->Operand(i), depth + 1, right)) return false;
        const uint8_t common = GetTypeCompatibility(left, right, false);
        if (!numeric(common)) return false;
        step = TStep();
        step.Op = sum ? TStep::TOp::Add : TStep::TOp::Multiply;
        step.Type = common;
        step.LeftType = left;
        step.RightType = right;
        steps_.push_back(step);
        left = common;
    }
    type = left;
    return true;
}

bool TZODPreparedCondition::CompileArithmeticComparison(TZODExprNode& node, TTerm& term) {
    // The expression on the left; a constant on the left mirrors the
    // operator. A plain constant is no expression worth compiling.
    int32_t side = 0;
    TZODVariant constant;
    TZODVariant probe;
    if (ConstantOf(node.Operand(1), constant)) side = 0;
    else if (ConstantOf(node.Operand(0), constant)) side = 1;
    else return false;
    if (constant.IsNull() || ConstantOf(node.Operand(side), probe)) return false;
    const std::size_t firstStep = steps_.size();
    uint8_t type = 0;
    if (!CompileNumeric(node.Operand(side), 0, type)) {
        steps_.resize(firstStep);
        return false;
    }
    const uint8_t common = side == 0 ? GetTypeCompatibility(type, constant.DataType(), true)
                                     : GetTypeCompatibility(constant.DataType(), type, true);
    const TDomain domain = DomainOf(type, common);
    TZODVariant value;
    if ((domain != TDomain::Integer && domain != TDomain::Double) || !ConvertConstant(constant, common, value)) {
        steps_.resize(firstStep);
        return false;
    }
    term.Kind = TKind::Arithmetic;
    term.ValueType = type;
    term.First = static_cast<int32_t>(firstStep);
    term.Count = static_cast<int32_t>(steps_.size() - firstStep);
    term.Operator = side == 0 ? node.Operator : MirroredOperator(node.Operator);
    term.StrictNull = static_cast<const TZODExprNodeComparison&>(node).StrictNullCompare;
    term.Real = domain == TDomain::Double;
    if (domain == TDomain::Integer) term.Integer = LoadInteger(value.Data(), common);
    else term.Double = LoadDouble(value.Data(), common);
    return true;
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

} // namespace zod
