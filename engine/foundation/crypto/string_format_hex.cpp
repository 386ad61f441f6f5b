// Hexadecimal codecs TStringFormat_HEX and TStringFormat_HEXL (see
// string_formats.h).
//
// Alphabet layout: positions 0-15 the digits, 16 "X", 17 "$", then the
// characters that decoding skips.
#include "engine/foundation/crypto/string_formats.h"

#include "platform/text/ansi_case.h"

namespace zod {

namespace {

constexpr std::string_view kSkipped = " hHx()[]{}<>,.;:-_/\\|'\"`\t\n\r";

// Position of `c` among the first 18 alphabet characters, compared without
// case; -1 when absent. Comparing without case lets the lower-case alphabet
// decode its own output (an upper-cased character would otherwise never
// meet a lower-case digit).
int HexPosition(std::string_view table, char c) {
    const char u = platform::AnsiUpperChar(c);
    for (int i = 0; i < 18; ++i) {
        if (platform::AnsiUpperChar(table[static_cast<size_t>(i)]) == u) return i;
    }
    return -1;
}

} // namespace

std::string TStringFormat_HEX::BytesToText(std::string_view data) const {
    const std::string_view table = CharTable();
    std::string text;
    text.resize(data.size() * 2);
    for (size_t i = 0; i < data.size(); ++i) {
        const auto b = static_cast<uint8_t>(data[i]);
        text[2 * i] = table[b >> 4];
        text[2 * i + 1] = table[b & 0x0F];
    }
    return text;
}

std::string TStringFormat_HEX::TextToBytes(std::string_view text) const {
    const std::string_view table = CharTable();
    std::string bytes;
    bytes.reserve(text.size() / 2);
    bool restarted = false;
    bool haveHigh = false;
    uint8_t high = 0;
    for (const char c : text) {
        const int pos = HexPosition(table, c);
        if (pos < 0) continue;
        if (pos >= 16) {
            // The first "X" or "$" drops everything before it (a "0x" or "$"
            // prefix); later ones are skipped.
            if (!restarted) {
                restarted = true;
                bytes.clear();
                haveHigh = false;
            }
            continue;
        }
        if (!haveHigh) {
            high = static_cast<uint8_t>(pos << 4);
            haveHigh = true;
        } else {
            bytes.push_back(static_cast<char>(high | pos));
            haveHigh = false;
        }
    }
    return bytes;
}

bool TStringFormat_HEX::IsValidInput(std::string_view data, bool toBytes) const {
    if (!toBytes) return true;
    const std::string_view table = CharTable();
    for (const char c : data) {
        if (table.find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::string_view TStringFormat_HEX::FormatName() const { return "Hexadecimal"; }
int32_t TStringFormat_HEX::FormatId() const { return 16; }
std::string_view TStringFormat_HEX::ClassName() const { return "TStringFormat_HEX"; }

std::string_view TStringFormat_HEX::CharTable() const {
    static const std::string table = std::string("0123456789ABCDEFX$abcdef") + std::string(kSkipped);
    return table;
}

const TStringFormat_HEX& TStringFormat_HEX::Instance() {
    static const TStringFormat_HEX instance;
    return instance;
}

std::string_view TStringFormat_HEXL::FormatName() const { return "Hexadecimal lowercase"; }
int32_t TStringFormat_HEXL::FormatId() const { return 1016; }
std::string_view TStringFormat_HEXL::ClassName() const { return "TStringFormat_HEXL"; }

std::string_view TStringFormat_HEXL::CharTable() const {
    static const std::string table = std::string("0123456789abcdefX$ABCDEF") + std::string(kSkipped);
    return table;
}

const TStringFormat_HEXL& TStringFormat_HEXL::Instance() {
    static const TStringFormat_HEXL instance;
    return instance;
}

} // namespace zod
