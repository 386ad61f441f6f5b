// Page encryption: encrypting and decrypting one 4096-byte page per
// algorithm through EncryptBuffer/DecryptBuffer (keyed ciphers cached per
// thread), against the peer that builds and keys a fresh cipher for every
// page as the plain recipe reads. Run by hand:
//   build/bench/engine_foundation_bench --benchmark_filter=PageEncryption
#include "engine/foundation/crypto/page_encryption.h"

#include <benchmark/benchmark.h>

#include <cstdint>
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
    std::vector<uint8_t> page = Page();
    for (auto _ : state) {
        bool ok = zod::EncryptBuffer(algorithm, page, kPassword);
        ok = zod::DecryptBuffer(algorithm, page, kPassword) && ok;
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(page.data());
    }
    state.SetLabel(std::string(zod::PageEncryptionAlgorithmNames[algorithm]));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * static_cast<int64_t>(kPageSize));
}

// The peer: a new cipher per page operation, keyed from the password.
void BM_PageEncryptionFreshCipher(benchmark::State& state) {
    const auto algorithm = static_cast<uint8_t>(state.range(0));
    const zod::TPageEncryptionAlgorithm& row = *zod::PageEncryptionAlgorithm(algorithm);
    std::vector<uint8_t> page = Page();
    for (auto _ : state) {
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
    }
    state.SetLabel(std::string(zod::PageEncryptionAlgorithmNames[algorithm]));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * static_cast<int64_t>(kPageSize));
}

BENCHMARK(BM_PageEncryption)->DenseRange(0, 7);
BENCHMARK(BM_PageEncryptionFreshCipher)->DenseRange(0, 7);

} // namespace
