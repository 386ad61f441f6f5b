// EngineConnection: the engine's side of the engine-against-SQLite program.
// A new database file in a folder of the real file system, added to the
// process databases under its file name and opened single-user, and one SQL
// processor whose query works in that database; every statement goes in as
// SQL text with "?" parameters (the processor tokenises and parses each
// text anew: it has no prepared statements). Commits sync the file (the
// disk engine's journaled commit). The file and its journal are removed at
// the end.
#pragma once

#include "bench/engine_vs_sqlite/sql_connection.h"

#include <memory>
#include <string>

namespace qy_vs {

class EngineConnection final : public SqlConnection {
public:
    // Creates the database file `path` (which must not exist) and opens it.
    explicit EngineConnection(std::string path);
    ~EngineConnection() override;
    EngineConnection(const EngineConnection&) = delete;
    EngineConnection& operator=(const EngineConnection&) = delete;

    const char* Name() const override { return "engine"; }
    int64_t Exec(std::string_view sql, const SqlParams& params) override;
    ResultDigest Query(std::string_view sql, const SqlParams& params) override;
    void Begin() override;
    void Commit() override;
    using SqlConnection::Exec;
    using SqlConnection::Query;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace qy_vs
