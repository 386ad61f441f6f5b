// TZODProcessSQLDatabase: a query's database component over a catalog
// database (see process_sql_database.h).
#include "engine/sql/access/process_sql_database.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/access_change_errors.h"
#include "engine/sql/access/table_catalog.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/table_data.h"

#include <utility>

namespace zod {

// Runs a query's transaction calls on a database and session looked up through the catalog.
// Nothing found is kept: each call goes through Session() or Database() again, so an unknown name
// raises at the call and not in this constructor. Session() resolves the database first and then
// asks for the session that belongs to it.
TZODProcessSQLDatabase::TZODProcessSQLDatabase(TZODTableCatalog& catalog, std::string databaseName,
                                               std::string sessionName)
    : catalog_(catalog), databaseName_(std::move(databaseName)), sessionName_(std::move(sessionName)) {}

TZODDatabaseData& TZODProcessSQLDatabase::Database() const {
    // Passes false for the in-memory flag, so the database is chosen by its name alone.
    return catalog_.Database(sessionName_, databaseName_, false);
}

TZODBaseSession& TZODProcessSQLDatabase::Session() const { return catalog_.Session(sessionName_, Database()); }

bool TZODProcessSQLDatabase::InTransaction() const { return Session().InTransaction; }

void TZODProcessSQLDatabase::StartTransaction() {
    TZODBaseSession& session = Session();
    // Checked before the session is touched, because starting again would clear the undo log of
    // the open transaction.
    if (session.InTransaction)
        throw EZODException(kErrAccessAlreadyInTransaction, "Database is already within a transaction");
    session.StartTransaction();
}

void TZODProcessSQLDatabase::Commit(bool flush) { Session().Commit(flush); }

void TZODProcessSQLDatabase::Rollback() { Session().Rollback(); }

bool TZODProcessSQLDatabase::GetMultiUser() const { return Database().MultiUser; }

} // namespace zod
