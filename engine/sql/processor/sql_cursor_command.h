// TZODSQLCursorCommand: the base class of the statements that produce a
// result set (queries). It runs the statement the same way for all of
// them: build the operator tree, point an INTO at its target, open and
// read-lock the source tables, run the tree, unlock, and copy a plain
// table scan into its INTO table.
//
// Execute, in order (errors: EZODException):
//  1. RowsAffected 0; unless ReuseKeptTree answers true (the kept tree of
//     the last run is run again), the previous tree is freed, QueryInfo :=
//     query and
//  2. OperatorTree := BuildOperatorTree(..., AllowUnplaced false, ...).
//  3. INTO with a tree that is not a plain table scan: IntoDatabaseName
//     becomes the query's database when neither MEMORY nor a database file
//     was given; the root's result target is set.
//  4. The source tables are opened (failure: 20225 "Table is locked") and
//     read-locked, up to 900 attempts 100 ms apart (platform clock), the
//     locks of a failed attempt released first (failure: 20226 "Cannot
//     unlock table"); after 900 failures 20225 "Table is locked".
//  5. The tree is opened; afterwards, failed or not, the tables are
//     unlocked (failure: 20227 "Cannot unlock table", which then replaces
//     an error of the opening).
//  6. For the root statement: readOnlyResult := not requestLive, or the
//     tree is not a plain scan and there is no INTO; also written to the
//     result cursor's ReadOnly.
//  7. INTO with a plain table scan: the result is copied into the INTO
//     table (in "MEMORY" when in memory, else in the query's database)
//     with the query database's SilentMode on, restored afterwards; a
//     failed copy raises 10403 "Error importing table. Cannot copy data
//     due to error: %s\r\n".
// Precondition of Execute: `query` is not nullptr.
//
// Ownership: the statement owns its tree; the result cursor lives until the
// next Execute or the statement's end. Not thread-safe.
#pragma once

#include "engine/sql/processor/sql_command.h"
#include "engine/sql/processor/sql_result_tree.h"

#include <memory>
#include <string>
#include <vector>

namespace zod {

// One ORDER BY item.
struct TZODSortSpecification {
    std::string Qualifier;
    std::string ColumnName;
    bool Descending = false;
};

class TZODSQLCursorCommand : public TZODSQLCommand {
public:
    // How often and how far apart the source tables' read locks are tried.
    static constexpr int32_t kLockAttempts = 900;
    static constexpr uint32_t kLockRetryDelayMs = 100;

    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;
    TZODCursor* GetResultCursor() override { return OperatorTree ? OperatorTree->ResultCursor() : nullptr; }
    TZODSQLTable* GetResultDataSet() override { return OperatorTree ? OperatorTree->ResultTable() : nullptr; }

    // After building, every condition of the statement sits on its own
    // operators (nothing is left for an outer query).
    virtual bool IsComputable() = 0;
    // A new operator tree for the statement. With `allowUnplaced`,
    // conditions no operator can take are left for the caller (subquery
    // analysis) instead of raising.
    virtual std::unique_ptr<TZODSQLResultTree> BuildOperatorTree(TZODSQLQuery* queryInfo, bool requestLive,
                                                                 bool allowUnplaced, TZODCursor* outerCursor,
                                                                 TZODAO* outerOperator) = 0;

    // ---- Fields.
    TZODSQLQuery* QueryInfo = nullptr;  // the query of the last Execute; not owned
    std::string IntoDatabaseName;
    std::string IntoTableName;          // empty without INTO
    bool IntoImmediate = false;
    std::vector<TZODSortSpecification> SortSpecifications;
    std::unique_ptr<TZODSQLResultTree> OperatorTree;

protected:
    using TZODSQLCommand::TZODSQLCommand;

    // Asked by Execute first: true when the statement has made the tree of
    // its last run ready to run again (OperatorTree is then run as it is,
    // not built). The base answers false.
    virtual bool ReuseKeptTree() { return false; }

private:
    void LockSourceTables();
    void CopyIntoTable(TZODSQLQuery& query);
};

} // namespace zod
