// TZODAOSQLTopRowCount: the pass-through node that carries TOP.
#include "engine/sql/operators/ao_sql_top_row_count.h"

#include <utility>

namespace zod {

TZODAOSQLTopRowCount::TZODAOSQLTopRowCount(std::unique_ptr<TZODAO> input)
    : TZODAO(std::move(input), nullptr, "", "") {
    IsMaterialized = false;
    PassInputColumns();
}

void TZODAOSQLTopRowCount::DoFirst() { Left->First(); }
void TZODAOSQLTopRowCount::DoNext() { Left->Next(); }
bool TZODAOSQLTopRowCount::DoEof() { return Left->Eof(); }
int64_t TZODAOSQLTopRowCount::DoRecordCount() { return Left->RecordCount(); }

void TZODAOSQLTopRowCount::SetTopRowCount(int32_t firstRow, int32_t rowCount) {
    TZODAO::SetTopRowCount(firstRow, rowCount);
    if (Left == nullptr || RowLimit < 0) return;
    // The input stops after the rows up to the last one kept here; the
    // first rows are skipped here only.
    Left->SetTopRowCount(-1, static_cast<int32_t>(FirstRow - 1 + RowLimit));
}

} // namespace zod
