// TMemoryBlobStream: a BLOB stream that a data set can hand out from
// CreateBlobStream when it keeps BLOB contents in memory. It opens with the
// field's content (bmRead, bmReadWrite) or empty (bmWrite), and after any
// write or size change gives the content back through the data set's
// commit routine when flushed or destroyed, then marks the field Modified
// and sends the field-change signal. One thread; lives no longer than the
// record it was opened on.
#pragma once

#include "platform/base/stream.h"
#include "platform/dataset/binary_fields.h"
#include "platform/dataset/dataset_types.h"

#include <functional>
#include <span>
#include <vector>

namespace platform {

class TMemoryBlobStream : public TStream {
public:
    using TCommit = std::function<void(std::span<const uint8_t> content)>;

    TMemoryBlobStream(TBlobField& field, TBlobStreamMode mode, std::vector<uint8_t> content, TCommit commit);
    // Flushes; a failure there is dropped (a destructor cannot raise): call
    // Flush first to see it.
    ~TMemoryBlobStream() override;

    int64_t GetSize() override { return static_cast<int64_t>(data_.size()); }
    // Raise EStreamError "Cannot write to a read-only BLOB stream" in
    // bmRead mode.
    void SetSize(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;

    // Hands a changed content to the commit routine once.
    void Flush();

private:
    void CheckWritable() const;

    TBlobField& field_;
    TBlobStreamMode mode_;
    std::vector<uint8_t> data_;
    TCommit commit_;
    int64_t position_ = 0;
    bool modified_ = false;
};

} // namespace platform
