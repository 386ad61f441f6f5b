// Throughput of the block cipher cores on one 4096-byte database page coded
// block by block (ECB, in place), plus the cost of one key schedule (pages
// are coded on every read and write, so both matter). Each is timed beside
// Crypto++'s implementation of the same standard cipher doing the same
// work in the same run (see bench/support/beside_peer.h): the same bytes
// block by block, and the same schedules (both directions where the core
// builds both). Crypto++ is linked into the benchmark only, never into the
// program. Run by hand: build/bench/engine_foundation_bench
//   --benchmark_filter=Cipher
#include "engine/foundation/ciphers/blowfish_core.h"
#include "engine/foundation/ciphers/des_core.h"
#include "engine/foundation/ciphers/rijndael_core.h"
#include "engine/foundation/ciphers/square_core.h"
#include "engine/foundation/ciphers/twofish_core.h"

#include "bench/support/beside_peer.h"

#include <benchmark/benchmark.h>

#if QY_HAVE_CRYPTOPP
#include <cryptopp/aes.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/des.h>
#include <cryptopp/square.h>
#include <cryptopp/twofish.h>
#endif

#include <cstdint>
#include <vector>

namespace {

#if QY_HAVE_CRYPTOPP

constexpr std::size_t kPageSize = 4096;

std::vector<uint8_t> Pattern(std::size_t size, uint8_t seed) {
    std::vector<uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<uint8_t>(seed + i * 131);
    }
    return out;
}

// Per core: the Crypto++ cipher of the same standard, the length of the
// standard key our key stands for (our short triple DES keys are padded
// with zeros to three keys), and whether the core builds a decryption
// schedule beside the encryption one.
template <typename Core>
struct PeerOf;
template <>
struct PeerOf<zod::RijndaelCore> {
    using Cipher = CryptoPP::AES;
    static constexpr std::size_t kStandardKey = 0; // the key as it is
    static constexpr bool kTwoSchedules = true;
};
template <>
struct PeerOf<zod::DesCore> {
    using Cipher = CryptoPP::DES;
    static constexpr std::size_t kStandardKey = 8;
    static constexpr bool kTwoSchedules = true;
};
template <>
struct PeerOf<zod::TripleDesCore> {
    using Cipher = CryptoPP::DES_EDE3;
    static constexpr std::size_t kStandardKey = 24;
    static constexpr bool kTwoSchedules = true;
};
// The 24-byte-block triple DES: the same number of DES passes over the
// page as three-key triple DES on 8-byte lanes.
template <>
struct PeerOf<zod::TripleDesWideCore> : PeerOf<zod::TripleDesCore> {};
template <>
struct PeerOf<zod::BlowfishCore> {
    using Cipher = CryptoPP::Blowfish;
    static constexpr std::size_t kStandardKey = 0;
    static constexpr bool kTwoSchedules = false;
};
template <>
struct PeerOf<zod::TwofishCore> {
    using Cipher = CryptoPP::Twofish;
    static constexpr std::size_t kStandardKey = 0;
    static constexpr bool kTwoSchedules = false;
};
template <>
struct PeerOf<zod::SquareCore> {
    using Cipher = CryptoPP::Square;
    static constexpr std::size_t kStandardKey = 16;
    static constexpr bool kTwoSchedules = true;
};

template <typename Core>
std::vector<uint8_t> StandardKey(std::vector<uint8_t> key) {
    if (PeerOf<Core>::kStandardKey != 0) key.resize(PeerOf<Core>::kStandardKey, 0);
    return key;
}

// Codes the first `bytes` bytes of `page` block by block with `code`.
template <std::size_t kBlock, class Code>
void CodeBlocks(std::vector<uint8_t>& page, std::size_t bytes, Code code) {
    benchmark::DoNotOptimize(page.data());
    for (std::size_t at = 0; at < bytes; at += kBlock) code(page.data() + at);
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
}

template <typename Core, std::size_t KeyLength, bool kDecode>
void CipherCodePage(benchmark::State& state) {
    using Peer = typename PeerOf<Core>::Cipher;
    using PeerTransform = std::conditional_t<kDecode, typename Peer::Decryption, typename Peer::Encryption>;
    constexpr std::size_t kWhole = kPageSize - kPageSize % Core::BlockSize;
    const std::vector<uint8_t> key = Pattern(KeyLength, 7);
    Core core;
    core.Init(key);
    const std::vector<uint8_t> peerKey = StandardKey<Core>(key);
    PeerTransform peer(peerKey.data(), peerKey.size());
    std::vector<uint8_t> page = Pattern(kPageSize, 1);
    std::vector<uint8_t> peerPage = Pattern(kPageSize, 1);
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            CodeBlocks<Core::BlockSize>(page, kWhole, [&](uint8_t* block) {
                if constexpr (kDecode) {
                    core.DecodeBlock(block);
                } else {
                    core.EncodeBlock(block);
                }
            });
        },
        [&] {
            CodeBlocks<Peer::BLOCKSIZE>(peerPage, kWhole, [&](uint8_t* block) { peer.ProcessBlock(block); });
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kWhole));
}

template <typename Core, std::size_t KeyLength>
void CipherEncodePage(benchmark::State& state) {
    CipherCodePage<Core, KeyLength, false>(state);
}

template <typename Core, std::size_t KeyLength>
void CipherDecodePage(benchmark::State& state) {
    CipherCodePage<Core, KeyLength, true>(state);
}

template <typename Core, std::size_t KeyLength>
void CipherKeySchedule(benchmark::State& state) {
    using Peer = typename PeerOf<Core>::Cipher;
    std::vector<uint8_t> key = Pattern(KeyLength, 7);
    std::vector<uint8_t> peerKey = StandardKey<Core>(key);
    Core core;
    typename Peer::Encryption peerEncryption;
    typename Peer::Decryption peerDecryption;
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            benchmark::DoNotOptimize(key.data());
            core.Init(key);
            benchmark::DoNotOptimize(&core);
            ++key[0];
        },
        [&] {
            benchmark::DoNotOptimize(peerKey.data());
            peerEncryption.SetKey(peerKey.data(), peerKey.size());
            benchmark::DoNotOptimize(&peerEncryption);
            if constexpr (PeerOf<Core>::kTwoSchedules) {
                peerDecryption.SetKey(peerKey.data(), peerKey.size());
                benchmark::DoNotOptimize(&peerDecryption);
            }
            ++peerKey[0];
        });
}

// The key lengths page encryption uses: AES-128 and AES-256, DES, triple DES
// with a 16-byte key, Blowfish with 32 bytes, Twofish 128 and 256, Square.
#define QY_CIPHER_BENCH(Core, KeyLength)                                   \
    BENCHMARK_TEMPLATE(CipherEncodePage, Core, KeyLength)->UseManualTime(); \
    BENCHMARK_TEMPLATE(CipherDecodePage, Core, KeyLength)->UseManualTime(); \
    BENCHMARK_TEMPLATE(CipherKeySchedule, Core, KeyLength)->UseManualTime()

QY_CIPHER_BENCH(zod::RijndaelCore, 16);
QY_CIPHER_BENCH(zod::RijndaelCore, 32);
QY_CIPHER_BENCH(zod::DesCore, 8);
QY_CIPHER_BENCH(zod::TripleDesCore, 16);
QY_CIPHER_BENCH(zod::TripleDesWideCore, 16);
QY_CIPHER_BENCH(zod::BlowfishCore, 32);
QY_CIPHER_BENCH(zod::TwofishCore, 16);
QY_CIPHER_BENCH(zod::TwofishCore, 32);
QY_CIPHER_BENCH(zod::SquareCore, 16);

#endif // QY_HAVE_CRYPTOPP

} // namespace
