// The register listings of the 1099-NEC window: stored returns -> printed
// lines, the number of returns and the TIN hash (voids add nothing, a TIN
// that is not a number adds 0), the status marks, the subtitle by the
// table's index, the three variants with their titles and the returns
// they list (the window's table neither filtered nor moved), the tray
// notice of an empty listing, and the listing in the preview window as a
// person sees it.
#include "clients/reports/report_preview.h"
#include "formkit/reports/register_report.h"
#include "formkit/reports/register_report_run.h"
#include "report/report_printer.h"
#include "tests/formkit/register_listing_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QApplication>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

// Six returns: a corrected return with every column, a void corrected
// return, a TIN that is not a number, and three for the variants.
std::vector<ReturnValues> RegisterReturns() {
    // The tests below depend on these values together: the TINs make up the hash, BulkTinResult
    // and CFSP decide which variants list a return, and the order stored is the order expected
    // under IX_DEFAULT. Changing or adding a return means working out the counts, the hash and the
    // lists of names again.
    return {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"NameControl", "DOE"}, {"Name1", "JANE DOE"},
         {"Name2", "DBA DOE DESIGN"}, {"Street", "1 MAIN ST"}, {"City", "SACRAMENTO"}, {"State", "CA"},
         {"Zip", "95814"}, {"ZipExt", "1234"}, {"DeliveryPoint", "07"}, {"Account", "A-100"}, {"Apartment", "12"},
         {"CorrectedG", "True"}, {"CFSP", "CA"}},
        {{"TINType", "EIN"}, {"TIN", "123456789"}, {"Name1", "VOIDED LLC"}, {"Street", "2 OAK AVE"},
         {"CorrectedG", "True"}, {"Void", "True"}, {"CFSP", "CA"}},
        {{"TINType", "SSN"}, {"TIN", "12345678X"}, {"Name1", "BAD TIN"}, {"Street", "3 ELM ST"}, {"CorrectedC", "True"},
         {"CFSP", "CA"}},
        {{"TINType", "SSN"}, {"TIN", "111111111"}, {"Name1", "SAME DIGITS"}, {"Street", "4 PINE RD"},
         {"BulkTinResult", "3"}},
        {{"TINType", "SSN"}, {"TIN", ""}, {"Name1", "NO TIN"}, {"Street", "5 CEDAR LN"}, {"BulkTinResult", "5"}},
        {{"TINType", "EIN"}, {"TIN", "222333444"}, {"Name1", "MATCHED INC"}, {"Street", "6 BIRCH CT"},
         {"Foreign", "True"}, {"Street3", "TORONTO ON M5V 2T6"}, {"BulkTinResult", "0"}},
    };
}

using RegisterReportTest = RegisterListingTest;

TEST_F(RegisterReportTest, ListsEveryReturnWithCountAndHash) {
    TTaxChild& form = OpenWithReturns(RegisterReturns());
    // Set before the run, because the listing takes its subtitle from the index that the window's
    // table has at that time.
    form.ReturnTable().SetIndexName("IX_NAMECONTROL");
    const std::vector<std::string> lines = RunLines(form, RegisterVariant::All);
    ASSERT_FALSE(lines.empty());
    // ListingMentions accepts the text anywhere within a line, while ListingHasLine needs the
    // whole printed line, with its cells joined by " | ".
    EXPECT_TRUE(ListingMentions(lines, "1099-NEC Register Listing (2024)"));
    // The fixture stores the client's name with two blanks at its end; the single space before the
    // code shows that they are trimmed.
    EXPECT_TRUE(ListingMentions(lines, "ACME PAYROLL (ACME)"));
    // An EIN is split after two digits, 987654321 to 98-7654321, where Jane's SSN below is split
    // 3-2-4.
    EXPECT_TRUE(ListingHasLine(lines, "Taxpayer ID 98-7654321"));
    EXPECT_TRUE(ListingHasLine(lines, "Sorted by Name Control"));
    EXPECT_TRUE(ListingHasLine(lines, "Name | Recipient's Name | Taxpayer ID | Street Address | Apt. | Account Number"))
        << ::testing::PrintToString(lines);
    // Jane's two rows.
    EXPECT_TRUE(ListingHasLine(lines, "DOE | JANE DOE | 412-34-5678 | 1 MAIN ST | 12 | A-100"))
        << ::testing::PrintToString(lines);
    // The second row puts the status mark under the name control, and joins Zip and ZipExt with a
    // hyphen.
    EXPECT_TRUE(ListingHasLine(lines, "(G) | DBA DOE DESIGN | SACRAMENTO CA 95814-1234 | DP 07"))
        << ::testing::PrintToString(lines);
    // A void corrected return shows VOID; a foreign return its third street
    // line.
    EXPECT_TRUE(ListingHasLine(lines, "VOID"));
    // This mark comes from BAD TIN, the one return with CorrectedC set.
    EXPECT_TRUE(ListingHasLine(lines, "(C)"));
    EXPECT_TRUE(ListingHasLine(lines, "TORONTO ON M5V 2T6"));
    // 412345678 + 111111111 + 222333444; the void return and the TIN that is
    // no number add nothing, and all six are counted.
    EXPECT_TRUE(ListingHasLine(lines, "Total recipients recorded: | 6")) << ::testing::PrintToString(lines);
    // 412345678 + 111111111 = 523456789, and adding 222333444 gives 745790233. Had the void
    // return's 123456789 been added, it would be 869247022. The empty TIN counts as 0.
    EXPECT_TRUE(ListingHasLine(lines, "Hash of Taxpayer ID: | 745790233")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(form.ReturnTable().Filtered());
}

TEST_F(RegisterReportTest, SubtitleFollowsTheIndex) {
    TTaxChild& form = OpenWithReturns(RegisterReturns());
    // IX_DEFAULT has a subtitle here because the texts of the 1099-NEC form ask for one. With no
    // index name at all, a general text is printed.
    const std::pair<const char*, const char*> cases[] = {
        {"IX_TIN", "Sorted by Taxpayer ID"},
        {"IX_NAME1", "Sorted by Recipient Name"},
        {"IX_ZIP", "Sorted by ZIP Code"},
        {"IX_DEFAULT", "Sorted by Natural Order"},
        {"", "Sorting Preference"},
    };
    for (const auto& [index, subtitle] : cases) {
        SCOPED_TRACE(index);
        // The same window is used throughout, so each run has to read the index afresh and not
        // keep the subtitle of the run before.
        form.ReturnTable().SetIndexName(index);
        EXPECT_TRUE(ListingHasLine(RunLines(form, RegisterVariant::All), subtitle));
    }
}

TEST_F(RegisterReportTest, VariantsFilterTheirOwnCursorAndRetitle) {
    struct Case {
        RegisterVariant variant;
        const char* title;
        std::vector<std::string> listed;
        const char* count;
    };
    // In stored order. ListedNames answers names in the order printed, so comparing with these
    // lists checks the order of the returns as well as which ones are there.
    const std::vector<std::string> names = {"JANE DOE", "VOIDED LLC", "BAD TIN", "SAME DIGITS", "NO TIN",
                                            "MATCHED INC"};
    // Missing TIN takes the empty TIN and also 123456789 and 111111111, but not 12345678X. TIN
    // Matching Error takes code 3 and leaves out 5 and 0. CFSP Exception takes the three returns
    // stored without a CFSP value.
    const Case cases[] = {
        {RegisterVariant::All, "1099-NEC Register Listing (2024)", names, "6"},
        {RegisterVariant::MissingTin, "1099-NEC Missing TIN Register (2024)", {"VOIDED LLC", "SAME DIGITS", "NO TIN"},
         "3"},
        {RegisterVariant::TinMatchingError, "1099-NEC TIN Matching Error Register (2024)", {"SAME DIGITS"}, "1"},
        {RegisterVariant::CfspException, "1099-NEC CFSP Exception Register (2024)",
         {"SAME DIGITS", "NO TIN", "MATCHED INC"}, "3"},
    };
    TTaxChild& form = OpenWithReturns(RegisterReturns());
    form.ReturnTable().SetIndexName("IX_DEFAULT");
    // OpenWithReturns leaves the window on its first return. Moving off it means that a run which
    // sent the table back to the start would change the name compared below.
    form.ReturnTable().Last();
    const std::string current = form.ReturnTable().FieldByName("Name1").AsString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<std::string> lines = RunLines(form, c.variant);
        EXPECT_TRUE(ListingMentions(lines, c.title)) << ::testing::PrintToString(lines);
        EXPECT_EQ(ListedNames(lines, names), c.listed);
        // The total follows the variant's own list, so Missing TIN must print 3 although the
        // window's table still holds 6.
        EXPECT_TRUE(ListingHasLine(lines, std::string("Total recipients recorded: | ") + c.count));
        // The window's table shows every return, on the one it was on.
        EXPECT_FALSE(form.ReturnTable().Filtered());
        // A filter text can remain in a table while filtering is off, so it is checked apart from
        // the flag.
        EXPECT_EQ(form.ReturnTable().Filter(), "");
        EXPECT_EQ(form.ReturnTable().RecordCount(), 6);
        EXPECT_EQ(form.ReturnTable().FieldByName("Name1").AsString(), current);
    }
    // Missing TIN lists no second rows; TIN Matching Error shows the code.
    EXPECT_FALSE(ListingHasLine(RunLines(form, RegisterVariant::MissingTin), "VOID"));
    EXPECT_TRUE(ListingHasLine(RunLines(form, RegisterVariant::TinMatchingError), "TIN ERR = 3"));
}

TEST_F(RegisterReportTest, EmptyListingIsAnnounced) {
    // The one return has a TIN that the Missing TIN filter doesn't pick, which leaves that listing
    // empty.
    TTaxChild& form = OpenWithReturns({{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}}});
    // Starts at -1, so the 0 expected below can only come from the callback, which must therefore
    // run for an empty listing too.
    int32_t pages = -1;
    RunRegister(form, RegisterVariant::MissingTin, [&](report::ReportPrinter& printer) {
        printer.GenerateAll();
        pages = printer.PageCount();
    });
    EXPECT_EQ(pages, 0);
    // The notice's title is the variant's title without the tax year that the printed heading
    // carries.
    EXPECT_EQ(window_->LastBalloon().Title, "1099-NEC Missing TIN Register");
    EXPECT_EQ(window_->LastBalloon().Text, TrptRegister::kNoRecords);
    EXPECT_FALSE(form.ReturnTable().Filtered());
    // A listing with returns hides the notice.
    RunRegister(form, RegisterVariant::All, [](report::ReportPrinter& printer) { printer.GenerateAll(); });
    // The same window had the notice showing from the run above, so this checks that a later
    // listing takes it away.
    EXPECT_FALSE(window_->LastBalloon().Shown);
}

TEST(RegisterReportRules, TinNumbersStatusAndTitles) {
    // Blanks around the number are ignored and leading zeros drop out, so " 000000001 " gives 1.
    // One stray character makes the whole text 0: "12345678X" is not read as 12345678, nor is
    // "12-345678" read without its hyphen. A leading minus still makes a number.
    const std::pair<const char*, int64_t> tins[] = {
        {"412345678", 412345678}, {" 000000001 ", 1}, {"", 0}, {"12345678X", 0}, {"12-345678", 0}, {"-5", -5}};
    for (const auto& [tin, number] : tins) EXPECT_EQ(TrptRegister::TinNumber(tin), number) << tin;
    EXPECT_EQ(TrptRegister::HashText(745790233), "745790233");
    EXPECT_EQ(Trpt1099Register::StatusText(true, false, false), "(G)");
    // With both correction flags set, (C) wins over (G); in the next case void wins over (G).
    EXPECT_EQ(Trpt1099Register::StatusText(true, true, false), "(C)");
    EXPECT_EQ(Trpt1099Register::StatusText(true, false, true), "VOID");
    EXPECT_EQ(Trpt1099Register::StatusText(false, false, false), "");
    // The form's name at the front is kept and the rest gives way to the variant's name. A bare
    // "Register" has no form name to keep, so the variant's name stands alone.
    EXPECT_EQ(Trpt1099Register::VariantTitle("1099-MISC Register Listing", "Missing TIN Register"),
              "1099-MISC Missing TIN Register");
    EXPECT_EQ(Trpt1099Register::VariantTitle("Register", "CFSP Exception Register"), "CFSP Exception Register");
    // Index names are matched without regard to case, and a name that is not known gives an empty
    // subtitle.
    EXPECT_EQ(Trpt1099Register::SubtitleOf("ix_zip"), "Sorted by ZIP Code");
    EXPECT_EQ(Trpt1099Register::SubtitleOf("IX_OTHER"), "");
    const std::string filter = Trpt1099Register::MissingTinFilter();
    // Counting the opening brackets notices a condition added or dropped without repeating the
    // whole filter here. The start of the text and one TIN in it are then checked separately.
    EXPECT_EQ(std::count(filter.begin(), filter.end(), '('), 13);
    EXPECT_EQ(filter.substr(0, 16), "(TIN = '') or (T");
    EXPECT_NE(filter.find("(TIN = '999999999')"), std::string::npos);
}

// What a form's own listing texts change: the natural order and the
// second TIN notice belong to a form whose description asks for them; a
// form without texts of its own keeps the base's.
TEST(RegisterReportRules, FormTextsDecideNaturalOrderAndSecondNotice) {
    const RegisterListingTexts nec{.NaturalOrderSubtitle = true, .SecondTinNotice = true};
    // A reference and not a copy: the checks for both forms use one and the same set of texts.
    const RegisterListingTexts& misc = nec;
    // Both flags are false here, which stands for a form that has no listing texts of its own.
    const RegisterListingTexts other{};
    EXPECT_EQ(Trpt1099Register::SubtitleOf("IX_DEFAULT", nec), "Sorted by Natural Order");
    EXPECT_EQ(Trpt1099Register::SubtitleOf("IX_DEFAULT", misc), "Sorted by Natural Order");
    EXPECT_EQ(Trpt1099Register::SubtitleOf("IX_DEFAULT", other), "");
    EXPECT_EQ(Trpt1099Register::SubtitleOf("IX_TIN", nec), "Sorted by Taxpayer ID");
    struct Case {
        bool variant;
        const char* code;
        bool secondNotice;
        const RegisterListingTexts* texts;
        const char* text;
    };
    // The second notice, where the form has it, goes before the code: variant, code 3 and notice
    // give "2nd Notice". Without that text the same input gives "TIN ERR = 3". The code is printed
    // in the TIN Matching Error variant alone, so code 3 elsewhere with no notice gives nothing.
    const Case cases[] = {
        {true, "3", false, &nec, "TIN ERR = 3"}, {true, "3", true, &nec, "2nd Notice"},
        {false, "3", true, &misc, "2nd Notice"}, {false, "3", false, &misc, ""},
        {true, "3", true, &other, "TIN ERR = 3"}, {false, "", true, &other, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trpt1099Register::TinMatchingText(c.variant, c.code, c.secondNotice, *c.texts), c.text)
            << c.code << " " << c.secondNotice;
}

TEST_F(RegisterReportTest, PreviewShowsTheRegisterAndEachVariant) {
    TTaxChild& form = OpenWithReturns(RegisterReturns());
    const clients::ReportPreviewServices preview{dialogs_, *printer_, screen_, program_, window_.get()};
    const std::pair<RegisterVariant, const char*> variants[] = {
        {RegisterVariant::All, "register_preview"},
        {RegisterVariant::MissingTin, "register_missing_tin_preview"},
        {RegisterVariant::TinMatchingError, "register_tin_matching_preview"},
        {RegisterVariant::CfspException, "register_cfsp_preview"},
    };
    for (const auto& [variant, picture] : variants) {
        SCOPED_TRACE(picture);
        bool previewed = false;
        // Armed before RunRegister, which doesn't return until the preview has been closed. The
        // lambda takes its own copy of the picture's name.
        qytest::AnswerNextModal([&, picture = picture](QWidget* modal) {
            auto* window = dynamic_cast<clients::TrptPreview*>(modal);
            // ASSERT_NE leaves the lambda and not the test; previewed then stays false and is
            // reported after the run.
            ASSERT_NE(window, nullptr);
            previewed = true;
            // Waits up to ten seconds for the report to be complete, because the page count and
            // the picture would otherwise depend on how far it had got.
            EXPECT_TRUE(QTest::qWaitFor([window] { return window->Finished(); }, 10000));
            EXPECT_TRUE(platform::ui::FromQString(window->windowTitle()).starts_with("Preview - 1099-NEC "));
            EXPECT_EQ(window->Printer().PageCount(), 1);
            // The window's own table is not the listing's.
            EXPECT_FALSE(form.ReturnTable().Filtered());
            // Checked while the preview is still open, so a filter set on the window's table for
            // the length of the listing would be noticed here, even if removed afterwards.
            EXPECT_EQ(form.ReturnTable().RecordCount(), 6);
            shell::testing::ExpectWindowLooksRight(*window, picture);
            QToolButton* exit = window->findChild<QToolButton*>(QStringLiteral("sbClose"));
            ASSERT_NE(exit, nullptr);
            // Closing the window lets RunPreview return, and with it the callback and RunRegister.
            QTest::mouseClick(exit, Qt::LeftButton);
        });
        RunRegister(form, variant, [&](report::ReportPrinter& printer) {
            clients::RunPreview(preview, printer, form.window());
        });
        EXPECT_TRUE(previewed);
        EXPECT_FALSE(form.ReturnTable().Filtered());
    }
    // No preview from the four rounds may remain as the active modal window, where it would block
    // the tests that follow.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace formkit::testing
