// The PPM coder against reference streams of PPMd variant G: each input in
// data/ppmd_g compresses to the stored stream byte for byte (header word
// included) with the listed order and memory, and each stored stream
// decodes back to its input. The inputs cover the empty and one-byte cases,
// runs, text, random bytes and a skewed-then-random mix at levels 1, 5 and
// 9, and three small model memories that make the model restart. Damaged
// reference streams fail or decode to something else, within bounds.
#include "engine/foundation/compression/ppm_coder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zod {
namespace ppm_vectors_test {
namespace {

struct Vector {
    const char* input;
    const char* tag;
    int32_t order;
    int32_t memoryMB;
};

// Levels 1, 5 and 9 are order/MB 2/2, 7/22 and 16/100.
constexpr Vector Vectors[] = {
    {"empty.bin", "L1", 2, 2},
    {"one.bin", "L1", 2, 2},
    {"one.bin", "L5", 7, 22},
    {"one.bin", "L9", 16, 100},
    {"zeros4k.bin", "L1", 2, 2},
    {"zeros4k.bin", "L5", 7, 22},
    {"zeros4k.bin", "L9", 16, 100},
    {"text1k.txt", "L1", 2, 2},
    {"text1k.txt", "L5", 7, 22},
    {"text1k.txt", "L9", 16, 100},
    {"text1m.txt", "L1", 2, 2},
    {"text1m.txt", "L5", 7, 22},
    {"text1m.txt", "L9", 16, 100},
    {"text1m.txt", "o16m3", 16, 3},   // restarts
    {"mixed64k.txt", "L1", 2, 2},
    {"mixed64k.txt", "L5", 7, 22},
    {"mixed64k.txt", "L9", 16, 100},
    {"mixed64k.txt", "o16m1", 16, 1}, // restarts
    {"random100k.bin", "L1", 2, 2},   // restarts
    {"random100k.bin", "L5", 7, 22},
    {"random100k.bin", "L9", 16, 100},
    {"random1m.bin", "L1", 2, 2},     // restarts
    {"rnd450k.bin", "o2m5", 2, 5},    // restarts at a request of 128 units when the reserve is cut
    {"skew_then_random.bin", "L1", 2, 2}, // escape estimates above 10 bits
    {"skew_then_random.bin", "L5", 7, 22},
    {"skew_then_random.bin", "L9", 16, 100},
};

std::vector<uint8_t> ReadFile(const std::string& name) {
    std::ifstream f(std::string(QY_PPMD_G_VECTORS) + "/" + name, std::ios::binary);
    EXPECT_TRUE(f.good()) << "missing test vector " << name;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class PpmVariantG : public ::testing::TestWithParam<Vector> {};

TEST_P(PpmVariantG, CompressesToTheReferenceStreamAndDecodesItBack) {
    const Vector& v = GetParam();
    const std::vector<uint8_t> input = ReadFile(v.input);
    const std::vector<uint8_t> reference = ReadFile(std::string(v.input) + "." + v.tag + ".ppm");
    ASSERT_GE(reference.size(), 4u);

    // The dispatch's output capacity.
    std::vector<uint8_t> packed(input.size() + input.size() / 20 + 50);
    const int32_t n = PPMCompress(input, packed, v.memoryMB, v.order);
    ASSERT_GT(n, 0);
    packed.resize(static_cast<size_t>(n));
    if (packed != reference) {
        size_t at = 0;
        while (at < packed.size() && at < reference.size() && packed[at] == reference[at]) ++at;
        ADD_FAILURE() << "stream differs from offset " << at << " (" << packed.size() << " bytes, reference "
                      << reference.size() << ")";
    }

    std::vector<uint8_t> unpacked(input.size());
    EXPECT_EQ(PPMDecompress(reference, unpacked), static_cast<int32_t>(input.size()));
    EXPECT_TRUE(unpacked == input) << "reference stream does not decode to its input";
}

INSTANTIATE_TEST_SUITE_P(Vectors, PpmVariantG, ::testing::ValuesIn(Vectors), [](const auto& info) {
    std::string name = std::string(info.param.input) + "_" + info.param.tag;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
});

TEST(PpmVariantGDamaged, DamagedStreamsFailOrDifferAndStayInBounds) {
    // A text stream, one that restarts the model and one whose escape
    // estimates pass 10 bits.
    for (const char* name : {"text1k.txt.L5", "mixed64k.txt.o16m1", "skew_then_random.bin.L1"}) {
        const std::string base(name);
        const std::vector<uint8_t> input = ReadFile(base.substr(0, base.rfind('.')));
        const std::vector<uint8_t> reference = ReadFile(base + ".ppm");
        ASSERT_GT(reference.size(), 16u) << name;
        std::vector<uint8_t> out(input.size());

        // The caller's buffer bounds the output: one byte short is refused,
        // more room gives the same bytes.
        std::vector<uint8_t> shortOut(input.size() - 1);
        EXPECT_EQ(PPMDecompress(reference, shortOut), 0) << name;
        std::vector<uint8_t> roomy(input.size() + 100);
        EXPECT_EQ(PPMDecompress(reference, roomy), static_cast<int32_t>(input.size())) << name;

        struct Damage {
            size_t at;   // byte to flip, or
            size_t keep; // bytes to keep
        };
        const size_t n = reference.size();
        for (const Damage& d : {Damage{4, n}, Damage{5, n}, Damage{n / 2, n}, Damage{0, 4}, Damage{0, 9},
                                Damage{0, n / 2}}) {
            std::vector<uint8_t> bad(reference.begin(), reference.begin() + static_cast<ptrdiff_t>(d.keep));
            if (d.at != 0) bad[d.at] ^= 0x5A;
            std::fill(out.begin(), out.end(), 0);
            const int32_t result = PPMDecompress(bad, out);
            EXPECT_GE(result, 0);
            EXPECT_LE(result, static_cast<int32_t>(out.size()));
            EXPECT_FALSE(result == static_cast<int32_t>(input.size()) && out == input)
                << name << " damaged at " << d.at << ", kept " << d.keep;
        }
    }
}

} // namespace
} // namespace ppm_vectors_test
} // namespace zod
