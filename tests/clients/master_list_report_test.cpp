// Tests of the recipient and employee master reports over a real year
// database: the address block of each layout for each kind of payee and
// employee, the employee's name line, the taxpayer ids with and without
// truncation, the page header's subtitle by the table's index, the total,
// and the rendered PDF read back with pdftotext -bbox.
#include "clients/reports/employee_master_report.h"
#include "clients/reports/recipient_master_report.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "report/page_renderer.h"
#include "report/report_printer.h"
#include "tests/clients/master_list_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace clients::testing {
namespace master_list_report_test {
namespace {

// Layout numbers handed to SetLayout, from least to most detail. For kEmployee below they give
// one, three and four printed rows: the name line alone, then street and city added, then also the
// second street line.
constexpr int kSimple = 0;
constexpr int kStandard = 1;
constexpr int kComplete = 2;

// Turns a master report into plain row texts, so that a whole printout can be compared with string
// literals. The reports read the tables of dm_, so a test fills those and chooses their index
// before it prints.
class MasterListReportTest : public MasterListTest {
protected:
    // Runs the report to the end and joins the cells of a row with " | ". The fixed clock makes
    // the date and time in the page header equal to kDate and kTime on every run. An empty master
    // must also end as Finished; it then yields no rows.
    std::vector<std::string> Printed(MasterListReport& report) {
        std::unique_ptr<report::ReportPrinter> printer = report.MakePrinter(FixedClock());
        printer->GenerateAll();
        EXPECT_EQ(printer->Status(), report::ReportStatus::Finished);
        return RowTexts(PrintedRows(printer->Pages()));
    }

    // The rows of the only record: those between the column header and the
    // summary.
    std::vector<std::string> RecordRows(MasterListReport& report) {
        // Three rows come first (date with title and page, subtitle, column captions) and the
        // total comes last. With four rows the range is empty; with fewer, begin + 3 would pass
        // end - 1, so the rows go back unchanged and show up in the failed comparison. The cut
        // fits a single page only, because a second page would bring its own header rows.
        std::vector<std::string> rows = Printed(report);
        if (rows.size() < 4) return rows;
        return std::vector<std::string>(rows.begin() + 3, rows.end() - 1);
    }
};

// The blanks around the name and its mixed case are deliberate: the expected text is "ANN LEE", so
// both trimming and upper-casing are covered. The e-mail address is expected exactly as stored.
const MasterRow kPayee = {{"TIN", "123456789"},  {"TINType", "SSN"},      {"Name1", "  Ann Lee  "},
                          {"Street", "1 Main St"}, {"City", "Erie"},       {"State", "PA"},
                          {"Zip", "16501"},        {"Email", "ann@example.com"}};

// Takes the row by value, so the shared constants stay as they are. A change overwrites or adds a
// column but can't remove one; a test that wants a column blank passes an empty string, as the
// case without e-mail and street does.
MasterRow With(MasterRow row, const MasterRow& changes) {
    for (const auto& [column, value] : changes) row[column] = value;
    return row;
}

TEST_F(MasterListReportTest, RecipientAddressBlockByLayout) {
    struct Case {
        const char* Name;
        MasterRow Row;
        int Layout;
        std::vector<std::string> Rows;
    };
    // With a second name the standard layout still prints three lines: the second name takes a
    // line and the city line drops out. The zip extension shows in the complete layout only, as
    // 16501-1234.
    const MasterRow twoNames = With(kPayee, {{"Name2", "c/o First Bank"}, {"Street2", "Suite 5"}, {"ZipExt", "1234"}});
    // City, State and Zip are still filled from kPayee, so the expected rows also prove that "ERIE
    // PA 16501" is left out for a foreign payee.
    const MasterRow foreign = With(kPayee, {{"Foreign", "True"}, {"Street3", "Toronto ON M5X 1A9"}});
    const Case cases[] = {
        {"simple keeps the name", kPayee, kSimple, {"ANN LEE | 123-45-6789 | ann@example.com"}},
        {"standard: name, street, city", kPayee, kStandard,
         {"ANN LEE | 123-45-6789 | ann@example.com", "1 MAIN ST", "ERIE PA 16501"}},
        {"standard with a second name: two names and the street", twoNames, kStandard,
         {"ANN LEE | 123-45-6789 | ann@example.com", "C/O FIRST BANK", "1 MAIN ST"}},
        {"complete: every line", twoNames, kComplete,
         {"ANN LEE | 123-45-6789 | ann@example.com", "C/O FIRST BANK", "1 MAIN ST", "SUITE 5",
          "ERIE PA 16501-1234"}},
        {"foreign: street 3 for the city line", foreign, kComplete,
         {"ANN LEE | 123-45-6789 | ann@example.com", "1 MAIN ST", "TORONTO ON M5X 1A9"}},
        {"no e-mail, no street", With(kPayee, {{"Email", ""}, {"Street", ""}}), kComplete,
         {"ANN LEE | 123-45-6789", "ERIE PA 16501"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        zod::TZODTable& recipients = dm_->Recipient();
        // The fixture builds the database once per test, not once per case, so the previous case's
        // row has to go first; RecordRows expects a single record. First puts the cursor on a row
        // before each Delete.
        while (!recipients.IsEmpty()) {
            recipients.First();
            recipients.Delete();
        }
        AddMasterRow(recipients, c.Row);
        TrptRecipientMaster report(*dm_);
        report.SetLayout(c.Layout);
        EXPECT_EQ(RecordRows(report), c.Rows);
    }
}

// "Diaz " and " Bo" carry stray blanks that must not reach the name line, which is expected as
// "DIAZ, BO". There is no Email column, so the printed line ends with the taxpayer id.
const MasterRow kEmployee = {{"TIN", "987654321"}, {"TINType", "SSN"},   {"LastName", "Diaz "}, {"FirstName", " Bo"},
                             {"Street", "2 Oak"},    {"Street2", "Apt 4"}, {"City", "York"},      {"State", "PA"},
                             {"Zip", "17401"}};

TEST_F(MasterListReportTest, EmployeeNameAndAddressBlockByLayout) {
    // The foreign employee holds only the code MX. The complete layout prints the country's name,
    // MEXICO, so this row has to be there before the reports run.
    AddCountry("MX", "Mexico");
    dm_->Country().Close();
    dm_->Country().Open();
    struct Case {
        const char* Name;
        MasterRow Row;
        int Layout;
        std::vector<std::string> Rows;
    };
    // State PA and Zip 17401 remain set from kEmployee. The expected "MONTERREY NL 64000"
    // therefore shows that the foreign state and postal code replace them rather than being added.
    const MasterRow foreign = With(kEmployee, {{"Foreign", "True"},
                                               {"City", "Monterrey"},
                                               {"ForeignState", "NL"},
                                               {"ForeignPostalCode", "64000"},
                                               {"CountryCode", "MX"}});
    // The texts are compared exactly, blanks included. A missing middle initial leaves its
    // separating blank in place, so "BO" and "III" stand two blanks apart, while "BO Q JR" has
    // single ones.
    const Case cases[] = {
        {"no middle initial, no suffix", kEmployee, kSimple, {"DIAZ, BO | 987-65-4321"}},
        {"middle initial and suffix", With(kEmployee, {{"MiddleInitial", "Q"}, {"Suffix", "JR"}}), kSimple,
         {"DIAZ, BO Q JR | 987-65-4321"}},
        {"suffix without middle initial: two blanks", With(kEmployee, {{"Suffix", "III"}}), kSimple,
         {"DIAZ, BO  III | 987-65-4321"}},
        {"standard leaves street 2 out", kEmployee, kStandard, {"DIAZ, BO | 987-65-4321", "2 OAK", "YORK PA 17401"}},
        {"complete", kEmployee, kComplete, {"DIAZ, BO | 987-65-4321", "2 OAK", "APT 4", "YORK PA 17401"}},
        {"foreign, complete: the country last", foreign, kComplete,
         {"DIAZ, BO | 987-65-4321", "2 OAK", "APT 4", "MONTERREY NL 64000", "MEXICO"}},
        {"foreign, standard: no country", foreign, kStandard,
         {"DIAZ, BO | 987-65-4321", "2 OAK", "MONTERREY NL 64000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        zod::TZODTable& employees = dm_->Employee();
        // Leaves the table empty for this case's row, as in the recipient test.
        while (!employees.IsEmpty()) {
            employees.First();
            employees.Delete();
        }
        AddMasterRow(employees, c.Row);
        TrptEmployeeMaster report(*dm_);
        report.SetLayout(c.Layout);
        EXPECT_EQ(RecordRows(report), c.Rows);
    }
}

TEST_F(MasterListReportTest, TaxpayerIdsWithAndWithoutTruncation) {
    struct Case {
        const char* Type;
        const char* Tin;
        bool Truncate;
        const char* Printed;
    };
    // The type, not the digits, decides the grouping: an SSN is split 3-2-4 and an EIN 2-7.
    // Truncation keeps the last four digits and the dashes, so 987654321 as an EIN becomes
    // XX-XXX4321.
    const Case cases[] = {
        {"SSN", "123456789", false, "123-45-6789"},
        {"SSN", "123456789", true, "XXX-XX-6789"},
        {"EIN", "987654321", false, "98-7654321"},
        {"EIN", "987654321", true, "XX-XXX4321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + (c.Truncate ? " truncated" : ""));
        zod::TZODTable& recipients = dm_->Recipient();
        while (!recipients.IsEmpty()) {
            recipients.First();
            recipients.Delete();
        }
        AddMasterRow(recipients, With(kPayee, {{"TINType", c.Type}, {"TIN", c.Tin}}));
        TrptRecipientMaster report(*dm_);
        report.SetLayout(kSimple);
        report.SetTruncateTINs(c.Truncate);
        EXPECT_EQ(RecordRows(report), std::vector<std::string>{"ANN LEE | " + std::string(c.Printed) + " | ann@example.com"});
    }
}

TEST_F(MasterListReportTest, HeaderSubtitleOrderAndTotalFollowTheIndex) {
    // Zulu, Mike, alpha is an order that none of the indexes below should give, so a report that
    // ignored the index would fail. The lower-case "alpha" must still sort first by name, although
    // plain byte order would put it after "Zulu".
    AddMasterRow(dm_->Recipient(), {{"TIN", "300000000"}, {"Name1", "Zulu"}, {"Zip", "10001"}});
    AddMasterRow(dm_->Recipient(), {{"TIN", "100000000"}, {"Name1", "Mike"}, {"Zip", "90001"}});
    AddMasterRow(dm_->Recipient(), {{"TIN", "200000000"}, {"Name1", "alpha"}, {"Zip", "50001"}});
    struct Case {
        const char* Index;
        const char* Subtitle;
        std::vector<std::string> Names;
    };
    // An index without a subtitle of its own gets the general text "Sorting Preference". Its empty
    // name list means that the order of the records is not checked for that case.
    const Case cases[] = {
        {"IX_NAME1", "Sorted Alphabetically", {"ALPHA", "MIKE", "ZULU"}},
        {"RECIPIENT", "Sorted by Taxpayer ID", {"MIKE", "ALPHA", "ZULU"}},
        {"IX_ZIP", "Sorted by Zip Code", {"ZULU", "ALPHA", "MIKE"}},
        {"IX_NAMECONTROL", "Sorting Preference", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        // The index is set on the table itself, and the report picks up both the record order and
        // the subtitle from it.
        dm_->Recipient().SetIndexName(c.Index);
        TrptRecipientMaster report(*dm_);
        report.SetLayout(kSimple);
        const std::vector<std::string> rows = Printed(report);
        // Three header rows, three records and the total make seven. The assertion stops the test
        // before the fixed positions below are read from a shorter list.
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_EQ(rows[0], std::string(kDate) + " " + kTime + " | Quillory Recipient Master | Page 1");
        EXPECT_EQ(rows[1], c.Subtitle);
        EXPECT_EQ(rows[2], "Recipient's Name and Address | Taxpayer ID | Email Address");
        if (!c.Names.empty()) {
            const std::vector<std::string> names(rows.begin() + 3, rows.end() - 1);
            std::vector<std::string> expected;
            for (const std::string& name : c.Names) {
                // These rows have no TINType, so the nine digits are expected without dashes, and
                // with no e-mail there is no third cell.
                const char* tin = name == "ZULU" ? "300000000" : name == "MIKE" ? "100000000" : "200000000";
                expected.push_back(name + " | " + tin);
            }
            EXPECT_EQ(names, expected);
        }
        EXPECT_EQ(rows.back(), "Total Recipients Recorded: | 3");
    }
    // The employee master's own texts.
    AddMasterRow(dm_->Employee(), kEmployee);
    AddMasterRow(dm_->Employee(), With(kEmployee, {{"TIN", "111111111"}, {"LastName", "Able"}}));
    const std::pair<const char*, const char*> employeeIndexes[] = {
        {"IX_NAME", "Sorted Alphabetically"}, {"EMPLOYEE", "Sorted by Social Security Number"}};
    for (const auto& [index, subtitle] : employeeIndexes) {
        SCOPED_TRACE(index);
        dm_->Employee().SetIndexName(index);
        TrptEmployeeMaster report(*dm_);
        report.SetLayout(kSimple);
        const std::vector<std::string> rows = Printed(report);
        // Three header rows, two employees and the total.
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[0], std::string(kDate) + " " + kTime + " | Quillory Employee Master | Page 1");
        EXPECT_EQ(rows[1], subtitle);
        EXPECT_EQ(rows[2], "Employee's Name and Address | SS Number | Email Address");
        EXPECT_EQ(rows.back(), "Total Employees Recorded: | 2");
    }
}

TEST_F(MasterListReportTest, EmptyMasterPrintsNothing) {
    TrptRecipientMaster recipients(*dm_);
    TrptEmployeeMaster employees(*dm_);
    // No header and no "Total ... 0" line either: the result has no rows at all.
    EXPECT_TRUE(Printed(recipients).empty());
    EXPECT_TRUE(Printed(employees).empty());
}

// Enough payees for several pages: every page has its header, nothing
// runs below the bottom margin, every payee prints once.
TEST_F(MasterListReportTest, ManyPayeesRunOverPages) {
    constexpr int kPayees = 120;
    for (int i = 0; i < kPayees; ++i) {
        // Nine digits and the terminating zero fill the buffer exactly; the largest number is
        // 100000119.
        char tin[10];
        std::snprintf(tin, sizeof tin, "%09d", 100000000 + i);
        AddMasterRow(dm_->Recipient(), With(kPayee, {{"TIN", tin}, {"Name1", "Payee " + std::to_string(i)}}));
    }
    dm_->Recipient().SetIndexName("RECIPIENT");
    TrptRecipientMaster report(*dm_);
    report.SetLayout(kComplete);
    std::unique_ptr<report::ReportPrinter> printer = report.MakePrinter(FixedClock());
    printer->GenerateAll();
    // Each payee takes three lines in the complete layout (name, street, city), 360 in all, which
    // must spread over at least three pages.
    ASSERT_GT(printer->PageCount(), 2);
    const std::vector<PrintedRow> rows = PrintedRows(printer->Pages());
    int payees = 0;
    for (const PrintedRow& row : rows) {
        // Matches only at the start of the row, and in capitals because the report prints "Payee
        // 0" as "PAYEE 0".
        if (row.Text.rfind("PAYEE ", 0) == 0) ++payees;
        // Positions are in points from the top of the page. A page 792 high less a 54 point bottom
        // margin leaves 738 as the lowest edge an item may reach.
        for (const report::TextPrimitive& item : row.Items) EXPECT_LE(item.Top + item.Height, 792.0 - 54.0);
    }
    EXPECT_EQ(payees, kPayees);
    for (int page = 1; page <= printer->PageCount(); ++page) {
        // The rows come page by page from the top, so the first one with this page number must be
        // the header.
        const auto first = std::find_if(rows.begin(), rows.end(), [page](const PrintedRow& r) { return r.Page == page; });
        ASSERT_NE(first, rows.end());
        EXPECT_EQ(first->Text, std::string(kDate) + " " + kTime + " | Quillory Recipient Master | Page " +
                                   std::to_string(page));
    }
    // The total belongs after the last payee, so it closes the whole printout rather than each
    // page.
    EXPECT_EQ(rows.back().Text, "Total Recipients Recorded: | " + std::to_string(kPayees));
}

// Each report's first page as a PDF, read back word by word: the columns'
// values under their captions inside the half-inch margin, the title
// centred, the total below the records; the page kept as a picture.
TEST_F(MasterListReportTest, FirstPagesRenderToPdfWithColumnsInPlace) {
    AddMasterRow(dm_->Recipient(), With(kPayee, {{"Name2", "c/o First Bank"}}));
    // kEmployee has no e-mail address; one is added so that the third column has a value whose
    // position can be measured.
    AddMasterRow(dm_->Employee(), With(kEmployee, {{"Email", "bo@example.com"}}));
    // Name, Tin and Email are single words as read back from the PDF, which splits at blanks. That
    // is why the employee's name is looked up as "DIAZ," with its comma.
    struct Case {
        std::unique_ptr<MasterListReport> Report;
        const char* File;
        const char* TitleWord;
        const char* TinCaption;
        const char* Name;
        const char* Tin;
        const char* Email;
    };
    Case cases[] = {
        {std::make_unique<TrptRecipientMaster>(*dm_), "recipient_master_report", "Recipient", "Taxpayer", "ANN", "123-45-6789", "ann@example.com"},
        {std::make_unique<TrptEmployeeMaster>(*dm_), "employee_master_report", "Employee", "SS",
         "DIAZ,", "987-65-4321", "bo@example.com"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.File);
        c.Report->SetLayout(kComplete);
        std::unique_ptr<report::ReportPrinter> printer = c.Report->MakePrinter(FixedClock());
        printer->GenerateAll();
        // Declared inside the loop and before the PDF is written, so the folder lasts until the
        // picture is made from that PDF at the end of the pass.
        platform::testing::TempDir folder;
        const std::string pdf = folder.File(std::string(c.File) + ".pdf");
        report::RenderPagesToPdf(printer->Pages(), pdf, printer->Title());
        const std::vector<test_pdf::Page> read = test_pdf::Pages(pdf);
        ASSERT_EQ(read.size(), 1u);
        // Letter size in points: 8.5 by 11 inches at 72 points per inch.
        EXPECT_NEAR(read[0].Width, 612, 1);
        EXPECT_NEAR(read[0].Height, 792, 1);
        // The column captions: the words on the row of "Email" (the
        // subtitle may name the taxpayer id too).
        const test_pdf::Word* emailCaption = read[0].Find("Email");
        ASSERT_NE(emailCaption, nullptr);
        // Accepts a word only if its top lies within one point of the "Email" caption's top. The
        // result points into `read`, or is null if nothing matches; the nulls are caught below
        // before any position is used.
        auto onCaptionRow = [&](const std::string& text) -> const test_pdf::Word* {
            for (const test_pdf::Word& word : read[0].Words)
                if (word.Text == text && std::abs(word.YMin - emailCaption->YMin) < 1) return &word;
            return nullptr;
        };
        const test_pdf::Word* nameCaption = onCaptionRow("Name");
        const test_pdf::Word* tinCaption = onCaptionRow(c.TinCaption);
        const test_pdf::Word* name = read[0].Find(c.Name);
        const test_pdf::Word* tin = read[0].Find(c.Tin);
        const test_pdf::Word* email = read[0].Find(c.Email);
        for (const test_pdf::Word* word : {nameCaption, tinCaption, emailCaption, name, tin, email})
            ASSERT_NE(word, nullptr);
        // "Name" is the second word of its caption, after "Recipient's" or "Employee's", so it
        // starts to the right of the 36 point margin. The values themselves start at the margin.
        EXPECT_GT(nameCaption->XMin, 36);
        EXPECT_LT(nameCaption->XMin, 120);
        EXPECT_NEAR(name->XMin, 36, 1.5);
        EXPECT_NEAR(tin->XMin, tinCaption->XMin, 1.5);
        EXPECT_NEAR(email->XMin, emailCaption->XMin, 1.5);
        // Vertical positions grow downwards, so a larger YMin is further down the page.
        for (const test_pdf::Word* value : {name, tin, email}) EXPECT_GT(value->YMin, nameCaption->YMax);
        EXPECT_NEAR(name->YMin, tin->YMin, 1);
        // The title centred between the margins.
        const test_pdf::Word* quillory = read[0].Find("Quillory");
        const test_pdf::Word* master = read[0].Find("Master");
        ASSERT_NE(quillory, nullptr);
        ASSERT_NE(master, nullptr);
        const test_pdf::Word* kind = read[0].Find(c.TitleWord);
        ASSERT_NE(kind, nullptr);
        EXPECT_NEAR(kind->YMin, master->YMin, 1);
        // The middle between the left edge of the title's first word and the right edge of its
        // last must be half the page width, 612 / 2 = 306.
        EXPECT_NEAR((quillory->XMin + master->XMax) / 2, 306, 2);
        EXPECT_LT(master->YMax, nameCaption->YMin);
        const test_pdf::Word* total = read[0].Find("Total");
        ASSERT_NE(total, nullptr);
        EXPECT_GT(total->YMin, name->YMax);
        // At 96 dots per inch the page becomes 816 by 1056 pixels. With -singlefile pdftoppm adds
        // no page number to the file name. The picture is for looking at; nothing here compares
        // it.
        test_pdf::CommandOutput("pdftoppm -png -r 96 -singlefile " + test_pdf::Quoted(pdf) + " " +
                                test_pdf::Quoted(std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + c.File));
    }
}

} // namespace
} // namespace master_list_report_test
} // namespace clients::testing
