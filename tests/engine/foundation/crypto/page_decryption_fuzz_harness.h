// One run of arbitrary bytes through page decryption, shared by the
// libFuzzer target (fuzz/page_decryption_fuzz.cpp) and the test that
// replays its corpus (corpus/ beside this file).
//
// Input: byte 0 the algorithm number (any value; above 7 leaves the data),
// byte 1 a password length L (mod 32), then L password bytes, then the
// coded page body. The body is decrypted in place through the public API
// only; a decryption that answers true must be undone by encrypting again
// with the same key (the engine's chaining mode is a permutation of the
// body), and neither call may read or write outside the body.
// Not thread-safe: one run at a time.
#pragma once

#include "engine/foundation/crypto/page_encryption.h"
#include "tests/support/fuzz_input.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zod::testing {

inline std::string RunPageDecryption(std::span<const uint8_t> input) {
    if (input.size() < 2) return {};
    const uint8_t algorithm = input[0];
    const size_t passwordLength = std::min<size_t>(input[1] % 32, input.size() - 2);
    const std::string password(reinterpret_cast<const char*>(input.data() + 2), passwordLength);
    const std::span<const uint8_t> coded = input.subspan(2 + passwordLength);
    std::vector<uint8_t> body(coded.begin(), coded.end());
    if (!DecryptBuffer(algorithm, body, password)) return {};
    if (!EncryptBuffer(algorithm, body, password)) return "encryption failed after a decryption succeeded";
    if (!std::equal(body.begin(), body.end(), coded.begin(), coded.end()))
        return "encrypting the decrypted body did not give the coded body back";
    return {};
}

// Bodies coded by the engine's own encryption, one per algorithm, of a
// block-aligned and of an odd length.
inline std::vector<FuzzInput> PageDecryptionSeeds() {
    std::vector<FuzzInput> seeds;
    const std::string password = "Tax2024";
    for (uint8_t algorithm = 0; algorithm < kPageEncryptionAlgorithmCount; ++algorithm) {
        for (size_t length : {size_t{88}, size_t{61}}) {
            std::vector<uint8_t> body(length);
            for (size_t i = 0; i < length; ++i) body[i] = static_cast<uint8_t>(i * 13 + algorithm);
            EncryptBuffer(algorithm, body, password);
            FuzzInput seed = {algorithm, static_cast<uint8_t>(password.size())};
            seed.insert(seed.end(), password.begin(), password.end());
            seed.insert(seed.end(), body.begin(), body.end());
            seeds.push_back(seed);
        }
    }
    return seeds;
}

} // namespace zod::testing
