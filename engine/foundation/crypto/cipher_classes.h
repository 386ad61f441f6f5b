// The cipher classes: TCipher over the published block ciphers of
// engine/foundation/ciphers. Each keys its core from at most KeySize bytes
// (a longer key is cut, or refused under StrictKeySize()) and pads a short
// key with zeros as its core describes.
//
//   class             core               block  key  schedule
//   TCipher_Rijndael  AES (FIPS 197)     16     32   480   10/12/14 rounds
//                                                          for keys up to
//                                                          16/24/32 bytes
//   TCipher_Blowfish  Blowfish           8      56   4168  key bytes cyclic
//   TCipher_1DES      DES (FIPS 46-3)    8      8    256
//   TCipher_3DES      DES EDE, K1 K2 K3  8      24   768   a 16-byte key
//                                                          leaves K3 zero
//   TCipher_3TDES     DES EDE over three 24     24   768   lanes exchange
//                     lanes of a 24-byte block               words between
//                                                            the stages
//   TCipher_Twofish   Twofish            16     32   4256  16 and 24 bytes
//                                                          own schedules,
//                                                          others padded
//                                                          to 32
//   TCipher_Square    Square             16     16   288   8 rounds
//
// TCipher_3DES derives from TCipher_1DES and TCipher_3TDES from
// TCipher_3DES; each uses only its own core.
// One thread at a time may use an object.
#pragma once

#include "engine/foundation/ciphers/blowfish_core.h"
#include "engine/foundation/ciphers/des_core.h"
#include "engine/foundation/ciphers/rijndael_core.h"
#include "engine/foundation/ciphers/square_core.h"
#include "engine/foundation/ciphers/twofish_core.h"
#include "engine/foundation/crypto/cipher_with_core.h"

namespace zod {

class TCipher_Rijndael : public TCipherWithCore<RijndaelCore> {
public:
    explicit TCipher_Rijndael(std::shared_ptr<TProtection> protection = nullptr)
        : TCipherWithCore(CoreContext(), std::move(protection)) {}
    std::string_view ClassName() const override;
    TCipherTestVector TestVector() const override;
    static const TCipherClass& Class();
};

class TCipher_Blowfish : public TCipherWithCore<BlowfishCore> {
public:
    explicit TCipher_Blowfish(std::shared_ptr<TProtection> protection = nullptr)
        : TCipherWithCore(CoreContext(), std::move(protection)) {}
    std::string_view ClassName() const override;
    TCipherTestVector TestVector() const override;
    static const TCipherClass& Class();
};

class TCipher_1DES : public TCipherWithCore<DesCore> {
public:
    explicit TCipher_1DES(std::shared_ptr<TProtection> protection = nullptr)
        : TCipherWithCore(CoreContext(), std::move(protection)) {}
    std::string_view ClassName() const override;
    TCipherTestVector TestVector() const override;
    static const TCipherClass& Class();

protected:
    TCipher_1DES(const TCipherContext& context, std::shared_ptr<TProtection> protection)
        : TCipherWithCore(context, std::move(protection)) {}
};

class TCipher_3DES : public TCipherWithCore<TripleDesCore, TCipher_1DES> {
public:
    explicit TCipher_3DES(std::shared_ptr<TProtection> protection = nullptr)
        : TCipherWithCore(CoreContext(), std::move(protection)) {}
    std::string_view ClassName() const override;
    TCipherTestVector TestVector() const override;
    static const TCipherClass& Class();

protected:
    TCipher_3DES(const TCipherContext& context, std::shared_ptr<TProtection> protection)
        : TCipherWithCore(context, std::move(protection)) {}
};

class TCipher_3TDES : public TCipherWithCore<TripleDesWideCore, TCipher_3DES> {
public:
    explicit TCipher_3TDES(std::shared_ptr<TProtection> protection = nullptr)
        : TCipherWithCore(CoreContext(), std::move(protection)) {}
    std::string_view ClassName() const override;
    TCipherTestVector TestVector() const override;
    static const TCipherClass& Class();
};

class TCipher_Twofish : public TCipherWithCore<TwofishCore> {
public:
    explicit TCipher_Twofish(std::shared_ptr<TProtection> protection = nullptr)
        : TCipherWithCore(CoreContext(), std::move(protection)) {}
    std::string_view ClassName() const override;
    TCipherTestVector TestVector() const override;
    static const TCipherClass& Class();
};

class TCipher_Square : public TCipherWithCore<SquareCore> {
public:
    explicit TCipher_Square(std::shared_ptr<TProtection> protection = nullptr)
        : TCipherWithCore(CoreContext(), std::move(protection)) {}
    std::string_view ClassName() const override;
    TCipherTestVector TestVector() const override;
    static const TCipherClass& Class();
};

} // namespace zod
