// The compression dispatch of BLOB values: maps a compression algorithm
// number and level to the zlib, bzip2 or PPM coder, and the level to the
// default block size and the PPM model parameters.
//
//   algorithm 0 "NONE"  no compression
//   algorithm 1 "ZLIB"  zlib at the level (zlib_adapter.h)
//   algorithm 2 "BZIP"  bzip2 with the level as block size (bzip2_adapter.h)
//   algorithm 3 "PPM"   PPM coder (ppm_coder.h), order and memory by level
//
// Any thread: zlib and bzip2 keep no shared state; PPM calls are serialised
// by PPMCriticalSection().
#pragma once

#include "engine/foundation/compression/heap_buffer.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zod {

inline constexpr uint8_t caNone = 0;
inline constexpr uint8_t caZlib = 1;
inline constexpr uint8_t caBzip = 2;
inline constexpr uint8_t caPPM = 3;

inline constexpr std::array<std::string_view, 4> CompressionAlgorithmNames = {"NONE", "ZLIB", "BZIP", "PPM"};

// The number of "NONE", "ZLIB", "BZIP" or "PPM", compared after upper-casing
// `name` (ASCII); 0 for any other name.
uint8_t StringToCompressionAlgorithm(std::string_view name);

// Uncompressed bytes per block of a new BLOB whose descriptor gives none:
// level 0: 102400; 1..3: 524288; 4..6: 1048576; 7 and above: 1572864.
int32_t BlockSizeForLevel(uint8_t level);

// PPM model order and memory (MB) for levels 0..9; 0 for level 0 and for
// levels above 9, which do not select the PPM coder.
int32_t PPMOrderForLevel(uint8_t level);
int32_t PPMMemoryForLevel(uint8_t level);

// Compresses `in` with `algorithm` at `level` into a new heap buffer
// `outBuffer` of `outSize` bytes. Answers true when outSize is above 0.
// False (outSize 0, outBuffer empty) only when there is nothing to do:
// algorithm 0 or an unknown one, empty input, or input above 2^31 - 1
// bytes. A coder that fails raises EZODException 10085 "Compress buffer
// failed. CompAlg = %d, CompMode = %d, InSize = %d, OutSize = %d. %s", the
// last part saying why: zlib's ECompressionError text (a level outside
// -1..9 included), bzip2's EBZip2Error text (a level outside 1..9
// included), or that the PPM coder made nothing (a level outside 1..9
// selects no PPM model; the model memory could not be had).
// platform::EOutOfMemory passes through. outSize is then 0 and outBuffer
// empty. Nothing else is caught.
// Incompressible data never fail: a PPM result that does not fit into
// InSize + InSize / 20 + 50 bytes is made again into a larger buffer.
bool CompressBuffer(uint8_t algorithm, uint8_t level, std::span<const uint8_t> in, HeapBuffer& outBuffer,
                    int32_t& outSize);

// Decompresses `in` with `algorithm` into a new heap buffer `outBuffer`.
// `outSize` carries the expected size in (the decoders never produce more
// than that; zlib decodes straight into a buffer of that size) and the
// actual size out, which may be smaller (the caller checks it). Answers
// true when the actual size is above 0. False (outSize 0, outBuffer empty)
// only when there is nothing to do: algorithm 0 or an unknown one, empty
// input, or an expected size of 0 or less. Data a decoder refuses (corrupt,
// truncated, decoding to more than the expected size, or decoding to
// nothing) raise EZODException 10087 "Decompress buffer failed. CompAlg =
// %d, InSize = %d, OutSize = %d. %s" with the expected size, the last part
// saying why (bzip2's EBZip2Error text, or that the zlib or PPM decoder
// refused the data). platform::EOutOfMemory passes through. outSize is then
// 0 and outBuffer empty. Nothing else is caught.
bool DecompressBuffer(uint8_t algorithm, std::span<const uint8_t> in, HeapBuffer& outBuffer, int32_t& outSize);

} // namespace zod
