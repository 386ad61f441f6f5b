// TZODIntegerArray: the stepped growth and lazy shrink rules, deletion and
// search, checked against a std::vector model for the contents.
#include "engine/foundation/arrays/integer_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace zod {
namespace {

// The capacities an array passes through while values are appended one by
// one up to `upTo` elements.
std::vector<int32_t> CapacitiesWhileAppending(TZODIntegerArray& a, int32_t upTo) {
    std::vector<int32_t> seen;
    for (int32_t i = a.Count(); i < upTo; ++i) {
        a.Append(i);
        if (seen.empty() || seen.back() != a.Capacity()) seen.push_back(a.Capacity());
    }
    return seen;
}

TEST(IntegerArrayTest, GrowthDoublesTheStepUpToTheMaximum) {
    const struct {
        int32_t step, maxStep, upTo;
        std::vector<int32_t> capacities;
    } cases[] = {
        {10, 100, 21, {20, 60}},
        {10, 100, 400, {20, 60, 140, 240, 340, 440}},
        {1, 1000, 20, {2, 6, 14, 30}},
        {1, 5, 30, {2, 6, 11, 16, 21, 26, 31}},
    };
    for (const auto& c : cases) {
        TZODIntegerArray a(0, c.step, c.maxStep);
        EXPECT_EQ(CapacitiesWhileAppending(a, c.upTo), c.capacities) << c.step << "/" << c.maxStep;
        EXPECT_EQ(a.Count(), c.upTo);
        for (int32_t i = 0; i < c.upTo; ++i) ASSERT_EQ(a[i], i);
    }
}

TEST(IntegerArrayTest, CreateWithASizeGrowsOnce) {
    TZODIntegerArray a(5, 10, 100);
    EXPECT_EQ(a.Count(), 5);
    EXPECT_EQ(a.Capacity(), 20);
    EXPECT_EQ(a.GrowStep(), 20);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(a[i], 0);

    TZODIntegerArray big(50, 10, 100); // the step does not reach: exactly 50
    EXPECT_EQ(big.Capacity(), 50);
}

TEST(IntegerArrayTest, ShrinkingFreesOnlyBeyondTheShrinkStep) {
    TZODIntegerArray a(0, 10, 100);
    CapacitiesWhileAppending(a, 25); // capacity 60
    ASSERT_EQ(a.Capacity(), 60);

    a.SetSize(24); // 36 unused > 10: freed, step doubles
    EXPECT_EQ(a.Capacity(), 24);
    EXPECT_EQ(a.ShrinkStep(), 20);
    a.SetSize(5); // 19 unused <= 20: kept
    EXPECT_EQ(a.Capacity(), 24);
    EXPECT_EQ(a.Count(), 5);
    a.SetSize(10); // within the capacity: no change but the count
    EXPECT_EQ(a.Capacity(), 24);
    // The elements that came back into use start at 0, not at 5..9.
    for (int32_t i = 5; i < 10; ++i) EXPECT_EQ(a[i], 0) << i;
    a.SetSize(0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.Count(), 0);
}

TEST(IntegerArrayTest, DeleteKeepsCapacityAndOrder) {
    TZODIntegerArray a(0, 10, 100);
    std::vector<int32_t> model;
    for (int32_t v : {5, 7, 9, 11, 13}) {
        a.Append(v);
        model.push_back(v);
    }
    const int32_t capacity = a.Capacity();
    for (int32_t index : {1, 3, 0}) {
        a.Delete(index);
        model.erase(model.begin() + index);
        EXPECT_EQ(a.Capacity(), capacity);
        ASSERT_EQ(a.Count(), static_cast<int32_t>(model.size()));
        for (int32_t i = 0; i < a.Count(); ++i) EXPECT_EQ(a[i], model[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(a.Contains(9));
    EXPECT_FALSE(a.Contains(7));
    // The last value moved down; its old slot beyond Count is not searched.
    a.Delete(a.Count() - 1);
    EXPECT_FALSE(a.Contains(13));
}

} // namespace
} // namespace zod
