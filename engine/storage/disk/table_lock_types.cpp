// The compatibility matrix of table locks and the covering relation derived
// from it (see table_lock_types.h).
#include "engine/storage/disk/table_lock_types.h"

#include <array>
#include <cassert>

namespace zod {

namespace {

// kCompatible[held][requested]
constexpr std::array<std::array<bool, kTableLockTypeCount>, kTableLockTypeCount> kCompatible{{
    {true, true, true, true, true, true, false},
    {true, true, true, true, false, true, false},
    {true, true, true, false, true, true, false},
    {true, true, false, false, false, true, false},
    {true, false, true, false, false, true, false},
    {true, true, true, true, true, true, false},
    {false, false, false, false, false, false, false},
}};

} // namespace

bool TableLocksCompatible(uint8_t held, uint8_t requested) {
    assert(IsTableLockType(held) && IsTableLockType(requested));
    return kCompatible[held][requested];
}

bool TableLockCovers(uint8_t holder, uint8_t covered) {
    assert(IsTableLockType(holder) && IsTableLockType(covered));
    for (uint8_t other = 0; other < kTableLockTypeCount; ++other) {
        if (kCompatible[holder][other] && !kCompatible[covered][other]) return false;
    }
    return true;
}

} // namespace zod
