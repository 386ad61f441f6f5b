// The platform variant keeps its type code with its value.
#include "platform/variant/variant.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Variant, TypeCodesAndPayloads) {
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_TRUE(Variant::Null().IsNull());
    EXPECT_EQ(Variant::FromInteger(5).VarType(), varInteger);
    EXPECT_EQ(Variant::FromInteger(5).Integer(), 5);
    EXPECT_EQ(Variant::FromCurrency(12345).VarType(), varCurrency);
    EXPECT_EQ(Variant::FromCurrency(12345).Integer(), 12345);
    EXPECT_EQ(Variant::FromDate(1.5).Float(), 1.5);
    EXPECT_EQ(Variant::FromString("a").VarType(), varString);
    EXPECT_EQ(Variant::FromOleStr(u"a").OleStr(), u"a");
    EXPECT_EQ(Variant::OfUnsupportedType(varDispatch).VarType(), varDispatch);
    // Same payload, different type: not equal.
    EXPECT_NE(Variant::FromInteger(1), Variant::FromSmallint(1));
    EXPECT_EQ(Variant::FromWord(7), Variant::FromWord(7));
}

} // namespace
} // namespace platform
