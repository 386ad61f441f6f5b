// One run of arbitrary bytes through the decompressors of BLOB blocks
// (zlib, bzip2 and PPM, each through its public decode function), shared
// by the libFuzzer target (fuzz/decompressor_fuzz.cpp) and the test that
// replays its corpus (corpus/decompressors/ beside this file).
//
// Input: byte 0 the method (mod 3: zlib, bzip2, PPM), bytes 1..2 the
// expected length (uint16 LE, 0..65535, times 16), then the compressed
// bytes. A decoder may refuse the bytes (an empty result, its own error
// class, PPM's 0), but must never produce more than the expected length
// nor read or write outside its buffers.
// Not thread-safe: one run at a time (PPM keeps process-wide state).
#pragma once

#include "engine/foundation/compression/bzip2_adapter.h"
#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/foundation/compression/ppm_coder.h"
#include "engine/foundation/compression/zlib_adapter.h"
#include "tests/support/fuzz_input.h"

#include <exception>
#include <span>
#include <string>
#include <vector>

namespace zod::testing {

inline std::string RunDecompressor(std::span<const uint8_t> input) {
    if (input.size() < 3) return {};
    const int method = input[0] % 3;
    const int32_t expected = (input[1] | (input[2] << 8)) * 16;
    const std::span<const uint8_t> in = input.subspan(3);
    int32_t produced = 0;
    try {
        HeapBuffer out;
        switch (method) {
        case 0: ZDecompressBuf(in, expected, produced, out, std::max(expected, 1)); break;
        case 1: BZDecompressBuf(in, expected, produced, out, std::max(expected, 1)); break;
        default: {
            // The model memory the header word names (bits 4..11, up to
            // 256 MB) is cut to at most 4 MB: every run would otherwise
            // clear a model of that size, and the decoder's handling of the
            // coded bytes, not the size of its model, is under test here.
            std::vector<uint8_t> coded(in.begin(), in.end());
            if (coded.size() >= 2) {
                coded[0] = static_cast<uint8_t>(coded[0] & 0x3F);
                coded[1] = static_cast<uint8_t>(coded[1] & 0xF0);
            }
            std::vector<uint8_t> buffer(static_cast<size_t>(expected));
            produced = PPMDecompress(coded, buffer);
            break;
        }
        }
    } catch (const EZlibError&) {
        return {};
    } catch (const EBZip2Error&) {
        return {};
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    if (produced < 0 || produced > std::max(expected, 1))
        return "decoder produced " + std::to_string(produced) + " bytes of at most " + std::to_string(expected);
    return {};
}

// Blocks the engine's own coders made from a few kinds of data, each with
// its exact length (rounded up to 16) as the expected length.
inline std::vector<FuzzInput> DecompressorSeeds() {
    std::vector<std::vector<uint8_t>> samples;
    samples.push_back(std::vector<uint8_t>(4000, 0));
    std::vector<uint8_t> text;
    for (int i = 0; i < 300; ++i) {
        const std::string line = "Payer " + std::to_string(i * 37 % 101) + " paid 1099-NEC box " + std::to_string(i % 7) + "\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    samples.push_back(text);
    std::vector<uint8_t> noise(3000);
    uint32_t x = 12345;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    samples.push_back(noise);
    std::vector<FuzzInput> seeds;
    const struct {
        uint8_t algorithm;
        uint8_t level;
        uint8_t method;
    } coders[] = {{caZlib, 6, 0}, {caBzip, 1, 1}, {caPPM, 1, 2}, {caPPM, 5, 2}};
    for (const auto& coder : coders) {
        for (const auto& sample : samples) {
            HeapBuffer packed;
            int32_t packedSize = 0;
            if (!CompressBuffer(coder.algorithm, coder.level, sample, packed, packedSize)) continue;
            const int32_t units = static_cast<int32_t>((sample.size() + 15) / 16);
            FuzzInput seed = {coder.method, static_cast<uint8_t>(units), static_cast<uint8_t>(units >> 8)};
            seed.insert(seed.end(), packed.get(), packed.get() + packedSize);
            seeds.push_back(seed);
        }
    }
    return seeds;
}

} // namespace zod::testing
