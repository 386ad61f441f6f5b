// Throughput of the block cipher cores on one 4096-byte database page coded
// block by block (ECB, in place), reported as bytes per second, plus the
// cost of one key schedule (pages are coded on every read and write, so
// both matter). Run by hand: build/bench/engine_foundation_bench
//   --benchmark_filter=Cipher
#include "engine/foundation/ciphers/blowfish_core.h"
#include "engine/foundation/ciphers/des_core.h"
#include "engine/foundation/ciphers/rijndael_core.h"
#include "engine/foundation/ciphers/square_core.h"
#include "engine/foundation/ciphers/twofish_core.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kPageSize = 4096;

std::vector<uint8_t> Pattern(std::size_t size, uint8_t seed) {
    std::vector<uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<uint8_t>(seed + i * 131);
    }
    return out;
}

template <typename Core, std::size_t KeyLength>
void CipherEncodePage(benchmark::State& state) {
    const std::vector<uint8_t> key = Pattern(KeyLength, 7);
    Core core;
    core.Init(key);
    std::vector<uint8_t> page = Pattern(kPageSize, 1);
    constexpr std::size_t kWhole = kPageSize - kPageSize % Core::BlockSize;
    for (auto _ : state) {
        for (std::size_t at = 0; at < kWhole; at += Core::BlockSize) {
            core.EncodeBlock(page.data() + at);
        }
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kWhole));
}

template <typename Core, std::size_t KeyLength>
void CipherDecodePage(benchmark::State& state) {
    const std::vector<uint8_t> key = Pattern(KeyLength, 7);
    Core core;
    core.Init(key);
    std::vector<uint8_t> page = Pattern(kPageSize, 1);
    constexpr std::size_t kWhole = kPageSize - kPageSize % Core::BlockSize;
    for (auto _ : state) {
        for (std::size_t at = 0; at < kWhole; at += Core::BlockSize) {
            core.DecodeBlock(page.data() + at);
        }
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kWhole));
}

template <typename Core, std::size_t KeyLength>
void CipherKeySchedule(benchmark::State& state) {
    std::vector<uint8_t> key = Pattern(KeyLength, 7);
    Core core;
    for (auto _ : state) {
        core.Init(key);
        benchmark::DoNotOptimize(&core);
        ++key[0];
    }
}

// The key lengths page encryption uses: AES-128 and AES-256, DES, triple DES
// with a 16-byte key, Blowfish with 32 bytes, Twofish 128 and 256, Square.
#define QY_CIPHER_BENCH(Core, KeyLength)                      \
    BENCHMARK_TEMPLATE(CipherEncodePage, Core, KeyLength);    \
    BENCHMARK_TEMPLATE(CipherDecodePage, Core, KeyLength);    \
    BENCHMARK_TEMPLATE(CipherKeySchedule, Core, KeyLength)

QY_CIPHER_BENCH(zod::RijndaelCore, 16);
QY_CIPHER_BENCH(zod::RijndaelCore, 32);
QY_CIPHER_BENCH(zod::DesCore, 8);
QY_CIPHER_BENCH(zod::TripleDesCore, 16);
QY_CIPHER_BENCH(zod::TripleDesWideCore, 16);
QY_CIPHER_BENCH(zod::BlowfishCore, 32);
QY_CIPHER_BENCH(zod::TwofishCore, 16);
QY_CIPHER_BENCH(zod::TwofishCore, 32);
QY_CIPHER_BENCH(zod::SquareCore, 16);

} // namespace
