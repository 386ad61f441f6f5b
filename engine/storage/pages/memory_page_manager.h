// TZODMemoryPageManager: a page manager whose pages are plain memory
// buffers, for the indexes of memory tables and the in-memory part of the
// temporary page manager. Pages have 4096 bytes and no page header.
//
// Page objects use the manager's buffers directly (OwnsBuffer false), so a
// change to a page is a change to the stored page at once: memory tables
// keep no before-images, and ApplyChanges only copies pages whose buffer
// was replaced by ResizeBuffer back into the store. Nothing is written to
// any file.
//
// Stream form (SaveToStream / LoadFromStream), little-endian, no padding:
//   offset 0   int32   Capacity (page numbers covered by UsedBits)
//   offset 4   int32   MaxPageNo (highest page number handed out)
//   offset 8   int32   GrowBy
//   offset 12  uint16  page size (4096)
//   offset 14  uint16  page header size (0)
//   offset 16  int32   allocated page count
//   offset 20  UsedBits in the stream form of TZODBitsArray
//              (int32 bit count, int32 set-bit count, ceil(bits/8) bytes)
//   then       Capacity page buffers of page size bytes each
//
// Thread safety: none; the memory database's lock serializes callers.
#pragma once

#include "engine/foundation/arrays/bits_array.h"
#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/pages/page_manager.h"

#include <cstdint>
#include <vector>

namespace zod {

class TZODMemoryPageManager : public TZODPageManager {
public:
    static constexpr uint16_t MemoryPageSize = 4096;
    static constexpr int32_t DefaultGrowBy = 50;
    // The largest GrowBy a stream form may carry: one growth then adds at
    // most 4 MB of pages.
    static constexpr int32_t MaxGrowBy = 1024;

    // Page size 4096, header size 0, data size 4096, GrowBy 50, no pages.
    TZODMemoryPageManager();
    // Frees every page buffer; page objects still cached only point at them
    // and never touch them again.
    ~TZODMemoryPageManager() override;

    // Allocates the lowest free page number (MaxPageNo + 1 when all are
    // taken, 0 for an empty manager), growing Capacity and the bit array by
    // GrowBy when the number reaches Capacity, and makes `page` use that
    // page's buffer (zero-filled when new) without owning it.
    // Raises EZODException 20083 "Invalid page number" when Capacity would
    // pass INT32_MAX, 20037 "Page allocation not released" when the
    // number found is already marked allocated; the memory manager's errors.
    void AllocatePage(TZODPage& page) override;

    // Answers true: cached pages use the stored buffers themselves (or hold
    // this process's own change), so there is nothing to check them against.
    // Spares the refresh calls on every take with checkCurrent.
    bool IsPageCurrent(int32_t sessionID, TZODPage& page) override;

    // Marks `pageNo` free and lowers the allocated count; the buffer stays.
    // A number that is not allocated is ignored.
    void DeallocatePage(int32_t pageNo) override;

    // Makes `page` use the stored buffer of its number (an owned buffer is
    // freed); answers true. Raises EZODException 10392 "Page allocation not
    // released" for a page number that is not allocated.
    bool ReadPage(TZODPage& page) override;

    // Copies an owned buffer's first 4096 bytes into the stored page; a page
    // using the stored buffer needs nothing. Raises EZODException 10393
    // "Page allocation not released" for a page number not allocated.
    void WritePage(TZODPage& page) override;

    // Writes the stream form (layout above) at the stream's position. Short
    // writes raise EZODException 10362 .. 10367 (the six numbers), the bit
    // array's codes, 10368 (pages), with the write message of
    // stream_routines.h.
    void SaveToStream(platform::TStream& stream) override;

    // Replaces all pages by the stream form read at the stream's position;
    // cached page objects of the old pages are dropped. Raises
    // EZODException 20090 "Some session pages not released" while a page is
    // in use or a session has changes pending (nothing is read then); short
    // reads raise 10369 .. 10374 (the six numbers), the bit array's codes,
    // 10375 (pages) with the read message of stream_routines.h; a stream
    // whose numbers do not fit together (negative capacity, a page size other
    // than 4096, MaxPageNo not below a non-zero Capacity or not 0 with
    // Capacity 0, a bit array other than Capacity bits long or with a set-bit
    // count other than the allocated page count) raises 10375 "Invalid
    // memory pages stream", as does a Capacity whose pages the stream does
    // not hold (checked before any page is allocated) and a GrowBy outside
    // 1 .. MaxGrowBy. After a failure the manager is empty.
    void LoadFromStream(platform::TStream& stream) override;

    int32_t Capacity() const { return capacity_; }
    int32_t GrowBy() const { return growBy_; }
    int32_t MaxPageNo() const { return maxPageNo_; }
    const TZODBitsArray& UsedBits() const { return usedBits_; }
    // Whether page number `pageNo` is allocated.
    bool IsAllocated(int32_t pageNo) const;
    // The stored buffer of `pageNo` (0 <= pageNo < page buffer count).
    uint8_t* PageBuffer(int32_t pageNo) const { return pages_[static_cast<size_t>(pageNo)].get(); }
    int32_t PageBufferCount() const { return static_cast<int32_t>(pages_.size()); }

private:
    void FreeAllPages();

    TZODBitsArray usedBits_;
    int32_t capacity_ = 0;
    int32_t growBy_ = DefaultGrowBy;
    int32_t maxPageNo_ = 0;
    std::vector<ZODBuffer> pages_;
};

} // namespace zod
