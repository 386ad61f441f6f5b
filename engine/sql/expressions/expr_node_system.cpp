// LASTAUTOINC and ROWNUM nodes.
#include "engine/sql/expressions/expr_node_system.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/sql/expressions/function_values_internal.h"

#include <limits>
#include <utility>

namespace zod {

namespace {

// Marked noreturn so that the default branches of the two switches below can end here without
// returning a value.
[[noreturn]] void RaiseUnknownOperator(uint8_t op) {
    throw EZODException::CreateFmt(kErrSystemUnknownOperator, "Unknown operator: '%s'", OperatorName(op));
}

} // namespace

TZODExprNodeSystem::TZODExprNodeSystem() : TZODExprNode(eoRowNum) {}

TZODExprNodeSystem::TZODExprNodeSystem(std::unique_ptr<TZODAutoIncTable> table, std::string_view tableName,
                                       std::string_view fieldName, bool inMemory)
    : TZODExprNode(eoLastAutoInc), TableName(tableName), FieldName(fieldName), InMemory(inMemory),
      Table(std::move(table)) {
    // The lookup goes through the member Table, because the parameter was moved from in the
    // initializer list and is null by now.
    FieldType = Table->GetFieldDataType(fieldName);
    // A type of 0 stands for a missing field. The throw leaves the constructor body with Table
    // already built, so its destructor runs and frees the table.
    if (FieldType == 0) throw EZODException::CreateFmt(kErrAutoIncFieldNotFound, "Field '%s' not found", FieldName);
}

TZODVariant& TZODExprNodeSystem::GetValue() {
    switch (Operator) {
    case eoLastAutoInc: {
        const int64_t last = Table->GetLastAutoIncValueByName(FieldName);
        function_values::PrepareResult(Value, bdtLargeInt);
        Value.SetAsLargeInt(last);
        return Value;
    }
    case eoRowNum:
        // Tested before the increment, since overflowing a signed integer is undefined. The
        // counter then stays at 2147483647, so every later evaluation raises as well.
        if (RowCounter == std::numeric_limits<int32_t>::max())
            throw EZODException::CreateFmt(kErrRowNumOverflow, "Integer overflow in numeric operator '%s'", "ROWNUM");
        ++RowCounter;
        function_values::PrepareResult(Value, bdtInteger);
        Value.SetAsInteger(RowCounter);
        return Value;
    default: RaiseUnknownOperator(Operator);
    }
}

uint8_t TZODExprNodeSystem::GetDataType() {
    switch (Operator) {
    // Answered from the type the constructor stored, without asking the table again.
    case eoLastAutoInc: return FieldType;
    case eoRowNum: return adtInteger;
    default: RaiseUnknownOperator(Operator);
    }
}

} // namespace zod
