// The text-import layouts of the 1099-A, 1099-C and 1099-S forms: a table
// of one column's text against the value it stores or the refusal it
// gives, and the refusals of a line as a whole (a short first line, a date
// later than the form's date box takes).
#include "datamodel/bad_import_errors.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"
#include "forms/acs/acs_descriptions.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace formkit {
namespace acs_text_import_test {
namespace {

using forms::acs::kADescription;
using forms::acs::kCDescription;
using forms::acs::kSDescription;

// A line of `form`'s layout: a recipient of client ACME, `column` (1-based)
// holding `text`, the form's date column 12/31/2024 unless it is the one,
// every amount 0.
std::vector<std::string> Line(const FormDescription& form, size_t column, std::string text) {
    std::vector<std::string> fields(form.files.textImport->columns.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (form.files.textImport->columns[i].kind == TextImportKind::Amount) fields[i] = "0";
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[5] = "NY";
    fields[6] = "10001";
    fields[10] = "SSN";
    fields[11] = "412345678";
    fields[14] = "12312024";
    fields.back() = "ACME";
    fields[column - 1] = std::move(text);
    return fields;
}

const TextImportColumn& ColumnOf(const FormDescription& form, size_t column) {
    return form.files.textImport->columns[column - 1];
}

TEST(AcsTextImportTest, DateAndCodeColumnsStoreOrRefuse) {
    const double december31 = platform::EncodeDate(2024, 12, 31);
    const struct {
        const char* name;
        const FormDescription& form;
        size_t column;
        const char* text;
        // The date read (dates), or what refuses: the message of bad data,
        // or the date too late.
        std::optional<double> date;
        const char* refusal;
    } cases[] = {
        {"six digits", kADescription, 15, "123124", december31, nullptr},
        {"eight digits", kADescription, 15, "12312024", december31, nullptr},
        {"slashes", kCDescription, 15, "12/31/2024", december31, nullptr},
        {"one-digit month and day", kSDescription, 15, "1/5/2024", platform::EncodeDate(2024, 1, 5), nullptr},
        {"the last day taken", kCDescription, 15, "12312025", platform::EncodeDate(2025, 12, 31), nullptr},
        {"ending 99 is 2099", kCDescription, 15, "123199", {}, "too late 12/31/2099 12/31/2025"},
        {"no such month", kADescription, 15, "13452024", {}, "Invalid date (13452024)"},
        {"empty 1099-A date", kADescription, 15, "", {}, "Invalid date ()"},
        {"empty 1099-C date", kCDescription, 15, "", {}, "Invalid date ()"},
        {"empty 1099-S date", kSDescription, 15, "", {}, nullptr},
        {"event code", kCDescription, 22, "H", {}, nullptr},
        {"lower-case event code", kCDescription, 22, "b", {}, nullptr},
        {"blank event code", kCDescription, 22, "", {}, nullptr},
        {"unknown event code", kCDescription, 22, "J", {}, "Invalid Event Code = J"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> line = Line(c.form, c.column, c.text);
        std::string refusal;
        try {
            CheckTextImportLine(*c.form.files.textImport, line, 2, {.TaxYear = 2024});
        } catch (const ETextImportDateTooLate& late) {
            refusal = "too late " + late.Date + " " + late.Latest;
        } catch (const datamodel::EBadImportData& bad) {
            refusal = bad.Message();
        }
        EXPECT_EQ(refusal, c.refusal != nullptr ? c.refusal : "");
        if (c.date) {
            EXPECT_EQ(ColumnOf(c.form, c.column).kind, TextImportKind::Date);
            EXPECT_EQ(TextImportDate(c.text), c.date);
        }
    }
}

// The layouts' widths: a line one column short is no file of the form.
TEST(AcsTextImportTest, EachLayoutHasItsColumnCount) {
    const struct {
        const FormDescription& form;
        size_t columns;
    } cases[] = {{kADescription, 23}, {kCDescription, 26}, {kSDescription, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        EXPECT_EQ(c.form.files.textImport->columns.size(), c.columns);
        std::vector<std::string> line = Line(c.form, 1, "JANE DOE");
        line.pop_back();
        EXPECT_THROW(CheckTextImportLine(*c.form.files.textImport, line, 1, {.TaxYear = 2024}),
                     datamodel::EBadImportFile);
    }
}

// The import pass stores what the check let through: the event code in
// upper case (the list shows no other), the date of six digits, and a
// 1099-S line without a date leaves the date the new return starts with.
class AcsTextImportPassTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT005Table(datamodel::kCurrentYearDatabaseName, "C001");
        datamodel::CreateT00STable(datamodel::kCurrentYearDatabaseName, "C001");
    }
    // Imports `lines` of `form` into `table`; a new return starts closing on
    // March 3, 2024 where it has that column.
    zod::TZODTable& Import(const FormDescription& form, const char* table, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = folder_.File(std::string(table) + ".TXT");
        qytest::WriteFileBytes(file, bytes);
        zod::TZODTable& target = Table(table);
        target.Open();
        TextImportHooks hooks;
        hooks.OnNewRecord = [](platform::TDataSet& row) {
            row.FieldByName("Id").SetAsString("C001");
            if (platform::TField* closing = row.FindField("Closing"))
                closing->SetAsDateTime(platform::EncodeDate(2024, 3, 3));
        };
        ImportTextReturns(file, target, *form.files.textImport, TextImportOptions{}, hooks);
        target.First();
        return target;
    }
    static std::string Csv(const std::vector<std::string>& fields) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
        return line;
    }
};

TEST_F(AcsTextImportPassTest, CodesAreStoredUpperCasedAndAnEmptyClosingDateLeavesTheNewReturns) {
    zod::TZODTable& debts = Import(kCDescription, "T005C001", {Csv(Line(kCDescription, 22, "b"))});
    EXPECT_EQ(debts.FieldByName("ECode").AsString(), "B");
    EXPECT_EQ(debts.FieldByName("Canceled").AsDateTime(), platform::EncodeDate(2024, 12, 31));
    zod::TZODTable& sales = Import(kSDescription, "T00SC001", {Csv(Line(kSDescription, 15, ""))});
    EXPECT_EQ(sales.FieldByName("Closing").AsDateTime(), platform::EncodeDate(2024, 3, 3));
}

} // namespace
} // namespace acs_text_import_test
} // namespace formkit
