// The REV-1667 image's tokens as a table: identity, counts (1099-R, MISC
// and NEC together), amounts with no leading zero (".00" for zero) and no
// separators, the amended box, the address lines upper-cased, and the
// tokens it does not name. Every token the stored image carries has a
// value.
#include "forms/state_reconciliation/rev1667_form_tokens.h"

#include "formkit/description/form_image_tokens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace formkit::rev1667_form_tokens_test {
namespace {

using platform::Currency;

// Amounts are given in whole cents, so -1200 stands for the -12.00 expected of `~Q3W`.
Currency Cents(int64_t cents) { return Currency::FromCents(cents); }

// Figures are chosen so that mixing up sources changes a result: the sums over W2, T9R, T9M and
// T9N differ from the sums over the quarters, by as little as 353.05 against 353.10 for tax.
Rev1667TokenValues SampleValues() {
    Rev1667TokenValues values;
    efile::Rev1667Client& client = values.Client;
    client.Id = "PA1";
    client.TIN = "231234567";
    client.TINType = "EIN";
    client.TaxYear = "2024";
    client.Name1 = "Keystone Tools, Inc";
    client.Name2 = "Payroll dept";
    client.Street1 = "12 Main St";
    client.City = "Harrisburg";
    client.State = "PA";
    client.Zip = "17101";
    client.ZipExt = "1234";
    values.AccountId = "12345678";
    efile::Rev1667Figures& figures = values.Figures;
    // Each group is two counts and then two amounts. Both counts enter the token: W2 gives `~1A` =
    // 3 + 1 = 4, and the other three give `~1B` = (1 + 2) + (2 + 1) + (4 + 5) = 15.
    figures.W2 = {3, 1, Cents(1000000), Cents(30700)};
    figures.T9R = {1, 2, Cents(50000), Cents(1535)};
    figures.T9M = {2, 1, Cents(25050), Cents(0)};
    figures.T9N = {4, 5, Cents(123456789), Cents(3070)};
    // The quarters hold a zero, a negative and an amount above a million, one for each formatting
    // case. `~TW` is their signed sum: 5000.00 + 0 - 12.00 + 1234567.89 = 1239555.89.
    figures.QC = {Cents(500000), Cents(0), Cents(-1200), Cents(123456789)};
    figures.QT = {Cents(20000), Cents(0), Cents(5), Cents(15305)};
    return values;
}

TEST(Rev1667FormTokens, ValuesByTheTable) {
    const Rev1667TokenValues values = SampleValues();
    // `~2` adds the amounts of all four groups: 10000.00 + 500.00 + 250.50 + 1234567.89 =
    // 1245318.39. `~3` adds their taxes: 307.00 + 15.35 + 0 + 30.70 = 353.05.
    const std::pair<const char*, const char*> cases[] = {
        {"~YEAR", "2024"},
        {"~AID", "12345678"},
        {"~EIN", "23-1234567"},
        {"~1A", "4"},
        {"~1B", "15"},
        {"~2", "1245318.39"},
        {"~3", "353.05"},
        {"~A", ","},
        {"~Q1W", "5000.00"},
        {"~Q2W", ".00"},
        {"~Q3W", "-12.00"},
        {"~Q4W", "1234567.89"},
        {"~Q1T", "200.00"},
        {"~Q2T", ".00"},
        {"~Q3T", ".05"},
        {"~Q4T", "153.05"},
        {"~TW", "1239555.89"},
        {"~TT", "353.10"},
        {"~F1", "KEYSTONE TOOLS, INC"},
        {"~F2", "PAYROLL DEPT"},
        {"~F3", "12 MAIN ST"},
        {"~F4", "HARRISBURG PA 17101-1234"},
    };
    for (const auto& [token, value] : cases) {
        const std::optional<std::string> shown = Rev1667TokenValue(values, token);
        // Stops the test at a token without a value, since the next line dereferences the
        // optional.
        ASSERT_TRUE(shown.has_value()) << token;
        EXPECT_EQ(*shown, value) << token;
    }
}

TEST(Rev1667FormTokens, ZeroesAmendedAndUnknownTokens) {
    // Figures are left at their defaults, which must print as "0" for counts and ".00" for
    // amounts.
    Rev1667TokenValues values;
    // The TIN type decides the grouping of the nine digits: 3-2-4 here, 2-7 for the EIN of the
    // sample.
    values.Client.TINType = "SSN";
    values.Client.TIN = "123456789";
    values.Figures.Amended = true;
    const std::pair<const char*, const char*> cases[] = {
        {"~1A", "0"},   {"~1B", "0"},   {"~2", ".00"}, {"~3", ".00"},
        {"~TW", ".00"}, {"~TT", ".00"}, {"~A", "+"},   {"~EIN", "123-45-6789"},
    };
    for (const auto& [token, value] : cases) EXPECT_EQ(Rev1667TokenValue(values, token), value) << token;
    // The direct lookup is case-sensitive and needs the tilde, so `~year` and `YEAR` both miss.
    for (const char* token : {"~ID", "~Q5W", "~F5", "~year", "YEAR", "~"})
        EXPECT_EQ(Rev1667TokenValue(values, token), std::nullopt) << token;
    // Through the fill: an unknown token draws its own text, a lower-case
    // token is read upper-cased.
    const TokenValues tokens = [&values](std::string_view token) { return Rev1667TokenValue(values, token); };
    EXPECT_EQ(FillImageText("~q1w", tokens), ".00");
    EXPECT_EQ(FillImageText("~NOPE", tokens), "~NOPE");
    EXPECT_EQ(FillImageText("YEAR", tokens), "YEAR");
}

TEST(Rev1667FormTokens, EveryTokenOfTheStoredLayoutHasAValue) {
    // ctest names the source tree.
    const char* source = std::getenv("QY_SOURCE_DIR");
    // Without the source tree there is no layout to read, so the test is skipped, not failed.
    if (source == nullptr) GTEST_SKIP() << "QY_SOURCE_DIR is not set";
    const std::filesystem::path layout = std::filesystem::path(source) / "forms" / "overlays" / "REV1667.layout";
    std::ifstream in(layout);
    ASSERT_TRUE(in) << layout;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The quotes belong to the pattern, so a token counts only when it fills a whole quoted
    // string; group 1 drops them. The `re` delimiter is needed because the pattern itself contains
    // `)"`, which would end a plain raw string.
    const std::regex token(R"re("(~[A-Z0-9]+)")re");
    std::set<std::string> tokens;
    for (std::sregex_iterator it(text.begin(), text.end(), token), end; it != end; ++it) tokens.insert((*it)[1]);
    // Equals the number of rows in ValuesByTheTable, and keeps the loop below from passing on an
    // empty set. A token added to or dropped from the layout must change this count.
    EXPECT_EQ(tokens.size(), 22U);
    const Rev1667TokenValues values = SampleValues();
    for (const std::string& name : tokens) EXPECT_TRUE(Rev1667TokenValue(values, name).has_value()) << name;
}

} // namespace
} // namespace formkit::rev1667_form_tokens_test
