// Test support for the condition-analysis tests: a small table (a plain
// cursor over field definitions, with index definitions written as short
// specs), fake relational-algebra operators that answer column look-ups
// and collect the conditions placed on them, and printers for scan
// conditions and expression trees in a compact infix form.
#pragma once

#include "engine/foundation/arrays/scan_search_condition_array.h"
#include "engine/sql/expressions/ao_condition_target.h"
#include "engine/sql/expressions/expr_node.h"
#include "engine/sql/expressions/expression.h"
#include "engine/storage/cursor/zod_cursor.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod::testing {

// A cursor over the fields
//   Id INTEGER, Seq INTEGER, Name STRING(10), Amount FLOAT, Tiny SHORTINT,
//   Note MEMO, Born DATE
// with a record buffer of its own (every field NULL).
class ConditionTable {
public:
    ConditionTable();
    ~ConditionTable();
    ConditionTable(const ConditionTable&) = delete;
    ConditionTable& operator=(const ConditionTable&) = delete;

    // Adds an index from `spec`: column names separated by ",", each
    // optionally followed by "/desc" and "/ci"; a trailing "@<session>"
    // makes it a temporary index of that session. Its Name is that text,
    // its ObjectID 100 plus its position.
    TZODIndexDef& AddIndex(std::string_view spec);

    // The key conditions of `array` (the conditions without expression),
    // each as "<index name> <type> <key values>" with the type as =, <, >,
    // <=, >= and the key values of its FieldCount columns separated by ","
    // (NULL for a NULL key column); conditions joined by "; ".
    std::string DescribeKeyConditions(const TZODScanSearchConditionArray& array) const;

    TZODCursor Cursor;
    uint8_t* Buffer = nullptr;
};

// An expression tree in infix form: fields as [qualifier.]name, texts in
// quotes, comparisons "a op b", AND and OR operands joined by " AND " and
// " OR " (an OR in parentheses), IS NULL / IS NOT NULL after their operand,
// other operators as NAME(operands). "" for no tree or an empty AND.
std::string Infix(const TZODExprNode* node);

// Parses `text` as one SQL condition (no cursor, no query).
std::unique_ptr<TZODExpression> ParseSqlCondition(std::string_view text);

// A relational-algebra operator reduced to what condition placement asks:
// a table scan with its own columns, or a join or grouping operator over
// inputs whose columns it shows. Column look-ups count matches like the
// operators do (a table name must be the scan's name; names ignore case);
// every placed condition is kept.
class FakeOperator : public TZODAOConditionTarget {
public:
    // A table scan of `table` with `columns`.
    FakeOperator(std::string table, std::vector<std::string> columns);
    // An operator over `left` and `right` (either may be nullptr).
    FakeOperator(std::unique_ptr<FakeOperator> left, std::unique_ptr<FakeOperator> right, bool outerJoin,
                 bool grouping);

    int32_t FindFields(std::string_view fieldName, std::string_view tableName, bool skipHidden, bool keepHidden,
                       TZODIntegerArray* found, bool makeVisible) override;
    void GetFieldValue(TZODVariant& value, int32_t fieldNo, bool allowHidden) override;
    std::string GetFieldLinkName(int32_t fieldNo) override;
    uint8_t GetFieldDataType(int32_t fieldNo) override;
    int32_t GetFieldSize(int32_t fieldNo) override;
    int32_t GetFieldPrecision(int32_t fieldNo) override;
    bool IsGrouping() const override { return grouping_; }

    TZODAOConditionTarget* GetLeftInput() override { return left_.get(); }
    TZODAOConditionTarget* GetRightInput() override { return right_.get(); }
    bool IsOuterJoin() const override { return outerJoin_; }
    void AddCondition(std::unique_ptr<TZODExpression> condition) override;

    FakeOperator& Left() { return *left_; }
    FakeOperator& Right() { return *right_; }
    // The placed conditions in infix form, joined by " | " in the order
    // they came.
    std::string Conditions() const;

private:
    struct Column {
        std::string table;
        std::string name;
    };
    std::vector<Column> columns_;
    std::unique_ptr<FakeOperator> left_;
    std::unique_ptr<FakeOperator> right_;
    bool outerJoin_ = false;
    bool grouping_ = false;
    std::vector<std::unique_ptr<TZODExpression>> conditions_;
};

} // namespace zod::testing
