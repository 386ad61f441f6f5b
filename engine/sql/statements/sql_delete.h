// TZODSQLDelete: DELETE FROM [MEMORY] [file "."] table [alias] [PASSWORD
// 'text'] [WHERE condition]. The statement's own tokens are rewritten into
// SELECT * FROM ... (DELETE becomes SELECT and a "*" follows it) and parsed
// as a SELECT, so DELETE t WHERE c fails with the SELECT's 30184 for the
// missing FROM; a token after the last clause raises 30794 "End of SQL
// command expected, but '%s' found at line %d, column %d".
//
// Execution: the SELECT runs with a live result (dml_live_rows.h), the
// positions of the matching rows are taken, and each row is deleted
// through a second table on the same stored table. Outside a transaction
// of the table's session this runs inside a write bracket
// (dml_write_bracket.h: 20223 "Table is locked"), so that it deletes every
// matching row or none; inside a transaction the deletions belong to the
// transaction. RowsAffected is the number of rows deleted.
//
// Owns its query. The lexer, the query and the context are borrowed. One
// thread.
#pragma once

#include "engine/sql/processor/sql_command.h"

#include <memory>

namespace zod {

class TZODSQLSelect;
class TZODSQLStatementContext;

class TZODSQLDelete : public TZODSQLCommand {
public:
    // Made on DELETE.
    TZODSQLDelete(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    ~TZODSQLDelete() override;

    const char* ClassName() const override { return "TZODSQLDelete"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    std::unique_ptr<TZODSQLSelect> Select;

private:
    TZODSQLStatementContext& context_;
};

} // namespace zod
