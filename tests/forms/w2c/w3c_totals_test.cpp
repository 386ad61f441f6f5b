// The W-3c totals over W-2c returns held in memory: what a return adds to
// each pair of sums, which returns count (void, the W-3c indicator, the
// reporting state), the year refusal and the SSN hash.
#include "forms/w2/w3c_totals.h"

#include "map_record_view.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace forms::w2 {
namespace {

using testing::MapRecordView;
using testing::Usd;
using enum W3cSide;

MapRecordView W2c(std::string ssn, int year = 2024) {
    MapRecordView record;
    record.Set("SSN", std::move(ssn)).Set("Year", std::to_string(year)).Set("Summary", true);
    return record;
}

W3cTotals Totals(const std::vector<MapRecordView>& records, bool forW3c = false, std::string_view state = {}) {
    std::vector<const formkit::RecordView*> views;
    for (const MapRecordView& record : records) views.push_back(&record);
    return ComputeW3cTotals(views, forW3c, state);
}

TEST(W3cTotalsTest, EachAmountGoesToItsOwnSideOfItsPair) {
    struct Case {
        std::string_view column;
        W3cSum sum;
        W3cSide side;
    };
    const Case cases[] = {
        {"PWages", W3cSum::Wages, Previous},        {"CWages", W3cSum::Wages, Corrected},
        {"PFederal", W3cSum::Federal, Previous},    {"CSSTax", W3cSum::SSTax, Corrected},
        {"PMDWages", W3cSum::MDWages, Previous},    {"CMDTax", W3cSum::MDTax, Corrected},
        {"PSSTips", W3cSum::SSTips, Previous},      {"CAllTips", W3cSum::AllTips, Corrected},
        {"PDepCare", W3cSum::DepCare, Previous},    {"CNonqual", W3cSum::Nonqual, Corrected},
        {"PB12Amt3", W3cSum::B12Amt3, Previous},    {"CB12Amt4", W3cSum::B12Amt4, Corrected},
        {"PState1Wages", W3cSum::State1Wages, Previous}, {"CLocal1Tax", W3cSum::Local1Tax, Corrected},
        {"PState2Tax", W3cSum::State2Tax, Previous},     {"CLocal2Wages", W3cSum::Local2Wages, Corrected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column));
        MapRecordView record = W2c("412345678");
        record.Money(c.column, Usd(1234, 50));
        const W3cTotals totals = Totals({record});
        for (std::size_t i = 0; i < kW3cSumCount; ++i) {
            const bool mine = i == static_cast<std::size_t>(c.sum) * 2 + static_cast<std::size_t>(c.side);
            EXPECT_EQ(totals.sums[i], mine ? Usd(1234, 50) : 0) << "sum " << i;
        }
    }
}

TEST(W3cTotalsTest, BoxNineIsNeverTotalled) {
    MapRecordView record = W2c("412345678");
    record.Money("PAdvEIC", Usd(99)).Money("CAdvEIC", Usd(99));
    const W3cTotals totals = Totals({record});
    for (int64_t sum : totals.sums) EXPECT_EQ(sum, 0);
    EXPECT_EQ(totals.formsTallied, 1);
}

TEST(W3cTotalsTest, DeferredCompensationCountsOnlyItsCodes) {
    MapRecordView record = W2c("412345678");
    record.Set("PB12Code1", std::string("AA ")).Money("PB12Amt1", Usd(500))
        .Set("PB12Code2", std::string("DD")).Money("PB12Amt2", Usd(7000))
        .Set("CB12Code3", std::string("D")).Money("CB12Amt3", Usd(1000))
        .Set("CB12Code4", std::string("EE")).Money("CB12Amt4", Usd(25));
    const W3cTotals totals = Totals({record});
    EXPECT_EQ(totals.Sum(W3cSum::Deferred, Previous), Usd(500));
    EXPECT_EQ(totals.Sum(W3cSum::Deferred, Corrected), Usd(1025));
    EXPECT_EQ(totals.Sum(W3cSum::B12Amt2, Previous), Usd(7000));
    for (std::string_view code : {"D", "E", "F", "G", "H", "S", "Y", "AA", "BB", "EE", " Y "})
        EXPECT_TRUE(IsDeferredCompensationCode(code)) << code;
    for (std::string_view code : {"", "A", "C", "DD", "W", "V", "Z", "CC", "II"})
        EXPECT_FALSE(IsDeferredCompensationCode(code)) << code;
}

TEST(W3cTotalsTest, CountsTheReturnsOfTheRun) {
    struct Case {
        const char* name;
        bool forW3c;
        std::string_view state;
        int32_t tallied;
        int64_t previousWages;
    };
    // Four returns: plain (1.00), void (10.00), off the W-3c (100.00), and
    // one with PState1 CA and CState2 NY (1,000.00).
    std::vector<MapRecordView> records(4, W2c("1"));
    records[0].Money("PWages", Usd(1));
    records[1].Money("PWages", Usd(10)).Set("Void", true);
    records[2].Money("PWages", Usd(100)).Set("Summary", false);
    records[3].Money("PWages", Usd(1000)).Set("PState1", std::string("CA")).Set("CState2", std::string("NY "));
    const Case cases[] = {
        {"interactive", false, {}, 3, Usd(1101)},
        {"W-3c", true, {}, 2, Usd(1001)},
        {"W-3c for CA", true, "CA", 1, Usd(1000)},
        {"W-3c for NY", true, "NY", 1, Usd(1000)},
        {"W-3c for NV", true, "NV", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const W3cTotals totals = Totals(records, c.forW3c, c.state);
        EXPECT_EQ(totals.formsTallied, c.tallied);
        EXPECT_EQ(totals.Sum(W3cSum::Wages, Previous), c.previousWages);
        EXPECT_EQ(totals.year, c.tallied == 0 ? 0 : 2024);
    }
}

TEST(W3cTotalsTest, AReportingStateAddsOnlyTheStateLinesThatNameIt) {
    MapRecordView record = W2c("412345678");
    record.Set("PState1", std::string("CA")).Money("PState1Wages", Usd(100)).Money("PLocal1Tax", Usd(1))
        .Set("PState2", std::string("NY")).Money("PState2Wages", Usd(200))
        .Set("CState1", std::string("OR")).Money("CState1Wages", Usd(300))
        .Set("CState2", std::string("NY")).Money("CState2Tax", Usd(400))
        .Money("CWages", Usd(5000));
    const W3cTotals ca = Totals({record}, true, "CA");
    EXPECT_EQ(ca.Sum(W3cSum::State1Wages, Previous), Usd(100));
    EXPECT_EQ(ca.Sum(W3cSum::Local1Tax, Previous), Usd(1));
    EXPECT_EQ(ca.Sum(W3cSum::State2Wages, Previous), 0);
    EXPECT_EQ(ca.Sum(W3cSum::State1Wages, Corrected), 0);
    EXPECT_EQ(ca.Sum(W3cSum::State2Tax, Corrected), 0);
    EXPECT_EQ(ca.Sum(W3cSum::Wages, Corrected), Usd(5000));
    const W3cTotals all = Totals({record}, true, {});
    EXPECT_EQ(all.Sum(W3cSum::State2Wages, Previous), Usd(200));
    EXPECT_EQ(all.Sum(W3cSum::State1Wages, Corrected), Usd(300));
    EXPECT_EQ(all.Sum(W3cSum::State2Tax, Corrected), Usd(400));
}

TEST(W3cTotalsTest, RefusesCorrectionsOfTwoYears) {
    try {
        Totals({W2c("1", 2024), W2c("2", 2023)});
        FAIL() << "two years totalled";
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), kW3cMixedYears);
    }
    // A void return or one off the W-3c does not count, so its year neither.
    std::vector<MapRecordView> records{W2c("1", 2024), W2c("2", 2023), W2c("3", 2022)};
    records[1].Set("Void", true);
    records[2].Set("Summary", false);
    const W3cTotals totals = Totals(records, true);
    EXPECT_EQ(totals.year, 2024);
    EXPECT_EQ(totals.formsTallied, 1);
}

TEST(W3cTotalsTest, HashesTheSsnsOfTheCountedReturns) {
    std::vector<MapRecordView> records{W2c("412345678"), W2c("512345679"), W2c("12-34"), W2c("999999999")};
    records[3].Set("Void", true);
    const W3cTotals totals = Totals(records);
    EXPECT_EQ(totals.ssnHash, 924691357);
    EXPECT_EQ(totals.formsTallied, 3);
}

TEST(W3cTotalsTest, ASumBeyondTheRangeOfAnAmountIsRefused) {
    std::vector<MapRecordView> records(2, W2c("1"));
    for (MapRecordView& record : records) record.Money("CWages", INT64_MAX / 2 + 1);
    EXPECT_THROW(Totals(records), platform::ECurrencyOverflow);
}

} // namespace
} // namespace forms::w2
