// CREATE, DROP, TRUNCATE, ALTER and RENAME TABLE (see ddl_table_statements.h).
#include "engine/sql/statements/ddl_table_statements.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/sql_table.h"
#include "engine/sql/statements/ddl_errors.h"
#include "engine/storage/metadata/adv_field_defs.h"

namespace zod {

namespace {

// Token kinds accepted as the new name by both forms of table rename, ALTER TABLE ... RENAME TO
// and RENAME TABLE ... TO. Keywords are in the set, so a reserved word can serve as the new name;
// a token of another kind raises kErrDDLRenameTo.
constexpr TTokenTypeSet kDDLTableNameTokens{ttIdentifier, ttString, ttBracketedName, ttKeyword, ttParam};

// Runs `body`; an engine error E becomes `code` with `message` and E's
// message.
template <class Body>
void DDLWrapErrors(int32_t code, const char* message, Body&& body) {
    // The code of the caught error is lost and its text survives inside `message`, so callers have
    // to test for the statement's general code. Exceptions of other types pass through unchanged.
    try {
        body();
    } catch (const EZODException& e) {
        throw EZODException::CreateFmt(code, message, e.Message());
    }
}

} // namespace

// ---- CREATE TABLE

TZODDDLCreateTable::TZODDDLCreateTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODDDLTableManipulation(lexer, query, context) {}

void TZODDDLCreateTable::Parse() {
    if (!GetNextToken()) throw EZODException(kErrDDLCreateBlank, "Blank SQL command");
    if (IsKeyword(Token, kwIF)) {
        NextToken({}, 0, "");
        if (!IsKeyword(Token, kwNOT)) RaiseTokenExpected(kErrDDLCreateIfNot, "NOT");
        NextToken({}, 0, "");
        if (!IsKeyword(Token, kwEXISTS)) RaiseTokenExpected(kErrDDLCreateIfExists, "EXISTS");
        // The flag is set after this check, so a statement that ends right after IF NOT EXISTS is
        // reported as blank.
        if (!GetNextToken()) throw EZODException(kErrDDLCreateBlank, "Blank SQL command");
        IfNotExists = true;
    }
    ParseTableName(DatabaseFileName, TableName, IntoMemory, Password, Alias);
    ParseColumnDefinitions();
    // ParseColumnDefinitions leaves its closing ")" as the current token, hence true: what must be
    // absent is a token after it.
    CheckEndOfCommand(true);
}

void TZODDDLCreateTable::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    // The parsed columns are copied into the table here, before the existence check, so
    // CreateTable below finds them ready.
    std::unique_ptr<TZODSQLTable> table = OpenDDLTable(query, true);
    // This check stays outside DDLWrapErrors so that an existing table is reported under its own
    // code, kErrDDLTableExists, and not as kErrDDLCreateFailed.
    if (table->Exists()) {
        if (IfNotExists) return;
        throw EZODException::CreateFmt(kErrDDLTableExists, "Cannot create table. Table '%s' already exists",
                                       TableName);
    }
    DDLWrapErrors(kErrDDLCreateFailed, "Error creating table: '%s'", [&] {
        // The index definitions must be in place before CreateTable, which builds the table from
        // what the component holds.
        ApplyIndexDefs(*table);
        table->CreateTable();
    });
}

// ---- DROP TABLE

TZODDDLDropTable::TZODDDLDropTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODDDLTableManipulation(lexer, query, context) {}

void TZODDDLDropTable::Parse() {
    if (!GetNextToken()) throw EZODException(kErrDDLDropBlank, "Blank SQL command");
    if (IsKeyword(Token, kwIF)) {
        NextToken({}, 0, "");
        if (!IsKeyword(Token, kwEXISTS)) RaiseTokenExpected(kErrDDLDropIfExists, "EXISTS");
        if (!GetNextToken()) throw EZODException(kErrDDLDropBlank, "Blank SQL command");
        IfExists = true;
    }
    ParseTableName(DatabaseFileName, TableName, IntoMemory, Password, Alias);
    // ParseTableName has already moved past the name and its options, so any token that is current
    // now is surplus, hence false.
    CheckEndOfCommand(false);
}

void TZODDDLDropTable::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    // Opening happens outside the wrapper, so an unknown database name keeps its code 30800.
    std::unique_ptr<TZODSQLTable> table = OpenDDLTable(query, false);
    DDLWrapErrors(kErrDDLDropFailed, "Error dropping table: '%s'", [&] {
        if (table->Exists()) table->DeleteTable();
    });
}

// ---- TRUNCATE TABLE

TZODDDLTruncateTable::TZODDDLTruncateTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODDDLTableManipulation(lexer, query, context) {}

void TZODDDLTruncateTable::Parse() {
    if (!GetNextToken()) throw EZODException(kErrDDLTruncateBlank, "Blank SQL command");
    // TABLE is optional: the right side of && runs when the word is present, so both "TRUNCATE
    // TABLE t" and "TRUNCATE t" reach ParseTableName with t current.
    if (IsKeyword(Token, kwTABLE) && !GetNextToken()) throw EZODException(kErrDDLTruncateBlank, "Blank SQL command");
    ParseTableName(DatabaseFileName, TableName, IntoMemory, Password, Alias);
    CheckEndOfCommand(false);
}

void TZODDDLTruncateTable::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    std::unique_ptr<TZODSQLTable> table = OpenDDLTable(query, false);
    DDLWrapErrors(kErrDDLTruncateFailed, "Error truncating table: '%s'", [&] { table->EmptyTable(); });
}

// ---- ALTER TABLE

TZODDDLAlterTable::TZODDDLAlterTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODDDLTableManipulation(lexer, query, context) {}

void TZODDDLAlterTable::Parse() {
    if (!GetNextToken()) throw EZODException(kErrDDLAlterBlank, "Blank SQL command");
    ParseTableName(DatabaseFileName, TableName, IntoMemory, Password, Alias);
    constexpr const char* actionMessage = "ADD, DROP or MODIFY keyword expected, but '%s' found at line %d, column %d";
    // Both failures share one text but differ in code: a token that is no keyword gives
    // kErrDDLAlterToken, an unsuitable keyword gives kErrDDLAlterKeyword below.
    if (Token.TokenType != ttKeyword) RaiseAtToken(kErrDDLAlterToken, actionMessage);
    if (IsKeyword(Token, kwADD) || IsKeyword(Token, kwMODIFY)) {
        Action = IsKeyword(Token, kwADD) ? aAdd : aModify;
        NextToken({}, 0, "");
        ParseColumnDefinitions();
    } else if (IsKeyword(Token, kwDROP)) {
        Action = aDrop;
        NextToken({}, 0, ""); // COLUMN or "("
        // Two moves reach the first name in both forms: "DROP COLUMN a" and "DROP (a, b)" each
        // arrive at a.
        NextToken({}, 0, "");
        ParseNameList(DropColumns);
    } else if (IsKeyword(Token, kwRENAME)) {
        NextToken({}, 0, "");
        // TO directly after RENAME selects the table rename; otherwise the column form follows,
        // with COLUMN optional, as in "RENAME a TO b".
        if (IsKeyword(Token, kwTO)) {
            Action = aRenameTable;
            NextToken(kDDLTableNameTokens, kErrDDLRenameTo,
                      "Table name expected, but '%s' found at line %d, column %d");
            NewTableName = TokenName(Token);
        } else {
            Action = aRenameColumn;
            if (IsKeyword(Token, kwCOLUMN)) NextToken({}, 0, "");
            OldColumnNames.push_back(TokenName(Token));
            NextToken({}, 0, "");
            if (!IsKeyword(Token, kwTO)) RaiseTokenExpected(kErrDDLRenameColumnTo, "TO");
            NextToken({}, 0, "");
            NewColumnNames.push_back(TokenName(Token));
        }
    } else {
        RaiseAtToken(kErrDDLAlterKeyword, actionMessage);
    }
}

// ADD, DROP and MODIFY edit the definitions in memory and apply them with one RestructureTable
// call at the end, so an error during the edits leaves the stored table as it was. The two renames
// act on the table directly.
void TZODDDLAlterTable::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    std::unique_ptr<TZODSQLTable> table = OpenDDLTable(query, false);
    DDLWrapErrors(kErrDDLAlterFailed, "Error altering table: '%s'", [&] {
        // Opening loads the table's structure into the restructure
        // definitions.
        table->Open();
        table->Close();
        TZODAdvFieldDefs& fields = table->RestructureFieldDefs();
        switch (Action) {
        case aAdd:
            for (int32_t i = 0; i < FieldDefs.Count(); ++i) {
                const TSQLFieldDef& def = FieldDefs.Items(i);
                // Added fields join the list being searched, so a name repeated within one
                // statement counts as existing: in "ADD (a INTEGER, a INTEGER)" the second a
                // raises the error.
                if (fields.FindByName(def.Name) == nullptr) {
                    CopyFieldDef(fields.Add(), def);
                } else if (!def.IfNotExists) {
                    // DDLWrapErrors catches this one too, so the caller receives
                    // kErrDDLAlterFailed with this text inside "Error altering table: '...'".
                    throw EZODException::CreateFmt(kErrDDLAddExists, "Field by name '%s' already exists", def.Name);
                }
            }
            ApplyIndexDefs(*table);
            break;
        case aDrop:
            for (const std::string& name : DropColumns) fields.DeleteByName(name);
            break;
        case aModify:
            for (int32_t i = 0; i < FieldDefs.Count(); ++i) {
                const TSQLFieldDef& def = FieldDefs.Items(i);
                TZODAdvFieldDef* target = fields.FindByName(def.Name);
                if (target == nullptr)
                    throw EZODException::CreateFmt(kErrDDLModifyNotFound, "Field '%s' not found", def.Name);
                // Copies the attributes the statement gives onto the existing definition; those it
                // leaves out keep their present values.
                CopyFieldDef(*target, def);
            }
            ApplyIndexDefs(*table);
            break;
        case aRenameColumn:
            // The lists run in parallel, old name i going with new name i; Parse adds one pair per
            // statement.
            for (size_t i = 0; i < OldColumnNames.size() && i < NewColumnNames.size(); ++i)
                table->RenameField(OldColumnNames[i], NewColumnNames[i]);
            break;
        case aRenameTable: table->RenameTable(NewTableName); break;
        default: break;
        }
        if (Action == aAdd || Action == aDrop || Action == aModify) {
            std::string log;
            // RestructureTable reports failure by returning false with the reason in `log`, so the
            // result must be turned into an exception or the failure would go unnoticed.
            if (!table->RestructureTable(log))
                throw EZODException::CreateFmt(kErrDDLRestructure, "Restructure table error: '%s'", log);
        }
    });
}

// ---- RENAME TABLE

TZODDDLRenameTable::TZODDDLRenameTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODDDLAlterTable(lexer, query, context) {}

// Unlike the other Parse methods here, this one does not advance first: the caller must have made
// the table name the current token. Execute is inherited from TZODDDLAlterTable, which is why
// Action is set to aRenameTable at the end.
void TZODDDLRenameTable::Parse() {
    if (Token.TokenType == ttNone) throw EZODException(kErrDDLRenameBlank, "Blank SQL command");
    ParseTableName(DatabaseFileName, TableName, IntoMemory, Password, Alias);
    if (!IsKeyword(Token, kwTO)) RaiseTokenExpected(kErrDDLRenameTo, "TO");
    NextToken(kDDLTableNameTokens, kErrDDLRenameTo, "Table name expected, but '%s' found at line %d, column %d");
    NewTableName = TokenName(Token);
    Action = aRenameTable;
}

} // namespace zod
