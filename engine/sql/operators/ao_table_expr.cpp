// TZODAOTableExpr: the pass-through node with a column list of its own.
#include "engine/sql/operators/ao_table_expr.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_table.h"
#include "engine/sql/operators/operator_errors.h"

#include <utility>

namespace zod {

// Passes its input's rows on one at a time under a separate column list. Row calls go straight to
// Left, except that the first DoFirst after a table scan was opened leaves the input where it
// stands. Open may first take over the table's ORDER BY and fit the columns to it, and only then
// runs the base Open.
TZODAOTableExpr::TZODAOTableExpr(std::unique_ptr<TZODAO> input) : TZODAO(std::move(input), nullptr, "", "") {
    IsMaterialized = false;
    PassInputColumns();
}

void TZODAOTableExpr::DoFirst() {
    // The flag serves one call only; a later DoFirst really seeks.
    if (inputAtFirst_) {
        inputAtFirst_ = false;
        return;
    }
    Left->First();
}

void TZODAOTableExpr::DoNext() {
    // Once the input moves, skipping the seek in DoFirst would start the pass in the wrong place.
    inputAtFirst_ = false;
    Left->Next();
}

void TZODAOTableExpr::AfterInputsOpened() { inputAtFirst_ = Left != nullptr && Left->IsTableScan; }

bool TZODAOTableExpr::DoEof() { return Left->Eof(); }
int64_t TZODAOTableExpr::DoRecordCount() { return Left->RecordCount(); }

void TZODAOTableExpr::SetTopRowCount(int32_t firstRow, int32_t rowCount) {
    TZODAO::SetTopRowCount(firstRow, rowCount);
    if (RowLimit < 0 || Left == nullptr) return;
    // With FirstRow 11 and RowLimit 5 the input is asked for 11 - 1 + 5 = 15 rows.
    Left->SetTopRowCount(-1, static_cast<int32_t>(FirstRow - 1 + RowLimit));
}

bool TZODAOTableExpr::TakeOrderFrom(TZODAOTable& input, std::unique_ptr<TZODStringList>& orderFields,
                                    std::unique_ptr<TZODStringList>& orderDirections,
                                    std::unique_ptr<TZODStringList>& orderCase) {
    if (input.ResultTable == nullptr) throw EZODException(kErrAOTakeOrderNoTable, "Nil pointer occured");
    // An input that already names an index keeps its order lists.
    if (input.OrderFields == nullptr || input.OrderFields->empty() || !input.ResultTable->IndexName().empty())
        return false;
    if (input.ResultTable->HasIndexForFields(*input.OrderFields, *input.OrderDirections, *input.OrderCase))
        return false;
    // The moves leave the input's pointers null, so the scan no longer holds this ORDER BY.
    orderFields = std::move(input.OrderFields);
    orderDirections = std::move(input.OrderDirections);
    orderCase = std::move(input.OrderCase);
    return true;
}

void TZODAOTableExpr::Open(bool isRoot, TZODAOColumns* outerOperator, TZODCursor* outerCursor) {
    auto* table = dynamic_cast<TZODAOTable*>(Left.get());
    if (table != nullptr && TakeOrderFrom(*table, OrderFields, OrderDirections, OrderCase)) {
        // Renaming comes first: a name unknown here but known to the table is replaced by that
        // column's display name, if it has one.
        for (std::string& name : *OrderFields) {
            int32_t own = -1;
            if (FindFieldByName(name, own)) continue;
            int32_t inputField = -1;
            if (!table->FindFieldByName(name, inputField)) continue;
            const TZODFieldLink& source = table->Fields[static_cast<size_t>(inputField)];
            if (!source.DisplayName.empty()) name = source.DisplayName;
        }
        // Names still not found here get a column of their own; those the table does not know
        // either are left as they are.
        for (const std::string& name : *OrderFields) {
            int32_t own = -1;
            if (FindFieldByName(name, own)) continue;
            int32_t inputField = -1;
            if (!table->FindFieldByName(name, inputField)) continue;
            AddInputColumn(inputField, false);
            // The column is stored for the order only: a select list does
            // not show it.
            Fields.back().Hidden = false;
        }
    }
    TZODAO::Open(isRoot, outerOperator, outerCursor);
}

} // namespace zod
