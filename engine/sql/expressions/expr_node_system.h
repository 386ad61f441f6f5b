// TZODExprNodeSystem: LASTAUTOINC(table [MEMORY], field) (operator 47), the
// last autoincrement value of a table's field, and ROWNUM (operator 49), a
// counter of the node's own evaluations.
//
// A LASTAUTOINC node is given its table when it is created (the parser
// opens it through the expression's environment, expression_bindings.h;
// the table component lives in a higher layer), keeps it open and closes
// it when it is freed.
// Not thread-safe: a tree is used by one thread at a time.
#pragma once

#include "engine/sql/expressions/expr_node.h"
#include "engine/sql/expressions/expression_bindings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zod {

class TZODExprNodeSystem : public TZODExprNode {
public:
    // A ROWNUM node: the counter starts at 0.
    TZODExprNodeSystem();

    // A LASTAUTOINC node over `table`, table `tableName` opened read-only
    // (in memory when `inMemory`); the node owns it. Looks `fieldName` up
    // among its fields, keeping its advanced type. Raises 30337 "Field '%s'
    // not found" (the field name) when the table has no such field; the
    // table is closed again before the error passes on. Precondition:
    // `table` is not nullptr.
    TZODExprNodeSystem(std::unique_ptr<TZODAutoIncTable> table, std::string_view tableName,
                       std::string_view fieldName, bool inMemory);

    const char* ClassName() const override { return "TZODExprNodeSystem"; }

    // LASTAUTOINC: the table's last autoincrement value of the field as a
    // LARGEINT (the table's errors pass through). ROWNUM: the counter, one
    // more than at the previous evaluation (1 at the first), as an INTEGER;
    // it is never reset. Any other operator raises 30338 "Unknown operator:
    // '%s'". A ROWNUM counter that would pass 2147483647 raises 30288
    // "Integer overflow in numeric operator '%s'" with "ROWNUM" instead of
    // wrapping.
    TZODVariant& GetValue() override;
    // LASTAUTOINC: the field's type; ROWNUM: INTEGER; any other operator
    // raises 30338.
    uint8_t GetDataType() override;
    // 0.
    int32_t GetDataSize() override { return 0; }

    std::string TableName;
    std::string FieldName;
    bool InMemory = false;
    // LASTAUTOINC: the open table (owned); nullptr for ROWNUM.
    std::unique_ptr<TZODAutoIncTable> Table;
    // LASTAUTOINC: the field's advanced type.
    uint8_t FieldType = 0;
    // ROWNUM: evaluations so far.
    int32_t RowCounter = 0;
};

} // namespace zod
