// TZODExprNode: the base class of every node of an expression tree, and the
// expression operator codes shared by the parser, the nodes and the
// relational-algebra operators.
//
// A node owns its operands (in the order the parser gives them; an operand
// slot may be empty) and its result value for evaluations without a state.
// Evaluate(state) computes the value from the operands into the state's
// slot for the node (eval_state.h) and returns a reference to it, valid
// until the node is evaluated again with that state; GetValue is the same
// without a state, into the node's own value. The value may borrow another
// node's value or a record buffer without copying. Nodes that keep every
// per-evaluation datum in the state (KeepsStateApart) may be evaluated by
// several states at once; the rest (aggregates, subqueries, RAND, system
// values, BLOB fields) keep data of their own. The virtual operations below
// are the nodes' whole protocol: binding to the data they read (a cursor's
// record buffer, or the current rows of operators), evaluation, type
// determination, aggregate accumulation, and the analysis operations of
// index scans and joins. Each class states which it overrides.
//
// The node is also the scan-planning node of scan_interfaces.h, so that scan
// conditions can hold and detach nodes without knowing this class.
//
// Not thread-safe, except that nodes keeping their state apart may be
// evaluated by one thread per state while nothing changes the tree.
#pragma once

#include "engine/foundation/arrays/scan_interfaces.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/expressions/eval_state.h"
#include "engine/sql/expressions/select_list_item.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zod {

class TZODAOColumns;
class TZODCursor;

// Expression operator codes (one byte in every node). 19 and 20 are unused;
// 0 is "no operator" (constants, fields, subqueries, CASE, COALESCE).
enum TZODExprOperator : uint8_t {
    eoNone = 0,
    eoEqual = 1,          // =
    eoNotEqual = 2,       // <>
    eoGreater = 3,        // >
    eoLess = 4,           // <
    eoGreaterOrEqual = 5, // >=
    eoLessOrEqual = 6,    // <=
    eoNot = 7,
    eoAnd = 8,
    eoOr = 9,
    eoIn = 10,
    eoNotIn = 11,
    eoExists = 12,
    eoBetween = 13,
    eoNotBetween = 14,
    eoLike = 15,
    eoNotLike = 16,
    eoIsNull = 17,
    eoIsNotNull = 18,
    eoAdd = 21,      // + (n-ary sum)
    eoNegate = 22,   // - (one operand)
    eoMultiply = 23, // *
    eoDivide = 24,   // /
    eoConcat = 25,   // || (n-ary)
    eoUpper = 26,
    eoLower = 27,
    eoTrim = 28,
    eoLTrim = 29,
    eoRTrim = 30,
    eoLength = 31,
    eoPos = 32, // POS, POSITION
    eoSubstring = 33,
    eoAggSum = 34,
    eoAggAvg = 35,
    eoAggMin = 36,
    eoAggMax = 37,
    eoAggCount = 38,
    eoAggCountAll = 39, // COUNT(*)
    eoSysDate = 40,     // SYSDATE, NOW, CURRENT_TIMESTAMP
    eoCurrentDate = 41,
    eoCurrentTime = 42,
    eoToDate = 43,
    eoToString = 44,
    eoExtract = 45,
    eoCast = 46,
    eoLastAutoInc = 47,
    eoMimeToBin = 48,
    eoRowNum = 49,
    eoAbs = 50,
    eoAcos = 51,
    eoAsin = 52,
    eoAtan = 53,
    eoCeil = 54,
    eoCos = 55,
    eoExp = 56,
    eoFloor = 57,
    eoLog = 58,
    eoPower = 59,
    eoRand = 60,
    eoRound = 61,
    eoSign = 62,
    eoSin = 63,
    eoSqr = 64,
    eoSqrt = 65,
};

// The text that messages use for operator `code`: "=", "<>", ">", "<",
// ">=", "<=", "NOT", "AND", "OR" (1..9), "LIKE", "NOT LIKE", "IS NULL",
// "IS NOT NULL" (15..18), "+", "-", "*", "/", "||", "UPPER", "LOWER",
// "TRIM", "LTRIM", "RTRIM" (21..30), "SUM", "AVG", "MIN", "MAX", "COUNT",
// "COUNT(*)" (34..39), and "unknown" for every other code. Never raises.
std::string_view OperatorName(uint8_t code) noexcept;

// Whether `code` is one of the comparison operators 1..6.
constexpr bool IsComparisonOperator(uint8_t code) { return code >= eoEqual && code <= eoLessOrEqual; }

// The comparison operator seen from its second operand (a > b is b < a);
// every other code is its own mirror.
constexpr uint8_t MirroredOperator(uint8_t op) {
    switch (op) {
    case eoGreater: return eoLess;
    case eoLess: return eoGreater;
    case eoGreaterOrEqual: return eoLessOrEqual;
    case eoLessOrEqual: return eoGreaterOrEqual;
    default: return op;
    }
}

class TZODExprNode : public TZODScanNode {
public:
    // A node without operands; CaseInsensitive True (comparisons and LIKE
    // nodes set their own), PartialCompare False, Value NULL without type.
    explicit TZODExprNode(uint8_t op = eoNone);
    // A node with one, two or three operands, stored in this order; any may
    // be nullptr (an empty slot).
    TZODExprNode(uint8_t op, std::unique_ptr<TZODExprNode> first);
    TZODExprNode(uint8_t op, std::unique_ptr<TZODExprNode> first, std::unique_ptr<TZODExprNode> second);
    TZODExprNode(uint8_t op, std::unique_ptr<TZODExprNode> first, std::unique_ptr<TZODExprNode> second,
                 std::unique_ptr<TZODExprNode> third);
    // Frees the operands in order.
    virtual ~TZODExprNode();
    TZODExprNode(const TZODExprNode&) = delete;
    TZODExprNode& operator=(const TZODExprNode&) = delete;

    // The class's name, for messages and tests.
    virtual const char* ClassName() const { return "TZODExprNode"; }

    // ---- Operands.
    int32_t OperandCount() const { return static_cast<int32_t>(operands_.size()); }
    // Operand `index` (0 <= index < OperandCount()), or nullptr for an empty
    // slot.
    TZODExprNode* Operand(int32_t index) const { return operands_[static_cast<std::size_t>(index)].get(); }
    // Appends `operand` (may be nullptr); the node owns it.
    void AddOperand(std::unique_ptr<TZODExprNode> operand);
    // Inserts `operand` before position `index` (0 <= index <= OperandCount()).
    void InsertOperand(int32_t index, std::unique_ptr<TZODExprNode> operand);
    // Removes operand `index` from the list and hands it to the caller.
    std::unique_ptr<TZODExprNode> ExtractOperand(int32_t index);
    // Puts `operand` into slot `index` and hands the previous one to the
    // caller (used to wrap an operand in place, e.g. in a CAST node).
    std::unique_ptr<TZODExprNode> ReplaceOperand(int32_t index, std::unique_ptr<TZODExprNode> operand);
    // Position of `operand` among the operands, -1 when it is none of them.
    int32_t IndexOfOperand(const TZODExprNode* operand) const;
    // Frees every operand.
    void ClearOperands();

    // ---- Virtual operations, with their base behaviour.

    // Prepares every operand in order (nodes override to do one-time work
    // before evaluation).
    virtual void Prepare();
    // Computes and returns the node's value (owned by the node).
    virtual TZODVariant& GetValue() = 0;
    // Computes the node's value for the evaluation `state` (may be
    // nullptr: the node's own value and record buffers, as GetValue): the
    // result goes to the state's slot for this node (ResultFor) and the
    // fields read the state's record buffers. Nodes that keep no other
    // per-evaluation data override it (and KeepsStateApart); the base
    // evaluates GetValue, into the node.
    virtual TZODVariant& Evaluate(TZODEvalState* /*state*/) { return GetValue(); }
    // Whether Evaluate keeps every per-evaluation datum in the state, so
    // that evaluators with their own states may share the node. Base False.
    virtual bool KeepsStateApart() const { return false; }
    // Subqueries: fetch the first row of the result; base: nothing, False.
    virtual bool FetchRow();
    // Subqueries: value of column `index` of the fetched row; base nullptr.
    virtual TZODVariant* GetRowValue(int32_t index);
    // True when an operand's HasAggregate is (empty slots skipped).
    virtual bool HasAggregate();
    // COUNT(*): True; base False.
    virtual bool IsCountAll();
    // On every operand, for the evaluation `state` (nullptr: the nodes'
    // own accumulators). The forms without a state are the same with
    // nullptr.
    virtual void ResetAggregate(TZODEvalState* state);
    virtual void Accumulate(TZODEvalState* state);
    void ResetAggregate() { ResetAggregate(nullptr); }
    void Accumulate() { Accumulate(nullptr); }
    // Base: nothing.
    virtual void SetAggregateCount(TZODEvalState* state, int32_t count);
    void SetAggregateCount(int32_t count) { SetAggregateCount(nullptr, count); }
    // On every operand. `op` and `otherOp` may be nullptr.
    virtual void BindToOperators(TZODAOColumns* op, TZODAOColumns* otherOp, TZODCursor* cursor);
    virtual void BindToCursor(TZODCursor* cursor, TZODAOColumns* op, TZODCursor* outerCursor);
    virtual void SetRecordBuffer(uint8_t* buffer, bool outerSide);
    // The advanced type of the result: the first operand's type folded with
    // each further operand's by GetResultDataType (not for comparison).
    // Raises 30283 "Cannot determine expression type" without operands or
    // when the types do not combine.
    virtual uint8_t GetDataType();
    // For a string result type and operator 21, 25 or 46: the sum of the
    // operands' sizes; otherwise 0.
    virtual int32_t GetDataSize();
    // 0.
    virtual int32_t GetPrecision();
    // True when every operand's answer is True (True without operands),
    // stopping at the first False.
    virtual bool IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool flag, TZODCursor* cursor);
    // Scan planning (scan_interfaces.h); base: False, nothing, nothing.
    bool CanUseIndexColumn(int32_t column, uint8_t conditionOperator, int32_t sessionID,
                           const TZODScanIndexDef& indexDef) override;
    void AddScanConditions(TZODScanSearchConditionArray& array, const TZODScanIndexDef& indexDef,
                           TZODScanExpression& owner) override;
    void AddToScanCondition(TZODScanSearchCondition& condition, const TZODScanIndexDef& indexDef,
                            TZODScanExpression& owner) override;
    // Base: False.
    virtual bool IsJoinCondition(TZODAOColumns* op, TZODAOColumns* otherOp);
    // On every operand.
    virtual void ResolveSelectListAliases(std::span<const TZODSelectListItem> items);
    // `names` is a semicolon-separated list. True when every operand's
    // answer is True, stopping at the first False.
    virtual bool UsesOnlyFields(std::string_view names);

    // ---- The rest of the scan-planning node interface.
    TZODScanNodeKind GetScanNodeKind() const override { return TZODScanNodeKind::Other; }
    uint8_t GetOperator() const override { return Operator; }
    int32_t GetOperandCount() const override { return OperandCount(); }
    TZODScanNode* GetOperand(int32_t index) const override { return Operand(index); }
    // Removes a direct operand and hands it to the caller (ExtractOperand);
    // nullptr when it is none.
    std::unique_ptr<TZODScanNode> DetachOperand(const TZODScanNode* operand) override;
    // Appends a node (which must be a TZODExprNode); the node owns it.
    void AppendOperand(std::unique_ptr<TZODScanNode> operand) override;

    // ---- Fields.
    uint8_t Operator = eoNone;
    // The node's result when evaluated without a state.
    TZODVariant Value;
    // The node's value slot in evaluation states (numbered when a
    // condition is prepared); -1 when it has none.
    int32_t Slot = -1;
    // Comparisons and LIKE: compare text ignoring case. True for all other
    // nodes.
    bool CaseInsensitive = true;
    // Comparisons: compare the left value only over the length of the
    // right string (prefix compare).
    bool PartialCompare = false;

protected:
    // Where an evaluation with `state` puts this node's result: the state's
    // slot for the node, or the node's own Value without a state or slot.
    TZODVariant& ResultFor(TZODEvalState* state) {
        if (state != nullptr && Slot >= 0 && Slot < state->SlotCount()) return state->SlotValue(Slot);
        return Value;
    }

    std::vector<std::unique_ptr<TZODExprNode>> operands_;
};

using TZODExprNodePtr = std::unique_ptr<TZODExprNode>;

// Takes back a node that scan planning handed over as a TZODScanNode.
// Precondition: the node is an expression node (every scan node of this
// engine is); nullptr stays nullptr.
std::unique_ptr<TZODExprNode> AsExprNode(std::unique_ptr<TZODScanNode> node);

// A CAST node (operator 46) of `operand` to advanced type `targetType`
// without a length operand. Implemented with the CAST node class; the
// concatenation, CASE and COALESCE nodes wrap operands in place with it.
std::unique_ptr<TZODExprNode> MakeCastNode(std::unique_ptr<TZODExprNode> operand, uint8_t targetType);

} // namespace zod
