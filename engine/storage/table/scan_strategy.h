// The four ways the table layer runs a restricted scan (scan_planner.h),
// named so that tests can make a table run one of them and read back which
// one ran. Constants only.
#pragma once

#include <cstdint>

namespace zod {

enum class TZODScanStrategy : uint8_t {
    // As the planner chooses (the normal setting of the override).
    Planner = 0,
    // Every record in the cursor's order, each tested.
    FullScan = 1,
    // A key range of the cursor's own index, in its order.
    OrderedIndexScan = 2,
    // A key range of some index for a cursor in record order: every match
    // is seen and the nearest in record-ID order kept.
    UnorderedIndexScan = 3,
    // A key range of another index than the cursor's: every match is seen
    // and the nearest in the cursor's index order kept.
    ReorderedIndexScan = 4,
    // Reported only: the answer came from the built record bitmap.
    RecordBitmap = 5,
    // Reported only: the conditions contradict each other, nothing ran.
    Contradiction = 6,
};

} // namespace zod
