// UU and XX codecs TStringFormat_UU and TStringFormat_XX (see
// string_formats.h).
//
// Text layout: lines follow each other without separators. A line is one
// length character (the alphabet character of its byte count, 0-45) and
// then 4 characters per group of 3 bytes, most significant 6 bits first;
// missing bytes of the last group count as 0. Alphabet layout: positions
// 0-63 the coding characters, then characters that decoding skips.
//
// Decoding takes a line's last, partial group as (n * 4 + 2) / 3 characters
// for its n remaining bytes. The characters left of a 4-character group are
// always the alphabet's 0, which read as empty lines, so fully written and
// shortened lines decode alike, and exactly the texts that IsValidInput
// accepts decode to what they announce.
#include "engine/foundation/crypto/string_formats.h"

#include "platform/base/format.h"

#include <algorithm>
#include <array>

namespace zod {

namespace {

constexpr int kLineBytes = 45;

constexpr std::string_view kUUTable =
    "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_ \t\n\r";
constexpr std::string_view kXXTable =
    "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz \"'()[]{}<>\t\n\r";

// Value of each byte among the first 64 characters of `table`; -1 else.
std::array<int8_t, 256> CodingValues(std::string_view table) {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i) values[static_cast<uint8_t>(table[static_cast<size_t>(i)])] = static_cast<int8_t>(i);
    return values;
}

// Reads the coding characters of a text one at a time, skipping all others.
class CodingReader {
public:
    CodingReader(std::string_view text, const std::array<int8_t, 256>& values) : text_(text), values_(values) {}

    // The next coding value, or -1 at the end of the text.
    int Next() {
        while (pos_ < text_.size()) {
            const int v = values_[static_cast<uint8_t>(text_[pos_++])];
            if (v >= 0) return v;
        }
        return -1;
    }

private:
    std::string_view text_;
    const std::array<int8_t, 256>& values_;
    size_t pos_ = 0;
};

int CharsForBytes(int n) { return n >= 3 ? 4 : (n * 4 + 2) / 3; }

} // namespace

std::string TStringFormat_UU::BytesToText(std::string_view data) const {
    const std::string_view table = CharTable();
    std::string text;
    text.reserve((data.size() + kLineBytes - 1) / kLineBytes + (data.size() + 2) / 3 * 4);
    for (size_t line = 0; line < data.size(); line += kLineBytes) {
        const size_t n = std::min<size_t>(kLineBytes, data.size() - line);
        text.push_back(table[n]);
        for (size_t g = 0; g < n; g += 3) {
            uint32_t v = 0;
            for (size_t k = 0; k < 3; ++k) {
                v <<= 8;
                if (g + k < n) v |= static_cast<uint8_t>(data[line + g + k]);
            }
            text.push_back(table[(v >> 18) & 63]);
            text.push_back(table[(v >> 12) & 63]);
            text.push_back(table[(v >> 6) & 63]);
            text.push_back(table[v & 63]);
        }
    }
    return text;
}

std::string TStringFormat_UU::TextToBytes(std::string_view text) const {
    const auto values = CodingValues(CharTable());
    CodingReader reader(text, values);
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    for (int length = reader.Next(); length >= 0; length = reader.Next()) {
        if (length > kLineBytes) {
            throw EStringFormat(platform::Format("Input is not an valid %s Format.", FormatName()));
        }
        int need = length;
        while (need > 0) {
            const int chars = CharsForBytes(need);
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k) {
                const int c = k < chars ? reader.Next() : 0;
                v = (v << 6) | static_cast<uint32_t>(c < 0 ? 0 : c);
            }
            const int take = need < 3 ? need : 3;
            for (int k = 0; k < take; ++k) bytes.push_back(static_cast<char>((v >> (16 - 8 * k)) & 0xFF));
            need -= take;
        }
    }
    return bytes;
}

bool TStringFormat_UU::IsValidInput(std::string_view data, bool toBytes) const {
    if (!toBytes) return true;
    const std::string_view table = CharTable();
    for (const char c : data) {
        if (table.find(c) == std::string_view::npos) return false;
    }
    const auto values = CodingValues(table);
    CodingReader reader(data, values);
    for (int length = reader.Next(); length >= 0; length = reader.Next()) {
        if (length > kLineBytes) return false;
        for (int k = (length * 4 + 2) / 3; k > 0; --k) {
            if (reader.Next() < 0) return false;
        }
    }
    return true;
}

std::string_view TStringFormat_UU::FormatName() const { return "UU Coding"; }
int32_t TStringFormat_UU::FormatId() const { return 21845; }
std::string_view TStringFormat_UU::CharTable() const { return kUUTable; }
std::string_view TStringFormat_UU::ClassName() const { return "TStringFormat_UU"; }

const TStringFormat_UU& TStringFormat_UU::Instance() {
    static const TStringFormat_UU instance;
    return instance;
}

std::string_view TStringFormat_XX::FormatName() const { return "XX Coding"; }
int32_t TStringFormat_XX::FormatId() const { return 22616; }
std::string_view TStringFormat_XX::CharTable() const { return kXXTable; }
std::string_view TStringFormat_XX::ClassName() const { return "TStringFormat_XX"; }

const TStringFormat_XX& TStringFormat_XX::Instance() {
    static const TStringFormat_XX instance;
    return instance;
}

} // namespace zod
