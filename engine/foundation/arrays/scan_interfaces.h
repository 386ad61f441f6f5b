// What scan conditions need of the objects they are built from, whose
// classes live in higher layers: index definitions (the table layer's
// TZODIndexDef / TZODIndexDefs), expressions and expression nodes (the SQL
// engine's TZODExpression / TZODExprNode). Those classes implement these
// interfaces; scan conditions hold and pass pointers to them and own none,
// except the nodes they take out of an expression while a scan runs, which
// move as std::unique_ptr<TZODScanNode> (nodes are deleted through the
// interface). The methods carry the names the implementing classes use, so
// that a class implements them by declaring its own operations `override`.
//
// Thread safety: that of the implementing objects (one thread at a time,
// under the table lock).
#pragma once

#include <cstdint>
#include <memory>

namespace zod {

class TZODScanSearchCondition;
class TZODScanSearchConditionArray;
class TZODScanExpression;

// An index definition as scan planning sees it.
class TZODScanIndexDef {
public:
    // The definition's object ID (the index ID of scan conditions).
    virtual int32_t GetObjectID() const = 0;
    // The number of columns of the index.
    virtual int32_t GetColumnCount() const = 0;

protected:
    ~TZODScanIndexDef() = default;
};

// The index definitions of one table, in list order.
class TZODScanIndexDefs {
public:
    virtual int32_t Count() const = 0;
    // Definition `index`, 0 <= index < Count().
    virtual const TZODScanIndexDef& GetItem(int32_t index) const = 0;
    // The definition with object ID `id`; nullptr when there is none. The
    // default walks the list.
    virtual const TZODScanIndexDef* GetByID(int32_t id) const;

protected:
    ~TZODScanIndexDefs() = default;
};

// How scan planning classifies an expression node.
enum class TZODScanNodeKind : uint8_t {
    Other,      // constants, fields, arithmetic, functions, ...
    Comparison, // the comparison operators
    Logical,    // the logical predicates (AND, OR, NOT, IS NULL, LIKE, ...)
};

// Expression operator codes that scan planning looks at.
constexpr uint8_t kScanOperatorAnd = 8;
constexpr uint8_t kScanOperatorBetween = 13;
constexpr uint8_t kScanOperatorIsNull = 17;
constexpr uint8_t kScanOperatorIsNotNull = 18;

// One node of an expression tree. A node owns its operands.
class TZODScanNode {
public:
    virtual ~TZODScanNode() = default;

    virtual TZODScanNodeKind GetScanNodeKind() const = 0;
    // The expression operator code (0 for nodes without one).
    virtual uint8_t GetOperator() const = 0;

    // The node's operands in order; an operand may be nullptr (none).
    virtual int32_t GetOperandCount() const = 0;
    virtual TZODScanNode* GetOperand(int32_t index) const = 0;
    // Takes `operand` out of the operand list and hands it to the caller;
    // nullptr (and the list unchanged) when it is nullptr or not a direct
    // operand.
    virtual std::unique_ptr<TZODScanNode> DetachOperand(const TZODScanNode* operand) = 0;
    // Appends `operand` to the operand list; the node owns it. Precondition:
    // `operand` is a node of the same tree kind (one detached from such a
    // tree).
    virtual void AppendOperand(std::unique_ptr<TZODScanNode> operand) = 0;

    // Whether this node can serve as key column `column` of `indexDef`
    // under condition type `conditionOperator` for session `sessionID`
    // (-1: any session).
    virtual bool CanUseIndexColumn(int32_t column, uint8_t conditionOperator, int32_t sessionID,
                                   const TZODScanIndexDef& indexDef) = 0;
    // Appends to `array` new key conditions on `indexDef` for this node of
    // `owner`.
    virtual void AddScanConditions(TZODScanSearchConditionArray& array, const TZODScanIndexDef& indexDef,
                                   TZODScanExpression& owner) = 0;
    // Adds this node's value as the next key column of `condition`
    // (FieldCount grows by one; `owner` and this node join its Expressions
    // and Nodes).
    virtual void AddToScanCondition(TZODScanSearchCondition& condition, const TZODScanIndexDef& indexDef,
                                    TZODScanExpression& owner) = 0;
    // For a node CanUseIndexColumn(0, 0, sessionID, indexDef) refuses
    // because the index cannot find exactly the records it accepts, but can
    // bound a key range that holds all of them: appends to `array` key
    // conditions on `indexDef` for that range, holding no node (the node
    // stays in the filter and is tested on every record of the range). The
    // default appends nothing.
    virtual void AddBoundingScanConditions(TZODScanSearchConditionArray& array, int32_t sessionID,
                                           const TZODScanIndexDef& indexDef, TZODScanExpression& owner);
};

// An expression: the owner of a node tree.
class TZODScanExpression {
public:
    virtual ~TZODScanExpression() = default;

    // The root node; nullptr for an empty expression.
    virtual TZODScanNode* GetScanRoot() const = 0;
    // Makes `root` (may be nullptr) the root and hands the previous root to
    // the caller. Precondition as AppendOperand.
    virtual std::unique_ptr<TZODScanNode> ReplaceScanRoot(std::unique_ptr<TZODScanNode> root) = 0;
};

} // namespace zod
