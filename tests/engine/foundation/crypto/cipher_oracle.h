// Test oracle for the cipher classes: the block transform of each class
// taken from Crypto++, keyed the way the class keys its core (short keys
// zero-padded, long keys cut), and a plain model of the eight chaining
// modes written from their table. Used only by the tests of this
// directory, and only when Crypto++ is present (QY_HAVE_CRYPTOPP).
#pragma once

#ifdef QY_HAVE_CRYPTOPP

#include "engine/foundation/crypto/cipher_classes.h"

#include "crypto_test_util.h"

#include <cryptopp/aes.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/des.h>
#include <cryptopp/square.h>
#include <cryptopp/twofish.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace crypto_test {

// A keyed block transform of the oracle.
struct OracleBlock {
    size_t blockSize = 0;
    std::function<void(uint8_t*)> encrypt;
    std::function<void(uint8_t*)> decrypt;
};

inline Bytes PaddedKey(std::span<const uint8_t> key, size_t length) {
    Bytes k(length, 0);
    std::copy_n(key.begin(), std::min(key.size(), length), k.begin());
    return k;
}

template <class Cipher>
OracleBlock Standard(const Bytes& key) {
    auto enc = std::make_shared<typename Cipher::Encryption>(key.data(), key.size());
    auto dec = std::make_shared<typename Cipher::Decryption>(key.data(), key.size());
    return {Cipher::BLOCKSIZE, [enc](uint8_t* b) { enc->ProcessBlock(b); }, [dec](uint8_t* b) { dec->ProcessBlock(b); }};
}

// The 24-byte block of TCipher_3TDES: three DES lanes exchanging words
// W1<->W2 and W3<->W4 between the stages.
inline OracleBlock WideTripleDes(const Bytes& key24) {
    using CryptoPP::DES;
    auto e1 = std::make_shared<DES::Encryption>(key24.data(), 8);
    auto d1 = std::make_shared<DES::Decryption>(key24.data(), 8);
    auto e2 = std::make_shared<DES::Encryption>(key24.data() + 8, 8);
    auto d2 = std::make_shared<DES::Decryption>(key24.data() + 8, 8);
    auto e3 = std::make_shared<DES::Encryption>(key24.data() + 16, 8);
    auto d3 = std::make_shared<DES::Decryption>(key24.data() + 16, 8);
    auto exchange = [](uint8_t* b) {
        uint8_t t[4];
        std::memcpy(t, b + 4, 4);
        std::memcpy(b + 4, b + 8, 4);
        std::memcpy(b + 8, t, 4);
        std::memcpy(t, b + 12, 4);
        std::memcpy(b + 12, b + 16, 4);
        std::memcpy(b + 16, t, 4);
    };
    auto lanes = [](CryptoPP::BlockTransformation& c, uint8_t* b) {
        for (int l = 0; l < 3; ++l) c.ProcessBlock(b + 8 * l);
    };
    return {24,
            [=](uint8_t* b) {
                lanes(*e1, b);
                exchange(b);
                lanes(*d2, b);
                exchange(b);
                lanes(*e3, b);
            },
            [=](uint8_t* b) {
                lanes(*d3, b);
                exchange(b);
                lanes(*e2, b);
                exchange(b);
                lanes(*d1, b);
            }};
}

// The oracle block for `cls` under raw key `key`, keyed as the class keys
// its core.
inline OracleBlock OracleFor(const zod::TCipherClass& cls, std::span<const uint8_t> key) {
    const std::string_view name = cls.Name;
    const size_t k = key.size();
    if (name == "TCipher_Rijndael") return Standard<CryptoPP::AES>(PaddedKey(key, k <= 16 ? 16 : k <= 24 ? 24 : 32));
    if (name == "TCipher_Blowfish") return Standard<CryptoPP::Blowfish>(PaddedKey(key, std::min<size_t>(k, 56)));
    if (name == "TCipher_1DES") return Standard<CryptoPP::DES>(PaddedKey(key, 8));
    if (name == "TCipher_3DES") return Standard<CryptoPP::DES_EDE3>(PaddedKey(key, 24));
    if (name == "TCipher_3TDES") return WideTripleDes(PaddedKey(key, 24));
    if (name == "TCipher_Twofish") return Standard<CryptoPP::Twofish>(PaddedKey(key, (k == 16 || k == 24) ? k : 32));
    if (name == "TCipher_Square") return Standard<CryptoPP::Square>(PaddedKey(key, 16));
    return {};
}

// The chaining modes, written plainly from their table, over an oracle
// block; F and W are the feedback and work block, carried between calls.
struct ModeModel {
    OracleBlock block;
    Bytes F;
    Bytes W;

    Bytes E(Bytes x) const {
        block.encrypt(x.data());
        return x;
    }
    Bytes D(Bytes x) const {
        block.decrypt(x.data());
        return x;
    }
    static Bytes Xor(const Bytes& a, const Bytes& b) {
        Bytes r(a.size());
        for (size_t i = 0; i < a.size(); ++i) r[i] = a[i] ^ b[i];
        return r;
    }
    void ShiftIn(uint8_t in) {
        F.erase(F.begin());
        F.push_back(in);
    }

    Bytes Code(uint8_t mode, const Bytes& data, bool decode) {
        const size_t B = block.blockSize;
        Bytes out = data;
        const size_t full = data.size() / B * B;
        auto blockAt = [&](size_t at) { return Bytes(data.begin() + at, data.begin() + at + B); };
        auto put = [&](size_t at, const Bytes& b, size_t n) { std::copy_n(b.begin(), n, out.begin() + at); };
        auto chainTail = [&](bool write) {
            if (full == data.size()) return;
            W = E(F);
            if (write) {
                for (size_t i = full; i < data.size(); ++i) out[i] = data[i] ^ W[i - full];
            }
            F = Xor(F, W);
        };
        switch (mode) {
        case 0:
        case 1:
            for (size_t at = 0; at < full; at += B) {
                const Bytes in = blockAt(at);
                if (!decode) {
                    const Bytes c = E(Xor(in, F));
                    put(at, c, B);
                    F = mode == 0 ? Xor(c, F) : c;
                } else {
                    put(at, Xor(D(in), F), B);
                    F = mode == 0 ? Xor(in, F) : in;
                }
            }
            chainTail(true);
            break;
        case 2:
        case 3:
            for (size_t i = 0; i < data.size(); ++i) {
                W = E(F);
                out[i] = data[i] ^ W[0];
                if (mode == 3) ShiftIn(W[0]);
                else ShiftIn(decode ? data[i] : out[i]);
            }
            break;
        case 4:
            for (size_t at = 0; at < full; at += B) put(at, decode ? D(blockAt(at)) : E(blockAt(at)), B);
            if (full < data.size()) {
                std::copy(data.begin() + full, data.end(), W.begin());
                W = E(W);
                put(full, W, data.size() - full);
            }
            break;
        case 5:
        case 6:
            for (size_t at = 0; at < full; at += B) {
                if (mode == 5) {
                    W = E(Xor(blockAt(at), F));
                    F = Xor(W, F);
                } else {
                    F = E(Xor(blockAt(at), F));
                }
            }
            chainTail(false);
            break;
        case 7:
            for (size_t i = 0; i < data.size(); ++i) {
                W = E(F);
                ShiftIn(data[i] ^ W[0]);
            }
            break;
        default:
            break;
        }
        return out;
    }
};

} // namespace crypto_test

#endif
