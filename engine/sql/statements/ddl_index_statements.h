// The DDL statements on indexes:
//   CREATE [UNIQUE] INDEX name ON table ( column [ASC|DESC|CASE|NOCASE]...
//          { , column ... } [, PASSWORD 'text'] )
//   DROP INDEX table "." index   or   DROP INDEX file "." table "." index
//          [PASSWORD 'text']
// CREATE INDEX adds the index to the open table (option 2 when UNIQUE);
// DROP INDEX deletes it. The table component's errors pass through
// unwrapped (an index of that name, a missing index, a transaction).
//
// The lexer, query and context are borrowed. One thread.
#pragma once

#include "engine/sql/processor/sql_command.h"
#include "engine/sql/statements/ddl_field_defs.h"

#include <string>
#include <vector>

namespace zod {

class TZODSQLStatementContext;

class TZODDDLCreateIndex : public TZODSQLCommand {
public:
    // Made on UNIQUE or INDEX.
    TZODDDLCreateIndex(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    const char* ClassName() const override { return "TZODDDLCreateIndex"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    bool Unique = false;
    std::string IndexName;
    std::string DatabaseFileName;
    std::string TableName;
    std::string Alias;
    std::string Password;
    std::vector<ddl::TZODIndexField> Columns;

private:
    TZODSQLStatementContext& context_;
};

class TZODDDLDropIndex : public TZODSQLCommand {
public:
    // Made on INDEX.
    TZODDDLDropIndex(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    const char* ClassName() const override { return "TZODDDLDropIndex"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    std::string IndexName;
    std::string DatabaseFileName;
    std::string TableName;
    std::string Alias;
    std::string Password;

private:
    TZODSQLStatementContext& context_;
};

} // namespace zod
