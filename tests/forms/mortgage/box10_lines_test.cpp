// Tests of the texts of a 1098's box 10: the amounts and ownership line
// filling the free lines after the typed ones, the money and general
// number formats, and the ownership line's conditions.
#include "forms/mortgage/box10_lines.h"

#include "platform/datetime/date_time.h"

#include <gtest/gtest.h>

namespace forms::mortgage::testing::box10_lines_test {
namespace {

// Amounts are whole ten-thousandths of a dollar: Usd(1234, 5) is 12340000 + 500 = 12340500, or
// $1,234.05. For a negative amount negate the result, as -Usd(1500) does; a minus sign on the
// dollars alone would leave the cents positive.
constexpr int64_t Usd(int64_t dollars, int64_t cents = 0) { return dollars * 10000 + cents * 100; }
using Lines = std::array<std::string, kBox10Lines>;

TEST(Box10Lines, FillsTheFreeLinesInOrder) {
    struct Case {
        const char* what;
        Box10Facts facts;
        Lines expected;
    };
    // Amounts take the free lines in the order taxes, amortization, capital, and one that finds no
    // line left is dropped, as the 3.00 after "A" and "B" is. A typed line of spaces counts as
    // free, so "SECOND" moves up to the first line.
    const Case cases[] = {
        {"amounts after nothing typed",
         {.realEstateTaxes = Usd(1234, 5), .amortization = Usd(100), .capitalReserve = Usd(0, 50),
          .ownership = "4B 010124-123124 250"},
         {"R/E TAXES $1,234.05", "AMORTIZATION $100.00", "CAPITAL FUND $0.50", "4B 010124-123124 250"}},
        {"zero amounts skipped", {.desc1 = "PARKING", .amortization = Usd(7)},
         {"PARKING", "AMORTIZATION $7.00", "", ""}},
        {"two typed lines leave room for two", 
         {.desc1 = "A", .desc2 = "B", .realEstateTaxes = Usd(1), .amortization = Usd(2), .capitalReserve = Usd(3)},
         {"A", "B", "R/E TAXES $1.00", "AMORTIZATION $2.00"}},
        {"blank first line", {.desc1 = "   ", .desc2 = "SECOND", .capitalReserve = -Usd(1500)},
         {"SECOND", "CAPITAL FUND ($1,500.00)", "", ""}},
        {"cut to 33", {.desc1 = "123456789012345678901234567890", .realEstateTaxes = Usd(1234567, 89)},
         {"123456789012345678901234567890", "R/E TAXES $1,234,567.89", "", ""}},
        {"long amount cut", {.realEstateTaxes = Usd(12345678901234LL)}, {"R/E TAXES $12,345,678,901,234.00", "", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Box10Lines(c.facts), c.expected) << c.what;
}

TEST(Box10Lines, OwnershipLineNeedsEveryCondition) {
    // Facts that do print. The cases below start again from this copy and spoil one condition, so
    // an empty result has a single cause.
    const OwnershipFacts full{.printOwnership = true, .clientTotalShares = 1000, .apartment = "4B",
                              .ownedFrom = platform::EncodeDate(2024, 1, 1),
                              .ownedTo = platform::EncodeDate(2024, 12, 31), .shares = 250,
                              .maintenancePercent = 100};
    EXPECT_EQ(OwnershipText(full), "4B 010124-123124 250");
    OwnershipFacts half = full;
    // The shares shown are those held times the maintenance percentage: 250 x 25 % = 62.5.
    half.maintenancePercent = 25;
    half.ownedFrom = platform::EncodeDate(2024, 7, 1);
    EXPECT_EQ(OwnershipText(half), "4B 070124-123124 62.5");
    OwnershipFacts facts = full;
    facts.printOwnership = false;
    EXPECT_EQ(OwnershipText(facts), "");
    facts = full;
    facts.clientTotalShares = 0;
    EXPECT_EQ(OwnershipText(facts), "");
    facts = full;
    facts.shares = 0;
    EXPECT_EQ(OwnershipText(facts), "");
    facts = full;
    facts.apartment = "   ";
    EXPECT_EQ(OwnershipText(facts), "");
    facts = full;
    // With 21 characters of apartment the whole text would be 39 long, so the result has to be cut
    // to the width exactly.
    facts.apartment = "PENTHOUSE-NORTH-TOWER";
    EXPECT_EQ(OwnershipText(facts).size(), kOwnershipWidth);
}

TEST(Box10Lines, MoneyAndNumberFormats) {
    EXPECT_EQ(MoneyText(0), "$0.00");
    EXPECT_EQ(MoneyText(Usd(999, 99)), "$999.99");
    EXPECT_EQ(MoneyText(Usd(1000)), "$1,000.00");
    EXPECT_EQ(MoneyText(-Usd(1000000, 1)), "($1,000,000.01)");
    EXPECT_EQ(GeneralNumber(250), "250");
    EXPECT_EQ(GeneralNumber(62.5), "62.5");
    // The binary sum is 0.30000000000000004; the format must not show that tail.
    EXPECT_EQ(GeneralNumber(0.1 + 0.2), "0.3");
}

} // namespace
} // namespace forms::mortgage::testing::box10_lines_test
