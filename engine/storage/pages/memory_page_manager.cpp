// TZODMemoryPageManager: page allocation over a bit array, page buffers held
// in memory, and the stream form. See memory_page_manager.h.
#include "engine/storage/pages/memory_page_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_routines.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/pages/page_errors.h"

#include <algorithm>
#include <cstring>

namespace zod {

namespace {

// Hands out page numbers from a bit array and backs each number with a 4096-byte buffer at the
// same index in pages_. AllocatePage and ReadPage point the page object at that buffer, so edits
// land in the store at once; WritePage copies only when the page has come to own a separate
// buffer. Deallocation just clears a bit, so buffers stay in place until FreeAllPages.
// SaveToStream and LoadFromStream must handle the counts, bits and buffers in the same order,
// through the little-endian helpers.
void WriteInt32(platform::TStream& stream, int32_t value, int32_t code) {
    uint8_t bytes[4];
    StoreLE<int32_t>(bytes, value);
    SaveDataToStream(bytes, 4, stream, code);
}

void WriteUInt16(platform::TStream& stream, uint16_t value, int32_t code) {
    uint8_t bytes[2];
    StoreLE<uint16_t>(bytes, value);
    SaveDataToStream(bytes, 2, stream, code);
}

int32_t ReadInt32(platform::TStream& stream, int32_t code) {
    uint8_t bytes[4];
    LoadDataFromStream(bytes, 4, stream, code);
    return LoadLE<int32_t>(bytes);
}

uint16_t ReadUInt16(platform::TStream& stream, int32_t code) {
    uint8_t bytes[2];
    LoadDataFromStream(bytes, 2, stream, code);
    return LoadLE<uint16_t>(bytes);
}

} // namespace

TZODMemoryPageManager::TZODMemoryPageManager() { SetPageGeometry(MemoryPageSize, 0); }

TZODMemoryPageManager::~TZODMemoryPageManager() = default;

// The range tests come before GetBit, so an unassigned page number of -1 or one beyond the bit
// array answers false.
bool TZODMemoryPageManager::IsAllocated(int32_t pageNo) const {
    return pageNo >= 0 && pageNo < usedBits_.BitCount() && usedBits_.GetBit(pageNo);
}

void TZODMemoryPageManager::AllocatePage(TZODPage& page) {
    int32_t pageNo = 0;
    // A cleared bit is reused before the store grows. With 50 pages all taken, maxPageNo_ is 49
    // and the number becomes 50; an empty manager starts at 0 because maxPageNo_ is 0 there too.
    if (!usedBits_.FindFirst(false, pageNo)) pageNo = capacity_ == 0 ? 0 : maxPageNo_ + 1;

    // Room first, so that a failed allocation leaves the counts as they were.
    if (pageNo >= capacity_) {
        // Counted in 64 bits so that the sum can pass INT32_MAX and be rejected below instead of
        // overflowing. Page 50 with capacity 50 and GrowBy 50 gives 100.
        int64_t capacity = capacity_;
        while (pageNo >= capacity) capacity += growBy_;
        if (capacity > INT32_MAX) throw EZODException(kErrAddPageNoNumber, "Invalid page number");
        usedBits_.SetSize(static_cast<int32_t>(capacity));
        capacity_ = static_cast<int32_t>(capacity);
    }
    // Tested apart from capacity: if allocating buffers failed earlier, capacity may already cover
    // this number while buffers are short, and the loop then resumes where it stopped.
    if (pageNo >= PageBufferCount()) {
        const size_t length =
            static_cast<size_t>(std::max<int64_t>(int64_t{pageNo} + 1, int64_t{PageBufferCount()} + growBy_));
        pages_.reserve(length);
        while (pages_.size() < length) pages_.push_back(AllocZODBuffer(PageSize()));
    }
    // A number from FindFirst is clear, so this concerns maxPageNo_ + 1. A loaded stream with all
    // 50 bits set but MaxPageNo 10 would yield 11, which is taken.
    if (usedBits_.GetBit(pageNo)) throw EZODException(kErrMemoryAllocateTaken, "Page allocation not released");

    usedBits_.SetBit(pageNo, true);
    SetTotalPageCount(TotalPageCount() + 1);
    maxPageNo_ = std::max(maxPageNo_, pageNo);
    page.SetPageNo(pageNo);
    page.UseBuffer(PageBuffer(pageNo));
}

bool TZODMemoryPageManager::IsPageCurrent(int32_t, TZODPage&) { return true; }

void TZODMemoryPageManager::DeallocatePage(int32_t pageNo) {
    if (!IsAllocated(pageNo)) return;
    // maxPageNo_ is not lowered, so it stays a high-water mark rather than the highest page in
    // use.
    usedBits_.SetBit(pageNo, false);
    SetTotalPageCount(TotalPageCount() - 1);
}

bool TZODMemoryPageManager::ReadPage(TZODPage& page) {
    if (!IsAllocated(page.PageNo())) throw EZODException(kErrMemoryReadUnallocated, "Page allocation not released");
    // UseBuffer drops a buffer the page owned, so changes held only there are lost unless
    // WritePage ran before.
    page.UseBuffer(PageBuffer(page.PageNo()));
    return true;
}

void TZODMemoryPageManager::WritePage(TZODPage& page) {
    if (!IsAllocated(page.PageNo())) throw EZODException(kErrMemoryWriteUnallocated, "Page allocation not released");
    // A page that does not own its buffer already edits the store. After ResizeBuffer only the
    // first PageSize bytes are copied, as a stored buffer has no room for more.
    if (page.OwnsBuffer() && page.Buffer() != nullptr)
        std::memcpy(PageBuffer(page.PageNo()), page.Buffer(), PageSize());
}

void TZODMemoryPageManager::SaveToStream(platform::TStream& stream) {
    WriteInt32(stream, capacity_, kErrMemoryWriteCapacity);
    WriteInt32(stream, maxPageNo_, kErrMemoryWriteMaxPageNo);
    WriteInt32(stream, growBy_, kErrMemoryWriteGrowBy);
    WriteUInt16(stream, PageSize(), kErrMemoryWritePageSize);
    WriteUInt16(stream, HeaderSize(), kErrMemoryWriteHeaderSize);
    WriteInt32(stream, TotalPageCount(), kErrMemoryWritePageCount);
    usedBits_.SaveToStream(stream);
    // Buffers of free pages are written too, keeping the index equal to the page number. With
    // capacity 50 that is 204800 bytes after the bit array.
    for (int32_t i = 0; i < capacity_; ++i) SaveDataToStream(PageBuffer(i), PageSize(), stream, kErrMemoryWritePages);
}

// Page objects that point into these buffers are not told, so callers must have dropped them
// before. GrowBy returns to its default as well.
void TZODMemoryPageManager::FreeAllPages() {
    pages_.clear();
    usedBits_.SetSize(0);
    capacity_ = 0;
    maxPageNo_ = 0;
    growBy_ = DefaultGrowBy;
    SetTotalPageCount(0);
}

void TZODMemoryPageManager::LoadFromStream(platform::TStream& stream) {
    // Cached page objects point into the buffers about to be replaced: none
    // may be in use or hold a change.
    bool busy = DetachedPageCount() > 0;
    for (int32_t i = 0; i < SessionCount() && !busy; ++i) busy = SessionAt(i).ChangedPages.Count() > 0;
    // DropUnusedSharedPages runs only when nothing is busy, so a refused load leaves the cache
    // untouched in that case.
    if (busy || DropUnusedSharedPages())
        throw EZODException(kErrMemoryLoadPagesInUse, "Some session pages not released");

    FreeAllPages();
    try {
        const int32_t capacity = ReadInt32(stream, kErrMemoryReadCapacity);
        const int32_t maxPageNo = ReadInt32(stream, kErrMemoryReadMaxPageNo);
        const int32_t growBy = ReadInt32(stream, kErrMemoryReadGrowBy);
        const uint16_t pageSize = ReadUInt16(stream, kErrMemoryReadPageSize);
        const uint16_t headerSize = ReadUInt16(stream, kErrMemoryReadHeaderSize);
        const int32_t pageCount = ReadInt32(stream, kErrMemoryReadPageCount);
        if (capacity < 0 || pageSize != MemoryPageSize || headerSize != 0 || maxPageNo < 0 ||
            (capacity > 0 && maxPageNo >= capacity) || (capacity == 0 && maxPageNo != 0) || pageCount < 0 ||
            pageCount > capacity)
            throw EZODException(kErrMemoryReadPages, "Invalid memory pages stream");
        // A GrowBy of 0 would keep the growth loop in AllocatePage from ever ending, and a
        // negative one would move capacity away from the number.
        if (growBy < 1 || growBy > MaxGrowBy)
            throw EZODException::CreateFmt(kErrMemoryReadPages, "Invalid memory pages stream. GrowBy = %d", growBy);
        usedBits_.LoadFromStream(stream);
        // Bits index the buffers directly, so their count must equal the capacity.
        if (usedBits_.BitCount() != capacity || usedBits_.SetBitCount() != pageCount)
            throw EZODException(kErrMemoryReadPages, "Invalid memory pages stream");
        // Every page the numbers promise must follow in the stream before
        // any is allocated.
        const int64_t available = stream.GetSize() - stream.GetPosition();
        // The product needs 64 bits: 600000 pages make 2457600000 bytes, more than an int32_t
        // holds.
        if (int64_t{capacity} * MemoryPageSize > available)
            throw EZODException::CreateFmt(kErrMemoryReadPages,
                                           "Invalid memory pages stream. Capacity = %d, Stream bytes left = %d",
                                           capacity, available);
        pages_.reserve(static_cast<size_t>(capacity));
        for (int32_t i = 0; i < capacity; ++i) {
            pages_.push_back(AllocZODBuffer(PageSize()));
            LoadDataFromStream(pages_.back().get(), PageSize(), stream, kErrMemoryReadPages);
        }
        // Set only after the last buffer has been read.
        capacity_ = capacity;
        maxPageNo_ = maxPageNo;
        growBy_ = growBy;
        SetTotalPageCount(pageCount);
    } catch (...) {
        // Clears bits and buffers loaded so far, so a partly read store is never left behind.
        FreeAllPages();
        throw;
    }
}

} // namespace zod
