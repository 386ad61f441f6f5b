// SqlConnection: what a workload of the engine-against-SQLite program asks
// of either side: run SQL text with parameters, read every row of a query
// into a digest, and bracket statements in a transaction. The engine side
// (engine_connection.h) and the SQLite side (sqlite_connection.h) implement
// it over a database file of their own.
#pragma once

#include "bench/engine_vs_sqlite/sql_values.h"

#include <cstdint>
#include <string_view>

namespace qy_vs {

class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // The side's name in the report.
    virtual const char* Name() const = 0;
    // Runs one statement that returns no rows; answers the rows it wrote.
    virtual int64_t Exec(std::string_view sql, const SqlParams& params) = 0;
    int64_t Exec(std::string_view sql) { return Exec(sql, {}); }
    // Runs a query and reads every value of every row.
    virtual ResultDigest Query(std::string_view sql, const SqlParams& params) = 0;
    ResultDigest Query(std::string_view sql) { return Query(sql, {}); }
    // A transaction around the statements run between the two.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
};

} // namespace qy_vs
