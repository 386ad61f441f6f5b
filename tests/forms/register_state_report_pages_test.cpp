// The first page of every register listing variant (all returns, Missing
// TIN, TIN Matching Error, CFSP Exception) and of the State Income /
// Withholding report of the 1099-G, 1099-K, 1099-B, 1099-DIV, 1099-INT and
// 1099-OID windows, each run from its window over returns that every
// variant lists, rendered into PDF and read back with pdftotext -bbox: the
// title's words on one line near the top, the column heads below it, a
// page neither blank nor all ink, kept as a picture beside the window
// pictures (ReportPage_<form>_<report>.png). The state report's page shows
// the per-state totals and the grand total and leaves the void return's
// tax out; a 1099-K filer without a role still gets its listings.
#include "formkit/reports/register_report_run.h"
#include "formkit/reports/state_income_report_run.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "report/report_printer.h"
#include "tests/formkit/register_listing_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/report_first_page.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

struct ReportForm {
    const char* name; // as the titles print it
    const char* file; // in the pictures' names
    int index;
    const char* table;
};

constexpr ReportForm kReportForms[] = {
    {"1099-G", "1099G", 11, "T00FACME"},  {"1099-K", "1099K", 4, "T0MCACME"},
    {"1099-B", "1099B", 8, "T00BACME"},   {"1099-DIV", "1099DIV", 2, "T001ACME"},
    {"1099-INT", "1099INT", 3, "T006ACME"}, {"1099-OID", "1099OID", 5, "T00DACME"},
};

struct VariantCase {
    RegisterVariant variant;
    const char* file;
    // The title's words after the form's name.
    std::vector<std::string> title;
};

const std::vector<VariantCase>& VariantCases() {
    static const std::vector<VariantCase> cases = {
        {RegisterVariant::All, "RegisterListing", {"Register", "Listing"}},
        {RegisterVariant::MissingTin, "MissingTin", {"Missing", "TIN", "Register"}},
        {RegisterVariant::TinMatchingError, "TinMatchingError", {"TIN", "Matching", "Error", "Register"}},
        {RegisterVariant::CfspException, "CfspException", {"CFSP", "Exception", "Register"}},
    };
    return cases;
}

// Returns every variant lists one of: a TIN of zeros (Missing TIN), a
// TIN-matching code 2 (TIN Matching Error), no CFSP code (CFSP Exception),
// both state lines with tax, and a void return with a state tax of its own.
const std::vector<ReturnValues>& PageReturns() {
    static const std::vector<ReturnValues> returns = {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE ROE"}, {"Street", "1 MAIN ST"},
         {"Apartment", "4B"}, {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}, {"Account", "AC-1"},
         {"State1", "IL"}, {"State1Tax", "10.00"}, {"State2", "IN"}, {"State2Tax", "5.00"}, {"CFSP", "CA"}},
        {{"TINType", "SSN"}, {"TIN", "000000000"}, {"Name1", "ZEROS PAYEE"}, {"Street", "2 ELM ST"},
         {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}, {"State1", "IL"}, {"State1Tax", "2.50"},
         {"CFSP", "CA"}},
        {{"TINType", "SSN"}, {"TIN", "400000002"}, {"Name1", "CODE TWO"}, {"Street", "3 OAK ST"},
         {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}, {"BulkTinResult", "2"}},
        {{"TINType", "EIN"}, {"TIN", "123456789"}, {"Name1", "VOIDED LLC"}, {"Street", "4 PINE ST"},
         {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}, {"Void", "True"}, {"State1", "IL"},
         {"State1Tax", "999.00"}},
    };
    return returns;
}

class ReportPagesTest : public RegisterListingTest, public ::testing::WithParamInterface<ReportForm> {
protected:
    // The window of the case's form over PageReturns; the 1099-K filer has
    // no role unless `epf`.
    TTaxChild& OpenForm(bool epf) {
        TTaxChild& form = OpenWithReturns(GetParam().index, GetParam().table, PageReturns());
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("T99KEPF").SetAsBoolean(epf);
        client.Post();
        form.ReturnTable().SetIndexName("IX_DEFAULT");
        form.ReturnTable().First();
        return form;
    }

    // The generated pages of `variant`.
    static std::vector<report::GeneratedPage> RegisterPages(TTaxChild& form, RegisterVariant variant) {
        std::vector<report::GeneratedPage> pages;
        RunRegister(form, variant, [&pages](report::ReportPrinter& printer) {
            printer.GenerateAll();
            pages = printer.Pages();
        });
        return pages;
    }

    const platform::testing::TempDir scratch_;
};

TEST_P(ReportPagesTest, EachRegisterVariantsFirstPageShowsItsTitleAndColumnHeads) {
    const ReportForm& f = GetParam();
    // The listings are not gated on the 1099-K filer's role.
    TTaxChild& form = OpenForm(false);
    for (const VariantCase& v : VariantCases()) {
        SCOPED_TRACE(v.file);
        // A form TIN matching does not apply to refuses the variant at its
        // command before any listing runs.
        if (v.variant == RegisterVariant::TinMatchingError && !form.Fields().TinMatchingApplies) continue;
        const std::vector<report::GeneratedPage> pages = RegisterPages(form, v.variant);
        std::vector<std::string> title = {f.name};
        title.insert(title.end(), v.title.begin(), v.title.end());
        const test_report_page::FirstPage page{std::string("ReportPage_") + f.file + "_" + v.file, title,
                                               {"Taxpayer", "Street"}};
        test_report_page::ExpectFirstPage(pages, page, scratch_.Path(), QY_SHELL_TEST_OUTPUT_DIR);
        // The listed names stand where pdftotext reads them on the page.
        const std::vector<test_pdf::Page> read = test_pdf::Pages((scratch_.Path() / (page.File + ".pdf")).string());
        ASSERT_FALSE(read.empty());
        const std::string wanted = v.variant == RegisterVariant::MissingTin         ? "ZEROS"
                                   : v.variant == RegisterVariant::TinMatchingError ? "TWO"
                                   : v.variant == RegisterVariant::CfspException    ? "TWO"
                                                                                    : "ROE";
        const test_pdf::Word* name = read.front().Find(wanted);
        ASSERT_NE(name, nullptr) << wanted << " on " << page.File;
        EXPECT_GT(name->YMin, read.front().Height / 10) << wanted;
        if (v.variant == RegisterVariant::MissingTin || v.variant == RegisterVariant::TinMatchingError) {
            EXPECT_EQ(read.front().Find("ROE"), nullptr) << "JANE ROE has a good TIN";
        }
    }
}

TEST_P(ReportPagesTest, TheStateReportsFirstPageShowsBothStateLinesAndTheTotals) {
    const ReportForm& f = GetParam();
    TTaxChild& form = OpenForm(true);
    dialogs_.ExpectMessageBox(kSuppressDetailsQuestion, "Confirm", DialogButtons::YesNoCancel, DialogIcon::Question,
                              DialogResult::No);
    std::vector<report::GeneratedPage> pages;
    StateIncomeCommand command;
    command.AskReportChoice = [](std::string_view) -> std::optional<bool> { return true; };
    command.Run = [&pages](report::ReportPrinter& printer, bool) {
        printer.GenerateAll();
        pages = printer.Pages();
    };
    ASSERT_TRUE(RunStateIncome(form, command));
    dialogs_.Verify();
    const test_report_page::FirstPage page{std::string("ReportPage_") + f.file + "_StateReport",
                                           {f.name, "State", "Income", "/", "Withholding", "Report"},
                                           {"ST", "TIN", "Recipient"}};
    test_report_page::ExpectFirstPage(pages, page, scratch_.Path(), QY_SHELL_TEST_OUTPUT_DIR);
    const std::vector<test_pdf::Page> read = test_pdf::Pages((scratch_.Path() / (page.File + ".pdf")).string());
    ASSERT_FALSE(read.empty());
    const test_pdf::Page& first = read.front();
    // IL: 10.00 and 2.50 and their total 12.50; IN: 5.00; in all 17.50.
    // The void return's 999.00 is not on the page.
    for (const char* amount : {"10.00", "2.50", "12.50", "5.00", "17.50"})
        EXPECT_NE(first.Find(amount), nullptr) << amount;
    EXPECT_EQ(first.Find("999.00"), nullptr);
    const test_pdf::Word* grand = first.Find("GRAND");
    const test_pdf::Word* total = first.Find("17.50");
    ASSERT_TRUE(grand != nullptr && total != nullptr);
    // The grand total is on the GRAND TOTALS line, right of its caption.
    EXPECT_NEAR(total->YMin, grand->YMin, 2.0);
    EXPECT_GT(total->XMin, grand->XMax);
    const test_pdf::Word* il = first.Find("12.50");
    ASSERT_NE(il, nullptr);
    EXPECT_LT(il->YMin, grand->YMin) << "the state's total above the grand total";
}

INSTANTIATE_TEST_SUITE_P(IncomeForms, ReportPagesTest, ::testing::ValuesIn(kReportForms),
                         [](const ::testing::TestParamInfo<ReportForm>& info) {
                             return std::string(info.param.file).substr(4);
                         });

} // namespace
} // namespace formkit::testing
