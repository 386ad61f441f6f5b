// What Totals makes of 1099-CAP, 1099-PATR and 1099-LTC returns held in
// memory: each box's sum (the 1099-CAP's count of shares among them), the
// 1096's total reported and tax withheld, and the 1099-PATR totals record's
// box 12 type marked "<= TOTAL" beside a positive box 12 total.
#include "formkit/description/form_hooks.h"
#include "formkit/description/form_totals.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"
#include "platform/dataset/field.h"
#include "tests/formkit/map_return_source.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace formkit {
namespace cap_patr_ltc_totals_test {
namespace {

using forms::cap_patr_ltc::kCapDescription;
using forms::cap_patr_ltc::kLtcDescription;
using forms::cap_patr_ltc::kPatrDescription;
using testing::MapReturnSource;
using testing::ReturnValues;

// `values` as a return counted for the 1096.
ReturnValues Marked(ReturnValues values) {
    // `values` is a copy, so the caller's map stays unmarked and the 1099-PATR case can mark the
    // same `patr` twice.
    values["Summary"] = "True";
    values["TIN"] = "412345678";
    return values;
}

TEST(CapPatrLtcTotalsTest, EachFormSumsItsBoxesAndReportsItsOwnOnThe1096) {
    // Box n of the 1099-PATR holds 2^(n-1) cents, so that each 1096 amount
    // shows which boxes it holds.
    ReturnValues patr;
    // The order fixes each box's amount: Patronage is 1 cent, Federal, the fourth, is 8 cents, and
    // Box12, the twelfth, is 2048 cents. Moving a name changes the powers that the expected 1096
    // amounts are written with.
    const char* patrBoxes[] = {"Patronage",        "NonPatronage",      "PerUnitRetain",  "Federal",
                               "Redemption",       "DomesticDeduction", "QualifiedPayments", "QualifiedItems",
                               "SSTBItems",        "InvestmentCredit",  "WorkOpportunityCredit", "Box12"};
    std::map<std::string, int64_t> patrSums;
    int64_t cents = 1;
    for (const char* box : patrBoxes) {
        // Cents below ten need a leading zero: 8 becomes "0.08", while 128 becomes "1.28".
        patr[box] = std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
        // The return is counted twice and a cent is 100 ten-thousandths, so Patronage's 1 cent
        // sums to 200.
        patrSums[box] = 2 * cents * 100;
        cents *= 2;
    }
    const struct {
        const char* name;
        const FormDescription& form;
        std::vector<ReturnValues> returns;
        // Sums are in ten-thousandths, the count of shares included: 1500 + 25 = 1525 is expected
        // as 15250000. A box missing from one return adds nothing, as with the second 1099-LTC
        // return's Box2.
        std::map<std::string, int64_t> sums;
        // For the 1099-PATR this is 2 * 23 * 100 = 4600, or 0.46. As the boxes are distinct powers
        // of two, a wrongly added or omitted box changes the amount.
        int64_t reported;
        int64_t withheld;
    } cases[] = {
        {"1099-CAP: box 2 and the shares; nothing withheld",
         kCapDescription,
         {Marked({{"Receipts", "1000.50"}, {"Shares", "1500"}}), Marked({{"Receipts", "99.50"}, {"Shares", "25"}})},
         {{"Receipts", 11000000}, {"Shares", 15250000}},
         11000000,
         0},
        {"1099-PATR: boxes 1, 2, 3 and 5 reported, box 4 withheld",
         kPatrDescription,
         {Marked(patr), Marked(patr)},
         patrSums,
         2 * (1 + 2 + 4 + 16) * 100,
         2 * 8 * 100},
        {"1099-LTC: boxes 1 and 2 reported",
         kLtcDescription,
         {Marked({{"Box1", "1200.00"}, {"Box2", "300.00"}}), Marked({{"Box1", "0.01"}})},
         {{"Box1", 12000100}, {"Box2", 3000000}},
         15000100,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapReturnSource source(c.returns);
        const FormTotals totals = ComputeTotals(c.form, source, true);
        EXPECT_EQ(totals.formCount, 2);
        // The size is checked first because the loop below looks up only the expected fields and
        // would not notice an extra one.
        ASSERT_EQ(totals.sums.size(), c.sums.size());
        for (const auto& [field, sum] : c.sums) EXPECT_EQ(totals.SumOf(field), sum) << field;
        EXPECT_EQ(totals.totalReported, c.reported);
        EXPECT_EQ(totals.taxWithheld, c.withheld);
    }
}

TEST(CapPatrLtcTotalsTest, ThePatrTotalsRecordMarksAPositiveBoxTwelveTotal) {
    // Stops the test here, since the loop calls through this pointer.
    ASSERT_NE(kPatrDescription.hooks, nullptr);
    const struct {
        // In ten-thousandths: 25.00, zero and -1.00. Each record starts with the type "GEN", so
        // the last two cases show that the old text is cleared, not merely left unmarked.
        int64_t box12;
        const char* type;
    } cases[] = {{250000, "<= TOTAL"}, {0, ""}, {-10000, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box12);
        // The type column's width of 9 holds the eight characters of "<= TOTAL".
        platform::testing::VectorDataSet record(
            {{"Box12", platform::ftCurrency}, {"Box12Type", platform::ftString, 9}});
        record.Load({{platform::Variant::FromCurrency(c.box12), platform::Variant::FromString("GEN")}});
        // The record is in edit state before the hook changes Box12Type. Nothing is posted, so the
        // check reads the value from the row still being edited.
        record.Edit();
        kPatrDescription.hooks->TotalsShown(record, record, kPatrDescription);
        EXPECT_EQ(record.FieldByName("Box12Type").AsString(), c.type);
    }
}

} // namespace
} // namespace cap_patr_ltc_totals_test
} // namespace formkit
