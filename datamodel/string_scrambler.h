// TEncrypt: scrambles and unscrambles short byte strings with a 16-bit key.
// The program keeps the master form password and the texts of edit requests
// scrambled with it. It is a reversible byte stream of the program's own and
// gives no cryptographic protection.
//
// The stream: a working key K starts as the start key; for each byte,
//   out = in XOR (K >> 8)
//   K   = (K + c) * 34910 + 53231   (mod 65536)
// where c is the scrambled byte of the position (the output when scrambling,
// the input when unscrambling), so that unscrambling with the start key gives
// back the text. Texts of any length are processed in full.
//
// A TEncrypt object is used by one thread at a time; the static routines are
// safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {

enum class TMode : std::uint8_t {
    MODE_ENCRYPT = 0,
    MODE_DECRYPT = 1,
};

class TEncrypt {
public:
    // The key a new component starts with.
    static constexpr std::uint16_t kDefaultKey = 60817;
    // The key the tax-form windows set on their own scramblers.
    static constexpr std::uint16_t kFormWindowKey = 4739;
    // The text a new component starts with.
    static constexpr std::string_view kDefaultInString = "?????";

    // Mode MODE_ENCRYPT, InString "?????", Key kDefaultKey.
    TEncrypt() = default;

    std::uint16_t Key() const noexcept { return key_; }
    void SetKey(std::uint16_t key) noexcept { key_ = key; }

    const std::string& InString() const noexcept { return inString_; }
    void SetInString(std::string_view text) { inString_.assign(text); }

    TMode Mode() const noexcept { return mode_; }
    void SetMode(TMode mode) noexcept { mode_ = mode; }

    // InString unscrambled (MODE_DECRYPT) or scrambled (MODE_ENCRYPT) with
    // Key; same length as InString. Reading changes nothing.
    std::string OutString() const;
    // Writing the output changes nothing a reader can see.
    void SetOutString(std::string_view) noexcept {}

    // EncryptWithKey / DecryptWithKey with Key.
    std::string Encrypt(std::string_view text) const { return EncryptWithKey(text, key_); }
    std::string Decrypt(std::string_view text) const { return DecryptWithKey(text, key_); }

    // The stream in each direction from `startKey` (see the top of the file);
    // the result has the length of `text`.
    static std::string EncryptWithKey(std::string_view text, std::uint16_t startKey);
    static std::string DecryptWithKey(std::string_view text, std::uint16_t startKey);

private:
    std::uint16_t key_ = kDefaultKey;
    std::string inString_{kDefaultInString};
    TMode mode_ = TMode::MODE_ENCRYPT;
};

} // namespace datamodel
