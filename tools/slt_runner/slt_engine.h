// SltEngine: what the sqllogictest runner needs of a database engine: run a
// statement (ok or an error text) and run a query (its rows of values, or an
// error text). The runner formats and compares the values itself. The real
// engine runs the SQL processor (processor_slt_engine.h); tests give a fake.
//
// Used by one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slt {

// One value of a result row.
struct SltValue {
    enum class Kind : uint8_t { Null, Integer, Real, Text };

    Kind kind = Kind::Null;
    int64_t integer = 0;
    double real = 0;
    std::string text;

    static SltValue Null() { return {}; }
    static SltValue Int(int64_t v) { return {Kind::Integer, v, 0, {}}; }
    static SltValue Real(double v) { return {Kind::Real, 0, v, {}}; }
    static SltValue Text(std::string v) { return {Kind::Text, 0, 0, std::move(v)}; }
};

using SltRow = std::vector<SltValue>;

// The outcome of a statement: ok, or failed with the engine's message.
struct SltOutcome {
    bool ok = true;
    std::string error;
};

struct SltQueryResult {
    bool ok = true;
    std::string error;
    std::vector<SltRow> rows;
};

class SltEngine {
public:
    virtual ~SltEngine() = default;
    // Runs one statement (or script) that returns no rows.
    virtual SltOutcome Execute(std::string_view sql) = 0;
    // Runs a query and returns all its rows in the engine's order.
    virtual SltQueryResult Query(std::string_view sql) = 0;
};

} // namespace slt
