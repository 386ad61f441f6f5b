// TZODOuterQueryLevels: the enclosing query levels a correlated subquery
// reads, as one set of operator columns, so that a subquery nested in a
// subquery reaches the columns of every query around it, not only of the
// one it sits in.
//
// The levels are searched nearest first; the first level that has a
// column of the name (and qualifier) answers, as SQL resolves an outer
// reference to the innermost query that has it. A level is an operator
// (its columns, its current row), or a cursor that a query's condition is
// evaluated over (its current record). A cursor level may carry the
// operator whose columns it holds (the table scan that placed the
// condition there): names are then looked up there, qualifier and all,
// and read from the cursor's record; without one a cursor level matches
// by field name alone, as a field bound to an outer cursor does.
//
// Values are read when asked for, from the level's current row or the
// cursor's RecordBuffer at that moment. The operators and cursors are
// borrowed and must outlive the use of the levels. Not thread-safe.
#pragma once

#include "engine/sql/expressions/expression_bindings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODCursor;
class TZODFieldDef;

class TZODOuterQueryLevels final : public TZODAOColumns {
public:
    // Appends a level, after those already there; nothing for nullptr.
    void AddOperator(TZODAOColumns* op);
    // A cursor level; `columns` (may be nullptr) is the operator whose
    // columns the cursor's fields are.
    void AddCursor(TZODCursor* cursor, TZODAOColumns* columns);
    bool Empty() const { return levels_.empty(); }

    // The columns of the nearest level that has the field: their numbers
    // here are appended to `found`. The flags are passed on to the level's
    // operator.
    int32_t FindFields(std::string_view fieldName, std::string_view tableName, bool skipHidden, bool keepHidden,
                       TZODIntegerArray* found, bool makeVisible) override;
    // The column calls below take a number FindFields gave (precondition).
    // The value of the level's current row (a cursor level: its current
    // record; a BLOB field read whole). Raises the operator's or the cursor's
    // errors.
    void GetFieldValue(TZODVariant& value, int32_t fieldNo, bool allowHidden) override;
    std::string GetFieldLinkName(int32_t fieldNo) override;
    uint8_t GetFieldDataType(int32_t fieldNo) override;
    int32_t GetFieldSize(int32_t fieldNo) override;
    int32_t GetFieldPrecision(int32_t fieldNo) override;
    // False: aggregates never take an outer query's columns.
    bool IsGrouping() const override { return false; }

private:
    struct TLevel {
        TZODAOColumns* Operator = nullptr;
        TZODCursor* Cursor = nullptr;
    };
    // One column found: its level, its number in the level's operator (-1
    // for a cursor level without one) and its table field in the level's
    // cursor (-1 without a cursor).
    struct TColumn {
        size_t Level = 0;
        int32_t OperatorColumn = -1;
        int32_t CursorField = -1;
    };

    int32_t AddColumn(size_t level, int32_t operatorColumn, int32_t cursorField);
    const TColumn& ColumnAt(int32_t fieldNo) const;
    // The cursor field a column is read from, or nullptr when it is read
    // from the operator.
    const TZODFieldDef* CursorFieldDef(const TColumn& column) const;

    std::vector<TLevel> levels_;
    std::vector<TColumn> columns_;
};

} // namespace zod
