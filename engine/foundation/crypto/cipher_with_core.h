// TCipherWithCore<Core, Base>: joins a TCipher (or a cipher class derived
// from one) to a block-cipher core of engine/foundation/ciphers. It keys the
// core in Init, wipes it in Wipe, and runs the chaining modes directly over
// the core so that no virtual call is made per block. The cipher classes of
// cipher_classes.h are built from it; other code has no need to use it.
// One thread at a time may use an object.
#pragma once

#include "engine/foundation/crypto/cipher.h"
#include "engine/foundation/crypto/cipher_modes_internal.h"

namespace zod {

template <class Core, class Base = TCipher>
class TCipherWithCore : public Base {
public:
    static constexpr TCipherContext CoreContext() {
        return {Core::BlockSize, Core::KeySize, static_cast<uint32_t>(Core::ScheduleSize)};
    }
    static TCipherContext GetContext() { return CoreContext(); }

    void EncodeBlock(uint8_t* block) const override { core_.EncodeBlock(block); }
    void DecodeBlock(uint8_t* block) const override { core_.DecodeBlock(block); }

    // CheckKeySize (wipe; cut or refuse a long key), the core's schedule
    // from the key bytes, then SetVector(iv). The core pads a short key with
    // zeros as its algorithm prescribes.
    void Init(std::span<const uint8_t> key, std::span<const uint8_t> iv = {}) override {
        const size_t n = this->CheckKeySize(key.size());
        core_.Init(key.first(n));
        this->SetVector(iv);
    }

    void Wipe() override {
        core_.Wipe();
        Base::Wipe();
    }

protected:
    TCipherWithCore(const TCipherContext& context, std::shared_ptr<TProtection> protection)
        : Base(context, std::move(protection)) {}

    void CodeBuffer(bool decode, const uint8_t* source, uint8_t* dest, size_t size) override {
        constexpr auto kBlock = static_cast<size_t>(Core::BlockSize);
        const cipher_modes::Chain chain{this->FeedbackData(), this->WorkBlockData(), kBlock};
        if (decode) {
            cipher_modes::Decode<kBlock>(core_, this->Mode(), chain, source, dest, size);
        } else {
            cipher_modes::Encode<kBlock>(core_, this->Mode(), chain, source, dest, size);
        }
    }

private:
    Core core_;
};

} // namespace zod
