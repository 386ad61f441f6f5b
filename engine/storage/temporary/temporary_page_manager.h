// TZODTemporaryPageManager: the page manager of temporary tables' indexes
// (and of disk tables' temporary indexes). Pages have 4096 bytes and no
// page header. Pages numbered below MemoryPageLimit (all pages with
// InMemory) live in an owned TZODMemoryPageManager, whose buffers the page
// objects use directly; every other page lives in a temporary file, made
// when the first such page is allocated and removed with the manager. With
// InMemory no file is ever made.
//
// Temporary file layout: page n (n >= MemoryPageLimit) at byte offset
// n x 4096, 4096 bytes of page image; the bytes below MemoryPageLimit x 4096
// are never used. The file grows to 1.5 times the size it needs whenever a
// new page lies beyond its end, so that it is not extended page by page.
//
// Page numbers: in memory, the lowest free number (numbers freed below the
// limit come back); in the file, always PageCount, so file page numbers are
// not reused. PageCount is one more than the highest number handed out.
//
// MemoryPageLimit: by default one tenth of the free memory that the engine
// memory manager reports at creation, divided by 4096; a constructor
// argument sets it instead (tests).
//
// Thread safety: none; the table layer serialises callers.
#pragma once

#include "engine/foundation/arrays/bits_array.h"
#include "engine/foundation/streams/zod_stream.h"
#include "engine/storage/pages/memory_page_manager.h"
#include "engine/storage/pages/page_manager.h"

#include <cstdint>
#include <memory>

namespace zod {

class TZODTemporaryPageManager : public TZODPageManager {
public:
    static constexpr uint16_t TemporaryPageSize = 4096;
    // The memoryPageLimit argument that asks for the limit from free memory.
    static constexpr int32_t MemoryPageLimitFromFreeMemory = -1;

    explicit TZODTemporaryPageManager(bool inMemory, int32_t memoryPageLimit = MemoryPageLimitFromFreeMemory);
    // Frees every page; the temporary file is removed.
    ~TZODTemporaryPageManager() override;

    // Below the limit (or InMemory): the memory pages allocate the page and
    // the page uses their buffer. Otherwise page number PageCount in the
    // file (made now when missing), the page with a zero-filled buffer of
    // its own. Raises the memory pages' errors, platform::EInOutError and
    // 10104 when no temporary file can be made, and the file's errors when
    // it cannot grow; nothing is allocated then.
    void AllocatePage(TZODPage& page) override;
    // Frees page number `pageNo` (its memory page too); a number that is
    // not allocated is ignored.
    void DeallocatePage(int32_t pageNo) override;
    // A memory page: its stored buffer. A file page: a buffer of its own
    // filled from the file; false when the file holds fewer bytes. Raises
    // 10396 "Page allocation not released" for a page not allocated, 30482
    // "Invalid pointer" for a file page without file.
    bool ReadPage(TZODPage& page) override;
    // A memory page through the memory pages; a file page into the file
    // (made now when missing). Raises 10397 "Page allocation not released"
    // for a page not allocated, 10138 (the write message of
    // stream_routines.h) when the file takes fewer bytes.
    void WritePage(TZODPage& page) override;
    // Answers true: nobody else changes these pages.
    bool IsPageCurrent(int32_t sessionID, TZODPage& page) override;

    int32_t PageCount() const { return pageCount_; }
    int32_t MemoryPageLimit() const { return memoryPageLimit_; }
    bool InMemory() const { return inMemory_; }
    bool HasFile() const { return file_ != nullptr; }
    bool IsAllocated(int32_t pageNo) const;
    // Whether page `pageNo` lives in memory rather than in the file.
    bool IsMemoryPage(int32_t pageNo) const { return inMemory_ || pageNo < memoryPageLimit_; }
    const TZODMemoryPageManager& MemoryPages() const { return memoryPages_; }

protected:
    // The temporary file of the pages beyond the limit
    // (CreateTemporaryFile); tests put a stream of theirs in between.
    virtual std::unique_ptr<TZODStream> NewTemporaryFile();

private:
    // Marks `pageNo` allocated, growing UsedBits and PageCount.
    void MarkAllocated(int32_t pageNo);
    TZODStream& File();

    TZODBitsArray usedBits_;
    int32_t pageCount_ = 0;
    std::unique_ptr<TZODStream> file_;
    int32_t memoryPageLimit_ = 0;
    TZODMemoryPageManager memoryPages_;
    bool inMemory_;
};

} // namespace zod
