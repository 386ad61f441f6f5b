// One run of arbitrary bytes through the compressed BLOB stream, shared by
// the libFuzzer target (fuzz/compressed_blob_stream_fuzz.cpp) and the test
// that replays its corpus (corpus/blob_stream/ beside this file).
//
// Input: 32 bytes of a stored BLOB descriptor (blob_descriptor.h), then the
// image. The descriptor's first reserved byte selects what follows the
// opening and a full read (at most 1 MiB of the value): bit 0 a write of
// 100 bytes inside the value, bit 1 a truncation to half, bit 2 an append
// of 100 bytes, each followed by another read. Engine errors are expected
// results; anything else is a finding, and so is an open stream whose
// read delivers other than its size promises.
// Not thread-safe: one run at a time (PPM keeps process-wide state).
#pragma once

#include "engine/foundation/compression/blob_descriptor.h"
#include "engine/foundation/compression/compressed_blob_stream.h"
#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/zod_memory_stream.h"
#include "tests/support/fuzz_input.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string>
#include <vector>

namespace zod::testing {

namespace blob_fuzz {

constexpr int64_t kReadLimit = 1 << 20;

// Reads up to kReadLimit bytes from the start; "" when the read delivered
// what the size promises.
inline std::string ReadBack(TZODCompressedBLOBStream& s) {
    const int64_t size = s.GetSize();
    const int64_t want = std::min(size, kReadLimit);
    std::vector<uint8_t> out(static_cast<size_t>(std::max<int64_t>(want, 1)));
    s.Seek(0, platform::soFromBeginning);
    const int32_t got = s.Read(out.data(), static_cast<int32_t>(want));
    if (got != want) return "read delivered " + std::to_string(got) + " of " + std::to_string(want) + " bytes";
    return {};
}

} // namespace blob_fuzz

inline std::string RunBlobStream(std::span<const uint8_t> input) {
    if (input.size() < TZODBlobDescriptor::StoredSize) return {};
    const TZODBlobDescriptor descriptor =
        TZODBlobDescriptor::Decode(input.first<TZODBlobDescriptor::StoredSize>());
    const std::span<const uint8_t> imageBytes = input.subspan(TZODBlobDescriptor::StoredSize);
    try {
        TZODMemoryStream image;
        image.Write(imageBytes.data(), static_cast<int32_t>(imageBytes.size()));
        TZODCompressedBLOBStream s(image, descriptor, false);
        std::string problem = blob_fuzz::ReadBack(s);
        if (!problem.empty()) return problem;
        const uint8_t ops = descriptor.Reserved[0];
        std::vector<uint8_t> patch(100);
        for (size_t i = 0; i < patch.size(); ++i) patch[i] = static_cast<uint8_t>(i);
        if ((ops & 1) && s.GetSize() > 0 && s.GetSize() <= blob_fuzz::kReadLimit) {
            s.Seek(s.GetSize() / 3, platform::soFromBeginning);
            s.Write(patch.data(), static_cast<int32_t>(std::min<int64_t>(100, s.GetSize() - s.GetSize() / 3)));
            problem = blob_fuzz::ReadBack(s);
        }
        if (problem.empty() && (ops & 2) && s.GetSize() <= blob_fuzz::kReadLimit) {
            s.SetSize(s.GetSize() / 2);
            problem = blob_fuzz::ReadBack(s);
        }
        if (problem.empty() && (ops & 4) && s.GetSize() <= blob_fuzz::kReadLimit) {
            s.Seek(0, platform::soFromEnd);
            s.Write(patch.data(), 100);
            problem = blob_fuzz::ReadBack(s);
        }
        return problem;
    } catch (const EZODException&) {
        return {};
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
}

// Images written through the stream itself, for every algorithm: a value
// of several small blocks, and one of a single partial block.
inline std::vector<FuzzInput> BlobStreamSeeds() {
    std::vector<FuzzInput> seeds;
    for (uint8_t algorithm : {caNone, caZlib, caBzip, caPPM}) {
        for (const int32_t length : {700, 90}) {
            TZODMemoryStream image;
            TZODBlobDescriptor d;
            d.Algorithm = algorithm;
            d.Level = 1;
            d.BlockSize = 256;
            {
                TZODCompressedBLOBStream s(image, d, true);
                std::vector<uint8_t> value(static_cast<size_t>(length));
                for (int32_t i = 0; i < length; ++i) value[static_cast<size_t>(i)] = static_cast<uint8_t>("W-2 box 12 "[i % 11]);
                s.Write(value.data(), length);
                d = s.Descriptor();
            }
            d.Reserved = {static_cast<uint8_t>(length == 700 ? 7 : 0), 0};
            FuzzInput seed(TZODBlobDescriptor::StoredSize);
            d.Encode(std::span<uint8_t, TZODBlobDescriptor::StoredSize>(seed.data(), seed.size()));
            seed.insert(seed.end(), image.Memory(), image.Memory() + image.GetSize());
            seeds.push_back(seed);
        }
    }
    return seeds;
}

} // namespace zod::testing
