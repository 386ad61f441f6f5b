// Helpers shared by the compiling and the evaluating of prepared
// conditions (prepared_condition.h): reading typed field values from a
// record buffer. Internal to the expression library. Pure functions.
#pragma once

#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/value_buffer.h"

#include <cstdint>

namespace zod::condition_terms {

// A field value of an integer, DATE or TIME type as a 64-bit integer.
inline int64_t LoadInteger(const uint8_t* p, uint8_t type) {
    int64_t value = 0;
    return LoadIntegerValue(p, type, value) ? value : LoadValue<int32_t>(p); // DATE, TIME
}

inline double LoadDouble(const uint8_t* p, uint8_t type) {
    if (type == bdtFloat || type == bdtCurrency) return LoadValue<double>(p);
    if (type == bdtSingle) return LoadValue<float>(p);
    return static_cast<double>(LoadInteger(p, type));
}

} // namespace zod::condition_terms
