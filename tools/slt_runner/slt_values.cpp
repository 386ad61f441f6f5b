// Formatting, sorting and hashing result values (see slt_values.h).
#include "tools/slt_runner/slt_values.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace slt {

namespace {

// Turns engine values into the strings that expected results are compared with, and hashes lists
// of them. Each value is formatted first, by the type letter of its column and by its own kind,
// and sorting then works on the finished text. The hash covers the values in the order it is given
// them, so a caller has to format and sort before hashing.
std::string SltPrintableText(std::string text) {
    if (text.empty()) return "(empty)";
    for (char& c : text) {
        if (c < ' ' || c > '~') c = '@';
    }
    return text;
}

int64_t SltAsInteger(const SltValue& value) {
    switch (value.kind) {
    case SltValue::Kind::Integer: return value.integer;
    case SltValue::Kind::Real:
        // Infinity and NaN have no integer to truncate to, so they count as 0.
        if (!std::isfinite(value.real)) return 0;
        return static_cast<int64_t>(std::trunc(value.real));
    case SltValue::Kind::Text: return std::strtoll(value.text.c_str(), nullptr, 10);
    case SltValue::Kind::Null: break;
    }
    return 0;
}

double SltAsReal(const SltValue& value) {
    switch (value.kind) {
    case SltValue::Kind::Integer: return static_cast<double>(value.integer);
    case SltValue::Kind::Real: return value.real;
    case SltValue::Kind::Text: return std::strtod(value.text.c_str(), nullptr);
    case SltValue::Kind::Null: break;
    }
    return 0;
}

std::string SltRealText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    return buffer;
}

} // namespace

std::string FormatSltValue(const SltValue& value, char type) {
    // Tested first, since the conversions below would turn a null into 0.
    if (value.kind == SltValue::Kind::Null) return "NULL";
    if (type == 'I') return std::to_string(SltAsInteger(value));
    if (type == 'R') return SltRealText(SltAsReal(value));
    // For any other type letter the value's own kind decides; a real still gets three decimals,
    // 2.5 giving "2.500".
    switch (value.kind) {
    case SltValue::Kind::Integer: return std::to_string(value.integer);
    case SltValue::Kind::Real: return SltRealText(value.real);
    default: return SltPrintableText(value.text);
    }
}

std::vector<std::string> FormatSltResult(const std::vector<SltRow>& rows, std::string_view types,
                                         SltSortMode sortMode) {
    std::vector<std::vector<std::string>> texts;
    texts.reserve(rows.size());
    for (const SltRow& row : rows) {
        std::vector<std::string> line;
        line.reserve(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) line.push_back(FormatSltValue(row[i], i < types.size() ? types[i] : 'T'));
        texts.push_back(std::move(line));
    }
    // Text order puts "10" before "9". The rows (9, a) and (10, b) become 10, b, 9, a under
    // rowsort, while valuesort gives 10, 9, a, b because it sorts after the rows are taken apart.
    if (sortMode == SltSortMode::RowSort) std::sort(texts.begin(), texts.end());
    std::vector<std::string> values;
    for (auto& line : texts) {
        for (auto& v : line) values.push_back(std::move(v));
    }
    if (sortMode == SltSortMode::ValueSort) std::sort(values.begin(), values.end());
    return values;
}

std::string HashSltValues(const std::vector<std::string>& values) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 is not available");
    }
    for (const std::string& v : values) {
        EVP_DigestUpdate(context.get(), v.data(), v.size());
        // The newline keeps the lists "ab", "c" and "a", "bc" from feeding the same bytes to the
        // digest.
        EVP_DigestUpdate(context.get(), "\n", 1);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // The high four bits come first: the byte 0x3f becomes "3f", and the 16 bytes of an MD5 give
    // 32 characters.
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

} // namespace slt
