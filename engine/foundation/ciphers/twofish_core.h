// TwofishCore: the Twofish block transform (128-bit blocks, words read
// little-endian) and its key schedule, with no chaining and no framework
// state. The protection framework's Twofish cipher class wraps it.
//
// Keys: a key of exactly 16 bytes gets the 128-bit schedule and one of
// exactly 24 bytes the 192-bit schedule; a key of any other length is
// zero-padded to 32 bytes and gets the 256-bit schedule (so a 10-byte key is
// NOT the same as that key zero-padded to 16 bytes). Bytes beyond KeySize
// are ignored.
//
// The schedule holds the four key-dependent S-boxes already multiplied by
// the MDS matrix, so a round costs eight table look-ups.
//
// Thread safety: Init and Wipe change the object; EncodeBlock and
// DecodeBlock only read it, so one keyed core may serve several threads.
#pragma once

#include <cstdint>
#include <span>

namespace zod {

class TwofishCore {
public:
    static constexpr int BlockSize = 16;
    static constexpr int KeySize = 32;
    static constexpr int ScheduleSize = 4256;  // 4 S-boxes of 256 words + 40 subkeys

    // An unkeyed core: S-boxes and subkeys all zero. Coding with it is
    // memory-safe but is not Twofish under any key; call Init first.
    TwofishCore() noexcept;
    // Zeroes the schedule.
    ~TwofishCore();
    // Copies share nothing: a copy is an independent keyed core.
    TwofishCore(const TwofishCore&) = default;
    TwofishCore& operator=(const TwofishCore&) = default;

    // Builds the subkeys and key-dependent S-boxes from `key` (lengths as
    // described above). Raises nothing.
    void Init(std::span<const uint8_t> key) noexcept;

    // Encrypts the BlockSize bytes at `block` in place.
    // Precondition: `block` points to BlockSize writable bytes (any alignment).
    void EncodeBlock(uint8_t* block) const noexcept;

    // Decrypts the BlockSize bytes at `block` in place; the inverse of
    // EncodeBlock under the same key. Same precondition.
    void DecodeBlock(uint8_t* block) const noexcept;

    // Zeroes the S-boxes and subkeys, returning the core to its unkeyed state.
    void Wipe() noexcept;

private:
    uint32_t G0(uint32_t x) const noexcept;
    uint32_t G1(uint32_t x) const noexcept;

    uint32_t sbox_[4][256];
    uint32_t subkeys_[40];

    static_assert(sizeof(sbox_) + sizeof(subkeys_) == ScheduleSize);
};

} // namespace zod
