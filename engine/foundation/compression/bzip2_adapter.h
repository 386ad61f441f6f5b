// Whole-buffer bzip2 compression and decompression for BLOB compression
// algorithm 2 (BZIP), in the library's own bzip2 stream format. Output
// buffers come from the process heap (HeapBuffer), not from the engine
// memory manager. Called by the compression dispatch; any thread, no shared
// state.
#pragma once

#include "engine/foundation/compression/heap_buffer.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"

#include <cstdint>
#include <span>

namespace zod {

// Base of the bzip2 errors; raised itself for the library's internal
// consistency errors: "Compression Error %d".
class EBZip2Error : public platform::Exception {
public:
    using platform::Exception::Exception;
    static EBZip2Error Internal(int errorNumber) {
        return EBZip2Error(platform::Format("Compression Error %d", errorNumber));
    }
};

// A bzip2 compression call returned a negative code: "error %d".
class EBZCompressionError : public EBZip2Error {
public:
    explicit EBZCompressionError(int code) : EBZip2Error(platform::Format("error %d", code)), code_(code) {}
    int Code() const noexcept { return code_; }

private:
    int code_;
};

// A bzip2 decompression call returned a negative code: "error %d".
class EBZDecompressionError : public EBZip2Error {
public:
    explicit EBZDecompressionError(int code) : EBZip2Error(platform::Format("error %d", code)), code_(code) {}
    int Code() const noexcept { return code_; }

private:
    int code_;
};

// Compresses `in` with bzip2 block size `blockSize100k` (1..9, in units of
// 100,000 bytes) into a new heap buffer `outBuf` of exactly `outSize` bytes.
// Raises EBZCompressionError "error %d" with the library's negative code (a
// block size outside 1..9 gives -2), also for input too large for a 32-bit
// output size; platform::EOutOfMemory when the heap is exhausted. On failure
// `outBuf` is empty and `outSize` 0.
void BZCompressBuf(std::span<const uint8_t> in, HeapBuffer& outBuf, int32_t blockSize100k, int32_t& outSize);

// Decompresses the bzip2 stream `in` into a new heap buffer `outBuf` of
// `outSize` bytes. The first buffer has `outEstimate` bytes when that is
// above 0, else the input size rounded up to 256, but never more than the
// larger of that rounded size and min(64 x input size, 1 MiB): an estimate
// read from damaged bytes allocates nothing the stream does not fill. The
// buffer then at least doubles while the output needs more room, up to
// `outLimit`.
// Raises EBZDecompressionError "error %d": the library's negative code for
// corrupt data (-4 data error, -5 bad magic), -7 for input that ends before
// the stream does, -8 when the output would exceed `outLimit` bytes.
// A call that produces no output at all before the input runs out returns
// an empty `outBuf` and `outSize` 0 without raising. On every failure
// `outBuf` is empty.
void BZDecompressBuf(std::span<const uint8_t> in, int32_t outEstimate, int32_t& outSize, HeapBuffer& outBuf,
                     int32_t outLimit = INT32_MAX);

} // namespace zod
