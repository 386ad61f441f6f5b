// Tests of the 1098 post's co-operative checks: the period, shares and
// percentage refused or passed in their order, texts that are no number
// read as 0, and the number of properties clamped.
#include "forms/mortgage/coop_entry_checks.h"

#include "platform/datetime/date_time.h"

#include <gtest/gtest.h>

namespace forms::mortgage::testing::coop_entry_checks_test {
namespace {

const double kStart = platform::EncodeDate(2024, 1, 1);
const double kEnd = platform::EncodeDate(2024, 12, 31);
// Uses the two dates above, so it has to stay below them.
const CoopBounds kBounds{.yearStart = kStart, .yearEnd = kEnd, .totalShares = 1000};

// The year comes last with a default, so that only the cases outside 2024 name one.
double Day(int month, int day, int year = 2024) { return platform::EncodeDate(year, month, day); }

TEST(CoopEntryChecks, RefusesInOrderOrPasses) {
    struct Case {
        const char* what;
        CoopEntry entry;
        std::string_view message; // empty: passes
        std::string_view field;
    };
    // The limits themselves pass: January 1, December 31, "1,000" of 1000 shares and 100 percent,
    // while "1,001" is refused. "period first" breaks all three rules and must report the period
    // alone. "abc" and "x1" read as 0, which lies within both ranges.
    const Case cases[] = {
        {"full year", {Day(1, 1), Day(12, 31), "1,000", "100"}, {}, {}},
        {"half year", {Day(7, 1), Day(12, 31), "100", "50"}, {}, {}},
        {"one day", {Day(3, 5), Day(3, 5), "0", "0"}, {}, {}},
        {"to before from", {Day(7, 1), Day(6, 30), "100", "100"}, kPeriodRefused, "OwnedFrom"},
        {"from in 2023", {Day(12, 31, 2023), Day(12, 31), "100", "100"}, kPeriodRefused, "OwnedFrom"},
        {"to in 2025", {Day(1, 1), Day(1, 1, 2025), "100", "100"}, kPeriodRefused, "OwnedFrom"},
        {"no from", {std::nullopt, Day(12, 31), "100", "100"}, kPeriodRefused, "OwnedFrom"},
        {"period first", {Day(7, 1), Day(6, 30), "1001", "101"}, kPeriodRefused, "OwnedFrom"},
        {"one share too many", {Day(1, 1), Day(12, 31), "1,001", "100"}, kSharesRefused, "TotalShares"},
        {"negative shares", {Day(1, 1), Day(12, 31), "-1", "100"}, kSharesRefused, "TotalShares"},
        {"shares before percent", {Day(1, 1), Day(12, 31), "1001", "101"}, kSharesRefused, "TotalShares"},
        {"101 percent", {Day(1, 1), Day(12, 31), "100", "101"}, kMaintenanceRefused, "MntPaidPct"},
        {"negative percent", {Day(1, 1), Day(12, 31), "100", "-5"}, kMaintenanceRefused, "MntPaidPct"},
        {"texts that are no number", {Day(1, 1), Day(12, 31), "abc", "x1"}, {}, {}},
    };
    for (const Case& c : cases) {
        const std::optional<CoopRefusal> refusal = FirstCoopRefusal(c.entry, kBounds);
        if (c.message.empty()) {
            // A pass is an empty optional, so there is no message or field left to compare.
            EXPECT_FALSE(refusal.has_value()) << c.what;
            continue;
        }
        // Stops the test here, because the next lines dereference the optional.
        ASSERT_TRUE(refusal.has_value()) << c.what;
        EXPECT_EQ(refusal->message, c.message) << c.what;
        EXPECT_EQ(refusal->field, c.field) << c.what;
    }
}

// Blanks around the number and thousands commas are accepted, but the whole text has to be a
// number: "12a" gives 0, not 12.
TEST(CoopEntryChecks, ReadsTypedNumbers) {
    EXPECT_EQ(CoopNumber(" 1,000 "), 1000);
    EXPECT_EQ(CoopNumber("12.5"), 12.5);
    EXPECT_EQ(CoopNumber(""), 0);
    EXPECT_EQ(CoopNumber("12a"), 0);
    EXPECT_EQ(CoopNumber("abc"), 0);
}

TEST(CoopEntryChecks, KeepsTheNumberOfPropertiesInRange) {
    // Pairs of typed and stored values. The range is 1 to 9999 with both ends kept: 0 and -3
    // become 1, and 12000 becomes 9999.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {9999, 9999}, {12000, 9999}};
    for (const auto& [typed, stored] : cases) EXPECT_EQ(StoredNumProperties(typed), stored) << typed;
}

} // namespace
} // namespace forms::mortgage::testing::coop_entry_checks_test
