// TQLDM, the data module: the one non-visual container that owns the
// program's connection to the current-year database and the scratch
// components callers fill for each use, and offers the services every
// other part of the program leans on: making sure a client's return table
// exists (EnsureFormTable) and the transaction helpers.
//
// The program creates one data module and reaches it through QLDM(). The
// open sequence of the year database (password, shared tables, session row)
// builds on SetCurrentYearDatabaseFile and ConnectCurrentYearDatabase.
//
// Transactions: StartTransaction, Commit and Rollback do not nest. A start
// while a transaction runs joins it, and the first Commit or Rollback ends
// it for everybody; Commit and Rollback outside a transaction (also on a
// disconnected database) do nothing, so every exception path may call
// Rollback.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zod {
class TZODDatabase;
class TZODQuery;
class TZODTable;
} // namespace zod

namespace datamodel {

// The DatabaseName under which the current-year database is known.
inline constexpr std::string_view kCurrentYearDatabaseName = "ZEVIRezuZadu";
// The default table name of the in-memory scratch table.
inline constexpr std::string_view kWorkTableName = "WORKTABLE";

class TQLDM {
public:
    // Builds the components, disconnected, and becomes the global instance;
    // a second live data module is a mistake of the program
    // (std::logic_error).
    TQLDM();
    // Disconnects (an open transaction is rolled back) and stops being the
    // global instance.
    ~TQLDM();
    TQLDM(const TQLDM&) = delete;
    TQLDM& operator=(const TQLDM&) = delete;

    // ---- Components.
    // The current-year database: DatabaseName "ZEVIRezuZadu", multi-user,
    // 500 connections.
    zod::TZODDatabase& ZEVIRezuZaduBase() { return *currentYear_; }
    // A query on the current-year database without SQL of its own.
    zod::TZODQuery& ZODWorkQuery() { return *workQuery_; }
    // A table on the in-memory database, TableName "WORKTABLE".
    zod::TZODTable& WorkTable() { return *workTable_; }

    // ---- The current-year database file.
    // Points the database component at `fileName`; disconnects first when
    // connected.
    void SetCurrentYearDatabaseFile(std::string fileName);
    // Connects the database component; the engine's errors pass on.
    void ConnectCurrentYearDatabase();

    // ---- Return tables.
    // Makes sure the table `prefix` + `suffix` exists in the current-year
    // database, running the writer of the form whose table prefix equals
    // `prefix` (case-sensitive) when it is missing. The companion tables
    // the form needs are each made when missing, before the form's own and
    // also when that exists: W-2c TW3C; 1095-B the detail table + `suffix`;
    // 1095-C T94C, then the detail table + `suffix`. Nothing is ever
    // replaced: an existing table (also one another process creates at the
    // same moment) keeps its rows. Answers true. A table still missing
    // after its writer (or a prefix no form has) shows "Unable to create
    // table " + prefix + suffix + "." and ends with the silent abort
    // (platform::EAbort); a writer's own failure passes on.
    bool EnsureFormTable(std::string_view prefix, std::string_view suffix);

    // ---- Transactions on the current-year database.
    // Starts one unless one runs; on a disconnected database the engine's
    // error for a closed database.
    void StartTransaction();
    // Commits with the flush flag when a transaction runs; otherwise
    // nothing.
    void Commit();
    // Rolls back when a transaction runs; otherwise nothing.
    void Rollback();

private:
    // Creates each missing companion table of the form whose table prefix
    // is `prefix`, in order: W-2c TW3C; 1095-B the detail table; 1095-C
    // T94C, then the detail table.
    void EnsureCompanionTables(std::string_view prefix, std::string_view suffix);
    // Runs the writer of the form's own return table; nothing for a prefix
    // without a writer.
    void RunFormTableWriter(std::string_view prefix, std::string_view suffix);

    std::unique_ptr<zod::TZODDatabase> currentYear_;
    std::unique_ptr<zod::TZODQuery> workQuery_;
    std::unique_ptr<zod::TZODTable> workTable_;
};

// The program's data module; nullptr while none exists.
TQLDM* QLDM();

} // namespace datamodel
