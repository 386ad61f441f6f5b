// TZODDMLLiveRows: the rows an UPDATE or DELETE changes. It runs the
// statement's SELECT * FROM table [WHERE ...] with a live result, whose
// result table is the stored table itself, filtered by the condition, and
// opens a second table (the target) on the same stored table, through
// which the rows are changed. Positions() takes the positions of every
// row of the result before the first change, so that each matching row is
// visited once whatever the changes do to the condition or the order.
//
// Raises the query's errors, 30797 "Cannot change the rows of table '%s':
// the query does not read the stored table" when the result is not the
// stored table, and the target's opening errors. The query's result lives
// in the statement; the target belongs to this object. One thread.
#pragma once

#include "engine/sql/access/sql_table.h"

#include <memory>
#include <string>
#include <vector>

namespace zod {

class TZODSQLCursorCommand;
class TZODSQLQuery;

class TZODDMLLiveRows {
public:
    TZODDMLLiveRows(TZODSQLCursorCommand& select, TZODSQLQuery* query, const std::string& tableName);
    ~TZODDMLLiveRows();
    TZODDMLLiveRows(const TZODDMLLiveRows&) = delete;
    TZODDMLLiveRows& operator=(const TZODDMLLiveRows&) = delete;

    TZODSQLTable& Result() { return *result_; }
    TZODSQLTable& Target() { return *target_; }

    // The position of every row of `result`, from the first.
    static std::vector<TZODSQLTable::Position> Positions(TZODSQLTable& result);

private:
    TZODSQLTable* result_ = nullptr;
    std::unique_ptr<TZODSQLTable> target_;
};

} // namespace zod
