// Value buffer helpers (see value_buffer.h).
#include "engine/foundation/types/value_buffer.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/types_errors.h"

#include <algorithm>
#include <cstring>

namespace zod {

// A negative bound relies on the terminator being present; with a bound, no byte at or beyond
// maxBytes is read.
size_t AnsiTextLength(const void* p, int64_t maxBytes) {
    // Every text field read and written passes here. Short texts end within
    // the first bytes; past them memchr looks at many bytes at a time.
    const auto* s = static_cast<const char*>(p);
    if (maxBytes < 0) return std::strlen(s);
    const auto limit = static_cast<size_t>(maxBytes);
    // The loop checks at most four bytes. With maxBytes 3 it covers the whole field, and the next
    // test returns 3 without calling memchr.
    const size_t head = std::min<size_t>(limit, 4);
    for (size_t n = 0; n < head; ++n)
        if (s[n] == '\0') return n;
    if (head == limit) return limit;
    const void* end = std::memchr(s + head, 0, limit - head);
    // Finding no terminator is a normal result: the text fills its field, and the bound is its
    // length.
    return end == nullptr ? limit : static_cast<size_t>(static_cast<const char*>(end) - s);
}

// A character counts only when both of its bytes lie within the bound, so 5 bytes give at most 2
// characters. Reading byte by byte lets p have any alignment.
size_t WideTextLength(const void* p, int64_t maxBytes) {
    const auto* s = static_cast<const uint8_t*>(p);
    size_t n = 0;
    while ((maxBytes < 0 || static_cast<int64_t>(n * 2 + 1) < maxBytes) && (s[n * 2] != 0 || s[n * 2 + 1] != 0)) ++n;
    return n;
}

ZODBuffer CopyValueToNewMemory(uint8_t base, const void* value, int32_t& dataSize) {
    int32_t size;
    if (base == bdtChar || base == bdtString)
        size = GetDataBufferSize(base, static_cast<int32_t>(AnsiTextLength(value)));
    else if (base == bdtWideChar || base == bdtWideString)
        size = GetDataBufferSize(base, static_cast<int32_t>(WideTextLength(value)));
    else
        size = GetDataBufferSize(base, 0);
    // The buffer owns the memory before the null check, so the exception releases it.
    ZODBuffer buffer(static_cast<uint8_t*>(MemoryManager().GetMem(size)));
    if (!value) throw EZODException(kErrCopyValueFailed, "Cannot copy data into new memory");
    std::memcpy(buffer.get(), value, static_cast<size_t>(size));
    // Set only once the copy is done; a throw leaves the caller's size unchanged.
    dataSize = size;
    return buffer;
}

} // namespace zod
