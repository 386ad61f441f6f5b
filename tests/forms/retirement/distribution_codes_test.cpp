// Box 7's distribution codes checked against the written-out list of codes
// (each first character with the second characters it allows, alone or
// not), over every code of one or two letters and digits; and when the
// taxable amount prints as zero.
#include "forms/retirement/distribution_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace forms::retirement {
namespace {

// The codes as the form's instructions list them: a first character,
// whether it stands alone, and the second characters it takes.
struct CodeFamily {
    char first;
    bool alone;
    std::string_view seconds;
};
constexpr CodeFamily kWrittenOut[] = {
    {'5', true, ""},         {'9', true, ""},       {'E', true, ""},      {'F', true, ""},
    {'N', true, ""},         {'Q', true, ""},       {'R', true, ""},      {'S', true, ""},
    {'T', true, ""},         {'1', true, "8BDKLMP"}, {'2', true, "8BDKLMP"}, {'3', true, "D"},
    {'4', true, "8ABDGHKLMP"}, {'6', true, "W"},    {'7', true, "ABDKLM"}, {'8', true, "124BJK"},
    {'B', true, "12478GLMPU"}, {'C', true, "D"},    {'G', true, "4BK"},   {'H', true, "4"},
    {'J', true, "8P"},       {'L', true, "1247B"},  {'M', true, "1247B"}, {'P', true, "124BJ"},
    {'U', true, "B"},        {'W', true, "6"},      {'A', false, "47"},   {'D', false, "12347C"},
    {'K', false, "12478G"},
};

std::set<std::string> WrittenOutCodes() {
    std::set<std::string> codes;
    for (const CodeFamily& family : kWrittenOut) {
        if (family.alone) codes.insert(std::string(1, family.first));
        for (const char second : family.seconds) codes.insert(std::string{family.first, second});
    }
    return codes;
}

TEST(DistributionCodes, BoxSevenTakesExactlyTheWrittenOutCodes) {
    const std::set<std::string> allowed = WrittenOutCodes();
    const std::string characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int accepted = 0;
    for (const char first : characters) {
        const std::string one(1, first);
        EXPECT_EQ(IsBadDistributionCode(one), !allowed.contains(one)) << one;
        accepted += !IsBadDistributionCode(one);
        for (const char second : characters) {
            const std::string two{first, second};
            EXPECT_EQ(IsBadDistributionCode(two), !allowed.contains(two)) << two;
            accepted += !IsBadDistributionCode(two);
        }
    }
    EXPECT_EQ(accepted, static_cast<int>(allowed.size()));
    EXPECT_EQ(std::size(kDistributionCodes), allowed.size());
}

TEST(DistributionCodes, TheBoxesEdgesAndStoredTexts) {
    const struct {
        std::string_view code;
        bool bad;
    } cases[] = {
        {"7", false},  {"7D", false}, {"G4", false}, {"A4", false}, {"A", true},   {"D", true},
        {"K", true},   {"1E", true},  {"4J", true},  {"", false},   {"  ", false}, {" 7 ", false},
        {"7d", true},  {"77", true},  {"7DD", true}, {"D7", false}, {"-", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsBadDistributionCode(c.code), c.bad) << "\"" << c.code << "\"";
}

TEST(DistributionCodes, TheTaxableAmountPrintsAsZeroForItsCodes) {
    constexpr int64_t kHundred = 1000000;
    const struct {
        std::string_view code;
        int64_t gross;
        bool zero;
    } cases[] = {
        {"", kHundred, false},  {"  ", kHundred, false}, {"7G", 0, true},       {"G", 0, true},
        {"6", 0, true},         {"H4", 0, true},         {"N", 0, true},        {"R", 0, true},
        {"W6", 0, true},        {"8", kHundred, true},   {"8", 0, false},       {"8", -100, false},
        {"J", 1, true},         {"J", 0, false},         {"J8", kHundred, false}, {"81", kHundred, false},
        {"7", kHundred, false}, {" 8 ", kHundred, true}, {"4", kHundred, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintZeroTaxable(c.code, c.gross), c.zero) << "\"" << c.code << "\" " << c.gross;
}

} // namespace
} // namespace forms::retirement
