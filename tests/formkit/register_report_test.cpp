// The register listings of the 1099-NEC window: stored returns -> printed
// lines, the number of returns and the TIN hash (voids add nothing, a TIN
// that is not a number adds 0), the status texts, the subtitle by the
// table's index, the three variants with their titles and filters (gone
// from the window's table afterwards), the tray notice of an empty
// listing, and the register in the preview window as a person sees it.
#include "tests/formkit/tax_child_fixture.h"

#include "clients/report_preview.h"
#include "formkit/register_report.h"
#include "formkit/register_report_run.h"
#include "report/report_printer.h"
#include "tests/formkit/printed_report_lines.h"
#include "tests/formkit/stored_returns.h"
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

constexpr const char* kRegisterNecTable = "T0NEACME";

bool HasLine(const std::vector<std::string>& lines, std::string_view wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

bool Mentions(const std::vector<std::string>& lines, std::string_view name) {
    return std::any_of(lines.begin(), lines.end(),
                       [name](const std::string& line) { return line.find(name) != std::string::npos; });
}

// Six returns: a corrected return with every column, a void corrected
// return, a TIN that is not a number, and three for the variants.
std::vector<ReturnValues> RegisterReturns() {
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

class RegisterReportTest : public TaxChildTest {
protected:
    // The window over the six returns, the client with its name, TIN and
    // tax year.
    TTaxChild& OpenWithReturns(const std::vector<ReturnValues>& returns) {
        Start();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("Name1").SetAsString("ACME PAYROLL  ");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("987654321");
        client.FieldByName("TaxYear").SetAsString("2024");
        client.Post();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        InsertStoredReturns(kRegisterNecTable, kClient, returns);
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        return *form;
    }

    // Runs the register in `variant` and answers the printed lines.
    std::vector<std::string> RunLines(TTaxChild& form, RegisterVariant variant) {
        std::vector<std::string> lines;
        RunRegister(form, variant, [&](report::ReportPrinter& printer) {
            printer.GenerateAll();
            lines = PrintedReportLines(printer.Pages());
        });
        return lines;
    }
};

TEST_F(RegisterReportTest, ListsEveryReturnWithCountAndHash) {
    TTaxChild& form = OpenWithReturns(RegisterReturns());
    form.ReturnTable().SetIndexName("IX_NAMECONTROL");
    const std::vector<std::string> lines = RunLines(form, RegisterVariant::All);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(Mentions(lines, "1099-NEC Register Listing (2024)"));
    EXPECT_TRUE(Mentions(lines, "ACME PAYROLL (ACME)"));
    EXPECT_TRUE(HasLine(lines, "Taxpayer ID 98-7654321"));
    EXPECT_TRUE(HasLine(lines, "Sorted by Name Control"));
    EXPECT_TRUE(HasLine(lines, "Name | Taxpayer ID | Recipient's Name | Street Address | Account | Apt."));
    // Jane's two lines.
    EXPECT_TRUE(HasLine(lines, "DOE | 412-34-5678 | JANE DOE | 1 MAIN ST | A-100 | 12"));
    EXPECT_TRUE(HasLine(lines, "(G) | DBA DOE DESIGN | SACRAMENTO CA 95814-1234 | DP 07")) << ::testing::PrintToString(lines);
    // A void corrected return shows VOID; a foreign return its third street line.
    EXPECT_TRUE(HasLine(lines, "VOID"));
    EXPECT_TRUE(HasLine(lines, "(C)"));
    EXPECT_TRUE(HasLine(lines, "TORONTO ON M5V 2T6"));
    // 412345678 + 111111111 + 222333444; the void return and the TIN that is
    // no number add nothing.
    EXPECT_TRUE(HasLine(lines, "Total recipients recorded: | 6 | Hash of Taxpayer ID: | 745790233"))
        << ::testing::PrintToString(lines);
    EXPECT_FALSE(form.ReturnTable().Filtered());
}

TEST_F(RegisterReportTest, SubtitleFollowsTheIndex) {
    TTaxChild& form = OpenWithReturns(RegisterReturns());
    form.ReturnTable().SetIndexName("IX_TIN");
    EXPECT_TRUE(HasLine(RunLines(form, RegisterVariant::All), "Sorted by Taxpayer ID"));
    form.ReturnTable().SetIndexName("");
    EXPECT_TRUE(HasLine(RunLines(form, RegisterVariant::All), "Sorting Preference"));
}

TEST_F(RegisterReportTest, VariantsFilterAndRetitle) {
    struct Case {
        RegisterVariant variant;
        const char* title;
        std::vector<std::string> listed;
        std::vector<std::string> left;
        const char* count;
    };
    const Case cases[] = {
        {RegisterVariant::MissingTin, "1099-NEC Missing TIN Register (2024)", {"VOIDED LLC", "SAME DIGITS", "NO TIN"},
         {"JANE DOE", "BAD TIN", "MATCHED INC"}, "3"},
        {RegisterVariant::TinMatchingError, "1099-NEC TIN Matching Error Register (2024)", {"SAME DIGITS"},
         {"JANE DOE", "VOIDED LLC", "BAD TIN", "NO TIN", "MATCHED INC"}, "1"},
        {RegisterVariant::CfspException, "1099-NEC CFSP Exception Register (2024)",
         {"SAME DIGITS", "NO TIN", "MATCHED INC"}, {"JANE DOE", "VOIDED LLC", "BAD TIN"}, "3"},
    };
    TTaxChild& form = OpenWithReturns(RegisterReturns());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<std::string> lines = RunLines(form, c.variant);
        EXPECT_TRUE(Mentions(lines, c.title)) << ::testing::PrintToString(lines);
        for (const std::string& name : c.listed) EXPECT_TRUE(Mentions(lines, name)) << name;
        for (const std::string& name : c.left) EXPECT_FALSE(Mentions(lines, name)) << name;
        EXPECT_TRUE(Mentions(lines, std::string("Total recipients recorded: | ") + c.count));
        // The window's table shows every return again.
        EXPECT_FALSE(form.ReturnTable().Filtered());
        EXPECT_EQ(form.ReturnTable().Filter(), "");
        EXPECT_EQ(form.ReturnTable().RecordCount(), 6);
    }
    // Missing TIN lists no second lines; TIN Matching Error shows the code.
    EXPECT_FALSE(HasLine(RunLines(form, RegisterVariant::MissingTin), "VOID"));
    EXPECT_TRUE(Mentions(RunLines(form, RegisterVariant::TinMatchingError), "TIN ERR = 3"));
}

TEST_F(RegisterReportTest, EmptyListingIsAnnounced) {
    TTaxChild& form = OpenWithReturns({{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}}});
    int32_t pages = -1;
    RunRegister(form, RegisterVariant::MissingTin, [&](report::ReportPrinter& printer) {
        printer.GenerateAll();
        pages = printer.PageCount();
    });
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(window_->LastBalloon().Title, "1099-NEC Missing TIN Register");
    EXPECT_EQ(window_->LastBalloon().Text, TrptRegister::kNoRecords);
    EXPECT_FALSE(form.ReturnTable().Filtered());
    // A listing with returns hides the notice.
    RunRegister(form, RegisterVariant::All, [](report::ReportPrinter& printer) { printer.GenerateAll(); });
    EXPECT_FALSE(window_->LastBalloon().Shown);
}

TEST(RegisterReportRules, TinNumbersStatusAndTitles) {
    const std::pair<const char*, int64_t> tins[] = {
        {"412345678", 412345678}, {" 000000001 ", 1}, {"", 0}, {"12345678X", 0}, {"12-345678", 0}, {"-5", -5}};
    for (const auto& [tin, number] : tins) EXPECT_EQ(TrptRegister::TinNumber(tin), number) << tin;
    EXPECT_EQ(TrptRegister::HashText(745790233), "745790233");
    EXPECT_EQ(Trpt1099Register::StatusText(true, false, false), "(G)");
    EXPECT_EQ(Trpt1099Register::StatusText(true, true, false), "(C)");
    EXPECT_EQ(Trpt1099Register::StatusText(true, false, true), "VOID");
    EXPECT_EQ(Trpt1099Register::StatusText(false, false, false), "");
    EXPECT_EQ(Trpt1099Register::VariantTitle("1099-MISC Register Listing", "Missing TIN Register"),
              "1099-MISC Missing TIN Register");
    EXPECT_EQ(Trpt1099Register::VariantTitle("Register", "CFSP Exception Register"), "CFSP Exception Register");
    EXPECT_EQ(Trpt1099Register::SubtitleOf("ix_zip"), "Sorted by ZIP Code");
    EXPECT_EQ(Trpt1099Register::SubtitleOf("IX_OTHER"), "");
    const std::string filter = Trpt1099Register::MissingTinFilter();
    EXPECT_EQ(std::count(filter.begin(), filter.end(), '('), 13);
    EXPECT_EQ(filter.substr(0, 16), "(TIN = '') or (T");
    EXPECT_NE(filter.find("(TIN = '999999999')"), std::string::npos);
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
        qytest::AnswerNextModal([&, picture = picture](QWidget* modal) {
            auto* window = dynamic_cast<clients::TrptPreview*>(modal);
            ASSERT_NE(window, nullptr);
            previewed = true;
            EXPECT_TRUE(QTest::qWaitFor([window] { return window->Finished(); }, 10000));
            EXPECT_TRUE(platform::ui::FromQString(window->windowTitle()).starts_with("Preview - 1099-NEC "));
            EXPECT_EQ(window->Printer().PageCount(), 1);
            shell::testing::ExpectWindowLooksRight(*window, picture);
            QToolButton* exit = window->findChild<QToolButton*>(QStringLiteral("sbClose"));
            ASSERT_NE(exit, nullptr);
            QTest::mouseClick(exit, Qt::LeftButton);
        });
        PreviewRegister(form, variant, preview);
        EXPECT_TRUE(previewed);
        EXPECT_FALSE(form.ReturnTable().Filtered());
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace formkit::testing
