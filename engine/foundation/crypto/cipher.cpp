// TCipher: keying, vectors, feedback and the framework actions (see
// cipher.h); the chaining modes are in cipher_modes_internal.h.
#include "engine/foundation/crypto/cipher.h"

#include "engine/foundation/crypto/cipher_modes_internal.h"
#include "engine/foundation/crypto/hash_ripemd256.h"
#include "engine/foundation/crypto/protection_settings.h"
#include "engine/foundation/crypto/random_fill.h"
#include "engine/foundation/crypto/secure_wipe.h"
#include "platform/base/format.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace zod {

namespace {

// The block transform of a TCipher through its virtual calls.
struct VirtualBlock {
    const TCipher& cipher;
    void EncodeBlock(uint8_t* block) const { cipher.EncodeBlock(block); }
    void DecodeBlock(uint8_t* block) const { cipher.DecodeBlock(block); }
};

} // namespace

TCipher::TCipher(const TCipherContext& context, std::shared_ptr<TProtection> protection)
    : TProtection(std::move(protection)), context_(context), keyHashClass_(&THash_RipeMD256::Class()) {
    assert(context.BlockSize >= 0 && context.BlockSize <= kMaxBlockSize);
    context_.BlockSize = std::clamp(context.BlockSize, 0, kMaxBlockSize);
    WipeOwnBuffers();
}

TCipher::~TCipher() {
    WipeOwnBuffers();
    SecureZero(feedback_);
    SecureZero(initVector_);
}

std::string_view TCipher::ClassName() const { return "TCipher"; }

void TCipher::SetStateFlag(int bit, bool value) {
    if (value) {
        state_ |= 1u << bit;
    } else {
        state_ &= ~(1u << bit);
    }
}

void TCipher::CheckReady() const {
    if (!HasStateFlag(kReady)) {
        throw ECipherException(ECipherException::NotInitializedError,
                               platform::Format("%s is not initialized call Init() or InitKey() before.", ClassName()));
    }
}

void TCipher::StartAction(uint8_t action) {
    CheckReady();
    if (action == ActionRandom) {
        RandomFill(std::span<uint8_t>(feedback_.data(), BlockBytes()));
    } else if (action != ActionCalculate) {
        ResetFeedback();
    }
    TProtection::StartAction(action);
}

void TCipher::FinishAction(uint8_t action) {
    TProtection::FinishAction(action);
    if (action == ActionRandom) {
        RandomFill(std::span<uint8_t>(feedback_.data(), BlockBytes()));
    } else if (action != ActionCalculate) {
        ResetFeedback();
    }
}

int64_t TCipher::ProcessBuffer(std::span<uint8_t> buffer, uint8_t action) {
    if (action == ActionDecode) {
        if (Actions().Contains(action)) DecodeBuffer(buffer);
        TProtection::ProcessBuffer(buffer, action);
    } else {
        TProtection::ProcessBuffer(buffer, action);
        if (Actions().Contains(action)) EncodeBuffer(buffer);
    }
    return static_cast<int64_t>(buffer.size());
}

void TCipher::SetVector(std::span<const uint8_t> iv) {
    if (!iv.empty()) {
        // memmove: `iv` may be the vector itself.
        std::memmove(initVector_.data(), iv.data(), std::min(iv.size(), BlockBytes()));
    } else {
        EncodeBlock(initVector_.data());
    }
    std::memcpy(feedback_.data(), initVector_.data(), BlockBytes());
    SetStateFlag(kReady, true);
}

TCipherTestVector TCipher::TestVector() const { return {}; }
void TCipher::EncodeBlock(uint8_t*) const {}
void TCipher::DecodeBlock(uint8_t*) const {}
void TCipher::Init(std::span<const uint8_t>, std::span<const uint8_t>) {}

void TCipher::ResetFeedback() {
    if (std::memcmp(feedback_.data(), initVector_.data(), BlockBytes()) != 0) {
        std::memcpy(workBlock_.data(), feedback_.data(), BlockBytes());
        std::memcpy(feedback_.data(), initVector_.data(), BlockBytes());
    }
}

void TCipher::WipeOwnBuffers() {
    for (const uint8_t fill : {uint8_t{0xAA}, uint8_t{0x55}}) {
        SecureFill(initVector_, fill);
        SecureFill(feedback_, fill);
        SecureFill(workBlock_, fill);
    }
    initVector_.fill(0xFF);
    feedback_.fill(0xFF);
    workBlock_.fill(0x00);
}

void TCipher::Wipe() {
    SetStateFlag(kKeyedFromPassword, false);
    SetStateFlag(kReady, false);
    WipeOwnBuffers();
}

size_t TCipher::CheckKeySize(size_t size) {
    SetStateFlag(kReady, false);
    Wipe();
    const auto keySize = static_cast<size_t>(std::max(context_.KeySize, 0));
    if (size > keySize) {
        if (StrictKeySize()) {
            throw ECipherException(
                ECipherException::KeySizeError,
                platform::Format("Length from Encryptionkey is invalid.\r\nKeysize for %s must be to %d-%d bytes",
                                 ClassName(), 0, context_.KeySize));
        }
        size = keySize;
    }
    return size;
}

void TCipher::InitKey(std::string_view password, std::span<const uint8_t> iv) {
    const std::shared_ptr<THash> hash = GetKeyHash();
    hash->Start();
    hash->Update(password);
    hash->Finish();
    const std::span<uint8_t> digest = hash->Digest();
    const size_t n = std::min(digest.size(), static_cast<size_t>(std::max(context_.KeySize, 0)));
    Init(digest.first(n), iv);
    // The digest held the key; leave only its encryption behind.
    EncodeBuffer(digest, digest);
    ResetFeedback();
    SetStateFlag(kKeyedFromPassword, true);
}

void TCipher::SetHashClass(const THashClass* hashClass) {
    if (hashClass == nullptr) hashClass = &THash_RipeMD256::Class();
    if (hashClass != keyHashClass_) {
        keyHash_.reset();
        keyHashClass_ = hashClass;
    }
}

std::shared_ptr<THash> TCipher::GetKeyHash() {
    if (!keyHash_) keyHash_ = keyHashClass_->Create();
    return keyHash_;
}

void TCipher::EncodeBuffer(std::span<const uint8_t> source, std::span<uint8_t> dest) {
    CheckReady();
    assert(dest.size() >= source.size());
    const size_t size = std::min(source.size(), dest.size());
    if (size > 0) CodeBuffer(false, source.data(), dest.data(), size);
}

void TCipher::DecodeBuffer(std::span<const uint8_t> source, std::span<uint8_t> dest) {
    CheckReady();
    assert(dest.size() >= source.size());
    const size_t size = std::min(source.size(), dest.size());
    if (size > 0) CodeBuffer(true, source.data(), dest.data(), size);
}

void TCipher::CodeBuffer(bool decode, const uint8_t* source, uint8_t* dest, size_t size) {
    if (BlockBytes() == 0) return;
    const VirtualBlock block{*this};
    const cipher_modes::Chain chain{feedback_.data(), workBlock_.data(), BlockBytes()};
    if (decode) {
        cipher_modes::Decode<0>(block, mode_, chain, source, dest, size);
    } else {
        cipher_modes::Encode<0>(block, mode_, chain, source, dest, size);
    }
}

} // namespace zod
