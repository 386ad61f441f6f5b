// TZODDDLTableManipulation: the base of the DDL statements on tables
// (CREATE, DROP, TRUNCATE, ALTER and RENAME TABLE). It holds the parsed
// table reference, column definitions and index definitions, and the
// grammar they share:
//   element list  ( element { , element } ) where an element is
//                 PRIMARY [KEY] [name] ( index columns ),
//                 [UNIQUE] INDEX [name] ( index columns ), or a column:
//                 [IF NOT EXISTS] name type { modifier }
//   index columns name [ASC|DESC|CASE|NOCASE]... { , ... }
//   type          a type name of the data-type table, (n) after sized
//                 types, options in parentheses after AUTOINC types
//   modifiers     NOT NULL, NULL, DEFAULT value, MINVALUE x, NOMINVALUE,
//                 MAXVALUE x, NOMAXVALUE, BLOBBLOCKSIZE n,
//                 BLOBCOMPRESSIONMODE n, BLOBCOMPRESSIONALGORITHM name,
//                 PRIMARY [KEY], UNIQUE; other tokens are skipped.
// DEFAULT takes the words NOW, CURRENT_TIMESTAMP, CURRENT_TIME,
// CURRENT_DATE and SYSDATE as they are, a string as the text of a string
// expression, and otherwise a value expression evaluated at once; the
// value's first token then types the default: NULL gives a NULL default,
// an integer literal a 64-bit integer and a float literal a double.
//
// The statements carry themselves out through the table component
// (TZODSQLTable): OpenDDLTable makes it for the statement's table in the
// query's database and session ("MEMORY" with MEMORY or an in-memory
// query); a table reference naming a database file uses the catalog's open
// database of that name (30800 when there is none). CopyFieldDef and
// ApplyIndexDefs hand the parsed definitions to it.
//
// Errors: EZODException with the codes of ddl_errors.h. The lexer, query
// and context are borrowed. One thread.
#pragma once

#include "engine/sql/processor/sql_command.h"
#include "engine/sql/statements/ddl_field_defs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zod {

class TZODAdvFieldDef;
class TZODSQLStatementContext;
class TZODSQLTable;
class TZODTableCatalog;

// A table component for a statement's single target table: in the query's
// database and session, or in the open database named `databaseFileName`
// (30800 "Cannot open database file '%s': no open database has that name"
// when the catalog holds none); in memory with `inMemory` or an in-memory
// query.
std::unique_ptr<TZODSQLTable> OpenDDLTargetTable(TZODTableCatalog& catalog, TZODSQLQuery* query,
                                              const std::string& databaseFileName, bool inMemory,
                                              const std::string& tableName);

class TZODDDLTableManipulation : public TZODSQLCommand {
public:
    // ---- Fields.
    std::string Password;
    std::string DatabaseFileName;
    std::string TableName;
    std::string Alias;
    TSQLFieldDefs FieldDefs;
    std::vector<ddl::TZODIndex> IndexDefs;

    // Copies the name and every given attribute of `source` into `target`.
    static void CopyFieldDef(TZODAdvFieldDef& target, const TSQLFieldDef& source);

protected:
    TZODDDLTableManipulation(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);

    // The statement's table (OpenDDLTargetTable); with `copyDefinitions`
    // its advanced field definitions become those of FieldDefs.
    std::unique_ptr<TZODSQLTable> OpenDDLTable(TZODSQLQuery* query, bool copyDefinitions);
    // Replaces the table's index definitions by one advanced index
    // definition per IndexDefs entry, in both its create and its
    // restructure lists; unnamed indexes are named "C_PK", "C_Unique" or
    // "i", each followed by "$" and every column's name.
    void ApplyIndexDefs(TZODSQLTable& table);

    // The element list from the current "(" to its ")" (current on return).
    void ParseColumnDefinitions();
    // 30246 "Unexpected token '%s' found at line %d, column %d" when a
    // token follows the current one (`currentConsumed`), or when there is a
    // current token at all (not `currentConsumed`).
    void CheckEndOfCommand(bool currentConsumed);
    // Moves to the next token; `code` with "Unexpected end of SQL command
    // found at line %d, column %d" when there is none.
    void NextTokenOrEnd(int32_t code);

    TZODSQLStatementContext& context_;

private:
    void ParseIndexElement(bool primary);
    void ParseIndexColumns(ddl::TZODIndex& index);
    void ParseColumn();
    void ParseFieldType(TSQLFieldDef& field);
    void ParseAutoincOptions(TSQLFieldDef& field);
    int64_t ParseSignedInteger(int32_t endCode, int32_t notIntegerCode, int32_t rangeCode);
    void ParseColumnModifiers(TSQLFieldDef& field);
    void ParseDefault(TSQLFieldDef& field);
    // Moves past a modifier's last token: 30229 unless the next token is a
    // name, a keyword, "," or ")".
    void NextModifierToken();
};

} // namespace zod
