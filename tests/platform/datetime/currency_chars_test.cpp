// Currency amounts written into a character buffer: the text of each amount
// against the one written out by hand and against CurrToStr's, with the
// buffer's room checked at the ends of the range.
#include "platform/datetime/currency_chars.h"

#include "platform/datetime/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
namespace {

std::string CharsOf(int64_t scaled, char separator = '.') {
    std::array<char, kCurrCharsSize + 8> buffer{};
    buffer.fill('#');
    const char* end = CurrToChars(buffer.data(), scaled, separator);
    const auto length = static_cast<size_t>(end - buffer.data());
    EXPECT_LE(length, kCurrCharsSize) << scaled;
    // Nothing written past the end it answers.
    for (size_t i = length; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '#') << scaled;
    return std::string(buffer.data(), length);
}

TEST(CurrencyChars, WritesTheTextOfCurrToStr) {
    struct Case {
        int64_t scaled;
        std::string_view expected;
    } cases[] = {
        {0, "0"},
        {1, "0.0001"},
        {-1, "-0.0001"},
        {50, "0.005"},          // half a cent
        {-50, "-0.005"},
        {150, "0.015"},
        {5000, "0.5"},
        {9999, "0.9999"},
        {10000, "1"},
        {-10000, "-1"},
        {12345678, "1234.5678"},
        {12345600, "1234.56"},
        {12345000, "1234.5"},
        {-123450050, "-12345.005"},
        {100010000, "10001"},
        {10001000, "1000.1"},
        {10000000000000, "1000000000"},
        {999999999999990000, "99999999999999"},
        {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
        {INT64_MIN + 1, "-922337203685477.5807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharsOf(c.scaled), c.expected) << c.scaled;
        EXPECT_EQ(CharsOf(c.scaled), CurrToStr(c.scaled)) << c.scaled;
    }
}

TEST(CurrencyChars, MatchesCurrToStrAcrossDigitCountsAndSeparators) {
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    // Every fraction of a few whole amounts, both signs, both separators.
    for (const int64_t whole : {int64_t{0}, int64_t{7}, int64_t{1234567}, int64_t{922337203685476}}) {
        for (int64_t fraction = 0; fraction < 10000; ++fraction) {
            for (const int64_t sign : {int64_t{1}, int64_t{-1}}) {
                const int64_t scaled = sign * (whole * 10000 + fraction);
                ASSERT_EQ(CharsOf(scaled), CurrToStr(scaled)) << scaled;
                ASSERT_EQ(CharsOf(scaled, ','), CurrToStr(scaled, comma)) << scaled;
            }
        }
    }
    // Powers of ten and their neighbours across the whole range.
    for (int64_t power = 1; power <= INT64_MAX / 10; power *= 10) {
        for (const int64_t scaled : {power - 1, power, power + 1, -power + 1, -power, -power - 1}) {
            ASSERT_EQ(CharsOf(scaled), CurrToStr(scaled)) << scaled;
        }
    }
}

} // namespace
} // namespace platform
