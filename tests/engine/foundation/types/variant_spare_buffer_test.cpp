// A value cleared with ClearKeepingBuffer keeps its small block aside and
// the next setter may fill it: the value read back must be exactly the new
// one (no tail of a longer old value, the right DataSize), the cleared value
// must look like a new one, a borrowed buffer must never be written or
// freed, and no block may be lost or kept beyond the limit.
#include "engine/foundation/types/zod_variant.h"

#include "engine/foundation/core/ezod_exception.h"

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

// A value cleared to a type keeps that type: the next setter converts to
// it (or, for an untyped value, takes the setter's), whatever the kept
// block held before. The value must equal a new value of that type given
// the same setter: type, NULL state, size and bytes.
TEST(VariantSpareBuffer, AClearedValueTakesTheNextValueAsANewValueOfItsTypeWould) {
    struct Setter {
        const char* Name;
        std::function<void(TZODVariant&)> Set;
    };
    const std::vector<Setter> setters = {
        {"text 42", [](TZODVariant& v) { v.SetAsString("42"); }},
        {"long text", [](TZODVariant& v) { v.SetAsString(std::string(300, 'k')); }},
        {"integer 7", [](TZODVariant& v) { v.SetAsInteger(7); }},
        {"float 2.5", [](TZODVariant& v) { v.SetAsDouble(2.5); }},
        {"date", [](TZODVariant& v) { v.SetAsDate(738000); }},
        {"boolean", [](TZODVariant& v) { v.SetAsBoolean(true); }},
        {"wide text", [](TZODVariant& v) { v.SetAsWideString(u"w"); }},
        {"bytes", [](TZODVariant& v) { v.SetData("\x05\x00\x06", 3, bdtBlob); }},
    };
    const uint8_t types[] = {bdtUnknown, bdtString, bdtInteger, bdtFloat, bdtDate, bdtWideString, bdtBlob};
    // The blocks left behind: a small one, and one that fits no value here.
    const std::vector<Setter> before = {{"small text", [](TZODVariant& v) { v.SetAsString("ab"); }},
                                        {"integer", [](TZODVariant& v) { v.SetAsInteger(1); }}};
    for (const Setter& old : before) {
        for (uint8_t type : types) {
            for (const Setter& setter : setters) {
                SCOPED_TRACE(std::string(old.Name) + ", cleared to type " + std::to_string(type) + ", then " +
                             setter.Name);
                TZODVariant fresh(type);
                std::string freshError;
                try {
                    setter.Set(fresh);
                } catch (const EZODException& e) {
                    freshError = e.what();
                }
                TZODVariant reused;
                old.Set(reused);
                reused.ClearKeepingBuffer(type);
                std::string reusedError;
                try {
                    setter.Set(reused);
                } catch (const EZODException& e) {
                    reusedError = e.what();
                }
                EXPECT_EQ(reusedError, freshError);
                EXPECT_EQ(reused.DataType(), fresh.DataType());
                EXPECT_EQ(reused.IsNull(), fresh.IsNull());
                if (reused.IsNull() || fresh.IsNull()) continue;
                ASSERT_EQ(reused.DataSize(), fresh.DataSize());
                EXPECT_EQ(std::memcmp(reused.Data(), fresh.Data(), static_cast<size_t>(fresh.DataSize())), 0);
                EXPECT_FALSE(reused.BufferBorrowed());
            }
        }
    }
}

} // namespace
} // namespace variant_spare_buffer_test
} // namespace zod
