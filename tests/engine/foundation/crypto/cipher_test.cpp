// TCipher and the cipher classes: published known answers, round trips of
// every chaining mode for every class, agreement with a Crypto++ model of
// the modes and with Crypto++'s own CBC, ECB and 8-bit CFB, keying from raw
// keys and passwords, the not-initialized and key-size errors, and the
// framework actions.
#include "engine/foundation/crypto/cipher_classes.h"
#include "engine/foundation/crypto/cipher_registry.h"
#include "engine/foundation/crypto/hash_ripemd128.h"
#include "engine/foundation/crypto/hash_ripemd256.h"
#include "engine/foundation/crypto/protection_settings.h"

#include "cipher_oracle.h"
#include "crypto_test_util.h"
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#ifdef QY_HAVE_CRYPTOPP
#include <cryptopp/modes.h>
#endif

namespace zod {
namespace cipher_test {
namespace {

using crypto_test::Bytes;
using crypto_test::ToHex;

const std::vector<const TCipherClass*>& AllClasses() {
    static const std::vector<const TCipherClass*> classes = {
        &TCipher_Rijndael::Class(), &TCipher_Blowfish::Class(), &TCipher_1DES::Class(), &TCipher_3DES::Class(),
        &TCipher_3TDES::Class(),    &TCipher_Twofish::Class(),  &TCipher_Square::Class()};
    return classes;
}

std::shared_ptr<TCipher> Keyed(const TCipherClass& cls, const Bytes& key, const Bytes& iv) {
    auto cipher = cls.Create({}, nullptr);
    cipher->Init(key, iv);
    return cipher;
}

TEST(CipherClasses, SizesOfEachClass) {
    struct Sizes {
        const TCipherClass* cls;
        int32_t block, key;
        uint32_t schedule;
    };
    for (const Sizes s : {Sizes{&TCipher_Rijndael::Class(), 16, 32, 480}, Sizes{&TCipher_Blowfish::Class(), 8, 56, 4168},
                          Sizes{&TCipher_1DES::Class(), 8, 8, 256}, Sizes{&TCipher_3DES::Class(), 8, 24, 768},
                          Sizes{&TCipher_3TDES::Class(), 24, 24, 768}, Sizes{&TCipher_Twofish::Class(), 16, 32, 4256},
                          Sizes{&TCipher_Square::Class(), 16, 16, 288}}) {
        auto cipher = s.cls->Create({}, nullptr);
        EXPECT_EQ(cipher->ClassName(), s.cls->Name);
        EXPECT_EQ(cipher->BlockSize(), s.block) << s.cls->Name;
        EXPECT_EQ(cipher->KeySize(), s.key) << s.cls->Name;
        EXPECT_EQ(cipher->ScheduleSize(), s.schedule) << s.cls->Name;
        EXPECT_EQ(s.cls->Context.BlockSize, s.block);
    }
}

// Each class's known answer, through the class in ECB mode.
TEST(CipherClasses, KnownAnswers) {
    for (const TCipherClass* cls : AllClasses()) {
        auto cipher = cls->Create({}, nullptr);
        const TCipherTestVector v = cipher->TestVector();
        ASSERT_EQ(v.Plain.size(), static_cast<size_t>(cipher->BlockSize())) << cls->Name;
        cipher->Init(v.Key);
        cipher->SetMode(4);
        Bytes block(v.Plain.begin(), v.Plain.end());
        cipher->EncodeBuffer(block);
        EXPECT_EQ(ToHex(block), ToHex(v.Cipher)) << cls->Name;
        cipher->DecodeBuffer(block);
        EXPECT_EQ(ToHex(block), ToHex(v.Plain)) << cls->Name;
    }
}

// Modes 0-3 undo themselves; ECB undoes whole blocks only; the MAC modes
// leave the data and end with the same chaining state both ways.
TEST(CipherModes, RoundTripEveryModeEveryClass) {
    for (const TCipherClass* cls : AllClasses()) {
        const auto B = static_cast<size_t>(cls->Context.BlockSize);
        const Bytes key = crypto_test::RandomBytes(static_cast<size_t>(cls->Context.KeySize), 11);
        const Bytes iv = crypto_test::RandomBytes(B, 12);
        auto cipher = Keyed(*cls, key, iv);
        for (uint8_t mode = 0; mode <= 7; ++mode) {
            cipher->SetMode(mode);
            for (const size_t n : {size_t{0}, size_t{1}, B - 1, B, B + 1, size_t{4096}}) {
                SCOPED_TRACE(::testing::Message() << cls->Name << " mode " << int(mode) << " size " << n);
                const Bytes plain = crypto_test::RandomBytes(n, static_cast<uint32_t>(n + mode));
                Bytes data = plain;
                cipher->ResetFeedback();
                cipher->EncodeBuffer(data);
                const Bytes afterEncode(cipher->Feedback().begin(), cipher->Feedback().end());
                cipher->ResetFeedback();
                cipher->DecodeBuffer(data);
                const size_t whole = n / B * B;
                if (mode <= 3) {
                    EXPECT_EQ(data, plain);
                    if (n >= B && mode <= 1) {
                        Bytes once = plain;
                        cipher->ResetFeedback();
                        cipher->EncodeBuffer(once);
                        EXPECT_NE(once, plain);
                    }
                } else if (mode == 4) {
                    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + static_cast<long>(whole), data.begin()));
                } else {
                    EXPECT_EQ(data, plain);
                    EXPECT_EQ(ToHex(cipher->Feedback()), ToHex(afterEncode));
                    if (n > 0) {
                        EXPECT_NE(ToHex(afterEncode), ToHex(cipher->InitVector()));
                    }
                }
            }
        }
    }
}

// Coding in two calls equals one call when the first covers whole blocks
// (and at any split for the byte modes).
TEST(CipherModes, FeedbackCarriesOverBetweenCalls) {
    for (const TCipherClass* cls : AllClasses()) {
        const auto B = static_cast<size_t>(cls->Context.BlockSize);
        auto cipher = Keyed(*cls, crypto_test::RandomBytes(16, 1), crypto_test::RandomBytes(B, 2));
        const Bytes plain = crypto_test::RandomBytes(5 * B + 3, 3);
        for (const uint8_t mode : {0, 1, 2, 3}) {
            cipher->SetMode(mode);
            Bytes whole = plain;
            cipher->ResetFeedback();
            cipher->EncodeBuffer(whole);
            const size_t split = mode <= 1 ? 2 * B : B + 5;
            Bytes parts = plain;
            cipher->ResetFeedback();
            cipher->EncodeBuffer(std::span<uint8_t>(parts).first(split));
            cipher->EncodeBuffer(std::span<uint8_t>(parts).subspan(split));
            EXPECT_EQ(parts, whole) << cls->Name << " mode " << int(mode);
        }
    }
}

TEST(CipherModes, SeparateDestinationLeavesTheSource) {
    auto cipher = Keyed(TCipher_Twofish::Class(), crypto_test::RandomBytes(32, 4), {});
    for (uint8_t mode = 0; mode <= 7; ++mode) {
        cipher->SetMode(mode);
        const Bytes plain = crypto_test::RandomBytes(37, mode);
        Bytes inPlace = plain;
        cipher->ResetFeedback();
        cipher->EncodeBuffer(inPlace);
        Bytes dest(plain.size(), 0xEE);
        cipher->ResetFeedback();
        cipher->EncodeBuffer(plain, dest);
        if (mode == 4) {
            // The ECB tail depends on what the work block held before, which
            // the first run changed; compare the whole blocks.
            dest.resize(32);
            inPlace.resize(32);
        }
        EXPECT_EQ(dest, inPlace) << int(mode);
    }
}

TEST(CipherModes, ModeAboveSevenDoesNothing) {
    auto cipher = Keyed(TCipher_Square::Class(), crypto_test::RandomBytes(16, 4), {});
    cipher->SetMode(8);
    Bytes data = crypto_test::RandomBytes(40, 5);
    const Bytes before = data;
    cipher->EncodeBuffer(data);
    EXPECT_EQ(data, before);
    EXPECT_EQ(ToHex(cipher->Feedback()), ToHex(cipher->InitVector()));
}

#ifdef QY_HAVE_CRYPTOPP
// Every mode of every class against the plain model over Crypto++ blocks,
// calls in a row so that the carried feedback and work block count, one of
// them longer than the runs in which whole blocks are decoded at once.
TEST(CipherModes, MatchTheModelOverCryptopp) {
    for (const TCipherClass* cls : AllClasses()) {
        const auto B = static_cast<size_t>(cls->Context.BlockSize);
        for (const size_t keyLength : {size_t{5}, size_t{16}, static_cast<size_t>(cls->Context.KeySize)}) {
            const Bytes key = crypto_test::RandomBytes(keyLength, static_cast<uint32_t>(keyLength));
            const Bytes iv = crypto_test::RandomBytes(B, 9);
            for (uint8_t mode = 0; mode <= 7; ++mode) {
                for (const bool decode : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << cls->Name << " key " << keyLength << " mode " << int(mode)
                                                      << (decode ? " decode" : " encode"));
                    auto cipher = Keyed(*cls, key, iv);
                    cipher->SetMode(mode);
                    crypto_test::ModeModel model{crypto_test::OracleFor(*cls, key), iv,
                                                 Bytes(cipher->WorkBlock().begin(), cipher->WorkBlock().end())};
                    for (const size_t n : {3 * B + 5, 2 * B + 1, 70 * B + 3}) {
                        Bytes data = crypto_test::RandomBytes(n, static_cast<uint32_t>(n * 31 + mode));
                        const Bytes expected = model.Code(mode, data, decode);
                        if (decode) {
                            cipher->DecodeBuffer(data);
                        } else {
                            cipher->EncodeBuffer(data);
                        }
                        ASSERT_EQ(ToHex(data), ToHex(expected));
                        ASSERT_EQ(ToHex(cipher->Feedback()), ToHex(model.F));
                        ASSERT_EQ(ToHex(cipher->WorkBlock()), ToHex(model.W));
                    }
                }
            }
        }
    }
}

template <class Mode>
Bytes CryptoppRun(const Bytes& key, const Bytes& iv, const Bytes& data, int feedbackSize = 0) {
    Mode m;
    if (feedbackSize > 0) {
        m.SetKey(key.data(), key.size(),
                 CryptoPP::MakeParameters(CryptoPP::Name::IV(), CryptoPP::ConstByteArrayParameter(iv.data(), iv.size()))(
                     CryptoPP::Name::FeedbackSize(), feedbackSize));
    } else if (!iv.empty()) {
        m.SetKeyWithIV(key.data(), key.size(), iv.data(), iv.size());
    } else {
        m.SetKey(key.data(), key.size());
    }
    Bytes out(data.size());
    m.ProcessData(out.data(), data.data(), data.size());
    return out;
}

template <class Cipher>
void CheckStandardModes(const TCipherClass& cls, size_t keyLength) {
    const auto B = static_cast<size_t>(cls.Context.BlockSize);
    for (uint32_t seed = 0; seed < 4; ++seed) {
        SCOPED_TRACE(::testing::Message() << cls.Name << " key " << keyLength << " seed " << seed);
        const Bytes key = crypto_test::RandomBytes(keyLength, seed + 100);
        const Bytes iv = crypto_test::RandomBytes(B, seed + 200);
        const Bytes plain = crypto_test::RandomBytes(B * (seed + 1) * 7, seed + 300);
        auto cipher = Keyed(cls, key, iv);
        const struct {
            uint8_t mode;
            Bytes expected;
        } runs[] = {
            {1, CryptoppRun<typename CryptoPP::CBC_Mode<Cipher>::Encryption>(key, iv, plain)},
            {4, CryptoppRun<typename CryptoPP::ECB_Mode<Cipher>::Encryption>(key, {}, plain)},
            {2, CryptoppRun<typename CryptoPP::CFB_Mode<Cipher>::Encryption>(key, iv, plain, 1)},
        };
        for (const auto& run : runs) {
            cipher->SetMode(run.mode);
            cipher->ResetFeedback();
            Bytes data = plain;
            cipher->EncodeBuffer(data);
            EXPECT_EQ(ToHex(data), ToHex(run.expected)) << "mode " << int(run.mode);
            cipher->ResetFeedback();
            cipher->DecodeBuffer(data);
            EXPECT_EQ(data, plain) << "mode " << int(run.mode);
        }
    }
}

TEST(CipherModes, CbcEcbAndCfb8MatchCryptopp) {
    CheckStandardModes<CryptoPP::AES>(TCipher_Rijndael::Class(), 16);
    CheckStandardModes<CryptoPP::AES>(TCipher_Rijndael::Class(), 24);
    CheckStandardModes<CryptoPP::AES>(TCipher_Rijndael::Class(), 32);
    CheckStandardModes<CryptoPP::Blowfish>(TCipher_Blowfish::Class(), 32);
    CheckStandardModes<CryptoPP::Blowfish>(TCipher_Blowfish::Class(), 56);
    CheckStandardModes<CryptoPP::DES>(TCipher_1DES::Class(), 8);
    CheckStandardModes<CryptoPP::DES_EDE3>(TCipher_3DES::Class(), 24);
    CheckStandardModes<CryptoPP::Twofish>(TCipher_Twofish::Class(), 16);
    CheckStandardModes<CryptoPP::Twofish>(TCipher_Twofish::Class(), 24);
    CheckStandardModes<CryptoPP::Twofish>(TCipher_Twofish::Class(), 32);
    CheckStandardModes<CryptoPP::Square>(TCipher_Square::Class(), 16);
}

// Short keys are zero-padded as each algorithm prescribes: a 16-byte triple
// DES key leaves K3 zero, a 10-byte Twofish key takes the 256-bit schedule,
// a 5-byte Rijndael key is AES-128.
TEST(CipherKeys, ShortKeysArePaddedWithZeros) {
    struct Case {
        const TCipherClass* cls;
        size_t keyLength;
    };
    for (const Case c : {Case{&TCipher_3DES::Class(), 16}, Case{&TCipher_3TDES::Class(), 16},
                         Case{&TCipher_Twofish::Class(), 10}, Case{&TCipher_Rijndael::Class(), 5},
                         Case{&TCipher_1DES::Class(), 3}, Case{&TCipher_Square::Class(), 7}}) {
        const Bytes key = crypto_test::RandomBytes(c.keyLength, 77);
        auto cipher = Keyed(*c.cls, key, {});
        cipher->SetMode(4);
        const auto B = static_cast<size_t>(c.cls->Context.BlockSize);
        Bytes block = crypto_test::RandomBytes(B, 78);
        Bytes expected = block;
        crypto_test::OracleFor(*c.cls, key).encrypt(expected.data());
        cipher->EncodeBuffer(block);
        EXPECT_EQ(ToHex(block), ToHex(expected)) << c.cls->Name;
    }
}
#endif

TEST(CipherKeys, LongKeyIsCutUnlessStrict) {
    const Bytes longKey = crypto_test::RandomBytes(40, 5);
    auto cut = Keyed(TCipher_Rijndael::Class(), longKey, {});
    auto exact = Keyed(TCipher_Rijndael::Class(), Bytes(longKey.begin(), longKey.begin() + 32), {});
    EXPECT_EQ(ToHex(cut->InitVector()), ToHex(exact->InitVector()));

    SetStrictKeySize(true);
    auto strict = TCipher_Rijndael::Class().Create({}, nullptr);
    try {
        strict->Init(longKey);
        ADD_FAILURE() << "long key accepted";
    } catch (const ECipherException& e) {
        EXPECT_EQ(e.ErrorCode(), 2);
        EXPECT_STREQ(e.what(), "Length from Encryptionkey is invalid.\r\nKeysize for TCipher_Rijndael must be to 0-32 bytes");
    }
    SetStrictKeySize(false);
    EXPECT_FALSE(strict->HasStateFlag(TCipher::kReady));
}

TEST(CipherKeys, CodingBeforeKeyingIsRefused) {
    for (const TCipherClass* cls : AllClasses()) {
        auto cipher = cls->Create({}, nullptr);
        Bytes data(10, 0);
        try {
            cipher->EncodeBuffer(data);
            ADD_FAILURE() << cls->Name;
        } catch (const ECipherException& e) {
            EXPECT_EQ(e.ErrorCode(), 3);
            EXPECT_EQ(std::string(e.what()), std::string(cls->Name) + " is not initialized call Init() or InitKey() before.");
        }
        EXPECT_THROW(cipher->DecodeBuffer(data), ECipherException);
        EXPECT_THROW(cipher->ProcessBytes(data, ActionEncode), ECipherException);
    }
}

// Without a vector, Init encrypts the wiped vector (all 0xFF) in place;
// with one, it copies it; the cipher's own vector gives all 0xFF.
TEST(CipherKeys, VectorFromInit) {
    const Bytes key = crypto_test::RandomBytes(16, 6);
    auto cipher = Keyed(TCipher_Square::Class(), key, {});
    Bytes expected(16, 0xFF);
    auto ecb = Keyed(TCipher_Square::Class(), key, {});
    ecb->SetMode(4);
    ecb->EncodeBuffer(expected);
    EXPECT_EQ(ToHex(cipher->InitVector()), ToHex(expected));
    EXPECT_EQ(ToHex(cipher->Feedback()), ToHex(expected));

    cipher->Init(key, cipher->InitVector());
    EXPECT_EQ(ToHex(cipher->InitVector()), std::string(32, 'f'));
    const Bytes iv = crypto_test::RandomBytes(16, 7);
    cipher->Init(key, iv);
    EXPECT_EQ(ToHex(cipher->InitVector()), ToHex(iv));
    EXPECT_TRUE(cipher->HasStateFlag(TCipher::kReady));
    EXPECT_FALSE(cipher->HasStateFlag(TCipher::kKeyedFromPassword));
}

TEST(CipherKeys, WipeAndResetFeedback) {
    auto cipher = Keyed(TCipher_Blowfish::Class(), crypto_test::RandomBytes(16, 8), {});
    Bytes data = crypto_test::RandomBytes(16, 9);
    cipher->EncodeBuffer(data);
    const Bytes feedback(cipher->Feedback().begin(), cipher->Feedback().end());
    cipher->ResetFeedback();
    EXPECT_EQ(ToHex(cipher->WorkBlock()), ToHex(feedback));
    EXPECT_EQ(ToHex(cipher->Feedback()), ToHex(cipher->InitVector()));

    cipher->Wipe();
    EXPECT_EQ(cipher->State(), 0u);
    EXPECT_EQ(ToHex(cipher->InitVector()), std::string(16, 'f'));
    EXPECT_EQ(ToHex(cipher->Feedback()), std::string(16, 'f'));
    EXPECT_EQ(ToHex(cipher->WorkBlock()), std::string(16, '0'));
    EXPECT_THROW(cipher->EncodeBuffer(data), ECipherException);
}

// InitKey: the key is the first min(digest, key size) bytes of the key
// hash of the password; afterwards the hash's digest holds only its own
// encryption.
TEST(CipherKeys, InitKeyDerivesTheKeyThroughTheHash) {
    struct Case {
        const TCipherClass* cls;
        const THashClass* hash;
        size_t keyBytes;
    };
    for (const Case c : {Case{&TCipher_Rijndael::Class(), &THash_RipeMD128::Class(), 16},
                         Case{&TCipher_Rijndael::Class(), nullptr, 32}, Case{&TCipher_1DES::Class(), nullptr, 8},
                         Case{&TCipher_Blowfish::Class(), &THash_RipeMD256::Class(), 32}}) {
        auto cipher = c.cls->Create({}, nullptr);
        cipher->SetHashClass(c.hash);
        cipher->InitKey("password");
        EXPECT_EQ(cipher->State(), 3u);

        THash_RipeMD256 r256;
        THash_RipeMD128 r128;
        THash& plain = c.hash == &THash_RipeMD128::Class() ? static_cast<THash&>(r128) : static_cast<THash&>(r256);
        plain.Start();
        plain.Update(std::string_view("password"));
        plain.Finish();
        const Bytes digest(plain.Digest().begin(), plain.Digest().end());
        auto byKey = Keyed(*c.cls, Bytes(digest.begin(), digest.begin() + static_cast<long>(c.keyBytes)), {});
        EXPECT_EQ(ToHex(cipher->InitVector()), ToHex(byKey->InitVector())) << c.cls->Name;

        Bytes encrypted = digest;
        byKey->EncodeBuffer(encrypted);
        EXPECT_EQ(ToHex(cipher->GetKeyHash()->Digest()), ToHex(encrypted)) << c.cls->Name;
        EXPECT_EQ(ToHex(cipher->Feedback()), ToHex(cipher->InitVector()));
    }
}

TEST(CipherKeys, CreateWithPasswordUsesTheDefaultHash) {
    auto created = TCipher::Create<TCipher_Twofish>("pw");
    auto keyed = TCipher::Create<TCipher_Twofish>();
    EXPECT_EQ(&keyed->HashClass(), &THash_RipeMD256::Class());
    keyed->InitKey("pw");
    EXPECT_EQ(ToHex(created->InitVector()), ToHex(keyed->InitVector()));
    keyed->SetHashClass(&THash_RipeMD128::Class());
    keyed->InitKey("pw");
    EXPECT_NE(ToHex(created->InitVector()), ToHex(keyed->InitVector()));
}

// --- Actions ------------------------------------------------------------

TEST(CipherActions, EncodeThenDecodeThroughTheFramework) {
    auto cipher = TCipher::Create<TCipher_Rijndael>("pw");
    const Bytes plain = crypto_test::RandomBytes(100, 10);
    Bytes data = plain;
    cipher->ProcessBytes(data, ActionEncode);
    EXPECT_NE(data, plain);
    cipher->ProcessBytes(data, ActionDecode);
    EXPECT_EQ(data, plain);

    const std::string text = cipher->ProcessString("a secret", ActionEncode, 4196);
    EXPECT_EQ(cipher->ProcessString(text, ActionDecode, 4196), "a secret");
}

// Decoding through a chain undoes encoding through it: the chained cipher
// encodes first and decodes last.
TEST(CipherActions, ChainedCiphersUndoInReverseOrder) {
    auto inner = TCipher::Create<TCipher_Blowfish>("inner");
    auto outer = TCipher::Create<TCipher_3TDES>("outer", inner);
    const Bytes plain = crypto_test::RandomBytes(77, 11);
    Bytes data = plain;
    outer->ProcessBytes(data, ActionEncode);
    Bytes innerOnly = plain;
    TCipher::Create<TCipher_Blowfish>("inner")->ProcessBytes(innerOnly, ActionEncode);
    TCipher::Create<TCipher_3TDES>("outer")->ProcessBytes(innerOnly, ActionEncode);
    EXPECT_EQ(data, innerOnly);
    outer->ProcessBytes(data, ActionDecode);
    EXPECT_EQ(data, plain);
}

// Action 3 over a stream in CBC-MAC mode leaves the stream and ends with
// the MAC in the feedback.
TEST(CipherActions, CalculateOverAStreamLeavesTheMacInTheFeedback) {
    auto cipher = TCipher::Create<TCipher_1DES>("mac key");
    cipher->SetMode(6);
    const Bytes plain = crypto_test::RandomBytes(10000, 12);
    platform::TMemoryStream stream;
    stream.WriteBuffer(plain.data(), static_cast<int32_t>(plain.size()));
    cipher->ProcessStream(&stream, nullptr, ActionCalculate, -1);
    EXPECT_EQ(Bytes(stream.Memory(), stream.Memory() + stream.GetSize()), plain);

    auto direct = TCipher::Create<TCipher_1DES>("mac key");
    direct->SetMode(6);
    Bytes copy = plain;
    direct->EncodeBuffer(copy);
    EXPECT_EQ(ToHex(cipher->Feedback()), ToHex(direct->Feedback()));
}

class FixedClock : public platform::Clock {
public:
    uint32_t GetTickCount() override { return 0; }
    void Sleep(uint32_t) override {}
    platform::SystemTime LocalTime() override { return {2024, 5, 6, 1, 9, 8, 7, 6}; }
    platform::SystemTime UniversalTime() override { return {2024, 5, 6, 1, 9, 8, 7, 6}; }
    int64_t PerformanceCounter() override { return 123456789; }
    int64_t PerformanceFrequency() override { return 1000000; }
};

TEST(CipherActions, RandomActionStartsFromNoise) {
    FixedClock clock;
    platform::ScopedClock scoped(clock);
    auto cipher = TCipher::Create<TCipher_Square>("pw");
    const Bytes plain = crypto_test::RandomBytes(48, 13);
    Bytes noisy = plain;
    cipher->ProcessBytes(noisy, ActionRandom);
    Bytes normal = plain;
    cipher->ProcessBytes(normal, ActionEncode);
    EXPECT_NE(noisy, normal);
    Bytes decoded = noisy;
    cipher->ProcessBytes(decoded, ActionDecode);
    EXPECT_NE(decoded, plain);
}

// --- Name list ----------------------------------------------------------

TEST(CipherRegistry, EntriesNameTheClassWithoutItsPrefix) {
    const auto initial = RegisteredCiphers();
    ASSERT_FALSE(initial.empty());
    EXPECT_EQ(initial.front().Entry, "Rijndael=");
    EXPECT_EQ(initial.front().Class, &TCipher_Rijndael::Class());

    RegisterCipher(TCipher_3TDES::Class(), "triple DES, 24-byte blocks");
    RegisterCipher(TCipher_3TDES::Class(), "wide triple DES");
    auto entries = RegisteredCiphers();
    ASSERT_EQ(entries.size(), initial.size() + 1);
    EXPECT_EQ(entries.back().Entry, "3TDES=wide triple DES");
    EXPECT_EQ(FindCipher("3tdes"), &TCipher_3TDES::Class());
    UnregisterCipher(TCipher_3TDES::Class());
    EXPECT_EQ(FindCipher("3TDES"), nullptr);
    EXPECT_EQ(RegisteredCiphers().size(), initial.size());
}

} // namespace
} // namespace cipher_test
} // namespace zod
