// The direct-access internal file: fixed-size bytes in a page chain, read,
// written and locked in place (see internal_direct_file.h).
#include "engine/storage/disk/internal_direct_file.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/format/file_format_constants.h"
#include "engine/storage/format/internal_file_header.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/format/page_header.h"

#include <algorithm>
#include <unordered_set>

namespace zod {

namespace {

constexpr int32_t kSystemSession = TZODPageManager::SystemSessionID;

// `links` is how many links the walk had followed when it failed, so 0 means that the start page
// itself was refused.
[[noreturn]] void RaiseBrokenChain(int32_t links) {
    throw EZODException::CreateFmt(kErrInternalFileBrokenChain,
                                   "Error getting %d-th table file page. Probably database is corrupted and needs "
                                   "repair.",
                                   links);
}

} // namespace

TZODInternalDBDirectAccessFile::TZODInternalDBDirectAccessFile(TZODPageManager& pageManager,
                                                               TZODDirectPageAccess& direct, uint16_t pageType)
    : pageManager_(pageManager), direct_(direct), pageType_(pageType) {}

// Tests only startPageNo_, not whether the chain was loaded. Right after CreateInternalFile this
// passes while pageNos_ is still empty, and Seek is what refuses the position then.
void TZODInternalDBDirectAccessFile::CheckOpen(const char* operation) const {
    if (!IsOpen()) {
        throw EZODException::CreateFmt(kErrDirectFileClosed,
                                       "Cannot perform this operation (%s) on closed internal file", operation);
    }
}

void TZODInternalDBDirectAccessFile::CreateInternalFile(int32_t size) {
    if (IsOpen()) {
        throw EZODException::CreateFmt(kErrDirectFileExists,
                                       "Cannot create Internal file. File already exists. StartPageNo=%d",
                                       startPageNo_);
    }
    // A negative size counts as 0 here. The 10-byte header shares the stream with the content:
    // with a data area of 4000 bytes, a size of 3990 fits one page and 3991 needs two.
    const auto need = InternalFilePageCount(std::max(size, 0), pageManager_.DataSize());
    TZODPage* page = pageManager_.AddPage(kSystemSession, pageType_);
    const int32_t start = page->PageNo();
    try {
        TZODInternalFileHeader header;
        header.StoredSize = size;
        header.Encode(std::span<uint8_t, kInternalFileHeaderSize>(page->DataArea(), kInternalFileHeaderSize));
        // Direct reads and writes move the bytes as they lie in the file, with no decryption step,
        // so every page of the chain must be stored unencrypted.
        page->SetEncryptOnWrite(false);
        page->SetIsDirty(true);
        for (int64_t index = 1; index < need; ++index) {
            TZODPage* next = pageManager_.AddPage(kSystemSession, pageType_);
            next->SetEncryptOnWrite(false);
            next->SetIsDirty(true);
            // The link is set while the earlier page is still held. After the hand-over `page` is
            // again the one page in use, which is what the handler below and the final release
            // count on.
            page->SetNextPageNo(next->PageNo());
            pageManager_.ReleasePage(page);
            page = next;
        }
    } catch (...) {
        pageManager_.ReleasePage(page);
        throw;
    }
    pageManager_.ReleasePage(page);
    // The members change only after the last page was added, so a failure above leaves this object
    // closed.
    startPageNo_ = start;
    fileSize_ = size;
}

std::vector<uint8_t> TZODInternalDBDirectAccessFile::ReadPageHeader(int32_t pageNo, bool skipFirstByte) {
    std::vector<uint8_t> header(kPageHeaderSize, 0);
    const int32_t from = skipFirstByte ? 1 : 0;
    // The buffer starts zeroed and the read fills it from `from` on, so fields keep their usual
    // offsets whether or not byte 0 was read.
    direct_.ReadAtPageOffset(pageNo, from, std::span<uint8_t>(header).subspan(static_cast<size_t>(from)));
    const uint16_t found = page_header::GetPageType(header);
    if (found != pageType_) {
        throw EZODException::CreateFmt(kErrDirectFileWrongPageType, "Invalid PageType found: %d but expecting: %d",
                                       int32_t{found}, int32_t{pageType_});
    }
    return header;
}

void TZODInternalDBDirectAccessFile::Open(int32_t startPageNo) {
    if (startPageNo == -1) return;
    // Has to be set before LoadChain, whose GetSize call checks that the file is open and reads
    // from this page.
    startPageNo_ = startPageNo;
    LoadChain();
}

void TZODInternalDBDirectAccessFile::LoadChain() {
    fileSize_ = GetSize();
    pageNos_.clear();
    // The walk is bounded by the size in the header, not by the end of the chain: pages linked
    // after the last needed one are not loaded.
    const auto need = InternalFilePageCount(std::max(fileSize_, 0), pageManager_.DataSize());
    std::unordered_set<int32_t> visited;
    int32_t pageNo = startPageNo_;
    for (int64_t index = 0; index < need; ++index) {
        // Catches a chain that ends early as well as one that loops. With links 5, 7, 5 and three
        // pages needed, the second visit to 5 raises with index 2.
        if (pageNo < 0 || !visited.insert(pageNo).second) RaiseBrokenChain(static_cast<int32_t>(index));
        const std::vector<uint8_t> header = ReadPageHeader(pageNo, true);
        pageNos_.push_back(pageNo);
        pageNo = page_header::GetNextPageNo(header);
        if (index == 0 && pageNo < 0) {
            // A one-page file offers the whole page.
            fileSize_ = pageManager_.DataSize() - kInternalFileHeaderSize;
            return;
        }
    }
}

void TZODInternalDBDirectAccessFile::DeleteInternalFile(int32_t startPageNo) {
    if (startPageNo != -1) startPageNo_ = startPageNo;
    std::unordered_set<int32_t> visited;
    int32_t pageNo = startPageNo_;
    for (int32_t links = 0; pageNo != kNoPageNo; ++links) {
        if (pageNo < 0 || !visited.insert(pageNo).second) RaiseBrokenChain(links);
        // The header is copied out before the page is freed, because the link to the next page is
        // taken from that copy afterwards.
        const std::vector<uint8_t> header = ReadPageHeader(pageNo, false);
        pageManager_.FreePage(kSystemSession, pageNo);
        pageNo = page_header::GetNextPageNo(header);
    }
    // Reached only when the whole chain was walked. If a page is refused midway, the pages before
    // it have already been freed under the session and the object still counts as open.
    startPageNo_ = -1;
    fileSize_ = 0;
    pageNos_.clear();
}

int32_t TZODInternalDBDirectAccessFile::GetSize() {
    CheckOpen("GetSize");
    uint8_t bytes[4];
    // StoredSize starts one byte into the data area. It is read from the file on each call, so the
    // answer does not depend on fileSize_.
    direct_.ReadAtPageOffset(startPageNo_, pageManager_.HeaderSize() + 1, bytes);
    return LoadLE<int32_t>(bytes);
}

// Turns a file position into a loaded page and an offset from that page's start. With a 96-byte
// page header and 4000 data bytes, position 3989 is the last byte of page 0 (InPage 4095), and
// position 3990 is the first data byte of page 1 (InPage 96).
TZODInternalDBDirectAccessFile::Place TZODInternalDBDirectAccessFile::Seek(int32_t position) const {
    const int32_t dataSize = pageManager_.DataSize();
    const auto place = LocateInternalFilePosition(std::max(position, 0), dataSize);
    // A position equal to fileSize_ passes the first test, but is still refused when it falls
    // beyond the loaded pages. With no pages loaded, even position 0 is refused.
    if (position > fileSize_ || position < 0 || place.ChainIndex >= static_cast<int64_t>(pageNos_.size())) {
        throw EZODException::CreateFmt(kErrDirectFileSeekPastEnd,
                                       "Seek position bigger then file size. FileSize=%d. Position=%d", fileSize_,
                                       position);
    }
    return Place{static_cast<size_t>(place.ChainIndex),
                 static_cast<int32_t>(place.DataOffset) + pageManager_.HeaderSize()};
}

template <typename Transfer>
int32_t TZODInternalDBDirectAccessFile::TransferBytes(int32_t position, int32_t count, Transfer transfer) {
    if (count <= 0) return 0;
    Place place = Seek(position);
    int32_t done = 0;
    while (done < count && place.Index < pageNos_.size()) {
        const int32_t n = std::min(pageManager_.PageSize() - place.InPage, count - done);
        transfer(pageNos_[place.Index], place.InPage, done, n);
        done += n;
        ++place.Index;
        place.InPage = pageManager_.HeaderSize();
    }
    return done;
}

int32_t TZODInternalDBDirectAccessFile::DirectReadBuffer(std::span<uint8_t> out, int32_t position) {
    CheckOpen("DirectReadBuffer");
    const int32_t count = std::min(static_cast<int32_t>(out.size()), std::max(fileSize_ - position, 0));
    // TransferBytes returns before seeking when the count is 0, so this call is what reports a bad
    // position for an empty read.
    Seek(position);
    return TransferBytes(position, count, [&](int32_t pageNo, int32_t inPage, int32_t done, int32_t n) {
        direct_.ReadAtPageOffset(pageNo, inPage, out.subspan(static_cast<size_t>(done), static_cast<size_t>(n)));
    });
}

int32_t TZODInternalDBDirectAccessFile::DirectWriteBuffer(std::span<const uint8_t> in, int32_t position) {
    CheckOpen("DirectWriteBuffer");
    // The limit for writing is the StoredSize in the file, not fileSize_, which for a one-page
    // file is the capacity of the page. With StoredSize 100, writing 20 bytes at position 90
    // raises 20158 although fileSize_ may be 3990.
    const int32_t stored = GetSize();
    const auto count = static_cast<int32_t>(in.size());
    // Added in 64 bits, so a large position plus count cannot wrap round and pass the test.
    if (static_cast<int64_t>(position) + count > stored) {
        throw EZODException::CreateFmt(kErrDirectFileWritePastEnd,
                                       "Cannot write after end of file. FileSize=%d. Position=%d, Count=%d", stored,
                                       position, count);
    }
    Seek(position);
    return TransferBytes(position, count, [&](int32_t pageNo, int32_t inPage, int32_t done, int32_t n) {
        direct_.WriteAtPageOffset(pageNo, inPage, in.subspan(static_cast<size_t>(done), static_cast<size_t>(n)));
    });
}

bool TZODInternalDBDirectAccessFile::LockFile() {
    CheckOpen("LockFile");
    // Needs only the start page, so the file can be locked before its chain is loaded.
    return direct_.LockPageByte(startPageNo_, 0);
}

bool TZODInternalDBDirectAccessFile::UnlockFile() {
    CheckOpen("UnlockFile");
    return direct_.UnlockPageByte(startPageNo_, 0);
}

bool TZODInternalDBDirectAccessFile::LockByte(int32_t position) {
    CheckOpen("LockByte");
    const Place place = Seek(position);
    return direct_.LockPageByte(pageNos_[place.Index], place.InPage);
}

bool TZODInternalDBDirectAccessFile::UnlockByte(int32_t position) {
    CheckOpen("UnlockByte");
    const Place place = Seek(position);
    return direct_.UnlockPageByte(pageNos_[place.Index], place.InPage);
}

bool TZODInternalDBDirectAccessFile::IsByteLocked(int32_t position) {
    CheckOpen("IsByteLocked");
    const Place place = Seek(position);
    return direct_.IsPageByteLocked(pageNos_[place.Index], place.InPage);
}

bool TZODInternalDBDirectAccessFile::IsRegionLocked(int32_t position, int32_t count) {
    CheckOpen("IsRegionLocked");
    if (count <= 0) return false;
    bool locked = false;
    TransferBytes(position, count, [&](int32_t pageNo, int32_t inPage, int32_t, int32_t n) {
        // After the first locked piece the walk goes on, but the remaining pages are no longer
        // asked.
        if (!locked) locked = direct_.IsPageRegionLocked(pageNo, inPage, n);
    });
    return locked;
}

} // namespace zod
