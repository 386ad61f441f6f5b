// The in-memory BLOB stream.
#include "platform/dataset/memory_blob_stream.h"

#include "platform/dataset/data_set.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Lets a caller read and edit BLOB bytes in a private buffer and hands them to the commit routine
// if they were changed. Write and SetSize mark the buffer modified, and Flush, also run by the
// destructor, acts only on that mark. The field must therefore outlive a modified stream.
TMemoryBlobStream::TMemoryBlobStream(TBlobField& field, TBlobStreamMode mode, std::vector<uint8_t> content,
                                     TCommit commit)
    : field_(field), mode_(mode), data_(std::move(content)), commit_(std::move(commit)) {
    // Dropping non-empty content already counts as a change, so a stream opened with bmWrite and
    // closed unused still commits an empty BLOB.
    if (mode_ == bmWrite) {
        // Writing starts from nothing: the old content is replaced.
        modified_ = !data_.empty();
        data_.clear();
    }
}

TMemoryBlobStream::~TMemoryBlobStream() {
    try {
        Flush();
    } catch (...) {
        // Reported by an explicit Flush only.
    }
}

void TMemoryBlobStream::CheckWritable() const {
    if (mode_ == bmRead) throw EStreamError("Cannot write to a read-only BLOB stream");
}

void TMemoryBlobStream::SetSize(int64_t newSize) {
    CheckWritable();
    if (newSize < 0) newSize = 0;
    // Growth is filled with zero bytes.
    data_.resize(static_cast<size_t>(newSize));
    position_ = std::min(position_, newSize);
    modified_ = true;
}

int32_t TMemoryBlobStream::Read(void* buffer, int32_t count) {
    if (count <= 0 || position_ >= GetSize()) return 0;
    const int64_t n = std::min<int64_t>(count, GetSize() - position_);
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return static_cast<int32_t>(n);
}

int32_t TMemoryBlobStream::Write(const void* buffer, int32_t count) {
    CheckWritable();
    if (count <= 0) return 0;
    const int64_t end = position_ + count;
    // After a Seek beyond the end the gap becomes zeros: size 3, position 5 and 2 bytes give size
    // 7, with bytes 3 and 4 zero.
    if (end > GetSize()) data_.resize(static_cast<size_t>(end));
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    modified_ = true;
    return count;
}

int64_t TMemoryBlobStream::Seek(int64_t offset, int origin) {
    int64_t base = 0;
    if (origin == soFromCurrent) base = position_;
    if (origin == soFromEnd) base = GetSize();
    // A target before the start becomes 0; one past the end is kept.
    position_ = std::max<int64_t>(0, base + offset);
    return position_;
}

void TMemoryBlobStream::Flush() {
    if (!modified_) return;
    // Cleared ahead of the commit, so if that raises, the destructor does not run it a second
    // time.
    modified_ = false;
    if (commit_) commit_(data_);
    field_.SetModified(true);
    if (field_.DataSet() != nullptr) field_.DataSet()->DataEvent(deFieldChange, reinterpret_cast<intptr_t>(&field_));
}

} // namespace platform
