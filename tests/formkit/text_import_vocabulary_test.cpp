// The vocabulary of text-import layouts beyond the 1099-MISC and 1099-NEC
// columns, on layouts of this test's own over the program's return tables:
// the date, whole-number, number, year-range and code-to-flags columns
// (their texts taken and refused, with the message a refused line shows),
// the layout check (the shapes it takes and the malformed ones it names),
// rollup by each key (TIN adds into a return, VIN leaves a duplicate out,
// none appends), and a detail import of covered individuals attached to
// their 1095-B returns by import id; a new return's correction and void
// columns cleared by the names the form gives those roles.
#include "formkit/files/text_import_layout_check.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"

#include "datamodel/bad_import_errors.h"
#include "datamodel/table_schema.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "platform/base/format.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace formkit {
namespace text_import_vocabulary_test {
namespace {

using enum TextImportKind;
using Texts = std::vector<std::string>;

// What CheckTextImportLine says of `text` in a layout of `column` alone:
// "" when it passes, else the refusal's message.
std::string Outcome(const TextImportColumn& column, const std::string& text, int32_t taxYear = 2024) {
    // The layout only views the caller's column through a span of length one, so the array of
    // fields must also hold exactly one text: columns and fields pair up by position. A lone
    // column like this would not satisfy TextImportLayoutFaults, which asks for a client column
    // too, and this helper does not call that check.
    const TextImportLayout layout{.columns = std::span(&column, 1)};
    const std::array<std::string, 1> fields{text};
    try {
        CheckTextImportLine(layout, fields, 2, TextImportContext{.TaxYear = taxYear});
        return "";
    } catch (const datamodel::EBadImportData& error) {
        // Only the refusal type becomes an outcome. Another kind of exception leaves the helper
        // and fails the test, so it can't pass for an expected message.
        return error.Message();
    }
}

// Shared by the two code columns below and by kLtcColumns. Each entry pairs a code in the file
// with the flag column it turns on: code 1 leaves PerDiem True and Reimbursed False.
constexpr std::array kCareCodes{TextImportCode{"1", "PerDiem"}, TextImportCode{"2", "Reimbursed"}};

// With neither a message nor the required flag, an empty text passes and a bad one gets the
// default wording, "Invalid date (023024)".
const TextImportColumn kDate{.field = "TransactionDate", .kind = Date};
// Being required turns an empty text into a refusal. The message receives the text as it stood in
// the file, so an empty one shows as "()".
const TextImportColumn kRequiredDate{
    .field = "Box1", .kind = Date, .required = true, .message = "Invalid Contribution Date (%s)"};
// Both ends are the tax year itself, so the window is a single year: for 2024, 12312024 passes,
// while 123123 and 01012025 are refused. A real date outside the window gets rangeMessage, which
// takes the text first and then the two years.
const TextImportColumn kDateOfTaxYear{.field = "OwnedFrom",
                                      .kind = Date,
                                      .rangeMessage = "Date occupied, %s, is not in the calendar year %d - %d.",
                                      .years = {TaxYearPlus(0), TaxYearPlus(0), true}};
const TextImportColumn kInteger{.field = "Shares", .kind = Integer};
const TextImportColumn kRequiredInteger{.field = "Shares", .kind = Integer, .required = true};
// A message of its own replaces the default one. Thousands separators are refused, so "1,000"
// fails while "1E3" passes.
const TextImportColumn kFloat{.field = "Receipts", .kind = Float, .message = "Emp. Cost (%s) is invalid."};
// The years are offsets from the tax year: 2024 gives 2014 to 2023, so the tax year itself is
// already too late. A text that is no number gets message, a number outside the range gets
// rangeMessage, and zeroPasses lets "0" through although it lies outside.
const TextImportColumn kTaxYear{.field = "Box3",
                                .kind = YearRange,
                                .message = "Cannot validate tax year: %s",
                                .rangeMessage = "Tax year \"%s\" is out of range %d - %d",
                                .years = {TaxYearPlus(-10), TaxYearPlus(-1), true},
                                .zeroPasses = true};
// The first year is fixed and only the last one moves with the tax year. Without zeroPasses a 0 is
// treated as an ordinary year and refused, here with the default range wording.
const TextImportColumn kYearCorrected{
    .field = "Year", .kind = YearRange, .years = {TextImportYear{1990}, TaxYearPlus(0), true}};
// No field is named because the codes themselves name the columns to fill. Without a message an
// unlisted code such as "7" passes.
const TextImportColumn kCareCode{.kind = CodeToFlags, .codes = kCareCodes};
// Giving a message is what makes an unlisted code a refusal. An empty text still passes, as the
// column is not required.
const TextImportColumn kCheckedCareCode{.kind = CodeToFlags, .message = "Invalid Event Code = %s", .codes = kCareCodes};

// Each case runs through Outcome with its default tax year 2024, and the ranges expected in the
// messages (2014 - 2023, 1990 - 2024) are worked out from that year. Changing the default means
// recomputing them.
TEST(TextImportKindsTest, EachKindTakesItsTextsAndRefusesOthersWithItsMessage) {
    struct Case {
        const TextImportColumn* column;
        std::string text;
        std::string outcome;
    };
    // The refused dates cover two different reasons: 023024 and 13012024 have the right number of
    // digits but name no day of the calendar, while 2024-01-31 is a real day in an order the
    // column doesn't read.
    const Case cases[] = {
        // Dates: six and eight digits, a date text, empty when not required.
        {&kDate, "013124", ""},
        {&kDate, "01312024", ""},
        {&kDate, "1/31/2024", ""},
        {&kDate, "", ""},
        {&kDate, "023024", "Invalid date (023024)"},
        {&kDate, "13012024", "Invalid date (13012024)"},
        {&kDate, "2024-01-31", "Invalid date (2024-01-31)"},
        {&kRequiredDate, "", "Invalid Contribution Date ()"},
        {&kRequiredDate, "X", "Invalid Contribution Date (X)"},
        {&kDateOfTaxYear, "12312024", ""},
        {&kDateOfTaxYear, "123123", "Date occupied, 123123, is not in the calendar year 2024 - 2024."},
        {&kDateOfTaxYear, "01012025", "Date occupied, 01012025, is not in the calendar year 2024 - 2024."},
        // Whole numbers.
        {&kInteger, "42", ""},
        {&kInteger, "-7", ""},
        {&kInteger, "", ""},
        {&kInteger, "4.5", "Invalid whole number (4.5)"},
        {&kInteger, "12x", "Invalid whole number (12x)"},
        {&kInteger, "$10", "Invalid whole number ($10)"},
        {&kRequiredInteger, "", "Invalid whole number ()"},
        // Numbers.
        {&kFloat, "0", ""},
        {&kFloat, "125.75", ""},
        {&kFloat, "1E3", ""},
        {&kFloat, "1,000", "Emp. Cost (1,000) is invalid."},
        {&kFloat, "abc", "Emp. Cost (abc) is invalid."},
        // Years from the tax year, 0 and empty passing.
        {&kTaxYear, "2014", ""},
        {&kTaxYear, "2023", ""},
        {&kTaxYear, "0", ""},
        {&kTaxYear, "", ""},
        {&kTaxYear, "2024", "Tax year \"2024\" is out of range 2014 - 2023"},
        {&kTaxYear, "2011", "Tax year \"2011\" is out of range 2014 - 2023"},
        {&kTaxYear, "20x3", "Cannot validate tax year: 20x3"},
        // A fixed first year, the tax year last, 0 not passing.
        {&kYearCorrected, "1990", ""},
        {&kYearCorrected, "2024", ""},
        {&kYearCorrected, "0", "Year 0 is out of range 1990 - 2024"},
        {&kYearCorrected, "2025", "Year 2025 is out of range 1990 - 2024"},
        // Codes: an unlisted one refused only with a message.
        {&kCareCode, "1", ""},
        {&kCareCode, "7", ""},
        {&kCareCode, "", ""},
        {&kCheckedCareCode, "2", ""},
        {&kCheckedCareCode, "", ""},
        {&kCheckedCareCode, "Z", "Invalid Event Code = Z"},
    };
    for (const Case& c : cases) {
        // The code columns have no field name, so their trace shows just the quoted text.
        SCOPED_TRACE(std::string(c.column->field) + " \"" + c.text + "\"");
        EXPECT_EQ(Outcome(*c.column, c.text), c.outcome);
    }
}

// Checks the two steps apart: TextImportDateText puts the slashes into a run of digits, and
// TextImportDate gives the day that results.
TEST(TextImportKindsTest, DatesOfSixAndEightDigitsAreReadAsMonthDayYear) {
    struct Case {
        std::string column;
        std::string text;
        int year;
        int month;
        int day;
    };
    // Six digits get "20" put before their last two, so 123199 is the end of 2099 and not of 1999;
    // a day of the last century needs all eight digits, as 07041999 does. Texts that already have
    // slashes come back unchanged.
    const Case cases[] = {
        {"070424", "07/04/2024", 2024, 7, 4},
        {"07041999", "07/04/1999", 1999, 7, 4},
        {"7/4/2023", "7/4/2023", 2023, 7, 4},
        {"1/5/1980", "1/5/1980", 1980, 1, 5},
        {"123199", "12/31/2099", 2099, 12, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(TextImportDateText(c.column), c.text);
        const std::optional<platform::TDateTime> date = TextImportDate(c.column);
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(*date, platform::EncodeDate(c.year, c.month, c.day));
    }
    // Seven digits fit neither length, so nothing is cut and no date can be read. The caller gets
    // an empty optional, not an exception.
    EXPECT_FALSE(TextImportDate("0704241").has_value());
}

// A column that cuts by length alone cuts any six or eight characters;
// any other Date column cuts only six or eight digits.
TEST(TextImportKindsTest, AColumnThatCutsByLengthCutsEveryDateOfSixOrEightCharacters) {
    // The two columns differ in this one switch, so differing results for the same text, such as
    // 01/15/24, come from the switch alone.
    constexpr TextImportColumn kByLength{.field = "Day", .kind = TextImportKind::Date, .cutsEveryEightCharacters = true};
    constexpr TextImportColumn kByDigits{.field = "Day", .kind = TextImportKind::Date};
    struct Case {
        const TextImportColumn* column;
        std::string text;
        std::string read;    // as the date format reads it
        std::string stored;  // "m/d/yyyy", or empty when no date
    };
    // Cutting by length counts slashes as characters. "01/15/24" has eight, so it splits into
    // "01", "/1" and "5/24" and becomes "01//1/5/24", which is no date. "1/5/24" has six and
    // becomes "1//5//2024" in the same way. "1/15/24" has seven, stays whole and reads as 2024.
    const Case cases[] = {
        {&kByLength, "011524", "01/15/2024", "1/15/2024"},
        {&kByLength, "01152024", "01/15/2024", "1/15/2024"},
        {&kByLength, "1/15/2024", "1/15/2024", "1/15/2024"},
        {&kByLength, "01/15/2024", "01/15/2024", "1/15/2024"},
        {&kByLength, "01/15/24", "01//1/5/24", ""},
        {&kByLength, "1/5/24", "1//5//2024", ""},
        {&kByLength, "1/15/24", "1/15/24", "1/15/2024"},
        {&kByDigits, "011524", "01/15/2024", "1/15/2024"},
        {&kByDigits, "01152024", "01/15/2024", "1/15/2024"},
        {&kByDigits, "01/15/24", "01/15/24", "1/15/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column == &kByLength ? "by length " : "by digits ") + c.text);
        EXPECT_EQ(TextImportDateText(*c.column, c.text), c.read);
        // The text to be stored must match the text that was read, even when it is no date.
        EXPECT_EQ(TextImportStoredDateText(*c.column, c.text), c.read);
        const std::optional<platform::TDateTime> date = TextImportDate(*c.column, c.text);
        // Stays empty when there is no date, which is how the cases write a refused text.
        // Otherwise the date is rebuilt from its numbers, so leading zeros disappear: 01/15/2024
        // is expected as 1/15/2024.
        std::string stored;
        if (date) {
            int year = 0;
            int month = 0;
            int day = 0;
            platform::DecodeDate(*date, year, month, day);
            stored = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
        }
        EXPECT_EQ(stored, c.stored);
    }
}

// ---- The layout check.

constexpr std::array kGoodReturnColumns{
    TextImportColumn{.field = "Name1"},
    TextImportColumn{.field = "TINType", .kind = TinType},
    TextImportColumn{.field = "TIN", .kind = Tin},
    TextImportColumn{.field = "Box3"},
    TextImportColumn{.kind = Client},
};
// Serves both as a good detail layout, when a master key on ImportID goes with it, and as a bad
// return layout, when none does: it has no client column, which only a return layout must have.
// The import test below reads LastName by its position, so the order of columns matters there.
constexpr std::array kDetailColumns{
    TextImportColumn{.field = "ImportID"},
    TextImportColumn{.field = "FirstName"},
    TextImportColumn{.field = "LastName"},
    TextImportColumn{.field = "TIN", .kind = Tin},
    TextImportColumn{.field = "BirthDate", .kind = Date},
    TextImportColumn{.field = "Jan", .kind = Flag},
    TextImportColumn{.field = "Feb", .kind = Flag},
};
// Earns two faults, one for the client column at position 2 that another follows, and one for the
// layout as a whole.
constexpr std::array kTwoClients{TextImportColumn{.field = "TIN", .kind = Tin}, TextImportColumn{.kind = Client},
                                 TextImportColumn{.kind = Client}};
constexpr std::array kClientNotLast{TextImportColumn{.kind = Client}, TextImportColumn{.field = "TIN", .kind = Tin}};
// The limit is on the kind and not on the field: TIN and InsTIN are different fields, yet the
// layout has one TIN column too many.
constexpr std::array kTwoTins{TextImportColumn{.field = "TIN", .kind = Tin},
                              TextImportColumn{.field = "InsTIN", .kind = Tin}, TextImportColumn{.kind = Client}};
// One missing column gives two faults here, because the TIN type needs a TIN beside it and a
// return layout needs one in any case.
constexpr std::array kTypeWithoutTin{TextImportColumn{.field = "TINType", .kind = TinType},
                                     TextImportColumn{.kind = Client}};
constexpr std::array kFieldTwice{TextImportColumn{.field = "TIN", .kind = Tin}, TextImportColumn{.field = "Name1"},
                                 TextImportColumn{.field = "Name1"}, TextImportColumn{.kind = Client}};
// An amount has to be stored somewhere, so it needs a field. The client column after it has none
// either and is not reported.
constexpr std::array kNoField{TextImportColumn{.field = "TIN", .kind = Tin}, TextImportColumn{.kind = Amount},
                              TextImportColumn{.kind = Client}};
// The element type and the size are spelled out because they can't be deduced from an empty list.
constexpr std::array<TextImportCode, 0> kNoCodes{};
constexpr std::array kSameCodeTwice{TextImportCode{"1", "PerDiem"}, TextImportCode{"1", "Reimbursed"}};
constexpr std::array kBadCodes{TextImportColumn{.field = "TIN", .kind = Tin},
                               TextImportColumn{.kind = CodeToFlags, .codes = kNoCodes},
                               TextImportColumn{.kind = CodeToFlags, .codes = kSameCodeTwice},
                               TextImportColumn{.kind = Client}};
// Columns 2 to 4 each break one rule: a year range with no years, a range whose first year (offset
// 0) comes after its last (offset -1) whatever the tax year, and required on a plain text column.
constexpr std::array kBadYears{
    TextImportColumn{.field = "TIN", .kind = Tin},
    TextImportColumn{.field = "Box3", .kind = YearRange},
    TextImportColumn{.field = "Year", .kind = YearRange, .years = {TaxYearPlus(0), TaxYearPlus(-1), true}},
    TextImportColumn{.field = "Name1", .required = true}, TextImportColumn{.kind = Client}};
// Names the field that ties a detail row to its return: the import fills RGuid of the detail row
// from RGuid of the return it finds.
constexpr std::array kLinks{TextImportLink{"RGuid", "RGuid"}};

// The expected faults are compared as a whole list, so their order counts too: those of single
// columns come first, numbered from 1, then those of the layout. A fault reported in addition
// fails the case just as a missing one does.
TEST(TextImportLayoutCheckTest, TakesTheNewShapesAndNamesWhatIsMalformed) {
    struct Case {
        std::string name;
        TextImportLayout layout;
        Texts faults;
    };
    // The braces fill a layout in the order columns, rollup, master. An empty pair in the middle
    // therefore means no rollup, and is needed to reach the master. A layout without columns gives
    // just that one fault, not also the missing TIN and client.
    const Case cases[] = {
        {"returns rolled up by TIN", {kGoodReturnColumns, kTextImportRollupByTin}, {}},
        {"returns without rollup", {kGoodReturnColumns}, {}},
        {"returns with duplicates by VIN left out",
         {kGoodReturnColumns, {.keyField = "Box3", .index = "IX_VIN", .onMatch = TextImportMatch::Skip}},
         {}},
        {"detail rows without TIN type or client",
         {kDetailColumns, {}, {.keyField = "ImportID", .index = "IX_IMPORTID", .links = kLinks}},
         {}},
        {"no columns", {}, {"no columns"}},
        {"two client columns", {kTwoClients}, {"column 2: the client column is not the last", "more than one client column"}},
        {"client column first", {kClientNotLast}, {"column 1: the client column is not the last"}},
        {"two TIN columns", {kTwoTins}, {"more than one TIN column"}},
        {"TIN type without TIN", {kTypeWithoutTin}, {"a TIN type column without a TIN column", "no TIN column"}},
        {"a field filled twice", {kFieldTwice}, {"column 3: field Name1 filled twice"}},
        {"a stored column without field", {kNoField}, {"column 2: no field"}},
        {"codes", {kBadCodes}, {"column 2: a code column without codes", "column 3: code \"1\" twice"}},
        {"years and required",
         {kBadYears},
         {"column 2: a year range without its years", "column 3: the first year is after the last",
          "column 4: required on a kind that is never empty"}},
        {"rollup by a key no column fills",
         {kGoodReturnColumns, {.keyField = "Box3x", .index = "IX_VIN"}},
         {"rollup key Box3x filled by no column"}},
        {"rollup without its index", {kGoodReturnColumns, {.keyField = "TIN"}}, {"rollup key without its index"}},
        {"returns without a client column", {kDetailColumns}, {"no client column"}},
        {"detail key no column fills",
         {kDetailColumns, {}, {.keyField = "RGuid", .index = "IX_GUID"}},
         {"master key RGuid filled by no column"}},
        {"detail with rollup",
         {kDetailColumns, kTextImportRollupByTin, {.keyField = "ImportID", .index = "IX_IMPORTID"}},
         {"a detail layout with a rollup"}},
        {"links without master", {kGoodReturnColumns, {}, {.links = kLinks}}, {"links without a master key"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextImportLayoutFaults(c.layout), c.faults);
    }
}

// ---- The import pass on real tables.

constexpr std::array kCapColumns{
    TextImportColumn{.field = "Name1"},
    TextImportColumn{.field = "TINType", .kind = TinType},
    TextImportColumn{.field = "TIN", .kind = Tin},
    TextImportColumn{.field = "TransactionDate", .kind = Date},
    TextImportColumn{.field = "Shares", .kind = Integer},
    TextImportColumn{.field = "Receipts", .kind = Float},
    TextImportColumn{.field = "Classes"},
    TextImportColumn{.kind = Client},
};
// The code column sits between TIN and Box1, so in a line such as "ANN,SSN,111223333,1,1,C" the
// first 1 is the care code and the second the amount.
constexpr std::array kLtcColumns{
    TextImportColumn{.field = "Name1"},
    TextImportColumn{.field = "TINType", .kind = TinType},
    TextImportColumn{.field = "TIN", .kind = Tin},
    TextImportColumn{.kind = CodeToFlags, .codes = kCareCodes},
    TextImportColumn{.field = "Box1", .kind = Amount},
    TextImportColumn{.kind = Client},
};
constexpr std::array kGColumns{
    TextImportColumn{.field = "Name1"},
    TextImportColumn{.field = "TINType", .kind = TinType},
    TextImportColumn{.field = "TIN", .kind = Tin},
    TextImportColumn{.field = "Box2", .kind = Amount},
    TextImportColumn{.field = "Box3",
                     .kind = YearRange,
                     .years = {TaxYearPlus(-10), TaxYearPlus(-1), true},
                     .zeroPasses = true},
    TextImportColumn{.kind = Client},
};
// Box3 holds the VIN as plain text and is the key of kByVin; Box4c is the amount that a rollup by
// TIN adds up. Both rollups can be tried on the same columns for that reason.
constexpr std::array kVehicleColumns{
    TextImportColumn{.field = "Name1"},
    TextImportColumn{.field = "TINType", .kind = TinType},
    TextImportColumn{.field = "TIN", .kind = Tin},
    TextImportColumn{.field = "Box3"},
    TextImportColumn{.field = "Box4c", .kind = Amount},
    TextImportColumn{.kind = Client},
};
// On a match the line is dropped and counted as a duplicate; nothing is added to the return on
// file. The key field has to be one that a column of the layout fills, or the layout check names
// it.
constexpr TextImportRollup kByVin{.keyField = "Box3", .index = "IX_VIN", .onMatch = TextImportMatch::Skip};

const TextImportLayout kCapLayout{.columns = kCapColumns, .rollup = kTextImportRollupByTin};
const TextImportLayout kLtcLayout{.columns = kLtcColumns};
const TextImportLayout kGLayout{.columns = kGColumns};

class TextImportVocabularyPassTest : public datamodel::testing::YearDatabaseTest {
protected:
    // Creates and opens the table named by prefix and client, for instance T00XC1. Creation is
    // expected to succeed, so a test that wants several empty tables of one form passes a
    // different client for each.
    zod::TZODTable& ReturnTable(const std::string& prefix, const std::string& client = "ACME") {
        const datamodel::TableSchema* schema = datamodel::FindTableSchema(prefix);
        EXPECT_NE(schema, nullptr) << prefix;
        EXPECT_TRUE(datamodel::CreateTableFromSchema(*schema, DatabaseName(), client));
        zod::TZODTable& table = Table(prefix + client);
        table.Open();
        return table;
    }
    std::string File(const Texts& lines) {
        // Every line, the last included, ends in CR LF. The counter in the name keeps a later file
        // of the same test from overwriting an earlier one.
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = folder_.File("IMPORT" + std::to_string(++files_) + ".TXT");
        qytest::WriteFileBytes(file, bytes);
        return file;
    }
    // A field's value as text; a date as YYYY-MM-DD.
    static std::string Value(const platform::TField& field) {
        // A date without a value takes this way out as well and gives an empty text, so it is
        // never decoded.
        if (field.DataType() != platform::ftDate || field.IsNull()) return field.AsString();
        int year = 0;
        int month = 0;
        int day = 0;
        platform::DecodeDate(field.AsDateTime(), year, month, day);
        return platform::Format("%.4d-%.2d-%.2d", year, month, day);
    }
    // Every row of `table` in its default order: the named fields joined by
    // "|".
    static Texts Rows(zod::TZODTable& table, const Texts& fields) {
        Texts rows;
        table.SetIndexName("");
        for (table.First(); !table.Eof(); table.Next()) {
            std::string row;
            // The separator is left out while the row is still empty, so the first field named
            // must be one that has a value in each row, such as Name1 or RGuid. Later fields may
            // be empty: BOB without a year gives "BOB|".
            for (const std::string& field : fields) row += (row.empty() ? "" : "|") + Value(table.FieldByName(field));
            rows.push_back(row);
        }
        return rows;
    }

    int files_ = 0;
};

// A new return starts with the form's correction and void roles cleared,
// by their names; a role the form lacks leaves its column as it was (empty).
TEST_F(TextImportVocabularyPassTest, NewReturnsClearTheRolesTheFormNames) {
    struct Case {
        const char* name;
        RoleColumns roles;
        Texts flags; // CorrectedG, CorrectedC, Void, Printed
    };
    // An empty text and "False" are different results: the first is a column never written, the
    // second one that was cleared. The last case points the void role at Printed, which shows that
    // the name given decides and not the column called Void.
    const Case cases[] = {
        {"1099 roles",
         {.correctedG = "CorrectedG", .correctedC = "CorrectedC", .voided = "Void"},
         {"False", "False", "False", ""}},
        {"no roles", {}, {"", "", "", ""}},
        {"void named otherwise", {.voided = "Printed"}, {"", "", "", "False"}},
    };
    int client = 0;
    for (const Case& c : cases) {
        // Each case gets a table of its own (ROLE1, ROLE2, ROLE3), so the one row in it was
        // written with that case's roles.
        zod::TZODTable& cap = ReturnTable("T00P", "ROLE" + std::to_string(++client));
        TextImportOptions options;
        options.Roles = c.roles;
        ImportTextReturns(File({"ANN,SSN,111223333,070424,125,2500.5,A,C"}), cap, kCapLayout, options, {});
        cap.Last();
        // Collected in the order of Case::flags; the two lists must be changed together.
        Texts flags;
        for (const char* field : {"CorrectedG", "CorrectedC", "Void", "Printed"})
            flags.push_back(Value(cap.FieldByName(field)));
        EXPECT_EQ(flags, c.flags) << c.name;
    }
}

TEST_F(TextImportVocabularyPassTest, NewKindsStoreTheirValuesAndEmptyOnesLeaveTheField) {
    zod::TZODTable& cap = ReturnTable("T00P");
    // BOB's line has nothing between the commas for date, shares and receipts. He must still be
    // inserted, with those three fields left empty and not set to zero.
    const TextImportCounts capCounts = ImportTextReturns(
        File({"ANN,SSN,111223333,070424,125,2500.5,A,C", "BOB,SSN,222334444,,,,B,C"}), cap, kCapLayout, {}, {});
    EXPECT_EQ(capCounts, (TextImportCounts{.Inserted = 2}));
    EXPECT_EQ(Rows(cap, {"Name1", "TransactionDate", "Shares", "Receipts", "Classes"}),
              (Texts{"ANN|2024-07-04|125|2500.5|A", "BOB||||B"}));

    zod::TZODTable& ltc = ReturnTable("T00T");
    // Code 9 is not in the list and the column has no message, so CAL is taken with both flags
    // False. The flags a line doesn't choose are written as False too, not left empty.
    ImportTextReturns(File({"ANN,SSN,111223333,1,1,C", "BOB,SSN,222334444,2,1,C", "CAL,SSN,333445555,9,1,C"}), ltc,
                      kLtcLayout, {}, {});
    EXPECT_EQ(Rows(ltc, {"Name1", "PerDiem", "Reimbursed"}),
              (Texts{"ANN|True|False", "BOB|False|True", "CAL|False|False"}));

    zod::TZODTable& g = ReturnTable("T00F");
    ImportTextReturns(File({"ANN,SSN,111223333,10,2022,C", "BOB,SSN,222334444,10,,C"}), g, kGLayout, {}, {});
    EXPECT_EQ(Rows(g, {"Name1", "Box3"}), (Texts{"ANN|2022", "BOB|"}));
}

TEST_F(TextImportVocabularyPassTest, RollupMeetsTheReturnOfTheLayoutsKey) {
    // The lines are chosen to meet on one key at a time: ANN TOO has ANN's TIN, written with
    // dashes, BOB has her VIN in small letters, and CAL and DAN both have no VIN at all.
    const Texts lines = {"ANN,SSN,111223333,VIN1,100,C", "ANN TOO,SSN,111-22-3333,VIN2,50,C",
                         "BOB,SSN,222334444,vin1,70,C", "CAL,SSN,333445555,,20,C", "DAN,SSN,444556666,,30,C"};
    struct Case {
        std::string name;
        TextImportRollup rollup;
        bool rollupChosen;
        TextImportCounts counts;
        Texts rows;
    };
    // By TIN, ANN TOO's 50 goes into ANN's 100 to make 150, while name and VIN stay those of the
    // first line. By VIN, BOB's vin1 meets VIN1 regardless of case and is left out, but the two
    // empty VINs don't count as equal. In each case the counts add up to the five lines.
    const Case cases[] = {
        {"by TIN: amounts added into the first return of the TIN",
         kTextImportRollupByTin,
         true,
         {.Inserted = 4, .RolledUp = 1},
         {"ANN|VIN1|150", "BOB|vin1|70", "CAL||20", "DAN||30"}},
        {"by VIN: a vehicle on file leaves the line out; no VIN, always in",
         kByVin,
         true,
         {.Inserted = 4, .Duplicates = 1},
         {"ANN|VIN1|100", "ANN TOO|VIN2|50", "CAL||20", "DAN||30"}},
        {"by TIN, append chosen",
         kTextImportRollupByTin,
         false,
         {.Inserted = 5},
         {"ANN|VIN1|100", "ANN TOO|VIN2|50", "BOB|vin1|70", "CAL||20", "DAN||30"}},
        {"none: every line appended though rollup is chosen",
         {},
         true,
         {.Inserted = 5},
         {"ANN|VIN1|100", "ANN TOO|VIN2|50", "BOB|vin1|70", "CAL||20", "DAN||30"}},
    };
    int client = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zod::TZODTable& vehicles = ReturnTable("T00X", "C" + std::to_string(++client));
        const TextImportLayout layout{.columns = kVehicleColumns, .rollup = c.rollup};
        // Stops the test at a malformed layout, whose wrong counts and rows would otherwise hide
        // the real cause.
        ASSERT_EQ(TextImportLayoutFaults(layout), Texts{});
        TextImportOptions options;
        // Rollup takes both a key in the layout and this choice. The third case has only the key
        // and the fourth only the choice, and both append all five lines.
        options.Rollup = c.rollupChosen;
        EXPECT_EQ(ImportTextReturns(File(lines), vehicles, layout, options, {}), c.counts);
        EXPECT_EQ(Rows(vehicles, {"Name1", "Box3", "Box4c"}), c.rows);
        vehicles.Close();
    }
}

TEST_F(TextImportVocabularyPassTest, DetailLinesJoinTheReturnTheirImportIdNames) {
    zod::TZODTable& returns = ReturnTable("T5BM");
    // The returns must be posted before the import, since detail lines are attached to returns
    // already in the table.
    for (const auto& [importId, guid] : {std::pair{"R-1", "{G1}"}, std::pair{"R-2", "{G2}"}}) {
        returns.Insert();
        returns.FieldByName("ImportID").SetAsString(importId);
        returns.FieldByName("RGuid").SetAsString(guid);
        returns.Post();
    }
    zod::TZODTable& covered = ReturnTable("T5BD");
    const TextImportLayout layout{.columns = kDetailColumns,
                                  .master = {.keyField = "ImportID", .index = "IX_IMPORTID", .links = kLinks}};
    ASSERT_EQ(TextImportLayoutFaults(layout), Texts{});
    Texts unattached;
    TextImportHooks hooks;
    // Called for a line whose return is not found, with the import id and all the fields of the
    // line; index 2 is LastName in kDetailColumns. The key is copied into a string before it is
    // kept.
    hooks.Unattached = [&unattached](std::string_view key, const std::vector<std::string>& fields) {
        unattached.push_back(std::string(key) + ":" + fields[2]);
    };
    // Of five lines three find a return. "r-2" meets R-2 regardless of case but is stored as
    // typed. R-9 names no return and DEE has no id, so neither is inserted; both go to the hook,
    // in file order.
    const TextImportCounts counts =
        ImportTextDetails(File({"r-2,AMY,ROE,123-45-6789,02142010,X,", "R-1,BEN,POE,,1/5/1980,,X",
                                "R-9,CAT,LOE,,,X,", ",DEE,MOE,,,X,", "R-2,EVE,ROE,987654321,,X,X"}),
                          returns, covered, layout, {}, hooks);
    EXPECT_EQ(counts, (TextImportCounts{.Inserted = 3, .Unattached = 2}));
    EXPECT_EQ(unattached, (Texts{"R-9:LOE", ":MOE"}));
    // No column of the file carries RGuid, so {G1} and {G2} can only have come over the link. The
    // rows also show the dashes gone from AMY's TIN, both ways of writing a date, and X read as
    // True where an empty flag is False.
    EXPECT_EQ(Rows(covered, {"RGuid", "ImportID", "FirstName", "TIN", "BirthDate", "Jan", "Feb"}),
              (Texts{"{G2}|r-2|AMY|123456789|2010-02-14|True|False", "{G1}|R-1|BEN||1980-01-05|False|True",
                     "{G2}|R-2|EVE|987654321||True|True"}));
}

TEST_F(TextImportVocabularyPassTest, TheCheckingPassRefusesABadDateWithItsLineNumber) {
    const std::string file = File({"ANN,SSN,111223333,070424,1,1,A,C", "BOB,SSN,222334444,023124,1,1,A,C",
                                   "CAL,SSN,333445555,x,1,1,A,C"});
    // Declared outside the try block because its count is read after the exception has ended the
    // check.
    TextImportCheck check;
    try {
        CheckTextImportFile(file, kCapLayout, "C", check, {.TaxYear = 2024});
        // Reached only when nothing was thrown; without it a file that wrongly passed would skip
        // the message comparison unnoticed.
        ADD_FAILURE() << "the file passed";
    } catch (const datamodel::EBadImportData& error) {
        EXPECT_EQ(error.Message(), "Invalid date (023124)");
    }
    // The refused line is counted too, so the count left behind is the number of the line at
    // fault: 2, not 1 and not 3.
    EXPECT_EQ(check.Lines, 2u);
}

} // namespace
} // namespace text_import_vocabulary_test
} // namespace formkit
