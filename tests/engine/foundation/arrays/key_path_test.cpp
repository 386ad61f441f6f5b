// TZODKeyPath: building paths, comparing them, and their conversions to a
// fraction and to ordinals.
#include "engine/foundation/arrays/key_path.h"

#include "tests/engine/foundation/streams/test_streams.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zod {
namespace {

using testing::EngineError;

// A path of (pageNo, itemNo, itemCount) levels, root first.
TZODKeyPath PathOf(const std::vector<TZODKeyPathEntry>& levels) {
    TZODKeyPath path;
    // Push appends below the current end, so the order of the list is the order from the root
    // down.
    for (const auto& e : levels) path.Push(e.PageNo, e.ItemNo, e.ItemCount);
    return path;
}

TEST(KeyPathTest, PushPopAndLevels) {
    TZODKeyPath p;
    EXPECT_EQ(p.Count(), 0);
    p.Push(7, 1, 4);
    p.Push(9, 0, 5);
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.Level(), 2);
    EXPECT_EQ(p.CurrentPageNo(), 0); // Entries[2] is not in use yet
    // LevelUp moves the level from 2 to 1 and keeps the entries. The current page is then read
    // from entry 1, which is page 9, and Count stays 2.
    p.LevelUp();
    EXPECT_EQ(p.CurrentPageNo(), 9);
    EXPECT_EQ(p.Count(), 2);
    p.LevelDown();
    EXPECT_TRUE(p.ContainsPage(7));
    EXPECT_FALSE(p.ContainsPage(8));
    p.Pop();
    EXPECT_EQ(p.Count(), 1);
    EXPECT_FALSE(p.ContainsPage(9));

    TZODKeyPath copy;
    // The target starts out deeper than the source, so Assign must also bring its count and level
    // down from 2 to 1.
    copy.Push(1, 1, 1);
    copy.Push(2, 2, 2);
    copy.Assign(p);
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Level(), 1);
    EXPECT_EQ(copy.Entry(0), (TZODKeyPathEntry{7, 1, 4}));

    p.Clear();
    p.Pop(); // nothing to pop
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.Level(), 0);
}

TEST(KeyPathTest, ADamagedTreeCannotPushBeyondThirtyTwoLevels) {
    TZODKeyPath p;
    // The loop fills the path to its limit. The next push must raise the error before it changes
    // the count.
    for (int32_t i = 0; i < TZODKeyPath::MaxLevels; ++i) p.Push(i, 0, 1);
    EXPECT_EQ(EngineError(20051, [&] { p.Push(99, 0, 1); }), "Invalid index key path - Native error: 20051");
    EXPECT_EQ(p.Count(), 32);
}

TEST(KeyPathTest, CompareOrdersByItemFromTheRoot) {
    const TZODKeyPath a = PathOf({{1, 2, 9}, {5, 7, 9}});
    const TZODKeyPath b = PathOf({{1, 2, 9}, {5, 8, 9}});
    const TZODKeyPath c = PathOf({{1, 3, 9}, {6, 0, 9}});
    EXPECT_EQ(TZODKeyPath::Compare(a, b), -1);
    EXPECT_EQ(TZODKeyPath::Compare(b, a), 1);
    EXPECT_EQ(TZODKeyPath::Compare(a, a), 0);
    EXPECT_EQ(TZODKeyPath::Compare(b, c), -1); // the root level decides first
    // Paths of different depth cannot be ordered and give 20051.
    EXPECT_EQ(EngineError(20051, [&] { TZODKeyPath::Compare(a, PathOf({{1, 2, 9}})); }),
              "Invalid index key path - Native error: 20051");
    // The item numbers agree at the root, so both paths must lead to the same child page. Pages 5
    // and 6 contradict that and give 20052. In the comparison of b with c the pages differ too,
    // but the root items have already decided.
    EXPECT_EQ(EngineError(20052, [&] { TZODKeyPath::Compare(a, PathOf({{1, 2, 9}, {6, 7, 9}})); }),
              "Invalid index key path - Native error: 20052");
}

TEST(KeyPathTest, RelativePosition) {
    // Each level divides the share of the item above it: 1/4 + 0/(4*5) + 2/(4*5*10) = 0.25 + 0 +
    // 0.01 = 0.26.
    EXPECT_DOUBLE_EQ(PathOf({{1, 1, 4}, {2, 0, 5}, {3, 2, 10}}).RelativePosition(), 0.26);
    EXPECT_DOUBLE_EQ(PathOf({{1, 0, 4}}).RelativePosition(), 0.0);
    EXPECT_DOUBLE_EQ(PathOf({{1, 3, 4}}).RelativePosition(), 0.75);
    EXPECT_DOUBLE_EQ(TZODKeyPath().RelativePosition(), 0.0);
    EXPECT_DOUBLE_EQ(PathOf({{1, 3, 4}, {2, 0, 0}}).RelativePosition(), 0.0); // no count: no estimate
}

TEST(KeyPathTest, OrdinalsAndBack) {
    // Each level becomes a digit of item number + 1 in base radix + 1. Items 1, 0, 2 with radix 9
    // give the digits 2, 1, 3 in base 10, so 213. The added 1 keeps a leading item 0 from
    // vanishing.
    EXPECT_EQ(PathOf({{1, 1, 4}, {2, 0, 5}, {3, 2, 10}}).ToOrdinal(9), 213);
    TZODKeyPath p;
    p.FromOrdinal(213, 9);
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p.Level(), 3);
    // An ordinal carries item numbers alone, so the page number comes back as -1 and the item
    // count as 0.
    EXPECT_EQ(p.Entry(0), (TZODKeyPathEntry{-1, 1, 0}));
    EXPECT_EQ(p.Entry(1), (TZODKeyPathEntry{-1, 0, 0}));
    EXPECT_EQ(p.Entry(2), (TZODKeyPathEntry{-1, 2, 0}));

    // Any path whose items fit the radix survives the round trip.
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        // With radix up to 300 and five levels the ordinal stays below 301^5, about 2.5 * 10^12,
        // which fits into 64 bits.
        const int32_t radix = 1 + static_cast<int32_t>(random() % 300);
        const int32_t levels = 1 + static_cast<int32_t>(random() % 5);
        TZODKeyPath path;
        for (int32_t l = 0; l < levels; ++l) path.Push(l, static_cast<int32_t>(random() % radix), radix);
        TZODKeyPath back;
        back.FromOrdinal(path.ToOrdinal(radix), radix);
        ASSERT_EQ(back.Count(), levels);
        for (int32_t l = 0; l < levels; ++l) ASSERT_EQ(back.Entry(l).ItemNo, path.Entry(l).ItemNo);
    }

    // No level gives the digit 0, so ordinal 0 stands for the empty path and also clears what p
    // held.
    p.FromOrdinal(0, 9);
    EXPECT_EQ(p.Count(), 0);
    // Radix 1 means base 2, where INT64_MAX has 63 digits and would need 63 levels, more than the
    // 32 a path can hold. Radix 0 would mean base 1, where dividing does not make the ordinal
    // smaller, so it is refused too.
    EXPECT_EQ(EngineError(20051, [&] { p.FromOrdinal(INT64_MAX, 1); }), "Invalid index key path - Native error: 20051");
    EXPECT_EQ(EngineError(20051, [&] { p.FromOrdinal(5, 0); }), "Invalid index key path - Native error: 20051");
}

} // namespace
} // namespace zod
