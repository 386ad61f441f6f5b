// THash: the hash class of the protection framework, and THashClass, the
// descriptor by which ciphers and page encryption name a hash class.
// Descendants (hash_md4.h, hash_ripemd128.h, hash_ripemd256.h) compute the
// digests; THash itself hashes nothing and has an empty digest.
//
// Hashing protocol: Start, any number of Update calls, Finish, then read
// DigestSize() bytes at Digest() (valid until the next Start). Finish does
// not reset the byte count, so Update after Finish continues a chained
// digest stream, which the actions below rely on.
//
// Actions (protection.h), when in Actions():
//   0, 1  each chunk of DigestSize bytes is XORed with the next digest of a
//         stream in which the digest is hashed into itself (so 1 undoes 0)
//   2     each chunk is replaced by the digest of it (chained)
//   3     the data is hashed; the digest is ready after FinishAction
//   4     like 2, after filling the digest with pseudo-random bytes
// One thread at a time may use an object.
#pragma once

#include "engine/foundation/crypto/protection.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace zod {

class THash;

// A hash class: its name, its digest size and how to create an object.
struct THashClass {
    std::string_view Name;
    int32_t DigestSize;
    std::shared_ptr<THash> (*Create)();
};

class THash : public TProtection {
public:
    explicit THash(std::shared_ptr<TProtection> protection = nullptr);
    ~THash() override;

    std::string_view ClassName() const override;

    // Start; for action 4 the digest is then filled with pseudo-random
    // bytes; then the chained object.
    void StartAction(uint8_t action) override;
    // The chained object; then Finish for action 3, Start for the others.
    void FinishAction(uint8_t action) override;
    // See the action table above; the chained object runs first, for action
    // 1 last. Returns buffer.size().
    int64_t ProcessBuffer(std::span<uint8_t> buffer, uint8_t action) override;

    // The digest of the three bytes "abc" in this class (empty in THash).
    virtual std::span<const uint8_t> TestVector() const;
    // Begins a new hash.
    virtual void Start();
    // Adds bytes (nothing in THash).
    virtual void Update(std::span<const uint8_t> data);
    void Update(std::string_view text) {
        Update(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    // Completes the hash.
    virtual void Finish();
    // The digest bytes (DigestSize() of them; empty in THash). Writable: the
    // ciphers overwrite the digest of a password once they hold the key.
    virtual std::span<uint8_t> Digest();
    // The digest length in bytes (0 in THash).
    virtual int32_t DigestSize() const;

    static const THashClass& Class();

protected:
    // Called at the end of Start (True) and Finish (False); does nothing.
    virtual void Notify(bool started);
};

} // namespace zod
