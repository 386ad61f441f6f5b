// The lock compatibility matrix and the covering relation derived from it,
// checked against the cover sets the lock manager relies on.
#include "engine/storage/disk/table_lock_types.h"

#include <gtest/gtest.h>

#include <set>

namespace zod {
namespace table_lock_types_test {
namespace {

TEST(TableLockTypesTest, CompatibilityIsSymmetricAndExclusiveConflictsWithAll) {
    for (uint8_t a = 0; a < kTableLockTypeCount; ++a) {
        for (uint8_t b = 0; b < kTableLockTypeCount; ++b) {
            // The int{} casts make a failure print numbers, since a uint8_t would be streamed as a
            // character.
            EXPECT_EQ(TableLocksCompatible(a, b), TableLocksCompatible(b, a)) << int{a} << "," << int{b};
        }
        // The loop takes `a` up to ltExclusive itself, so two exclusive locks must conflict as
        // well.
        EXPECT_FALSE(TableLocksCompatible(ltExclusive, a));
    }
    // The pairs the protocol depends on.
    EXPECT_FALSE(TableLocksCompatible(ltRead, ltWrite));
    EXPECT_FALSE(TableLocksCompatible(ltEdit, ltTransactionWrite));
    EXPECT_TRUE(TableLocksCompatible(ltEdit, ltWrite));
    EXPECT_TRUE(TableLocksCompatible(ltRead, ltTransactionWrite));
    // A type can conflict with itself, so two holders of the same type are not compatible by
    // default.
    EXPECT_FALSE(TableLocksCompatible(ltTransactionWrite, ltTransactionWrite));
}

TEST(TableLockTypesTest, CoverSets) {
    // Rows are indexed by lock number, so their order must follow the numeric order of the
    // constants. ltOpen and ltRecord cover each other, while ltWrite and ltTransactionWrite do
    // not.
    const std::set<uint8_t> expected[kTableLockTypeCount] = {
        {ltOpen, ltRecord},
        {ltOpen, ltRead, ltRecord},
        {ltOpen, ltEdit, ltRecord},
        {ltOpen, ltRead, ltEdit, ltTransactionWrite, ltRecord},
        {ltOpen, ltRead, ltEdit, ltWrite, ltRecord},
        {ltOpen, ltRecord},
        {ltOpen, ltRead, ltEdit, ltTransactionWrite, ltWrite, ltRecord, ltExclusive},
    };
    for (uint8_t holder = 0; holder < kTableLockTypeCount; ++holder) {
        std::set<uint8_t> covered;
        for (uint8_t type = 0; type < kTableLockTypeCount; ++type) {
            if (TableLockCovers(holder, type)) covered.insert(type);
        }
        // Whole sets are compared, so a type covered in excess fails just as a missing one does.
        EXPECT_EQ(covered, expected[holder]) << "holder " << int{holder};
    }
}

} // namespace
} // namespace table_lock_types_test
} // namespace zod
