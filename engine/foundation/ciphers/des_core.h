// DES (FIPS 46-3) block transforms and key schedules, with no chaining and
// no framework state. The protection framework's single DES, triple DES and
// 24-byte-block triple DES cipher classes wrap them.
//
//   DesCore            single DES, 8-byte blocks, 8-byte key.
//   TripleDesCore      triple DES encrypt-decrypt-encrypt with three keys
//                      K1, K2, K3 (key bytes 0-7, 8-15, 16-23), 8-byte blocks.
//   TripleDesWideCore  the same three keys over a 24-byte block of three DES
//                      lanes that exchange words between the stages (below).
//
// Keys: a short key is zero-padded to KeySize (so a 16-byte triple DES key
// has K3 = 8 zero bytes, not K3 = K1); bytes beyond KeySize are ignored.
// Parity bits are ignored, as the standard has it.
//
// Thread safety: Init and Wipe change the object; EncodeBlock and
// DecodeBlock only read it, so one keyed core may serve several threads.
#pragma once

#include <cstdint>
#include <span>

namespace zod {

class DesCore {
public:
    static constexpr int BlockSize = 8;
    static constexpr int KeySize = 8;
    static constexpr int ScheduleSize = 256;  // encryption and decryption subkey sets

    // An unkeyed core: all subkeys zero. Coding with it is memory-safe, and
    // equals DES under the all-zero key; call Init first.
    DesCore() noexcept;
    // Zeroes the schedule.
    ~DesCore();
    // Copies share nothing: a copy is an independent keyed core.
    DesCore(const DesCore&) = default;
    DesCore& operator=(const DesCore&) = default;

    // Builds the 16 encryption and 16 decryption subkeys from `key` (zero-
    // padded to 8 bytes, at most 8 bytes used). Raises nothing.
    void Init(std::span<const uint8_t> key) noexcept;

    // Encrypts the BlockSize bytes at `block` in place.
    // Precondition: `block` points to BlockSize writable bytes (any alignment).
    void EncodeBlock(uint8_t* block) const noexcept;

    // Decrypts the BlockSize bytes at `block` in place; the inverse of
    // EncodeBlock under the same key. Same precondition.
    void DecodeBlock(uint8_t* block) const noexcept;

    // Zeroes every subkey.
    void Wipe() noexcept;

private:
    uint32_t encKeys_[32];
    uint32_t decKeys_[32];

    static_assert(sizeof(encKeys_) + sizeof(decKeys_) == ScheduleSize);
};

class TripleDesCore {
public:
    static constexpr int BlockSize = 8;
    static constexpr int KeySize = 24;
    static constexpr int ScheduleSize = 768;  // six subkey sets of 128 bytes

    // An unkeyed core: all subkeys zero (equal to triple DES under the
    // all-zero key); call Init first.
    TripleDesCore() noexcept;
    // Zeroes the schedule.
    ~TripleDesCore();
    // Copies share nothing: a copy is an independent keyed core.
    TripleDesCore(const TripleDesCore&) = default;
    TripleDesCore& operator=(const TripleDesCore&) = default;

    // Builds the subkey sets E(K1), D(K2), E(K3) for encryption and D(K3),
    // E(K2), D(K1) for decryption from `key` zero-padded to 24 bytes (at
    // most 24 bytes used). Raises nothing.
    void Init(std::span<const uint8_t> key) noexcept;

    // Encrypts the BlockSize bytes at `block` in place: E(K3, D(K2, E(K1, x))).
    // Precondition: `block` points to BlockSize writable bytes (any alignment).
    void EncodeBlock(uint8_t* block) const noexcept;

    // Decrypts the BlockSize bytes at `block` in place: D(K1, E(K2, D(K3, x))).
    // Same precondition.
    void DecodeBlock(uint8_t* block) const noexcept;

    // Zeroes every subkey.
    void Wipe() noexcept;

private:
    friend class TripleDesWideCore;

    uint32_t encKeys_[96];  // E(K1), D(K2), E(K3), 32 words each
    uint32_t decKeys_[96];  // D(K3), E(K2), D(K1)

    static_assert(sizeof(encKeys_) + sizeof(decKeys_) == ScheduleSize);
};

// The 24-byte block is six 32-bit words W0-W5 (bytes 4i..4i+3) forming three
// DES lanes (W0,W1), (W2,W3), (W4,W5), each lane an ordinary 8-byte DES block.
// Encrypt: every lane with E(K1); exchange W1 with W2 and W3 with W4; every
// lane with D(K2); the same exchange; every lane with E(K3). Decrypt runs
// the inverse: D(K3), exchange, E(K2), exchange, D(K1).
class TripleDesWideCore {
public:
    static constexpr int BlockSize = 24;
    static constexpr int KeySize = 24;
    static constexpr int ScheduleSize = 768;  // that of TripleDesCore

    // An unkeyed core (all subkeys zero); call Init first.
    TripleDesWideCore() noexcept = default;

    // Same key rules and schedule as TripleDesCore::Init. Raises nothing.
    void Init(std::span<const uint8_t> key) noexcept { keys_.Init(key); }

    // Encrypts the BlockSize bytes at `block` in place (lanes as above).
    // Precondition: `block` points to BlockSize writable bytes (any alignment).
    void EncodeBlock(uint8_t* block) const noexcept;

    // Decrypts the BlockSize bytes at `block` in place; the inverse of
    // EncodeBlock under the same key. Same precondition.
    void DecodeBlock(uint8_t* block) const noexcept;

    // Zeroes every subkey.
    void Wipe() noexcept { keys_.Wipe(); }

private:
    TripleDesCore keys_;
};

} // namespace zod
