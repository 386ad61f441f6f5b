// RijndaelCore: the AES block transform (Rijndael with 128-bit blocks,
// FIPS 197) and its key schedule, with no chaining and no framework state.
// The protection framework's Rijndael cipher class wraps it; anyone needing
// raw AES blocks may use it too. The transform is OpenSSL's (libcrypto's
// AES in ECB mode, which uses the processor's AES instructions where it
// has them); the core keeps one keyed encryption and one keyed decryption
// context, so a key schedule is built once per key, never per block.
//
// Keys: the key is zero-padded to 32 bytes; a key of up to 16 bytes runs
// AES-128 (10 rounds), up to 24 bytes AES-192 (12 rounds), longer AES-256
// (14 rounds). Bytes beyond KeySize are ignored: rejecting an overlong key
// is the caller's business.
//
// Thread safety: one thread at a time per core (the library's contexts are
// used by every call). Copies are independent cores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace zod {

class RijndaelCore {
public:
    static constexpr int BlockSize = 16;
    static constexpr int KeySize = 32;
    static constexpr int ScheduleSize = 480;  // 60 encryption + 60 decryption round-key words

    // An unkeyed core: AES-128 under the all-zero key, so that coding with
    // it is defined; call Init first for any real use.
    // Raises platform::EOutOfMemory when the library's contexts cannot be
    // made, platform::Exception "The crypto library offers no AES cipher"
    // when the library has no AES in ECB mode to offer.
    RijndaelCore();
    // The library wipes the schedules as it frees them.
    ~RijndaelCore();
    // A copy is an independent keyed core. Raises platform::EOutOfMemory
    // when the library's contexts cannot be copied.
    RijndaelCore(const RijndaelCore& other);
    RijndaelCore& operator=(const RijndaelCore& other);
    // A moved-from core may only be destroyed or assigned to.
    RijndaelCore(RijndaelCore&& other) noexcept;
    RijndaelCore& operator=(RijndaelCore&& other) noexcept;

    // Builds the encryption and decryption schedules from `key` (at most
    // KeySize bytes are used, shorter keys are zero-padded as described
    // above). Raises nothing; any length including 0 is accepted.
    void Init(std::span<const uint8_t> key) noexcept;

    // Encrypts the BlockSize bytes at `block` in place.
    // Precondition: `block` points to BlockSize writable bytes (any alignment).
    void EncodeBlock(uint8_t* block) const noexcept;

    // Decrypts the BlockSize bytes at `block` in place; the inverse of
    // EncodeBlock under the same key. Same precondition.
    void DecodeBlock(uint8_t* block) const noexcept;

    // Decrypts `count` whole blocks from `in` to `out` in one library call,
    // so that the processor can work on several blocks at once. `in` and
    // `out` may be the same bytes, but must not overlap otherwise.
    // Precondition: both point to count * BlockSize bytes.
    void DecodeBlocks(const uint8_t* in, uint8_t* out, size_t count) const noexcept;

    // Returns the core to its unkeyed state; the old schedules are wiped.
    void Wipe() noexcept;

    // The number of rounds of the current key: 10, 12 or 14.
    int Rounds() const noexcept { return rounds_; }

private:
    // One encryption and one decryption context for each key length, each
    // bound to its cipher when the core is made, so that keying never
    // allocates (and so never fails).
    struct Contexts;

    std::unique_ptr<Contexts> contexts_;
    int rounds_ = 10;
};

} // namespace zod
