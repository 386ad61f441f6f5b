// The eight chaining modes of TCipher, written once over any block
// transform: a type with EncodeBlock(uint8_t*) const and
// DecodeBlock(uint8_t*) const. TCipher instantiates them over its own
// virtual block calls, and each cipher class over its core, so that the
// class's per-block work is free of virtual calls. Internal to this
// directory (cipher.cpp, cipher_with_core.h).
//
// With F the feedback, W the work block, B the block size and E/D the
// block transforms (full blocks first, then a tail of n < B bytes):
//   0  enc C = E(P^F), F ^= C            dec P = D(C)^F, F ^= C
//      tail: W = E(F), out = in ^ W[0..n), F ^= W (both directions)
//   1  CBC: enc C = E(P^F), F = C        dec P = D(C)^F, F = C; tail as 0
//   2  8-bit CFB: per byte W = E(F), c = p ^ W[0], F <<= 8 bits, takes c
//   3  8-bit OFB: per byte W = E(F), c = p ^ W[0], F <<= 8 bits, takes W[0]
//   4  ECB: E (dec: D) per block; tail copied over the start of W (the
//      rest of W keeps its bytes), W = E(W), out = W[0..n) both directions
//   5  MAC over mode 0 chaining: W = E(P^F), F ^= W; tail W = E(F), F ^= W
//   6  CBC-MAC: F = E(P^F); tail W = E(F), F ^= W
//   7  8-bit CFB MAC: per byte W = E(F), F <<= 8 bits, takes p ^ W[0]
// Modes 5-7 leave the data as it is (copied to the destination when that
// is another buffer); a mode above 7 does nothing. Source and destination
// may be the same buffer.
//
// kBlock is the block size when known at compile time (the cores), which
// lets the compiler unroll the XOR loops; 0 takes Chain::blockSize.
//
// For blocks of a multiple of 8 bytes, modes 0 and 1 keep F in 64-bit words
// for the whole buffer. Decoding in these modes needs only the cipher text
// to follow F, so over a core that decodes runs of blocks in one call
// (DecodeBlocks) the blocks are decoded a run at a time, which lets the
// processor pipeline them; encoding is a chain through every block and
// goes block by block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zod::cipher_modes {

// The chaining state a run works on; each pointer holds `blockSize` bytes.
struct Chain {
    uint8_t* feedback;
    uint8_t* work;
    size_t blockSize;
};

inline void Xor(uint8_t* dst, const uint8_t* a, const uint8_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(a[i] ^ b[i]);
}

// F shifts left by one byte and takes `in` as its last byte.
inline void ShiftIn(uint8_t* feedback, size_t blockSize, uint8_t in) {
    std::memmove(feedback, feedback + 1, blockSize - 1);
    feedback[blockSize - 1] = in;
}

// W = E(F): the keystream block of the tails and byte modes.
template <class Block>
inline void Keystream(const Block& block, const Chain& c) {
    std::memcpy(c.work, c.feedback, c.blockSize);
    block.EncodeBlock(c.work);
}

// The tail of modes 0, 1, 5 and 6: W = E(F), out = in ^ W, F ^= W.
template <class Block>
inline void Tail(const Block& block, const Chain& c, const uint8_t* src, uint8_t* dst, size_t n, bool writeData) {
    Keystream(block, c);
    if (writeData) Xor(dst, src, c.work, n);
    Xor(c.feedback, c.feedback, c.work, c.blockSize);
}

// The tail of mode 4: over the start of W, the rest of W as it was.
template <class Block>
inline void EcbTail(const Block& block, const Chain& c, const uint8_t* src, uint8_t* dst, size_t n) {
    std::memcpy(c.work, src, n);
    block.EncodeBlock(c.work);
    std::memcpy(dst, c.work, n);
}

// A block held as 64-bit words, for the chaining XORs of blocks whose size
// is a multiple of 8 bytes: the chaining state lives in registers for a
// whole buffer, and no byte of it can alias the data being coded.
template <size_t kBlock>
struct BlockWords {
    static_assert(kBlock % 8 == 0);
    uint64_t w[kBlock / 8];

    static BlockWords Load(const uint8_t* p) {
        BlockWords b;
        std::memcpy(b.w, p, kBlock);
        return b;
    }
    void Store(uint8_t* p) const { std::memcpy(p, w, kBlock); }
    BlockWords& operator^=(const BlockWords& other) {
        for (size_t i = 0; i < kBlock / 8; ++i) w[i] ^= other.w[i];
        return *this;
    }
};

template <size_t kBlock>
inline constexpr bool kWordBlocks = kBlock != 0 && kBlock % 8 == 0;

// A block transform that also decodes runs of whole blocks from one buffer
// into another (see RijndaelCore::DecodeBlocks).
template <class Block>
concept DecodesRuns = requires(const Block& block, const uint8_t* in, uint8_t* out, size_t count) {
    block.DecodeBlocks(in, out, count);
};

// Modes 0 and 1, encoding the `full` bytes of whole blocks.
template <size_t kBlock, class Block>
void EncodeChained(const Block& block, uint8_t mode, uint8_t* F, const uint8_t* src, uint8_t* dst, size_t full) {
    BlockWords<kBlock> f = BlockWords<kBlock>::Load(F);
    for (size_t at = 0; at < full; at += kBlock) {
        BlockWords<kBlock> x = BlockWords<kBlock>::Load(src + at);
        x ^= f;
        x.Store(dst + at);
        block.EncodeBlock(dst + at);
        const BlockWords<kBlock> c = BlockWords<kBlock>::Load(dst + at);
        if (mode == 0) {
            f ^= c;
        } else {
            f = c;
        }
    }
    f.Store(F);
}

// Modes 0 and 1, decoding the `full` bytes of whole blocks. F depends on
// the cipher text alone, so a run of blocks is decoded in three steps: the
// F of each block of the run is noted from the cipher text, the run is
// decoded into the destination (in one call over a core that decodes runs,
// else block by block), and each block is XORed with its F. Only values
// made from the cipher text and the vector pass through the scratch area.
template <size_t kBlock, class Block>
void DecodeChained(const Block& block, uint8_t mode, uint8_t* F, const uint8_t* src, uint8_t* dst, size_t full) {
    constexpr size_t kRunBlocks = 64;
    uint8_t chain[kRunBlocks * kBlock];
    BlockWords<kBlock> f = BlockWords<kBlock>::Load(F);
    for (size_t at = 0; at < full;) {
        const size_t blocks = std::min(kRunBlocks, (full - at) / kBlock);
        for (size_t k = 0; k < blocks; ++k) {
            f.Store(chain + k * kBlock);
            const BlockWords<kBlock> c = BlockWords<kBlock>::Load(src + at + k * kBlock);
            if (mode == 0) {
                f ^= c;
            } else {
                f = c;
            }
        }
        if constexpr (DecodesRuns<Block>) {
            block.DecodeBlocks(src + at, dst + at, blocks);
        } else {
            for (size_t k = 0; k < blocks; ++k) {
                if (dst != src) std::memcpy(dst + at + k * kBlock, src + at + k * kBlock, kBlock);
                block.DecodeBlock(dst + at + k * kBlock);
            }
        }
        for (size_t k = 0; k < blocks; ++k, at += kBlock) {
            BlockWords<kBlock> p = BlockWords<kBlock>::Load(dst + at);
            p ^= BlockWords<kBlock>::Load(chain + k * kBlock);
            p.Store(dst + at);
        }
    }
    f.Store(F);
}

template <size_t kBlock, class Block>
void Encode(const Block& block, uint8_t mode, const Chain& c, const uint8_t* src, uint8_t* dst, size_t size) {
    const size_t B = kBlock != 0 ? kBlock : c.blockSize;
    const size_t full = size - size % B;
    uint8_t* F = c.feedback;
    if (mode >= 5 && mode <= 7 && src != dst && size > 0) std::memmove(dst, src, size);
    switch (mode) {
    case 0:
    case 1:
        if constexpr (kWordBlocks<kBlock>) {
            EncodeChained<kBlock>(block, mode, F, src, dst, full);
            if (full < size) Tail(block, c, src + full, dst + full, size - full, true);
            break;
        }
        for (size_t at = 0; at < full; at += B) {
            Xor(dst + at, src + at, F, B);
            block.EncodeBlock(dst + at);
            if (mode == 0) {
                Xor(F, F, dst + at, B);
            } else {
                std::memcpy(F, dst + at, B);
            }
        }
        if (full < size) Tail(block, c, src + full, dst + full, size - full, true);
        break;
    case 2:
    case 3:
        for (size_t i = 0; i < size; ++i) {
            Keystream(block, c);
            dst[i] = static_cast<uint8_t>(src[i] ^ c.work[0]);
            ShiftIn(F, B, mode == 2 ? dst[i] : c.work[0]);
        }
        break;
    case 4:
        for (size_t at = 0; at < full; at += B) {
            if (dst != src) std::memcpy(dst + at, src + at, B);
            block.EncodeBlock(dst + at);
        }
        if (full < size) EcbTail(block, c, src + full, dst + full, size - full);
        break;
    case 5:
    case 6:
        for (size_t at = 0; at < full; at += B) {
            if (mode == 5) {
                Xor(c.work, src + at, F, B);
                block.EncodeBlock(c.work);
                Xor(F, F, c.work, B);
            } else {
                Xor(F, F, src + at, B);
                block.EncodeBlock(F);
            }
        }
        if (full < size) Tail(block, c, src + full, dst + full, size - full, false);
        break;
    case 7:
        for (size_t i = 0; i < size; ++i) {
            Keystream(block, c);
            ShiftIn(F, B, static_cast<uint8_t>(src[i] ^ c.work[0]));
        }
        break;
    default:
        break;
    }
}

template <size_t kBlock, class Block>
void Decode(const Block& block, uint8_t mode, const Chain& c, const uint8_t* src, uint8_t* dst, size_t size) {
    const size_t B = kBlock != 0 ? kBlock : c.blockSize;
    const size_t full = size - size % B;
    uint8_t* F = c.feedback;
    switch (mode) {
    case 0:
    case 1: {
        if constexpr (kWordBlocks<kBlock>) {
            DecodeChained<kBlock>(block, mode, F, src, dst, full);
            if (full < size) Tail(block, c, src + full, dst + full, size - full, true);
            break;
        }
        uint8_t cipherText[32];
        for (size_t at = 0; at < full; at += B) {
            std::memcpy(cipherText, src + at, B);
            if (dst != src) std::memcpy(dst + at, src + at, B);
            block.DecodeBlock(dst + at);
            Xor(dst + at, dst + at, F, B);
            if (mode == 0) {
                Xor(F, F, cipherText, B);
            } else {
                std::memcpy(F, cipherText, B);
            }
        }
        std::memset(cipherText, 0, sizeof(cipherText));
        if (full < size) Tail(block, c, src + full, dst + full, size - full, true);
        break;
    }
    case 2:
        for (size_t i = 0; i < size; ++i) {
            Keystream(block, c);
            const uint8_t in = src[i];
            ShiftIn(F, B, in);
            dst[i] = static_cast<uint8_t>(in ^ c.work[0]);
        }
        break;
    case 4:
        for (size_t at = 0; at < full; at += B) {
            if (dst != src) std::memcpy(dst + at, src + at, B);
            block.DecodeBlock(dst + at);
        }
        if (full < size) EcbTail(block, c, src + full, dst + full, size - full);
        break;
    case 3:
    case 5:
    case 6:
    case 7:
        // These run the same way in both directions.
        Encode<kBlock>(block, mode, c, src, dst, size);
        break;
    default:
        break;
    }
}

} // namespace zod::cipher_modes
