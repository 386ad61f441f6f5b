// Names, known answers and class descriptors of the cipher classes (see
// cipher_classes.h). The known answers are the published test vectors of
// each standard; the 24-byte triple DES block has none, so its answer is
// the three-key vector of the triple DES standard's example run through
// the lane structure.
#include "engine/foundation/crypto/cipher_classes.h"

namespace zod {

namespace {

template <class C>
const TCipherClass& MakeClass(std::string_view name) {
    static const TCipherClass cls{name, C::GetContext(),
                                  [](std::string_view password, std::shared_ptr<TProtection> protection) {
                                      return std::shared_ptr<TCipher>(
                                          TCipher::Create<C>(password, std::move(protection)));
                                  }};
    return cls;
}

constexpr uint8_t kCountingKey32[32] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a,
                                        0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                                        0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f};
constexpr uint8_t kZero16[16] = {};

// FIPS 197, C.3 (AES-256).
constexpr uint8_t kAesPlain[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
constexpr uint8_t kAesCipher[16] = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                                    0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};

// The Blowfish author's vector for the all-zero key and block.
constexpr uint8_t kBlowfishCipher[8] = {0x4e, 0xf9, 0x97, 0x45, 0x61, 0x98, 0xdd, 0x78};

// The classic worked DES example.
constexpr uint8_t kDesKey[8] = {0x13, 0x34, 0x57, 0x79, 0x9b, 0xbc, 0xdf, 0xf1};
constexpr uint8_t kDesPlain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
constexpr uint8_t kDesCipher[8] = {0x85, 0xe8, 0x13, 0x54, 0x0f, 0x0a, 0xb4, 0x05};

// NIST SP 800-67's three-key example: "The qufck brown fox jump".
constexpr uint8_t kTripleKey[24] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x23, 0x45, 0x67, 0x89,
                                    0xab, 0xcd, 0xef, 0x01, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x23};
constexpr uint8_t kTriplePlain[24] = {'T', 'h', 'e', ' ', 'q', 'u', 'f', 'c', 'k', ' ', 'b', 'r',
                                      'o', 'w', 'n', ' ', 'f', 'o', 'x', ' ', 'j', 'u', 'm', 'p'};
constexpr uint8_t kTripleCipher[8] = {0xa8, 0x26, 0xfd, 0x8c, 0xe5, 0x3b, 0x85, 0x5f};
constexpr uint8_t kTripleWideCipher[24] = {0x3a, 0x75, 0xf8, 0x8e, 0x17, 0xaf, 0xf4, 0xf3, 0xc3, 0xd2, 0xa3, 0xe2,
                                           0x4a, 0xe8, 0xd0, 0xb7, 0xee, 0xe7, 0xf8, 0x9f, 0x37, 0x33, 0x05, 0xe0};

// The Twofish authors' first 128-bit known answer.
constexpr uint8_t kTwofishCipher[16] = {0x9f, 0x58, 0x9f, 0x5c, 0xf6, 0x12, 0x2c, 0x32,
                                        0xb6, 0xbf, 0xec, 0x2f, 0x2a, 0xe8, 0xc3, 0x5a};

// The Square authors' reference value for key and block 00 01 ... 0f.
constexpr uint8_t kSquareCipher[16] = {0x7c, 0x34, 0x91, 0xd9, 0x49, 0x94, 0xe7, 0x0f,
                                       0x0e, 0xc2, 0xe7, 0xa5, 0xcc, 0xb5, 0xa1, 0x4f};

} // namespace

std::string_view TCipher_Rijndael::ClassName() const { return "TCipher_Rijndael"; }
TCipherTestVector TCipher_Rijndael::TestVector() const { return {kCountingKey32, kAesPlain, kAesCipher}; }
const TCipherClass& TCipher_Rijndael::Class() { return MakeClass<TCipher_Rijndael>("TCipher_Rijndael"); }

std::string_view TCipher_Blowfish::ClassName() const { return "TCipher_Blowfish"; }
TCipherTestVector TCipher_Blowfish::TestVector() const {
    return {std::span(kZero16).first(8), std::span(kZero16).first(8), kBlowfishCipher};
}
const TCipherClass& TCipher_Blowfish::Class() { return MakeClass<TCipher_Blowfish>("TCipher_Blowfish"); }

std::string_view TCipher_1DES::ClassName() const { return "TCipher_1DES"; }
TCipherTestVector TCipher_1DES::TestVector() const { return {kDesKey, kDesPlain, kDesCipher}; }
const TCipherClass& TCipher_1DES::Class() { return MakeClass<TCipher_1DES>("TCipher_1DES"); }

std::string_view TCipher_3DES::ClassName() const { return "TCipher_3DES"; }
TCipherTestVector TCipher_3DES::TestVector() const {
    return {kTripleKey, std::span(kTriplePlain).first(8), kTripleCipher};
}
const TCipherClass& TCipher_3DES::Class() { return MakeClass<TCipher_3DES>("TCipher_3DES"); }

std::string_view TCipher_3TDES::ClassName() const { return "TCipher_3TDES"; }
TCipherTestVector TCipher_3TDES::TestVector() const { return {kTripleKey, kTriplePlain, kTripleWideCipher}; }
const TCipherClass& TCipher_3TDES::Class() { return MakeClass<TCipher_3TDES>("TCipher_3TDES"); }

std::string_view TCipher_Twofish::ClassName() const { return "TCipher_Twofish"; }
TCipherTestVector TCipher_Twofish::TestVector() const { return {kZero16, kZero16, kTwofishCipher}; }
const TCipherClass& TCipher_Twofish::Class() { return MakeClass<TCipher_Twofish>("TCipher_Twofish"); }

std::string_view TCipher_Square::ClassName() const { return "TCipher_Square"; }
TCipherTestVector TCipher_Square::TestVector() const {
    return {std::span(kCountingKey32).first(16), std::span(kCountingKey32).first(16), kSquareCipher};
}
const TCipherClass& TCipher_Square::Class() { return MakeClass<TCipher_Square>("TCipher_Square"); }

} // namespace zod
