// TCipher: the block-cipher class of the protection framework. It owns an
// initialisation vector, a chaining state (the feedback) and a work block,
// takes its key schedule from a descendant (cipher_classes.h), derives keys
// from passwords through a hash object, and codes buffers in one of eight
// chaining modes (cipher_modes_internal.h describes them). TCipher itself
// has no block transform.
//
// State and lifecycle:
//   created: sizes known, buffers wiped (vector and feedback 0xFF), State 0
//   keyed by Init (raw key) or InitKey (password): State bit 1 "ready", and
//     for InitKey bit 0 "keyed from a password"
//   any number of EncodeBuffer / DecodeBuffer calls; the feedback runs on
//     from call to call until ResetFeedback or another keying
//   destroyed: every buffer is wiped.
// Every Init starts by wiping, so a failed keying leaves the cipher not
// ready.
//
// Actions (protection.h), when in Actions(): 1 decodes, every other code
// encodes; StartAction and FinishAction reset the feedback to the vector,
// except for action 3 (left alone) and 4 (filled with pseudo-random bytes).
//
// One thread at a time may use an object.
#pragma once

#include "engine/foundation/crypto/cipher_exception.h"
#include "engine/foundation/crypto/hash.h"
#include "engine/foundation/crypto/protection.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace zod {

class TCipher;

// The sizes of a cipher class, in bytes.
struct TCipherContext {
    int32_t BlockSize = 0;
    int32_t KeySize = 0;
    uint32_t ScheduleSize = 0;
};

// A published known answer of a cipher class: Key encrypts Plain (one
// block) to Cipher.
struct TCipherTestVector {
    std::span<const uint8_t> Key;
    std::span<const uint8_t> Plain;
    std::span<const uint8_t> Cipher;
};

// A cipher class: its name, its sizes and how to create an object (keyed
// from the password when that is not empty, see TCipher::Create).
struct TCipherClass {
    std::string_view Name;
    TCipherContext Context;
    std::shared_ptr<TCipher> (*Create)(std::string_view password, std::shared_ptr<TProtection> protection);
};

class TCipher : public TProtection {
public:
    static constexpr int32_t kMaxBlockSize = 24;
    // State bits.
    static constexpr int kKeyedFromPassword = 0;
    static constexpr int kReady = 1;

    ~TCipher() override;

    // A new cipher of class C with `protection` chained behind it, keyed by
    // InitKey(password) when `password` is not empty. Raises what InitKey
    // raises.
    template <class C>
    static std::shared_ptr<C> Create(std::string_view password = {},
                                     std::shared_ptr<TProtection> protection = nullptr) {
        auto cipher = std::make_shared<C>(std::move(protection));
        if (!password.empty()) cipher->InitKey(password);
        return cipher;
    }

    std::string_view ClassName() const override;

    // Raises ECipherException 3 when the cipher is not ready; then resets
    // the feedback (action 3: leaves it, action 4: fills it with pseudo-
    // random bytes) and passes the call to the chained object.
    void StartAction(uint8_t action) override;
    // The chained object, then the feedback as in StartAction.
    void FinishAction(uint8_t action) override;
    // Action 1: DecodeBuffer in place (when 1 is in Actions), then the
    // chained object. Other actions: the chained object, then EncodeBuffer
    // in place (when the action is in Actions). Returns buffer.size().
    // Raises ECipherException 3 when the cipher is not ready.
    int64_t ProcessBuffer(std::span<uint8_t> buffer, uint8_t action) override;

    // Sets or clears bit `bit` of State.
    virtual void SetStateFlag(int bit, bool value);
    bool HasStateFlag(int bit) const { return (state_ >> bit) & 1u; }
    uint32_t State() const { return state_; }

    // With `iv`, copies its first BlockSize bytes into the vector (a
    // shorter `iv` leaves the vector's other bytes); without, encrypts the
    // vector in place. Then feedback := vector, and the cipher is ready.
    // `iv` may be the cipher's own InitVector().
    virtual void SetVector(std::span<const uint8_t> iv);

    // A published known answer of the class (empty in TCipher).
    virtual TCipherTestVector TestVector() const;

    // Encrypt / decrypt the BlockSize() bytes at `block` in place; nothing in
    // TCipher. Precondition: `block` holds BlockSize() bytes.
    virtual void EncodeBlock(uint8_t* block) const;
    virtual void DecodeBlock(uint8_t* block) const;

    // Keys the cipher from raw key bytes: wipes, checks the key size
    // (a longer key is cut to KeySize(), or raises ECipherException 2
    // "Length from Encryptionkey is invalid.\r\nKeysize for %s must be to
    // %d-%d bytes" when StrictKeySize() is on), builds the key schedule and
    // calls SetVector(iv). Nothing in TCipher.
    virtual void Init(std::span<const uint8_t> key, std::span<const uint8_t> iv = {});

    // When the feedback differs from the vector: work block := feedback,
    // feedback := vector.
    virtual void ResetFeedback();

    // Not ready, not keyed; vector, feedback, work block and key schedule
    // overwritten (0xAA, 0x55), then vector and feedback 0xFF, work block
    // and schedule 0.
    virtual void Wipe();

    // Keys the cipher from a password: the key hash of its bytes gives the
    // key (its first min(digest size, KeySize()) bytes) for Init(key, iv);
    // the digest is then overwritten by its own encryption, the feedback
    // reset, and State bit 0 set. Raises what Init raises.
    void InitKey(std::string_view password, std::span<const uint8_t> iv = {});

    // The hash class of InitKey; nullptr means THash_RipeMD256. A different
    // class releases the current key hash object.
    void SetHashClass(const THashClass* hashClass);
    const THashClass& HashClass() const { return *keyHashClass_; }
    // The key hash object, created from HashClass() on first use.
    std::shared_ptr<THash> GetKeyHash();

    // Code source.size() bytes into `dest` (which may be `source` itself)
    // in Mode(). Raises ECipherException 3 "%s is not initialized call
    // Init() or InitKey() before." (class name) when the cipher is not
    // ready. Precondition: dest.size() >= source.size().
    void EncodeBuffer(std::span<const uint8_t> source, std::span<uint8_t> dest);
    void DecodeBuffer(std::span<const uint8_t> source, std::span<uint8_t> dest);
    void EncodeBuffer(std::span<uint8_t> data) { EncodeBuffer(data, data); }
    void DecodeBuffer(std::span<uint8_t> data) { DecodeBuffer(data, data); }

    // The chaining mode, 0-7 (0 after construction; above 7 codes nothing).
    uint8_t Mode() const { return mode_; }
    void SetMode(uint8_t mode) { mode_ = mode; }

    int32_t BlockSize() const { return context_.BlockSize; }
    int32_t KeySize() const { return context_.KeySize; }
    uint32_t ScheduleSize() const { return context_.ScheduleSize; }
    std::span<const uint8_t> InitVector() const { return {initVector_.data(), BlockBytes()}; }
    std::span<const uint8_t> Feedback() const { return {feedback_.data(), BlockBytes()}; }
    std::span<const uint8_t> WorkBlock() const { return {workBlock_.data(), BlockBytes()}; }

    static TCipherContext GetContext() { return {}; }

protected:
    TCipher(const TCipherContext& context, std::shared_ptr<TProtection> protection);

    // The first step of every Init: not ready, Wipe, and the number of key
    // bytes to use (raises ECipherException 2, see Init).
    size_t CheckKeySize(size_t size);

    // Runs the chaining mode over the buffer. TCipher's version calls the
    // virtual block transforms per block; cipher classes replace it with a
    // run over their core. Precondition: ready.
    virtual void CodeBuffer(bool decode, const uint8_t* source, uint8_t* dest, size_t size);

    size_t BlockBytes() const { return static_cast<size_t>(context_.BlockSize); }
    std::span<uint8_t> MutableInitVector() { return {initVector_.data(), BlockBytes()}; }
    uint8_t* FeedbackData() { return feedback_.data(); }
    uint8_t* WorkBlockData() { return workBlock_.data(); }

private:
    void CheckReady() const;
    void WipeOwnBuffers();

    TCipherContext context_;
    uint8_t mode_ = 0;
    uint32_t state_ = 0;
    const THashClass* keyHashClass_;
    std::shared_ptr<THash> keyHash_;
    std::array<uint8_t, kMaxBlockSize> workBlock_{};
    std::array<uint8_t, kMaxBlockSize> initVector_{};
    std::array<uint8_t, kMaxBlockSize> feedback_{};
};

} // namespace zod
