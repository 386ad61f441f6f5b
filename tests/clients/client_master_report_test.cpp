// Tests of the client master list over a real year database: the block of
// lines each kind of filer prints (the child bands' conditions, the address
// compaction, at most four state ids, foreign filers, flags and contacts,
// the correction year), the inactive filers' marking and count, the
// subtitle and the order by the Client index, a report printed twice, the
// fit test that keeps each filer's block on one page, the rendered PDF,
// and the "Client Master" task that restores the Client index.
#include "clients/reports/client_master_report.h"
#include "clients/reports/client_master_report_preview.h"

#include "clients/reports/report_preview.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_text.h"
#include "report/page_renderer.h"
#include "report/report_printer.h"
#include "tests/clients/client_reports_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace clients::testing {
namespace client_master_report_test {
namespace {

constexpr const char* kTotalCaption = "Total clients recorded:";

// The filers of the block table, one of each kind.
const std::vector<FilerRow>& BlockFilers() {
    // Built at the first call and shared by later ones, so the rows added and the ids looked for
    // come from one list. The members of a row stand in the order id, texts by column, flags that
    // are set, state ids.
    static const std::vector<FilerRow> filers = {
        {"FIVE",
         {{"Name1", "Five States Inc"},
          {"Street1", "1 Main St"},
          {"City", "Albany"},
          {"State", "NY"},
          {"Zip", "12207"},
          {"TINType", "EIN"},
          {"TIN", "123456789"}},
         {},
         {{"CA", "111"}, {"IL", "222"}, {"NY", "333"}, {"OH", "444"}, {"TX", "555"}}},
        // Follows FIVE: none of FIVE's state ids may show here.
        {"FLAGS",
         {{"Name1", "Flag Corp"},
          {"Street1", "5 Elm"},
          {"City", "Springfield"},
          {"State", "IL"},
          {"Zip", "62701"},
          {"TelephoneForQuestions", "555-0199"},
          {"Contact", "Pat Payroll"},
          {"ContactForQuestions", "Quinn Info"},
          {"ACAFirstName", "Ann"},
          {"ACALastName", "Care"}},
         {"FinalReturn", "MMREFTermBusiness", "TransferAgent"},
         {}},
        {"FOREIGN",
         {{"Name1", "Maple Leaf Ltd"},
          {"Street1", "100 King St W"},
          {"Street3", "Toronto"},
          {"MMREFForeignState", "ON"},
          {"MMREFPostalCode", "M5X 1A9"},
          {"MMREFCountryCode", "ca"},
          // A foreign filer's domestic address is not printed.
          {"City", "Nowhere"},
          {"State", "NY"}},
         {"Foreign"},
         {}},
        // Without Name2 and Street1: line 2 stays empty, so child band 1
        // prints nothing of the address (here nothing at all).
        {"GAP",
         {{"Name1", "Gap Partners"}, {"Street2", "PO Box 9"}, {"City", "Reno"}, {"State", "NV"}, {"Zip", "89501"}},
         {},
         {}},
        // The same with a flag of child band 1: its name column stays empty.
        {"GAPTA",
         {{"Name1", "Gap Agents"}, {"Street2", "PO Box 10"}, {"City", "Reno"}, {"State", "NV"}, {"Zip", "89501"}},
         {"TransferAgent"},
         {}},
        {"NONAME2",
         {{"Name1", "No Second Name LLC"},
          {"Street1", "10 Oak Ave"},
          {"Street2", "Suite 5"},
          {"City", "Dayton"},
          {"State", "OH"},
          {"Zip", "45402"},
          {"ZipExt", "1234"},
          {"Telephone", "555-0100"},
          {"EMail", "office@noname2.example"},
          {"TINType", "SSN"},
          {"TIN", "987654321"}},
         {"CorrectedReturns"},
         {}},
        {"TWONAMES",
         {{"Name1", "Two Names Trust"},
          {"Name2", "c/o First Bank"},
          {"Street1", "9 Pine Rd"},
          {"City", "Salem"},
          {"State", "OR"},
          {"Zip", "97301"}},
         {},
         {{"OR", "9-9"}}},
    };
    return filers;
}

class ClientMasterReportTest : public ClientReportsTest {
protected:
    // The pages of the list over the data module's Client table.
    std::vector<report::GeneratedPage> Generate(TrptClientMaster& report) {
        // The fixed clock gives the page header a known date and time. The printer ends with this
        // method, so the pages are handed back by value.
        std::unique_ptr<report::ReportPrinter> printer = report.MakePrinter(FixedClock());
        printer->GenerateAll();
        EXPECT_EQ(printer->Status(), report::ReportStatus::Finished);
        return printer->Pages();
    }

    // The rows of each filer's block: from the row that starts with its Id
    // in the Id column to the next such row, the summary or the page's end.
    static std::map<std::string, std::vector<std::string>> Blocks(const std::vector<PrintedRow>& rows,
                                                                  const std::set<std::string>& ids) {
        std::map<std::string, std::vector<std::string>> blocks;
        std::string current;
        int32_t page = 0;
        for (const PrintedRow& row : rows) {
            // An id starts a block only in the first column, whose left edge is at 36 points,
            // hence the limit of 37; the same text further right does not count. Rows without
            // items are ruled out first, because front() on an empty list is undefined.
            const bool starts = !row.Items.empty() && row.Items.front().Left < 37 && ids.count(row.Items.front().Text);
            if (starts) {
                current = row.Items.front().Text;
                page = row.Page;
                blocks[current].push_back(row.Text);
                continue;
            }
            // A change of page ends the block without looking for its remainder, so the next
            // page's header rows are not taken for lines of a filer. It also makes a broken block
            // visible: six lines split four and two come out as a block of 4.
            if (row.Text.rfind(kTotalCaption, 0) == 0 || row.Page != page) current.clear();
            if (!current.empty()) blocks[current].push_back(row.Text);
        }
        return blocks;
    }
};

// CompactAddressLines is static and works on the six lines alone, so this test needs neither the
// database nor the fixture.
TEST(ClientMasterAddressLines, CompactionClosesEachGapOnce) {
    struct Case {
        TrptClientMaster::AddressBlock In;
        TrptClientMaster::AddressBlock Out;
    };
    const Case cases[] = {
        // Nothing missing.
        {{"", "N1", "N2", "S1", "S2", "CSZ"}, {"", "N1", "N2", "S1", "S2", "CSZ"}},
        // No Name2: street, street 2 and city move up.
        {{"", "N1", "", "S1", "S2", "CSZ"}, {"", "N1", "S1", "S2", "CSZ", ""}},
        // No Name2 and no Street1: one empty line stays.
        {{"", "N1", "", "", "S2", "CSZ"}, {"", "N1", "", "S2", "CSZ", ""}},
        // No Street2.
        {{"", "N1", "N2", "S1", "", "CSZ"}, {"", "N1", "N2", "S1", "CSZ", ""}},
        // Only a name and a city line.
        {{"", "N1", "", "S1", "", "CSZ"}, {"", "N1", "S1", "CSZ", "", ""}},
        // The country (entry 0) never moves.
        {{"CANADA", "N1", "N2", "", "", "CSZ"}, {"CANADA", "N1", "N2", "", "CSZ", ""}},
    };
    for (const Case& c : cases) {
        TrptClientMaster::AddressBlock lines = c.In;
        TrptClientMaster::CompactAddressLines(lines);
        EXPECT_EQ(lines, c.Out) << c.In[1] << "|" << c.In[2] << "|" << c.In[3] << "|" << c.In[4] << "|" << c.In[5];
    }
}

TEST_F(ClientMasterReportTest, EachKindOfFilerPrintsItsBlock) {
    // The filer carries the country code as "ca"; the expected line CANADA shows that the lookup
    // does not depend on case and that the name is printed in capitals.
    AddCountry("CA", "Canada");
    for (const FilerRow& filer : BlockFilers()) AddFiler(filer);
    OpenDataModuleTables();
    TrptClientMaster report(*dm_);
    const std::vector<PrintedRow> rows = PrintedRows(Generate(report));
    std::set<std::string> ids;
    for (const FilerRow& filer : BlockFilers()) ids.insert(filer.Id);
    const auto blocks = Blocks(rows, ids);

    const std::map<std::string, std::vector<std::string>> expected = {
        // Five state ids list the first four.
        {"FIVE",
         {"FIVE | Five States Inc | 12-3456789 | 2024", "1 Main St", "Albany NY 12207 | CA/111", "IL/222", "NY/333",
          "OH/444"}},
        {"FLAGS",
         {"FLAGS | Flag Corp | 2024", "5 Elm | (Transfer Agent) | 555-0199",
          "(Final) | Springfield IL 62701 | Pat Payroll (W-2 Contact)",
          "(Term Bus) | Quinn Info (1099,1098,5498 Contact)", "Ann Care (ACA Contact)"}},
        {"FOREIGN", {"FOREIGN | Maple Leaf Ltd | 2024", "(Foreign) | 100 King St W", "Toronto ON M5X 1A9", "CANADA"}},
        {"GAP", {"GAP | Gap Partners | 2024", "PO Box 9", "Reno NV 89501"}},
        {"GAPTA", {"GAPTA | Gap Agents | 2024", "(Transfer Agent)", "PO Box 10", "Reno NV 89501"}},
        // A correction client's year; no Name2: street, street 2 and city
        // as lines 2 to 4.
        {"NONAME2",
         {"NONAME2 | No Second Name LLC | 987-65-4321 | 2024c | 555-0100 | office@noname2.example", "10 Oak Ave",
          "Suite 5", "Dayton OH 45402-1234"}},
        {"TWONAMES", {"TWONAMES | Two Names Trust | 2024", "c/o First Bank", "9 Pine Rd | OR/9-9", "Salem OR 97301"}},
    };
    for (const auto& [id, lines] : expected) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(blocks.count(id));
        // Whole lists are compared, so a line too many, such as a state id carried over from the
        // filer before, fails as well as a missing one.
        EXPECT_EQ(blocks.at(id), lines);
    }
    // Filers in the order of the Client index, the summary last.
    std::vector<std::string> order;
    // The blocks are in a map sorted by id and so cannot show the printed order; it is read again
    // from the rows themselves.
    for (const PrintedRow& row : rows) {
        if (!row.Items.empty() && ids.count(row.Items.front().Text)) order.push_back(row.Items.front().Text);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"FIVE", "FLAGS", "FOREIGN", "GAP", "GAPTA", "NONAME2", "TWONAMES"}));
    EXPECT_EQ(rows.back().Text, std::string(kTotalCaption) + " | 7");
    EXPECT_EQ(report.InactiveCount(), 0);
}

TEST_F(ClientMasterReportTest, PageHeaderAndColumnHeader) {
    // The blanks around the name are expected to be gone in row 1. A transmitter's name takes a
    // row of its own, so the subtitle is row 2 here; in the tests without a transmitter it is row
    // 1.
    AddTransmitter("  Central Filing Service  ");
    AddFiler({"ACME", {{"Name1", "Acme"}}, {}, {}});
    OpenDataModuleTables();
    TrptClientMaster report(*dm_);
    const std::vector<PrintedRow> rows = PrintedRows(Generate(report));
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0].Text, std::string(kDate) + " " + kTime + " | Client Master List (2024) | Page 1");
    EXPECT_EQ(rows[1].Text, "Central Filing Service");
    EXPECT_EQ(rows[2].Text, "Sorted by Client ID");
    EXPECT_EQ(rows[3].Text, "Client ID | Name and Address | Taxpayer ID | Year | Telephone | E-Mail");
    EXPECT_EQ(rows[4].Text, "ACME | Acme | 2024");
}

TEST_F(ClientMasterReportTest, TaxpayerIdWithoutDashesWhenPreferred) {
    AddFiler({"ACME", {{"Name1", "Acme"}, {"TINType", "EIN"}, {"TIN", "123456789"}}, {}, {}});
    OpenDataModuleTables();
    program_.PrefSuppressDashes = true;
    TrptClientMaster report(*dm_);
    const std::vector<std::string> rows = RowTexts(PrintedRows(Generate(report)));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "ACME | Acme | 123456789 | 2024"), 1);
}

// Which filers are inactive, and the summary that follows.
struct InactiveCase {
    std::vector<std::string> Inactive;
    std::string Summary;
};

class ClientMasterInactiveTest : public ClientMasterReportTest, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(ClientMasterInactiveTest, InactiveFilersAreStruckOutAndCounted) {
    const InactiveCase& c = GetParam();
    // Not in the order of the Client index (GAMMA stands before DELTA), so the rows are looked up
    // by id below and not by position.
    const std::vector<std::string> ids = {"ALPHA", "BETA", "GAMMA", "DELTA", "OMEGA"};
    auto inactive = [&c](const std::string& id) {
        return std::find(c.Inactive.begin(), c.Inactive.end(), id) != c.Inactive.end();
    };
    for (const std::string& id : ids)
        AddFiler({id, {{"Name1", "Name of " + id}}, inactive(id) ? std::vector<std::string>{"InActive"} : std::vector<std::string>{}, {}});
    OpenDataModuleTables();
    TrptClientMaster report(*dm_);
    const std::vector<PrintedRow> rows = PrintedRows(Generate(report));
    EXPECT_EQ(rows.back().Text, c.Summary);
    EXPECT_EQ(report.InactiveCount(), static_cast<int32_t>(c.Inactive.size()));
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&id](const PrintedRow& r) { return r.Items.front().Text == id; });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->Items.front().Font.Italic, inactive(id));
        EXPECT_EQ(row->Items.front().Font.StrikeOut, inactive(id));
        // Only the id is marked.
        ASSERT_EQ(row->Items.size(), 3u);
        EXPECT_FALSE(row->Items[1].Font.StrikeOut);
        EXPECT_FALSE(row->Items[1].Font.Italic);
    }
}

// The total counts the inactive filers too: with two of five inactive it is still 5, and the 2
// stands beside it. With none inactive the second part is left out altogether, not printed as 0.
INSTANTIATE_TEST_SUITE_P(Summary, ClientMasterInactiveTest,
                         ::testing::Values(InactiveCase{{}, std::string(kTotalCaption) + " | 5"},
                                           InactiveCase{{"BETA", "DELTA"},
                                                        std::string(kTotalCaption) + " | 5, Inactive = 2"}));

TEST_F(ClientMasterReportTest, PrintedAgainCountsAfresh) {
    AddFiler({"ALPHA", {{"Name1", "Alpha"}}, {"InActive"}, {}});
    AddFiler({"BETA", {{"Name1", "Beta"}}, {}, {{"NY", "1"}, {"NJ", "2"}}});
    OpenDataModuleTables();
    TrptClientMaster report(*dm_);
    std::unique_ptr<report::ReportPrinter> printer = report.MakePrinter(FixedClock());
    printer->GenerateAll();
    const std::vector<std::string> first = RowTexts(PrintedRows(printer->Pages()));
    // The same printer and report run again. Counters kept from the first run would give 4 clients
    // and Inactive = 2, and pages left over from it would double the rows.
    printer->GenerateAll();
    EXPECT_EQ(RowTexts(PrintedRows(printer->Pages())), first);
    EXPECT_EQ(first.back(), std::string(kTotalCaption) + " | 2, Inactive = 1");
    EXPECT_EQ(report.InactiveCount(), 1);
}

TEST_F(ClientMasterReportTest, SubtitleAndOrderFollowTheClientIndex) {
    // The rows go in as B1, C1, A1, an order none of the indexes gives, so table order cannot pass
    // for index order. "alpha co" is in lower case: sorted by character codes it would follow Zulu
    // Co, and C1 would come last instead of first.
    AddFiler({"B1", {{"Name1", "Zulu Co"}, {"TIN", "300000000"}}, {}, {}});
    AddFiler({"C1", {{"Name1", "alpha co"}, {"TIN", "100000000"}}, {}, {}});
    AddFiler({"A1", {{"Name1", "Mike Co"}, {"TIN", "200000000"}}, {}, {}});
    OpenDataModuleTables();
    struct Case {
        std::string index;
        std::string subtitle;
        std::vector<std::string> order;
    };
    // The name order and the TIN order are the same for these rows, C1, A1, B1, so only the
    // subtitle tells those two cases apart.
    const Case cases[] = {
        {"CLIENT", "Sorted by Client ID", {"A1", "B1", "C1"}},
        {"IX_NAME", "Alphabetical Listing", {"C1", "A1", "B1"}},
        {"IX_TIN", "Sorted by Taxpayer ID", {"C1", "A1", "B1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        dm_->Client().SetIndexName(c.index);
        TrptClientMaster report(*dm_);
        const std::vector<PrintedRow> rows = PrintedRows(Generate(report));
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[1].Text, c.subtitle);
        std::vector<std::string> order;
        for (const PrintedRow& row : rows) {
            if (row.Items.front().Left < 37 && row.Items.front().Text.size() == 2) order.push_back(row.Items.front().Text);
        }
        EXPECT_EQ(order, c.order);
    }
    // SubtitleOf is asked directly for what the cases above do not reach: an index name in lower
    // case, and an unknown or empty one, which gets the general wording.
    EXPECT_EQ(TrptClientMaster::SubtitleOf("ix_name"), "Alphabetical Listing");
    EXPECT_EQ(TrptClientMaster::SubtitleOf("IX_OTHER"), "Sorting Preference");
    EXPECT_EQ(TrptClientMaster::SubtitleOf(""), "Sorting Preference");
}

TEST_F(ClientMasterReportTest, FilteredTableCountsTheRowsShown) {
    AddFiler({"ALPHA", {{"Name1", "Alpha"}}, {}, {}});
    AddFiler({"BETA", {{"Name1", "Beta"}}, {"InActive"}, {}});
    AddFiler({"GAMMA", {{"Name1", "Gamma"}}, {}, {}});
    OpenDataModuleTables();
    // The total has to follow the rows the table shows, 2 of 3. The filtered-out BETA is the only
    // inactive filer, so the summary ends after the 2 with no Inactive part.
    dm_->Client().SetFilter("InActive = FALSE");
    dm_->Client().SetFiltered(true);
    TrptClientMaster report(*dm_);
    const std::vector<std::string> rows = RowTexts(PrintedRows(Generate(report)));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "BETA | Beta | 2024"), 0);
    EXPECT_EQ(rows.back(), std::string(kTotalCaption) + " | 2");
}

TEST_F(ClientMasterReportTest, EmptyTablePrintsNothing) {
    OpenDataModuleTables();
    TrptClientMaster report(*dm_);
    // No pages at all: neither a page header nor a summary with 0 is printed for an empty table.
    EXPECT_TRUE(Generate(report).empty());
}

// Each filer's full block is 6 lines; enough of them fill several pages.
// No block may break across pages, and every page has its header.
TEST_F(ClientMasterReportTest, FitTestKeepsEachBlockOnOnePage) {
    constexpr int kFilers = 40;
    std::set<std::string> ids;
    for (int i = 0; i < kFilers; ++i) {
        char id[8];
        // "F" and three digits make four characters and the closing zero, within the 8 of `id`.
        // The leading zeros keep text order and number order the same.
        std::snprintf(id, sizeof id, "F%03d", i);
        ids.insert(id);
        const std::string n(id + 1);
        AddFiler({id,
                  {{"Name1", "Name " + n},
                   {"Name2", "Second " + n},
                   {"Street1", "Street " + n},
                   {"Street2", "Suite " + n},
                   {"City", "City" + n},
                   {"State", "NY"},
                   {"Zip", "10001"},
                   {"Contact", "Contact " + n}},
                  {},
                  {{"CA", n}, {"NJ", n}, {"NY", n}, {"TX", n}}});
    }
    OpenDataModuleTables();
    TrptClientMaster report(*dm_);
    const std::vector<report::GeneratedPage> pages = Generate(report);
    ASSERT_GT(pages.size(), 3u);
    const std::vector<PrintedRow> rows = PrintedRows(pages);
    const auto blocks = Blocks(rows, ids);
    // All filers must be found before the line counts mean anything: the loop below would pass
    // over a missing block in silence.
    ASSERT_EQ(blocks.size(), ids.size());
    for (const auto& [id, lines] : blocks) EXPECT_EQ(lines.size(), 6u) << id;

    std::map<int32_t, int> blocksOnPage;
    for (const PrintedRow& row : rows) {
        if (ids.count(row.Items.front().Text)) ++blocksOnPage[row.Page];
        // Nothing below the bottom margin.
        for (const report::TextPrimitive& item : row.Items) EXPECT_LE(item.Top + item.Height, 792.0 - 54.0);
    }
    for (int32_t page = 1; page <= static_cast<int32_t>(pages.size()); ++page) {
        SCOPED_TRACE(page);
        const auto first = std::find_if(rows.begin(), rows.end(), [page](const PrintedRow& r) { return r.Page == page; });
        ASSERT_NE(first, rows.end());
        EXPECT_EQ(first->Text, std::string(kDate) + " " + kTime + " | Client Master List (2024) | Page " +
                                   std::to_string(page));
        // A page is not left half empty: the next block did not fit.
        if (page < static_cast<int32_t>(pages.size())) {
            // operator[] gives 0 for a page without a block, which fails too. With at least 7
            // blocks on every page but the last, 40 filers need at most 6 pages.
            EXPECT_GE(blocksOnPage[page], 7);
        }
    }
    EXPECT_EQ(rows.back().Text, std::string(kTotalCaption) + " | " + std::to_string(kFilers));
    EXPECT_GT(report.FixedHeight(), 0);
    EXPECT_GT(report.BlockHeight(), 0);
}

TEST_F(ClientMasterReportTest, RendersToPdfWithColumnsInPlace) {
    AddTransmitter("Central Filing Service");
    AddFiler({"ACME",
              {{"Name1", "Acme Widgets"},
               {"Street1", "1 Main St"},
               {"City", "Albany"},
               {"State", "NY"},
               {"Zip", "12207"},
               {"TINType", "EIN"},
               {"TIN", "123456789"},
               {"Telephone", "555-0100"},
               {"EMail", "acme@example.com"}},
              {"InActive"},
              {{"NY", "77"}}});
    OpenDataModuleTables();
    TrptClientMaster report(*dm_);
    const std::vector<report::GeneratedPage> pages = Generate(report);
    platform::testing::TempDir folder;
    const std::string pdf = folder.File("master.pdf");
    report::RenderPagesToPdf(pages, pdf, TrptClientMaster::kCaption);
    const std::vector<test_pdf::Page> read = test_pdf::Pages(pdf);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NEAR(read[0].Width, 612, 1);
    EXPECT_NEAR(read[0].Height, 792, 1);
    // The column captions and the filer's values at their column's left
    // edge (0.5 inch margin), the values below the captions.
    const test_pdf::Word* taxpayer = read[0].Find("Taxpayer");
    ASSERT_NE(taxpayer, nullptr);
    // A plain Find is not enough for the captions: "Client" also stands in the title, Client
    // Master List (2024), higher on the page. Only a word whose top is within 1 point of that of
    // "Taxpayer" is taken.
    auto onCaptionRow = [&](const std::string& text) -> const test_pdf::Word* {
        for (const test_pdf::Word& word : read[0].Words) {
            if (word.Text == text && std::abs(word.YMin - taxpayer->YMin) < 1) return &word;
        }
        return nullptr;
    };
    const std::pair<const char*, const char*> columns[] = {
        {"Client", "ACME"}, {"Name", "Acme"}, {"Taxpayer", "12-3456789"}, {"Year", "2024"}, {"Telephone", "555-0100"},
        {"E-Mail", "acme@example.com"},
    };
    for (const auto& [caption, value] : columns) {
        SCOPED_TRACE(caption);
        const test_pdf::Word* head = onCaptionRow(caption);
        const test_pdf::Word* word = read[0].Find(value);
        ASSERT_NE(head, nullptr);
        ASSERT_NE(word, nullptr);
        EXPECT_NEAR(word->XMin, head->XMin, 1.5);
        EXPECT_GT(word->YMin, head->YMax);
    }
    const test_pdf::Word* id = read[0].Find("ACME");
    // 36 points are half an inch. `id` cannot be null here, because the loop above has asserted
    // the same lookup for its first pair.
    EXPECT_NEAR(id->XMin, 36, 1.5);
    // The title centred on the page; the summary below the filer.
    const test_pdf::Word* title = read[0].Find("Client");
    const test_pdf::Word* year = read[0].Find("(2024)");
    ASSERT_NE(year, nullptr);
    EXPECT_LT(title->YMax, taxpayer->YMin);
    // 306 is half of the page width of 612. The title runs from "Client" to "(2024)", so the
    // middle of those two outer edges is its centre.
    EXPECT_NEAR((title->XMin + year->XMax) / 2, 306, 2);
    const test_pdf::Word* total = read[0].Find("Total");
    ASSERT_NE(total, nullptr);
    EXPECT_GT(total->YMin, read[0].Find("NY/77")->YMax);
    EXPECT_NE(read[0].Find("Inactive"), nullptr);

    // The inactive filer's id is struck out: a row of ink runs across the
    // whole word, which no row of the plain name beside it does.
    constexpr int kDpi = 288;
    const test_pdf::Picture picture = test_pdf::Render(pdf, 1, kDpi);
    auto inkedAcross = [&picture](const test_pdf::Word& word) {
        const double scale = kDpi / 72.0;
        // Two pixels are left off at either end, so the edge of the word's box does not decide. At
        // 4 pixels to the point, a word from 36 to 61 points is read from pixel 146 to 242, which
        // is 97 pixels.
        const int x0 = static_cast<int>(word.XMin * scale) + 2;
        const int x1 = static_cast<int>(word.XMax * scale) - 2;
        for (int y = static_cast<int>(word.YMin * scale); y <= static_cast<int>(word.YMax * scale); ++y) {
            int ink = 0;
            for (int x = x0; x <= x1; ++x) ink += picture.At(x, y) != 0xFFFFFF ? 1 : 0;
            // 95 percent in whole numbers: for a word of 97 pixels, 97 * 95 / 100 = 92 must be
            // inked. Anything not pure white counts as ink, so the grey edge pixels of a line
            // count too.
            if (ink >= (x1 - x0 + 1) * 95 / 100) return true;
        }
        return false;
    };
    EXPECT_TRUE(inkedAcross(*id));
    // The counter-check: without it, a measure that found ink across every word would pass.
    EXPECT_FALSE(inkedAcross(*read[0].Find("Acme")));
    // The page as a picture, for a person to look at.
    test_pdf::CommandOutput("pdftoppm -png -r 96 -singlefile " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/client_master_report"));
}

TEST_F(ClientMasterReportTest, TaskRestoresTheClientIndex) {
    AddFiler({"B1", {{"Name1", "Zulu"}}, {}, {}});
    AddFiler({"A1", {{"Name1", "Alpha"}}, {}, {}});
    // IX_TIN differs from both indexes the task is asked for, IX_NAME and CLIENT, so finding it
    // afterwards means that it was put back.
    OpenDataModuleTables("IX_TIN");
    std::vector<std::string> subtitles;
    const ClientMasterPreviewRun preview = [&](report::ReportPrinter& printer) {
        EXPECT_EQ(printer.Title(), "Client Master Report");
        // The pages are made inside the preview, while the index asked for is in force. There is
        // no transmitter, so the subtitle is row 1.
        printer.GenerateAll();
        subtitles.push_back(PrintedRows(printer.Pages()).at(1).Text);
    };
    EXPECT_TRUE(PreviewClientMaster(*dm_, "IX_NAME", preview));
    EXPECT_EQ(dm_->Client().GetIndexName(), "IX_TIN");
    EXPECT_EQ(subtitles, std::vector<std::string>{"Alphabetical Listing"});

    // A failing preview: the error passes on, the index is back.
    const ClientMasterPreviewRun failing = [](report::ReportPrinter&) { throw std::runtime_error("preview failed"); };
    // The index has to be put back on the way out of an exception as well, or the Client table
    // would stay sorted for the list.
    EXPECT_THROW(PreviewClientMaster(*dm_, "CLIENT", failing), std::runtime_error);
    EXPECT_EQ(dm_->Client().GetIndexName(), "IX_TIN");

    // A second request while the list is running does nothing; the first
    // goes on to the end.
    int nested = 0;
    const ClientMasterPreviewRun reentering = [&](report::ReportPrinter&) {
        // The inner call is refused with false and must not touch the index either, because the
        // outer list is still running in its order.
        EXPECT_FALSE(PreviewClientMaster(*dm_, "IX_NAME", [&](report::ReportPrinter&) { ++nested; }));
        EXPECT_EQ(dm_->Client().GetIndexName(), "CLIENT");
    };
    // The true returned here also shows that the failing run before it did not leave the task
    // marked as running.
    EXPECT_TRUE(PreviewClientMaster(*dm_, "CLIENT", reentering));
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(dm_->Client().GetIndexName(), "IX_TIN");
    // Afterwards the task runs again.
    EXPECT_TRUE(PreviewClientMaster(*dm_, "CLIENT", [](report::ReportPrinter&) {}));
}

// The task as the client management window runs it: the report printer of
// the print method is selected, the window hides while the preview shows
// the list (a person looks at it and presses Exit), then shows again with
// the Client index put back.
class ClientMasterTaskTest : public ClientMasterReportTest {
protected:
    void SetUp() override {
        ClientMasterReportTest::SetUp();
        // Two printers, and the default is the one that is not wanted, so ending up with Back
        // Office Laser cannot come from the default.
        for (const char* name : {"Office Laser", "Back Office Laser"}) {
            platform::settings::SettingsKey& key = store_.CreateKey(std::string("Printers\\") + name);
            key.SetValue("Port", platform::settings::SettingsValue::OfString("lpd://10.0.0.5/q"));
            if (std::string(name) == "Office Laser")
                key.SetValue("Default", platform::settings::SettingsValue::OfString("1"));
        }
        // Made here and not in a member initializer, because the printer list is built from store_
        // and the keys have to be in it first.
        printer_ = std::make_unique<platform::print::Printer>(platform::print::PrinterList(store_));
        program_.PdfFolder = folder_.File("PDF");
        program_.PrintMethod = "L";
        program_.PrefLaserReportPrinter = "Back Office Laser";
    }

    // The order of these members matters: store_ takes its file from folder_, so the folder is
    // built first, and since members are destroyed in reverse it also outlives the store and the
    // printer.
    platform::testing::TempDir folder_;
    platform::settings::SettingsStore store_{folder_.File("settings.qys")};
    std::unique_ptr<platform::print::Printer> printer_;
    platform::ui::FixedScreenProbe screen_{platform::ui::ScreenProfile{1024, 768, 96, true}};
};

TEST_F(ClientMasterTaskTest, PreviewShowsTheListWhileTheWindowHides) {
    AddTransmitter("Central Filing Service");
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(100 + i);
        AddFiler({"C" + n, {{"Name1", "Filer " + n}, {"Street1", n + " Main St"}, {"City", "Albany"}, {"State", "NY"}},
                  {}, {{"NY", n}}});
    }
    OpenDataModuleTables("IX_TIN");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Client (Filer, Entity) Management"));
    window.show();
    // The window must really be on screen first; otherwise finding it hidden during the preview
    // would say nothing about the task.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    bool previewed = false;
    // Set up before the call that opens the preview, since PreviewClientMaster does not return
    // until that window is closed; the lambda runs while the call is still waiting.
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* preview = dynamic_cast<TrptPreview*>(modal);
        ASSERT_NE(preview, nullptr);
        // A failed ASSERT in the lambda leaves only the lambda, so this flag tells the test body
        // that the preview was really reached.
        previewed = true;
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(platform::ui::FromQString(preview->windowTitle()), "Preview - Client Master Report");
        // The preview can be open before its pages are complete, so the page count and the rows
        // are read only after it has finished, with a wait of 10 seconds at most.
        EXPECT_TRUE(QTest::qWaitFor([preview] { return preview->Finished(); }, 10000));
        EXPECT_GT(preview->Printer().PageCount(), 1);
        // The list in the order the window asked for.
        EXPECT_EQ(PrintedRows(preview->Printer().Pages()).at(2).Text, "Alphabetical Listing");
        EXPECT_EQ(printer_->SelectedName(), "Back Office Laser");
        shell::testing::ExpectWindowLooksRight(*preview, "client_master_preview");
        QToolButton* exit = preview->findChild<QToolButton*>(QStringLiteral("sbClose"));
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->text(), QStringLiteral("E&xit"));
        QTest::mouseClick(exit, Qt::LeftButton);
    });
    const ReportPreviewServices preview{dialogs_, *printer_, screen_, program_, &mainWindow_};
    EXPECT_TRUE(PreviewClientMaster(*dm_, "IX_NAME", preview, &window));
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(dm_->Client().GetIndexName(), "IX_TIN");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace client_master_report_test
} // namespace clients::testing
