// Whole-buffer bzip2 compression and decompression (see bzip2_adapter.h).
#include "engine/foundation/compression/bzip2_adapter.h"

#include <bzlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zod {
namespace {

constexpr int64_t GrowStep = 256;
// The largest first output buffer of a decompression, whatever the caller
// estimates.
constexpr int64_t FirstStepLimit = int64_t{1} << 20;

int64_t RoundUp256(int64_t n) { return (n + 255) / 256 * 256; }

// bzip2's allocation callbacks: heap blocks of items x size bytes, not cleared.
void* HeapAlloc(void*, int items, int size) {
    return std::malloc(static_cast<size_t>(items) * static_cast<size_t>(size));
}
void HeapFree(void*, void* p) { std::free(p); }

bz_stream NewStream() {
    bz_stream s{};
    s.bzalloc = HeapAlloc;
    s.bzfree = HeapFree;
    s.opaque = nullptr;
    return s;
}

int64_t TotalOut(const bz_stream& s) {
    return static_cast<int64_t>((static_cast<uint64_t>(s.total_out_hi32) << 32) | s.total_out_lo32);
}

int CheckCompress(int code) {
    if (code < 0) throw EBZCompressionError(code);
    return code;
}

int CheckDecompress(int code) {
    if (code < 0) throw EBZDecompressionError(code);
    return code;
}

} // namespace

void BZCompressBuf(std::span<const uint8_t> in, HeapBuffer& outBuf, int32_t blockSize100k, int32_t& outSize) {
    outBuf.reset();
    outSize = 0;
    const int64_t inSize = static_cast<int64_t>(in.size());
    int64_t size = RoundUp256(inSize + inSize / 10 + 12);
    if (size > INT32_MAX) throw EBZCompressionError(BZ_PARAM_ERROR);

    HeapBuffer buf = AllocHeapBuffer(size);
    bz_stream strm = NewStream();
    strm.next_in = const_cast<char*>(reinterpret_cast<const char*>(in.data()));
    strm.avail_in = static_cast<unsigned>(inSize);
    strm.next_out = reinterpret_cast<char*>(buf.get());
    strm.avail_out = static_cast<unsigned>(size);
    CheckCompress(BZ2_bzCompressInit(&strm, blockSize100k, 0, 0));
    try {
        while (CheckCompress(BZ2_bzCompress(&strm, BZ_FINISH)) != BZ_STREAM_END) {
            if (size + GrowStep > INT32_MAX) throw EBZCompressionError(BZ_OUTBUFF_FULL);
            ResizeHeapBuffer(buf, size, size + GrowStep);
            size += GrowStep;
            const int64_t total = TotalOut(strm);
            strm.next_out = reinterpret_cast<char*>(buf.get() + total);
            strm.avail_out = static_cast<unsigned>(size - total);
        }
    } catch (...) {
        BZ2_bzCompressEnd(&strm);
        throw;
    }
    const int64_t total = TotalOut(strm);
    CheckCompress(BZ2_bzCompressEnd(&strm));
    ResizeHeapBuffer(buf, size, total);
    outBuf = std::move(buf);
    outSize = static_cast<int32_t>(total);
}

void BZDecompressBuf(std::span<const uint8_t> in, int32_t outEstimate, int32_t& outSize, HeapBuffer& outBuf,
                     int32_t outLimit) {
    outBuf.reset();
    outSize = 0;
    const int64_t inSize = static_cast<int64_t>(in.size());
    if (inSize > INT32_MAX - 255) throw EBZDecompressionError(BZ_PARAM_ERROR);
    if (outLimit <= 0) throw EBZDecompressionError(BZ_OUTBUFF_FULL);
    const int64_t bufInc = std::max<int64_t>(RoundUp256(inSize), GrowStep);
    // The estimate comes from stored bytes: it is believed only up to a
    // first step proportional to the input, and the buffer then grows with
    // what the stream really produces (doubling, so that a large result
    // costs few copies).
    const int64_t firstStep = std::max<int64_t>(bufInc, std::min<int64_t>(inSize * 64, FirstStepLimit));
    int64_t size = std::min<int64_t>({outEstimate > 0 ? outEstimate : bufInc, firstStep, int64_t{outLimit}});

    HeapBuffer buf = AllocHeapBuffer(size);
    bz_stream strm = NewStream();
    strm.next_in = const_cast<char*>(reinterpret_cast<const char*>(in.data()));
    strm.avail_in = static_cast<unsigned>(inSize);
    strm.next_out = reinterpret_cast<char*>(buf.get());
    strm.avail_out = static_cast<unsigned>(size);
    CheckDecompress(BZ2_bzDecompressInit(&strm, 0, 0));
    try {
        for (;;) {
            const unsigned inBefore = strm.avail_in;
            const int64_t outBefore = TotalOut(strm);
            if (CheckDecompress(BZ2_bzDecompress(&strm)) == BZ_STREAM_END) break;
            const int64_t total = TotalOut(strm);
            if (total == 0) break; // nothing decoded before the input ran out
            // The library answers BZ_OK for ever once the input is used up;
            // with room left in the output that is a truncated stream.
            if (strm.avail_in == 0 && strm.avail_out > 0) throw EBZDecompressionError(BZ_UNEXPECTED_EOF);
            if (strm.avail_in == inBefore && total == outBefore) throw EBZDecompressionError(BZ_UNEXPECTED_EOF);
            if (size >= outLimit) throw EBZDecompressionError(BZ_OUTBUFF_FULL);
            const int64_t newSize = std::min<int64_t>(size + std::max(size, bufInc), outLimit);
            ResizeHeapBuffer(buf, size, newSize);
            size = newSize;
            strm.next_out = reinterpret_cast<char*>(buf.get() + total);
            strm.avail_out = static_cast<unsigned>(size - total);
        }
    } catch (...) {
        BZ2_bzDecompressEnd(&strm);
        throw;
    }
    const int64_t total = TotalOut(strm);
    CheckDecompress(BZ2_bzDecompressEnd(&strm));
    if (total == 0) return;
    ResizeHeapBuffer(buf, size, total);
    outBuf = std::move(buf);
    outSize = static_cast<int32_t>(total);
}

} // namespace zod
