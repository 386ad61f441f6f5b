// The PPM coder of BLOB compression algorithm 3: whole-buffer compression
// with PPMd variant G (context model in ppm_model.h). Compressed data are a
// 4-byte header word followed by the range coder's bytes:
//
//   offset 0, 4 bytes little-endian:
//     bits 0..3    model order - 1
//     bits 4..11   model memory in MB - 1
//     bits 12..15  6 (the variant letter G minus A); bits 16..31 zero
//   offset 4: the range-coded symbols, ending with the end symbol
//
// The model is process-global state: every call enters PPMCriticalSection()
// (re-entrant, so a caller may hold it around several calls). Any thread.
#pragma once

#include "platform/sync/critical_section.h"

#include <cstdint>
#include <span>

namespace zod {

inline constexpr uint32_t PPMVariantG = 'G' - 'A';

// The header word for a model of `maxOrder` (1..16) and `memoryMB` (1..256).
uint32_t PPMHeaderWord(int32_t maxOrder, int32_t memoryMB);

// The critical section that serialises all PPM work of the process.
platform::TCriticalSection& PPMCriticalSection();

// Allocates the model heap of memoryMB x 2^20 bytes, zero-filled, from the
// process heap; a heap of that size already held is kept. Answers false
// when it cannot be allocated or memoryMB is outside 1..256.
bool StartSubAllocator(int32_t memoryMB);
// Frees the model heap.
void StopSubAllocator();

// The model memory of the last PPMCompress or PPMDecompress that got as far
// as allocating it: the heap the parameters or the header word named, and
// how many of its bytes the model was handed and so wrote. The heap comes
// zero-filled from calloc and is not cleared by hand, so the rest of it
// never became resident; a tiny block naming 256 MB touches a few pages.
struct PPMModelUse {
    int64_t heapBytes = 0;
    int64_t touchedBytes = 0;
};
PPMModelUse PPMLastModelUse();

// Compresses `in` into `out` (header included) with a model of order
// `maxOrder` (2..16) and `memoryMB` MB (1..256). Answers the bytes written,
// or 0 when the parameters are out of range, the model memory cannot be
// allocated, or the result does not fit into `out`. Raises nothing.
int32_t PPMCompress(std::span<const uint8_t> in, std::span<uint8_t> out, int32_t memoryMB, int32_t maxOrder);

// Decompresses `in` (header included) into `out`, whose size is the
// expected length. Answers the bytes written, or 0 when the header is not
// of variant G or names an order below 2, the model memory cannot be
// allocated, or the data are corrupt (including data that would decode to
// more than out.size() bytes). Never reads past `in` or writes past `out`.
// Raises nothing.
int32_t PPMDecompress(std::span<const uint8_t> in, std::span<uint8_t> out);

} // namespace zod
