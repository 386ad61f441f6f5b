// TZODFileLayout: where the parts of one database file lie: the signature
// position S, the three header blocks, NextObjectID and page 0, and the
// file offset of every page. A new file has the default positions (S + 76,
// S + 356, S + 376, S + 380); an opened file takes them from the size fields
// of its blocks, in the order in which opening reads them:
//   CheckBlockOffset    = S + block 1 BlockSize
//   ReservedBlockOffset = CheckBlockOffset + 280
//   ObjectIDOffset      = ReservedBlockOffset + block 3 BlockSize
//   FirstPageOffset     = ObjectIDOffset + 4
//   page N              = FirstPageOffset + N * PageSize   (64-bit)
// Value type; any thread.
#pragma once

#include "engine/storage/format/file_format_constants.h"

#include <cstdint>

namespace zod {

struct TZODFileLayout {
    int64_t SignatureOffset = 0;
    int64_t CheckBlockOffset = kDefaultCheckBlockOffset;
    int64_t ReservedBlockOffset = kDefaultReservedBlockOffset;
    int64_t ObjectIDOffset = kDefaultObjectIDOffset;
    int64_t FirstPageOffset = kDefaultFirstPageOffset;

    // The default positions shifted by `signatureOffset`.
    static TZODFileLayout WithDefaultBlocks(int64_t signatureOffset);

    // The positions of blocks 2 and 3 once block 1 has been read at
    // `signatureOffset` with the given BlockSize; NextObjectID and page 0
    // keep their default distance from block 3 until SetReservedBlockSize.
    static TZODFileLayout AfterHeaderBlock(int64_t signatureOffset, int16_t headerBlockSize);

    // Places NextObjectID and page 0 after a block 3 of the given BlockSize.
    void SetReservedBlockSize(int16_t reservedBlockSize);

    // The file offset of page `pageNo` of `pageSize` bytes, computed in 64
    // bits. Raises EZODException 10471 "Invalid PageNo = %d" for a negative
    // number (-1 stands for no page; an offset below page 0 would fall into
    // the header area). Precondition: pageSize > 0.
    int64_t PageOffset(int32_t pageNo, int32_t pageSize) const;

    friend bool operator==(const TZODFileLayout&, const TZODFileLayout&) = default;
};

// Raises EZODException 10471 "Invalid PageNo = %d" unless 0 <= pageNo <
// totalPageCount.
void CheckPageNo(int32_t pageNo, int32_t totalPageCount);

} // namespace zod
