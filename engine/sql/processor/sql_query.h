// What the SQL statements need of the query component that runs them and of
// the database component it names, as small abstract interfaces, so that
// the statement layer depends on nothing above it:
//  - TZODSQLDatabase: the database component found by the query's
//    DatabaseName (transactions, its multi-user, temporary-file and silent
//    settings);
//  - TZODSQLQuery: the query itself (database and session names, the
//    in-memory and live-result requests, its database).
// The access layer's query and database implement them; tests give fakes.
// A statement borrows the query it is made with; the query outlives the
// processor that runs its text.
//
// Thread safety: used by the one thread that runs the query.
#pragma once

#include "engine/sql/expressions/expression_bindings.h"

namespace zod {

class TZODSQLDatabase {
public:
    virtual ~TZODSQLDatabase() = default;

    // Starts a transaction on the database's session. Raises "Database is
    // already within a transaction" when one is open.
    virtual void StartTransaction() = 0;
    // Ends the open transaction, keeping its changes; `flush` writes them
    // through to the disk before returning.
    virtual void Commit(bool flush) = 0;
    // Ends the open transaction, dropping its changes.
    virtual void Rollback() = 0;

    virtual bool GetMultiUser() const = 0;
    virtual bool GetDisableTempFiles() const = 0;
    virtual bool GetSilentMode() const = 0;
    virtual void SetSilentMode(bool value) = 0;
};

class TZODSQLQuery : public TZODExpressionQuery {
public:
    virtual ~TZODSQLQuery() = default;

    // Tables named without MEMORY are read in memory when set.
    virtual bool GetInMemory() const = 0;
    // The query asks for a result set it can edit.
    virtual bool GetRequestLive() const = 0;
    // The database component of the query's DatabaseName, or nullptr when
    // there is none (not owned; lives as long as the query).
    virtual TZODSQLDatabase* GetDatabase() = 0;
};

} // namespace zod
