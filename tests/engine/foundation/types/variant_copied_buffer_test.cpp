// SetBuffer with copyData on a value refilled again and again, as a reader
// of result rows refills one value per column: each refill (texts longer,
// shorter and as long as the one before, other types, after a borrowed
// buffer and after NULL) must read back exactly its own bytes and size, own
// its buffer, and leave the bytes it was given untouched.
#include "engine/foundation/types/zod_variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zod {
namespace variant_copied_buffer_test {
namespace {

struct Refill {
    const char* What;
    std::string Bytes; // the buffer form, terminator included for text
    uint8_t Type;
};

TEST(VariantCopiedBuffer, EveryRefillReadsBackExactlyItsOwnBytes) {
    const std::vector<Refill> refills = {
        {"text", std::string("first\0", 6), bdtString},
        {"longer text", std::string("a much longer text than before\0", 31), bdtString},
        {"shorter text", std::string("ab\0", 3), bdtString},
        {"text as long", std::string("cd\0", 3), bdtString},
        {"integer", std::string("\x01\x02\x03\x04", 4), bdtInteger},
        {"currency", std::string("\x00\x00\x00\x00\x00\x00\x31\x40", 8), bdtCurrency},
        {"text after a number", std::string("xyz\0", 4), bdtString},
        {"a text of 2000 bytes", std::string(1999, 'q') + std::string(1, '\0'), bdtString},
        {"text after a large block", std::string("small\0", 6), bdtString},
    };
    // Each refill after each other one, and after a borrowed buffer and a NULL.
    for (const Refill& before : refills) {
        for (const Refill& after : refills) {
            for (int start = 0; start < 3; ++start) {
                SCOPED_TRACE(std::string(after.What) + " after " + before.What + " (start " +
                             std::to_string(start) + ")");
                TZODVariant v;
                std::string borrowed = "borrowed text";
                borrowed.push_back('\0');
                if (start == 1) v.SetBuffer(borrowed.data(), static_cast<int32_t>(borrowed.size()), false, bdtString);
                if (start == 2) v.SetNull();
                v.SetBuffer(before.Bytes.data(), static_cast<int32_t>(before.Bytes.size()), true, before.Type);
                const std::string given = after.Bytes;
                v.SetBuffer(given.data(), static_cast<int32_t>(given.size()), true, after.Type);
                EXPECT_EQ(given, after.Bytes);
                EXPECT_EQ(borrowed, std::string("borrowed text") + std::string(1, '\0'));
                ASSERT_EQ(v.DataSize(), static_cast<int32_t>(after.Bytes.size()));
                EXPECT_EQ(v.DataType(), after.Type);
                EXPECT_FALSE(v.IsNull());
                EXPECT_FALSE(v.BufferBorrowed());
                EXPECT_NE(v.Data(), reinterpret_cast<const uint8_t*>(given.data()));
                EXPECT_EQ(std::memcmp(v.Data(), after.Bytes.data(), after.Bytes.size()), 0);
            }
        }
    }
}

} // namespace
} // namespace variant_copied_buffer_test
} // namespace zod
