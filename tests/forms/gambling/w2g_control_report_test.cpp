// The W-2G control report behind its date-of-winnings filter, run from the
// File menu over four stored winnings (12/31/2023 Keno, 01/01/2024 Slots,
// a void and corrected 06/01/2024 Keno, one without a date): a table of
// the dialog's choices against the period line and the winners the report
// lists and counts, the window's table unfiltered during and after; a
// reversed range refused in the dialog; a filter that leaves nothing
// ending the command with "No activity found " and its period; the marks,
// the street line and "MISSING TIN" of the rows. A picture of the dialog
// is kept.
#include "tests/forms/control_report_fixture.h"

#include "formkit/reports/control_report_dialog.h"
#include "forms/gambling/state_winnings_command.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>

#include <optional>
#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace w2g_report_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kFormW2g = 29;
const std::string kTable = std::string("T00W") + kClient;

std::vector<ReturnValues> Winnings() {
    return {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 MAIN ST"},
         {"Apartment", "4B"}, {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"Box1", "1250.00"},
         {"Box2", "12/31/2023"}, {"Box3Type", "5"}, {"Box3Amount", "1250.00"}, {"Box4", "300.00"},
         {"Box11", "DL1234567"}, {"Box13", "CA"}, {"Box14", "1250.00"}, {"Box15", "62.50"}},
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "9 OAK AVE"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"Box1", "700.00"}, {"Box2", "01/01/2024"},
         {"Box3Type", "7"}, {"Box4", "100.00"}},
        {{"TINType", "SSN"}, {"TIN", "612345670"}, {"Name1", "VOID WINNER"}, {"Street", "1 PINE RD"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"Void", "True"}, {"CorrectedC", "True"},
         {"Box1", "999.00"}, {"Box2", "06/01/2024"}, {"Box3Type", "5"}},
        {{"TINType", "SSN"}, {"TIN", ""}, {"Name1", "NO DATE"}, {"Street", "5 ELM ST"}, {"City", "TROY"},
         {"State", "NY"}, {"Zip", "12180"}, {"Box1", "10.00"}, {"Box3Type", "9"}},
    };
}

bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The dialog's choices: each date's box and date, the type's index, the
// winner box.
struct FilterAnswer {
    std::optional<QDate> from = {};
    std::optional<QDate> to = {};
    int type = 0;
    bool winner = false;
};

template <class Widget>
Widget& Child(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) throw std::logic_error(std::string("no ") + name);
    return *widget;
}

void SetControls(QWidget* dialog, const FilterAnswer& answer) {
    Child<QCheckBox>(dialog, "chFrom1").setChecked(answer.from.has_value());
    if (answer.from) Child<QDateEdit>(dialog, "dowFrom1").setDate(*answer.from);
    Child<QCheckBox>(dialog, "chTo1").setChecked(answer.to.has_value());
    if (answer.to) Child<QDateEdit>(dialog, "dowTo1").setDate(*answer.to);
    Child<QComboBox>(dialog, "cbType").setCurrentIndex(answer.type);
    Child<QCheckBox>(dialog, "cbWinnerName").setChecked(answer.winner);
}

class W2gControlReportTest : public ControlReportTest {
protected:
    // The File menu's Control Report with the filter answered by `answer`
    // and OK, the report printed at once; the report's lines, or none
    // when the command ended before it.
    void Run(TTaxChild& form, const FilterAnswer& answer, bool reportFollows = true) {
        if (reportFollows) ExpectReportPrinter();
        qytest::AnswerNextModal([this, answer, reportFollows](QWidget* shown) {
            EXPECT_EQ(platform::ui::FromQString(shown->windowTitle()), "W-2G Date of Winnings Filter");
            SetControls(shown, answer);
            if (reportFollows) AnswerReportDialog(TfmControlReportDlg::kPrintNow);
            Child<QPushButton>(shown, "btOK").click();
        });
        form.FileMenuOpened();
        QAction* item = form.Menus().FileAction(FileItem::ControlReport);
        ASSERT_NE(item, nullptr);
        item->trigger();
        QCoreApplication::processEvents();
        dialogs_.Verify();
    }
};

TEST_F(W2gControlReportTest, TheFilterChoosesTheWinnersListedAndNamesThePeriod) {
    CapturedReport report;
    int tableRows = -1;
    TTaxChild* shown = nullptr;
    const auto show = [&report, &tableRows, &shown](report::ReportPrinter& printer, bool now) {
        tableRows = shown->ReturnTable().RecordCount();
        report.Show()(printer, now);
    };
    TTaxChild& form = OpenWindow(kFormW2g, kTable.c_str(), Winnings(), "2024", show);
    shown = &form;
    const struct {
        const char* name;
        FilterAnswer answer;
        const char* period;
        std::vector<const char*> listed;
        std::vector<const char*> left;
        const char* count;
    } cases[] = {
        {"nothing chosen", {}, "Complete Listing", {"JANE DOE", "JOHN ROE", "VOID WINNER", "NO DATE"}, {}, "4"},
        {"the tax year", {QDate(2024, 1, 1), QDate(2024, 12, 31)}, "For the Period 01/01/2024 - 12/31/2024",
         {"JOHN ROE", "VOID WINNER"}, {"JANE DOE", "NO DATE"}, "2"},
        {"up to the last day of 2023", {std::nullopt, QDate(2023, 12, 31)},
         "For the Period On or Before 12/31/2023", {"JANE DOE"}, {"JOHN ROE", "VOID WINNER"}, "1"},
        {"Keno of any period", {std::nullopt, std::nullopt, 5}, "All Periods : Keno", {"JANE DOE", "VOID WINNER"},
         {"JOHN ROE", "NO DATE"}, "2"},
        {"Jane alone", {std::nullopt, std::nullopt, 0, true}, "Complete Listing", {"JANE DOE"},
         {"JOHN ROE", "VOID WINNER"}, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report = CapturedReport{};
        form.ReturnTable().First();
        Run(form, c.answer);
        ASSERT_EQ(report.runs, 1);
        const std::string all = ::testing::PrintToString(report.lines);
        EXPECT_TRUE(Contains(report.lines, "W-2G Control Report (2024)")) << all;
        EXPECT_TRUE(Contains(report.lines, c.period)) << all;
        for (const char* name : c.listed) EXPECT_TRUE(Contains(report.lines, name)) << name << all;
        for (const char* name : c.left) EXPECT_FALSE(Contains(report.lines, name)) << name << all;
        EXPECT_TRUE(Contains(report.lines, "Total winners recorded:")) << all;
        EXPECT_FALSE(TextsOf(report.pages, c.count).empty()) << c.count << all;
        EXPECT_EQ(Contains(report.lines, "*** SINGLE WINNER DETAIL ***"), c.answer.winner) << all;
        // The window's table is never filtered.
        EXPECT_EQ(tableRows, 4);
        EXPECT_EQ(form.ReturnTable().RecordCount(), 4);
    }
    // The rows of the complete listing: the void mark wins over CORR-C,
    // the street and apartment, the missing TIN.
    report = CapturedReport{};
    Run(form, {});
    const std::string all = ::testing::PrintToString(report.lines);
    EXPECT_TRUE(Contains(report.lines, "[ VOID ]")) << all;
    EXPECT_FALSE(Contains(report.lines, "[CORR-C]")) << all;
    EXPECT_TRUE(Contains(report.lines, "12 MAIN ST #4B")) << all;
    EXPECT_TRUE(Contains(report.lines, "MISSING TIN")) << all;
    EXPECT_TRUE(Contains(report.lines, "Keno 1,250.00")) << all;
    EXPECT_TRUE(Contains(report.lines, "12/31/2023")) << all;
    EXPECT_TRUE(Contains(report.lines, "CA / 123-4567-8")) << all;
}

TEST_F(W2gControlReportTest, AReversedRangeIsRefusedAndAnEmptyResultEndsTheCommand) {
    CapturedReport report;
    TTaxChild& form = OpenWindow(kFormW2g, kTable.c_str(), Winnings(), "2024", report.Show());
    // The reversed range: refused, the dialog stays, Cancel ends quietly.
    dialogs_.ExpectMessageBox("Invalid date range.", "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    qytest::AnswerNextModal([](QWidget* shown) {
        SetControls(shown, {QDate(2024, 12, 31), QDate(2024, 1, 1)});
        Child<QPushButton>(shown, "btOK").click();
        EXPECT_TRUE(shown->isVisible());
        shell::testing::ExpectWindowLooksRight(*shown, "gambling_w2g_date_filter");
        Child<QPushButton>(shown, "btCancel").click();
    });
    form.FileMenuOpened();
    form.Menus().FileAction(FileItem::ControlReport)->trigger();
    QCoreApplication::processEvents();
    dialogs_.Verify();
    EXPECT_EQ(report.runs, 0);

    // A period without winnings.
    dialogs_.ExpectMessageBox("No activity found For the Period On or After 01/01/2030.", "Error",
                              DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    Run(form, {QDate(2030, 1, 1)}, false);
    EXPECT_EQ(report.runs, 0);
    EXPECT_EQ(form.ReturnTable().RecordCount(), 4);
}

// The State and Local Winnings Report over the winnings above and a
// second California winner of Sacramento: the void winner and the one
// without box 13 left out, a footer per locality ("LOCAL" for none, one
// WINNER each), the state's and the grand totals; with details suppressed
// only the footers and totals, and the header says so.
TEST_F(W2gControlReportTest, TheWinningsReportGroupsByStateAndLocality) {
    std::vector<ReturnValues> returns = Winnings();
    returns[2]["Box13"] = "NY";
    returns[2]["Box16"] = "50.00";
    returns.push_back({{"TINType", "SSN"}, {"TIN", "812345678"}, {"Name1", "ANN LEE"}, {"Street", "3 K ST"},
                       {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"Box1", "1234.50"},
                       {"Box2", "02/02/2024"}, {"Box3Type", "6"}, {"Box13", "CA"}, {"Box14", "1234.50"},
                       {"Box15", "10.00"}, {"Box16", "500.00"}, {"Box17", "5.00"}, {"Box18", "SACRAMENTO"}});
    TTaxChild& form = OpenWindow(kFormW2g, kTable.c_str(), returns, "2024");
    const auto run = [&](bool suppress) {
        std::vector<std::string> lines;
        ExpectReportPrinter();
        dialogs_.ExpectMessageBox("Do you want to suppress details?", "State and Local Winnings Report",
                                  DialogButtons::YesNoCancel, DialogIcon::Question,
                                  suppress ? DialogResult::Yes : DialogResult::No);
        const FormCommandContext context{form.ReturnTable(), form.Description(), form.Services()};
        EXPECT_TRUE(forms::gambling::RunWinningsReport(
            context, {.AskReportChoice = [](std::string_view) { return std::optional<bool>(false); },
                      .Run =
                          [&lines](report::ReportPrinter& printer, bool) {
                              printer.GenerateAll();
                              lines = PrintedReportLines(printer.Pages());
                          },
                      .MemoryTableNumber = [] { return 42u; }}));
        dialogs_.Verify();
        return lines;
    };
    std::vector<std::string> lines = run(false);
    std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "State and Local Winnings Report (2024)")) << all;
    EXPECT_TRUE(Contains(lines, "JANE DOE")) << all;
    EXPECT_TRUE(Contains(lines, "XXX-XX-5678")) << all;
    EXPECT_TRUE(Contains(lines, "1 CA / LOCAL WINNER")) << all;
    EXPECT_TRUE(Contains(lines, "1 CA / SACRAMENTO WINNER")) << all;
    EXPECT_TRUE(Contains(lines, "CA TOTALS | 2,484.50 | 72.50 | 500.00 | 5.00")) << all;
    EXPECT_TRUE(Contains(lines, "GRAND TOTALS | 2,484.50 | 72.50 | 500.00 | 5.00")) << all;
    for (const char* left : {"VOID WINNER", "JOHN ROE", "NO DATE", "NY"}) EXPECT_FALSE(Contains(lines, left)) << left << all;
    lines = run(true);
    all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, " -- Details Suppressed")) << all;
    EXPECT_TRUE(Contains(lines, "CA TOTALS")) << all;
    EXPECT_FALSE(Contains(lines, "ANN LEE")) << all;
}

} // namespace
} // namespace w2g_report_test
} // namespace formkit::testing::control_report_tests
