// The opening checks of the header blocks (see header_checks.h).
#include "engine/storage/format/header_checks.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/format/format_errors.h"
#include "engine/storage/format/reserved_block.h"

#include <algorithm>
#include <string>

namespace zod {
namespace {

// Validates header fields already decoded: signature, geometry, block sizes and page counters. A
// check returns silently or throws, and all but the signature check share the error raised here,
// while NeedsRepair just answers a flag. CheckAllocationCounters divides by PageSize, so
// CheckHeaderGeometry has to pass first.
[[noreturn]] void RaiseInvalidFormat() { throw EZODException(kErrInvalidDatabaseFormat, "Invalid database format"); }

} // namespace

bool NeedsRepair(const TZODDatabaseHeader& header) {
    return header.State != kStateConsistent || header.Version < kFirstCurrentVersion;
}

void CheckSignature(const TZODDatabaseHeader& header) {
    if (header.HasSignature()) return;
    // If the field holds no zero byte, `end` is the field's own end, so the text never runs past
    // it.
    const auto end = std::find(header.Signature.begin(), header.Signature.end(), uint8_t{0});
    const std::string found(header.Signature.begin(), end);
    throw EZODException::CreateFmt(kErrInvalidSignature, "Invalid file format. Found signature: '%s', expected: '%s'",
                                   found, kDatabaseSignature);
}

void CheckHeaderGeometry(const TZODDatabaseHeader& header) {
    if (header.BlockSize < TZODDatabaseHeader::StoredSize || header.PageSize <= kPageHeaderSize ||
        header.ExtentPageCount == 0)
        RaiseInvalidFormat();
}

void CheckCheckBlockSize(const TZODPasswordCheckBlock& block) {
    if (block.BlockSize != kCheckBlockBlockSize) RaiseInvalidFormat();
}

void CheckReservedBlockSize(int16_t reservedBlockSize) {
    if (reservedBlockSize < TZODReservedBlock::StoredSize) RaiseInvalidFormat();
}

void CheckAllocationCounters(const TZODDatabaseHeader& header, int64_t firstPageOffset, int64_t fileSize) {
    const int32_t total = header.TotalPageCount;
    const int32_t lastUsed = header.LastUsedPageNo;
    if (total < 0 || lastUsed < -1 || lastUsed >= total) RaiseInvalidFormat();
    // 64 bits: total < 2^31 and PageSize < 2^15. A partial last page
    // counts as present.
    const int64_t pageSize = header.PageSize;
    // A file that ends before page 0 counts as having no pages, not a negative number of them.
    const int64_t bytes = std::max<int64_t>(fileSize - firstPageOffset, 0);
    // Rounds up: 10,000 bytes of 4096-byte pages count as 3.
    const int64_t pagesInFile = (bytes + pageSize - 1) / pageSize;
    // With 1000 pages declared and extents of 8, the allowance is max(100, 8) + 2 = 102, so 898
    // pages in the file pass and 897 raise.
    const int64_t oneGrowth = std::max<int64_t>(total / 10, header.ExtentPageCount) + 2;
    if (total - pagesInFile > oneGrowth) RaiseInvalidFormat();
}

} // namespace zod
