// Positions of the header blocks and pages (see file_layout.h).
#include "engine/storage/format/file_layout.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/format/format_errors.h"

namespace zod {
namespace {

// Computes the absolute offsets of the header blocks and pages, each block position of an opened
// file building on the one before it. Such a file goes through AfterHeaderBlock and then
// SetReservedBlockSize; until the second call, page offsets rest on the default block 3 size. Both
// page number checks raise through one helper, so callers see the same code and text.
[[noreturn]] void RaiseInvalidPageNo(int32_t pageNo) {
    throw EZODException::CreateFmt(kErrInvalidFilePageNo, "Invalid PageNo = %d", pageNo);
}

} // namespace

TZODFileLayout TZODFileLayout::WithDefaultBlocks(int64_t signatureOffset) {
    TZODFileLayout layout;
    layout.SignatureOffset = signatureOffset;
    layout.CheckBlockOffset = signatureOffset + kDefaultCheckBlockOffset;
    layout.ReservedBlockOffset = signatureOffset + kDefaultReservedBlockOffset;
    layout.ObjectIDOffset = signatureOffset + kDefaultObjectIDOffset;
    layout.FirstPageOffset = signatureOffset + kDefaultFirstPageOffset;
    return layout;
}

TZODFileLayout TZODFileLayout::AfterHeaderBlock(int64_t signatureOffset, int16_t headerBlockSize) {
    TZODFileLayout layout;
    layout.SignatureOffset = signatureOffset;
    layout.CheckBlockOffset = signatureOffset + headerBlockSize;
    layout.ReservedBlockOffset = layout.CheckBlockOffset + kCheckBlockBlockSize;
    layout.SetReservedBlockSize(kReservedBlockBlockSize);
    return layout;
}

// Both offsets are recomputed from ReservedBlockOffset, which must be set already; a repeated call
// replaces the earlier size.
void TZODFileLayout::SetReservedBlockSize(int16_t reservedBlockSize) {
    ObjectIDOffset = ReservedBlockOffset + reservedBlockSize;
    FirstPageOffset = ObjectIDOffset + kNextObjectIDSize;
}

int64_t TZODFileLayout::PageOffset(int32_t pageNo, int32_t pageSize) const {
    if (pageNo < 0) RaiseInvalidPageNo(pageNo);
    // Widening comes before the multiplication: page 1,000,000 of 4096 bytes starts 4,096,000,000
    // bytes after page 0, beyond 32 bits.
    return FirstPageOffset + static_cast<int64_t>(pageNo) * pageSize;
}

void CheckPageNo(int32_t pageNo, int32_t totalPageCount) {
    if (pageNo < 0 || pageNo >= totalPageCount) RaiseInvalidPageNo(pageNo);
}

} // namespace zod
