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

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {
class TDataSet;
} // namespace platform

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

    // ---- Taxpayer masters (Recipient: payees keyed by TIN; Employee: W-2
    // employees keyed by TIN).
    // The components over the two shared tables; made closed on first use.
    zod::TZODTable& RecipientTable();
    zod::TZODTable& EmployeeTable();
    // A lookup over a master: shows the table's rows for a choice, leaves
    // the table on the chosen row and answers true, or answers false when
    // the user cancels. The windows install the real dialogs.
    using MasterLookup = std::function<bool(zod::TZODTable& master)>;
    void SetRecipientLookup(MasterLookup lookup) { recipientLookup_ = std::move(lookup); }
    void SetEmployeeLookup(MasterLookup lookup) { employeeLookup_ = std::move(lookup); }
    // Posts the taxpayer of the return `returnTable` stands on (its Counter
    // must equal `counter`) into the master: a new row for a new TIN, the
    // row edited when a copied field differs, nothing when all are equal.
    // Needs TIN and Name1 (employees: TIN, LastName and FirstName) non-blank
    // and the master open. Fields are copied by name, skipping those one
    // table lacks and values the target refuses. Writing clears the
    // master's current flag; any failure cancels the master row silently.
    void PostToRecipientMaster(platform::TDataSet& returnTable, int32_t counter);
    void PostToEmployeeMaster(platform::TDataSet& returnTable, int32_t counter);
    // Runs the lookup and copies the chosen entry's fields into the return,
    // which is put into insert mode when browsing; a return in edit mode
    // asks before it is overwritten. A read-only return ends with the error
    // box and the silent abort. True when an entry was copied; the return
    // stays in insert or edit mode.
    bool FillFromRecipientLookup(platform::TDataSet& returnTable);
    bool FillFromEmployeeLookup(platform::TDataSet& returnTable);
    // True when the master holds every taxpayer of every client; false at
    // start and after each write into the master.
    bool RecipientMasterCurrent() const { return recipientMasterCurrent_; }
    bool EmployeeMasterCurrent() const { return employeeMasterCurrent_; }
    void SetRecipientMasterCurrent(bool value) { recipientMasterCurrent_ = value; }
    void SetEmployeeMasterCurrent(bool value) { employeeMasterCurrent_ = value; }

    // ---- E-filing results.
    // Adds a row to the ACA transmission log Transmissions: Id upper-cased,
    // FormType "1094/1095" + the last character of `formCode`, FilePath the
    // folder of `fileName` (with its separator) and FileSpec its name, the
    // UTC time stamp, Notes + CR LF when `notes` is not blank. The table is
    // closed again in any case; the engine's errors pass on. Answers true.
    bool AddTransmission(std::string_view id, std::string_view taxYear, std::string_view formCode,
                         std::string_view fileName, std::string_view fType, std::string_view notes,
                         int32_t totalPayees, int32_t totalPayers, int32_t fileSize);
    // Stores the count and the two amounts (ten-thousandths, kept exactly
    // as currency) of kind "W", "M", "N" or "R" in the client's PA1667 row,
    // made with zeros when missing; another kind only makes sure the row
    // exists. Earlier figures of the kind are replaced. The engine's errors
    // pass on (a failed post leaves the table open).
    void PostPA1667Totals(std::string_view clientId, std::string_view kind, int32_t count, int64_t compensation,
                          int64_t withheld);

private:
    zod::TZODTable& PA1667Table();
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
    std::unique_ptr<zod::TZODTable> recipient_;
    std::unique_ptr<zod::TZODTable> employee_;
    std::unique_ptr<zod::TZODTable> pa1667_;
    MasterLookup recipientLookup_;
    MasterLookup employeeLookup_;
    bool recipientMasterCurrent_ = false;
    bool employeeMasterCurrent_ = false;
};

// The program's data module; nullptr while none exists.
TQLDM* QLDM();

} // namespace datamodel
