// TZODBitsArray: bit access and its errors, set-bit counting and searches
// checked against a std::vector<bool> model over sizes around byte
// boundaries, growth and shrinking, and the stream form byte for byte.
#include "engine/foundation/arrays/bits_array.h"

#include "engine/foundation/arrays/bit_routines.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/core/memory_manager.h"
#include "tests/engine/foundation/streams/test_streams.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zod {
namespace {

using testing::EngineError;

std::vector<uint8_t> StreamBytes(platform::TMemoryStream& s) {
    return std::vector<uint8_t>(s.Memory(), s.Memory() + s.GetSize());
}

TEST(BitRoutinesTest, BitsOfAByteBuffer) {
    uint8_t buf[3] = {0, 0, 0};
    EXPECT_EQ(SetBufferBit(true, 0, buf), 0x01);
    EXPECT_EQ(SetBufferBit(true, 7, buf), 0x81);
    EXPECT_EQ(SetBufferBit(true, 9, buf), 0x02);
    EXPECT_EQ(SetBufferBit(true, 23, buf), 0x80);
    EXPECT_EQ(SetBufferBit(false, 0, buf), 0x80);
    EXPECT_EQ(SetBufferBit(false, 1, buf), 0x80); // clearing a clear bit
    EXPECT_EQ(buf[0], 0x80);
    EXPECT_EQ(buf[1], 0x02);
    EXPECT_EQ(buf[2], 0x80);
    for (int32_t n = 0; n < 24; ++n) EXPECT_EQ(IsBitSet(n, buf), n == 7 || n == 9 || n == 23) << n;
}

TEST(BitsArrayTest, SizeAndBytes) {
    TZODBitsArray a;
    EXPECT_EQ(a.BitCount(), 0);
    EXPECT_EQ(a.Bits(), nullptr);
    for (int32_t n : {1, 7, 8, 9, 10, 16, 17, 1000}) {
        a.SetSize(n);
        EXPECT_EQ(a.BitCount(), n);
        EXPECT_EQ(MemoryManager().GetMemSize(a.Bits()), (n + 7) / 8) << n;
    }
    a.SetSize(0);
    EXPECT_EQ(a.Bits(), nullptr);
    EXPECT_EQ(a.SetBitCount(), 0);
}

TEST(BitsArrayTest, NthSetBitAndOrdinal) {
    TZODBitsArray a;
    a.SetSize(16);
    for (int32_t n : {1, 4, 6, 9, 12}) a.SetBit(n, true);
    EXPECT_EQ(a.SetBitCount(), 5);
    EXPECT_EQ(a.GetNthSetBit(3), 9);
    EXPECT_EQ(a.GetSetBitOrdinal(9), 3);
    EXPECT_EQ(a.GetNthSetBit(0), 1);
    EXPECT_EQ(a.GetNthSetBit(4), 12);
    EXPECT_EQ(a.GetSetBitOrdinal(0), -1); // before the first set bit
    EXPECT_EQ(a.GetSetBitOrdinal(5), 1);  // a clear bit: the ordinal of the set bit before it

    a.SetAllBits();
    EXPECT_EQ(a.SetBitCount(), 16);
    EXPECT_EQ(a.GetNthSetBit(11), 11);
    EXPECT_EQ(a.GetSetBitOrdinal(15), 15);
}

TEST(BitsArrayTest, OutOfRangeBitNumbersRaise) {
    TZODBitsArray a;
    a.SetSize(10);
    a.SetBit(2, true);
    EXPECT_EQ(EngineError(10394, [&] { a.GetBit(10); }),
              "Invalid bit no = 10, number of bits = 10 - Native error: 10394");
    EXPECT_EQ(EngineError(10394, [&] { a.GetBit(-1); }),
              "Invalid bit no = -1, number of bits = 10 - Native error: 10394");
    EXPECT_EQ(EngineError(10395, [&] { a.SetBit(10, true); }),
              "Invalid bit no = 10, number of bits = 10 - Native error: 10395");
    EXPECT_EQ(EngineError(10428, [&] { a.GetNthSetBit(1); }),
              "Invalid bit no = 1, number of bits = 1 - Native error: 10428");
    EXPECT_EQ(EngineError(10429, [&] { a.GetSetBitOrdinal(12); }),
              "Invalid bit no = 12, number of bits = 10 - Native error: 10429");
}

TEST(BitsArrayTest, SetBitKeepsTheCount) {
    TZODBitsArray a;
    a.SetSize(20);
    a.SetBit(3, true);
    a.SetBit(3, true); // already set: no change
    a.SetBit(4, false); // already clear
    EXPECT_EQ(a.SetBitCount(), 1);
    a.SetBit(3, false);
    EXPECT_EQ(a.SetBitCount(), 0);
}

TEST(BitsArrayTest, ShrinkRecountsAndGrowthBringsClearBits) {
    TZODBitsArray a;
    a.SetSize(16);
    a.SetAllBits();
    a.SetSize(5);
    EXPECT_EQ(a.SetBitCount(), 5);
    a.SetSize(16);
    EXPECT_EQ(a.SetBitCount(), 5);
    EXPECT_EQ(a.CountSetBits(), 5);
    for (int32_t n = 0; n < 16; ++n) EXPECT_EQ(a.GetBit(n), n < 5) << n;

    // SetAllBits fills whole bytes; bits beyond the end do not come back.
    a.SetSize(10);
    a.SetAllBits();
    a.SetSize(24);
    EXPECT_EQ(a.SetBitCount(), 10);
    EXPECT_EQ(a.CountSetBits(), 10);
    int32_t n = -1;
    EXPECT_FALSE(a.FindNext(false, true, 9, n));
}

TEST(BitsArrayTest, FindFirstAndFindNextEdges) {
    TZODBitsArray a;
    int32_t n = 77;
    EXPECT_FALSE(a.FindFirst(true, n));
    EXPECT_FALSE(a.FindFirst(false, n));
    EXPECT_FALSE(a.FindNext(true, true, 0, n));
    EXPECT_EQ(n, 77);

    a.SetSize(20);
    a.SetBit(19, true);
    a.SetBit(0, true);
    EXPECT_TRUE(a.FindNext(true, false, 0, n)); // restart backward: the last bit
    EXPECT_EQ(n, 19);
    EXPECT_TRUE(a.FindNext(false, false, 19, n)); // never From itself
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(a.FindNext(false, false, 0, n));
    EXPECT_TRUE(a.FindNext(false, true, -1, n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(a.FindNext(false, true, 19, n));
    EXPECT_TRUE(a.FindFirst(false, n));
    EXPECT_EQ(n, 1);
    a.SetAllBits();
    EXPECT_FALSE(a.FindFirst(false, n));
    a.SetSize(21); // the new bit is clear
    EXPECT_TRUE(a.FindFirst(false, n));
    EXPECT_EQ(n, 20);
}

// Every query against a std::vector<bool> model, for sizes on and around
// byte boundaries and densities from sparse to full.
TEST(BitsArrayTest, AgreesWithAModel) {
    std::mt19937 random(12345);
    for (int32_t size : {1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 200}) {
        for (int density : {0, 5, 50, 95, 100}) {
            TZODBitsArray a;
            a.SetSize(size);
            std::vector<bool> model(static_cast<size_t>(size));
            for (int32_t i = 0; i < size; ++i) {
                const bool v = static_cast<int>(random() % 100) < density;
                a.SetBit(i, v);
                model[static_cast<size_t>(i)] = v;
            }
            std::vector<int32_t> set;
            for (int32_t i = 0; i < size; ++i)
                if (model[static_cast<size_t>(i)]) set.push_back(i);
            const std::string where = std::to_string(size) + "/" + std::to_string(density);

            ASSERT_EQ(a.SetBitCount(), static_cast<int32_t>(set.size())) << where;
            ASSERT_EQ(a.CountSetBits(), static_cast<int32_t>(set.size())) << where;
            for (size_t k = 0; k < set.size(); ++k) ASSERT_EQ(a.GetNthSetBit(static_cast<int32_t>(k)), set[k]) << where;
            int32_t ordinal = -1;
            for (int32_t i = 0; i < size; ++i) {
                if (model[static_cast<size_t>(i)]) ++ordinal;
                ASSERT_EQ(a.GetBit(i), model[static_cast<size_t>(i)]) << where;
                if (model[static_cast<size_t>(i)]) {
                    ASSERT_EQ(a.GetSetBitOrdinal(i), ordinal) << where << " " << i;
                }
            }
            // Walks in both directions meet exactly the set bits.
            std::vector<int32_t> forward, backward;
            int32_t n;
            for (bool ok = a.FindNext(true, true, 0, n); ok; ok = a.FindNext(false, true, n, n)) forward.push_back(n);
            for (bool ok = a.FindNext(true, false, 0, n); ok; ok = a.FindNext(false, false, n, n))
                backward.insert(backward.begin(), n);
            ASSERT_EQ(forward, set) << where;
            ASSERT_EQ(backward, set) << where;
            const bool anyClear = set.size() < static_cast<size_t>(size);
            ASSERT_EQ(a.FindFirst(true, n), !set.empty()) << where;
            if (!set.empty()) {
                ASSERT_EQ(n, set.front());
            }
            ASSERT_EQ(a.FindFirst(false, n), anyClear) << where;
            if (anyClear) {
                ASSERT_FALSE(model[static_cast<size_t>(n)]);
            }
        }
    }
}

TEST(BitsArrayTest, StreamFormByteForByte) {
    TZODBitsArray a;
    a.SetSize(10);
    a.SetBit(0, true);
    a.SetBit(3, true);
    a.SetBit(9, true);
    platform::TMemoryStream s;
    a.SaveToStream(s);
    // 10 bits: count, set count, then 2 bytes (0b00001001, 0b00000010).
    EXPECT_EQ(StreamBytes(s), (std::vector<uint8_t>{10, 0, 0, 0, 3, 0, 0, 0, 0x09, 0x02}));

    TZODBitsArray empty;
    platform::TMemoryStream e;
    empty.SaveToStream(e);
    EXPECT_EQ(StreamBytes(e), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));

    TZODBitsArray b;
    b.SetSize(3);
    s.SetPosition(0);
    b.LoadFromStream(s);
    EXPECT_EQ(b.BitCount(), 10);
    EXPECT_EQ(b.SetBitCount(), 3);
    for (int32_t n = 0; n < 10; ++n) EXPECT_EQ(b.GetBit(n), n == 0 || n == 3 || n == 9);
    e.SetPosition(0);
    b.LoadFromStream(e);
    EXPECT_EQ(b.BitCount(), 0);
    EXPECT_EQ(b.Bits(), nullptr);
}

TEST(BitsArrayTest, LoadRecountsADamagedSetBitCount) {
    platform::TMemoryStream s;
    const uint8_t form[] = {12, 0, 0, 0, 99, 0, 0, 0, 0xFF, 0x01};
    s.WriteBuffer(form, sizeof form);
    s.SetPosition(0);
    TZODBitsArray a;
    a.LoadFromStream(s);
    EXPECT_EQ(a.SetBitCount(), 9);
    EXPECT_EQ(a.GetNthSetBit(8), 8);
    EXPECT_EQ(EngineError(10428, [&] { a.GetNthSetBit(9); }).substr(0, 40), "Invalid bit no = 9, number of bits = 9 -");
}

TEST(BitsArrayTest, StreamErrorsCarryTheirCodes) {
    TZODBitsArray a;
    a.SetSize(10);
    for (const auto& [limit, code] : {std::pair{2, 10398}, {6, 10427}, {9, 10400}}) {
        testing::LimitedStream s(limit);
        EngineError(code, [&] { a.SaveToStream(s); });
    }
    const std::vector<uint8_t> form = {10, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00};
    for (const auto& [length, code] : {std::pair{3, 10401}, {7, 10426}, {9, 10402}}) {
        platform::TMemoryStream s;
        s.WriteBuffer(form.data(), length);
        s.SetPosition(0);
        TZODBitsArray b;
        EngineError(code, [&] { b.LoadFromStream(s); });
        EXPECT_EQ(b.BitCount(), 0) << "a failed load leaves the array as it was";
    }
    platform::TMemoryStream negative;
    const uint8_t bad[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    negative.WriteBuffer(bad, sizeof bad);
    negative.SetPosition(0);
    EXPECT_EQ(EngineError(10401, [&] { a.LoadFromStream(negative); }),
              "Invalid number of bits = -1 - Native error: 10401");
    EXPECT_EQ(a.BitCount(), 10);
}

// A damaged bit count made the load allocate its full size (up to 256 MiB)
// before the short read failed; with a memory limit in force that showed
// as 30004. The count is now held against the stream's bytes first.
TEST(BitsArrayTest, BitCountBeyondTheStreamIsRefusedBeforeAllocating) {
    const uint8_t form[] = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0x01, 0x02};
    platform::TMemoryStream s;
    s.WriteBuffer(form, sizeof form);
    s.SetPosition(0);
    const int64_t previous = MemoryManager().MemoryLimit();
    MemoryManager().SetMemoryLimit(MemoryManager().AllocatedSize() + (1 << 20));
    TZODBitsArray b;
    const std::string message = EngineError(10402, [&] { b.LoadFromStream(s); });
    MemoryManager().SetMemoryLimit(previous);
    EXPECT_EQ(message.substr(0, 80),
              "Cannot read from stream. Position = 8, Stream size = 10, Block size = 268435456,");
    EXPECT_EQ(b.BitCount(), 0);
}

} // namespace
} // namespace zod
