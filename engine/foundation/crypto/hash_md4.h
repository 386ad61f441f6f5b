// THash_MD4: MD4 (RFC 1320), and the block-buffering and padding shared by
// its descendants THash_RipeMD128 and THash_RipeMD256, which replace only
// the compression function (and RIPEMD-256 its initial state and size).
//
// State layout: ten 32-bit chaining words, each stored little-endian; the
// digest is their first DigestSize() bytes. The initial words are those of
// MD4 followed by the six further words of the RIPEMD family:
//   67452301 EFCDAB89 98BADCFE 10325476 C3D2E1F0
//   76543210 FEDCBA98 89ABCDEF 01234567 3C2D1E0F
// Finish appends 0x80, zeros up to byte 56 of a block (an extra block when
// fewer than 8 bytes are free), and the message length in bits as a 64-bit
// little-endian number in bytes 56-63.
// One thread at a time may use an object.
#pragma once

#include "engine/foundation/crypto/hash.h"

#include <array>
#include <cstdint>

namespace zod {

class THash_MD4 : public THash {
public:
    static constexpr int32_t kDigestSize = 16;
    static constexpr int32_t kBlockSize = 64;

    explicit THash_MD4(std::shared_ptr<TProtection> protection = nullptr);
    ~THash_MD4() override;

    std::string_view ClassName() const override;
    std::span<const uint8_t> TestVector() const override;
    void Start() override;
    void Update(std::span<const uint8_t> data) override;
    using THash::Update;
    void Finish() override;
    std::span<uint8_t> Digest() override;
    int32_t DigestSize() const override;

    // Compresses one 64-byte block into the chaining words.
    virtual void Compress(const uint8_t* block);

    static const THashClass& Class();

protected:
    // Loads and stores chaining word `i` (0-9).
    uint32_t Word(int i) const;
    void SetWord(int i, uint32_t value);
    // Sets the chaining words and clears the count and the partial block.
    void Reset(std::span<const uint32_t> initial);

private:
    // Bytes hashed since Start. Kept in 64 bits so that the length field is
    // exact for every input size.
    uint64_t count_ = 0;
    std::array<uint8_t, kBlockSize> block_{};
    std::array<uint8_t, 40> state_{};
};

} // namespace zod
