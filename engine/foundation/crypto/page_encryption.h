// Page encryption: the eight algorithms with which the storage engine codes
// the body of each database page, and the routines that code a buffer in
// place under a password.
//
//   number  name            cipher class      key hash          key  block
//   0       "Rijndael_128"  TCipher_Rijndael  THash_RipeMD128   16   16
//   1       "Rijndael_256"  TCipher_Rijndael  THash_RipeMD256   32   16
//   2       "DES_Single"    TCipher_1DES      THash_RipeMD128    8    8
//   3       "DES_Triple"    TCipher_3TDES     THash_RipeMD128   16   24
//   4       "Blowfish"      TCipher_Blowfish  THash_RipeMD256   32    8
//   5       "Twofish_128"   TCipher_Twofish   THash_RipeMD128   16   16
//   6       "Twofish_256"   TCipher_Twofish   THash_RipeMD256   32   16
//   7       "Square"        TCipher_Square    THash_RipeMD128   16   16
//
// Recipe, the same for every buffer: key = the first min(digest size, key
// size) bytes of the row's hash of the password's bytes (for "DES_Triple"
// K1 = digest bytes 0-7, K2 = 8-15, K3 = 8 zero bytes); initialisation
// vector = BlockSize bytes of 0xFF; chaining mode 0 of TCipher over the
// buffer from its first byte, a final part shorter than a block XORed with
// the encryption of the chaining state. Every buffer is coded on its own.
//
// Keyed ciphers are kept per thread for the last few (algorithm, password)
// pairs, so that coding a page costs only its block work. Any thread may
// call these routines.
#pragma once

#include "engine/foundation/crypto/cipher.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zod {

inline constexpr int kPageEncryptionAlgorithmCount = 8;

struct TPageEncryptionAlgorithm {
    std::string_view Name;
    const TCipherClass* CipherClass;
    const THashClass* HashClass;
};

// The names of algorithms 0-7, index = number.
extern const std::array<std::string_view, kPageEncryptionAlgorithmCount> PageEncryptionAlgorithmNames;

// The row of algorithm `number`, or nullptr above 7.
const TPageEncryptionAlgorithm* PageEncryptionAlgorithm(uint8_t number);

// Encrypt / decrypt `data` in place with algorithm `algorithm` keyed from
// `password` (its bytes; an empty password keys with the digest of empty
// input). True on success; False when any step failed (nothing is raised;
// the data may then be partly coded). An algorithm above 7 leaves the data
// as it is and answers True.
bool EncryptBuffer(uint8_t algorithm, std::span<uint8_t> data, std::string_view password) noexcept;
bool DecryptBuffer(uint8_t algorithm, std::span<uint8_t> data, std::string_view password) noexcept;

// Forgets the keyed ciphers (and the passwords) that the calling thread
// keeps, wiping them.
void ClearPageCipherCache() noexcept;

} // namespace zod
