// SquareCore: the Square block transform (Daemen, Knudsen and Rijmen;
// 128-bit blocks and keys, 8 rounds) and its key schedule, with no chaining
// and no framework state. The protection framework's Square cipher class
// wraps it.
//
// Keys: the key is zero-padded to 16 bytes; bytes beyond KeySize are
// ignored.
//
// Thread safety: Init and Wipe change the object; EncodeBlock and
// DecodeBlock only read it, so one keyed core may serve several threads.
#pragma once

#include <cstdint>
#include <span>

namespace zod {

class SquareCore {
public:
    static constexpr int BlockSize = 16;
    static constexpr int KeySize = 16;
    static constexpr int ScheduleSize = 288;  // 9 encryption + 9 decryption round keys

    // An unkeyed core: all round keys zero. Coding with it is memory-safe
    // but is not Square under any key; call Init first.
    SquareCore() noexcept;
    // Zeroes the schedule.
    ~SquareCore();
    // Copies share nothing: a copy is an independent keyed core.
    SquareCore(const SquareCore&) = default;
    SquareCore& operator=(const SquareCore&) = default;

    // Builds the encryption and decryption round keys from `key` (zero-
    // padded to 16 bytes, at most 16 bytes used). Raises nothing.
    void Init(std::span<const uint8_t> key) noexcept;

    // Encrypts the BlockSize bytes at `block` in place.
    // Precondition: `block` points to BlockSize writable bytes (any alignment).
    void EncodeBlock(uint8_t* block) const noexcept;

    // Decrypts the BlockSize bytes at `block` in place; the inverse of
    // EncodeBlock under the same key. Same precondition.
    void DecodeBlock(uint8_t* block) const noexcept;

    // Zeroes every round key, returning the core to its unkeyed state.
    void Wipe() noexcept;

private:
    static constexpr int Rounds = 8;

    uint32_t encKeys_[Rounds + 1][4];
    uint32_t decKeys_[Rounds + 1][4];

    static_assert(sizeof(encKeys_) + sizeof(decKeys_) == ScheduleSize);
};

} // namespace zod
