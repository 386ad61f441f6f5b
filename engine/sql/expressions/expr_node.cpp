// The expression node base class: operand ownership, the base behaviour of
// the virtual operations, and the operator names used in messages.
#include "engine/sql/expressions/expr_node.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expression_errors.h"

#include <cassert>

namespace zod {

// The views point at string literals, so they stay valid for the whole run. The parameter is a
// plain byte, so a code without a case, such as eoIn (10) or eoCast (46), is legal input and takes
// the default branch.
std::string_view OperatorName(uint8_t code) noexcept {
    switch (code) {
    case eoEqual: return "=";
    case eoNotEqual: return "<>";
    case eoGreater: return ">";
    case eoLess: return "<";
    case eoGreaterOrEqual: return ">=";
    case eoLessOrEqual: return "<=";
    case eoNot: return "NOT";
    case eoAnd: return "AND";
    case eoOr: return "OR";
    case eoLike: return "LIKE";
    case eoNotLike: return "NOT LIKE";
    case eoIsNull: return "IS NULL";
    case eoIsNotNull: return "IS NOT NULL";
    case eoAdd: return "+";
    case eoNegate: return "-";
    case eoMultiply: return "*";
    case eoDivide: return "/";
    case eoConcat: return "||";
    case eoUpper: return "UPPER";
    case eoLower: return "LOWER";
    case eoTrim: return "TRIM";
    case eoLTrim: return "LTRIM";
    case eoRTrim: return "RTRIM";
    case eoAggSum: return "SUM";
    case eoAggAvg: return "AVG";
    case eoAggMin: return "MIN";
    case eoAggMax: return "MAX";
    case eoAggCount: return "COUNT";
    case eoAggCountAll: return "COUNT(*)";
    default: return "unknown";
    }
}

TZODExprNode::TZODExprNode(uint8_t op) : Operator(op) {}

// A null `first` still takes a slot, so OperandCount() is 1 afterwards; this is why the loops over
// operands test each pointer before using it.
TZODExprNode::TZODExprNode(uint8_t op, std::unique_ptr<TZODExprNode> first) : Operator(op) {
    operands_.push_back(std::move(first));
}

TZODExprNode::TZODExprNode(uint8_t op, std::unique_ptr<TZODExprNode> first, std::unique_ptr<TZODExprNode> second)
    : Operator(op) {
    operands_.reserve(2);
    operands_.push_back(std::move(first));
    operands_.push_back(std::move(second));
}

TZODExprNode::TZODExprNode(uint8_t op, std::unique_ptr<TZODExprNode> first, std::unique_ptr<TZODExprNode> second,
                           std::unique_ptr<TZODExprNode> third)
    : Operator(op) {
    operands_.reserve(3);
    operands_.push_back(std::move(first));
    operands_.push_back(std::move(second));
    operands_.push_back(std::move(third));
}

// Clearing explicitly fixes the order in which operands are freed, which the vector's own
// destructor does not promise.
TZODExprNode::~TZODExprNode() { ClearOperands(); }

void TZODExprNode::AddOperand(std::unique_ptr<TZODExprNode> operand) { operands_.push_back(std::move(operand)); }

// Operands from `index` on move up one position, so indices a caller holds for them go stale. The
// index is not checked; one equal to OperandCount() appends.
void TZODExprNode::InsertOperand(int32_t index, std::unique_ptr<TZODExprNode> operand) {
    operands_.insert(operands_.begin() + index, std::move(operand));
}

std::unique_ptr<TZODExprNode> TZODExprNode::ExtractOperand(int32_t index) {
    // The pointer is moved out first because erase destroys what the slot still holds. Later
    // operands then move down: after extracting 0 of three, the former operand 1 is operand 0.
    std::unique_ptr<TZODExprNode> operand = std::move(operands_[static_cast<std::size_t>(index)]);
    operands_.erase(operands_.begin() + index);
    return operand;
}

// The count and the positions of the other operands stay the same, unlike with ExtractOperand
// followed by AddOperand.
std::unique_ptr<TZODExprNode> TZODExprNode::ReplaceOperand(int32_t index, std::unique_ptr<TZODExprNode> operand) {
    std::unique_ptr<TZODExprNode> previous = std::move(operands_[static_cast<std::size_t>(index)]);
    operands_[static_cast<std::size_t>(index)] = std::move(operand);
    return previous;
}

// Compares addresses among the direct operands only, without descending. A null argument matches
// the first empty slot, if there is one.
int32_t TZODExprNode::IndexOfOperand(const TZODExprNode* operand) const {
    for (std::size_t i = 0; i < operands_.size(); ++i)
        if (operands_[i].get() == operand) return static_cast<int32_t>(i);
    return -1;
}

void TZODExprNode::ClearOperands() {
    // Free in order, first operand first.
    for (auto& operand : operands_) operand.reset();
    // The resets leave empty slots behind; this removes them, so that OperandCount() becomes 0.
    operands_.clear();
}

void TZODExprNode::Prepare() {
    for (auto& operand : operands_)
        if (operand) operand->Prepare();
}

bool TZODExprNode::FetchRow() { return false; }

TZODVariant* TZODExprNode::GetRowValue(int32_t) { return nullptr; }

// Looks only below this node, so a node that is itself an aggregate has to override it to be
// found.
bool TZODExprNode::HasAggregate() {
    for (auto& operand : operands_)
        if (operand && operand->HasAggregate()) return true;
    return false;
}

bool TZODExprNode::IsCountAll() { return false; }

void TZODExprNode::ResetAggregate(TZODEvalState* state) {
    for (auto& operand : operands_)
        if (operand) operand->ResetAggregate(state);
}

void TZODExprNode::Accumulate(TZODEvalState* state) {
    for (auto& operand : operands_)
        if (operand) operand->Accumulate(state);
}

void TZODExprNode::SetAggregateCount(TZODEvalState*, int32_t) {}

void TZODExprNode::BindToOperators(TZODAOColumns* op, TZODAOColumns* otherOp, TZODCursor* cursor) {
    for (auto& operand : operands_)
        if (operand) operand->BindToOperators(op, otherOp, cursor);
}

void TZODExprNode::BindToCursor(TZODCursor* cursor, TZODAOColumns* op, TZODCursor* outerCursor) {
    for (auto& operand : operands_)
        if (operand) operand->BindToCursor(cursor, op, outerCursor);
}

void TZODExprNode::SetRecordBuffer(uint8_t* buffer, bool outerSide) {
    for (auto& operand : operands_)
        if (operand) operand->SetRecordBuffer(buffer, outerSide);
}

uint8_t TZODExprNode::GetDataType() {
    uint8_t type = 0;
    bool first = true;
    for (auto& operand : operands_) {
        if (!operand) continue;
        const uint8_t t = operand->GetDataType();
        // The first operand's type is taken as it is, since 0 stands for "undetermined" and cannot
        // seed the fold. Three operands a, b, c give the result of (a with b) with c.
        type = first ? t : GetResultDataType(type, t, false);
        first = false;
        // Stops at once, so that a later operand cannot turn a failed combination back into a
        // type.
        if (type == 0) break;
    }
    // Also reached when every slot is empty, because `type` then keeps its initial 0.
    if (type == 0) throw EZODException(kErrExpressionTypeUnknown, "Cannot determine expression type");
    return type;
}

int32_t TZODExprNode::GetDataSize() {
    // Tested before the type, because GetDataType can raise; for other operators the size is 0
    // without determining a type.
    if (Operator != eoAdd && Operator != eoConcat && Operator != eoCast) return 0;
    if (!IsStringAdvancedType(GetDataType())) return 0;
    // Summed in 64 bits so that large sizes do not overflow: two operands of 2,000,000,000 add up
    // to 4,000,000,000, which is returned as INT32_MAX, 2,147,483,647.
    int64_t size = 0;
    for (auto& operand : operands_)
        if (operand) size += operand->GetDataSize();
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

int32_t TZODExprNode::GetPrecision() { return 0; }

// A node without operands answers True here, so a leaf whose answer depends on the given operators
// or cursor has to override this.
bool TZODExprNode::IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool flag, TZODCursor* cursor) {
    for (auto& operand : operands_)
        if (operand && !operand->IsComputableIn(op, otherOp, flag, cursor)) return false;
    return true;
}

bool TZODExprNode::CanUseIndexColumn(int32_t, uint8_t, int32_t, const TZODScanIndexDef&) { return false; }

void TZODExprNode::AddScanConditions(TZODScanSearchConditionArray&, const TZODScanIndexDef&, TZODScanExpression&) {}

void TZODExprNode::AddToScanCondition(TZODScanSearchCondition&, const TZODScanIndexDef&, TZODScanExpression&) {}

bool TZODExprNode::IsJoinCondition(TZODAOColumns*, TZODAOColumns*) { return false; }

void TZODExprNode::ResolveSelectListAliases(std::span<const TZODSelectListItem> items) {
    for (auto& operand : operands_)
        if (operand) operand->ResolveSelectListAliases(items);
}

// As nothing is compared with `names` at this level, the answer comes entirely from overrides
// further down the tree.
bool TZODExprNode::UsesOnlyFields(std::string_view names) {
    for (auto& operand : operands_)
        if (operand && !operand->UsesOnlyFields(names)) return false;
    return true;
}

std::unique_ptr<TZODScanNode> TZODExprNode::DetachOperand(const TZODScanNode* operand) {
    // Without this test a null argument would match an empty slot in the loop below and remove it,
    // shifting the operands after it.
    if (operand == nullptr) return nullptr; // an empty slot is no operand to hand over
    // Extraction shifts the operands behind the match, so the loop returns immediately instead of
    // going on with a stale index.
    for (int32_t i = 0; i < OperandCount(); ++i)
        if (operands_[static_cast<std::size_t>(i)].get() == operand) return ExtractOperand(i);
    return nullptr;
}

void TZODExprNode::AppendOperand(std::unique_ptr<TZODScanNode> operand) {
    operands_.push_back(AsExprNode(std::move(operand)));
}

std::unique_ptr<TZODExprNode> AsExprNode(std::unique_ptr<TZODScanNode> node) {
    assert(node == nullptr || dynamic_cast<TZODExprNode*>(node.get()) != nullptr);
    // Ownership passes straight from one smart pointer to the other: release gives up the node
    // without freeing it. The static_cast relies on the precondition that the assert checks in
    // builds without NDEBUG.
    return std::unique_ptr<TZODExprNode>(static_cast<TZODExprNode*>(node.release()));
}

} // namespace zod
