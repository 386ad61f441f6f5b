// The scrambling stream of TEncrypt (see string_scrambler.h).
#include "datamodel/string_scrambler.h"

namespace datamodel {

namespace {

constexpr std::uint16_t kScramblerMultiplier = 34910;
constexpr std::uint16_t kScramblerIncrement = 53231;

// The working key after a position whose scrambled byte is `scrambled`.
constexpr std::uint16_t NextScramblerKey(std::uint16_t key, unsigned char scrambled) {
    // Unsigned 32-bit arithmetic, cut to 16 bits: the same as wrapping
    // every step modulo 65536.
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(key) + scrambled) * kScramblerMultiplier +
                                      kScramblerIncrement);
}

} // namespace

std::string TEncrypt::OutString() const {
    return mode_ == TMode::MODE_DECRYPT ? Decrypt(inString_) : Encrypt(inString_);
}

std::string TEncrypt::EncryptWithKey(std::string_view text, std::uint16_t startKey) {
    std::string out(text.size(), '\0');
    std::uint16_t key = startKey;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto scrambled = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) ^ (key >> 8));
        out[i] = static_cast<char>(scrambled);
        key = NextScramblerKey(key, scrambled);
    }
    return out;
}

std::string TEncrypt::DecryptWithKey(std::string_view text, std::uint16_t startKey) {
    std::string out(text.size(), '\0');
    std::uint16_t key = startKey;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto scrambled = static_cast<unsigned char>(text[i]);
        out[i] = static_cast<char>(scrambled ^ (key >> 8));
        key = NextScramblerKey(key, scrambled);
    }
    return out;
}

} // namespace datamodel
