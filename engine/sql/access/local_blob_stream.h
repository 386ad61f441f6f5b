// TZODLocalBLOBStream: the stream the local cursor (local_cursor.h) hands
// out for one BLOB field of its current record, and TZODBlobStreams, the
// list of the streams a cursor has open (the cursor's BLOBStreams).
//
// The stream wraps the table's BLOB stream (table_blob_stream.h: the
// compressed value over a temporary image of its stored bytes), which it
// owns. Read, Seek, GetSize, Write and SetSize pass to it; in read mode
// (bmRead) Write raises 10115 and SetSize 10116 "Cannot write to read only
// stream". Mode is the open mode (bmWrite 0, bmRead 1, bmReadWrite 2);
// FieldNo the table field number. The stream counts as modified once a
// write or size change went through (the table then stores it when the
// cursor closes the stream).
//
// OnClose is the hook of the data set's stream attached to this one (its
// Owner): the cursor calls it just before it frees the stream (CloseBlob,
// FreeBlobs, closing the table), so that the attached stream lets go.
//
// One thread, under the cursor's table lock.
#pragma once

#include "engine/foundation/streams/zod_stream.h"
#include "engine/storage/table/table_blob_stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zod {

class TZODCursor;

class TZODLocalBLOBStream final : public TZODStream {
public:
    TZODLocalBLOBStream(TZODCursor& cursor, std::unique_ptr<TZODTableBLOBStream> inner);
    ~TZODLocalBLOBStream() override;

    int64_t GetSize() override;
    void SetSize(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;

    uint8_t Mode() const { return inner_->Mode(); }
    bool Writable() const { return Mode() != 1; }
    int32_t FieldNo() const { return inner_->FieldNo(); }
    TZODCursor& Cursor() const { return cursor_; }
    // The table's stream, which the table's CloseBLOB takes back.
    TZODTableBLOBStream& Inner() { return *inner_; }

    std::function<void(TZODLocalBLOBStream&)> OnClose;

private:
    TZODCursor& cursor_;
    std::unique_ptr<TZODTableBLOBStream> inner_;
};

// The open BLOB streams of one cursor, in the order they were opened.
class TZODBlobStreams {
public:
    std::vector<std::unique_ptr<TZODLocalBLOBStream>> Items;
};

} // namespace zod
