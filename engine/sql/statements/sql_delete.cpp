// DELETE: its grammar and its execution (see sql_delete.h).
#include "engine/sql/statements/sql_delete.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/sql_table.h"
#include "engine/sql/statements/dml_errors.h"
#include "engine/sql/processor/processor_errors.h"
#include "engine/sql/statements/dml_live_rows.h"
#include "engine/sql/statements/dml_write_bracket.h"
#include "engine/sql/statements/sql_select.h"
#include "engine/sql/statements/statement_errors.h"
#include "engine/storage/table/table_data.h"

#include <utility>

namespace zod {

namespace sql_delete {

// The statement's deletes as one change run of their table (see
// TZODTableData::BeginChangeRun): Finish ends it before the commit; a run
// left on an error is ended quietly, before the bracket rolls back.
class ChangeRun {
public:
    explicit ChangeRun(TZODTableData* table) : table_(table) {
        if (table_ != nullptr) table_->BeginChangeRun();
    }
    ~ChangeRun() {
        if (table_ == nullptr) return;
        try {
            table_->EndChangeRun();
        } catch (...) {
            // The statement's own error is the one to report.
        }
    }
    ChangeRun(const ChangeRun&) = delete;
    ChangeRun& operator=(const ChangeRun&) = delete;

    void Finish() {
        TZODTableData* table = std::exchange(table_, nullptr);
        if (table != nullptr) table->EndChangeRun();
    }

private:
    TZODTableData* table_;
};

} // namespace sql_delete

TZODSQLDelete::TZODSQLDelete(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODSQLCommand(lexer, query), context_(context) {}

TZODSQLDelete::~TZODSQLDelete() = default;

void TZODSQLDelete::Parse() {
    if (Token.TokenType != ttNone) {
        // The SELECT made of DELETE t ... would read t as a select item.
        TToken next;
        if (!Lexer->LookAheadToken(next))
            RaiseAtPosition(kErrCommandEnded, "Unexpected end of SQL command found at line %d, column %d");
        if (!IsKeyword(next, kwFROM)) {
            Token = next;
            RaiseTokenExpected(kErrFromExpected, "FROM");
        }
        // DELETE ... becomes SELECT * ... in the command itself.
        const int32_t start = Lexer->GetCurrentTokenNo();
        TToken select = Token;
        select.TokenType = ttKeyword;
        select.KeywordCode = kwSELECT;
        select.Text = "SELECT";
        select.ParamValue = nullptr;
        TToken star = select;
        star.TokenType = ttIdentifier;
        star.KeywordCode = AnyKeyword;
        star.Text = "*";
        Lexer->ReplaceToken(start, select);
        Lexer->InsertToken(start + 1, star);
        Lexer->SetCurrentTokenNo(start);
    }
    Select = TZODSQLCommand::Create<TZODSQLSelect>(*Lexer, Query, context_);
    TToken left;
    if (Lexer->GetCurrentToken(left))
        throw EZODException::CreateFmt(kErrDeleteTrailingToken,
                                       "End of SQL command expected, but '%s' found at line %d, column %d", left.Text,
                                       left.Line, left.Column);
}

void TZODSQLDelete::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    TZODDMLLiveRows rows(*Select, query, Select->FromList.empty() ? std::string() : Select->FromList[0]->TableName);
    TZODSQLTable& target = rows.Target();
    // Each row is reached by its saved position: where a delete leaves the
    // target does not matter, and finding the deleted row's neighbour would
    // read a record for nothing.
    target.Cursor()->SkipNeighbourOnDelete = true;
    TZODDMLWriteBracket bracket(*target.Cursor(), kErrChangeTableLocked);
    try {
        sql_delete::ChangeRun run(target.Cursor()->TableData);
        for (const TZODSQLTable::Position& position : TZODDMLLiveRows::Positions(rows.Result())) {
            target.RestorePosition(position);
            if (target.Eof()) continue;
            target.Delete();
            ++RowsAffected;
        }
        run.Finish();
        bracket.Commit();
    } catch (...) {
        if (!bracket.InTransaction()) RowsAffected = 0;
        throw;
    }
}

} // namespace zod
