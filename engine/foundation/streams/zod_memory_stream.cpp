// TZODMemoryStream (see zod_memory_stream.h).
#include "engine/foundation/streams/zod_memory_stream.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"

#include <algorithm>
#include <cstring>

namespace zod {
namespace {

// Sizes and positions are stored as int32_t, but the limit is 64-bit so that the sums and
// doublings checked against it cannot wrap first.
constexpr int64_t kMaxSize = INT32_MAX;

} // namespace

TZODMemoryStream::TZODMemoryStream(int32_t capacity) {
    if (capacity != 0) {
        memory_.reset(static_cast<uint8_t*>(MemoryManager().GetMem(capacity)));
        capacity_ = capacity;
    }
}

TZODMemoryStream::TZODMemoryStream(ZODBuffer buffer) : memory_(std::move(buffer)) {
    size_ = capacity_ = static_cast<int32_t>(MemoryManager().GetMemSize(memory_.get()));
}

// The first block is allocated at the exact size, a later growth at twice the size asked for: from
// a stream without memory, writes of 100 and then 50 bytes give capacities of 100 and 300. size_
// changes last, so a failed allocation leaves it as it was.
void TZODMemoryStream::Resize(int64_t newSize) {
    if (newSize > kMaxSize) throw EZODException::CreateFmt(kErrGetMemFailed, "GetMem error: %s", "Out of memory");
    if (!memory_) {
        memory_.reset(static_cast<uint8_t*>(MemoryManager().GetMem(newSize)));
        capacity_ = static_cast<int32_t>(newSize);
    } else if (capacity_ < newSize) {
        const int64_t capacity = std::min(newSize * 2, kMaxSize);
        // memory_ gives up the block because ReallocMem may replace it through p; both outcomes
        // hand p back, so the block has one owner again.
        void* p = memory_.release();
        try {
            MemoryManager().ReallocMem(p, false, capacity);
        } catch (...) {
            memory_.reset(static_cast<uint8_t*>(p)); // the old block is kept on failure
            throw;
        }
        memory_.reset(static_cast<uint8_t*>(p));
        capacity_ = static_cast<int32_t>(capacity);
    }
    size_ = static_cast<int32_t>(newSize);
}

void TZODMemoryStream::SetSize(int64_t newSize) {
    if (newSize > 0) {
        const int32_t oldSize = size_;
        Resize(newSize);
        // Bytes that become part of the stream are zeros, never left-overs of
        // the heap or of an earlier, longer content.
        if (size_ > oldSize) std::memset(memory_.get() + oldSize, 0, static_cast<size_t>(size_ - oldSize));
    } else {
        memory_.reset();
        size_ = capacity_ = 0;
    }
    if (position_ > size_) position_ = size_;
}

int32_t TZODMemoryStream::Read(void* buffer, int32_t count) {
    // Seek may leave the position past the end; without this test the remaining length would go
    // negative and turn huge as the memcpy size.
    if (count < 1 || position_ >= size_) return 0;
    const int32_t n = std::min(count, size_ - position_);
    std::memcpy(buffer, memory_.get() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t TZODMemoryStream::Write(const void* buffer, int32_t count) {
    if (count < 1) return 0;
    const int64_t end = int64_t{position_} + count;
    if (end > kMaxSize) return 0;
    if (end > size_) {
        const int32_t oldSize = size_;
        Resize(end);
        // Resize does not clear new bytes. With size 10, position 20 and count 5, bytes 10 to 19
        // are zeroed here and the size becomes 25.
        if (position_ > oldSize) std::memset(memory_.get() + oldSize, 0, static_cast<size_t>(position_ - oldSize));
    }
    std::memcpy(memory_.get() + position_, buffer, static_cast<size_t>(count));
    position_ = static_cast<int32_t>(end);
    return count;
}

int64_t TZODMemoryStream::Seek(int64_t offset, int origin) {
    int64_t base;
    switch (origin) {
    case platform::soFromBeginning: base = 0; break;
    case platform::soFromCurrent: base = position_; break;
    case platform::soFromEnd: base = size_; break;
    default: return position_;
    }
    // Offsets near the int64 limits cannot reach a valid position anyway.
    if (offset < -kMaxSize || offset > kMaxSize) return position_;
    const int64_t target = base + offset;
    // A refused target leaves the position alone: at size 10, soFromEnd with -3 moves to 7, while
    // -11 gives a target of -1 and changes nothing.
    if (target >= 0 && target <= kMaxSize) position_ = static_cast<int32_t>(target);
    return position_;
}

} // namespace zod
