// Small helpers shared by the function nodes of this directory for writing
// their results into a node's value: keeping the result's type (so that a
// node evaluated once per record reuses its buffer instead of allocating)
// and producing NULLs of a given type. Internal to engine/sql/expressions.
#pragma once

#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/expressions/expr_node.h"

#include <cstdint>

namespace zod::function_values {

// Makes `value` a value of base type `baseType` ready for a typed setter:
// cleared to a NULL of that type unless it already has the type and owns
// its buffer.
inline void PrepareResult(TZODVariant& value, uint8_t baseType) {
    if (value.DataType() != baseType || value.BufferBorrowed()) value.Clear(baseType);
}

// Makes `value` a NULL of base type `baseType`.
inline void SetNullResult(TZODVariant& value, uint8_t baseType) {
    PrepareResult(value, baseType);
    value.SetNull();
}

// The base type of `value`, an operand's result; for an untyped value (a
// NULL that never held a value) the base type of the operand's declared
// type. Raises the operand's GetDataType errors in that case only.
inline uint8_t BaseTypeOf(const TZODVariant& value, TZODExprNode& operand) {
    if (value.DataType() != bdtUnknown) return value.DataType();
    return AdvancedTypeToBaseType(operand.GetDataType());
}

} // namespace zod::function_values
