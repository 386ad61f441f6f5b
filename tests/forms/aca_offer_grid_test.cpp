// The 1095-C monthly grid as values: the post's rules in their order (the
// first rule a grid breaks, its message and the box that takes the focus),
// the rows LoadOfferAndCoverage hands the AIR file and the printed form,
// the plan start and ZIP codes as stored, and the code sets tested by
// exact membership.
#include "forms/aca/aca_codes.h"
#include "forms/aca/offer_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace forms::aca {
namespace {

constexpr int64_t kDollar = 10000;

// A grid where every month has `code` and nothing else.
OfferGrid MonthlyCodes(const std::string& code) {
    OfferGrid grid;
    for (std::size_t row = 1; row < grid.size(); ++row) grid[row].Code = code;
    return grid;
}
OfferGrid TwelveMonthCode(const std::string& code) {
    OfferGrid grid;
    grid[0].Code = code;
    return grid;
}

struct GridCase {
    const char* name;
    std::function<OfferGrid()> grid;
    std::string age = "45";
    std::string taxYear = "2024";
    std::optional<GridFailure> expected = std::nullopt;
};

TEST(AcaOfferGridTest, TheFirstRuleAGridBreaksNamesItsMessageAndBox) {
    const std::string conflict = "\r\n12 month distribution conflict";
    const GridCase cases[] = {
        {"a 12-month code alone", [] { return TwelveMonthCode("1E"); }},
        {"a code in every month", [] { return MonthlyCodes("1A"); }},
        {"a 12-month and a March code", [] {
             OfferGrid grid = TwelveMonthCode("1A");
             grid[3].Code = "1B";
             return grid;
         }, "45", "2024", GridFailure{"Offer of Coverage Code:" + conflict, "JTDC"}},
        {"no 12-month code and June empty", [] {
             OfferGrid grid = MonthlyCodes("1A");
             grid[6].Code.clear();
             return grid;
         }, "45", "2024", GridFailure{"An Offer of Coverage Code is required", "JunC"}},
        {"no code at all: January first", [] { return OfferGrid{}; }, "45", "2024",
         GridFailure{"An Offer of Coverage Code is required", "JanC"}},
        {"a 12-month and a February cost", [] {
             OfferGrid grid = TwelveMonthCode("1B");
             grid[0].Cost = 10 * kDollar;
             grid[2].Cost = 5 * kDollar;
             return grid;
         }, "45", "2024", GridFailure{"Employee Cost:" + conflict, "FebP"}},
        {"a 12-month and an April safe-harbor code", [] {
             OfferGrid grid = TwelveMonthCode("1A");
             grid[0].SafeHarbor = "2A";
             grid[4].SafeHarbor = "2B";
             return grid;
         }, "45", "2024", GridFailure{"Safe Harbor Code:" + conflict, "JTDH"}},
        {"a 12-month and a May ZIP code", [] {
             OfferGrid grid = TwelveMonthCode("1A");
             grid[0].Zip = "95814";
             grid[5].Zip = "00123";
             return grid;
         }, "45", "2024", GridFailure{"Zip Code:" + conflict, "JTDZ"}},
        {"1L in April without a ZIP code", [] {
             OfferGrid grid = MonthlyCodes("1A");
             grid[4].Code = "1L";
             return grid;
         }, "45", "2024", GridFailure{"A Zip Code is required for Offer of Coverage Code \"1L\"", "AprZ"}},
        {"1L with its ZIP code but no age", [] {
             OfferGrid grid = MonthlyCodes("1A");
             grid[4].Code = "1L";
             grid[4].Zip = "95814";
             return grid;
         }, " ", "2024", GridFailure{"Employee Age Jan 1 is required for Offer of Coverage Code \"1L\"", "Age"}},
        {"1L with its ZIP code and the age", [] {
             OfferGrid grid = MonthlyCodes("1A");
             grid[4].Code = "1L";
             grid[4].Zip = "95814";
             return grid;
         }},
        {"1B at the 2024 cap", [] {
             OfferGrid grid = TwelveMonthCode("1B");
             grid[0].Cost = 3500 * kDollar;
             return grid;
         }},
        {"1B a cent over the 2024 cap", [] {
             OfferGrid grid = TwelveMonthCode("1B");
             grid[0].Cost = 3500 * kDollar + 100;
             return grid;
         }, "45", "2024", GridFailure{"Employee cost exceeds the maximum allowed for 2024 ($3,500.00)", "JTDP"}},
        {"a monthly 1C over the cap", [] {
             OfferGrid grid = MonthlyCodes("1A");
             grid[9].Code = "1C";
             grid[9].Cost = 4000 * kDollar;
             return grid;
         }, "45", "2024", GridFailure{"Employee cost exceeds the maximum allowed for 2024 ($3,500.00)", "SepP"}},
        {"1A takes no contribution: 5,000.00 passes", [] {
             OfferGrid grid = TwelveMonthCode("1A");
             grid[0].Cost = 5000 * kDollar;
             return grid;
         }},
        {"another tax year has no cap", [] {
             OfferGrid grid = TwelveMonthCode("1B");
             grid[0].Cost = 5000 * kDollar;
             return grid;
         }, "45", "2023"},
        {"a partial code needs no ZIP code", [] {
             OfferGrid grid = MonthlyCodes("1A");
             grid[4].Code = "1";
             return grid;
         }},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstGridFailure(c.grid(), c.age, c.taxYear), c.expected);
    }
}

struct LoadCase {
    const char* name;
    std::function<OfferGrid()> grid;
    std::string annual;  // row 0's employee cost
    std::string monthly; // every month's employee cost
};

TEST(AcaOfferGridTest, LoadOfferAndCoverageDistributesTheEmployeeCost) {
    const LoadCase cases[] = {
        {"12-month 1E without costs", [] { return TwelveMonthCode("1E"); }, "", "0.00"},
        {"12-month 1A alone", [] { return TwelveMonthCode("1A"); }, "", ""},
        {"12-month 1B with its cost", [] {
             OfferGrid grid = TwelveMonthCode("1B");
             grid[0].Cost = 12'345'000; // 1234.5
             return grid;
         }, "1234.50", ""},
        {"monthly 1B without costs", [] { return MonthlyCodes("1B"); }, "", "0.00"},
        {"monthly 1A without costs", [] { return MonthlyCodes("1A"); }, "", ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OfferAndCoverageRows rows = LoadOfferAndCoverage(c.grid(), "JANE DOE");
        EXPECT_EQ(rows[0].EmployeeCost, c.annual);
        for (std::size_t row = 1; row < rows.size(); ++row) EXPECT_EQ(rows[row].EmployeeCost, c.monthly) << row;
    }
}

TEST(AcaOfferGridTest, MonthlyCostsStandForTheirMonthsAndListedCodesGetZero) {
    OfferGrid grid = MonthlyCodes("1A");
    grid[1] = {"1B", 100 * kDollar, "2C", "95814"};
    grid[2].Code = "1B";
    const OfferAndCoverageRows rows = LoadOfferAndCoverage(grid, "JANE DOE");
    EXPECT_EQ(rows[0], (OfferAndCoverage{"", "", "", ""}));
    EXPECT_EQ(rows[1], (OfferAndCoverage{"1B", "100.00", "2C", "95814"}));
    EXPECT_EQ(rows[2].EmployeeCost, "0.00");
    EXPECT_EQ(rows[3].EmployeeCost, "");
}

TEST(AcaOfferGridTest, ATwelveMonthAndAMonthlyCostStopTheRunNamingTheEmployee) {
    OfferGrid grid = TwelveMonthCode("1B");
    grid[0].Cost = 10 * kDollar;
    grid[7].Cost = 5 * kDollar;
    try {
        LoadOfferAndCoverage(grid, "JANE DOE");
        FAIL() << "no conflict";
    } catch (const EOfferConflict& conflict) {
        EXPECT_STREQ(conflict.what(), "JANE DOE\r\n\r\nEmployee Cost:\r\n12 month distribution conflict");
    }
}

TEST(AcaOfferGridTest, PlanStartAndZipCodesAsStored) {
    EXPECT_EQ(StoredPlanStart(""), "00");
    EXPECT_EQ(StoredPlanStart(" 1"), "01");
    EXPECT_EQ(StoredPlanStart("12"), "12");
    EXPECT_EQ(StoredZip("123"), "00123");
    EXPECT_EQ(StoredZip(" 95814 "), "95814");
    EXPECT_EQ(StoredZip("1234567"), "34567");
    EXPECT_EQ(StoredZip("  "), "");
    EXPECT_EQ(EmployeeCostText(12'345'000), "1234.50");
    EXPECT_EQ(EmployeeCostText(0), "");
}

// Employee costs in ten-thousandths as the AIR file and the printed form
// carry them: rounded to the cent, no separators, a negative one in
// parentheses.
TEST(AcaOfferGridTest, EmployeeCostTexts) {
    const struct {
        int64_t cost;
        const char* text;
    } cases[] = {{1, "0.00"},          {50, "0.01"},           {149, "0.01"},          {10'000, "1.00"},
                 {35'000'000, "3500.00"}, {-12'345'000, "(1234.50)"}, {-49, "(0.00)"},
                 {123'456'789'012'345, "12345678901.23"}};
    for (const auto& c : cases) EXPECT_EQ(EmployeeCostText(c.cost), c.text) << c.cost;
}

TEST(AcaOfferGridTest, CodeSetsAreTestedByExactMembership) {
    for (const char* partial : {"", "1", "A", "[", "1B,", "L"}) {
        SCOPED_TRACE(partial);
        EXPECT_FALSE(IsIn(kContributionCodes, partial));
        EXPECT_FALSE(IsIn(kZipCodes, partial));
        EXPECT_FALSE(IsIn(kOfferCodes, partial));
    }
    for (const char* origin : {"", "AB", "a", "C", "E"}) EXPECT_FALSE(PartTwoApplies(origin)) << origin;
    EXPECT_TRUE(IsIn(kZipCodes, "1L"));
    EXPECT_FALSE(IsIn(kOfferCodes, "1I"));
    for (const char* origin : {"A", "B", "D"}) EXPECT_TRUE(PartTwoApplies(origin)) << origin;
}

} // namespace
} // namespace forms::aca
