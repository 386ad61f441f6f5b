// MIME Base 64 codec TStringFormat_MIME64 (see string_formats.h).
//
// Alphabet layout: positions 0-63 the coding characters, 64 "=", then the
// characters that decoding skips (blank, tab, line feed, carriage return).
#include "engine/foundation/crypto/string_formats.h"

#include <array>

namespace zod {

namespace {

// Turns bytes into Base 64 text and back around one table that serves both directions. Encoding
// indexes it with 6-bit values, while decoding uses a reverse map built once from its first 65
// characters. Decoding filters and pads the text first, then works on whole groups of four, so its
// main loop needs no end-of-input case. IsValidInput is the stricter side: it searches the full
// table and refuses characters that TextToBytes would silently drop.
constexpr std::string_view kTable =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= \t\n\r";
constexpr int kPad = 64;

// Value of each byte: 0-63 coding, 64 "=", -1 anything else.
std::array<int8_t, 256> MakeValues() {
    std::array<int8_t, 256> values{};
    // Value-initialised entries are 0, which would read as "A", so unknown bytes need a mark of
    // their own.
    values.fill(-1);
    for (int i = 0; i <= kPad; ++i) {
        values[static_cast<uint8_t>(kTable[static_cast<size_t>(i)])] = static_cast<int8_t>(i);
    }
    return values;
}

const std::array<int8_t, 256>& Values() {
    static const std::array<int8_t, 256> values = MakeValues();
    return values;
}

} // namespace

std::string TStringFormat_MIME64::BytesToText(std::string_view data) const {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 3 <= size because size - 3 would wrap around for inputs shorter than 3 bytes.
    for (; i + 3 <= data.size(); i += 3) {
        const uint32_t v = (static_cast<uint32_t>(static_cast<uint8_t>(data[i])) << 16) |
                           (static_cast<uint32_t>(static_cast<uint8_t>(data[i + 1])) << 8) |
                           static_cast<uint8_t>(data[i + 2]);
        text.push_back(kTable[(v >> 18) & 63]);
        text.push_back(kTable[(v >> 12) & 63]);
        text.push_back(kTable[(v >> 6) & 63]);
        text.push_back(kTable[v & 63]);
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
        // One byte left gives two characters and two pads, two bytes give three and one: "M"
        // becomes "TQ==", "Ma" becomes "TWE=".
        uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(data[i])) << 16;
        if (rest == 2) v |= static_cast<uint32_t>(static_cast<uint8_t>(data[i + 1])) << 8;
        text.push_back(kTable[(v >> 18) & 63]);
        text.push_back(kTable[(v >> 12) & 63]);
        text.push_back(rest == 2 ? kTable[(v >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

std::string TStringFormat_MIME64::TextToBytes(std::string_view text) const {
    const auto& values = Values();
    // Keep the 65 coding characters only, then pad to whole groups of 4.
    std::string coded;
    coded.reserve(text.size() + 3);
    for (const char c : text) {
        if (values[static_cast<uint8_t>(c)] >= 0) coded.push_back(c);
    }
    while (coded.size() % 4 != 0) coded.push_back('=');

    std::string bytes;
    bytes.reserve(coded.size() / 4 * 3);
    for (size_t g = 0; g < coded.size(); g += 4) {
        uint32_t v = 0;
        int pads = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int value = values[static_cast<uint8_t>(coded[g + k])];
            if (value == kPad) {
                ++pads;
                v <<= 6;
            } else {
                v = (v << 6) | static_cast<uint32_t>(value);
            }
        }
        // Each "=" costs one byte: "TWE=" has one pad and yields "Ma". A single leftover character
        // gets three pads and yields nothing, as its 6 bits cannot fill a byte. Padding shortens
        // its own group only, so "TQ==TQ==" decodes to "MM".
        const int count = pads >= 3 ? 0 : 3 - pads;
        for (int k = 0; k < count; ++k) bytes.push_back(static_cast<char>((v >> (16 - 8 * k)) & 0xFF));
    }
    return bytes;
}

bool TStringFormat_MIME64::IsValidInput(std::string_view data, bool toBytes) const {
    if (!toBytes) return true;
    // Only the characters are checked, not their number or where "=" stands.
    for (const char c : data) {
        if (kTable.find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::string_view TStringFormat_MIME64::FormatName() const { return "MIME Base 64"; }
int32_t TStringFormat_MIME64::FormatId() const { return 4196; }
std::string_view TStringFormat_MIME64::CharTable() const { return kTable; }
std::string_view TStringFormat_MIME64::ClassName() const { return "TStringFormat_MIME64"; }

const TStringFormat_MIME64& TStringFormat_MIME64::Instance() {
    static const TStringFormat_MIME64 instance;
    return instance;
}

} // namespace zod
