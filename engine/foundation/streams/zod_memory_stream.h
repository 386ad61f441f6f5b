// TZODMemoryStream: an engine stream over one block of the engine memory
// manager, which it owns. Growing doubles the capacity relative to the size
// asked for, so appending in small writes costs a logarithmic number of
// reallocations. Sizes and positions are signed 32-bit: a memory stream
// holds at most 2147483647 bytes. One thread uses a stream at a time.
#pragma once

#include "engine/foundation/core/memory_manager.h"
#include "engine/foundation/streams/zod_stream.h"

#include <cstdint>

namespace zod {

class TZODMemoryStream : public TZODStream {
public:
    // An empty stream without memory.
    TZODMemoryStream() = default;

    // An empty stream with room for `capacity` bytes (allocated, not
    // cleared). Raises the memory manager's errors (30015, 30004; 30286
    // never: a capacity of 0 allocates nothing).
    explicit TZODMemoryStream(int32_t capacity);

    // A stream that takes over `buffer`: its size and capacity are the
    // block's size as the memory manager records it; the position is 0.
    // A null buffer gives an empty stream.
    explicit TZODMemoryStream(ZODBuffer buffer);

    int64_t GetSize() override { return size_; }

    // `newSize` above 0: the size becomes `newSize`; when that exceeds the
    // capacity, the block grows to 2 x newSize (at most 2147483647),
    // keeping its bytes. Bytes between the old and the new size read as
    // zeros. 0 or below: the memory is freed. The position is lowered to the
    // size when it lay beyond.
    // Raises the memory manager's errors (30014 for a failed reallocation,
    // which leaves the stream as it was), or 30015 "GetMem error: Out of
    // memory" for a size above 2147483647.
    void SetSize(int64_t newSize) override;

    // Copies min(count, size - position) bytes from the position and
    // advances; 0 at or past the end or for a count below 1.
    int32_t Read(void* buffer, int32_t count) override;

    // Copies `count` bytes to the position, growing the stream (SetSize)
    // when they reach past its end, and advances; answers `count`. A gap
    // between the old end and the position reads as zeros. Answers 0 for a
    // count below 1 or when the end would pass 2147483647 bytes.
    int32_t Write(const void* buffer, int32_t count) override;

    // Moves to `offset` from the start, the position or the size; answers
    // the new position. Positions beyond the size are allowed; a target
    // below 0 or above 2147483647, or an unknown origin, leaves the position
    // where it was (callers checking the answer see the refusal).
    int64_t Seek(int64_t offset, int origin) override;

    // Size and position become 0 while the block stays for the writes that
    // follow (SetSize(0) frees it): a stream emptied to be filled again
    // takes no new memory. What is written or grown into afterwards reads
    // as Write and SetSize make it (zeros in a gap), never as the block's
    // earlier content.
    void Empty() {
        size_ = 0;
        position_ = 0;
    }
    uint8_t* Memory() { return memory_.get(); }
    const uint8_t* Memory() const { return memory_.get(); }
    int32_t Capacity() const { return capacity_; }

private:
    // Makes the size `newSize` (> 0), reallocating when the capacity is
    // short, without touching the bytes beyond the old size.
    void Resize(int64_t newSize);

    ZODBuffer memory_;
    int32_t size_ = 0;
    int32_t capacity_ = 0;
    int32_t position_ = 0;
};

} // namespace zod
