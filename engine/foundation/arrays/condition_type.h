// Condition types: how a record's key compares with a search key over the
// leading columns of an index. They drive index seeks, scan conditions and
// key searches. Constants only.
#pragma once

#include <cstdint>

namespace zod {

enum TZODConditionType : uint8_t {
    ctNone = 0,           // no key comparison (an expression condition)
    ctEqual = 1,          // key = search key
    ctLess = 2,           // key < search key
    ctGreater = 3,        // key > search key
    ctLessOrEqual = 4,    // key <= search key
    ctGreaterOrEqual = 5, // key >= search key
};

} // namespace zod
