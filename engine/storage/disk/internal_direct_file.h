// TZODInternalDBDirectAccessFile: an internal file of fixed size whose bytes
// are read and written directly at their places in the database file,
// bypassing the page cache, because they serve as byte-range locks shared by
// all processes (the active sessions file, the table locks files).
//
// Stored form as for every internal file (internal_file_header.h): a chain of
// pages of the file's type linked through NextPageNo, the data areas forming
// one stream that opens with the 10-byte header, whose StoredSize is the
// file's size. Its pages are created under the system session (-2) and reach
// the file when the creator applies that session's changes.
//
// Open loads the chain (PageNos) reading the page headers directly, skipping
// each header's first byte, which another process may hold as the file lock
// (LockFile). A file whose first page ends the chain has the capacity of that
// page, DataSize - 10 bytes, as its size.
//
// The page cache and the direct access are borrowed (both are the disk page
// manager in the engine) and must outlive the file. Thread safety: none;
// processes coordinate through LockFile.
#pragma once

#include "engine/storage/disk/direct_page_access.h"
#include "engine/storage/pages/page_manager.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zod {

class TZODInternalDBDirectAccessFile {
public:
    // A closed file (StartPageNo -1, FileSize 0).
    TZODInternalDBDirectAccessFile(TZODPageManager& pageManager, TZODDirectPageAccess& direct, uint16_t pageType);

    TZODInternalDBDirectAccessFile(const TZODInternalDBDirectAccessFile&) = delete;
    TZODInternalDBDirectAccessFile& operator=(const TZODInternalDBDirectAccessFile&) = delete;

    int32_t StartPageNo() const { return startPageNo_; }
    int32_t FileSize() const { return fileSize_; }
    const std::vector<int32_t>& PageNos() const { return pageNos_; }
    bool IsOpen() const { return startPageNo_ != -1; }

    // Adds the pages a file of `size` bytes needs under session -2 (not
    // encrypted, linked, the first holding the header with StoredSize
    // `size`) and opens the file on them; PageNos stays empty until the file
    // is opened again after the changes were applied. Raises 20157 when the
    // file is open; the page cache's errors.
    void CreateInternalFile(int32_t size);

    // Opens the file at `startPageNo` (unless -1) and loads its chain.
    // Raises 20155 for a page of another type, 20300 for a chain that ends
    // early or loops.
    void Open(int32_t startPageNo);

    // Frees every page of the chain from `startPageNo` (or the open file's
    // when -1) under session -2, reading the headers directly, and closes the
    // file. Raises 20155 and 20300 as Open.
    void DeleteInternalFile(int32_t startPageNo);

    // StoredSize read from the file. Raises 20156 on a closed file.
    int32_t GetSize();

    // Reads up to `out.size()` bytes from `position` (no further than
    // FileSize) and answers how many. Raises 20156 on a closed file, 20159
    // for a position past the end.
    int32_t DirectReadBuffer(std::span<uint8_t> out, int32_t position);
    // Writes `in` at `position` and answers how many bytes went. Raises
    // 20156 on a closed file, 20158 when the bytes pass StoredSize, 20159.
    int32_t DirectWriteBuffer(std::span<const uint8_t> in, int32_t position);

    // The lock of the whole file: the first byte of the first page.
    bool LockFile();
    bool UnlockFile();
    // The lock of the byte at file position `position` (20159 past the end).
    bool LockByte(int32_t position);
    bool UnlockByte(int32_t position);
    bool IsByteLocked(int32_t position);
    // Whether any of `count` bytes from `position` is locked; false when
    // count <= 0.
    bool IsRegionLocked(int32_t position, int32_t count);

private:
    struct Place {
        size_t Index;       // chain index
        int32_t InPage;     // offset within the page, header included
    };
    void CheckOpen(const char* operation) const;
    // The page header of `pageNo` read directly, its type checked; from byte
    // 1 when `skipFirstByte` (byte 0 is then reported as 0).
    std::vector<uint8_t> ReadPageHeader(int32_t pageNo, bool skipFirstByte);
    void LoadChain();
    Place Seek(int32_t position) const;
    template <typename Transfer>
    int32_t TransferBytes(int32_t position, int32_t count, Transfer transfer);

    TZODPageManager& pageManager_;
    TZODDirectPageAccess& direct_;
    int32_t startPageNo_ = -1;
    uint16_t pageType_;
    int32_t fileSize_ = 0;
    std::vector<int32_t> pageNos_;
};

} // namespace zod
