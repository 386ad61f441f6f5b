// Nested queries run for subquery nodes (see subquery_statement.h).
#include "engine/sql/statements/subquery_statement.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/sql_table.h"
#include "engine/sql/operators/ao_base.h"

#include <string>
#include <string_view>
#include <utility>

namespace zod {

namespace {

// The accessors below fetch the table through here on each call rather than keeping a pointer, so
// they follow the result of the latest Execute. A statement that has no result table raises an
// error instead of being dereferenced.
TZODSQLTable& SubqueryResult(TZODSQLUnion& statement) {
    TZODSQLTable* table = statement.GetResultDataSet();
    if (table == nullptr) throw EZODException(kErrSubqueryResultNoRows, "Subquery has no result");
    return *table;
}

// Outer columns that are not an operator of a tree (the levels of the
// queries around a nested subquery) as the outer operator a statement
// takes: column look-ups and values go to them; it has no rows or inputs
// of its own and is never opened.
class TZODAOOuterColumns final : public TZODAO {
public:
    // The base gets no real operator data, only a null pointer and empty names. The columns are
    // held by reference and must outlive this object.
    explicit TZODAOOuterColumns(TZODAOColumns& columns) : TZODAO(nullptr, "", ""), columns_(columns) {}

    int32_t FindFields(std::string_view fieldName, std::string_view tableName, bool skipHidden, bool keepHidden,
                       TZODIntegerArray* found, bool makeVisible) override {
        return columns_.FindFields(fieldName, tableName, skipHidden, keepHidden, found, makeVisible);
    }
    void GetFieldValue(TZODVariant& value, int32_t fieldNo, bool allowHidden) override {
        columns_.GetFieldValue(value, fieldNo, allowHidden);
    }
    std::string GetFieldLinkName(int32_t fieldNo) override { return columns_.GetFieldLinkName(fieldNo); }
    uint8_t GetFieldDataType(int32_t fieldNo) override { return columns_.GetFieldDataType(fieldNo); }
    int32_t GetFieldSize(int32_t fieldNo) override { return columns_.GetFieldSize(fieldNo); }
    int32_t GetFieldPrecision(int32_t fieldNo) override { return columns_.GetFieldPrecision(fieldNo); }
    bool IsGrouping() const override { return columns_.IsGrouping(); }

private:
    TZODAOColumns& columns_;
};

// `outerOperator` as an operator: itself when it is one, else wrapped in
// `holder`; nullptr for nullptr.
TZODAO* SubqueryOuterOperator(TZODAOColumns* outerOperator, std::unique_ptr<TZODAO>& holder) {
    if (outerOperator == nullptr) return nullptr;
    // An operator is passed through unchanged and `holder` stays as it was; only other column
    // sources get a wrapper.
    if (auto* op = dynamic_cast<TZODAO*>(outerOperator)) return op;
    // The pointer returned is owned by `holder`, so it is valid only until the caller resets or
    // destroys that holder.
    holder = std::make_unique<TZODAOOuterColumns>(*outerOperator);
    return holder.get();
}

} // namespace

TZODSubqueryUnionStatement::TZODSubqueryUnionStatement(std::unique_ptr<TZODSQLUnion> statement, TZODSQLQuery* query)
    : statement_(std::move(statement)), query_(query) {}

TZODSubqueryUnionStatement::~TZODSubqueryUnionStatement() = default;

void TZODSubqueryUnionStatement::Execute(TZODAOColumns* outerOperator, TZODCursor* outerCursor) {
    // Execute takes this flag by reference, so it needs a variable; what comes back in it is not
    // used.
    bool readOnly = true;
    // The adapter of the previous run wraps that run's columns, so it is dropped first. The new
    // one is a member, not a local, because rows are still fetched after Execute returns.
    outerAdapter_.reset();
    TZODAO* outer = SubqueryOuterOperator(outerOperator, outerAdapter_);
    // The nested query runs neither as the root statement nor with a request for a live result.
    statement_->Execute(query_, false, false, readOnly, outer, outerCursor);
}

int32_t TZODSubqueryUnionStatement::ResultFieldCount() { return SubqueryResult(*statement_).FieldCount(); }

void TZODSubqueryUnionStatement::First() { SubqueryResult(*statement_).First(); }

bool TZODSubqueryUnionStatement::Eof() { return SubqueryResult(*statement_).Eof(); }

void TZODSubqueryUnionStatement::Next() { SubqueryResult(*statement_).Next(); }

void TZODSubqueryUnionStatement::GetResultValue(TZODVariant& value, int32_t fieldNo) {
    SubqueryResult(*statement_).GetFieldValue(value, fieldNo, false);
}

// Answers by trial: the operator tree is built against the given outer columns but the statement
// is not executed, and then the statement is asked whether it can be computed.
bool TZODSubqueryUnionStatement::IsComputableWith(TZODAOColumns* outerOperator, TZODCursor* outerCursor) {
    try {
        // Declared before the tree so that it is destroyed after it: the tree may refer to the
        // adapter as its outer operator.
        std::unique_ptr<TZODAO> adapter;
        TZODAO* outer = SubqueryOuterOperator(outerOperator, adapter);
        // Held in a named local, though not read, so that the tree still exists while IsComputable
        // is called.
        std::unique_ptr<TZODAO> tree = statement_->BuildOperators(query_, true, true, outerCursor, outer);
        return statement_->IsComputable();
    } catch (const EZODException&) {
        // An engine error while building counts as "not computable" here; exceptions of other
        // types, such as running out of memory, still pass on.
        return false;
    }
}

// Finds the type from a tree built for this call alone, with no outer operator or cursor and
// without running the query. Engine errors pass on to the caller, unlike in IsComputableWith.
uint8_t TZODSubqueryUnionStatement::FirstColumnDataType() {
    std::unique_ptr<TZODAO> tree = statement_->BuildOperators(query_, true, true, nullptr, nullptr);
    // Visible column 0 is translated to a field number first, since the tree's numbering may also
    // count hidden fields.
    return tree->GetFieldDataType(tree->GetVisibleFieldNo(0));
}

int32_t TZODSubqueryUnionStatement::FirstColumnSize() {
    std::unique_ptr<TZODAO> tree = statement_->BuildOperators(query_, true, true, nullptr, nullptr);
    return tree->GetFieldSize(tree->GetVisibleFieldNo(0));
}

} // namespace zod
