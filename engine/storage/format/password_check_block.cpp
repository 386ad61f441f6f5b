// Stored form of header block 2 and the password check (see
// password_check_block.h).
#include "engine/storage/format/password_check_block.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/format/format_errors.h"
#include "engine/foundation/crypto/page_encryption.h"
#include "engine/foundation/crypto/random_fill.h"
#include "engine/foundation/crypto/secure_wipe.h"
#include "engine/foundation/streams/crc32.h"
#include "engine/storage/format/little_endian.h"

#include <algorithm>

namespace zod {

// Stores the password check block and tests passwords against it. Making a block takes a checksum
// of plain bytes and then encrypts them; testing decrypts a copy and compares checksums, so
// neither the password nor the plain bytes are stored. Encode and Decode must agree on every
// offset.
void TZODPasswordCheckBlock::Encode(std::span<uint8_t, StoredSize> out) const {
    uint8_t* p = out.data();
    StoreLE<int16_t>(p + 0, BlockSize);
    p[2] = CryptoAlgorithm;
    p[3] = Reserved3;
    std::copy(CheckBytes.begin(), CheckBytes.end(), p + 4);
    StoreLE<uint32_t>(p + 260, CheckCRC);
    std::copy(Reserved264.begin(), Reserved264.end(), p + 264);
}

TZODPasswordCheckBlock TZODPasswordCheckBlock::Decode(std::span<const uint8_t, StoredSize> in) {
    const uint8_t* p = in.data();
    TZODPasswordCheckBlock block;
    block.BlockSize = LoadLE<int16_t>(p + 0);
    block.CryptoAlgorithm = p[2];
    block.Reserved3 = p[3];
    std::copy(p + 4, p + 260, block.CheckBytes.begin());
    block.CheckCRC = LoadLE<uint32_t>(p + 260);
    std::copy(p + 264, p + 280, block.Reserved264.begin());
    return block;
}

TZODPasswordCheckBlock MakeCheckBlock(const TZODPassword& password,
                                      std::span<const uint8_t, kCheckByteCount> plainCheckBytes) {
    TZODPasswordCheckBlock block;
    block.CryptoAlgorithm = password.Algorithm;
    std::copy(plainCheckBytes.begin(), plainCheckBytes.end(), block.CheckBytes.begin());
    // Must run before the encryption below, which overwrites CheckBytes in place; a checksum of
    // the encrypted bytes would match no password.
    block.CheckCRC = Crc32(0, block.CheckBytes.data(), kCheckByteCount);
    // The lookup comes first and short-circuits, so a number without an algorithm never reaches
    // EncryptBuffer.
    if (PageEncryptionAlgorithm(block.CryptoAlgorithm) == nullptr ||
        !EncryptBuffer(block.CryptoAlgorithm, block.CheckBytes, password.Password))
        throw EZODException(kErrEncryptCheckBlock, "Cannot encrypt password check block");
    return block;
}

TZODPasswordCheckBlock MakeCheckBlock(const TZODPassword& password) {
    std::array<uint8_t, kCheckByteCount> plain{};
    RandomFill(plain);
    // Only 255 changes, becoming 0; 0 to 254 stay as drawn. This keeps the value range that the
    // other overload requires.
    for (uint8_t& b : plain) b = static_cast<uint8_t>(b % 255);
    TZODPasswordCheckBlock block = MakeCheckBlock(password, plain);
    SecureZero(plain);
    return block;
}

bool IsPasswordValid(const TZODPasswordCheckBlock& block, std::string_view password) {
    // Works on a copy because decryption is in place and the caller's block must stay encrypted
    // for further attempts.
    std::array<uint8_t, kCheckByteCount> plain = block.CheckBytes;
    const bool decrypted = DecryptBuffer(block.CryptoAlgorithm, plain, password);
    // The checksum is computed only after a successful decryption, so a cipher failure gives false
    // whatever the bytes hold.
    const bool valid = decrypted && Crc32(0, plain.data(), kCheckByteCount) == block.CheckCRC;
    // Follows the comparison, which still needs the plain bytes, and runs for a right and a wrong
    // password alike.
    SecureZero(plain);
    return valid;
}

void CheckPassword(const TZODPasswordCheckBlock& block, std::string_view password) {
    if (!IsPasswordValid(block, password))
        throw EZODException(kErrIncorrectPassword, "Cannot open database - incorrect password");
}

} // namespace zod
