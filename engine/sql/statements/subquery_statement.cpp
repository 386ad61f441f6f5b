// Nested queries run for subquery nodes (see subquery_statement.h).
#include "engine/sql/statements/subquery_statement.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/zod_table.h"
#include "engine/sql/operators/ao_base.h"

namespace zod {

namespace {

TZODTable& SubqueryResult(TZODSQLUnion& statement) {
    TZODTable* table = statement.GetResultDataSet();
    if (table == nullptr) throw EZODException(kErrSubqueryResultNoRows, "Subquery has no result");
    return *table;
}

} // namespace

void TZODSubqueryUnionStatement::Execute(TZODAOColumns* outerOperator, TZODCursor* outerCursor) {
    bool readOnly = true;
    statement_->Execute(query_, false, false, readOnly, dynamic_cast<TZODAO*>(outerOperator), outerCursor);
}

int32_t TZODSubqueryUnionStatement::ResultFieldCount() { return SubqueryResult(*statement_).FieldCount(); }

void TZODSubqueryUnionStatement::First() { SubqueryResult(*statement_).First(); }

bool TZODSubqueryUnionStatement::Eof() { return SubqueryResult(*statement_).Eof(); }

void TZODSubqueryUnionStatement::Next() { SubqueryResult(*statement_).Next(); }

void TZODSubqueryUnionStatement::GetResultValue(TZODVariant& value, int32_t fieldNo) {
    SubqueryResult(*statement_).GetFieldValue(value, fieldNo, false);
}

bool TZODSubqueryUnionStatement::IsComputableWith(TZODAOColumns* outerOperator, TZODCursor* outerCursor) {
    try {
        std::unique_ptr<TZODAO> tree =
            statement_->BuildOperators(query_, true, true, outerCursor, dynamic_cast<TZODAO*>(outerOperator));
        return statement_->IsComputable();
    } catch (const EZODException&) {
        return false;
    }
}

uint8_t TZODSubqueryUnionStatement::FirstColumnDataType() {
    std::unique_ptr<TZODAO> tree = statement_->BuildOperators(query_, true, true, nullptr, nullptr);
    return tree->GetFieldDataType(tree->GetVisibleFieldNo(0));
}

int32_t TZODSubqueryUnionStatement::FirstColumnSize() {
    std::unique_ptr<TZODAO> tree = statement_->BuildOperators(query_, true, true, nullptr, nullptr);
    return tree->GetFieldSize(tree->GetVisibleFieldNo(0));
}

} // namespace zod
