// Header area and pages of a file held in memory (see file_image.h).
#include "engine/storage/format/file_image.h"

#include "engine/storage/format/header_checks.h"
#include "engine/storage/format/signature_search.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zod {
namespace {

// Copies the bytes of `file` at [position, position + out.size()) that
// exist into `out` and zero-fills the rest; answers how many were copied.
int64_t CopyAt(std::span<const uint8_t> file, int64_t position, std::span<uint8_t> out) {
    // Zeroing comes first so that both the early return and a partial copy leave no old bytes in
    // the buffer.
    std::fill(out.begin(), out.end(), uint8_t{0});
    const auto fileSize = static_cast<int64_t>(file.size());
    // This also keeps the subtraction below positive; a position exactly at the end of the file
    // copies nothing.
    if (position < 0 || position >= fileSize) return 0;
    // For a 100-byte file, position 90 and a 76-byte buffer, 10 bytes are copied and the other 66
    // stay zero.
    const int64_t count = std::min<int64_t>(fileSize - position, static_cast<int64_t>(out.size()));
    std::memcpy(out.data(), file.data() + position, static_cast<size_t>(count));
    return count;
}

} // namespace

void EncodeHeaderArea(const TZODDatabaseHeader& header, const TZODPasswordCheckBlock& checkBlock,
                      const TZODReservedBlock& reservedBlock, int32_t nextObjectID,
                      std::span<uint8_t, kDefaultHeaderAreaSize> out) {
    // Offsets and sizes are template arguments, so a block that does not fit inside the area fails
    // to compile.
    header.Encode(out.subspan<0, TZODDatabaseHeader::StoredSize>());
    checkBlock.Encode(out.subspan<kDefaultCheckBlockOffset, TZODPasswordCheckBlock::StoredSize>());
    reservedBlock.Encode(out.subspan<kDefaultReservedBlockOffset, TZODReservedBlock::StoredSize>());
    EncodeNextObjectID(nextObjectID, out.subspan<kDefaultObjectIDOffset, kNextObjectIDStoredSize>());
}

TZODHeaderArea ReadHeaderArea(std::span<const uint8_t> file, const TZODPassword& password) {
    TZODHeaderArea area;
    area.Password = password;
    // Without a match, reading goes on at 0, and CheckSignature then reports the text found there.
    const int64_t signatureOffset = FindSignature(file).value_or(0);

    std::array<uint8_t, TZODDatabaseHeader::StoredSize> block1{};
    CopyAt(file, signatureOffset, block1);
    area.Header = TZODDatabaseHeader::Decode(block1);
    // This is only recorded; it does not stop the opening.
    area.NeedsRepair = NeedsRepair(area.Header);
    // The signature is tested before the geometry, so a foreign file is reported as such and not
    // as a damaged database.
    CheckSignature(area.Header);
    CheckHeaderGeometry(area.Header);

    // The geometry check has passed, so block 2 cannot overlap block 1. With S = 0 and BlockSize
    // 76, block 2 lies at 76 and block 3 at 356.
    area.Layout = TZODFileLayout::AfterHeaderBlock(signatureOffset, area.Header.BlockSize);
    std::array<uint8_t, TZODPasswordCheckBlock::StoredSize> block2{};
    CopyAt(file, area.Layout.CheckBlockOffset, block2);
    area.CheckBlock = TZODPasswordCheckBlock::Decode(block2);
    // In an unencrypted file the password is not checked and the caller's Algorithm stays as
    // given.
    if (area.Header.Encrypted != 0) {
        area.Password.Algorithm = area.CheckBlock.CryptoAlgorithm;
        CheckPassword(area.CheckBlock, area.Password.Password);
    }
    CheckCheckBlockSize(area.CheckBlock);

    std::array<uint8_t, TZODReservedBlock::BlockSizeFieldSize> block3Size{};
    CopyAt(file, area.Layout.ReservedBlockOffset, block3Size);
    area.ReservedBlockSize = TZODReservedBlock::DecodeBlockSize(block3Size);
    CheckReservedBlockSize(area.ReservedBlockSize);
    // This must precede the NextObjectID read, because the layout assumed the default block 3
    // until now. A BlockSize of 32 with block 3 at 356 moves NextObjectID to 388 and page 0 to
    // 392.
    area.Layout.SetReservedBlockSize(area.ReservedBlockSize);

    std::array<uint8_t, kNextObjectIDStoredSize> objectID{};
    CopyAt(file, area.Layout.ObjectIDOffset, objectID);
    area.NextObjectID = DecodeNextObjectID(objectID);
    return area;
}

int64_t ReadPageBytes(std::span<const uint8_t> file, const TZODFileLayout& layout, int32_t pageSize, int32_t pageNo,
                      std::span<uint8_t> page) {
    // A negative number raises here, before `page` is touched.
    const int64_t offset = layout.PageOffset(pageNo, pageSize);
    // `page` must hold at least pageSize bytes, since first() does not shorten the request.
    return CopyAt(file, offset, page.first(static_cast<size_t>(pageSize)));
}

} // namespace zod
