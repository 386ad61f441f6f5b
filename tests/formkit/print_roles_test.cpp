// The print side of the columns a form names by role: a form whose return
// table names its printed, VOID, CORR (G) and state-line columns otherwise
// is printed and marked through those names, and a form that lacks a role
// leaves its part out. Marking a return printed; the print-selected guard
// and the register listing on the test boxes form (which names no role,
// though its table has the 1099 columns); the state ID number of the
// dot-matrix and preprinted copies over state lines of two and four parts;
// the dot-matrix form's correction zeros and the alignment sample's VOID
// mark; the image tokens of a form whose CORR (G) and account are other
// columns of its table.
#include "clients/reports/report_memory_table.h"
#include "formkit/printing/dot_matrix_job.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/mark_printed.h"
#include "formkit/printing/preprinted_drawer.h"
#include "formkit/printing/print_selected.h"
#include "formkit/reports/register_report_run.h"
#include "platform/base/exception.h"
#include "platform/dataset/field_type.h"
#include "shell/ltc_option_dialog.h"
#include "shell/pdf_options_dialog.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/formkit/printed_report_lines.h"
#include "tests/formkit/register_listing_fixture.h"
#include "tests/support/test_form_catalog.h"
#include "tests/support/test_form_description.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The table of the test boxes form of client ACME.
constexpr const char* kBoxesTable = "T003ACME";

class PrintRolesTest : public RegisterListingTest {
protected:
    // The test boxes form over `returns`, on its first return.
    TTaxChild& OpenBoxes(const std::vector<ReturnValues>& returns) {
        return OpenWithReturns(qytest::kTestBoxesFormType, kBoxesTable, returns);
    }
};

// Returns marked in every column the 1099 tables have for the roles; the
// test boxes form names none of them.
std::vector<ReturnValues> MarkedReturns() {
    return {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
         {"Account", "A-100"}, {"CorrectedG", "True"}, {"Void", "True"}, {"Printed", "True"}},
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "2 MAIN ST"},
         {"Account", "B-200"}, {"CorrectedC", "True"}},
    };
}

TEST_F(PrintRolesTest, AFormWithoutVoidAndPrintedColumnsPrintsAMarkedReturnSelected) {
    TTaxChild& form = OpenBoxes(MarkedReturns());
    ASSERT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "JANE DOE");
    dialogs_.ExpectMessageBox(
        "You are requesting to print forms for the selected borrower only.\r\n\r\nOkay to proceed?", "Confirm",
        DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
    EXPECT_FALSE(form.ConfirmPrintSelected());
    dialogs_.Verify();
}

TEST_F(PrintRolesTest, TheRegisterOfAFormWithoutRolesLeavesOutMarksAndAccounts) {
    TTaxChild& form = OpenBoxes(MarkedReturns());
    const std::vector<std::string> lines = RunLines(form, RegisterVariant::All);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        for (const std::string_view left : {"(G)", "(C)", "VOID", "A-100", "B-200", "Account"})
            EXPECT_EQ(line.find(left), std::string::npos) << left;
    }
    // No return is void, so both TINs count: 412345678 + 512345679.
    EXPECT_TRUE(ListingHasLine(lines, "Hash of Taxpayer ID: | 924691357")) << ::testing::PrintToString(lines);
}

// The test form with its CORR (G) on the table's CORR (C) column and its
// account number in the e-mail column.
// Made on first use, after the test form it copies.
const FormDescription& OtherRoleColumnsForm() {
    static const FormDescription form = [] {
        FormDescription changed = qytest::kTestFormDescription;
        changed.roles.correctedG = "CorrectedC";
        changed.roles.account = "Email";
        return changed;
    }();
    return form;
}

TEST_F(PrintRolesTest, TheImageTokensReadTheFormsRoleColumns) {
    const qytest::SubstitutedTestForm substituted(OtherRoleColumnsForm());
    TTaxChild& form = OpenWithReturns(kFormNEC, kListingNecTable,
                                      {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"},
                                        {"Street", "1 MAIN ST"}, {"Account", "OLD-ACCT"}, {"CorrectedG", "False"},
                                        {"CorrectedC", "True"}, {"Email", "ROLE-ACCT-7"}}});
    ASSERT_EQ(&form.Description(), &OtherRoleColumnsForm());

    shell::TfmPDFOptions pdfOptions(dialogs_, services_.help, shell::PdfOptionsHelp{});
    shell::TfmLTCOption ltcOption(dialogs_, services_.screen);
    std::string pdfFolder;
    const GdiPrintServices dialogServices{
        .Dialogs = dialogs_,
        .Clock = clock_,
        .Help = services_.help,
        .Screen = services_.screen,
        .Settings = *store_,
        .MainWindow = *window_,
        .Program = program_,
        .PdfOptions = pdfOptions,
        .LtcOption = ltcOption,
        .SelectedPdfFolder = pdfFolder,
        .SetExplorerFolder = {},
        .LoadIndicia = {},
        .MissingFonts = [] { return std::vector<platform::print::PrintFontFamily>{}; },
        .HelpSource = {},
    };
    TGDIDlg dialog(dialogServices, GdiClientInfo{kClient, "ACME PAYROLL", "", "", "2024", ""}, &form);
    const TokenValues tokens = FormRecordTokens(form, dialog);
    CommonTokenValues corrected;
    corrected.CorrectedG = true;
    EXPECT_EQ(tokens("~C"), CommonTokenValue(corrected, "~C"));
    EXPECT_EQ(tokens("~OA"), "ROLE-ACCT-7");

    dialogs_.Verify();
}

// A table of its own whose printed column is PrintedW2 beside a column
// named Printed, for MarkReturnPrinted.
class MarkPrintedTest : public TaxChildTest {
protected:
    zod::TZODTable& MakeTable() {
        Start();
        table_ = std::make_unique<clients::ReportMemoryTable>(*dm_, "TMARKPRN");
        zod::TZODTable& memory = table_->Memory();
        memory.FieldDefs().Clear();
        memory.FieldDefs().Add("Counter", platform::ftAutoInc, 0);
        memory.FieldDefs().Add("Name1", platform::ftString, 40);
        memory.FieldDefs().Add("Printed", platform::ftBoolean, 0);
        memory.FieldDefs().Add("PrintedW2", platform::ftBoolean, 0);
        memory.IndexDefs().Clear();
        memory.IndexDefs().Add("IX_COUNTER", "Counter", platform::ixPrimary | platform::ixUnique);
        table_->Create(dialogs_, "no table");
        memory.Open();
        memory.Append();
        memory.FieldByName("Name1").SetAsString("JANE DOE");
        memory.FieldByName("Printed").SetAsBoolean(false);
        memory.FieldByName("PrintedW2").SetAsBoolean(false);
        memory.Post();
        return memory;
    }

    std::unique_ptr<clients::ReportMemoryTable> table_;
};

TEST_F(MarkPrintedTest, TheFormsPrintedColumnIsSetAndAFormWithoutOneMarksNothing) {
    struct Case {
        std::string_view printedColumn;
        bool marked;
        bool printed;
        bool printedW2;
    };
    const Case cases[] = {
        {"PrintedW2", true, false, true},
        {"", false, false, false},
    };
    zod::TZODTable& table = MakeTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printedColumn);
        table.Edit();
        table.FieldByName("Printed").SetAsBoolean(false);
        table.FieldByName("PrintedW2").SetAsBoolean(false);
        table.Post();
        std::vector<std::string> warnings;
        EXPECT_EQ(MarkReturnPrinted(table, c.printedColumn,
                                    [&warnings](std::string_view line) { warnings.emplace_back(line); }),
                  c.marked);
        EXPECT_EQ(table.FieldByName("Printed").AsBoolean(), c.printed);
        EXPECT_EQ(table.FieldByName("PrintedW2").AsBoolean(), c.printedW2);
        EXPECT_EQ(table.State(), platform::dsBrowse);
        EXPECT_TRUE(warnings.empty());
    }
}

// State lines of a form whose lines have four parts under names of its
// own, the third line a local one without a payer state number.
constexpr StateLineColumns kFourPartLines[] = {
    {.state = "StateA", .withheld = "TaxA", .payerStateId = "IdA", .income = "IncA"},
    {.state = "StateB", .withheld = "TaxB", .payerStateId = "IdB", .income = "IncB"},
    {.state = "StateC", .withheld = "TaxC", .income = "IncC", .locality = "Town"},
};
// A form with one two-part line (state and withheld) and no state number.
constexpr StateLineColumns kTwoPartLine[] = {{.state = "St", .withheld = "Wh"}};

using Texts = std::map<std::string, std::string, std::less<>>;

const Texts kStateTexts{
    {"StateA", "CA"}, {"IdA", "123-4567-8"}, {"StateB", "  "}, {"IdB", "99"}, {"StateC", "NY"},
    {"St", "WA"},     {"State1", "OR"},      {"PayerState1Number", "OLD-NAME"},
};

TEST(StateIdItems, TheStateLineIsReadThroughTheFormsColumns) {
    struct Case {
        const char* name;
        std::span<const StateLineColumns> lines;
        std::string_view line;
        std::string expected;
    };
    const Case cases[] = {
        {"first of four-part lines", kFourPartLines, "1", "CA/123-4567-8"},
        {"blank state prints nothing", kFourPartLines, "2", ""},
        {"a line without a state number", kFourPartLines, "3", "NY/"},
        {"beyond the form's lines", kFourPartLines, "4", ""},
        {"two-part line", kTwoPartLine, "1", "WA/"},
        {"a form without state lines", {}, "1", ""},
    };
    const auto text = [](std::string_view column) {
        const auto found = kStateTexts.find(column);
        return found != kStateTexts.end() ? found->second : std::string();
    };
    class Values final : public PreprintedReturnValues {
    public:
        explicit Values(decltype(text) read) : read_(read) {}
        std::string Text(std::string_view field) const override { return read_(field); }
        bool Flag(std::string_view) const override { return false; }
        platform::Currency Amount(std::string_view) const override { return {}; }

    private:
        decltype(text) read_;
    };
    const Values preprinted(text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DotMatrixReturn dot;
        dot.Text = text;
        dot.StateLines = c.lines;
        EXPECT_EQ(DotMatrixItemText({27, 55, DotValue::StateId, c.line, {}, {}, 20}, dot), c.expected);
        PreprintedContext context;
        context.StateLines = c.lines;
        PreprintedItem item{.column = 1, .line = 1, .value = PreprintedValue::StateId, .field = c.line};
        EXPECT_EQ(PreprintedItemText(item, preprinted, context), c.expected);
    }
}

// A printer over a memory sink, with a job open, and a two-line form: an
// amount on line 1, the VOID mark on line 2.
class DotMatrixRolesTest : public GenericPrinterJobTest {
protected:
    DotMatrixRolesTest() {
        printer_->LinesPerPage = 2;
        printer_->FormsPerPage = 1;
    }

    static constexpr DotMatrixItem kItems[] = {
        {1, 5, DotValue::Amount, "Wages", "0000.00;(000.00)"},
        {2, 3, DotValue::Mark, "VoidW2", {}, "X"},
    };
    static constexpr DotMatrixForm kForm{.linesPerForm = 2, .formsPerPage = 1, .items = kItems};
};

TEST_F(DotMatrixRolesTest, CorrectionZerosAndTheSampleVoidFollowTheFormsColumns) {
    struct Case {
        const char* name;
        RoleColumns roles;
        bool sample;
        std::string expected;
    };
    const Case cases[] = {
        {"corrected under the form's name prints its zeros", {.correctedG = "CorrW2"}, false,
         "       0.00\r\n\r\n"},
        {"a form without CORR (G) keeps zeros out", {}, false, "\r\n\r\n"},
        {"the sample sets the form's VOID column", {.voided = "VoidW2"}, true, "       0.00\r\n  X\r\n"},
        {"a sample of a form without VOID marks nothing", {}, true, "       0.00\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DotMatrixReturn values;
        values.Roles = c.roles;
        values.Text = [](std::string_view) { return std::string(); };
        values.Amount = [](std::string_view) { return platform::Currency(); };
        values.Flag = [](std::string_view field) { return field == "CorrW2" || field == "CorrectedG"; };
        const std::size_t before = Bytes().size();
        if (c.sample) {
            printer_->SuppressZeros = false;
            PrintDotMatrixForm(*printer_, kForm, DotMatrixAlignmentSample(kForm, values, platform::TDateTime{0}));
            printer_->SuppressZeros = true;
        } else {
            PrintDotMatrixForm(*printer_, kForm, values);
        }
        EXPECT_EQ(Bytes().substr(before), c.expected);
    }
}

} // namespace
} // namespace formkit::testing
