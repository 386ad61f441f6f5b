// The DDL statements on whole tables:
//   CREATE TABLE [IF NOT EXISTS] table ( element { , element } )
//   DROP TABLE [IF EXISTS] table
//   TRUNCATE [TABLE] table
//   ALTER TABLE table ADD ( elements ) | MODIFY ( elements ) |
//         DROP [COLUMN | (] name { , name } | RENAME [COLUMN] old TO new |
//         RENAME TO new
//   RENAME [TABLE] table TO new
// with the table reference [MEMORY] [file "."] table [alias] [PASSWORD
// 'text'] and the element list of ddl_table_manipulation.h.
//
// Running them: CREATE TABLE does nothing for an existing table with IF NOT
// EXISTS and raises 30247 without; DROP TABLE of a missing table does
// nothing; ALTER TABLE ADD, DROP and MODIFY rebuild the table with its
// records (TZODSQLTable::RestructureTable). The table component's errors are
// wrapped: 30248 "Error creating table: '%s'", 30250 "Error dropping
// table: '%s'", 30491 "Error truncating table: '%s'", 30265 "Error altering
// table: '%s'" (around 30351, 30259, 30349 and 30347 "Restructure table
// error: '%s'" too).
//
// The lexer, query and context are borrowed. One thread.
#pragma once

#include "engine/sql/statements/ddl_table_manipulation.h"
#include "engine/storage/metadata/string_list.h"

namespace zod {

class TZODDDLCreateTable : public TZODDDLTableManipulation {
public:
    // Made on TABLE.
    TZODDDLCreateTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    const char* ClassName() const override { return "TZODDDLCreateTable"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    bool IfNotExists = false;
};

class TZODDDLDropTable : public TZODDDLTableManipulation {
public:
    // Made on TABLE.
    TZODDDLDropTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    const char* ClassName() const override { return "TZODDDLDropTable"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    bool IfExists = false;
};

class TZODDDLTruncateTable : public TZODDDLTableManipulation {
public:
    // Made on TRUNCATE.
    TZODDDLTruncateTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    const char* ClassName() const override { return "TZODDDLTruncateTable"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;
};

class TZODDDLAlterTable : public TZODDDLTableManipulation {
public:
    enum TAction : uint8_t { aAdd = 0, aDrop = 1, aModify = 2, aRenameColumn = 3, aRenameTable = 4 };

    // Made on TABLE.
    TZODDDLAlterTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    const char* ClassName() const override { return "TZODDDLAlterTable"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    uint8_t Action = aAdd;
    TZODStringList DropColumns;
    TZODStringList OldColumnNames;
    TZODStringList NewColumnNames;
    std::string NewTableName;
};

class TZODDDLRenameTable : public TZODDDLAlterTable {
public:
    // Made on the token after RENAME [TABLE] (none when the command ends).
    TZODDDLRenameTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    const char* ClassName() const override { return "TZODDDLRenameTable"; }
    void Parse() override;
};

} // namespace zod
