// HeapBuffer: an owned block of the process heap (malloc/realloc/free), the
// kind of buffer the zlib, bzip2 and compression-dispatch routines hand out.
// These buffers deliberately bypass the engine memory manager: the
// compression libraries allocate and resize them themselves.
// Any thread may use its own HeapBuffer; a buffer is not shared.
#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zod {

struct HeapFreeDeleter {
    void operator()(uint8_t* p) const noexcept { std::free(p); }
};
using HeapBuffer = std::unique_ptr<uint8_t, HeapFreeDeleter>;

// A new zero-filled heap block of `size` bytes (at least one byte is
// allocated so that a zero size still yields a distinct block).
// Raises platform::EOutOfMemory when the heap cannot supply it.
inline HeapBuffer AllocHeapBuffer(int64_t size) {
    const size_t bytes = size > 0 ? static_cast<size_t>(size) : 1;
    void* p = std::calloc(bytes, 1);
    if (p == nullptr) throw platform::EOutOfMemory();
    return HeapBuffer(static_cast<uint8_t*>(p));
}

// Resizes `buffer` from `oldSize` to `newSize` bytes, keeping
// min(oldSize, newSize) bytes and zero-filling any grown part.
// Raises platform::EOutOfMemory (the old block is then kept unchanged).
inline void ResizeHeapBuffer(HeapBuffer& buffer, int64_t oldSize, int64_t newSize) {
    const size_t bytes = newSize > 0 ? static_cast<size_t>(newSize) : 1;
    void* p = std::realloc(buffer.get(), bytes);
    if (p == nullptr) throw platform::EOutOfMemory();
    (void)buffer.release();
    buffer.reset(static_cast<uint8_t*>(p));
    if (newSize > oldSize) std::memset(buffer.get() + oldSize, 0, static_cast<size_t>(newSize - oldSize));
}

} // namespace zod
