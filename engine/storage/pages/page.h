// TZODPage: one page in memory, as the page cache hands it to a session,
// and TZODPageController, the small view through which B-tree and other page
// classes reach one page.
//
// A page object belongs to its page manager (TZODPageManager), which creates
// it in GetPage or AddPage and destroys it on eviction, ApplyChanges,
// CancelChanges or its own destruction. Callers only borrow a page between
// GetPage/AddPage and ReleasePage. The buffer holds PageSize bytes: the page
// header (HeaderSize bytes, 40 in database files, 0 in memory and
// temporary pages) followed by the data area. A buffer may be owned by the
// page (allocated from the engine memory manager) or belong to the page
// manager (memory pages use the manager's page buffers directly).
//
// Thread safety: none of its own; the callers of the page manager serialize
// all access (the database's and tables' critical sections).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zod {

class TZODPageManager;
class TZODSortedPageList;

class TZODPage {
public:
    // A page of `pageManager` with PageNo -1, no buffer, OwnsBuffer true,
    // IsDirty false, UseCount 0, ReadFromDisk false, EncryptOnWrite true.
    explicit TZODPage(TZODPageManager* pageManager) noexcept;
    // Frees the buffer when the page owns it.
    ~TZODPage();
    TZODPage(const TZODPage&) = delete;
    TZODPage& operator=(const TZODPage&) = delete;

    TZODPageManager* PageManager() const { return pageManager_; }

    // Page number; -1 until assigned.
    int32_t PageNo() const { return pageNo_; }
    void SetPageNo(int32_t pageNo) { pageNo_ = pageNo; }

    // The page bytes (page header, then data area); nullptr until allocated.
    // BufferSize is PageSize, or more after ResizeBuffer.
    uint8_t* Buffer() const { return buffer_; }
    int32_t BufferSize() const { return bufferSize_; }
    // True when the page frees (and may resize) the buffer; false when the
    // buffer belongs to the page manager.
    bool OwnsBuffer() const { return ownsBuffer_; }

    // The page was changed and must be written. Page classes set it after
    // every change.
    bool IsDirty() const { return isDirty_; }
    void SetIsDirty(bool isDirty) { isDirty_ = isDirty; }

    // Outstanding GetPage/AddPage uses not yet released.
    int32_t UseCount() const { return useCount_; }
    // The list that holds the page: the manager's shared list or one
    // session's changed-pages list; nullptr while the page is in neither
    // (just created, or dropped from the cache while a session still held
    // it; such a page is destroyed on its last release).
    TZODSortedPageList* List() const { return list_; }
    // The session that last took the page.
    int32_t SessionID() const { return sessionID_; }

    // The page was read from storage during the current use; cleared when
    // the use count drops to 0 and by AddPage. Set by ReadPage of the
    // storage managers.
    bool ReadFromDisk() const { return readFromDisk_; }
    void SetReadFromDisk(bool value) { readFromDisk_ = value; }

    // False for pages of internal direct-access files, which are never
    // encrypted; true at creation.
    bool EncryptOnWrite() const { return encryptOnWrite_; }
    void SetEncryptOnWrite(bool value) { encryptOnWrite_ = value; }

    // The stamp of the table state under which `sessionID` last read the
    // page (used by the disk page manager in multi-user mode). Answers false
    // (stamp untouched) when no valid stamp is stored for that session.
    bool GetSessionStamp(int32_t sessionID, int32_t& stamp) const;
    // Stores `stamp` as valid for `sessionID` (entries for sessions between
    // are created not valid). Session ids below -2 are ignored.
    void SetSessionStamp(int32_t sessionID, int32_t stamp);

    // Sizes from the page manager.
    uint16_t HeaderSize() const;
    uint16_t PageSize() const;
    // Buffer + HeaderSize, and PageSize - HeaderSize. Precondition for
    // DataArea: the page has a buffer.
    uint8_t* DataArea() const { return buffer_ + HeaderSize(); }
    int32_t DataSize() const;

    // Writes the default page header into the buffer: Magic "DOVU",
    // PageVersion 0, PageType 0, NextPageNo -1, DataCRC 0, bytes 18..21
    // zero, OwnerTableID -1, the int32 at 26 -1, the int16 at 30 zero.
    // Pages without a page header (HeaderSize 0) are left as they are.
    // Precondition: the page has a buffer.
    void InitHeader();

    // Replaces the buffer by an owned, zero-filled buffer of PageSize bytes
    // from the engine memory manager (an owned buffer held before is freed),
    // then InitHeader. Raises the memory manager's errors (30015, 30004).
    void AllocateBuffer();
    // Releases an owned buffer; forgets a buffer that is not owned. The page
    // then has no buffer and OwnsBuffer is true again.
    void FreeBuffer();
    // Makes the page use `buffer` (PageSize bytes, owned by the page
    // manager) without owning it. An owned buffer held before is freed.
    void UseBuffer(uint8_t* buffer);

    // Grows the buffer to `newSize` bytes for page classes that need working
    // room beyond the page. An owned buffer is reallocated (added bytes are
    // not cleared); a buffer that is not owned is replaced by a new,
    // zero-filled owned buffer of newSize bytes holding a copy of the first
    // PageSize bytes. Raises EZODException 10440 "Invalid page buffer. Buffer
    // is Nil" without buffer, 10441 "Invalid page modification" when newSize
    // is below PageSize; the memory manager's errors when memory runs out
    // (the page keeps its buffer).
    void ResizeBuffer(int32_t newSize);

    // Re-reads the page when another process changed it in storage; only
    // disk pages in multi-user mode do anything (the page manager's
    // RefreshPageIfChanged decides).
    void RefreshIfChanged();

    // Fields of the page header (little-endian at their offsets).
    // Precondition: the page has a buffer and a page header (HeaderSize 40).
    int32_t PageVersion() const;
    void SetPageVersion(int32_t version);
    uint16_t PageType() const;
    void SetPageType(uint16_t pageType);
    int32_t NextPageNo() const;
    void SetNextPageNo(int32_t pageNo);

private:
    friend class TZODPageManager;
    friend class TZODSortedPageList;

    struct SessionStamp {
        int32_t stamp = 0;
        bool valid = false;
    };

    void ReleaseOwnedBuffer() noexcept;
    std::span<uint8_t> HeaderBytes() const;

    // What the page cache reads on every take and release comes first, so
    // that it shares few cache lines: the hash-index link and the number it
    // is searched by, the use state, the holding list and its use-order
    // links, the buffer.
    TZODPage* hashNext_ = nullptr; // next page of the same bucket of the list's hash index
    int32_t pageNo_ = -1;
    int32_t useCount_ = 0;
    int32_t sessionID_ = -1;
    bool isDirty_ = false;
    bool ownsBuffer_ = true;
    bool readFromDisk_ = false;
    bool encryptOnWrite_ = true;
    TZODSortedPageList* list_ = nullptr;
    // Links and stamp of the holding list's use order (least recent first).
    TZODPage* usePrev_ = nullptr;
    TZODPage* useNext_ = nullptr;
    int64_t useStamp_ = 0;
    uint8_t* buffer_ = nullptr;
    TZODPageManager* pageManager_;
    int32_t bufferSize_ = 0;
    std::vector<SessionStamp> sessionStamps_; // indexed by SessionID + 2
};

// A view of one page, without virtual operations: B-tree pages and other
// page classes derive from it and reach their page through it. The view
// does not own the page. Preconditions: a page is set before any forwarding
// call, and it has a buffer for DataArea.
class TZODPageController {
public:
    TZODPageController() = default;
    explicit TZODPageController(TZODPage* page) : page_(page) {}

    TZODPage* Page() const { return page_; }
    void SetPage(TZODPage* page) { page_ = page; }

    int32_t PageNo() const { return page_->PageNo(); }
    void SetPageNo(int32_t pageNo) { page_->SetPageNo(pageNo); }
    uint16_t PageSize() const { return page_->PageSize(); }
    void SetIsDirty(bool isDirty) { page_->SetIsDirty(isDirty); }
    uint8_t* DataArea() const { return page_->DataArea(); }
    int32_t DataSize() const { return page_->DataSize(); }
    // TZODPage::ResizeBuffer, with its errors. DataArea moves afterwards.
    void ResizeBuffer(int32_t newSize) { page_->ResizeBuffer(newSize); }

protected:
    TZODPage* page_ = nullptr;
};

} // namespace zod
