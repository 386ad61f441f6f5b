// Reading and writing values in their buffer form. Buffers hold values in
// little-endian order at any alignment, so every access goes through these
// memcpy-based loads and stores. EXTENDED values are the x87 80-bit format
// in 10 bytes. Also the copy of a value into a new engine buffer.
#pragma once

#include "engine/foundation/core/memory_manager.h"
#include "engine/foundation/types/data_types.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace zod {

static_assert(std::endian::native == std::endian::little, "value buffers are little-endian");
static_assert(std::numeric_limits<long double>::digits == 64, "EXTENDED needs the x87 80-bit long double");

template <typename T>
inline T LoadValue(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
inline void StoreValue(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

inline long double LoadExtended(const void* p) {
    long double v = 0;
    std::memcpy(&v, p, 10);
    return v;
}

inline void StoreExtended(void* p, long double v) { std::memcpy(p, &v, 10); }

// Whether `type` is one of the integer types (SHORTINT to LARGEINT, BYTE,
// WORD, CARDINAL); when it is, `value` is the value at `p` widened to 64
// bits, as converting it to LARGEINT would give.
inline bool LoadIntegerValue(const void* p, uint8_t type, int64_t& value) {
    switch (type) {
    case bdtShortInt: value = LoadValue<int8_t>(p); return true;
    case bdtSmallInt: value = LoadValue<int16_t>(p); return true;
    case bdtInteger: value = LoadValue<int32_t>(p); return true;
    case bdtLargeInt: value = LoadValue<int64_t>(p); return true;
    case bdtByte: value = LoadValue<uint8_t>(p); return true;
    case bdtWord: value = LoadValue<uint16_t>(p); return true;
    case bdtCardinal: value = LoadValue<uint32_t>(p); return true;
    default: return false;
    }
}

// Length in characters of the zero-terminated text at `p`, looking at most
// `maxBytes` bytes (-1: no bound).
size_t AnsiTextLength(const void* p, int64_t maxBytes = -1);
size_t WideTextLength(const void* p, int64_t maxBytes = -1);

// A new buffer from the memory manager holding the value at `value` in the
// buffer form of base type `base`: for ANSI text (CHAR, STRING) `value` is
// zero-terminated text and the buffer its length + 1 bytes; for wide text
// likewise in UTF-16; for any other type GetDataBufferSize(base, 0) bytes
// are copied. `dataSize` receives the byte count. 30054 "Cannot copy data
// into new memory" when the copy fails after allocating; 30050 for an
// unknown type.
ZODBuffer CopyValueToNewMemory(uint8_t base, const void* value, int32_t& dataSize);

} // namespace zod
