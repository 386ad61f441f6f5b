// TZODTemporaryPageManager: pages in memory up to a limit, then in a
// temporary file. See temporary_page_manager.h.
#include "engine/storage/temporary/temporary_page_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/core/memory_manager.h"
#include "engine/foundation/streams/stream_routines.h"
#include "engine/storage/pages/page_errors.h"
#include "engine/storage/temporary/temporary_errors.h"
#include "engine/storage/temporary/temporary_file.h"

#include <algorithm>

namespace zod {

// Splits temporary pages between a memory page manager and one temporary file, with the page
// number alone deciding which side holds a page. AllocatePage picks the number and records it
// through MarkAllocated in a bit array; ReadPage, WritePage and DeallocatePage test that bit
// before they touch a page. File makes the file on its first call and hands back the same stream
// afterwards. The limit is fixed at creation, because a later change would send existing numbers
// to the wrong side.
TZODTemporaryPageManager::TZODTemporaryPageManager(bool inMemory, int32_t memoryPageLimit) : inMemory_(inMemory) {
    SetPageGeometry(TemporaryPageSize, 0);
    const int64_t limit =
        memoryPageLimit >= 0 ? memoryPageLimit : MemoryManager().GetFreeMemory() / 10 / TemporaryPageSize;
    memoryPageLimit_ = static_cast<int32_t>(std::clamp<int64_t>(limit, 0, INT32_MAX));
}

TZODTemporaryPageManager::~TZODTemporaryPageManager() = default;

std::unique_ptr<TZODStream> TZODTemporaryPageManager::NewTemporaryFile() { return CreateTemporaryFile(); }

TZODStream& TZODTemporaryPageManager::File() {
    if (!file_) file_ = NewTemporaryFile();
    return *file_;
}

bool TZODTemporaryPageManager::IsAllocated(int32_t pageNo) const {
    return pageNo >= 0 && pageNo < usedBits_.BitCount() && usedBits_.GetBit(pageNo);
}

bool TZODTemporaryPageManager::IsPageCurrent(int32_t, TZODPage&) { return true; }

void TZODTemporaryPageManager::MarkAllocated(int32_t pageNo) {
    if (pageNo >= usedBits_.BitCount()) {
        // Doubling keeps a long run of allocations from copying the bits
        // for every page.
        const int64_t bits = std::max<int64_t>({int64_t{pageNo} + 1, int64_t{usedBits_.BitCount()} * 2, 64});
        // Page 64 on a 64-bit array asks for max(65, 128, 64) = 128 bits; the cap keeps the
        // doubled size within 32 bits.
        usedBits_.SetSize(static_cast<int32_t>(std::min<int64_t>(bits, INT32_MAX)));
    }
    usedBits_.SetBit(pageNo, true);
    // A reused memory number lies below pageCount_, which must not shrink then.
    pageCount_ = std::max(pageCount_, pageNo + 1);
    SetTotalPageCount(TotalPageCount() + 1);
}

void TZODTemporaryPageManager::AllocatePage(TZODPage& page) {
    // pageCount_ decides, not a free slot: with a limit of 4 and four numbers handed out, the next
    // page goes to the file even if page 2 was freed.
    if (IsMemoryPage(pageCount_)) {
        memoryPages_.AllocatePage(page);
        MarkAllocated(page.PageNo());
        return;
    }
    if (pageCount_ == INT32_MAX) throw EZODException(kErrAddPageNoNumber, "Invalid page number");
    // File, file size and buffer first, so that a failure allocates nothing.
    TZODStream& file = File();
    const int32_t pageNo = pageCount_;
    const int64_t needed = (int64_t{pageNo} + 1) * TemporaryPageSize;
    // Page 10 needs 11 x 4096 = 45056 bytes and sets 67584, which also covers pages 11 to 15.
    if (file.GetSize() < needed) file.SetSize(needed + needed / 2);
    // A borrowed buffer may belong to a memory page, so a file page replaces it instead of writing
    // into it.
    if (page.Buffer() == nullptr || !page.OwnsBuffer()) page.AllocateBuffer();
    page.SetPageNo(pageNo);
    MarkAllocated(pageNo);
}

void TZODTemporaryPageManager::DeallocatePage(int32_t pageNo) {
    if (!IsAllocated(pageNo)) return;
    usedBits_.SetBit(pageNo, false);
    SetTotalPageCount(TotalPageCount() - 1);
    if (IsMemoryPage(pageNo)) memoryPages_.DeallocatePage(pageNo);
}

bool TZODTemporaryPageManager::ReadPage(TZODPage& page) {
    const int32_t pageNo = page.PageNo();
    if (!IsAllocated(pageNo)) throw EZODException(kErrTemporaryPageReadUnallocated, "Page allocation not released");
    if (IsMemoryPage(pageNo)) return memoryPages_.ReadPage(page);
    if (!file_) throw EZODException(kErrTemporaryPageNoFile, "Invalid pointer");
    if (page.Buffer() == nullptr || !page.OwnsBuffer()) page.AllocateBuffer();
    const int64_t offset = int64_t{pageNo} * TemporaryPageSize;
    // A failed seek answers false here, as a short read does, whereas WritePage raises.
    if (file_->Seek(offset, platform::soFromBeginning) != offset) return false;
    return file_->Read(page.Buffer(), TemporaryPageSize) == TemporaryPageSize;
}

void TZODTemporaryPageManager::WritePage(TZODPage& page) {
    const int32_t pageNo = page.PageNo();
    if (!IsAllocated(pageNo)) throw EZODException(kErrTemporaryPageWriteUnallocated, "Page allocation not released");
    if (IsMemoryPage(pageNo)) return memoryPages_.WritePage(page);
    TZODStream& file = File();
    SetStreamPosition(file, kErrTemporaryPageWrite, int64_t{pageNo} * TemporaryPageSize);
    SaveDataToStream(page.Buffer(), TemporaryPageSize, file, kErrTemporaryPageWrite);
}

} // namespace zod
