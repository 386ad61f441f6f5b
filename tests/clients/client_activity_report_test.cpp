// Tests of the client activity report over the data module's work table,
// made in memory with the columns its caller fills: one line per filer and
// form with both years' counts and their sum, the totals per year split
// into annual wage reports ("W-2", "W-2C") and information returns, the
// title and the subtitle by the Client index with the voids note, a report
// printed twice, an empty table, and the rendered PDF.
#include "clients/reports/client_activity_report.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "platform/dataset/field_defs.h"
#include "platform/dataset/index_defs.h"
#include "report/page_renderer.h"
#include "report/report_printer.h"
#include "tests/clients/client_reports_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace clients::testing {
namespace client_activity_report_test {
namespace {

// One line of the caller's memory table.
struct ActivityRow {
    std::string Id;
    std::string Name;
    std::string TaxpayerID;
    // The text is printed as stored, spaces included, and trimmed only when deciding whether it is
    // a wage report: "  W-2  " keeps its spaces in the printed row yet counts as "W-2".
    std::string Form;
    // CCount goes to the 2024 column and PCount to the 2023 column. The Total column is their sum,
    // worked out by the report and not stored here.
    int32_t CCount;
    int32_t PCount;
};

// Gives each test an empty, open work table with the report's columns. A test fills it with
// AddLines, sets up the report and prints it through Generate or its own printer.
class ClientActivityReportTest : public ClientReportsTest {
protected:
    void SetUp() override {
        ClientReportsTest::SetUp();
        zod::TZODTable& work = dm_->WorkTable();
        work.SetTableName("CLIENTACTIVITY");
        // Definitions already held by the table object would otherwise be created along with the
        // columns below.
        work.FieldDefs().Clear();
        // AddLines never sets Counter. The table numbers the lines itself, so the primary index on
        // it keeps them in the order they were appended.
        work.FieldDefs().Add("Counter", platform::ftAutoInc);
        work.FieldDefs().Add("Id", platform::ftString, 8);
        work.FieldDefs().Add("Name", platform::ftString, 40);
        work.FieldDefs().Add("TaxpayerID", platform::ftString, 11);
        work.FieldDefs().Add("Form", platform::ftString, 10);
        work.FieldDefs().Add("CCount", platform::ftInteger);
        work.FieldDefs().Add("PCount", platform::ftInteger);
        work.IndexDefs().Clear();
        work.IndexDefs().Add("IX_PRIMARY", "Counter", platform::ixPrimary | platform::ixUnique);
        work.CreateTable();
        work.Open();
        // The report prints lines in this order, which is why the expected rows can be listed in
        // the same order as the input.
        work.SetIndexName("IX_PRIMARY");
    }
    void TearDown() override {
        zod::TZODTable& work = dm_->WorkTable();
        // The table must be closed before it is deleted, and both steps come before the base
        // class's own clean-up because they still use dm_.
        if (work.Active()) work.Close();
        work.DeleteTable();
        ClientReportsTest::TearDown();
    }

    // Needs the table that SetUp left open. The field names must match the ones defined there.
    void AddLines(const std::vector<ActivityRow>& rows) {
        zod::TZODTable& work = dm_->WorkTable();
        for (const ActivityRow& row : rows) {
            work.Append();
            work.FieldByName("Id").SetAsString(row.Id);
            work.FieldByName("Name").SetAsString(row.Name);
            work.FieldByName("TaxpayerID").SetAsString(row.TaxpayerID);
            work.FieldByName("Form").SetAsString(row.Form);
            work.FieldByName("CCount").SetAsInteger(row.CCount);
            work.FieldByName("PCount").SetAsInteger(row.PCount);
            work.Post();
        }
    }

    // Prints with a fixed clock, so the date and time in the heading equal kDate and kTime. The
    // printer is gone on return, but the totals stay readable because the report object holds
    // them.
    std::vector<PrintedRow> Generate(TrptActiveForms& report) {
        std::unique_ptr<report::ReportPrinter> printer = report.MakePrinter(FixedClock());
        printer->GenerateAll();
        return PrintedRows(printer->Pages());
    }
};

// Current year: 12+40+2+5+1+0 = 60, of which wage reports are 40+2+5 = 47, leaving 13. Prior year:
// 10+38+0+7+1+4 = 60, with 38+0+7 = 45, leaving 15. Both grand totals are 60, so only the split
// shows whether the years were swapped.
const std::vector<ActivityRow> kLines = {
    {"ACME", "Acme Widgets", "12-3456789", "1099-NEC", 12, 10},
    {"ACME", "Acme Widgets", "12-3456789", "W-2", 40, 38},
    {"BETA", "Beta Bakery", "98-7654321", "W-2C", 2, 0},
    {"BETA", "Beta Bakery", "98-7654321", "  W-2  ", 5, 7},
    // Not a wage report: only "W-2" and "W-2C" are.
    {"BETA", "Beta Bakery", "98-7654321", "W-3", 1, 1},
    {"ZED", "Zed Lending", "11-1111111", "1098", 0, 4},
};

TEST_F(ClientActivityReportTest, LinesCountsAndTotals) {
    OpenDataModuleTables();
    AddLines(kLines);
    TrptActiveForms report(*dm_);
    const std::vector<std::string> rows = RowTexts(Generate(report));
    const std::vector<std::string> expected = {
        std::string(kDate) + " " + kTime + " | Reporting Year 2024/2023 Activity Report | Page 1",
        "Sorted by Client ID",
        "Client ID | Client's Name | Taxpayer ID | Tax Form |     2024     |     2023     | Total",
        "ACME | Acme Widgets | 12-3456789 | 1099-NEC | 12 | 10 | 22",
        "ACME | Acme Widgets | 12-3456789 | W-2 | 40 | 38 | 78",
        "BETA | Beta Bakery | 98-7654321 | W-2C | 2 | 0 | 2",
        "BETA | Beta Bakery | 98-7654321 |   W-2   | 5 | 7 | 12",
        "BETA | Beta Bakery | 98-7654321 | W-3 | 1 | 1 | 2",
        "ZED | Zed Lending | 11-1111111 | 1098 | 0 | 4 | 4",
        "Grand Totals . . . . . | 60 | 60",
        "Annual Wage Reports . . . | 47 | 45",
        "Information Returns . . . . | 13 | 15",
    };
    // Comparing the whole list also catches an extra, missing or misplaced row. No transmitter and
    // no void answer are set, so the second row is the plain subtitle.
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(report.CurrentYear().Grand, 60);
    EXPECT_EQ(report.CurrentYear().WageReports, 47);
    EXPECT_EQ(report.CurrentYear().InformationReturns, 13);
    EXPECT_EQ(report.PriorYear().Grand, 60);
    EXPECT_EQ(report.PriorYear().WageReports, 45);
    EXPECT_EQ(report.PriorYear().InformationReturns, 15);
}

// Spaces around the form are ignored, but case counts and the whole code must match, so "W-2c" and
// "W-2G" are not wage reports.
TEST_F(ClientActivityReportTest, WageReportForms) {
    const struct {
        const char* form;
        bool wage;
    } cases[] = {{"W-2", true},   {"W-2C", true},     {" W-2C ", true}, {"W-2c", false},
                 {"W-2G", false}, {"1099-MISC", false}, {"", false},    {"W-3", false}};
    for (const auto& c : cases) EXPECT_EQ(TrptActiveForms::IsWageReport(c.form), c.wage) << c.form;
}

TEST_F(ClientActivityReportTest, SubtitleByIndexAndVoidAnswer) {
    OpenDataModuleTables();
    // One line is enough, but it can't be left out: an empty table prints no rows, and at(1) below
    // would throw.
    AddLines({kLines[0]});
    const struct {
        const char* index;
        int32_t answer;
        const char* subtitle;
    } cases[] = {
        {"CLIENT", 7, "Sorted by Client ID"},
        {"CLIENT", 6, "Sorted by Client ID [ VOIDS Excluded ]"},
        {"IX_NAME", 6, "Sorted Alphabetically [ VOIDS Excluded ]"},
        {"IX_TIN", 0, "Sorted by Taxpayer ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtitle);
        // The subtitle follows the Client table's index. The printed lines keep the work table's
        // own order whatever is chosen here.
        dm_->Client().SetIndexName(c.index);
        // A new report for each case keeps the previous case's void answer from carrying over.
        TrptActiveForms report(*dm_);
        report.SetVoidAnswer(c.answer);
        EXPECT_EQ(Generate(report).at(1).Text, c.subtitle);
    }
    // An index without a wording of its own gets a general one, and the voids note is still added.
    EXPECT_EQ(TrptActiveForms::SubtitleOf("IX_OTHER", 6), "Sorting Preference [ VOIDS Excluded ]");
    EXPECT_EQ(TrptActiveForms::Title(), "Reporting Year 2024/2023 Activity Report");
}

TEST_F(ClientActivityReportTest, PrintedTwiceGivesTheSameTotals) {
    AddTransmitter("Central Filing Service");
    OpenDataModuleTables();
    AddLines(kLines);
    TrptActiveForms report(*dm_);
    std::unique_ptr<report::ReportPrinter> printer = report.MakePrinter(FixedClock());
    printer->GenerateAll();
    const std::vector<std::string> first = RowTexts(PrintedRows(printer->Pages()));
    // The same printer and report run again, so the totals have to start from zero each time. If
    // they were carried over, the current year's grand total would be 120 instead of 60.
    printer->GenerateAll();
    EXPECT_EQ(RowTexts(PrintedRows(printer->Pages())), first);
    // With a transmitter on file its name takes the second row, where the other tests find the
    // subtitle.
    EXPECT_EQ(first.at(1), "Central Filing Service");
    EXPECT_EQ(first.back(), "Information Returns . . . . | 13 | 15");
    EXPECT_EQ(report.CurrentYear().Grand, 60);
}

// Without lines there is no page at all, not even one with headings or zero totals.
TEST_F(ClientActivityReportTest, EmptyTablePrintsNothing) {
    OpenDataModuleTables();
    TrptActiveForms report(*dm_);
    std::unique_ptr<report::ReportPrinter> printer = report.MakePrinter(FixedClock());
    printer->GenerateAll();
    EXPECT_EQ(printer->PageCount(), 0);
}

TEST_F(ClientActivityReportTest, ManyLinesRunOverPagesWithTheirHeaders) {
    OpenDataModuleTables();
    std::vector<ActivityRow> lines;
    // Odd numbers give 60 "W-2" lines and even ones 60 "1099-INT" lines. Information returns
    // therefore come to 60 x 1 = 60 this year and 60 x 2 = 120 the year before.
    for (int i = 0; i < 120; ++i) lines.push_back({"C" + std::to_string(i), "Client", "", i % 2 ? "W-2" : "1099-INT", 1, 2});
    AddLines(lines);
    TrptActiveForms report(*dm_);
    const std::vector<PrintedRow> rows = Generate(report);
    // Makes sure the loop below checks at least two pages. The last row's page number serves as
    // the page count.
    ASSERT_GT(rows.back().Page, 1);
    for (int32_t page = 1; page <= rows.back().Page; ++page) {
        const auto first = std::find_if(rows.begin(), rows.end(), [page](const PrintedRow& r) { return r.Page == page; });
        ASSERT_NE(first, rows.end());
        EXPECT_EQ(first->Text, std::string(kDate) + " " + kTime + " | Reporting Year 2024/2023 Activity Report | Page " +
                                   std::to_string(page));
    }
    // The totals cover the lines of all pages, not just those on the last one.
    EXPECT_EQ(rows.back().Text, "Information Returns . . . . | 60 | 120");
}

TEST_F(ClientActivityReportTest, RendersToPdf) {
    OpenDataModuleTables();
    AddLines(kLines);
    TrptActiveForms report(*dm_);
    // This answer puts the voids note in the subtitle, which the word check below looks for.
    report.SetVoidAnswer(TrptActiveForms::kVoidsExcludedAnswer);
    std::unique_ptr<report::ReportPrinter> printer = report.MakePrinter(FixedClock());
    printer->GenerateAll();
    platform::testing::TempDir folder;
    const std::string pdf = folder.File("activity.pdf");
    report::RenderPagesToPdf(printer->Pages(), pdf, TrptActiveForms::kCaption);
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const test_pdf::Page& page = pages[0];
    for (const char* word : {"Reporting", "2024/2023", "VOIDS", "Excluded", "Grand", "Wage", "Information"})
        EXPECT_NE(page.Find(word), nullptr) << word;
    // The totals stand centred under their year's caption.
    const test_pdf::Word* current = page.Find("2024");
    const test_pdf::Word* prior = page.Find("2023");
    ASSERT_NE(current, nullptr);
    ASSERT_NE(prior, nullptr);
    const test_pdf::Word* grand = page.Find("Grand");
    ASSERT_NE(grand, nullptr);
    std::vector<test_pdf::Word> totals;
    for (const test_pdf::Word& word : page.Words) {
        // Keeps words on the same line as "Grand", within one unit of height, that start with a
        // digit. That drops the label and its dots and leaves the two counts. The cast is needed
        // because isdigit is undefined for negative char values.
        if (std::abs(word.YMin - grand->YMin) < 1 && std::isdigit(static_cast<unsigned char>(word.Text[0])))
            totals.push_back(word);
    }
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].Text, "60");
    // Compares midpoints because a count is narrower than its year caption, so their edges differ
    // even when both are centred.
    auto centre = [](const test_pdf::Word& word) { return (word.XMin + word.XMax) / 2; };
    EXPECT_NEAR(centre(totals[0]), centre(*current), 1.5);
    // Both counts read 60, so their position is what ties each one to its year.
    EXPECT_NEAR(centre(totals[1]), centre(*prior), 1.5);
    // The page as a picture, for a person to look at.
    test_pdf::CommandOutput("pdftoppm -png -r 96 -singlefile " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/client_activity_report"));
}

} // namespace
} // namespace client_activity_report_test
} // namespace clients::testing
