// Page encryption: one 4096-byte page coded in place through EncryptBuffer
// and DecryptBuffer (keyed ciphers cached per thread), timed beside a peer
// in the same run:
//   BM_PageEncryption    every algorithm, encrypt then decrypt, beside the
//                        plain recipe that builds and keys a fresh cipher
//                        for every page operation;
//   BM_AesPageEncrypt /  the two AES algorithms (0: AES-128, 1: AES-256)
//   BM_AesPageDecrypt    beside OpenSSL's AES-CBC of the same key size on
//                        the same page through a keyed EVP context (the
//                        processor's AES instructions where it has them).
// Run by hand: build/bench/engine_foundation_bench --benchmark_filter=Page
#include "engine/foundation/crypto/page_encryption.h"

#include "bench/support/beside_peer.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr size_t kPageSize = 4096;
constexpr const char* kPassword = "benchmark password";

std::vector<uint8_t> Page() {
    std::vector<uint8_t> page(kPageSize);
    for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 7 + 3);
    return page;
}

void BM_PageEncryption(benchmark::State& state) {
    const auto algorithm = static_cast<uint8_t>(state.range(0));
    const zod::TPageEncryptionAlgorithm& row = *zod::PageEncryptionAlgorithm(algorithm);
    std::vector<uint8_t> page = Page();
    bool ok = true;
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            ok = zod::EncryptBuffer(algorithm, page, kPassword) && ok;
            ok = zod::DecryptBuffer(algorithm, page, kPassword) && ok;
            benchmark::DoNotOptimize(page.data());
            benchmark::ClobberMemory();
        },
        [&] {
            for (const bool decode : {false, true}) {
                auto cipher = row.CipherClass->Create(kPassword, nullptr);
                cipher->SetHashClass(row.HashClass);
                cipher->InitKey(kPassword, cipher->InitVector());
                if (decode) {
                    cipher->DecodeBuffer(page);
                } else {
                    cipher->EncodeBuffer(page);
                }
            }
            benchmark::DoNotOptimize(page.data());
            benchmark::ClobberMemory();
        });
    if (!ok) state.SkipWithError("page coding failed");
    state.SetLabel(std::string(zod::PageEncryptionAlgorithmNames[algorithm]));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * static_cast<int64_t>(kPageSize));
}
BENCHMARK(BM_PageEncryption)->DenseRange(0, 7)->UseManualTime();

struct EvpContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const noexcept { EVP_CIPHER_CTX_free(ctx); }
};
using EvpContext = std::unique_ptr<EVP_CIPHER_CTX, EvpContextFree>;

// OpenSSL's AES-CBC of the key size of AES algorithm 0 or 1, keyed once.
EvpContext KeyedCbc(uint8_t algorithm, bool decode) {
    static constexpr std::array<uint8_t, 32> kKey = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                     12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                     23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    EvpContext ctx(EVP_CIPHER_CTX_new());
    const EVP_CIPHER* cipher = algorithm == 0 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, kKey.data(), nullptr, decode ? 0 : 1) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return nullptr;
    return ctx;
}

// The peer's page operation: CBC from a vector of 0xFF bytes, in place.
bool CbcPage(EVP_CIPHER_CTX* ctx, std::vector<uint8_t>& page) {
    static constexpr std::array<uint8_t, 16> kVector = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int written = 0;
    return EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, kVector.data(), -1) == 1 &&
           EVP_CipherUpdate(ctx, page.data(), &written, page.data(), static_cast<int>(page.size())) == 1 &&
           written == static_cast<int>(page.size());
}

void AesPageBesideOpenSsl(benchmark::State& state, bool decode) {
    const auto algorithm = static_cast<uint8_t>(state.range(0));
    const EvpContext peer = KeyedCbc(algorithm, decode);
    if (!peer) {
        state.SkipWithError("OpenSSL refused the key");
        return;
    }
    std::vector<uint8_t> page = Page();
    std::vector<uint8_t> peerPage = Page();
    bool ok = true;
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            benchmark::DoNotOptimize(page.data());
            ok = (decode ? zod::DecryptBuffer(algorithm, page, kPassword)
                         : zod::EncryptBuffer(algorithm, page, kPassword)) &&
                 ok;
            benchmark::DoNotOptimize(page.data());
            benchmark::ClobberMemory();
        },
        [&] {
            benchmark::DoNotOptimize(peerPage.data());
            ok = CbcPage(peer.get(), peerPage) && ok;
            benchmark::DoNotOptimize(peerPage.data());
            benchmark::ClobberMemory();
        });
    if (!ok) state.SkipWithError("page coding failed");
    state.SetLabel(std::string(zod::PageEncryptionAlgorithmNames[algorithm]));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPageSize));
}

void BM_AesPageEncrypt(benchmark::State& state) { AesPageBesideOpenSsl(state, false); }
void BM_AesPageDecrypt(benchmark::State& state) { AesPageBesideOpenSsl(state, true); }
BENCHMARK(BM_AesPageEncrypt)->Arg(0)->Arg(1)->UseManualTime();
BENCHMARK(BM_AesPageDecrypt)->Arg(0)->Arg(1)->UseManualTime();

} // namespace
