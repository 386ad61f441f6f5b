// A value cleared with ClearKeepingBuffer keeps its small block aside and
// the next setter may fill it: the value read back must be exactly the new
// one (no tail of a longer old value, the right DataSize), the cleared value
// must look like a new one, a borrowed buffer must never be written or
// freed, and no block may be lost or kept beyond the limit.
#include "engine/foundation/types/zod_variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zod {
namespace variant_spare_buffer_test {
namespace {

void ExpectCleared(const TZODVariant& v, uint8_t type) {
    EXPECT_EQ(v.DataType(), type);
    EXPECT_TRUE(v.IsNull());
    EXPECT_EQ(v.Data(), nullptr);
    EXPECT_EQ(v.DataSize(), 0);
    EXPECT_FALSE(v.BufferBorrowed());
}

struct Fill {
    const char* Name;
    std::function<void(TZODVariant&)> Set;
    std::function<void(const TZODVariant&)> Check;
};

const TZODVariant& AssignSource() {
    static const TZODVariant source = [] {
        TZODVariant v;
        v.SetAsString("assigned value");
        return v;
    }();
    return source;
}

const std::vector<Fill>& Fills() {
    static const std::vector<Fill> fills = {
        {"long text", [](TZODVariant& v) { v.SetAsString("a rather longer text value"); },
         [](const TZODVariant& v) {
             EXPECT_EQ(v.GetAsString(), "a rather longer text value");
             EXPECT_EQ(v.DataSize(), 27);
         }},
        {"short text", [](TZODVariant& v) { v.SetAsString("xy"); },
         [](const TZODVariant& v) {
             EXPECT_EQ(v.GetAsString(), "xy");
             EXPECT_EQ(v.DataSize(), 3);
         }},
        {"integer", [](TZODVariant& v) { v.SetAsInteger(-12345); },
         [](const TZODVariant& v) {
             EXPECT_EQ(v.DataType(), bdtInteger);
             EXPECT_EQ(v.GetAsInteger(), -12345);
             EXPECT_EQ(v.DataSize(), 4);
         }},
        {"currency", [](TZODVariant& v) { v.SetAsCurrency(17.25); },
         [](const TZODVariant& v) {
             EXPECT_EQ(v.DataType(), bdtCurrency);
             EXPECT_EQ(v.GetAsCurrency(), 17.25);
         }},
        {"boolean", [](TZODVariant& v) { v.SetAsBoolean(true); },
         [](const TZODVariant& v) { EXPECT_TRUE(v.GetAsBoolean()); }},
        {"wide text", [](TZODVariant& v) { v.SetAsWideString(u"wide"); },
         [](const TZODVariant& v) {
             EXPECT_EQ(v.GetAsWideString(), u"wide");
             EXPECT_EQ(v.DataSize(), 10);
         }},
        {"bytes", [](TZODVariant& v) { v.SetData("\x01\x02\x03", 3, bdtBlob); },
         [](const TZODVariant& v) {
             ASSERT_EQ(v.DataSize(), 4);
             EXPECT_EQ(std::memcmp(v.Data(), "\x01\x02\x03\x00", 4), 0);
         }},
        {"empty text", [](TZODVariant& v) { v.SetAsString(""); },
         [](const TZODVariant& v) { EXPECT_TRUE(v.IsNull()); }},
        {"assigned copy", [](TZODVariant& v) { v.Assign(AssignSource(), true); },
         [](const TZODVariant& v) {
             EXPECT_EQ(v.GetAsString(), "assigned value");
             EXPECT_EQ(v.DataSize(), 15);
             EXPECT_NE(v.Data(), AssignSource().Data());
             EXPECT_FALSE(v.BufferBorrowed());
         }},
        {"assigned borrow", [](TZODVariant& v) { v.Assign(AssignSource(), false); },
         [](const TZODVariant& v) {
             EXPECT_EQ(v.Data(), AssignSource().Data());
             EXPECT_TRUE(v.BufferBorrowed());
         }},
    };
    return fills;
}

// Every fill after every other, through ClearKeepingBuffer as a parameter
// list does, and through a plain setter on a value of the same type.
TEST(VariantSpareBuffer, EveryValueAfterEveryOtherReadsBackExactly) {
    AssignSource();
    const int64_t before = MemoryManager().AllocatedSize();
    {
        TZODVariant v;
        for (const Fill& first : Fills()) {
            for (const Fill& second : Fills()) {
                SCOPED_TRACE(std::string(first.Name) + " then " + second.Name);
                first.Set(v);
                first.Check(v);
                v.ClearKeepingBuffer(bdtUnknown);
                ExpectCleared(v, bdtUnknown);
                second.Set(v);
                second.Check(v);
                // Set again without clearing: same type, refilled.
                second.Set(v);
                second.Check(v);
                v.ClearKeepingBuffer(bdtUnknown);
            }
        }
    }
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
}

TEST(VariantSpareBuffer, SameTypeTextOfOtherLengthsReplacesTheValue) {
    TZODVariant v;
    const std::vector<std::string> texts = {"abcdefgh", "abc", "", "abcdefghijklmnop", "q"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        v.SetAsString(text);
        if (text.empty()) {
            EXPECT_TRUE(v.IsNull());
            continue;
        }
        EXPECT_EQ(v.GetAsString(), text);
        EXPECT_EQ(v.DataSize(), static_cast<int32_t>(text.size() + 1));
        EXPECT_EQ(v.Data()[text.size()], 0);
    }
}

TEST(VariantSpareBuffer, ABorrowedBufferIsNeverWrittenOrFreed) {
    char borrowed[] = "borrowed text";
    const std::string original = borrowed;
    TZODVariant v;
    v.SetBuffer(borrowed, sizeof borrowed, false, bdtString);
    v.ClearKeepingBuffer(bdtUnknown);
    ExpectCleared(v, bdtUnknown);
    v.SetAsString("overwrite!");
    EXPECT_EQ(v.GetAsString(), "overwrite!");
    EXPECT_NE(v.Data(), reinterpret_cast<uint8_t*>(borrowed));
    EXPECT_EQ(std::string(borrowed), original);

    // Replaced by a setter of the same type while borrowed: likewise.
    v.SetBuffer(borrowed, sizeof borrowed, false, bdtString);
    v.SetAsString("another");
    EXPECT_EQ(std::string(borrowed), original);
    const std::string source = AssignSource().GetAsString();
    EXPECT_EQ(source, "assigned value"); // never written through a borrower
}

TEST(VariantSpareBuffer, ABlockBeyondTheLimitIsNotKept) {
    const int64_t before = MemoryManager().AllocatedSize();
    TZODVariant v;
    const std::string big(static_cast<size_t>(TZODVariant::kSpareBufferLimit) + 10, 'z');
    v.SetAsString(big);
    v.ClearKeepingBuffer(bdtUnknown);
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
    const std::string small(10, 's');
    v.SetAsString(small);
    v.ClearKeepingBuffer(bdtUnknown);
    EXPECT_GT(MemoryManager().AllocatedSize(), before); // the small block is kept
    // Clear lets the kept block go as well.
    v.Clear(bdtUnknown);
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
    // A larger value than the kept block takes a new one; the old goes.
    v.SetAsString(small);
    v.ClearKeepingBuffer(bdtUnknown);
    v.SetAsString(big);
    EXPECT_EQ(v.GetAsString(), big);
    EXPECT_EQ(MemoryManager().AllocatedSize(), before + static_cast<int64_t>(big.size()) + 1);
}

} // namespace
} // namespace variant_spare_buffer_test
} // namespace zod
