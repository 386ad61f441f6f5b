// What expression nodes need of the SQL engine's higher layers, as small
// abstract interfaces, so that this library depends on nothing above it:
//  - TZODAOColumns: the output columns of a relational-algebra operator,
//    which field nodes bind to in SQL statements (the operator base class
//    implements it);
//  - TZODExpressionQuery: the query whose SQL text is parsed (its database
//    and session names, handed on to subqueries and LASTAUTOINC);
//  - TZODAutoIncTable: the table that LASTAUTOINC opens and asks for the
//    last autoincrement value of a field;
//  - TZODExpressionEnvironment: what parsing needs of the statement layer
//    (opening a LASTAUTOINC table, creating a subquery node). An expression
//    receives it when it is made (expression.h); the query, the cursor and
//    the statement layer implement it.
// BLOB fields (MEMO and WIDEMEMO among them) are read through the cursor
// they are bound to (TZODCursor::ReadBlobField), not through these
// interfaces.
//
// Thread safety: the interfaces are used by one thread at a time, like the
// objects that implement them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zod {

class TZODExprNodeSubquery;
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

// What parsing needs of the layers above: the environment an expression is
// made with. The expression borrows it; it must outlive the expression.
class TZODExpressionEnvironment {
public:
    virtual ~TZODExpressionEnvironment() = default;

    // Opens `tableName` of `databaseName` in session `sessionName`
    // read-only (in memory when `inMemory`) for LASTAUTOINC; the node owns
    // and closes it. Raises the table's errors.
    virtual std::unique_ptr<TZODAutoIncTable> OpenAutoIncTable(std::string_view sessionName,
                                                               std::string_view databaseName,
                                                               std::string_view tableName, bool inMemory) = 0;
    // Creates a subquery node (subquery_node.h) while `lexer` stands on the
    // SELECT; parses the statement and leaves the lexer after it. `query`
    // is the enclosing query (may be nullptr). Raises the statement's parse
    // errors.
    virtual std::unique_ptr<TZODExprNodeSubquery> CreateSubquery(bool oneFieldCheck, TVADAdodi& lexer,
                                                                 TZODExpressionQuery* query, bool oneRowCheck) = 0;
};

} // namespace zod
