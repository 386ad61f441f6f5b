// The transaction statements: START TRANSACTION, COMMIT [... FLUSH ...] and
// ROLLBACK. Each runs the operation of the same name on the database
// component of the query it is executed for, and writes no rows.
//
// Grammar (tokens after the words below are ignored):
//   START TRANSACTION
//   COMMIT { any token }   FLUSH anywhere after COMMIT sets Flush
//   ROLLBACK
// Parse errors: 30457 / 30461 / 30463 "Blank SQL command" without a token;
// "Token '%s' expected, but '%s' found at line %d, column %d" with 30458
// "START", 30460 "TRANSACTION", 30462 "COMMIT", 30464 "ROLLBACK"; 30459
// "Unexpected end of SQL command found at line %d, column %d" after START.
// Executing without a query database raises 30339 "The method '%s' not
// overrided in class '%s'" with the operation and the statement's class.
//
// Not thread-safe: one thread runs a statement.
#pragma once

#include "engine/sql/processor/sql_command.h"

namespace zod {

class TZODSQLStartTransaction : public TZODSQLCommand {
public:
    TZODSQLStartTransaction(TVADAdodi& lexer, TZODSQLQuery* query) : TZODSQLCommand(lexer, query) {}
    const char* ClassName() const override { return "TZODSQLStartTransaction"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;
};

class TZODSQLCommit : public TZODSQLCommand {
public:
    TZODSQLCommit(TVADAdodi& lexer, TZODSQLQuery* query) : TZODSQLCommand(lexer, query) {}
    const char* ClassName() const override { return "TZODSQLCommit"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    // FLUSH was written after COMMIT: the commit writes through to the disk.
    bool Flush = false;
};

class TZODSQLRollback : public TZODSQLCommand {
public:
    TZODSQLRollback(TVADAdodi& lexer, TZODSQLQuery* query) : TZODSQLCommand(lexer, query) {}
    const char* ClassName() const override { return "TZODSQLRollback"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;
};

} // namespace zod
