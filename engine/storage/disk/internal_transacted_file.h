// TZODInternalDBTransactedAccessFile: a byte stream kept inside the database
// file as a chain of pages, read and written through the page cache under a
// session, so that its changes stay private to that session until the
// session's changes are applied (and vanish when they are cancelled). The
// system directory, the table list and each table's metadata and header
// files are such files.
//
// Stored form: every page of the file carries the file's page type; the pages
// are linked through the page header's NextPageNo, the last one holding -1.
// The data areas of the pages, in chain order, form one stream that opens
// with the 10-byte internal file header (internal_file_header.h): StoredSize
// (bytes after the header as stored), UncompressedSize and Compression
// (0 none, 1 ZLIB, 2 BZIP, 3 PPM; the whole content is compressed at once).
// A file of s stored bytes holds exactly ceil((s + 10) / DataSize) pages:
// writing a shorter content frees the pages past its end, writing a longer
// one appends pages after the last one.
//
// The page manager is borrowed and must outlive the file; its pages must have
// the 40-byte page header (the chain lives in it). Walks of the chain never
// follow more links than the file needs and refuse a chain that comes back
// to one of its pages, so a damaged chain gives an engine error, not a hang;
// a page of another type is refused (20081), also when the cache holds it.
//
// Thread safety: none; callers serialize access like every page cache use.
#pragma once

#include "engine/storage/pages/page_manager.h"

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

namespace zod {

class TZODInternalDBTransactedAccessFile {
public:
    // What the first page's internal file header says.
    struct SizeInfo {
        int32_t StoredSize = 0;
        int32_t UncompressedSize = 0;
        uint8_t Compression = 0;
        // Whether the first page was read from storage during this call.
        bool ReadFromDisk = false;
    };

    // A closed file (StartPageNo -1) whose pages have type `pageType`, kept
    // in `pageManager` (not owned; must outlive the file).
    TZODInternalDBTransactedAccessFile(TZODPageManager& pageManager, uint16_t pageType);

    TZODInternalDBTransactedAccessFile(const TZODInternalDBTransactedAccessFile&) = delete;
    TZODInternalDBTransactedAccessFile& operator=(const TZODInternalDBTransactedAccessFile&) = delete;

    int32_t StartPageNo() const { return startPageNo_; }
    uint16_t PageType() const { return pageType_; }
    bool IsOpen() const { return startPageNo_ != -1; }

    // Adds the first page for `sessionID`, writes the empty internal file
    // header (10, 0, 0, 0) into it and opens the file on it.
    // Raises 30383 when the file is already open; the page cache's errors.
    void CreateInternalFile(int32_t sessionID);

    // Opens the file whose first page is `startPageNo`; -1 leaves the file
    // as it is.
    void Open(int32_t startPageNo);

    // Opens `startPageNo` (unless -1), then frees every page of the chain
    // for `sessionID` (each page is taken first, so its type is checked) and
    // closes the file. Raises 20300 for a chain that loops.
    void DeleteInternalFile(int32_t sessionID, int32_t startPageNo);

    // The first page's internal file header. Raises 30389 on a closed file.
    SizeInfo GetSize(int32_t sessionID, bool checkCurrent);
    int32_t GetUncompressedSize(int32_t sessionID);

    // Makes the chain hold exactly the pages `storedSize` bytes need (pages
    // appended or the ones past the end freed) and stores the header fields.
    // Raises 30389 on a closed file, 20300 for a broken chain.
    void SetSize(int32_t sessionID, int32_t storedSize, uint8_t compression, int32_t uncompressedSize);

    // Reads the first `out.size()` bytes of the (uncompressed) content.
    // Raises 30389 on a closed file; 30387 when the content is shorter;
    // 30388 when the chain holds fewer bytes than the header says; 20189
    // when a compressed content cannot be decompressed to its size; 20300
    // for a chain that loops.
    void ReadFile(int32_t sessionID, std::span<uint8_t> out, bool checkCurrent);

    // The whole (uncompressed) content, UncompressedSize bytes. Sizes come
    // from the file's own header, which may be damaged: the stored bytes are
    // gathered page by page as the chain is walked, so that no buffer grows
    // past what the chain holds, and a header that claims more raises 30388
    // as soon as the chain ends (a negative size too). Raises 30389 on a
    // closed file; 20189 when a compressed content cannot be decompressed to
    // its size; 20300 for a chain that loops.
    std::vector<uint8_t> ReadContent(int32_t sessionID, bool checkCurrent);
    // ReadContent into `out` (its earlier contents replaced, its capacity
    // kept): a content that fits the first page uncompressed is copied
    // from that page, taken once, without a walk of the chain; any other
    // content goes through ReadContent. Raises what ReadContent raises.
    void ReadContentInto(int32_t sessionID, bool checkCurrent, std::vector<uint8_t>& out);

    // Replaces the content by `data`, compressed with `compression` at
    // `compressionLevel` when compression is not 0 (an empty content is
    // stored uncompressed: there is nothing to compress). Raises 30389 on a
    // closed file; 20187 when compression fails (an unknown algorithm
    // included); 20300 for a broken chain.
    void WriteFile(int32_t sessionID, std::span<const uint8_t> data, uint8_t compressionLevel, uint8_t compression);

    // The page number of chain index `index` (0 = StartPageNo). Raises 20300
    // when the chain ends or loops before it.
    int32_t GetPageNoAt(int32_t sessionID, int32_t index);

    // Repairs a damaged first page: with the page cache's checks off, gives
    // it a fresh page header of the file's type and an empty internal file
    // header. The page is not set dirty: the WriteFile that follows writes
    // it. Raises 20301 on a closed file.
    void Reinitialize(int32_t sessionID);

private:
    void CheckOpen(const char* operation) const;
    // Takes page `pageNo` of the file for `sessionID`.
    TZODPage* TakePage(int32_t sessionID, int32_t pageNo, bool checkCurrent);
    // Frees `pageNo` and every page after it for `sessionID`; `visited`
    // holds the pages met before (kept), and a page met twice raises 20300.
    void FreeChainFrom(int32_t sessionID, int32_t pageNo, int32_t linksBefore, std::unordered_set<int32_t>& visited);
    int32_t PagesFor(int32_t storedSize) const;
    // WriteFile of `stored` bytes (the content as stored) when they fit the
    // first page and the chain has no other page: the page is taken once
    // and gets the header fields and the bytes (a table's header record,
    // written after every row change, is such a file). Answers false,
    // leaving everything as it was, for any other chain or size.
    bool WriteFirstPageOnly(int32_t sessionID, std::span<const uint8_t> stored, uint8_t compression,
                            int32_t uncompressedSize);
    // Hands the first `wanted` stored bytes (those after the header) to
    // `take(bytes, count, at)` page by page, `at` counting from 0; answers
    // how many bytes the chain held, at most `wanted`. Raises 20300 for a
    // chain that loops.
    template <typename Take>
    int64_t WalkStoredBytes(int32_t sessionID, int64_t wanted, bool checkCurrent, Take take);
    // The stored bytes of a compressed content, decompressed to
    // `uncompressedSize` bytes (20189 otherwise).
    static std::vector<uint8_t> Decompress(uint8_t compression, std::span<const uint8_t> stored,
                                           int32_t uncompressedSize);

    TZODPageManager& pageManager_;
    int32_t startPageNo_ = -1;
    uint16_t pageType_;
};

} // namespace zod
