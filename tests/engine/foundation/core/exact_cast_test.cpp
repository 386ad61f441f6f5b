// ExactCast: the object of the final class comes back as that class (const
// kept), and any other class of the hierarchy, a sibling or the base
// itself, and nullptr come back as nullptr, as dynamic_cast answers.
#include "engine/foundation/core/exact_cast.h"

#include <gtest/gtest.h>

namespace zod {
namespace exact_cast_test {
namespace {

struct Base {
    virtual ~Base() = default;
};
struct Leaf final : Base {};
struct Sibling final : Base {};
struct Middle : Base {};
struct Deep final : Middle {};

TEST(ExactCast, AnswersAsDynamicCastForEveryKindOfObject) {
    Base base;
    Leaf leaf;
    Sibling sibling;
    Middle middle;
    Deep deep;
    Base* const objects[] = {&base, &leaf, &sibling, &middle, &deep, nullptr};
    for (Base* object : objects) {
        EXPECT_EQ(ExactCast<Leaf>(object), dynamic_cast<Leaf*>(object));
        EXPECT_EQ(ExactCast<Sibling>(object), dynamic_cast<Sibling*>(object));
        EXPECT_EQ(ExactCast<Deep>(object), dynamic_cast<Deep*>(object));
        const Base* constant = object;
        EXPECT_EQ(ExactCast<Leaf>(constant), dynamic_cast<const Leaf*>(constant));
    }
    // Through an intermediate base too.
    Middle* throughMiddle = &deep;
    EXPECT_EQ(ExactCast<Deep>(throughMiddle), &deep);
    Middle* plainMiddle = &middle;
    EXPECT_EQ(ExactCast<Deep>(plainMiddle), nullptr);
}

} // namespace
} // namespace exact_cast_test
} // namespace zod
