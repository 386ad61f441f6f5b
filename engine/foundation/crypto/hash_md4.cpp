// THash_MD4: the buffering, padding and MD4 compression (see hash_md4.h).
#include "engine/foundation/crypto/hash_md4.h"

#include "engine/foundation/crypto/byte_order.h"
#include "engine/foundation/crypto/secure_wipe.h"

#include <cstring>

namespace zod {

namespace {

// Computes MD4 over a byte stream and supplies the buffering, padding and state storage that
// derived hashes reuse. Start loads the chaining words, Update gathers input into 64-byte blocks
// and passes each full one to the virtual Compress, and Finish pads and compresses the rest. The
// fill level of the block is not stored but taken as the byte count modulo 64, so count and block
// must change together. Digest is a view of the live state, not a copy.
constexpr std::array<uint32_t, 10> kHashMd4InitialState = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0,
                                                    0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567, 0x3C2D1E0F};

// MD4("abc"), RFC 1320 A.5.
constexpr uint8_t kHashMd4TestVector[16] = {0xa4, 0x48, 0x01, 0x7a, 0xaf, 0x21, 0xd8, 0x52,
                                     0x5f, 0xc1, 0x0a, 0xe8, 0x7a, 0xa6, 0x72, 0x9d};

// F selects bit by bit: y where x is 1, z where x is 0. G is the majority of the three bits and H
// their parity.
constexpr uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
constexpr uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (x & z) | (y & z); }
constexpr uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }

} // namespace

THash_MD4::THash_MD4(std::shared_ptr<TProtection> protection) : THash(std::move(protection)) {}

THash_MD4::~THash_MD4() {
    // The state holds the digest and the block may hold input not yet compressed, so both are
    // cleared before the memory is released.
    SecureZero(state_);
    SecureZero(block_);
}

std::string_view THash_MD4::ClassName() const { return "THash_MD4"; }
std::span<const uint8_t> THash_MD4::TestVector() const { return kHashMd4TestVector; }
int32_t THash_MD4::DigestSize() const { return kDigestSize; }
std::span<uint8_t> THash_MD4::Digest() { return std::span<uint8_t>(state_.data(), static_cast<size_t>(DigestSize())); }

// Words are kept as little-endian bytes, so Digest can expose the state without conversion
// whatever the byte order of the host.
uint32_t THash_MD4::Word(int i) const { return LoadLE32(state_.data() + 4 * i); }
void THash_MD4::SetWord(int i, uint32_t value) { StoreLE32(state_.data() + 4 * i, value); }

void THash_MD4::Reset(std::span<const uint32_t> initial) {
    block_.fill(0);
    // Words beyond the given list become zero; a list of eight leaves words 8 and 9 at zero.
    for (size_t i = 0; i < 10; ++i) SetWord(static_cast<int>(i), i < initial.size() ? initial[i] : 0);
    count_ = 0;
}

void THash_MD4::Start() {
    Reset(kHashMd4InitialState);
    THash::Start();
}

void THash_MD4::Update(std::span<const uint8_t> data) {
    if (data.empty()) return;
    // Read before the count moves on. After 70 bytes the index is 6; 100 more bytes fill the block
    // with 58, compress it and leave 42 pending, which matches 170 % 64.
    size_t index = static_cast<size_t>(count_ % kBlockSize);
    count_ += data.size();
    const uint8_t* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const size_t n = std::min(left, static_cast<size_t>(kBlockSize) - index);
        std::memcpy(block_.data() + index, p, n);
        index += n;
        p += n;
        left -= n;
        if (index == kBlockSize) {
            Compress(block_.data());
            index = 0;
        }
    }
}

void THash_MD4::Finish() {
    size_t index = static_cast<size_t>(count_ % kBlockSize);
    // Update compresses a block as soon as it is full, so the index is at most 63 here and the
    // marker byte fits.
    block_[index++] = 0x80;
    // With 55 pending bytes the marker leaves exactly 8 free and the length fits. With 56 only 7
    // remain, so this block is zero-filled and compressed, and the length goes into another.
    // Otherwise 56 - index below would wrap around.
    if (kBlockSize - index < 8) {
        std::memset(block_.data() + index, 0, kBlockSize - index);
        Compress(block_.data());
        index = 0;
    }
    std::memset(block_.data() + index, 0, 56 - index);
    const uint64_t bits = count_ * 8;
    StoreLE32(block_.data() + 56, static_cast<uint32_t>(bits));
    StoreLE32(block_.data() + 60, static_cast<uint32_t>(bits >> 32));
    Compress(block_.data());
    // An Update without a new Start resumes at count_ % 64, so the bytes before that position
    // enter the next block as zeros, not as old data. Chained digest streams depend on this being
    // repeatable.
    block_.fill(0);
    THash::Finish();
}

void THash_MD4::Compress(const uint8_t* block) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLE32(block + 4 * i);
    uint32_t a = Word(0), b = Word(1), c = Word(2), d = Word(3);

    static constexpr int kS1[4] = {3, 7, 11, 19};
    for (int i = 0; i < 16; i += 4) {
        // The four registers swap roles from line to line instead of moving their values; each
        // line uses the result of the one before, so their order matters.
        a = RotateLeft32(a + F(b, c, d) + x[i], kS1[0]);
        d = RotateLeft32(d + F(a, b, c) + x[i + 1], kS1[1]);
        c = RotateLeft32(c + F(d, a, b) + x[i + 2], kS1[2]);
        b = RotateLeft32(b + F(c, d, a) + x[i + 3], kS1[3]);
    }
    static constexpr int kS2[4] = {3, 5, 9, 13};
    for (int i = 0; i < 4; ++i) {
        // Round 2 reads the message words by column: 0, 4, 8, 12, then 1, 5, 9, 13, and so on.
        a = RotateLeft32(a + G(b, c, d) + x[i] + 0x5A827999u, kS2[0]);
        d = RotateLeft32(d + G(a, b, c) + x[i + 4] + 0x5A827999u, kS2[1]);
        c = RotateLeft32(c + G(d, a, b) + x[i + 8] + 0x5A827999u, kS2[2]);
        b = RotateLeft32(b + G(c, d, a) + x[i + 12] + 0x5A827999u, kS2[3]);
    }
    static constexpr int kS3[4] = {3, 9, 11, 15};
    static constexpr int kOrder3[4] = {0, 2, 1, 3};
    // This order yields the words 0, 8, 4, 12, then 2, 10, 6, 14, then 1, 9, 5, 13, and last 3,
    // 11, 7, 15.
    for (const int i : kOrder3) {
        a = RotateLeft32(a + H(b, c, d) + x[i] + 0x6ED9EBA1u, kS3[0]);
        d = RotateLeft32(d + H(a, b, c) + x[i + 8] + 0x6ED9EBA1u, kS3[1]);
        c = RotateLeft32(c + H(d, a, b) + x[i + 4] + 0x6ED9EBA1u, kS3[2]);
        b = RotateLeft32(b + H(c, d, a) + x[i + 12] + 0x6ED9EBA1u, kS3[3]);
    }
    SetWord(0, Word(0) + a);
    SetWord(1, Word(1) + b);
    SetWord(2, Word(2) + c);
    SetWord(3, Word(3) + d);
    SecureZero(std::span<uint8_t>(reinterpret_cast<uint8_t*>(x), sizeof(x)));
}

const THashClass& THash_MD4::Class() {
    static const THashClass cls{"THash_MD4", kDigestSize,
                                [] { return std::shared_ptr<THash>(std::make_shared<THash_MD4>()); }};
    return cls;
}

} // namespace zod
