// SqliteConnection: SQLite's side of the engine-against-SQLite program. A
// new database file with a rollback journal (journal_mode=DELETE) and
// synchronous=FULL, so that every commit is durable as the engine's is
// (journal synced, database synced, journal deleted). Each SQL text is
// prepared once and kept; later runs reset it and bind the new parameters.
// The file and its journal are removed at the end.
#pragma once

#include "bench/engine_vs_sqlite/sql_connection.h"

#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace qy_vs {

class SqliteConnection final : public SqlConnection {
public:
    // Creates the database file `path` (removed first when it exists).
    explicit SqliteConnection(std::string path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const char* Name() const override { return "SQLite"; }
    int64_t Exec(std::string_view sql, const SqlParams& params) override;
    ResultDigest Query(std::string_view sql, const SqlParams& params) override;
    void Begin() override;
    void Commit() override;
    using SqlConnection::Exec;
    using SqlConnection::Query;

    // The library's version text.
    static const char* Version();

private:
    // The prepared statement of `sql`, reset, with `params` bound.
    sqlite3_stmt* Bind(std::string_view sql, const SqlParams& params);
    [[noreturn]] void Fail(const char* what) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

} // namespace qy_vs
