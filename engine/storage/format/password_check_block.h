// TZODPasswordCheckBlock: header block 2 of a database file, through which
// opening a file tells a right password from a wrong one; its encoder and
// decoder, the building of a new block and the password test. Value type
// and pure functions; any thread.
//
// Stored form, 280 bytes at S + 76 (after block 1), little-endian:
//   offset  size  type    field            meaning
//   0       2     int16   BlockSize        280
//   2       1     uint8   CryptoAlgorithm  algorithm number 0-7; 0 without
//                                          password
//   3       1     byte    Reserved3        zero
//   4       256   bytes   CheckBytes       256 random values 0-254, stored
//                                          encrypted; zero without password
//   260     4     uint32  CheckCRC         Crc32 (start 0) of the 256 plain
//                                          check bytes; 0 without password
//   264     16    bytes   Reserved264      zero
//
// The check: decrypting CheckBytes with CryptoAlgorithm and a password gives
// bytes whose checksum equals CheckCRC only when the password is the one the
// block was made with.
#pragma once

#include "engine/storage/format/file_format_constants.h"
#include "engine/storage/format/password.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zod {

struct TZODPasswordCheckBlock {
    static constexpr int32_t StoredSize = 280;

    int16_t BlockSize = kCheckBlockBlockSize;
    uint8_t CryptoAlgorithm = 0;
    uint8_t Reserved3 = 0;
    std::array<uint8_t, kCheckByteCount> CheckBytes{};
    uint32_t CheckCRC = 0;
    std::array<uint8_t, 16> Reserved264{};

    // Writes the 280-byte stored form.
    void Encode(std::span<uint8_t, StoredSize> out) const;
    // Reads the 280-byte stored form; nothing is checked.
    static TZODPasswordCheckBlock Decode(std::span<const uint8_t, StoredSize> in);

    friend bool operator==(const TZODPasswordCheckBlock&, const TZODPasswordCheckBlock&) = default;
};

// The check block of a new file protected by `password`: CryptoAlgorithm :=
// password.Algorithm, CheckCRC := Crc32 (start 0) of `plainCheckBytes`,
// CheckBytes := those bytes encrypted in place with the algorithm keyed from
// password.Password. Preconditions: password.IsEncrypted(); every plain byte
// is 0-254. Raises EZODException 10473 "Cannot encrypt password check block"
// when password.Algorithm is above 7 (the coder would leave the bytes plain,
// and the file would open with any password while looking protected) or the
// cipher fails (a block that no password could open is never handed out).
TZODPasswordCheckBlock MakeCheckBlock(const TZODPassword& password,
                                      std::span<const uint8_t, kCheckByteCount> plainCheckBytes);

// The same with 256 check bytes drawn from the engine's pseudo-random fill
// (engine/foundation/crypto/random_fill.h), each reduced to 0-254.
TZODPasswordCheckBlock MakeCheckBlock(const TZODPassword& password);

// Whether `password` opens `block`: CheckBytes decrypted with the block's
// CryptoAlgorithm (not the record's) have the checksum CheckCRC. A cipher
// failure answers false. Raises nothing.
bool IsPasswordValid(const TZODPasswordCheckBlock& block, std::string_view password);

// IsPasswordValid or raise EZODException 30445 "Cannot open database -
// incorrect password".
void CheckPassword(const TZODPasswordCheckBlock& block, std::string_view password);

} // namespace zod
