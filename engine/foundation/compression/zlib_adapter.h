// Whole-buffer zlib compression and decompression for BLOB compression
// algorithm 1 (ZLIB). The stream format is the library's own: a zlib stream
// with the RFC 1950 header, made by the standard deflate initialisation with
// the default window and memory settings. Output buffers come from the
// process heap (HeapBuffer), not from the engine memory manager.
// Called by the compression dispatch; any thread, no shared state.
#pragma once

#include "engine/foundation/compression/heap_buffer.h"
#include "platform/base/exception.h"

#include <cstdint>
#include <span>

namespace zod {

// Base of the zlib errors.
class EZlibError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A zlib compression call returned a negative code; message "error".
class ECompressionError : public EZlibError {
public:
    ECompressionError() : EZlibError("error") {}
};

// Compresses `in` at zlib level `level` (0..9, or -1 for the default) into a
// new heap buffer `outBuf` of exactly `outSize` bytes.
// Raises ECompressionError "error" when the library reports a negative code
// (a level outside -1..9 included) or the input is too large for a 32-bit
// output size; platform::EOutOfMemory when the heap is exhausted. On failure
// `outBuf` is empty and `outSize` is 0.
void ZCompressBuf(std::span<const uint8_t> in, HeapBuffer& outBuf, int32_t level, int32_t& outSize);

// Decompresses the zlib stream `in` into a new heap buffer `outBuf` of
// `outSize` bytes. `outEstimate` sizes the first buffer (see
// ZDecompressFirstSize). Output beyond `outLimit` bytes counts as bad data.
// Raises nothing for bad data: corrupt, truncated or over-long input, a
// stream that asks for a preset dictionary, or empty input leave `outBuf`
// empty and `outSize` 0 (so does a valid stream of zero bytes). platform::EOutOfMemory when the heap is exhausted.
void ZDecompressBuf(std::span<const uint8_t> in, int32_t outEstimate, int32_t& outSize, HeapBuffer& outBuf,
                    int32_t outLimit = INT32_MAX);

// Decompresses the zlib stream `in` whose uncompressed size is known to be
// `knownSize` bytes (a BLOB block stores it) straight into a new heap
// buffer of that size, in one pass and without growing it. A stream that
// decodes to fewer bytes gives a buffer of just those bytes (the caller's
// size check decides); one that decodes to more is bad data. A claim larger
// than `in` could decode to at deflate's highest compression is not
// trusted with an allocation: the stream is then decoded as by
// ZDecompressBuf with `knownSize` as the limit, in growing rounds.
// Raises nothing for bad data, as ZDecompressBuf: corrupt, truncated or
// over-long input, a preset dictionary, empty input or a `knownSize` of 0
// or less leave `outBuf` empty and `outSize` 0. platform::EOutOfMemory when
// the heap is exhausted.
void ZDecompressKnownSize(std::span<const uint8_t> in, int32_t knownSize, int32_t& outSize, HeapBuffer& outBuf);

// The size of ZDecompressBuf's first output buffer: `outEstimate` when it
// lies in 1..10000, otherwise `inSize` rounded up to a multiple of 256.
int64_t ZDecompressFirstSize(int64_t inSize, int32_t outEstimate);

} // namespace zod
