// The 3921 and 3922 rules as pure functions: box 6's lines moved up and
// joined for the FIRE record; the share count in the pictures of the form
// images, the preprinted copy, the dot-matrix form and the statements; the
// grant date a new return starts with; Totals of both forms (their 1096
// amounts, nothing withheld); and the first pass of their text imports,
// which refuses a whole file for a date or share count that does not
// convert and for an unknown TIN type.
#include "datamodel/bad_import_errors.h"
#include "datamodel/string_resources.h"
#include "formkit/description/form_totals.h"
#include "formkit/files/text_import_line.h"
#include "forms/stockoption/box6_lines.h"
#include "forms/stockoption/grant_date_default.h"
#include "forms/stockoption/share_count_text.h"
#include "forms/stockoption/stock_text_import.h"
#include "forms/stockoption/stockoption_descriptions.h"
#include "platform/base/format.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/map_return_source.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace forms::stockoption {
namespace {

using Lines = std::array<std::string, 4>;

TEST(StockBox6Test, TheNonBlankLinesMoveUpTrimmed) {
    const struct {
        const char* name;
        Lines typed;
        Lines printed;
    } cases[] = {
        {"all four", {"A CORP", "1 MAIN ST", "ALBANY NY", "12-3456789"},
         {"A CORP", "1 MAIN ST", "ALBANY NY", "12-3456789"}},
        {"lines 1 and 3", {"A CORP", "", "ALBANY NY", ""}, {"A CORP", "ALBANY NY", "", ""}},
        {"only the fourth, with blanks", {"", "   ", "", "  Z CORP "}, {"Z CORP", "", "", ""}},
        {"none", {"", "", "", ""}, {"", "", "", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Box6Lines(c.typed), c.printed) << c.name;
}

// Unlike Box6Lines, the join works on all four lines as they stand, so an empty line between two
// others still brings its blank: "A", "", "C" gives "A  C" with two. Blanks at the outer ends are
// trimmed, which is why four empty lines give an empty text and not three blanks. For the cut, 25
// A's, a blank and 25 B's make 51 characters, and 40 of them leave 14 B's.
TEST(StockBox6Test, TheFireTextJoinsTheLinesByBlanksAndCutsAt40) {
    const struct {
        const char* name;
        Lines typed;
        std::string filed;
    } cases[] = {
        {"first two lines", {"ACME HOLDINGS", "1 MAIN ST", "", ""}, "ACME HOLDINGS 1 MAIN ST"},
        {"a gap keeps its blank", {"A", "", "C", ""}, "A  C"},
        {"leading empty lines trimmed", {"", "", "Z CORP", ""}, "Z CORP"},
        {"cut at 40", {std::string(25, 'A'), std::string(25, 'B'), "", ""},
         std::string(25, 'A') + " " + std::string(14, 'B')},
        {"exactly 40 kept whole", {std::string(25, 'A'), std::string(14, 'B'), "", ""},
         std::string(25, 'A') + " " + std::string(14, 'B')},
        {"none", {"", "", "", ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Box6FireText(c.typed), c.filed) << c.name;
}

// The three form pictures right-align the whole part in 9, 8 and 7 characters, and a fraction adds
// its point and three decimals behind that. So 12.5 takes 13, 12 and 11 characters, and its whole
// digits end in the same column as those of 100. The statement pictures pad nothing and group the
// thousands.
TEST(StockSharesTest, WholeCountsPrintWithoutDecimalsFractionalWithThree) {
    // This rule is what turns the row for 0 into empty texts on the three form pictures.
    const formkit::AmountZeroRules suppress{.SuppressZero = true};
    const struct {
        double shares;
        const char* image;
        const char* preprinted;
        const char* dotMatrix;
        const char* statement;
        const char* statementTotal;
    } cases[] = {
        {100, "      100", "     100", "    100", "100", "100"},
        {12.5, "       12.500", "      12.500", "     12.500", "12.500", "12.500"},
        {1234567.25, "  1234567.250", " 1234567.250", "1234567.250", "1,234,567.250", "1,234,567.250"},
        {0, "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shares);
        EXPECT_EQ(ShareCountText(suppress, kImageShares, c.shares), c.image);
        EXPECT_EQ(ShareCountText(suppress, kPreprintedShares, c.shares), c.preprinted);
        EXPECT_EQ(ShareCountText(suppress, kDotMatrixShares, c.shares), c.dotMatrix);
        // ShareCountPicture is not given the zero rule, so the empty statement texts in the row
        // for 0 are placeholders and are not compared.
        if (c.shares != 0) {
            EXPECT_EQ(ShareCountPicture(kStatementShares, c.shares), c.statement);
            EXPECT_EQ(ShareCountPicture(kStatementShareTotal, c.shares), c.statementTotal);
        }
    }
    // The reports' share column always shows three decimals; a zero total
    // has no digit before the point.
    EXPECT_EQ(formkit::FormatAmountPicture(kReportShares, platform::Currency::FromDouble(1234.5)), "1,234.500");
    EXPECT_EQ(formkit::FormatAmountPicture(kReportShareTotal, platform::Currency::FromDouble(0)), ".000");
}

// The optional tells two cases apart: no value means there is no last return, and the year then
// decides the date. A value comes back as it is and the year plays no part, so 2019 stays 2019 in
// a 2024 return, and a date of 0 stays 0 and does not turn into January 1.
TEST(StockGrantDateTest, AnEmptyTableStartsOnJanuaryFirstElseTheLastReturnsDate) {
    EXPECT_EQ(OpeningGrantDate(std::nullopt, 2024), platform::EncodeDate(2024, 1, 1));
    EXPECT_EQ(OpeningGrantDate(platform::EncodeDate(2019, 3, 15), 2024), platform::EncodeDate(2019, 3, 15));
    // A last return without a grant date: the next starts without one.
    EXPECT_EQ(OpeningGrantDate(platform::TDateTime{0}, 2024), platform::TDateTime{0});
}

TEST(StockTotalsTest, TheTotalReportedIsThePricesOfEachFormAndNothingIsWithheld) {
    using formkit::testing::MapReturnSource;
    // The void return carries amounts of its own, 99.00 twice, so that counting it by mistake
    // would change both the number of forms and the total.
    MapReturnSource options({{{"TIN", "412345678"}, {"SharePrice", "10.00"}, {"FMV", "25.00"}},
                             {{"TIN", "512345679"}, {"SharePrice", "10.00"}, {"FMV", "25.00"}},
                             {{"TIN", "612345670"}, {"SharePrice", "99.00"}, {"FMV", "99.00"}, {"Void", "True"}}});
    // The expected amounts are in ten-thousandths: two returns of 10.00 + 25.00 make 70.00,
    // written 700000.
    const formkit::FormTotals exercised = formkit::ComputeTotals(k3921Description, options, false);
    EXPECT_EQ(exercised.formCount, 2);
    EXPECT_EQ(exercised.totalReported, 700000);
    EXPECT_EQ(exercised.taxWithheld, 0);

    MapReturnSource plan({{{"TIN", "412345678"}, {"FMVG", "10.00"}, {"FMVE", "12.00"}, {"SharePrice", "8.50"},
                           {"SharePriceDetermined", "7.00"}},
                          {{"TIN", "512345679"}, {"FMVG", "10.00"}, {"FMVE", "12.00"}, {"SharePrice", "8.50"},
                           {"SharePriceDetermined", "7.00"}}});
    // Three prices of a 3922 count towards the total: 2 x (10.00 + 12.00 + 8.50) = 61.00, or
    // 610000. SharePriceDetermined is left out of it but is still summed by itself, 2 x 7.00 =
    // 14.00, or 140000. Adding it to the reported prices would give 750000.
    const formkit::FormTotals transferred = formkit::ComputeTotals(k3922Description, plan, false);
    EXPECT_EQ(transferred.totalReported, 610000);
    EXPECT_EQ(transferred.taxWithheld, 0);
    EXPECT_EQ(transferred.SumOf("SharePriceDetermined"), 140000);
}

// ---- The text import's first pass ---------------------------------------------------

std::vector<std::string> Line3921(std::vector<std::pair<std::size_t, std::string>> changes) {
    // A complete line that the first pass accepts; each case then spoils or empties single
    // columns. Columns are counted from 1, so {19, "100"} replaces fields[18], the share count. A
    // column beyond the line makes at() throw, so a wrong number in a case cannot go unnoticed.
    std::vector<std::string> fields = {"JANE DOE", "", "1 MAIN ST", "", "ALBANY", "NY", "12207", "", "", "",
                                       "SSN", "412345678", "DOE", "A1", "03/15/2020", "06/01/2024", "10.00",
                                       "25.00", "12.5", "", "", "", "", "", "", "C001"};
    for (auto& [column, text] : changes) fields.at(column - 1) = text;
    return fields;
}
std::vector<std::string> Line3922(std::vector<std::pair<std::size_t, std::string>> changes) {
    // The same scheme with the 3922's own order: the share count is column 20 and the transfer
    // date column 21, where a 3921 has its share count in column 19 and its last date in column
    // 16.
    std::vector<std::string> fields = {"JOHN ROE", "", "2 ELM ST", "", "TROY", "NY", "12180", "", "", "",
                                       "SSN", "512345679", "ROE", "", "01/03/2023", "06/28/2024", "10.00",
                                       "12.00", "8.50", "250.5", "07/01/2024", "7.00", "", "", "C001"};
    for (auto& [column, text] : changes) fields.at(column - 1) = text;
    return fields;
}

// Empty text is treated differently by kind: an empty date passes, an empty share count is
// refused. The eight-character case fails because "01/15/24" is cut into month "01", day "/1" and
// year "5/24", while the ten-character dates with the same slashes are accepted.
TEST(StockTextImportTest, TheFirstPassRefusesWhatDoesNotConvert) {
    // Built from the same string resource the refusal is compared with, so a new wording does not
    // break the test. The argument is the type as typed; the comparison of types minds the case,
    // since "SSN" passes and "ssn" does not.
    const std::string unknownType =
        platform::Format(datamodel::LoadStr(datamodel::kStrUnknownTinType), std::string("ssn"));
    const struct {
        const char* name;
        const formkit::TextImportLayout& layout;
        std::vector<std::string> fields;
        // No value means the line must be accepted.
        std::optional<std::string> refusal;
    } cases[] = {
        {"3921 whole line", k3921TextImport, Line3921({}), std::nullopt},
        {"3921 fractional and whole shares", k3921TextImport, Line3921({{19, "100"}}), std::nullopt},
        {"3921 empty dates", k3921TextImport, Line3921({{15, ""}, {16, ""}}), std::nullopt},
        {"3921 month 13", k3921TextImport, Line3921({{16, "13/45/2024"}}), "'13/45/2024' is not a valid date"},
        // Eight characters are cut as MMDDYYYY whatever they are.
        {"3921 a two-digit year in eight characters", k3921TextImport, Line3921({{15, "01/15/24"}}),
         "'01/15/24' is not a valid date"},
        {"3921 empty share count", k3921TextImport, Line3921({{19, ""}}),
         "'' is not a valid floating point value"},
        {"3921 letters in the share count", k3921TextImport, Line3921({{19, "12X"}}),
         "'12X' is not a valid floating point value"},
        {"3921 lower-case TIN type", k3921TextImport, Line3921({{11, "ssn"}}), unknownType},
        {"3922 whole line", k3922TextImport, Line3922({}), std::nullopt},
        {"3922 empty transfer date", k3922TextImport, Line3922({{21, ""}}), std::nullopt},
        {"3922 February 30", k3922TextImport, Line3922({{21, "02/30/2024"}}), "'02/30/2024' is not a valid date"},
        {"3922 a two-digit year in eight characters", k3922TextImport, Line3922({{21, "01/15/24"}}),
         "'01/15/24' is not a valid date"},
        {"3922 empty share count", k3922TextImport, Line3922({{20, ""}}), "'' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted lines are finished here; going on to the block below would report their normal
        // return as a failure.
        if (!c.refusal) {
            EXPECT_NO_THROW(formkit::CheckTextImportLine(c.layout, c.fields, 2));
            continue;
        }
        // Caught by hand because the message is compared as well as the type. An exception of
        // another type is not caught here and fails the test.
        try {
            formkit::CheckTextImportLine(c.layout, c.fields, 2);
            ADD_FAILURE() << "accepted";
        } catch (const datamodel::EBadImportData& refused) {
            EXPECT_EQ(refused.Message(), *c.refusal);
        }
    }
    // The layouts' widths: a 3921 line is no 3922 line.
    EXPECT_EQ(k3921TextImport.columns.size(), 26u);
    EXPECT_EQ(k3922TextImport.columns.size(), 25u);
    // The 26 fields of a 3921 line do not fit the 25 columns of a 3922, and a wrong width is
    // refused with EBadImportFile, not with the EBadImportData of a value that does not convert.
    EXPECT_THROW(formkit::CheckTextImportLine(k3922TextImport, Line3921({}), 1), datamodel::EBadImportFile);
    // Neither form rolls lines up.
    EXPECT_TRUE(k3921TextImport.rollup.keyField.empty());
    EXPECT_TRUE(k3922TextImport.rollup.keyField.empty());
}

} // namespace
} // namespace forms::stockoption
