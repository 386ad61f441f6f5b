// AES block transform and key schedule (FIPS 197) over OpenSSL's libcrypto
// (see rijndael_core.h). The contexts run AES in ECB mode without padding:
// one library call codes one block, or a whole run of blocks.
#include "engine/foundation/ciphers/rijndael_core.h"

#include "engine/foundation/ciphers/ciphers_internal.h"
#include "platform/base/exception.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>

namespace zod {
namespace rijndael_core_detail {

struct EvpContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const noexcept { EVP_CIPHER_CTX_free(ctx); }
};
using EvpContext = std::unique_ptr<EVP_CIPHER_CTX, EvpContextFree>;

struct EvpCipherFree {
    void operator()(EVP_CIPHER* cipher) const noexcept { EVP_CIPHER_free(cipher); }
};
using EvpCipher = std::unique_ptr<EVP_CIPHER, EvpCipherFree>;

constexpr int kKeyLengths = 3;  // AES-128, AES-192, AES-256

// The key length index of `rounds` rounds.
constexpr size_t LengthIndex(int rounds) { return static_cast<size_t>((rounds - 10) / 2); }

// The library's ECB ciphers, fetched once for the process (a fetch looks
// the algorithm up in the provider tables under a lock).
const std::array<EvpCipher, kKeyLengths>& Ciphers() {
    static const std::array<EvpCipher, kKeyLengths> ciphers = {
        EvpCipher(EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr)),
        EvpCipher(EVP_CIPHER_fetch(nullptr, "AES-192-ECB", nullptr)),
        EvpCipher(EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr)),
    };
    return ciphers;
}

// A new context bound to `cipher` for one direction, keyed with zeros.
EvpContext NewContext(const EVP_CIPHER* cipher, bool encode) {
    static constexpr uint8_t kZeroKey[RijndaelCore::KeySize] = {};
    if (cipher == nullptr) throw platform::Exception("The crypto library offers no AES cipher");
    EvpContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, kZeroKey, nullptr, encode ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        throw platform::EOutOfMemory();
    return ctx;
}

EvpContext CopyContext(const EVP_CIPHER_CTX* from) {
    EvpContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CIPHER_CTX_copy(ctx.get(), from) != 1) throw platform::EOutOfMemory();
    return ctx;
}

// Keys a bound context again (no cipher given: the library keeps the
// context's own state and only rebuilds the schedule, which cannot fail).
void Rekey(EVP_CIPHER_CTX* ctx, const uint8_t* key) noexcept {
    (void)EVP_CipherInit_ex(ctx, nullptr, nullptr, key, nullptr, -1);
}

} // namespace rijndael_core_detail

using namespace rijndael_core_detail;

struct RijndaelCore::Contexts {
    std::array<EvpContext, kKeyLengths> encode;
    std::array<EvpContext, kKeyLengths> decode;
};

RijndaelCore::RijndaelCore() : contexts_(std::make_unique<Contexts>()) {
    const std::array<EvpCipher, kKeyLengths>& ciphers = Ciphers();
    for (size_t i = 0; i < kKeyLengths; ++i) {
        contexts_->encode[i] = NewContext(ciphers[i].get(), true);
        contexts_->decode[i] = NewContext(ciphers[i].get(), false);
    }
}

RijndaelCore::~RijndaelCore() = default;

RijndaelCore::RijndaelCore(const RijndaelCore& other)
    : contexts_(std::make_unique<Contexts>()), rounds_(other.rounds_) {
    for (size_t i = 0; i < kKeyLengths; ++i) {
        contexts_->encode[i] = CopyContext(other.contexts_->encode[i].get());
        contexts_->decode[i] = CopyContext(other.contexts_->decode[i].get());
    }
}

RijndaelCore& RijndaelCore::operator=(const RijndaelCore& other) {
    if (this != &other) {
        RijndaelCore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RijndaelCore::RijndaelCore(RijndaelCore&& other) noexcept = default;
RijndaelCore& RijndaelCore::operator=(RijndaelCore&& other) noexcept = default;

// Only the contexts of the current key length ever hold a key other than
// zeros, so wiping and keying touch that pair and the new one alone.
void RijndaelCore::Wipe() noexcept {
    static constexpr uint8_t kZeroKey[KeySize] = {};
    const size_t index = LengthIndex(rounds_);
    Rekey(contexts_->encode[index].get(), kZeroKey);
    Rekey(contexts_->decode[index].get(), kZeroKey);
    rounds_ = 10;
}

void RijndaelCore::Init(std::span<const uint8_t> key) noexcept {
    const std::size_t used = std::min<std::size_t>(key.size(), KeySize);
    uint8_t padded[KeySize] = {};
    std::copy_n(key.begin(), used, padded);
    const int rounds = used <= 16 ? 10 : (used <= 24 ? 12 : 14);
    // Keying the same pair again overwrites the old schedule; another pair
    // leaves it behind, so it is wiped first.
    if (rounds != rounds_) Wipe();
    rounds_ = rounds;
    const size_t index = LengthIndex(rounds_);
    Rekey(contexts_->encode[index].get(), padded);
    Rekey(contexts_->decode[index].get(), padded);
    cipher_detail::SecureZero(padded);
}

void RijndaelCore::EncodeBlock(uint8_t* block) const noexcept {
    (void)EVP_Cipher(contexts_->encode[LengthIndex(rounds_)].get(), block, block, BlockSize);
}

void RijndaelCore::DecodeBlock(uint8_t* block) const noexcept {
    (void)EVP_Cipher(contexts_->decode[LengthIndex(rounds_)].get(), block, block, BlockSize);
}

void RijndaelCore::DecodeBlocks(const uint8_t* in, uint8_t* out, size_t count) const noexcept {
    // The library takes at most UINT_MAX bytes a call; keep whole blocks.
    constexpr size_t kMaxBlocksPerCall = (UINT_MAX / BlockSize);
    EVP_CIPHER_CTX* ctx = contexts_->decode[LengthIndex(rounds_)].get();
    while (count > 0) {
        const size_t blocks = std::min(count, kMaxBlocksPerCall);
        (void)EVP_Cipher(ctx, out, in, static_cast<unsigned int>(blocks * BlockSize));
        in += blocks * BlockSize;
        out += blocks * BlockSize;
        count -= blocks;
    }
}

} // namespace zod
