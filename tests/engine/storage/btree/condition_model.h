// The model of the key condition types (condition_type.h) that seek tests
// check trees against: whether an entry comparing `c` (-1, 0 or 1) with the
// sought key satisfies a condition, and a short name for test traces.
// Shared by the B-tree and record index tests.
#pragma once

#include "engine/foundation/arrays/condition_type.h"

#include <cstdint>

namespace zod::testing {

// Whether an entry that compares `c` with the key satisfies `op`; every
// entry satisfies ctNone.
inline bool ConditionHolds(uint8_t op, int c) {
    switch (op) {
    case ctEqual: return c == 0;
    case ctLess: return c < 0;
    case ctGreater: return c > 0;
    case ctLessOrEqual: return c <= 0;
    case ctGreaterOrEqual: return c >= 0;
    default: return true;
    }
}

// "any", "=", "<", ">", "<=" or ">=".
inline const char* ConditionName(uint8_t op) {
    static const char* const names[] = {"any", "=", "<", ">", "<=", ">="};
    return op <= ctGreaterOrEqual ? names[op] : "?";
}

} // namespace zod::testing
