// TZODDiskReadBatch (see disk_read_batch.h).
#include "engine/storage/disk/disk_read_batch.h"

namespace zod {

void TZODDiskReadBatch::Clear() {
    active_ = false;
    cursor_ = nullptr;
    next_ = 0;
    restriction_ = 0;
    sieve_ = nullptr;
    skipped_ = 0;
    stopped_ = false;
    ids_.clear();
    bytes_.clear();
}

void TZODDiskReadBatch::Begin(const void* cursor, int32_t sessionID, uint64_t epoch, const CommitStamp& stamp,
                              const TZODRecordID& after, int32_t indexID, int32_t recordSize,
                              uint64_t restriction) {
    Clear();
    restriction_ = restriction;
    cursor_ = cursor;
    sessionID_ = sessionID;
    epoch_ = epoch;
    stamp_ = stamp;
    position_ = after;
    indexID_ = indexID;
    recordSize_ = recordSize;
    active_ = recordSize > 0;
}

void TZODDiskReadBatch::Add(const TZODRecordID& id, const uint8_t* bytes) {
    if (sieve_) {
        switch (sieve_(bytes)) {
        case Offer::Keep: break;
        case Offer::Skip: ++skipped_; return;
        case Offer::Stop: stopped_ = true; return;
        }
    }
    ids_.push_back(id);
    bytes_.insert(bytes_.end(), bytes, bytes + recordSize_);
}

bool TZODDiskReadBatch::Full() const {
    return !active_ || stopped_ || skipped_ >= kMaxSkipped || static_cast<int32_t>(ids_.size()) >= kMaxRecords ||
           static_cast<int64_t>(bytes_.size()) + recordSize_ > kMaxBytes;
}

bool TZODDiskReadBatch::Serves(const void* cursor, int32_t sessionID, uint64_t epoch, const TZODRecordID& at,
                               int32_t indexID, uint64_t restriction) const {
    return active_ && next_ < ids_.size() && cursor == cursor_ && sessionID == sessionID_ && epoch == epoch_ &&
           at == position_ && indexID == indexID_ && restriction == restriction_;
}

bool TZODDiskReadBatch::ServesCurrent(const void* cursor, int32_t sessionID, uint64_t epoch,
                                      const TZODRecordID& at) const {
    return active_ && next_ < ids_.size() && cursor == cursor_ && sessionID == sessionID_ && epoch == epoch_ &&
           ids_[next_] == at;
}

const uint8_t* TZODDiskReadBatch::Take(TZODRecordID& id) {
    id = ids_[next_];
    position_ = id;
    const uint8_t* bytes = bytes_.data() + next_ * static_cast<size_t>(recordSize_);
    ++next_;
    return bytes;
}

} // namespace zod
