// The compression dispatch of BLOB values (see compression_dispatch.h).
#include "engine/foundation/compression/compression_dispatch.h"

#include "engine/foundation/compression/bzip2_adapter.h"
#include "engine/foundation/compression/compression_errors.h"
#include "engine/foundation/compression/ppm_coder.h"
#include "engine/foundation/compression/zlib_adapter.h"
#include "engine/foundation/core/ezod_exception.h"

#include <climits>
#include <string_view>

namespace zod {
namespace {

// The engine errors of a coder that fails are those of the compressed BLOB
// stream's block writer and reader (kErrCompressBufferFailed,
// kErrDecompressBufferFailed); why, for the coders that answer with nothing
// rather than raise:
constexpr std::string_view kCoderMadeNothing = "The coder made nothing";
constexpr std::string_view kPPMMadeNothing =
    "The PPM coder made nothing (no model for the level, or no memory for it)";
constexpr std::string_view kZlibRefused =
    "The zlib decoder delivered nothing (corrupt, truncated or empty data, or more than expected)";
constexpr std::string_view kBzip2MadeNothing = "The bzip2 decoder delivered nothing (empty data)";
constexpr std::string_view kPPMRefused =
    "The PPM decoder delivered nothing (corrupt data, more than expected, or no memory for the model)";

// The library's own text follows the engine's, after a full stop.
[[noreturn]] void RaiseCompressFailed(uint8_t algorithm, uint8_t level, size_t inSize, std::string_view coderText) {
    // OutSize is reported as 0 here because a failed compression hands back no bytes. The input
    // size is widened to a signed 64-bit value for the message.
    throw EZODException::CreateFmt(kErrCompressBufferFailed,
                                   "Compress buffer failed. CompAlg = %d, CompMode = %d, InSize = %d, OutSize = %d. %s",
                                   algorithm, level, static_cast<int64_t>(inSize), 0, coderText);
}

[[noreturn]] void RaiseDecompressFailed(uint8_t algorithm, size_t inSize, int32_t expected, std::string_view coderText) {
    // OutSize in this message is the size the caller expected, not a count of bytes the decoder
    // produced.
    throw EZODException::CreateFmt(kErrDecompressBufferFailed,
                                   "Decompress buffer failed. CompAlg = %d, InSize = %d, OutSize = %d. %s", algorithm,
                                   static_cast<int64_t>(inSize), expected, coderText);
}

// Both tables are indexed by level, so they must keep the same length and order: level 5 pairs
// order 7 with memory 22.
constexpr std::array<int32_t, 10> PPMOrders = {0, 2, 3, 4, 5, 7, 8, 10, 13, 16};
constexpr std::array<int32_t, 10> PPMMemories = {0, 2, 3, 7, 16, 22, 25, 40, 100, 100};

// One PPM compression into a zero-filled heap buffer of `capacity` bytes.
int32_t PPMCompressInto(std::span<const uint8_t> in, int64_t capacity, uint8_t level, HeapBuffer& out) {
    out = AllocHeapBuffer(capacity);
    return PPMCompress(in, std::span<uint8_t>(out.get(), static_cast<size_t>(capacity)), PPMMemoryForLevel(level),
                       PPMOrderForLevel(level));
}

} // namespace

// The index of the matching name is the algorithm code, so the order of CompressionAlgorithmNames
// must agree with the ca constants. Only the caller's name is folded to upper case; a table entry
// containing lower-case letters could never match.
uint8_t StringToCompressionAlgorithm(std::string_view name) {
    for (size_t i = 0; i < CompressionAlgorithmNames.size(); ++i) {
        const std::string_view known = CompressionAlgorithmNames[i];
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k) {
            const char c = name[k] >= 'a' && name[k] <= 'z' ? static_cast<char>(name[k] - 'a' + 'A') : name[k];
            same = c == known[k];
        }
        if (same) return static_cast<uint8_t>(i);
    }
    // An unknown name is not an error: it gives the same answer as naming no compression.
    return caNone;
}

// Levels 0, 1 to 3, 4 to 6, and 7 upwards give 100 KiB, 512 KiB, 1 MiB and 1.5 MiB. There is no
// upper limit on the level, so 200 also gives 1.5 MiB.
int32_t BlockSizeForLevel(uint8_t level) {
    if (level == 0) return 102400;
    if (level <= 3) return 524288;
    if (level <= 6) return 1048576;
    return 1572864;
}

// A level past the table gives 0 instead of reading beyond it: level 9 gives 16, level 10 gives 0.
int32_t PPMOrderForLevel(uint8_t level) { return level < PPMOrders.size() ? PPMOrders[level] : 0; }
int32_t PPMMemoryForLevel(uint8_t level) { return level < PPMMemories.size() ? PPMMemories[level] : 0; }

// Answers false, with outSize 0 and no buffer, when there is nothing it can code: caNone, empty
// input, input above INT32_MAX or an unknown algorithm. A coder that fails raises instead, so true
// means outSize is above 0.
bool CompressBuffer(uint8_t algorithm, uint8_t level, std::span<const uint8_t> in, HeapBuffer& outBuffer,
                    int32_t& outSize) {
    outSize = 0;
    // The old buffer is released before the input is read, so `in` must not point into outBuffer.
    outBuffer.reset();
    if (algorithm == caNone || in.empty() || in.size() > static_cast<size_t>(INT32_MAX)) return false;
    std::string_view madeNothing = kCoderMadeNothing;
    switch (algorithm) {
    case caZlib:
        try {
            ZCompressBuf(in, outBuffer, level, outSize);
        } catch (const EZlibError& e) {
            RaiseCompressFailed(algorithm, level, in.size(), e.what());
        }
        break;
    case caBzip:
        try {
            BZCompressBuf(in, outBuffer, level, outSize);
        } catch (const EBZip2Error& e) {
            RaiseCompressFailed(algorithm, level, in.size(), e.what());
        }
        break;
    case caPPM: {
        // The braces of this case keep the lock through both tries and release it before the
        // shared check below. DecompressBuffer takes the same lock, so PPM coding and decoding
        // exclude each other.
        platform::CriticalSectionLock lock(PPMCriticalSection());
        const int64_t inSize = static_cast<int64_t>(in.size());
        // The first try allows 5% plus 50 bytes of growth: 1048576 bytes of input get room for
        // 1101054. The sums are 64-bit because doubling a large input would overflow 32 bits.
        outSize = PPMCompressInto(in, inSize + inSize / 20 + 50, level, outBuffer);
        // Incompressible input can grow by more than the usual margin;
        // rather than fail to store it, code it again with more room.
        if (outSize == 0) outSize = PPMCompressInto(in, 2 * inSize + 1024, level, outBuffer);
        madeNothing = kPPMMadeNothing;
        break;
    }
    default: return false;
    }
    if (outSize <= 0) {
        outSize = 0;
        outBuffer.reset();
        RaiseCompressFailed(algorithm, level, in.size(), madeNothing);
    }
    return true;
}

// On entry outSize holds the expected uncompressed size; on return it holds the bytes delivered.
bool DecompressBuffer(uint8_t algorithm, std::span<const uint8_t> in, HeapBuffer& outBuffer, int32_t& outSize) {
    // Must be saved before outSize is cleared on the next line.
    const int32_t expected = outSize;
    outSize = 0;
    outBuffer.reset();
    if (algorithm == caNone || in.empty() || expected <= 0) return false;
    std::string_view refused;
    switch (algorithm) {
    case caZlib:
        ZDecompressKnownSize(in, expected, outSize, outBuffer);
        refused = kZlibRefused;
        break;
    case caBzip:
        try {
            BZDecompressBuf(in, expected, outSize, outBuffer, expected);
        } catch (const EBZip2Error& e) {
            RaiseDecompressFailed(algorithm, in.size(), expected, e.what());
        }
        refused = kBzip2MadeNothing;
        break;
    case caPPM: {
        platform::CriticalSectionLock lock(PPMCriticalSection());
        // The buffer has exactly the expected size, and the span passes that limit to the decoder.
        outBuffer = AllocHeapBuffer(expected);
        outSize = PPMDecompress(in, std::span<uint8_t>(outBuffer.get(), static_cast<size_t>(expected)));
        refused = kPPMRefused;
        break;
    }
    default: return false;
    }
    // Only an empty result is refused here. If the PPM decoder delivers 900 bytes where 1000 were
    // expected, the answer is true with outSize 900, so the caller must compare the length itself.
    if (outSize <= 0) {
        outSize = 0;
        outBuffer.reset();
        RaiseDecompressFailed(algorithm, in.size(), expected, refused);
    }
    return true;
}

} // namespace zod
