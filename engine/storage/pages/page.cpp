// TZODPage: buffer handling, page header defaults and session stamps of one
// cached page. See page.h.
#include "engine/storage/pages/page.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/format/page_header.h"
#include "engine/storage/pages/page_errors.h"
#include "engine/storage/pages/page_manager.h"

#include <cstring>

namespace zod {

// Manages the buffer of one cached page, which the page either owns and returns to the memory
// manager, or borrows from its page manager. AllocateBuffer, UseBuffer, ResizeBuffer and
// FreeBuffer switch between these states, and ownsBuffer_ must match buffer_ at each step because
// ReleaseOwnedBuffer relies on it. Sizes come from the page manager, and header fields are read
// and written through a span over the buffer. Session stamps live in a separate vector.
TZODPage::TZODPage(TZODPageManager* pageManager) noexcept : pageManager_(pageManager) {}

TZODPage::~TZODPage() { ReleaseOwnedBuffer(); }

void TZODPage::ReleaseOwnedBuffer() noexcept {
    // A borrowed buffer is only forgotten, since its page manager still uses it.
    if (buffer_ != nullptr && ownsBuffer_) MemoryManager().Release(buffer_);
    buffer_ = nullptr;
    bufferSize_ = 0;
}

bool TZODPage::GetSessionStamp(int32_t sessionID, int32_t& stamp) const {
    // The offset of 2 maps session -2 to entry 0 and session 0 to entry 2. Adding in 64 bits
    // avoids overflow for the largest ids.
    const int64_t index = int64_t{sessionID} + 2;
    if (index < 0 || index >= static_cast<int64_t>(sessionStamps_.size())) return false;
    const SessionStamp& entry = sessionStamps_[static_cast<size_t>(index)];
    if (!entry.valid) return false;
    stamp = entry.stamp;
    return true;
}

void TZODPage::SetSessionStamp(int32_t sessionID, int32_t stamp) {
    const int64_t index = int64_t{sessionID} + 2;
    if (index < 0) return;
    // Storing for session 3 needs index 5, so the vector grows to 6 entries; the new ones in
    // between stay invalid.
    if (index >= static_cast<int64_t>(sessionStamps_.size())) sessionStamps_.resize(static_cast<size_t>(index) + 1);
    sessionStamps_[static_cast<size_t>(index)] = SessionStamp{stamp, true};
}

uint16_t TZODPage::HeaderSize() const { return pageManager_->HeaderSize(); }

uint16_t TZODPage::PageSize() const { return pageManager_->PageSize(); }

int32_t TZODPage::DataSize() const { return int32_t{PageSize()} - int32_t{HeaderSize()}; }

void TZODPage::InitHeader() {
    if (HeaderSize() < kPageHeaderSize || buffer_ == nullptr) return;
    page_header::Init(std::span<uint8_t>(buffer_, static_cast<size_t>(bufferSize_)));
}

void TZODPage::AllocateBuffer() {
    const int32_t size = PageSize();
    // Allocated before the old buffer is released, so a failure leaves the page as it was.
    auto* fresh = static_cast<uint8_t*>(MemoryManager().AllocMem(size));
    ReleaseOwnedBuffer();
    buffer_ = fresh;
    bufferSize_ = size;
    ownsBuffer_ = true;
    InitHeader();
}

void TZODPage::FreeBuffer() {
    ReleaseOwnedBuffer();
    ownsBuffer_ = true;
}

void TZODPage::UseBuffer(uint8_t* buffer) {
    // The buffer passed in must not be the one this page owns, as that is freed here.
    ReleaseOwnedBuffer();
    buffer_ = buffer;
    bufferSize_ = PageSize();
    ownsBuffer_ = false;
}

void TZODPage::ResizeBuffer(int32_t newSize) {
    if (buffer_ == nullptr) throw EZODException(kErrPageBufferNil, "Invalid page buffer. Buffer is Nil");
    if (newSize < int32_t{PageSize()}) throw EZODException(kErrPageResizeTooSmall, "Invalid page modification");
    if (ownsBuffer_) {
        MemoryManager().ReallocMem(buffer_, false, newSize);
    } else {
        auto* fresh = static_cast<uint8_t*>(MemoryManager().AllocMem(newSize));
        // Only PageSize bytes exist in the borrowed buffer. Growing a 4096-byte page to 6000
        // copies 4096 and leaves 1904 zero bytes, and the page manager's buffer stays unchanged
        // from then on.
        std::memcpy(fresh, buffer_, PageSize());
        buffer_ = fresh;
        ownsBuffer_ = true;
    }
    // Updated last, so a failed allocation keeps the old size with the old buffer.
    bufferSize_ = newSize;
}

void TZODPage::RefreshIfChanged() { pageManager_->RefreshPageIfChanged(*this); }

std::span<uint8_t> TZODPage::HeaderBytes() const {
    // Spans the whole buffer, not just the header, and follows its size after ResizeBuffer.
    return std::span<uint8_t>(buffer_, static_cast<size_t>(bufferSize_));
}

int32_t TZODPage::PageVersion() const { return page_header::GetPageVersion(HeaderBytes()); }

void TZODPage::SetPageVersion(int32_t version) { page_header::SetPageVersion(HeaderBytes(), version); }

uint16_t TZODPage::PageType() const { return page_header::GetPageType(HeaderBytes()); }

void TZODPage::SetPageType(uint16_t pageType) { page_header::SetPageType(HeaderBytes(), pageType); }

int32_t TZODPage::NextPageNo() const { return page_header::GetNextPageNo(HeaderBytes()); }

void TZODPage::SetNextPageNo(int32_t pageNo) { page_header::SetNextPageNo(HeaderBytes(), pageNo); }

} // namespace zod
