// What scan conditions need of the objects they are built from, whose
// classes live in higher layers: index definitions (the table layer's
// TZODIndexDef / TZODIndexDefs), expressions and expression nodes (the SQL
// engine's TZODExpression / TZODExprNode). Those classes implement these
// interfaces; scan conditions hold and pass pointers to them and own none.
// The methods carry the names the implementing classes use, so that a
// class implements them by declaring its own operations `override`.
//
// Thread safety: that of the implementing objects (one thread at a time,
// under the table lock).
#pragma once

#include <cstdint>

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
constexpr uint8_t kScanOperatorIsNull = 17;
constexpr uint8_t kScanOperatorIsNotNull = 18;

// One node of an expression tree.
class TZODScanNode {
public:
    virtual TZODScanNodeKind GetScanNodeKind() const = 0;
    // The expression operator code (0 for nodes without one).
    virtual uint8_t GetOperator() const = 0;

    // The node's operands in order; an operand may be nullptr (none).
    virtual int32_t GetOperandCount() const = 0;
    virtual TZODScanNode* GetOperand(int32_t index) const = 0;
    // Takes `operand` out of the operand list without freeing it; false
    // when it is not a direct operand.
    virtual bool RemoveOperand(TZODScanNode* operand) = 0;
    // Appends `operand` to the operand list; the node owns it again.
    virtual void AppendOperand(TZODScanNode* operand) = 0;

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

protected:
    ~TZODScanNode() = default;
};

// An expression: the owner of a node tree.
class TZODScanExpression {
public:
    // The root node; nullptr for an empty expression.
    virtual TZODScanNode* GetScanRoot() const = 0;
    // Replaces the root pointer without freeing the old root.
    virtual void SetScanRoot(TZODScanNode* root) = 0;

protected:
    ~TZODScanExpression() = default;
};

} // namespace zod
