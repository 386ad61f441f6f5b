// Whole-buffer zlib compression and decompression (see zlib_adapter.h).
#include "engine/foundation/compression/zlib_adapter.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zod {
namespace {

constexpr int64_t kZlibGrowStep = 256;

// Deflate codes at most 258 bytes per match in a symbol of at least one
// bit, which bounds its expansion at 1032:1 of the compressed bytes (the
// library's documented limit); the slack covers the stream header, the
// checksum and the final block's bits.
constexpr int64_t MaxInflateFactor = 1032;
constexpr int64_t MaxInflateSlack = 4096;

int64_t ZlibRoundUp256(int64_t n) { return (n + 255) / 256 * 256; }

// zlib's allocation callbacks: zero-filled heap blocks of items x size bytes.
voidpf HeapAlloc(voidpf, uInt items, uInt size) { return std::calloc(items, size); }
void ZlibHeapFree(voidpf, voidpf p) { std::free(p); }

int CheckDeflate(int code) {
    if (code < 0) throw ECompressionError();
    return code;
}

z_stream NewZlibStream() {
    z_stream s{};
    s.zalloc = HeapAlloc;
    s.zfree = ZlibHeapFree;
    s.opaque = Z_NULL;
    return s;
}

} // namespace

int64_t ZDecompressFirstSize(int64_t inSize, int32_t outEstimate) {
    if (outEstimate > 0 && outEstimate <= 10000) return outEstimate;
    return ZlibRoundUp256(inSize);
}

void ZCompressBuf(std::span<const uint8_t> in, HeapBuffer& outBuf, int32_t level, int32_t& outSize) {
    outBuf.reset();
    outSize = 0;
    const int64_t inSize = static_cast<int64_t>(in.size());
    int64_t size = ZlibRoundUp256(inSize + inSize / 10 + 12);
    if (size > INT32_MAX) throw ECompressionError();

    HeapBuffer buf = AllocHeapBuffer(size);
    z_stream strm = NewZlibStream();
    strm.next_in = const_cast<Bytef*>(in.data());
    strm.avail_in = static_cast<uInt>(inSize);
    strm.next_out = buf.get();
    strm.avail_out = static_cast<uInt>(size);
    CheckDeflate(deflateInit(&strm, level));
    try {
        // With the finish flag deflate stops short of the stream end only
        // when the output is full; each round gives it 256 bytes more.
        while (CheckDeflate(deflate(&strm, Z_FINISH)) != Z_STREAM_END) {
            if (size + kZlibGrowStep > INT32_MAX) throw ECompressionError();
            ResizeHeapBuffer(buf, size, size + kZlibGrowStep);
            size += kZlibGrowStep;
            strm.next_out = buf.get() + strm.total_out;
            strm.avail_out = static_cast<uInt>(size - static_cast<int64_t>(strm.total_out));
        }
    } catch (...) {
        deflateEnd(&strm);
        throw;
    }
    CheckDeflate(deflateEnd(&strm));
    const int64_t total = static_cast<int64_t>(strm.total_out);
    ResizeHeapBuffer(buf, size, total);
    outBuf = std::move(buf);
    outSize = static_cast<int32_t>(total);
}

void ZDecompressKnownSize(std::span<const uint8_t> in, int32_t knownSize, int32_t& outSize, HeapBuffer& outBuf) {
    outBuf.reset();
    outSize = 0;
    const int64_t inSize = static_cast<int64_t>(in.size());
    if (inSize == 0 || inSize > INT32_MAX - 255 || knownSize <= 0) return;
    if (knownSize > inSize * MaxInflateFactor + MaxInflateSlack) {
        ZDecompressBuf(in, knownSize, outSize, outBuf, knownSize);
        return;
    }

    // Not zero-filled: inflate writes every byte that is kept.
    void* block = std::malloc(static_cast<size_t>(knownSize));
    if (block == nullptr) throw platform::EOutOfMemory();
    HeapBuffer buf(static_cast<uint8_t*>(block));
    z_stream strm = NewZlibStream();
    strm.next_in = const_cast<Bytef*>(in.data());
    strm.avail_in = static_cast<uInt>(inSize);
    strm.next_out = buf.get();
    strm.avail_out = static_cast<uInt>(knownSize);
    if (inflateInit(&strm) != Z_OK) return;
    // With the finish flag and room for the whole output, inflate either
    // reaches the stream end or stops for good: bad or truncated data, a
    // dictionary request, or a full buffer with more to come.
    const int rc = inflate(&strm, Z_FINISH);
    const int64_t total = static_cast<int64_t>(strm.total_out);
    if (inflateEnd(&strm) < 0 || rc != Z_STREAM_END || total == 0) return;
    if (total < knownSize) ResizeHeapBuffer(buf, total, total);
    outBuf = std::move(buf);
    outSize = static_cast<int32_t>(total);
}

void ZDecompressBuf(std::span<const uint8_t> in, int32_t outEstimate, int32_t& outSize, HeapBuffer& outBuf,
                    int32_t outLimit) {
    outBuf.reset();
    outSize = 0;
    const int64_t inSize = static_cast<int64_t>(in.size());
    if (inSize == 0 || inSize > INT32_MAX - 255 || outLimit <= 0) return;
    const int64_t bufInc = ZlibRoundUp256(inSize);
    int64_t size = std::min<int64_t>(ZDecompressFirstSize(inSize, outEstimate), outLimit);

    HeapBuffer buf = AllocHeapBuffer(size);
    z_stream strm = NewZlibStream();
    strm.next_in = const_cast<Bytef*>(in.data());
    strm.avail_in = static_cast<uInt>(inSize);
    strm.next_out = buf.get();
    strm.avail_out = static_cast<uInt>(size);
    if (inflateInit(&strm) != Z_OK) return;

    bool ok = false;
    try {
        for (;;) {
            const int rc = inflate(&strm, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                ok = true;
                break;
            }
            // Negative codes are bad or truncated data (no progress possible
            // gives Z_BUF_ERROR); Z_NEED_DICT would repeat for ever, since
            // no preset dictionary exists for BLOB data.
            if (rc != Z_OK) break;
            if (size >= outLimit) break; // more output than the caller allows
            const int64_t newSize = std::min<int64_t>(size + bufInc, outLimit);
            ResizeHeapBuffer(buf, size, newSize);
            size = newSize;
            strm.next_out = buf.get() + strm.total_out;
            strm.avail_out = static_cast<uInt>(size - static_cast<int64_t>(strm.total_out));
        }
    } catch (...) {
        inflateEnd(&strm);
        throw;
    }
    if (inflateEnd(&strm) < 0 || !ok) return;
    const int64_t total = static_cast<int64_t>(strm.total_out);
    if (total == 0) return;
    ResizeHeapBuffer(buf, size, total);
    outBuf = std::move(buf);
    outSize = static_cast<int32_t>(total);
}

} // namespace zod
