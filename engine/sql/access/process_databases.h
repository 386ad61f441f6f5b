// TZODProcessDatabases: the databases of one process as the SQL engine's
// tables find them (TZODTableCatalog): the in-memory database "MEMORY", the
// temporary database "TEMP" and any database added by name (a database
// file's TZODDiskDatabaseData among them), each with one registered session
// (TZODProcessSession, which runs the session's transactions) that every
// session name shares. It stands in for the
// access layer's sessions and database list until those exist, and serves
// the tests of the SQL engine.
//
// Owns its databases and their sessions; tables opened through it must be
// closed before it is destroyed. Used by one thread at a time.
#pragma once

#include "engine/sql/access/table_catalog.h"
#include "engine/sql/expressions/default_value_parser.h"
#include "engine/storage/temporary/temporary_table_data.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODBaseSession;
class TZODDatabaseData;

class TZODProcessDatabases final : public TZODTableCatalog {
public:
    // "MEMORY" and "TEMP" (whose tables get `budgets`), each with its
    // session registered.
    explicit TZODProcessDatabases(const TZODTemporaryBudgets& budgets = {});
    ~TZODProcessDatabases() override;
    TZODProcessDatabases(const TZODProcessDatabases&) = delete;
    TZODProcessDatabases& operator=(const TZODProcessDatabases&) = delete;

    // Adds `database` under its own name (compared without regard to case)
    // and registers a session with it, asking for multi-user work with
    // `multiUser` (a database file opens in that mode); answers it. The
    // registration's errors pass on (the database is then dropped).
    TZODDatabaseData& AddDatabase(std::unique_ptr<TZODDatabaseData> database, bool multiUser = false);

    TZODDatabaseData& Database(std::string_view sessionName, std::string_view databaseName, bool inMemory) override;
    TZODBaseSession& Session(std::string_view sessionName, TZODDatabaseData& database) override;

    TZODDatabaseData& Memory() { return *entries_[0].Database; }
    TZODDatabaseData& Temporary() { return *entries_[1].Database; }

private:
    struct TEntry {
        std::unique_ptr<TZODDatabaseData> Database;
        std::unique_ptr<TZODBaseSession> Session;
    };
    TEntry& Register(std::unique_ptr<TZODDatabaseData> database, bool multiUser);

    // Parses the expression defaults (NOW, CURRENT_DATE, ...) of every
    // database's fields, also of tables loaded from a database file.
    TZODDefaultValueParser defaultParser_;
    std::vector<TEntry> entries_;
};

} // namespace zod
