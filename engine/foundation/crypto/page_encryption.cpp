// Page encryption routines and the per-thread cache of keyed ciphers (see
// page_encryption.h).
#include "engine/foundation/crypto/page_encryption.h"

#include "engine/foundation/crypto/cipher_classes.h"
#include "engine/foundation/crypto/hash_ripemd128.h"
#include "engine/foundation/crypto/hash_ripemd256.h"
#include "engine/foundation/crypto/secure_wipe.h"

#include <memory>
#include <string>
#include <vector>

namespace zod {

const std::array<std::string_view, kPageEncryptionAlgorithmCount> PageEncryptionAlgorithmNames = {
    "Rijndael_128", "Rijndael_256", "DES_Single", "DES_Triple", "Blowfish", "Twofish_128", "Twofish_256", "Square"};

namespace {

const std::array<TPageEncryptionAlgorithm, kPageEncryptionAlgorithmCount>& Algorithms() {
    static const std::array<TPageEncryptionAlgorithm, kPageEncryptionAlgorithmCount> table = {{
        {PageEncryptionAlgorithmNames[0], &TCipher_Rijndael::Class(), &THash_RipeMD128::Class()},
        {PageEncryptionAlgorithmNames[1], &TCipher_Rijndael::Class(), &THash_RipeMD256::Class()},
        {PageEncryptionAlgorithmNames[2], &TCipher_1DES::Class(), &THash_RipeMD128::Class()},
        {PageEncryptionAlgorithmNames[3], &TCipher_3TDES::Class(), &THash_RipeMD128::Class()},
        {PageEncryptionAlgorithmNames[4], &TCipher_Blowfish::Class(), &THash_RipeMD256::Class()},
        {PageEncryptionAlgorithmNames[5], &TCipher_Twofish::Class(), &THash_RipeMD128::Class()},
        {PageEncryptionAlgorithmNames[6], &TCipher_Twofish::Class(), &THash_RipeMD256::Class()},
        {PageEncryptionAlgorithmNames[7], &TCipher_Square::Class(), &THash_RipeMD128::Class()},
    }};
    return table;
}

// One keyed cipher of the cache; the password is wiped when it goes.
struct CachedCipher {
    uint8_t algorithm = 0;
    std::string password;
    std::shared_ptr<TCipher> cipher;

    CachedCipher() = default;
    CachedCipher(CachedCipher&&) = default;
    CachedCipher& operator=(CachedCipher&&) = default;
    ~CachedCipher() { SecureZero(std::span<uint8_t>(reinterpret_cast<uint8_t*>(password.data()), password.size())); }
};

// The most recently used entries first. A handful is enough: a process
// rarely has more than one or two encrypted databases open.
constexpr size_t kCacheEntries = 4;

std::vector<CachedCipher>& Cache() {
    thread_local std::vector<CachedCipher> cache;
    return cache;
}

// A cipher for the row keyed from `password` as the recipe prescribes:
// the row's hash class, the key from its digest, and the vector of 0xFF
// bytes (the cipher's own vector after the wipe that keying starts with).
std::shared_ptr<TCipher> NewPageCipher(const TPageEncryptionAlgorithm& row, std::string_view password) {
    std::shared_ptr<TCipher> cipher = row.CipherClass->Create({}, nullptr);
    cipher->SetHashClass(row.HashClass);
    cipher->InitKey(password, cipher->InitVector());
    cipher->SetMode(0);
    return cipher;
}

// The keyed cipher of (algorithm, password) with its feedback back at the
// vector, from the cache or newly keyed.
TCipher& PageCipher(uint8_t algorithm, const TPageEncryptionAlgorithm& row, std::string_view password) {
    std::vector<CachedCipher>& cache = Cache();
    for (size_t i = 0; i < cache.size(); ++i) {
        if (cache[i].algorithm == algorithm && cache[i].password == password) {
            if (i != 0) std::swap(cache[0], cache[i]);
            cache[0].cipher->ResetFeedback();
            return *cache[0].cipher;
        }
    }
    CachedCipher entry;
    entry.algorithm = algorithm;
    entry.password.assign(password.data(), password.size());
    entry.cipher = NewPageCipher(row, password);
    if (cache.size() >= kCacheEntries) cache.pop_back();
    cache.insert(cache.begin(), std::move(entry));
    return *cache[0].cipher;
}

bool CodeBuffer(uint8_t algorithm, std::span<uint8_t> data, std::string_view password, bool decode) noexcept {
    const TPageEncryptionAlgorithm* row = PageEncryptionAlgorithm(algorithm);
    if (row == nullptr) return true;
    try {
        TCipher& cipher = PageCipher(algorithm, *row, password);
        if (decode) {
            cipher.DecodeBuffer(data);
        } else {
            cipher.EncodeBuffer(data);
        }
        return true;
    } catch (...) {
        // A cipher that failed half-way is not trusted again.
        ClearPageCipherCache();
        return false;
    }
}

} // namespace

const TPageEncryptionAlgorithm* PageEncryptionAlgorithm(uint8_t number) {
    return number < kPageEncryptionAlgorithmCount ? &Algorithms()[number] : nullptr;
}

bool EncryptBuffer(uint8_t algorithm, std::span<uint8_t> data, std::string_view password) noexcept {
    return CodeBuffer(algorithm, data, password, false);
}

bool DecryptBuffer(uint8_t algorithm, std::span<uint8_t> data, std::string_view password) noexcept {
    return CodeBuffer(algorithm, data, password, true);
}

void ClearPageCipherCache() noexcept { Cache().clear(); }

} // namespace zod
