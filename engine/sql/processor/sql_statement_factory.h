// TZODSQLStatementFactory: how the processor gets the statement objects
// whose grammar lives above this library (queries, data changes, DDL). The
// processor picks the kind from the first words of each command and asks
// the factory it was made with for the object; the transaction statements
// are the processor's own and never come from here.
//
// The factory is borrowed: it outlives every processor made with it. It
// is used by the thread that runs the processor.
#pragma once

#include <cstdint>
#include <memory>

namespace zod {

class TVADAdodi;
class TZODSQLCommand;
class TZODSQLQuery;

// The statements the factory makes, by the words that start them.
enum class TZODSQLStatementKind : uint8_t {
    Union,        // SELECT ... or ( ... : TZODSQLUnion
    Insert,       // INSERT
    Update,       // UPDATE
    Delete,       // DELETE
    CreateTable,  // CREATE TABLE
    CreateIndex,  // CREATE UNIQUE ... / CREATE INDEX
    DropTable,    // DROP TABLE
    DropIndex,    // DROP INDEX
    AlterTable,   // ALTER TABLE
    RenameTable,  // RENAME [TABLE]
    TruncateTable // TRUNCATE
};

// The class name of the statement object of `kind` ("TZODSQLUnion",
// "TZODDDLCreateTable", ...), for messages. Never raises.
const char* StatementClassName(TZODSQLStatementKind kind) noexcept;

class TZODSQLStatementFactory {
public:
    virtual ~TZODSQLStatementFactory() = default;

    // Makes and parses the statement of `kind` from the lexer's current
    // token: the first token of the command, or, for CREATE, DROP and ALTER,
    // the second (TABLE, INDEX, UNIQUE); for RENAME the token after RENAME
    // and an optional TABLE (none when the command ends there). `query` is
    // borrowed (may be nullptr). Returns nullptr when this factory does not
    // make statements of that kind; raises the statement's parse errors.
    virtual std::unique_ptr<TZODSQLCommand> CreateStatement(TZODSQLStatementKind kind, TVADAdodi& lexer,
                                                            TZODSQLQuery* query) const = 0;
};

} // namespace zod
