// The 1099-R window's State and Local Distribution report over stored
// returns: a row per state line that names a state (two for a return with
// both), a local line dropped with its blank state, voids left out, rows in
// state, locality and recipient order with a footer per locality and per
// state and the grand totals, a zero tax an empty cell, TINs truncated;
// with details suppressed only the footers and totals and the header says
// so; no state line at all ends with "Nothing to report.". The first page
// is read back from its PDF and kept as a picture.
#include "tests/forms/control_report_fixture.h"

#include "forms/retirement/r_state_distribution_report.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/report_first_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace r_distribution_report_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kForm1099R = 13;
const std::string kTable = std::string("T009") + kClient;

std::vector<ReturnValues> Distributions() {
    return {
        // Two state lines: CA with San Diego, NY with no tax.
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Gross", "1500.00"},
         {"DistCode", "7"}, {"State1", "CA"}, {"State1Dist", "1000.00"}, {"State1Tax", "50.00"},
         {"Local1", "SAN DIEGO"}, {"Local1Dist", "1000.00"}, {"Local1Tax", "10.00"}, {"State2", "NY"},
         {"State2Dist", "500.00"}},
        // CA without a locality.
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Gross", "200.00"}, {"DistCode", "7"},
         {"State1", "CA"}, {"State1Dist", "200.00"}, {"State1Tax", "20.00"}},
        // A locality without its state: no row.
        {{"TINType", "SSN"}, {"TIN", "612345670"}, {"Name1", "NO STATE"}, {"Gross", "77.00"}, {"DistCode", "7"},
         {"Local1", "OAKLAND"}, {"Local1Dist", "77.00"}, {"Local1Tax", "7.00"}},
        {{"TINType", "SSN"}, {"TIN", "712345671"}, {"Name1", "VOIDED"}, {"Void", "True"}, {"Gross", "999.00"},
         {"DistCode", "7"}, {"State1", "CA"}, {"State1Dist", "999.00"}, {"State1Tax", "99.00"}},
    };
}

bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}
const std::string* LineWith(const std::vector<std::string>& lines, std::string_view a, std::string_view b) {
    for (const std::string& line : lines)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return &line;
    return nullptr;
}

class RDistributionReportTest : public ControlReportTest {
protected:
    // The report run from `form` with the suppress question answered; the
    // pages printed, or none when the command ended without a report.
    std::vector<report::GeneratedPage> Run(TTaxChild& form, bool suppress, bool expectReport = true) {
        std::vector<report::GeneratedPage> pages;
        ExpectReportPrinter();
        dialogs_.ExpectMessageBox("Do you want to suppress details?", "State and Local Distribution Report",
                                  DialogButtons::YesNoCancel, DialogIcon::Question,
                                  suppress ? DialogResult::Yes : DialogResult::No);
        if (!expectReport)
            dialogs_.ExpectMessageBox("Nothing to report.", "State and Local Distribution Report", DialogButtons::Ok,
                                      DialogIcon::Information, DialogResult::Ok);
        const FormCommandContext context{form.ReturnTable(), form.Description(), form.Services()};
        const bool ran = forms::retirement::RunDistributionReport(
            context, {.AskReportChoice = [](std::string_view) { return std::optional<bool>(false); },
                      .Run =
                          [&pages](report::ReportPrinter& printer, bool) {
                              printer.GenerateAll();
                              pages = printer.Pages();
                          },
                      .MemoryTableNumber = [] { return 42u; }});
        EXPECT_EQ(ran, expectReport);
        dialogs_.Verify();
        return pages;
    }
};

TEST_F(RDistributionReportTest, GroupsTheStateLinesByStateAndLocality) {
    TTaxChild& form = OpenWindow(kForm1099R, kTable.c_str(), Distributions(), "2024");
    const std::vector<report::GeneratedPage> pages = Run(form, false);
    const std::vector<std::string> lines = PrintedReportLines(pages);
    const std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "State and Local Distribution (2024)")) << all;
    EXPECT_FALSE(Contains(lines, " -- Details Suppressed")) << all;
    // Jane twice, John once, truncated TINs; the void and the stateless
    // locality nowhere.
    const std::string* janeCa = LineWith(lines, "JANE DOE", "SAN DIEGO");
    ASSERT_NE(janeCa, nullptr) << all;
    EXPECT_NE(janeCa->find("XXX-XX-5678"), std::string::npos) << *janeCa;
    EXPECT_EQ(janeCa->find("412345678"), std::string::npos) << *janeCa;
    const std::string* janeNy = LineWith(lines, "NY", "JANE DOE");
    ASSERT_NE(janeNy, nullptr) << all;
    // A zero tax is an empty cell, not "0.00", and so are the empty local
    // line's.
    EXPECT_EQ(*janeNy, "NY | JANE DOE | XXX-XX-5678 | 500.00");
    EXPECT_NE(LineWith(lines, "JOHN ROE", "XXX-XX-5679"), nullptr) << all;
    for (const char* left : {"VOIDED", "NO STATE", "OAKLAND", "999.00", "77.00"})
        EXPECT_FALSE(Contains(lines, left)) << left << all;
    // The footers: one per locality, one per state, the grand totals.
    EXPECT_TRUE(Contains(lines, "1 CA / LOCAL RECIPIENT")) << all;
    EXPECT_TRUE(Contains(lines, "1 CA / SAN DIEGO RECIPIENT")) << all;
    EXPECT_TRUE(Contains(lines, "1 NY / LOCAL RECIPIENT")) << all;
    EXPECT_TRUE(Contains(lines, "CA TOTALS | 1,200.00 | 70.00 | 1,000.00 | 10.00")) << all;
    EXPECT_TRUE(Contains(lines, "GRAND TOTALS | 1,700.00 | 70.00 | 1,000.00 | 10.00")) << all;
    // State order: every CA line before the first NY line.
    const auto firstNy = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.starts_with("NY"); });
    const auto caTotals = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& line) { return line.starts_with("CA TOTALS"); });
    EXPECT_LT(caTotals, firstNy) << all;

    const platform::testing::TempDir scratch;
    test_report_page::ExpectFirstPage(
        pages,
        {"r_state_local_distribution",
         {"State", "and", "Local", "Distribution", "(2024)"},
         {"ST", "Name", "Taxpayer", "Distribution", "Withholding", "Locality", "Distribtion"}},
        scratch.Path(), QY_SHELL_TEST_OUTPUT_DIR);
}

TEST_F(RDistributionReportTest, SuppressedDetailsLeaveTheFootersAndTotals) {
    TTaxChild& form = OpenWindow(kForm1099R, kTable.c_str(), Distributions(), "2024");
    const std::vector<std::string> lines = PrintedReportLines(Run(form, true));
    const std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, " -- Details Suppressed")) << all;
    EXPECT_TRUE(Contains(lines, "1 CA / SAN DIEGO RECIPIENT")) << all;
    EXPECT_TRUE(Contains(lines, "GRAND TOTALS | 1,700.00 | 70.00 | 1,000.00 | 10.00")) << all;
    EXPECT_FALSE(Contains(lines, "JANE DOE")) << all;
    EXPECT_FALSE(Contains(lines, "JOHN ROE")) << all;
}

TEST_F(RDistributionReportTest, NoStateLineEndsWithNothingToReport) {
    std::vector<ReturnValues> returns = Distributions();
    returns.erase(returns.begin(), returns.begin() + 2);
    TTaxChild& form = OpenWindow(kForm1099R, kTable.c_str(), returns, "2024");
    EXPECT_TRUE(Run(form, false, false).empty());
}

// Chosen from the window's File menu as a person does (Ctrl+S), every
// prompt answered: the report printer, the report dialog's Print now, the
// suppress question; returns without a state line end the command with
// "Nothing to report.".
TEST_F(RDistributionReportTest, TheFileMenuItemRunsTheCommand) {
    std::vector<ReturnValues> returns = Distributions();
    returns.erase(returns.begin(), returns.begin() + 2);
    TTaxChild& form = OpenWindow(kForm1099R, kTable.c_str(), returns, "2024");
    form.FileMenuOpened();
    QAction* item = form.findChild<QAction*>(QStringLiteral("muMainFileStateLocalDistributionReport"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(item->text().endsWith(QStringLiteral("Local Distribution Report"))) << item->text().toStdString();
    ASSERT_TRUE(item->isEnabled());
    ExpectReportPrinter();
    AnswerReportDialog(TfmControlReportDlg::kPrintNow, false);
    dialogs_.ExpectMessageBox("Do you want to suppress details?", "State and Local Distribution Report",
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::No);
    dialogs_.ExpectMessageBox("Nothing to report.", "State and Local Distribution Report", DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    item->trigger();
    QCoreApplication::processEvents();
    dialogs_.Verify();
}

} // namespace
} // namespace r_distribution_report_test
} // namespace formkit::testing::control_report_tests
