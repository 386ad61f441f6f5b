// TZODProcessSQLDatabase: the database component of a query (TZODSQLDatabase,
// sql_query.h) over one database of a table catalog and the session the
// catalog gives for it, so that queries and tests run START TRANSACTION,
// COMMIT and ROLLBACK on it: StartTransaction refuses an open transaction
// (30790 "Database is already within a transaction") and starts one on the
// session; Commit and Rollback are the session's (TZODProcessSession:
// 20229 outside a transaction). Its multi-user setting is the database's;
// DisableTempFiles and SilentMode are settings of its own.
//
// The database and session are found again at every call (by name, through
// the catalog), so the object may be made before the database is added.
// The catalog is borrowed and must outlive it. One thread at a time.
#pragma once

#include "engine/sql/processor/sql_query.h"

#include <string>

namespace zod {

class TZODBaseSession;
class TZODDatabaseData;
class TZODTableCatalog;

class TZODProcessSQLDatabase final : public TZODSQLDatabase {
public:
    // The database `databaseName` of `catalog` in session `sessionName`.
    TZODProcessSQLDatabase(TZODTableCatalog& catalog, std::string databaseName, std::string sessionName = {});

    void StartTransaction() override;
    void Commit(bool flush) override;
    void Rollback() override;

    bool GetMultiUser() const override;
    bool GetDisableTempFiles() const override { return DisableTempFiles; }
    bool GetSilentMode() const override { return SilentMode; }
    void SetSilentMode(bool value) override { SilentMode = value; }

    // Whether the session is in a transaction.
    bool InTransaction() const;
    // The database and the session (30764 "Database '%s' not found" when
    // the catalog has no such database).
    TZODDatabaseData& Database() const;
    TZODBaseSession& Session() const;

    const std::string& DatabaseName() const { return databaseName_; }
    bool DisableTempFiles = false;
    bool SilentMode = false;

private:
    TZODTableCatalog& catalog_;
    std::string databaseName_;
    std::string sessionName_;
};

} // namespace zod
