// The transacted internal file: a byte stream in a chain of pages of the page
// cache (see internal_transacted_file.h).
#include "engine/storage/disk/internal_transacted_file.h"

#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/format/file_format_constants.h"
#include "engine/storage/format/internal_file_header.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zod {

namespace {

// One use of a page, ended when the holder goes.
class HeldPage {
public:
    // Takes over a use the caller has already obtained from AddPage or TakePage; it does not start
    // one itself. A null page is allowed and makes an empty holder, which SetSize fills later by
    // move assignment.
    HeldPage(TZODPageManager& pageManager, TZODPage* page) : pageManager_(&pageManager), page_(page) {}
    ~HeldPage() { Release(); }
    // The source is left empty, so one use of a page is released once, by whichever holder has it
    // last.
    HeldPage(HeldPage&& other) noexcept
        : pageManager_(other.pageManager_), page_(std::exchange(other.page_, nullptr)) {}
    HeldPage& operator=(HeldPage&& other) noexcept {
        // Without this test a self-assignment would release the page and leave the holder empty.
        if (this != &other) {
            Release();
            pageManager_ = other.pageManager_;
            page_ = std::exchange(other.page_, nullptr);
        }
        return *this;
    }
    HeldPage(const HeldPage&) = delete;
    HeldPage& operator=(const HeldPage&) = delete;

    TZODPage* operator->() const { return page_; }
    TZODPage* get() const { return page_; }
    void Release() noexcept {
        // ReleasePage raises only when memory runs out; a page left in use
        // then is reported by ApplyChanges or CancelChanges.
        try {
            if (page_ != nullptr) pageManager_->ReleasePage(page_);
        } catch (...) {
        }
        // Cleared even when the release failed, so a later Release or the destructor does not try
        // the same page again.
        page_ = nullptr;
    }

private:
    TZODPageManager* pageManager_;
    TZODPage* page_;
};

// Turns the page cache's checks off for its lifetime.
class NoChecksScope {
public:
    // The setting is saved before it is changed and put back by the destructor, so scopes may nest
    // and an exception also restores it.
    explicit NoChecksScope(TZODPageManager& pageManager) : pageManager_(pageManager), saved_(pageManager.NoChecks()) {
        pageManager_.SetNoChecks(true);
    }
    ~NoChecksScope() { pageManager_.SetNoChecks(saved_); }
    NoChecksScope(const NoChecksScope&) = delete;
    NoChecksScope& operator=(const NoChecksScope&) = delete;

private:
    TZODPageManager& pageManager_;
    bool saved_;
};

[[noreturn]] void RaiseBrokenTransactedChain(int32_t links) {
    throw EZODException::CreateFmt(kErrInternalFileBrokenChain,
                                   "Error getting %d-th table file page. Probably database is corrupted and needs "
                                   "repair.",
                                   links);
}

// The chain holds fewer bytes than the header says (or the header says a
// negative size).
[[noreturn]] void RaiseShortChain(int64_t wanted, int64_t copied, int64_t readSize) {
    throw EZODException::CreateFmt(kErrInternalFileShortChain,
                                   "Cannot read internal file. Wanted %d bytes, read %d bytes. ReadSize=%d",
                                   static_cast<int32_t>(wanted), static_cast<int32_t>(copied),
                                   static_cast<int32_t>(readSize));
}

// Notes `pageNo` as part of a walk; a page met twice means the chain loops.
void Visit(std::unordered_set<int32_t>& visited, int32_t pageNo, int32_t links) {
    // Every chain walk in this class that follows links to further pages calls this before it uses
    // a page, which bounds the walk on a looping chain. The caller owns the set and can fill it
    // beforehand with pages that must not be met again, as SetSize does.
    if (pageNo < 0 || !visited.insert(pageNo).second) RaiseBrokenTransactedChain(links);
}

// A view into the page's own memory, not a copy: encoding into it changes the page, and it must
// not be used once the page is released.
std::span<uint8_t, kInternalFileHeaderSize> HeaderBytes(TZODPage& page) {
    return std::span<uint8_t, kInternalFileHeaderSize>(page.DataArea(), kInternalFileHeaderSize);
}

// The size fields of the file's first page, which is marked changed.
void WriteSizeFields(TZODPage& first, int32_t storedSize, uint8_t compression, int32_t uncompressedSize) {
    // A fresh header is encoded over all 10 bytes, so nothing of the previous header survives. The
    // caller must hold the page.
    TZODInternalFileHeader header;
    header.StoredSize = storedSize;
    header.UncompressedSize = uncompressedSize;
    header.Compression = compression;
    header.Encode(HeaderBytes(first));
    first.SetIsDirty(true);
}

} // namespace

TZODInternalDBTransactedAccessFile::TZODInternalDBTransactedAccessFile(TZODPageManager& pageManager,
                                                                       uint16_t pageType)
    : pageManager_(pageManager), pageType_(pageType) {}

void TZODInternalDBTransactedAccessFile::CheckOpen(const char* operation) const {
    if (!IsOpen()) {
        throw EZODException::CreateFmt(kErrInternalFileClosed,
                                       "Cannot perform this operation (%s) on closed internal file", operation);
    }
}

TZODPage* TZODInternalDBTransactedAccessFile::TakePage(int32_t sessionID, int32_t pageNo, bool checkCurrent) {
    // The page comes back in use, and the caller must release it; callers here wrap it in a
    // HeldPage at once.
    TZODPage* page = pageManager_.GetPage(sessionID, pageNo, checkCurrent, pageType_);
    // The cache checks the type only when it reads a page from storage; a
    // page it already holds (one that failed that check earlier included)
    // is checked here, so that every walk of a damaged chain fails alike.
    if (!pageManager_.NoChecks() && page->PageType() != pageType_) {
        // The type is read before the release, since the page must not be touched afterwards. The
        // release is done by hand because no holder exists yet on this path.
        const int32_t found = page->PageType();
        pageManager_.ReleasePage(page);
        throw EZODException::CreateFmt(kErrInternalFileWrongPageType,
                                       "Invalid page type. Possible data corruption. Expecting type %d, but found %d",
                                       int32_t{pageType_}, found);
    }
    return page;
}

int32_t TZODInternalDBTransactedAccessFile::PagesFor(int32_t storedSize) const {
    // A negative size counts as 0. The file header takes 10 bytes of the first page: with 4000
    // data bytes per page, 3990 stored bytes fit one page and 3991 need two.
    return static_cast<int32_t>(InternalFilePageCount(std::max<int32_t>(storedSize, 0), pageManager_.DataSize()));
}

void TZODInternalDBTransactedAccessFile::CreateInternalFile(int32_t sessionID) {
    if (IsOpen()) {
        throw EZODException::CreateFmt(kErrInternalFileExists,
                                       "Cannot create Internal file. File already exists. StartPageNo=%d",
                                       startPageNo_);
    }
    HeldPage page(pageManager_, pageManager_.AddPage(sessionID, pageType_));
    TZODInternalFileHeader{}.Encode(HeaderBytes(*page.get()));
    page->SetIsDirty(true);
    // Set last, so the object stays closed if adding or filling the page raises. Later calls find
    // the page through this number, as the holder releases the page on return.
    startPageNo_ = page->PageNo();
}

void TZODInternalDBTransactedAccessFile::Open(int32_t startPageNo) {
    // Nothing is read here, so a wrong page number shows up only at the first call that takes the
    // page. Passing -1 keeps the current file, which DeleteInternalFile relies on.
    if (startPageNo != -1) startPageNo_ = startPageNo;
}

// Frees the pages from `pageNo` to the end of the chain. `linksBefore` is the position of the
// first of them in the whole file, so that an error names the right page; `visited` may already
// hold pages that must not be freed.
void TZODInternalDBTransactedAccessFile::FreeChainFrom(int32_t sessionID, int32_t pageNo, int32_t linksBefore,
                                                       std::unordered_set<int32_t>& visited) {
    int32_t links = linksBefore;
    while (pageNo != kNoPageNo) {
        Visit(visited, pageNo, links);
        int32_t next;
        {
            HeldPage page(pageManager_, TakePage(sessionID, pageNo, true));
            next = page->NextPageNo();
        }
        pageManager_.FreePage(sessionID, pageNo);
        pageNo = next;
        ++links;
    }
}

void TZODInternalDBTransactedAccessFile::DeleteInternalFile(int32_t sessionID, int32_t startPageNo) {
    Open(startPageNo);
    std::unordered_set<int32_t> visited;
    // Deleting a closed file without giving a start page does nothing. If the walk raises,
    // startPageNo_ keeps its value, though earlier pages may already have been freed in the
    // session.
    if (IsOpen()) FreeChainFrom(sessionID, startPageNo_, 0, visited);
    startPageNo_ = -1;
}

TZODInternalDBTransactedAccessFile::SizeInfo TZODInternalDBTransactedAccessFile::GetSize(int32_t sessionID,
                                                                                        bool checkCurrent) {
    CheckOpen("GetSize");
    // The fields are copied out while the page is held, so the returned SizeInfo stays usable
    // after the release.
    HeldPage page(pageManager_, TakePage(sessionID, startPageNo_, checkCurrent));
    const TZODInternalFileHeader header = TZODInternalFileHeader::Decode(HeaderBytes(*page.get()));
    SizeInfo info;
    info.StoredSize = header.StoredSize;
    info.UncompressedSize = header.UncompressedSize;
    info.Compression = header.Compression;
    info.ReadFromDisk = page->ReadFromDisk();
    return info;
}

int32_t TZODInternalDBTransactedAccessFile::GetUncompressedSize(int32_t sessionID) {
    return GetSize(sessionID, true).UncompressedSize;
}

int32_t TZODInternalDBTransactedAccessFile::GetPageNoAt(int32_t sessionID, int32_t index) {
    std::unordered_set<int32_t> visited;
    int32_t pageNo = startPageNo_;
    // There is no separate check for an open file: a start page of -1 is refused here with 20300.
    // Index 0 answers the start page without taking any page.
    Visit(visited, pageNo, 0);
    for (int32_t links = 0; links < index; ++links) {
        HeldPage page(pageManager_, TakePage(sessionID, pageNo, true));
        pageNo = page->NextPageNo();
        // An index beyond the end of the chain raises here, because the missing link is a negative
        // page number.
        Visit(visited, pageNo, links + 1);
    }
    return pageNo;
}

// Makes the chain exactly as long as `storedSize` needs, then records the sizes; the content is
// left to the caller. With 4000 data bytes per page, growing the chain 5, 7 to 9000 bytes needs
// three pages, so one is appended after 7. Shrinking it to 100 bytes needs one, so 7 is cut off
// and freed.
void TZODInternalDBTransactedAccessFile::SetSize(int32_t sessionID, int32_t storedSize, uint8_t compression,
                                                 int32_t uncompressedSize) {
    CheckOpen("SetSize");
    // Held through the whole method, because its header is written at the very end, after the walk
    // has moved on to other pages.
    HeldPage first(pageManager_, TakePage(sessionID, startPageNo_, true));
    const int32_t need = PagesFor(storedSize);

    // Walk the chain to its last needed page, appending pages where it ends
    // too early; `current` is the first page itself until the walk leaves it.
    std::unordered_set<int32_t> visited{startPageNo_};
    TZODPage* current = first.get();
    HeldPage held(pageManager_, nullptr);
    for (int32_t index = 0; index + 1 < need; ++index) {
        const int32_t next = current->NextPageNo();
        HeldPage following(pageManager_, nullptr);
        if (next == kNoPageNo) {
            following = HeldPage(pageManager_, pageManager_.AddPage(sessionID, pageType_));
            // An appended page joins the set as well, so the set covers every page that is kept.
            visited.insert(following->PageNo());
            current->SetNextPageNo(following->PageNo());
            current->SetIsDirty(true);
        } else {
            Visit(visited, next, index + 1);
            following = HeldPage(pageManager_, TakePage(sessionID, next, true));
        }
        // The move releases the page held before, but only after its link was read or set. From
        // here `held` keeps `current` in use.
        held = std::move(following);
        current = held.get();
    }

    // Cut off and free what follows the last needed page.
    const int32_t tail = current->NextPageNo();
    if (tail != kNoPageNo) {
        // The link is cut before the tail is freed, so the last kept page does not go on pointing
        // at a freed page.
        current->SetNextPageNo(kNoPageNo);
        current->SetIsDirty(true);
        held.Release();
        // The kept pages are in `visited`: a tail that leads back into
        // them is refused before any of them is freed.
        FreeChainFrom(sessionID, tail, need, visited);
    }
    held.Release();
    // Written after the chain has its final length, so a failure in the walk leaves the old size
    // fields in place.
    WriteSizeFields(*first.get(), storedSize, compression, uncompressedSize);
}

void TZODInternalDBTransactedAccessFile::WriteFile(int32_t sessionID, std::span<const uint8_t> data,
                                                   uint8_t compressionLevel, uint8_t compression) {
    CheckOpen("WriteFile");
    std::span<const uint8_t> stored = data;
    // Declared out here because `stored` may point into it until the last byte has been copied
    // into the pages.
    HeapBuffer compressed;
    if (compression != caNone && data.empty()) {
        compression = caNone; // nothing to compress
    } else if (compression != caNone) {
        int32_t compressedSize = 0;
        bool done = false;
        try {
            done = CompressBuffer(compression, compressionLevel, data, compressed, compressedSize);
        } catch (const EZODException&) {
            // An exception from the compressor and a plain failure end in the same error, 20187.
            // No page has been touched by then, so the old content stays.
            done = false;
        }
        if (!done) throw EZODException(kErrInternalFileCompression, "Table file compression error");
        stored = std::span<const uint8_t>(compressed.get(), static_cast<size_t>(compressedSize));
    }
    const auto storedSize = static_cast<int32_t>(stored.size());
    // The short path for content that fits a chain of one page. When it answers false it has
    // changed nothing, and the general path starts from the beginning.
    if (WriteFirstPageOnly(sessionID, stored, compression, static_cast<int32_t>(data.size()))) return;
    SetSize(sessionID, storedSize, compression, static_cast<int32_t>(data.size()));

    // Copy the stored bytes into the chain, after the header in the first
    // page and from the start of every following page.
    std::unordered_set<int32_t> visited;
    int32_t pageNo = startPageNo_;
    // Only the first page carries the file header; the offset drops to 0 after it. With 4000 data
    // bytes per page, 5000 stored bytes are copied as 3990 and then 1010.
    int32_t offset = kInternalFileHeaderSize;
    size_t copied = 0;
    const int32_t pages = PagesFor(storedSize);
    for (int32_t index = 0; index < pages; ++index) {
        Visit(visited, pageNo, index);
        HeldPage page(pageManager_, TakePage(sessionID, pageNo, true));
        const size_t room = static_cast<size_t>(page->DataSize() - offset);
        const size_t count = std::min(room, stored.size() - copied);
        if (count > 0) std::memcpy(page->DataArea() + offset, stored.data() + copied, count);
        copied += count;
        page->SetIsDirty(true);
        pageNo = page->NextPageNo();
        offset = 0;
        // SetSize has just built this chain, so a link missing before the last needed page means
        // that it is broken. Ending on the last page is the normal case.
        if (pageNo == kNoPageNo && index + 1 < pages) RaiseBrokenTransactedChain(index + 1);
    }
}

bool TZODInternalDBTransactedAccessFile::WriteFirstPageOnly(int32_t sessionID, std::span<const uint8_t> stored,
                                                            uint8_t compression, int32_t uncompressedSize) {
    const auto storedSize = static_cast<int32_t>(stored.size());
    // Both refusals come before the first change to the page, which is what lets WriteFile fall
    // back to the general path.
    if (PagesFor(storedSize) > 1) return false;
    HeldPage first(pageManager_, TakePage(sessionID, startPageNo_, true));
    // A chain with more pages is cut by SetSize first.
    if (first->NextPageNo() != kNoPageNo) return false;
    // What SetSize and the copy of the general path leave in the page: the
    // header fields, then the stored bytes after them (the rest of the page
    // as it was).
    WriteSizeFields(*first.get(), storedSize, compression, uncompressedSize);
    if (startPageNo_ < 0) RaiseBrokenTransactedChain(0);
    const size_t room = static_cast<size_t>(first->DataSize() - kInternalFileHeaderSize);
    const size_t count = std::min(room, stored.size());
    if (count > 0) std::memcpy(first->DataArea() + kInternalFileHeaderSize, stored.data(), count);
    return true;
}

template <typename Take>
int64_t TZODInternalDBTransactedAccessFile::WalkStoredBytes(int32_t sessionID, int64_t wanted, bool checkCurrent,
                                                            Take take) {
    std::unordered_set<int32_t> visited;
    int32_t pageNo = startPageNo_;
    int32_t offset = kInternalFileHeaderSize;
    int64_t copied = 0;
    for (int32_t links = 0; pageNo != kNoPageNo && copied < wanted; ++links) {
        Visit(visited, pageNo, links);
        HeldPage page(pageManager_, TakePage(sessionID, pageNo, checkCurrent));
        const int64_t n = std::min<int64_t>(page->DataSize() - offset, wanted - copied);
        take(page->DataArea() + offset, static_cast<size_t>(n), copied);
        copied += n;
        pageNo = page->NextPageNo();
        offset = 0;
    }
    return copied;
}

std::vector<uint8_t> TZODInternalDBTransactedAccessFile::Decompress(uint8_t compression,
                                                                    std::span<const uint8_t> stored,
                                                                    int32_t uncompressedSize) {
    HeapBuffer plain;
    // Goes in as the size expected from the header and comes back as the size produced. Any
    // difference counts as damage, even if the decompressor itself reported success.
    int32_t plainSize = uncompressedSize;
    bool done = false;
    try {
        done = DecompressBuffer(compression, stored, plain, plainSize);
    } catch (const EZODException&) {
        done = false;
    }
    if (!done || plainSize != uncompressedSize) {
        throw EZODException(kErrInternalFileDecompression, "Table file decompression error. Possible table corruption");
    }
    return std::vector<uint8_t>(plain.get(), plain.get() + plainSize);
}

void TZODInternalDBTransactedAccessFile::ReadFile(int32_t sessionID, std::span<uint8_t> out, bool checkCurrent) {
    CheckOpen("ReadFile");
    const SizeInfo size = GetSize(sessionID, checkCurrent);
    const auto count = static_cast<int64_t>(out.size());
    // Asking for fewer bytes than the file holds is allowed and reads its beginning; asking for
    // more raises before any content is copied.
    if (size.UncompressedSize < count) {
        throw EZODException::CreateFmt(kErrInternalFileReadTooLong,
                                       "Cannot Read internal file. FileSize=%d. ReadSize=%d", size.UncompressedSize,
                                       static_cast<int32_t>(count));
    }
    if (count == 0) return;

    if (size.Compression == caNone) {
        // Without compression the walk stops after the requested bytes, so a short read does not
        // visit the rest of the chain.
        const int64_t copied = WalkStoredBytes(sessionID, count, checkCurrent,
                                               [&](const uint8_t* bytes, size_t n, int64_t at) {
                                                   std::memcpy(out.data() + at, bytes, n);
                                               });
        if (copied < count) RaiseShortChain(count, copied, count);
        return;
    }
    // The stored bytes grow with the chain, not with the size the header
    // claims.
    std::vector<uint8_t> stored;
    // Compressed content has to be collected and decompressed as a whole, even when only its first
    // bytes are wanted.
    WalkStoredBytes(sessionID, size.StoredSize, checkCurrent,
                    [&](const uint8_t* bytes, size_t n, int64_t) { stored.insert(stored.end(), bytes, bytes + n); });
    // With a negative StoredSize the walk collects nothing, and the explicit test turns that into
    // an error.
    if (size.StoredSize < 0 || static_cast<int64_t>(stored.size()) < size.StoredSize)
        RaiseShortChain(size.StoredSize, static_cast<int64_t>(stored.size()), count);
    const std::vector<uint8_t> plain = Decompress(size.Compression, stored, size.UncompressedSize);
    // The earlier size test ensures that `out` is no longer than the decompressed content.
    std::memcpy(out.data(), plain.data(), out.size());
}

std::vector<uint8_t> TZODInternalDBTransactedAccessFile::ReadContent(int32_t sessionID, bool checkCurrent) {
    CheckOpen("ReadContent");
    const SizeInfo size = GetSize(sessionID, checkCurrent);
    const bool isCompressed = size.Compression != caNone;
    // The number of bytes to collect: for compressed content the stored size, otherwise the
    // uncompressed size.
    const int64_t wanted = isCompressed ? size.StoredSize : size.UncompressedSize;
    // Checked before the empty case, so a negative size is reported and not taken for an empty
    // file.
    if (size.UncompressedSize < 0 || wanted < 0) RaiseShortChain(wanted, 0, size.UncompressedSize);
    if (size.UncompressedSize == 0) return {};
    std::vector<uint8_t> stored;
    WalkStoredBytes(sessionID, wanted, checkCurrent,
                    [&](const uint8_t* bytes, size_t n, int64_t) { stored.insert(stored.end(), bytes, bytes + n); });
    if (static_cast<int64_t>(stored.size()) < wanted)
        RaiseShortChain(wanted, static_cast<int64_t>(stored.size()), size.UncompressedSize);
    if (!isCompressed) return stored;
    return Decompress(size.Compression, stored, size.UncompressedSize);
}

// Gives the same content as ReadContent, but copies uncompressed content that fits the first page
// straight into `out`, with no vector in between. Content that is compressed or longer takes the
// general way.
void TZODInternalDBTransactedAccessFile::ReadContentInto(int32_t sessionID, bool checkCurrent,
                                                         std::vector<uint8_t>& out) {
    CheckOpen("ReadContent");
    {
        // The block ends this use of the first page before ReadContent takes the same page again.
        HeldPage first(pageManager_, TakePage(sessionID, startPageNo_, checkCurrent));
        const TZODInternalFileHeader header = TZODInternalFileHeader::Decode(HeaderBytes(*first.get()));
        const int64_t room = static_cast<int64_t>(first->DataSize()) - kInternalFileHeaderSize;
        if (header.Compression == caNone && header.UncompressedSize >= 0 && header.UncompressedSize <= room) {
            // What the walk would copy from the chain's only page it needs.
            if (startPageNo_ < 0) RaiseBrokenTransactedChain(0);
            const uint8_t* bytes = first->DataArea() + kInternalFileHeaderSize;
            out.assign(bytes, bytes + header.UncompressedSize);
            return;
        }
    }
    out = ReadContent(sessionID, checkCurrent);
}

void TZODInternalDBTransactedAccessFile::Reinitialize(int32_t sessionID) {
    if (!IsOpen()) throw EZODException(kErrInternalFileInvalidPage, "Invalid page number");
    // The page may be damaged, and with the checks on TakePage would refuse it for a wrong type,
    // which is the very state to be overwritten. Declared before the holder, so the page is
    // released before the checks come back.
    NoChecksScope noChecks(pageManager_);
    HeldPage page(pageManager_, TakePage(sessionID, startPageNo_, true));
    page->InitHeader();
    // Set again after InitHeader, so that later calls of TakePage with the checks on find the
    // expected type.
    page->SetPageType(pageType_);
    TZODInternalFileHeader{}.Encode(HeaderBytes(*page.get()));
}

} // namespace zod
