// Fakes for the processor tests: a query and database that record the
// transaction calls, a result cursor that counts SetToBegin, and a
// statement factory whose one statement class stands for every kind the
// factory makes. The fake statement reads its first token (the one the
// processor made it on) and, for a query, one more; other kinds read the
// whole command. Running it appends to a shared log and reports as
// affected rows the number (or parameter value) that follows its first
// token; the word "fail" there makes it raise 99999 when run.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/processor/sql_command.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/processor/sql_statement_factory.h"
#include "engine/storage/cursor/zod_cursor.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zod::testing {

struct FakeDatabase : TZODSQLDatabase {
    void StartTransaction() override {
        if (inTransaction) throw EZODException(1, "Database is already within a transaction");
        inTransaction = true;
        calls.push_back("StartTransaction");
    }
    void Commit(bool flush) override {
        inTransaction = false;
        calls.push_back(flush ? "Commit(flush)" : "Commit");
    }
    void Rollback() override {
        inTransaction = false;
        calls.push_back("Rollback");
    }
    bool GetMultiUser() const override { return false; }
    bool GetDisableTempFiles() const override { return false; }
    bool GetSilentMode() const override { return silent; }
    void SetSilentMode(bool value) override { silent = value; }

    bool inTransaction = false;
    bool silent = false;
    std::vector<std::string> calls;
};

struct FakeQuery : TZODSQLQuery {
    std::string GetDatabaseName() const override { return "DB"; }
    std::string GetSessionName() const override { return "S"; }
    bool GetInMemory() const override { return false; }
    bool GetRequestLive() const override { return false; }
    TZODSQLDatabase* GetDatabase() override { return database; }

    TZODSQLDatabase* database = nullptr;
};

struct CountingCursor : TZODCursor {
    void SetToBegin() override { ++setToBeginCalls; }
    int setToBeginCalls = 0;
};

// What the fake statements did, in order: "parse KIND@TOKEN", "run KIND",
// "free KIND".
struct StatementLog {
    std::vector<std::string> events;
};

class FakeStatement : public TZODSQLCommand {
public:
    FakeStatement(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementKind kind, StatementLog& log)
        : TZODSQLCommand(lexer, query), kind_(kind), log_(&log) {}
    ~FakeStatement() override { log_->events.push_back(std::string("free ") + StatementClassName(kind_)); }

    const char* ClassName() const override { return StatementClassName(kind_); }

    void Parse() override {
        log_->events.push_back(std::string("parse ") + ClassName() + "@" + Token.Text);
        madeOn = Token;
        if (GetNextToken()) argument = TokenName(Token);
        if (kind_ == TZODSQLStatementKind::Union) {
            GetNextToken();  // a query stops after its one argument
        } else {
            while (GetNextToken()) {
            }
        }
    }

    void Execute(TZODSQLQuery*, bool isRoot, bool, bool&, TZODAO*, TZODCursor*) override {
        log_->events.push_back(std::string("run ") + ClassName() + (isRoot ? "" : " (not root)"));
        if (argument == "fail") throw EZODException(99999, "statement failed");
        RowsAffected = argument.empty() || argument[0] < '0' || argument[0] > '9' ? 0 : std::stoi(argument);
    }

    TZODCursor* GetResultCursor() override { return kind_ == TZODSQLStatementKind::Union ? &cursor : nullptr; }

    TToken madeOn;
    std::string argument;
    CountingCursor cursor;

private:
    TZODSQLStatementKind kind_;
    StatementLog* log_;
};

class FakeFactory : public TZODSQLStatementFactory {
public:
    explicit FakeFactory(StatementLog& log) : log_(&log) {}

    std::unique_ptr<TZODSQLCommand> CreateStatement(TZODSQLStatementKind kind, TVADAdodi& lexer,
                                                    TZODSQLQuery* query) const override {
        if (missing.count(kind) != 0) return nullptr;
        return TZODSQLCommand::Create<FakeStatement>(lexer, query, kind, *log_);
    }

    std::set<TZODSQLStatementKind> missing;

private:
    StatementLog* log_;
};

} // namespace zod::testing
