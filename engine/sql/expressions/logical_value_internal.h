// Writing Boolean results into a node's value without allocating on every
// evaluation: the value keeps its LOGICAL buffer between records.
// Internal to the expression nodes. Pure functions on the caller's value.
#pragma once

#include "engine/foundation/types/zod_variant.h"

namespace zod {

// Sets `value` to the LOGICAL `result`.
inline void SetLogical(TZODVariant& value, bool result) {
    if (value.DataType() != bdtLogical || value.BufferBorrowed()) value.Clear(bdtLogical);
    value.SetAsBoolean(result);
}

// Sets `value` to a NULL of type LOGICAL.
inline void SetLogicalNull(TZODVariant& value) {
    if (value.DataType() != bdtLogical || value.BufferBorrowed()) value.Clear(bdtLogical);
    value.SetNull();
}

} // namespace zod
