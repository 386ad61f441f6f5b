// ProcessorSltEngine: the sqllogictest engine over this engine's SQL
// processor. Statements run as scripts of the processor in the in-memory
// database "MEMORY"; the column types of CREATE TABLE are first mapped to
// this engine's names (slt_type_mapping.h). A query's rows are read from
// the cursor the processor returns. Engine errors become error outcomes
// with the engine's message. "MEMORY" is shared by the whole process, so
// the tables a successful CREATE TABLE made are dropped when the engine
// ends, and the next file starts without them.
//
// The statement factory is borrowed and outlives the engine. One thread.
#pragma once

#include "engine/sql/processor/sql_processor.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/processor/sql_statement_factory.h"
#include "tools/slt_runner/slt_engine.h"

#include <string>
#include <vector>

namespace slt {

class ProcessorSltEngine : public SltEngine {
public:
    explicit ProcessorSltEngine(const zod::TZODSQLStatementFactory& factory);
    // Drops the tables this engine created (errors are ignored).
    ~ProcessorSltEngine() override;
    ProcessorSltEngine(const ProcessorSltEngine&) = delete;
    ProcessorSltEngine& operator=(const ProcessorSltEngine&) = delete;

    SltOutcome Execute(std::string_view sql) override;
    SltQueryResult Query(std::string_view sql) override;

private:
    // The query the statements run for: database "MEMORY", no session name,
    // no database component (transaction statements are refused).
    class MemoryQuery : public zod::TZODSQLQuery {
    public:
        std::string GetDatabaseName() const override { return "MEMORY"; }
        std::string GetSessionName() const override { return {}; }
        bool GetInMemory() const override { return true; }
        bool GetRequestLive() const override { return false; }
        zod::TZODSQLDatabase* GetDatabase() override { return nullptr; }
    };

    MemoryQuery query_;
    zod::TZODLocalSQLProcessor processor_;
    std::vector<std::string> createdTables_;
};

} // namespace slt
