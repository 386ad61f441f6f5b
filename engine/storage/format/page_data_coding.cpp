// Encryption and checksum of page data areas (see page_data_coding.h).
#include "engine/storage/format/page_data_coding.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/format/format_errors.h"
#include "engine/foundation/crypto/page_encryption.h"
#include "engine/foundation/streams/crc32.h"
#include "engine/storage/format/page_header.h"

namespace zod {
namespace {

// Encrypts a page's data area in place and reverses it, keeping the algorithm and a checksum in
// the page header. The header stays unencrypted because decryption reads both from it. The
// checksum covers the plain data, so it can be compared only after decrypting.
uint32_t DataChecksum(std::span<const uint8_t> data) {
    return Crc32(0, data.data(), static_cast<int64_t>(data.size()));
}

} // namespace

void EncryptPageData(std::span<uint8_t> page, uint8_t algorithm, std::string_view password, int32_t pageNo) {
    // Tested before any write, so an unknown algorithm leaves the page unchanged.
    if (PageEncryptionAlgorithm(algorithm) == nullptr)
        throw EZODException::CreateFmt(kErrEncryptPage, "Cannot encrypt page. PageNo: %d", pageNo);
    const std::span<uint8_t> data = page.subspan(kPageHeaderSize);
    page_header::SetCryptoAlgorithm(page, algorithm);
    // This has to run before EncryptBuffer, which overwrites the plain bytes.
    page_header::SetDataCRC(page, DataChecksum(data));
    if (!EncryptBuffer(algorithm, data, password))
        throw EZODException::CreateFmt(kErrEncryptPage, "Cannot encrypt page. PageNo: %d", pageNo);
}

void DecryptPageData(std::span<uint8_t> page, std::string_view password, int32_t pageNo, bool verifyChecksum) {
    const std::span<uint8_t> data = page.subspan(kPageHeaderSize);
    const bool decrypted = DecryptBuffer(page_header::GetCryptoAlgorithm(page), data, password);
    // Without verification, a failed decryption goes unreported too.
    if (!verifyChecksum) return;
    // A failed decryption and a checksum mismatch raise the same error, so callers cannot tell
    // them apart.
    if (!decrypted || DataChecksum(data) != page_header::GetDataCRC(page))
        throw EZODException::CreateFmt(kErrDecryptPageChecksum, "Decrypt page error. Check CRC failed. PageNo: %d",
                                       pageNo);
}

} // namespace zod
