// SQLite's side of the engine-against-SQLite program (see
// sqlite_connection.h).
#include "bench/engine_vs_sqlite/sqlite_connection.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace qy_vs {

namespace {

void RemoveFiles(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
}

} // namespace

SqliteConnection::SqliteConnection(std::string path) : path_(std::move(path)) {
    RemoveFiles(path_);
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) Fail("open");
    Exec("PRAGMA journal_mode=DELETE");
    Exec("PRAGMA synchronous=FULL");
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
    RemoveFiles(path_);
}

const char* SqliteConnection::Version() { return sqlite3_libversion(); }

void SqliteConnection::Fail(const char* what) const {
    throw std::runtime_error(std::string("SQLite ") + what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
}

sqlite3_stmt* SqliteConnection::Bind(std::string_view sql, const SqlParams& params) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
            Fail("prepare");
        found = statements_.emplace(std::string(sql), statement).first;
    }
    sqlite3_stmt* statement = found->second;
    sqlite3_reset(statement);
    int index = 0;
    for (const SqlParam& param : params) {
        ++index;
        const int rc = std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, Null>) {
                    return sqlite3_bind_null(statement, index);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    return sqlite3_bind_int64(statement, index, value);
                } else if constexpr (std::is_same_v<T, Money>) {
                    return sqlite3_bind_double(statement, index, value.Amount);
                } else if constexpr (std::is_same_v<T, std::string_view>) {
                    return sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()),
                                             SQLITE_STATIC);
                } else if constexpr (std::is_same_v<T, Day>) {
                    return sqlite3_bind_int(statement, index, value.Number);
                } else if constexpr (std::is_same_v<T, bool>) {
                    return sqlite3_bind_int(statement, index, value ? 1 : 0);
                } else {
                    return sqlite3_bind_blob(statement, index, value.Data.data(), static_cast<int>(value.Data.size()),
                                             SQLITE_STATIC);
                }
            },
            param);
        if (rc != SQLITE_OK) Fail("bind");
    }
    return statement;
}

int64_t SqliteConnection::Exec(std::string_view sql, const SqlParams& params) {
    sqlite3_stmt* statement = Bind(sql, params);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) Fail("step");
    return sqlite3_changes(db_);
}

ResultDigest SqliteConnection::Query(std::string_view sql, const SqlParams& params) {
    sqlite3_stmt* statement = Bind(sql, params);
    const int columns = sqlite3_column_count(statement);
    ResultDigest digest;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        uint64_t hash = ResultDigest::kStart;
        for (int i = 0; i < columns; ++i) {
            uint64_t value = 0;
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER:
                value = ResultDigest::Number(static_cast<double>(sqlite3_column_int64(statement, i)));
                break;
            case SQLITE_FLOAT: value = ResultDigest::Number(sqlite3_column_double(statement, i)); break;
            default: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, i));
                const int size = sqlite3_column_bytes(statement, i);
                value = ResultDigest::Text(std::string_view(bytes, static_cast<size_t>(size)));
            }
            }
            hash = ResultDigest::Mix(hash, value);
        }
        digest.AddRow(hash);
    }
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) Fail("step");
    return digest;
}

void SqliteConnection::Begin() { Exec("BEGIN"); }

void SqliteConnection::Commit() { Exec("COMMIT"); }

} // namespace qy_vs
