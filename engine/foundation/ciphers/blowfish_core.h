// BlowfishCore: the Blowfish block transform (64-bit blocks read as two
// big-endian 32-bit words) and its key schedule, with no chaining and no
// framework state. The protection framework's Blowfish cipher class wraps it.
//
// Keys: the key bytes are taken cyclically over the key's own length, as in
// the published algorithm; bytes beyond KeySize (56) are ignored. An empty
// key is taken as the one-byte key {0} (any all-zero key gives the same
// schedule) instead of cycling over nothing.
//
// Thread safety: Init and Wipe change the object; EncodeBlock and
// DecodeBlock only read it, so one keyed core may serve several threads.
#pragma once

#include <cstdint>
#include <span>

namespace zod {

class BlowfishCore {
public:
    static constexpr int BlockSize = 8;
    static constexpr int KeySize = 56;
    static constexpr int ScheduleSize = 4168;  // 4 S-boxes of 256 words + 18-word P-array

    // An unkeyed core: P-array and S-boxes all zero. Coding with it is
    // memory-safe but is not Blowfish under any key; call Init first.
    BlowfishCore() noexcept;
    // Zeroes the schedule.
    ~BlowfishCore();
    // Copies share nothing: a copy is an independent keyed core.
    BlowfishCore(const BlowfishCore&) = default;
    BlowfishCore& operator=(const BlowfishCore&) = default;

    // Builds the P-array and S-boxes from `key` (at most KeySize bytes are
    // used; see above for the empty key). Raises nothing. Costs 521 block
    // encryptions, so callers should keep a keyed core rather than re-key.
    void Init(std::span<const uint8_t> key) noexcept;

    // Encrypts the BlockSize bytes at `block` in place.
    // Precondition: `block` points to BlockSize writable bytes (any alignment).
    void EncodeBlock(uint8_t* block) const noexcept;

    // Decrypts the BlockSize bytes at `block` in place; the inverse of
    // EncodeBlock under the same key. Same precondition.
    void DecodeBlock(uint8_t* block) const noexcept;

    // Zeroes the P-array and S-boxes, returning the core to its unkeyed state.
    void Wipe() noexcept;

private:
    void Encrypt(uint32_t& left, uint32_t& right) const noexcept;
    uint32_t F(uint32_t x) const noexcept;

    uint32_t s_[4][256];
    uint32_t p_[18];

    static_assert(sizeof(s_) + sizeof(p_) == ScheduleSize);
};

} // namespace zod
