// SQLite on a temporary database file, the peer of the storage
// benchmarks' commits: synchronous FULL with a rollback journal
// (journal_mode=DELETE), made fresh and removed with the object. Exec,
// Prepare and Step raise std::runtime_error with SQLite's text. Statements
// from Prepare are finalized with the object. Benchmark threads only.
#pragma once

#include "platform/files/temp_files.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace qy_bench {

class SqliteFilePeer {
public:
    // A new file named from `prefix` in the temporary folder; `pageSize`
    // 0 keeps SQLite's default.
    explicit SqliteFilePeer(const char* prefix, int pageSize = 0)
        : path_(platform::GetTempFileName(platform::GetTempPath(), prefix)) {
        std::remove(path_.c_str());
        Check(sqlite3_open(path_.c_str(), &db_));
        if (pageSize > 0) Exec(("PRAGMA page_size=" + std::to_string(pageSize)).c_str());
        Exec("PRAGMA synchronous=FULL");
        Exec("PRAGMA journal_mode=DELETE");
    }
    ~SqliteFilePeer() {
        for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
        std::remove(path_.c_str());
    }
    SqliteFilePeer(const SqliteFilePeer&) = delete;
    SqliteFilePeer& operator=(const SqliteFilePeer&) = delete;

    void Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr));
        statements_.push_back(statement);
        return statement;
    }
    // Runs `statement` to its end and resets it for the next run.
    void Step(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(statement);
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

} // namespace qy_bench
