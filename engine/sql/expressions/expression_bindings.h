// What expression nodes need of the SQL engine's higher layers, as small
// abstract interfaces and registered hooks, so that this library depends on
// nothing above it:
//  - TZODAOColumns: the output columns of a relational-algebra operator,
//    which field nodes bind to in SQL statements (the operator base class
//    implements it);
//  - TZODExpressionQuery: the query whose SQL text is parsed (its database
//    and session names, handed on to subqueries and LASTAUTOINC);
//  - TZODAutoIncTable: the table that LASTAUTOINC opens and asks for the
//    last autoincrement value of a field;
//  - the hooks: converting the cursor layer's opaque TZODAO pointer to its
//    columns, opening a LASTAUTOINC table, reading a MEMO or WIDEMEMO field
//    of a record buffer through the table layer's BLOB stream, and creating
//    a subquery node (subquery_node.h).
// A hook that is needed but not registered raises EZODException 30339
// "The method '%s' not overrided in class '%s'" with the hook's name and
// "TZODExpression".
//
// Thread safety: hooks are registered once at start-up, before any
// expression is parsed, and only read afterwards. The interfaces are used
// by one thread at a time, like the objects that implement them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zod {

class TZODAO;
class TZODCursor;
class TZODExprNode;
class TZODIntegerArray;
class TZODVariant;
class TVADAdodi;

// The output columns of a relational-algebra operator, numbered from 0.
class TZODAOColumns {
public:
    // How many columns match `fieldName` qualified by `tableName` (empty: any
    // table), ignoring case; their numbers are appended to `found` when it
    // is given. Hidden columns are skipped with `skipHidden`; matches become
    // visible unless `makeVisible` is false or `keepHidden` is true.
    virtual int32_t FindFields(std::string_view fieldName, std::string_view tableName, bool skipHidden,
                               bool keepHidden, TZODIntegerArray* found, bool makeVisible) = 0;
    // Reads column `fieldNo` of the current row into `value` (hidden columns
    // only with `allowHidden`). Raises the operator's errors.
    virtual void GetFieldValue(TZODVariant& value, int32_t fieldNo, bool allowHidden) = 0;
    // The column's name in the operator's output. Precondition: a valid
    // column number.
    virtual std::string GetFieldLinkName(int32_t fieldNo) = 0;
    // The column's advanced type, size and precision. Raise "Invalid field
    // number - FieldNo = %d, FieldCount = %d" for a number out of range.
    virtual uint8_t GetFieldDataType(int32_t fieldNo) = 0;
    virtual int32_t GetFieldSize(int32_t fieldNo) = 0;
    virtual int32_t GetFieldPrecision(int32_t fieldNo) = 0;
    // Whether the operator is a grouping (GROUP BY) operator; aggregates
    // are computable only there.
    virtual bool IsGrouping() const = 0;

protected:
    ~TZODAOColumns() = default;
};

// The query whose SQL text an expression is parsed from.
class TZODExpressionQuery {
public:
    virtual std::string GetDatabaseName() const = 0;
    virtual std::string GetSessionName() const = 0;

protected:
    ~TZODExpressionQuery() = default;
};

// A table opened read-only for LASTAUTOINC; closed when destroyed.
class TZODAutoIncTable {
public:
    virtual ~TZODAutoIncTable() = default;
    // The advanced type of field `fieldName`, or 0 when the table has no
    // such field (names compare ignoring case).
    virtual uint8_t GetFieldDataType(std::string_view fieldName) = 0;
    // The last autoincrement value of field `fieldName`.
    virtual int64_t GetLastAutoIncValueByName(std::string_view fieldName) = 0;
};

struct TZODExpressionBindingHooks {
    // The columns interface of an operator the cursor layer passes as an
    // opaque pointer (the operator class derives from TZODAOColumns).
    TZODAOColumns* (*AOColumns)(TZODAO* op) = nullptr;
    // Opens `tableName` of `databaseName` in session `sessionName`
    // read-only (in memory when `inMemory`). Raises the table's errors.
    std::unique_ptr<TZODAutoIncTable> (*OpenAutoIncTable)(std::string_view sessionName,
                                                          std::string_view databaseName,
                                                          std::string_view tableName, bool inMemory) = nullptr;
    // Reads the whole value of BLOB field `fieldNo` (MEMO or WIDEMEMO) of
    // `buffer`, a record of `cursor`'s table, into `bytes`: opens the
    // table's BLOB stream for reading with the cursor showing `buffer`,
    // restores the cursor's buffer, releases the buffer's BLOB data and the
    // stream. Raises the table layer's errors.
    void (*ReadBlobField)(TZODCursor& cursor, uint8_t* buffer, int32_t fieldNo, std::string& bytes) = nullptr;
    // Creates a subquery node (subquery_node.h) while `lexer` stands on the
    // SELECT; parses the statement and leaves the lexer after it. Raises
    // the statement's parse errors.
    std::unique_ptr<TZODExprNode> (*CreateSubquery)(bool oneFieldCheck, TVADAdodi& lexer, TZODExpressionQuery* query,
                                                    bool oneRowCheck) = nullptr;
};

// Installs `hooks`, replacing the previous ones; answers the previous ones
// (tests put them back).
TZODExpressionBindingHooks SetExpressionBindingHooks(const TZODExpressionBindingHooks& hooks);

// The installed hooks.
const TZODExpressionBindingHooks& ExpressionBindingHooks();

// Calls through the hooks. Each raises 30339 "The method '%s' not
// overrided in class '%s'" when its hook is not registered; AOColumnsOf
// answers nullptr for a nullptr operator without asking.
TZODAOColumns* AOColumnsOf(TZODAO* op);
std::unique_ptr<TZODAutoIncTable> OpenAutoIncTable(std::string_view sessionName, std::string_view databaseName,
                                                   std::string_view tableName, bool inMemory);
void ReadBlobField(TZODCursor& cursor, uint8_t* buffer, int32_t fieldNo, std::string& bytes);
std::unique_ptr<TZODExprNode> CreateSubqueryNode(bool oneFieldCheck, TVADAdodi& lexer, TZODExpressionQuery* query,
                                                 bool oneRowCheck);

} // namespace zod
