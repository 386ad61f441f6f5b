// The W-2G's pure parts: box 3's description from the type and the wager,
// the control report's filter built from the dialog's choices (its period
// line, its conditions compared as dates, codes and TINs), the report's
// mark and street line, and the layout of its text import (a line's
// column against what it stores or the refusal it gives).
#include "datamodel/bad_import_errors.h"
#include "formkit/description/form_totals.h"
#include "formkit/description/form_verify.h"
#include "formkit/reports/report_filter.h"
#include "formkit/files/text_import_line.h"
#include "forms/gambling/gambling_descriptions.h"
#include "forms/gambling/w2g_control_report.h"
#include "forms/gambling/wager_types.h"
#include "platform/datetime/date_time.h"
#include "platform/variant/variant.h"
#include "tests/formkit/map_verify_source.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace forms::gambling {
namespace {

using formkit::ReportFilterChoices;
using platform::EncodeDate;

// The wager is passed in whole cents, so 125000 shows as 1,250.00. A zero or negative wager leaves
// the type's name and its trailing blank, as in "Lottery ". Blanks around the code are ignored.
// The cut counts the name too: "Jai-alai " takes nine of the fifteen characters, which leaves six,
// "1,234,", for 1,234,567.89.
TEST(W2gDescriptionTest, BoxThreeDescribesTheTypeAndTheWager) {
    const struct {
        const char* code;
        int64_t cents;
        const char* shown;
    } cases[] = {
        {"5", 125000, "Keno 1,250.00"},
        {"8", 2500, "Poker 25.00"},
        {"4", 0, "Lottery "},
        {"7", -100, "Slots "},
        {" 2 ", 100, "Dogs 1.00"},
        // Cut to fifteen characters.
        {"3", 123456789, "Jai-alai 1,234,"},
        // A code below 1 shows the first type; blank or beyond the list:
        // nothing.
        {"0", 100, "Horses 1.00"},
        {"", 100, ""},
        {"H", 100, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WagerDescription(c.code, c.cents), c.shown) << c.code;
}

// Each date bound that is given adds one condition, and so do a type with a code and a chosen
// winner: both dates with Keno make 2 + 1 = 3. A single day shortens the period line to one date
// but still needs both its bounds.
TEST(W2gDescriptionTest, TheFilterChoicesGiveThePeriodLineAndConditions) {
    const double jan1 = EncodeDate(2024, 1, 1);
    const double dec31 = EncodeDate(2024, 12, 31);
    const formkit::ReportCodeChoice keno{"Box3Type", "5", "Keno"};
    // An empty code stands for all types: it adds no condition, and its label stays out of the
    // period line.
    const formkit::ReportCodeChoice all{"Box3Type", "", "All Wager Types"};
    const struct {
        const char* name;
        ReportFilterChoices choices;
        const char* period;
        // Conditions are counted apart from the text because the two can differ: the winner alone
        // gives one condition and an empty period line.
        std::size_t conditions;
        const char* title;
    } cases[] = {
        {"both dates", {{{"Box2", jan1, dec31}}}, "For the Period 01/01/2024 - 12/31/2024", 2, ""},
        {"one day", {{{"Box2", dec31, dec31}}}, "For the Period 12/31/2024", 2, ""},
        {"from only", {{{"Box2", jan1, std::nullopt}}}, "For the Period On or After 01/01/2024", 1, ""},
        {"to only", {{{"Box2", std::nullopt, dec31}}}, "For the Period On or Before 12/31/2024", 1, ""},
        {"type only", {{{"Box2", std::nullopt, std::nullopt}}, keno}, "All Periods : Keno", 1, ""},
        {"dates and type", {{{"Box2", jan1, dec31}}, keno}, "For the Period 01/01/2024 - 12/31/2024 : Keno", 3,
         ""},
        {"all types", {{{"Box2", std::nullopt, std::nullopt}}, all}, "", 0, ""},
        {"nothing", {}, "", 0, ""},
        {"winner alone",
         {{}, std::nullopt, formkit::ReportPersonChoice{"TIN", "412345678", "*** SINGLE WINNER DETAIL ***"}},
         "", 1, "*** SINGLE WINNER DETAIL ***"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const formkit::ReportFilter filter = formkit::BuildReportFilter(c.choices);
        EXPECT_EQ(filter.PeriodText, c.period);
        EXPECT_EQ(filter.Conditions.size(), c.conditions);
        EXPECT_EQ(filter.Title, c.title);
    }
    // A reversed range is refused; an equal one is not.
    EXPECT_EQ(formkit::InvalidReportRange({{{"Box2", dec31, jan1}}}), 0u);
    // A refusal carries a value, here 0 with one range given, and an accepted range gives nullopt.
    // Callers must ask whether a value is present, since a refusal's value may itself be 0.
    EXPECT_EQ(formkit::InvalidReportRange({{{"Box2", jan1, jan1}}}), std::nullopt);
}

TEST(W2gDescriptionTest, TheFilterComparesDatesAsDatesAndCodesAndTinsAsTexts) {
    using platform::Variant;
    using platform::testing::ColumnSpec;
    // Box2 is a true date column, which lets the filter compare its values by day. The code and
    // the TIN are string columns.
    platform::testing::VectorDataSet table({{"Box2", platform::ftDate},
                                            {"Box3Type", platform::ftString, 1},
                                            {"TIN", platform::ftString, 9}});
    // The expectations below name these rows by position, 0 to 3, so a new row belongs at the end.
    // The third date adds 0.75 of a day, 18:00 on 12/31/2024, and the last row's date is null.
    table.Load({
        {Variant::FromDate(EncodeDate(2023, 12, 31)), Variant::FromString("5"), Variant::FromString("412345678")},
        {Variant::FromDate(EncodeDate(2024, 1, 1)), Variant::FromString("5"), Variant::FromString("412345678")},
        {Variant::FromDate(EncodeDate(2024, 12, 31) + 0.75), Variant::FromString("7"), Variant::FromString("")},
        {Variant(), Variant::FromString("5"), Variant::FromString("512345678")},
    });
    // Collects the positions of the rows the filter accepts. The filter reads the table's current
    // record, so the walk moves the table itself and leaves it at the end; First() at the start of
    // each call makes the calls independent.
    const auto kept = [&table](const ReportFilterChoices& choices) {
        const formkit::ReportFilter filter = formkit::BuildReportFilter(choices);
        std::vector<int> rows;
        int row = 0;
        // The row number advances together with Next(), so refused rows are counted too and the
        // positions match the loaded order.
        for (table.First(); !table.Eof(); table.Next(), ++row)
            if (filter.Accepts(table)) rows.push_back(row);
        return rows;
    };
    const double jan1 = EncodeDate(2024, 1, 1);
    const double dec31 = EncodeDate(2024, 12, 31);
    // 12/31/2023 stays before 01/01/2024 (as text it would sort after);
    // a return won late on the last day is in; one without a date is not.
    EXPECT_EQ(kept({{{"Box2", jan1, dec31}}}), (std::vector<int>{1, 2}));
    // An upper bound alone also drops the row without a date: a null is not taken as an early
    // date.
    EXPECT_EQ(kept({{{"Box2", std::nullopt, EncodeDate(2023, 12, 31)}}}), (std::vector<int>{0}));
    // With neither bound given no condition looks at Box2, so the undated row 3 is back among the
    // Keno rows.
    EXPECT_EQ(kept({{{"Box2", std::nullopt, std::nullopt}}, formkit::ReportCodeChoice{"Box3Type", "5", "Keno"}}),
              (std::vector<int>{0, 1, 3}));
    // Conditions must all hold: row 0 has the TIN but is too early, row 2 is in the period but has
    // a blank TIN, which leaves row 1.
    EXPECT_EQ(kept({{{"Box2", jan1, std::nullopt}},
                    std::nullopt,
                    formkit::ReportPersonChoice{"TIN", "412345678", "*"}}),
              (std::vector<int>{1}));
}

// The third flag wins over the second and the second over the first, so a return carries one mark
// at most. Trailing blanks of the street are dropped before the apartment is joined, and a blank
// apartment adds no "#".
TEST(W2gDescriptionTest, TheReportMarksAndStreetLine) {
    EXPECT_EQ(TrptW2G::Mark(false, false, false), "");
    EXPECT_EQ(TrptW2G::Mark(true, false, false), "[CORR-G]");
    EXPECT_EQ(TrptW2G::Mark(true, true, false), "[CORR-C]");
    EXPECT_EQ(TrptW2G::Mark(false, true, true), "[ VOID ]");
    EXPECT_EQ(TrptW2G::StreetLine("12 MAIN ST   ", "4B"), "12 MAIN ST #4B");
    EXPECT_EQ(TrptW2G::StreetLine("12 MAIN ST   ", "  "), "12 MAIN ST");
}

// A text-import line of the W-2G: JANE DOE of client C001, Keno, won on
// 03/15/2024, every amount 0, `column` (1-based) holding `text`.
std::vector<std::string> ImportLine(std::size_t column, std::string text) {
    // The line is sized from the description, and its amount columns are found by kind, but the
    // fields below are set by fixed position. Positions count from 0 and `column` from 1, so
    // column 16, the wager code, is fields[15] and column 18, the date won, is fields[17].
    std::vector<std::string> fields(kW2gDescription.files.textImport->columns.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (kW2gDescription.files.textImport->columns[i].kind == formkit::TextImportKind::Amount) fields[i] = "0";
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[4] = "ALBANY";
    fields[5] = "NY";
    fields[6] = "12207";
    fields[9] = "SSN";
    fields[10] = "412345678";
    fields[15] = "5";
    fields[17] = "03152024";
    fields.back() = "C001";
    // Set last so that the tested text replaces the valid default. `column` must lie between 1 and
    // the number of columns.
    fields[column - 1] = std::move(text);
    return fields;
}

TEST(W2gDescriptionTest, TheTextImportChecksTheWagerCodeAndTheDateWon) {
    // ImportLine fills fixed positions, so a changed layout stops the test here instead of giving
    // misleading refusals below.
    ASSERT_EQ(kW2gDescription.files.textImport->columns.size(), 32u);
    const struct {
        const char* name;
        std::size_t column;
        const char* text;
        const char* refusal;
    } cases[] = {
        {"a listed code", 16, "9", ""},
        {"no code", 16, "", "You must specify a Type of Wager Code!"},
        {"zero", 16, "0", "Invalid Type of Wager Code = 0"},
        {"ten", 16, "10", "Invalid Type of Wager Code = 10"},
        {"a letter", 16, "H", "Invalid Type of Wager Code = H"},
        {"six digits", 18, "010124", ""},
        {"a date of the prior year", 18, "06302023", ""},
        {"the last day taken", 18, "12312025", ""},
        {"the January after", 18, "01012026", "too late 01/01/2026 12/31/2025"},
        {"no date", 18, "", "Invalid date ()"},
        {"not a date", 18, "13452024", "Invalid date (13452024)"},
        // Eight characters are cut as MMDDYYYY whatever they are.
        {"a two-digit year in eight characters", 18, "01/15/24", "Invalid date (01/15/24)"},
    };
    // The expected text is empty for an accepted line. In "01/15/24" the cut gives month "01", day
    // "/1" and year "5/24", hence the refusal, although a reader would see a date.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string refusal;
        try {
            formkit::CheckTextImportLine(*kW2gDescription.files.textImport, ImportLine(c.column, c.text), 2,
                                         {.TaxYear = 2024});
        } catch (const formkit::ETextImportDateTooLate& late) {
            // A date past the limit comes as its own exception with both dates, joined here into
            // one text. For tax year 2024 the last day taken is 12/31/2025, the end of the
            // following year.
            refusal = "too late " + late.Date + " " + late.Latest;
        } catch (const datamodel::EBadImportData& bad) {
            refusal = bad.Message();
        }
        EXPECT_EQ(refusal, c.refusal);
    }
    // Six digits are read as MMDDYY, the year falling in the 2000s here.
    EXPECT_EQ(formkit::TextImportDate("010124"), EncodeDate(2024, 1, 1));
}

// A stored W-2G: JANE DOE's Keno winning with its date and first ID,
// changed by `changes`.
formkit::testing::ReturnValues Jane(const formkit::testing::ReturnValues& changes = {}) {
    formkit::testing::ReturnValues values{
        {"TINType", "SSN"},  {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
        {"City", "ALBANY"},  {"State", "NY"},      {"Zip", "12207"},      {"Box1", "1250.00"},
        {"Box2", "03/15/2024"}, {"Box3Type", "5"}, {"Box4", "300.00"},   {"Box11", "DL1"},
        {"Box14", "1250.00"}, {"Box15", "62.50"}};
    // Replaces a field or adds one that the defaults lack, such as Void or Box12. A field is
    // emptied by giving it "", which keeps it in the map.
    for (const auto& [field, value] : changes) values[field] = value;
    return values;
}

// The stored currency columns of the W-2G table, in its column order.
constexpr std::string_view kCurrency[] = {"Box1", "Box3Amount", "Box4", "Box7", "Box14", "Box15", "Box16", "Box17"};

// The client is filled in completely so that the lines returned concern the returns; the case of
// Jane unchanged, which expects no lines, confirms it.
std::vector<std::string> VerifyLinesOf(std::vector<formkit::testing::ReturnValues> returns) {
    formkit::VerifyClient client;
    client.Id = "C001";
    client.TIN = "271234567";
    client.Name1 = "ACME";
    client.Street1 = "1 ST";
    client.City = "ALBANY";
    client.State = "NY";
    client.Zip = "12207";
    formkit::testing::MapVerifySource source(std::move(returns));
    std::vector<std::string> lines;
    // Lines arrive one at a time as views and are copied into strings, so they stay valid after
    // the callback returns.
    formkit::VerifyAll(kW2gDescription, client, source, kCurrency,
                       [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// A field holding one blank counts as missing, just like an empty one, and either identification
// is enough. The lists are compared whole, so an extra line or a different order fails as well.
TEST(W2gDescriptionTest, VerifyNamesTheWagerTheDateAndTheIdentifications) {
    const struct {
        const char* name;
        std::vector<formkit::testing::ReturnValues> returns;
        std::vector<std::string> lines;
    } cases[] = {
        {"Jane passes", {Jane()}, {}},
        {"a second identification alone passes", {Jane({{"Box11", ""}, {"Box12", "PASS99"}})}, {}},
        {"no type of wager", {Jane({{"Box3Type", " "}})}, {"ID # 1: Type of wager required"}},
        {"no date won", {Jane({{"Box2", ""}})}, {"ID # 1: Date is required"}},
        {"no identification", {Jane({{"Box11", " "}})},
         {"ID # 1: IRS may require either a First or Second I.D."}},
        {"after the negative amounts, in their order",
         {Jane({{"Box3Type", ""}, {"Box2", ""}, {"Box11", ""}, {"Box17", "-1.00"}})},
         {"ID # 1: Field \"Box17\" must not be negative", "ID # 1: Type of wager required",
          "ID # 1: Date is required", "ID # 1: IRS may require either a First or Second I.D."}},
        {"a void return is not checked", {Jane({{"Void", "True"}, {"Box3Type", ""}})}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VerifyLinesOf(c.returns), c.lines);
    }
}

TEST(W2gDescriptionTest, TotalsReportBoxOneAndBoxFourOnThe1096) {
    // Built on Jane's values, so whatever is not changed here stays, including Box14 at 1250.00.
    formkit::testing::ReturnValues roe = Jane({{"TIN", "512345679"}, {"Box1", "700.00"}, {"Box4", "100.00"},
                                               {"Box7", "5.00"}, {"Box16", "20.00"}, {"Box17", "2.00"}});
    formkit::testing::ReturnValues voided = Jane({{"Void", "True"}, {"Box1", "999.00"}});
    formkit::testing::MapReturnSource source({Jane(), roe, voided});
    const formkit::FormTotals totals = formkit::ComputeTotals(kW2gDescription, source, false);
    // The void return is left out of the count and the sums; its 999.00 would otherwise show in
    // the reported total.
    EXPECT_EQ(totals.formCount, 2);
    // Sums are in ten-thousandths of a dollar, unlike the cents of WagerDescription: 1250.00 +
    // 700.00 = 1950.00 gives 19500000, and the 300.00 + 100.00 withheld gives 4000000.
    EXPECT_EQ(totals.totalReported, 19500000);
    EXPECT_EQ(totals.taxWithheld, 4000000);
    EXPECT_EQ(totals.sums.size(), 7u);
    EXPECT_EQ(totals.SumOf("Box7"), 50000);
    // Both counted returns hold 1250.00 in Box14, hence 2500.00.
    EXPECT_EQ(totals.SumOf("Box14"), 25000000);
    EXPECT_EQ(totals.SumOf("Box17"), 20000);
    // Box3Amount is a stored currency column but is not summed, and asking for its sum throws
    // instead of returning 0.
    EXPECT_THROW(totals.SumOf("Box3Amount"), std::invalid_argument);
}

} // namespace
} // namespace forms::gambling
