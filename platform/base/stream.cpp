// TStream and TMemoryStream (see stream.h).
#include "platform/base/stream.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Builds size queries, exact reads and writes, and copying on the virtual Read, Write and Seek,
// and implements those three over a byte vector whose single position serves both reading and
// writing. Seek stops the position at 0 but lets it pass the end, where Read answers 0 and Write
// first extends the vector. The size query here seeks to the end and then back to where it was.
int64_t TStream::GetSize() {
    const int64_t position = Seek(0, soFromCurrent);
    const int64_t size = Seek(0, soFromEnd);
    Seek(position, soFromBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int32_t count) {
    if (count != 0 && Read(buffer, count) != count) throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError();
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    constexpr int32_t kChunk = 61440;
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(count, kChunk)) + 1);
    int64_t left = count;
    while (left > 0) {
        // A copy of 100000 bytes runs as 61440 and then 38560; if the source ends early,
        // EReadError leaves the earlier chunks already written.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(left, kChunk));
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return count;
}

void TMemoryStream::SetSize(int64_t newSize) {
    data_.resize(static_cast<size_t>(std::max<int64_t>(newSize, 0)));
    if (position_ > newSize) position_ = std::max<int64_t>(newSize, 0);
}

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
    const int64_t size = GetSize();
    if (count <= 0 || position_ >= size) return 0;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, size - position_));
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    // After a seek past the end, resize fills the gap with zeros: writing 2 bytes at position 10
    // of a 4-byte stream gives size 12.
    if (position_ + count > GetSize()) data_.resize(static_cast<size_t>(position_ + count));
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, int origin) {
    switch (origin) {
    case soFromBeginning: position_ = offset; break;
    case soFromCurrent: position_ += offset; break;
    case soFromEnd: position_ = GetSize() + offset; break;
    default: break;
    }
    if (position_ < 0) position_ = 0;
    return position_;
}

} // namespace platform
