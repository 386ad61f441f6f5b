// THash_RipeMD128: RIPEMD-128 (16-byte digest), MD4's buffering and padding
// with the RIPEMD-128 compression function. One thread at a time may use an
// object.
#pragma once

#include "engine/foundation/crypto/hash_md4.h"

namespace zod {

class THash_RipeMD128 : public THash_MD4 {
public:
    using THash_MD4::THash_MD4;

    std::string_view ClassName() const override;
    std::span<const uint8_t> TestVector() const override;
    void Compress(const uint8_t* block) override;

    static const THashClass& Class();
};

} // namespace zod
