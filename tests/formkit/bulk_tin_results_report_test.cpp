// The bulk TIN response report: the first page's header (title, response
// file, listing line, order line) for each index and with IRS matches
// suppressed, the rows with their masked TINs and the missing-TIN text,
// and the page rendered to PDF and saved as a picture.
#include "formkit/files/bulk_tin_results_report.h"

#include "datamodel/bulk_tin_response_table.h"
#include "engine/access/table.h"
#include "clients/reports/report_preview.h"
#include "formkit/files/bulk_tin_printing.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_text.h"
#include "report/page_renderer.h"
#include "tests/formkit/form_image_print_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace formkit::testing::bulk_tin_results_report_test {
namespace {

// Loads five fixed response lines into a response table, has the report generate its pages from
// that table, and checks the text primitives of the first page by exact match. The table's index
// and its suppression setting are chosen before each generation, since the report takes order and
// rows from the table as it stands. One test goes on to a PDF and compares word positions there.
// The last runs the real preview window, with a timer standing in for the person who closes it.
const std::vector<std::string> kReportTestLines = {
    "1;482913706;JOHN SMITH;0004711T00ABRIX01;3;",
    "2;123456780;ADAMS ANN;0000012T008ACME;0",
    "3;000000000;NO TIN CO;0000003T00ABRIX01;1",
    "2;223456780;ZED ZOE;0000013T00AACME;6",
    "1;100000001;BAKER CO;0000020T00ABRIX01;0",
};

// Collects the texts in the order the page holds them, one entry for each text primitive; the
// other kinds of primitive are skipped.
std::vector<std::string> ReportTexts(const report::GeneratedPage& page) {
    std::vector<std::string> texts;
    for (const report::PagePrimitive& item : page.Items)
        if (const auto* text = std::get_if<report::TextPrimitive>(&item)) texts.push_back(text->Text);
    return texts;
}

// Compares whole texts, not parts of them, so a caption has to be given with its surrounding
// blanks, and a negative check only rules out a primitive that is exactly that text.
bool ReportHas(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class BulkTinResultsReport : public ::testing::Test {
protected:
    void SetUp() override { responses_.Load(kReportTestLines); }

    // The flag goes to the report only; it does not filter the table, so a test that wants
    // suppressed rows must also set that on responses_. The pages are returned by value and
    // outlive the report and its printer.
    std::vector<report::GeneratedPage> Generate(bool filtered) {
        TrptBulkTinResults rpt(responses_.Table(), "C:\\BULK_TIN\\BULKTIN_20240115.ZIP");
        rpt.SetFiltered(filtered);
        // Fixed date and time functions keep the generated pages independent of the clock.
        const std::unique_ptr<report::ReportPrinter> printer =
            rpt.MakePrinter({[] { return std::string("01/15/2025"); }, [] { return std::string("10:30:00 AM"); }});
        printer->GenerateAll();
        return printer->Pages();
    }

    datamodel::BulkTinResponseTable responses_;
};

TEST_F(BulkTinResultsReport, TheHeaderNamesTheFileTheListingAndTheOrder) {
    struct Case {
        std::string_view Index;
        const char* Order;
    };
    // Index and order line are paired. The primary index has no sort of its own to name and is
    // worded as natural order.
    const std::vector<Case> cases = {
        {datamodel::kBulkTinIndexClientId, "Sorted by Client ID"},
        {datamodel::kBulkTinIndexPrimary, "Listed in Natural Order"},
        {datamodel::kBulkTinIndexRecipient, "Sorted by Recipient's Name"},
        {datamodel::kBulkTinIndexTin, "Sorted by Taxpayer ID (TIN)"},
        {datamodel::kBulkTinIndexResultCode, "Sorted by Response Code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Order);
        // Set before Generate, which builds a new report each time; the index is all that changes
        // between the rounds, so the order line must come from it.
        responses_.Table().SetIndexName(c.Index);
        const std::vector<report::GeneratedPage> pages = Generate(false);
        // Stops the test here if no page came out, because pages[0] is read next.
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<std::string> texts = ReportTexts(pages[0]);
        EXPECT_TRUE(ReportHas(texts, c.Order));
        EXPECT_TRUE(ReportHas(texts, "Response File Processing Report"));
        EXPECT_TRUE(ReportHas(texts, "Response File: C:\\BULK_TIN\\BULKTIN_20240115.ZIP"));
        EXPECT_TRUE(ReportHas(texts, "<< Complete Listing >>"));
        EXPECT_TRUE(ReportHas(texts, "Page 1"));
        for (const char* caption : {" Client ID ", "Recipient's Name", "TIN", "Tax Form", "Type", "Response"})
            EXPECT_TRUE(ReportHas(texts, caption)) << caption;
    }
    // The static lookup works without a table, and an index name it does not know gives an empty
    // line instead of an error.
    EXPECT_EQ(TrptBulkTinResults::OrderLineOf("ix_tin"), "Sorted by Taxpayer ID (TIN)");
    EXPECT_EQ(TrptBulkTinResults::OrderLineOf("OTHER"), "");
}

TEST_F(BulkTinResultsReport, RowsMaskMatchedSsnsAndNameAMissingTin) {
    responses_.Table().SetIndexName(datamodel::kBulkTinIndexPrimary);
    // ReportTexts copies the strings, so they stay valid after the temporary pages are gone at the
    // end of this statement.
    const std::vector<std::string> texts = ReportTexts(Generate(false)[0]);
    // An EIN and the codes 1 to 4 print whole; a matched SSN masked.
    EXPECT_TRUE(ReportHas(texts, "482913706"));
    // The row of ADAMS ANN: 123456780 with code 0 keeps its last four digits behind five
    // asterisks. ZED ZOE's 223456780 masks to the same text, so the next check is what shows that
    // the number of ADAMS ANN is not printed whole.
    EXPECT_TRUE(ReportHas(texts, "*****6780"));
    EXPECT_FALSE(ReportHas(texts, "123456780"));
    EXPECT_TRUE(ReportHas(texts, "*****6780"));
    // BAKER CO also has code 0, but its line is of type 1, an EIN, and so it is not masked.
    EXPECT_TRUE(ReportHas(texts, "100000001"));
    EXPECT_TRUE(ReportHas(texts, "000000000"));
    EXPECT_TRUE(ReportHas(texts, "Bad or missing Taxpayer ID (TIN)"));
    EXPECT_TRUE(ReportHas(texts, "3: TIN does not match IRS records"));
    EXPECT_TRUE(ReportHas(texts, "1099-MISC"));
    EXPECT_TRUE(ReportHas(texts, "1098-T"));
    EXPECT_TRUE(ReportHas(texts, "BRIX01"));

    struct Case {
        const char* Tin;
        const char* Type;
        const char* Code;
        const char* Printed;
    };
    // Masking depends on type and code together. For an SSN, codes 1 and 4 print whole while 0 and
    // 5 mask; an EIN prints whole even with code 0. N/A is no exemption in itself: 123456780 with
    // code 8 is masked, and only the zeros stay as they are.
    const std::vector<Case> cases = {
        {"123456780", "SSN", "0", "*****6780"}, {"123456780", "SSN", "1", "123456780"},
        {"123456780", "SSN", "4", "123456780"}, {"123456780", "SSN", "5", "*****6780"},
        {"123456780", "EIN", "0", "123456780"}, {"000000000", "N/A", "0", "000000000"},
        {"123456780", "N/A", "8", "*****6780"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrptBulkTinResults::TinText(c.Tin, c.Type, c.Code), c.Printed) << c.Tin << c.Type << c.Code;
}

TEST_F(BulkTinResultsReport, SuppressedMatchesLeaveTheirRowsOut) {
    // Suppression has two switches, this one on the table and the flag given to Generate for the
    // report; the test sets both.
    responses_.SetSuppressMatches(true);
    const std::vector<std::string> texts = ReportTexts(Generate(true)[0]);
    EXPECT_TRUE(ReportHas(texts, "<< IRS Matches Suppressed >>"));
    // ADAMS ANN and BAKER CO are the two lines with code 0; JOHN SMITH with code 3 and ZED ZOE
    // with code 6 stay.
    EXPECT_FALSE(ReportHas(texts, "ADAMS ANN"));
    EXPECT_FALSE(ReportHas(texts, "BAKER CO"));
    EXPECT_TRUE(ReportHas(texts, "JOHN SMITH"));
    EXPECT_TRUE(ReportHas(texts, "ZED ZOE"));
}

TEST_F(BulkTinResultsReport, TheFirstPageRendersWithItsColumns) {
    responses_.Table().SetIndexName(datamodel::kBulkTinIndexPrimary);
    const std::vector<report::GeneratedPage> pages = Generate(false);
    platform::testing::TempDir folder;
    const std::string pdf = folder.File("bulk_tin.pdf");
    report::RenderPagesToPdf(pages, pdf, TrptBulkTinResults::kCaption);
    const std::vector<test_pdf::Page> read = test_pdf::Pages(pdf);
    ASSERT_EQ(read.size(), 1u);
    // The caption "Recipient's Name" (its apostrophe as the PDF font has it).
    const test_pdf::Word* heading = nullptr;
    // Takes the first word that begins with "Recipient"; rfind at position 0 is a prefix test. The
    // pointer refers into read, which has to stay alive and unchanged.
    for (const test_pdf::Word& word : read[0].Words)
        if (word.Text.rfind("Recipient", 0) == 0 && heading == nullptr) heading = &word;
    const test_pdf::Word* name = read[0].Find("JOHN");
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(name, nullptr);
    // The left edges may differ by at most 1.5 units, which puts the name in the column under its
    // heading. Y grows down the page, so the name starts below the heading's lower edge and the
    // title ends above its upper edge.
    EXPECT_NEAR(name->XMin, heading->XMin, 1.5);
    EXPECT_GT(name->YMin, heading->YMax);
    ASSERT_NE(read[0].Find("Processing"), nullptr);
    EXPECT_LT(read[0].Find("Processing")->YMax, heading->YMin);
    // The page as a picture, for a person to look at.
    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    const std::string stem = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/bulk_tin_results_report";
    // With -singlefile pdftoppm adds only ".png" to the stem and no page number, which is the name
    // checked below.
    test_pdf::CommandOutput("pdftoppm -png -r 96 -singlefile " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(stem));
    EXPECT_TRUE(std::filesystem::exists(stem + ".png"));
}

// The window's "&Print": the report in the preview over the table's rows,
// then the table back on the row it stood on.
class BulkTinResultsPreview : public FormImagePrintTest {
protected:
    platform::ui::FixedScreenProbe screen_{platform::ui::ScreenProfile{1024, 768, 96, true}};
    datamodel::BulkTinResponseTable responses_;
};

TEST_F(BulkTinResultsPreview, ThePreviewShowsTheReportAndTheTableKeepsItsRow) {
    responses_.Load(kReportTestLines);
    zod::TZODTable& table = responses_.Table();
    // The fourth of the five loaded lines, so a table left on the first or last of them after the
    // preview would be noticed.
    ASSERT_TRUE(table.Locate("TIN", platform::Variant::FromString("223456780"), 0));
    const BulkTinPrintContext context{dialogs_, mainWindow_, *dm_, responses_, "C:\\BULK_TIN\\BULKTIN_1.ZIP",
                                      "C:\\BULK_TIN\\BULKTIN_1.TXT", "", true, nullptr, {}, {}};
    const clients::ReportPreviewServices preview{dialogs_, *printer_, screen_, program_, &mainWindow_};
    std::string caption;
    int pages = 0;
    // The person: waits for the pages, then presses Exit.
    std::function<void()> person = [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = dynamic_cast<clients::TrptPreview*>(top);
            if (window == nullptr || !window->isVisible() || !window->Finished()) continue;
            // Read before the click, while the window is certain to exist.
            caption = platform::ui::FromQString(window->windowTitle());
            // A mark that a finished preview was met and closed, not a count of its pages.
            pages = 1;
            window->findChild<QToolButton*>(QStringLiteral("sbClose"))->click();
            return;
        }
        QTimer::singleShot(5, person);
    };
    // Queued before the preview opens, because the call below returns only after the preview is
    // closed; queued later, nobody would press Exit.
    QTimer::singleShot(0, person);
    PreviewBulkTinResults(context, preview);
    EXPECT_EQ(pages, 1);
    EXPECT_NE(caption.find("BULKTIN Test Response Report"), std::string::npos) << caption;
    EXPECT_EQ(table.FieldByName("TIN").AsString(), "223456780");
    ASSERT_FALSE(mainWindow_.TrayMessages().empty());
    EXPECT_EQ(mainWindow_.TrayMessages().front(), std::make_pair(std::string(), std::string()));
}

} // namespace
} // namespace formkit::testing::bulk_tin_results_report_test
