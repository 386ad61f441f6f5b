// The Totals computation: tables of returns against the count, TIN hash,
// box sums and 1096 amounts they must give, for the 1099-NEC description
// and for made-up descriptions that only name their columns; the TIN hash
// rule and the message texts; and the engine-table source on a real return
// table, checked against the in-memory source on the same returns.
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/description/form_amounts.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_totals.h"
#include "formkit/window/table_return_source.h"
#include "forms/catalog/program_form_catalog.h"
#include "platform/base/currency.h"
#include "platform/dataset/database_error.h"
#include "platform/datetime/number_text.h"
#include "tests/formkit/map_return_source.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

const FormDescription& Nec() { return *forms::ProgramFormCatalog().ByType(1); }

// A return of 1099-NEC: name, TIN, box 1, box 4, and its flags.
ReturnValues NecReturn(std::string name, std::string tin, std::string box1, std::string box4 = "",
                       bool isVoid = false, bool summary = true) {
    ReturnValues values{{"Name1", std::move(name)}, {"TIN", std::move(tin)}, {"Nonemployee", std::move(box1)}};
    if (!box4.empty()) values["Federal"] = std::move(box4);
    if (isVoid) values["Void"] = "True";
    if (summary) values["Summary"] = "True";
    return values;
}

// The void role of the 1099 tables.
constexpr std::string_view kVoid = "Void";

std::vector<ReturnValues> IssueReturns() {
    return {NecReturn("JANE DOE", "412345678", "5000.00"),
            NecReturn("JOHN ROE", "512345679", "1234.50", "100.00"),
            NecReturn("VOIDED PAYEE", "999999999", "700.00", "70.00", /*isVoid=*/true)};
}

TEST(FormTotals, TheNecDescriptionSumsItsSixAmountBoxes) {
    const FormDescription& nec = Nec();
    EXPECT_EQ(std::vector<std::string_view>(nec.totals.summedAmounts.begin(), nec.totals.summedAmounts.end()),
              (std::vector<std::string_view>{"Federal", "Nonemployee", "State1Income", "State1IncomeTax",
                                             "State2Income", "State2IncomeTax"}));
    EXPECT_EQ(std::vector<std::string_view>(nec.totals.reported1096.begin(), nec.totals.reported1096.end()),
              (std::vector<std::string_view>{"Nonemployee"}));
    EXPECT_EQ(nec.totals.withheld1096, "Federal");
}

struct NecCase {
    const char* name;
    std::vector<ReturnValues> returns;
    bool forSummary;
    int32_t count;
    int64_t hash;
    std::map<std::string, int64_t> sums; // columns not listed sum to 0
    int64_t totalReported;
    int64_t taxWithheld;
};

TEST(FormTotals, NecReturnsGiveTheirCountHashSumsAndThe1096Amounts) {
    const NecCase cases[] = {
        {"the two returns of the issue and a void one, shown", IssueReturns(), false, 2, 924691357,
         {{"Nonemployee", 62345000}, {"Federal", 1000000}}, 62345000, 1000000},
        {"the same returns for the 1096", IssueReturns(), true, 2, 924691357,
         {{"Nonemployee", 62345000}, {"Federal", 1000000}}, 62345000, 1000000},
        {"an empty table", {}, false, 0, 0, {}, 0, 0},
        {"only void returns", {NecReturn("A", "111111111", "10.00", "1.00", true)}, false, 0, 0, {}, 0, 0},
        {"for the 1096 when no return is marked",
         {NecReturn("A", "111111111", "10.00", "1.00", false, false),
          NecReturn("B", "222222222", "20.00", "", false, false)},
         true, 0, 0, {}, 0, 0},
        {"for the 1096 only the marked returns count",
         {NecReturn("A", "111111111", "10.00", "1.00", false, true),
          NecReturn("B", "222222222", "20.00", "2.00", false, false)},
         true, 1, 111111111, {{"Nonemployee", 100000}, {"Federal", 10000}}, 100000, 10000},
        {"a shown run counts unmarked returns too",
         {NecReturn("A", "111111111", "10.00", "1.00", false, true),
          NecReturn("B", "222222222", "20.00", "2.00", false, false)},
         false, 2, 333333333, {{"Nonemployee", 300000}, {"Federal", 30000}}, 300000, 30000},
        {"negative amounts keep their sign",
         {NecReturn("A", "1", "-250.25", "-1.00"), NecReturn("B", "2", "100.00")}, false, 2, 3,
         {{"Nonemployee", -1502500}, {"Federal", -10000}}, -1502500, -10000},
        {"leading zeros drop out of the hash; a blank TIN is still counted",
         {NecReturn("A", "000000123", "1.00"), NecReturn("B", "", "2.00"), NecReturn("C", "12-345678", "3.00")},
         false, 3, 123, {{"Nonemployee", 60000}}, 60000, 0},
        {"the state boxes are summed but stay out of the 1096",
         {[] {
             ReturnValues r = NecReturn("A", "5", "", "");
             r["State1Income"] = "300.00";
             r["State1IncomeTax"] = "15.5";
             // Amounts under a cent add as printed: half a cent is a cent.
             r["State2Income"] = "0.005";
             r["State2IncomeTax"] = "0.0049";
             return r;
         }()},
         false, 1, 5, {{"State1Income", 3000000}, {"State1IncomeTax", 155000}, {"State2Income", 100}}, 0, 0},
    };
    for (const NecCase& c : cases) {
        SCOPED_TRACE(c.name);
        MapReturnSource source(c.returns);
        const FormTotals totals = ComputeTotals(Nec(), source, c.forSummary);
        EXPECT_EQ(totals.formCount, c.count);
        EXPECT_EQ(totals.tinHash, c.hash);
        ASSERT_EQ(totals.sums.size(), Nec().totals.summedAmounts.size());
        for (const BoxSum& sum : totals.sums) {
            const auto expected = c.sums.find(std::string(sum.field));
            EXPECT_EQ(sum.tenThousandths, expected == c.sums.end() ? 0 : expected->second) << sum.field;
        }
        EXPECT_EQ(totals.totalReported, c.totalReported);
        EXPECT_EQ(totals.taxWithheld, c.taxWithheld);
    }
}

// A run for the 1096 after a shown one starts from nothing: the results of
// one run never add to those of another.
TEST(FormTotals, EachRunStartsFromZero) {
    MapReturnSource source({NecReturn("A", "7", "10.00", "1.00", false, false), NecReturn("B", "8", "5.00")});
    const FormTotals shown = ComputeTotals(Nec(), source, false);
    EXPECT_EQ(shown.formCount, 2);
    const FormTotals summary = ComputeTotals(Nec(), source, true);
    EXPECT_EQ(summary.formCount, 1);
    EXPECT_EQ(summary.tinHash, 8);
    EXPECT_EQ(summary.SumOf("Nonemployee"), 50000);
    EXPECT_EQ(summary.totalReported, 50000);
    EXPECT_EQ(summary.taxWithheld, 0);
}

// Made-up forms: a description that only names its columns is totalled
// with no code of its own, and a form that names no 1096 columns leaves
// both 1096 amounts at zero.
constexpr std::string_view kGadgetSummed[] = {"Widgets", "Sprockets"};
constexpr std::string_view kGadgetReported[] = {"Widgets", "Sprockets"};
constexpr FormDescription kGadget{.formType = 900,
                                  .className = "TqlGadget",
                                  .totals = {.summedAmounts = kGadgetSummed,
                                             .reported1096 = kGadgetReported,
                                             .withheld1096 = "Sprockets"}};
constexpr FormDescription kBalanceOnly{.formType = 901, .className = "TqlBalance",
                                       .totals = {.summedAmounts = kGadgetSummed}};
// Withheld tax counted in the 1096 without being shown in a box.
constexpr std::string_view kHiddenSummed[] = {"Widgets"};
constexpr FormDescription kHiddenWithheld{
    .formType = 902, .className = "TqlHidden", .totals = {.summedAmounts = kHiddenSummed, .withheld1096 = "Tax"}};

TEST(FormTotals, AnyDescriptionIsTotalledFromItsColumnsAlone) {
    const std::vector<ReturnValues> returns = {
        {{"TIN", "10"}, {"Widgets", "1.25"}, {"Sprockets", "2.50"}, {"Tax", "0.10"}},
        {{"TIN", "20"}, {"Widgets", "3.00"}, {"Tax", "0.20"}, {"Summary", "True"}},
        {{"TIN", "30"}, {"Widgets", "100.00"}, {"Sprockets", "100.00"}, {"Void", "True"}},
    };
    {
        MapReturnSource source(returns);
        const FormTotals totals = ComputeTotals(kGadget, source, false);
        EXPECT_EQ(source.boundFields, (std::vector<std::string>{"Widgets", "Sprockets"}));
        EXPECT_EQ(totals.formCount, 2);
        EXPECT_EQ(totals.tinHash, 30);
        EXPECT_EQ(totals.SumOf("Widgets"), 42500);
        EXPECT_EQ(totals.SumOf("Sprockets"), 25000);
        EXPECT_EQ(totals.totalReported, 67500);
        EXPECT_EQ(totals.taxWithheld, 25000);
        EXPECT_THROW(totals.SumOf("Tax"), std::invalid_argument);
    }
    {
        MapReturnSource source(returns);
        const FormTotals totals = ComputeTotals(kBalanceOnly, source, false);
        EXPECT_EQ(totals.SumOf("Widgets"), 42500);
        EXPECT_EQ(totals.totalReported, 0);
        EXPECT_EQ(totals.taxWithheld, 0);
    }
    {
        MapReturnSource source(returns);
        const FormTotals totals = ComputeTotals(kHiddenWithheld, source, true);
        EXPECT_EQ(source.boundFields, (std::vector<std::string>{"Widgets", "Tax"}));
        ASSERT_EQ(totals.sums.size(), 1u);
        EXPECT_EQ(totals.formCount, 1);
        EXPECT_EQ(totals.SumOf("Widgets"), 30000);
        EXPECT_EQ(totals.taxWithheld, 2000);
    }
}

// Amounts with more decimals than the forms print, as an import or another
// program may have stored them: each return adds its amount as the form
// prints it (two decimals), so that the box totals and the 1096's are the
// sums of the returns as written, also where the fractions would add up to
// cents.
TEST(FormTotals, AmountsAddAsTheFormsPrintThem) {
    std::vector<ReturnValues> returns;
    int64_t unprinted = 0; // Widgets before rounding
    for (int i = 0; i < 200; ++i) {
        const int64_t widgets = 12'345 + 47 * i;    // 1.2345 and up
        const int64_t sprockets = -(29 * i + 50); // from -0.0050 down
        returns.push_back({{"TIN", std::to_string(100 + i)},
                           {"Widgets", platform::CurrToStr(widgets)},
                           {"Sprockets", platform::CurrToStr(sprockets)},
                           {"Summary", i % 2 == 0 ? "True" : "False"}});
        unprinted += widgets;
    }
    for (const bool forSummary : {false, true}) {
        SCOPED_TRACE(forSummary);
        // The returns as printed with the forms' two decimals, read back.
        int64_t widgets = 0;
        int64_t sprockets = 0;
        for (const ReturnValues& values : returns) {
            if (forSummary && values.at("Summary") != "True") continue;
            const auto printed = [&](const char* field) {
                return platform::StrToCurr(FormatAmountPicture(
                    "0.00", platform::Currency::FromScaled(TenThousandthsOf(values.at(field)))));
            };
            widgets += printed("Widgets");
            sprockets += printed("Sprockets");
        }
        MapReturnSource source(returns);
        const FormTotals totals = ComputeTotals(kGadget, source, forSummary);
        EXPECT_EQ(totals.SumOf("Widgets"), widgets);
        EXPECT_EQ(totals.SumOf("Sprockets"), sprockets);
        EXPECT_EQ(totals.totalReported, widgets + sprockets);
        EXPECT_EQ(totals.taxWithheld, sprockets);
        if (!forSummary) {
            EXPECT_NE(totals.SumOf("Widgets"), unprinted) << "the fractions add up to cents";
        }
    }
}

// Sums beyond the range of an amount (±922,337,203,685,477.5807): each
// return fits, the total does not. The run stops naming the column and the
// return that carried the total past, and gives no totals at all.
TEST(FormTotals, ASumBeyondTheRangeOfAnAmountStopsTheRunNamingTheReturn) {
    const struct {
        const char* name;
        const FormDescription* form;
        std::vector<ReturnValues> returns;
        std::string message;
    } cases[] = {
        {"box 1 of the second return",
         &Nec(),
         {NecReturn("A", "111111111", "900000000000000.00"), NecReturn("B", "222222222", "900000000000000.00")},
         "The total of Nonemployee goes beyond the range of an amount at the return of TIN 222222222; no totals are "
         "given"},
        {"box 4 of the third return, below the range",
         &Nec(),
         {NecReturn("A", "1", "1.00", "-500000000000000.00"), NecReturn("B", "2", "1.00", "1.00"),
          NecReturn("C", "3", "1.00", "-500000000000000.00")},
         "The total of Federal goes beyond the range of an amount at the return of TIN 3; no totals are given"},
        {"two 1096 columns that fit each but not together",
         &kGadget,
         {{{"TIN", "10"}, {"Widgets", "900000000000000.00"}, {"Sprockets", "900000000000000.00"}}},
         "The total of the amounts reported goes beyond the range of an amount with Sprockets; no totals are given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapReturnSource source(c.returns);
        try {
            (void)ComputeTotals(*c.form, source, false);
            ADD_FAILURE() << "no overflow";
        } catch (const platform::ECurrencyOverflow& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

TEST(FormTotals, EveryReturnWalkedReportsProgressCountedOrNot) {
    MapReturnSource source(IssueReturns());
    int walked = 0;
    const FormTotals totals = ComputeTotals(Nec(), source, false, [&walked] { ++walked; });
    EXPECT_EQ(walked, 3);
    EXPECT_EQ(totals.formCount, 2);
}

TEST(FormTotals, TinHashReadsTheTinAsADecimalWholeNumber) {
    const struct {
        const char* tin;
        int64_t adds;
    } cases[] = {
        {"412345678", 412345678}, {"012345678", 12345678}, {"000000000", 0}, {"", 0},
        {"         ", 0},         {"12345678 ", 12345678}, {"12-345678", 0}, {"41234567X", 0},
        {"1.5", 0},               {"-", 0},                {"99999999999999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TinHashValue(c.tin), c.adds) << '"' << c.tin << '"';
}

TEST(FormTotals, MessageTextsCarryTheCountAndTheHash) {
    MapReturnSource source(IssueReturns());
    const FormTotals totals = ComputeTotals(Nec(), source, false);
    EXPECT_EQ(FormsTalliedText(totals.formCount), "Total forms tallied = 2");
    EXPECT_EQ(TinHashText(totals.tinHash), "Hash of TIN: 924691357");
    EXPECT_EQ(TinHashText(12345678901234), "Hash of TIN: 12345678901234");
    EXPECT_EQ(TotalsMessageText(totals),
              "Total forms tallied = 2\r\rHash of TIN: 924691357\r\rReview totals in each box before clicking OK.");
    EXPECT_EQ(TotalsMessageText(FormTotals{}),
              "Total forms tallied = 0\r\rHash of TIN: 0\r\rReview totals in each box before clicking OK.");
}

// ---- The engine table: a 1099-NEC return table in a year database file.

class TableTotals : public ::testing::Test {
protected:
    static constexpr const char* kDatabase = "TotalsYear";

    TableTotals() {
        database_.SetDatabaseName(kDatabase);
        database_.SetDatabaseFileName(folder_.File("RA2024.zod"));
        database_.CreateDatabase();
        database_.Open();
        datamodel::CreateT0NETable(kDatabase, "ACME");
        table_ = std::make_unique<zod::TZODTable>();
        table_->SetDatabaseName(kDatabase);
        table_->SetTableName("T0NEACME");
        table_->Open();
    }
    ~TableTotals() override {
        table_.reset();
        database_.Close();
    }

    void Store(const std::vector<ReturnValues>& returns) {
        for (const ReturnValues& values : returns) {
            table_->Append();
            table_->FieldByName("Id").SetAsString("ACME");
            for (const auto& [field, text] : values) {
                if (field == "Void" || field == "Summary")
                    table_->FieldByName(field).SetAsBoolean(text == "True");
                else
                    table_->FieldByName(field).SetAsString(text);
            }
            table_->Post();
        }
    }

    platform::testing::TempDir folder_;
    zod::TZODDatabase database_;
    std::unique_ptr<zod::TZODTable> table_;
};

TEST_F(TableTotals, TheTableGivesWhatTheSameReturnsInMemoryGive) {
    std::vector<ReturnValues> returns = IssueReturns();
    returns.push_back(NecReturn("LEADING ZERO", "001002003", "-20.0001", "0.0049", false, false));
    returns.push_back(NecReturn("BLANK TIN", "", "0.01"));
    returns[0]["State1Income"] = "5000.00";
    returns[1]["State2IncomeTax"] = "12.34";
    Store(returns);
    for (bool forSummary : {false, true}) {
        SCOPED_TRACE(forSummary ? "for the 1096" : "shown");
        TableReturnSource fromTable(*table_, kVoid);
        MapReturnSource inMemory(returns);
        const FormTotals expected = ComputeTotals(Nec(), inMemory, forSummary);
        const FormTotals actual = ComputeTotals(Nec(), fromTable, forSummary);
        EXPECT_EQ(actual.formCount, expected.formCount);
        EXPECT_EQ(actual.tinHash, expected.tinHash);
        ASSERT_EQ(actual.sums.size(), expected.sums.size());
        for (std::size_t i = 0; i < actual.sums.size(); ++i) {
            EXPECT_EQ(actual.sums[i].field, expected.sums[i].field);
            EXPECT_EQ(actual.sums[i].tenThousandths, expected.sums[i].tenThousandths) << actual.sums[i].field;
        }
        EXPECT_EQ(actual.totalReported, expected.totalReported);
        EXPECT_EQ(actual.taxWithheld, expected.taxWithheld);
    }
    // The issue's figures, read from the file.
    TableReturnSource fromTable(*table_, kVoid);
    const FormTotals totals = ComputeTotals(Nec(), fromTable, true);
    EXPECT_EQ(totals.formCount, 3);
    EXPECT_EQ(totals.tinHash, 924691357); // the blank TIN adds nothing
    EXPECT_EQ(totals.totalReported, 62345000 + 100);
    EXPECT_EQ(totals.taxWithheld, 1000000);
}

TEST_F(TableTotals, TheWalkSuspendsTheControlsOnlyWhileTheSourceLives) {
    Store(IssueReturns());
    {
        TableReturnSource source(*table_, kVoid);
        EXPECT_EQ(ComputeTotals(Nec(), source, false).formCount, 2);
        EXPECT_TRUE(table_->ControlsDisabled());
    }
    EXPECT_FALSE(table_->ControlsDisabled());
}

TEST_F(TableTotals, AnEmptyTableCountsNothing) {
    TableReturnSource source(*table_, kVoid);
    const FormTotals totals = ComputeTotals(Nec(), source, false);
    EXPECT_EQ(totals.formCount, 0);
    EXPECT_EQ(totals.tinHash, 0);
    for (const BoxSum& sum : totals.sums) EXPECT_EQ(sum.tenThousandths, 0) << sum.field;
}

// The void returns are those of the form's void role; a form without one
// counts every return.
TEST_F(TableTotals, VoidReturnsAreThoseOfTheFormsVoidRole) {
    Store(IssueReturns());
    const struct {
        std::string_view voidColumn;
        int32_t formCount;
    } cases[] = {{kVoid, 2}, {"", 3}, {"Summary", 0}};
    for (const auto& c : cases) {
        TableReturnSource source(*table_, c.voidColumn);
        EXPECT_EQ(ComputeTotals(Nec(), source, false).formCount, c.formCount) << c.voidColumn;
    }
}

TEST_F(TableTotals, AColumnTheTableLacksIsTheDataSetsError) {
    Store(IssueReturns());
    TableReturnSource source(*table_, kVoid);
    EXPECT_THROW(ComputeTotals(kGadget, source, false), platform::EDatabaseError);
    EXPECT_FALSE(table_->ControlsDisabled());
}

} // namespace
} // namespace formkit::testing
