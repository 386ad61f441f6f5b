// What the free-space manager needs of the disk page manager that owns it:
// the header lock, the two header fields it keeps working copies of, raw
// reads and writes of whole map pages (outside the page cache, outside any
// session, never encrypted), and growing and cutting the file. The disk page
// manager implements it; tests use an in-memory fake. Called only under the
// caller's own serialisation (the database's critical section).
#pragma once

#include <cstdint>
#include <span>

namespace zod {

// The header fields the free-space manager works on.
struct TZODFreeSpaceCounters {
    int32_t LastUsedPageNo = -1; // highest used page, -1 when none is
    int32_t TotalPageCount = 0;  // pages in the file, map pages included

    friend bool operator==(const TZODFreeSpaceCounters&, const TZODFreeSpaceCounters&) = default;
};

class TZODFreeSpacePageStore {
public:
    virtual ~TZODFreeSpacePageStore() = default;

    // One attempt at the file's header lock: true when it is now held. The
    // free-space manager retries as every header lock is retried.
    virtual bool TryLockHeader() = 0;
    // Releases the header lock taken by TryLockHeader; answers whether the
    // release succeeded (the free-space manager does not need the answer).
    virtual bool UnlockHeader() = 0;

    // Re-reads the file header from the file and answers its two fields.
    virtual TZODFreeSpaceCounters ReadHeaderCounters() = 0;
    // Stores both fields in the header and writes the header to the file.
    virtual void WriteHeaderCounters(const TZODFreeSpaceCounters& counters) = 0;

    // Reads page `pageNo` (0 <= pageNo < TotalPageCount) whole, header
    // included, into `page` (PageSize bytes). Raises the page manager's
    // read error.
    virtual void ReadPage(int32_t pageNo, std::span<uint8_t> page) = 0;
    // Writes `page` (PageSize bytes) as page `pageNo` as it is: no version
    // change, no encryption.
    virtual void WritePage(int32_t pageNo, std::span<const uint8_t> page) = 0;

    // A PFS page the last ReadHeaderCounters read whole from the file in
    // checking the counters, handed over once: copies it into `page`
    // (PageSize bytes) and answers its number, so that the caller need not
    // read it again; -1 (and `page` untouched) when there is none. Only the
    // first call after ReadHeaderCounters may answer a page, and the caller
    // makes it at once, before anything else can write the map. The base
    // answers -1.
    virtual int32_t TakeCheckedMapPage(std::span<uint8_t> page) {
        static_cast<void>(page);
        return -1;
    }

    // Appends `pageCount` (> 0) pages to the file, updates the header's
    // TotalPageCount and answers it.
    virtual int32_t GrowFile(int32_t pageCount) = 0;
    // Cuts `pageCount` (> 0) pages off the end of the file, updates the
    // header's TotalPageCount and answers it.
    virtual int32_t CutPages(int32_t pageCount) = 0;
};

} // namespace zod
