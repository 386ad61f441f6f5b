// Constants of an expression tree.
#include "engine/sql/expressions/expr_node_const.h"

namespace zod {

// Holds its own copy of a value and derives type and size from it on each call, so both follow a
// later conversion of Value.
TZODExprNodeConst::TZODExprNodeConst(const TZODVariant& value) { Value.Assign(value, true); }

uint8_t TZODExprNodeConst::GetDataType() { return BaseTypeToAdvancedType(Value.DataType()); }

int32_t TZODExprNodeConst::GetDataSize() {
    if (Value.IsNull() || !Value.IsString()) return 0;
    const int32_t length = Value.GetStringLength();
    if (length < 0) return 0;
    // Wide 'abc' gives 6, narrow 'abc' gives 3.
    return Value.IsWideString() ? length * 2 : length;
}

bool TZODExprNodeConst::IsComputableIn(TZODAOColumns*, TZODAOColumns*, bool, TZODCursor*) { return true; }

} // namespace zod
