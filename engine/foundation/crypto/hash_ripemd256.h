// THash_RipeMD256: RIPEMD-256 (32-byte digest), MD4's buffering and padding
// with the RIPEMD-256 initial words and compression function. It is the
// default key hash of the ciphers. One thread at a time may use an object.
#pragma once

#include "engine/foundation/crypto/hash_md4.h"

namespace zod {

class THash_RipeMD256 : public THash_MD4 {
public:
    static constexpr int32_t kDigestSize = 32;

    using THash_MD4::THash_MD4;

    std::string_view ClassName() const override;
    std::span<const uint8_t> TestVector() const override;
    void Start() override;
    int32_t DigestSize() const override;
    void Compress(const uint8_t* block) override;

    static const THashClass& Class();
};

} // namespace zod
