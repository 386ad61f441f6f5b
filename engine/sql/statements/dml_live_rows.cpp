// The rows an UPDATE or DELETE changes (see dml_live_rows.h).
#include "engine/sql/statements/dml_live_rows.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/processor/sql_cursor_command.h"
#include "engine/sql/statements/dml_errors.h"

namespace zod {

TZODDMLLiveRows::TZODDMLLiveRows(TZODSQLCursorCommand& select, TZODSQLQuery* query, const std::string& tableName) {
    bool readOnly = false;
    select.Execute(query, false, true, readOnly, nullptr, nullptr);
    result_ = select.GetResultDataSet();
    if (result_ == nullptr || !select.OperatorTree || !select.OperatorTree->IsPlainTableScan() ||
        !result_->Active() || result_->Temporary())
        throw EZODException::CreateFmt(kErrChangeNotStoredTable,
                                       "Cannot change the rows of table '%s': the query does not read the stored "
                                       "table",
                                       tableName);
    target_ = std::make_unique<TZODSQLTable>(result_->Catalog());
    target_->DatabaseName = result_->DatabaseName;
    target_->SessionName = result_->SessionName;
    target_->TableName = result_->TableName;
    target_->InMemory = result_->InMemory;
    target_->SkipRestructureDefs = true; // rows change, the structure does not
    target_->Open();
}

TZODDMLLiveRows::~TZODDMLLiveRows() = default;

std::vector<TZODSQLTable::Position> TZODDMLLiveRows::Positions(TZODSQLTable& result) {
    std::vector<TZODSQLTable::Position> positions;
    for (result.First(); !result.Eof(); result.Next()) positions.push_back(result.SavePosition());
    return positions;
}

} // namespace zod
