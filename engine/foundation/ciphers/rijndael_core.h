// RijndaelCore: the AES block transform (Rijndael with 128-bit blocks,
// FIPS 197) and its key schedule, with no chaining and no framework state.
// The protection framework's Rijndael cipher class wraps it; anyone needing
// raw AES blocks may use it too.
//
// Keys: the key is zero-padded to 32 bytes; a key of up to 16 bytes runs
// AES-128 (10 rounds), up to 24 bytes AES-192 (12 rounds), longer AES-256
// (14 rounds). Bytes beyond KeySize are ignored: rejecting an overlong key
// is the caller's business.
//
// Thread safety: Init and Wipe change the object; EncodeBlock and
// DecodeBlock only read it, so one keyed core may serve several threads.
#pragma once

#include <cstdint>
#include <span>

namespace zod {

class RijndaelCore {
public:
    static constexpr int BlockSize = 16;
    static constexpr int KeySize = 32;
    static constexpr int ScheduleSize = 480;  // 60 encryption + 60 decryption round-key words

    // An unkeyed core: all round keys zero and 10 rounds. Coding with it is
    // memory-safe but is not AES under any key; call Init first.
    RijndaelCore() noexcept;
    // Zeroes the schedule.
    ~RijndaelCore();
    // Copies share nothing: a copy is an independent keyed core.
    RijndaelCore(const RijndaelCore&) = default;
    RijndaelCore& operator=(const RijndaelCore&) = default;

    // Builds the encryption and decryption round keys from `key` (at most
    // KeySize bytes are used, shorter keys are zero-padded as described
    // above). Raises nothing; any length including 0 is accepted.
    void Init(std::span<const uint8_t> key) noexcept;

    // Encrypts the BlockSize bytes at `block` in place.
    // Precondition: `block` points to BlockSize writable bytes (any alignment).
    void EncodeBlock(uint8_t* block) const noexcept;

    // Decrypts the BlockSize bytes at `block` in place; the inverse of
    // EncodeBlock under the same key. Same precondition.
    void DecodeBlock(uint8_t* block) const noexcept;

    // Zeroes every round key and returns the core to its unkeyed state.
    void Wipe() noexcept;

    // The number of rounds of the current key: 10, 12 or 14.
    int Rounds() const noexcept { return rounds_; }

private:
    uint32_t encKeys_[60];
    uint32_t decKeys_[60];
    int rounds_;

    static_assert(sizeof(encKeys_) + sizeof(decKeys_) == ScheduleSize);
};

} // namespace zod
