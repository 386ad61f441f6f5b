// The 1098-C control report printed at once from the File item over three
// stored donations: the period line of a report of every return, the
// dates, the vehicle with its odometer and number, the notes of a sale at
// arm's length and of box 7, the certifications' marks, and the summary's
// count of donors (the void one included) with the totals of boxes 4c and
// 6b over the returns that are not void. Its date ranges: a table of the
// contribution and sale ranges chosen against the period line and the
// donors listed and counted (dates compared as dates, across the year's
// end), the window's table unfiltered; a reversed range refused with its
// own message and both its pickers yellow; a choice that leaves no donor
// ending the command.
#include "tests/forms/control_report_fixture.h"

#include "formkit/reports/control_report_dialog.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace formkit::testing::f1098c_control_report_test {
namespace {

using control_report_tests::CapturedReport;
using control_report_tests::ControlReportTest;
using control_report_tests::TextsOf;

constexpr int kForm1098C = 18;
constexpr const char* kTable = "T00XACME";

std::vector<ReturnValues> Donations() {
    return {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 ELM ST"},
         {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"Box1", "01/10/2024"}, {"Box2a", "987"},
         {"Box2b", "2019"}, {"Box2c", "KESTREL"}, {"Box2d", "LX"}, {"Box3", "1XYZA12345B678901"},
         {"Box4a", "True"}, {"Box4b", "03/15/2024"}, {"Box4c", "2500.00"}, {"Box5a", "True"},
         {"Box5c", "NEW ENGINE"}, {"Box7", "True"}},
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "9 OAK AVE"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"Box2c", "HERON"}, {"Box3", "9ABC"},
         {"Box4c", "1000.00"}, {"Box6a", "True"}, {"Box6b", "150.00"}, {"Box6cDesc", "MEALS"}},
        {{"TINType", "SSN"}, {"TIN", "612345670"}, {"Name1", "VOID DONOR"}, {"Street", "1 PINE RD"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"Void", "True"}, {"Box4c", "999.00"},
         {"Box6b", "99.00"}},
    };
}

bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The dialog's choices: per range (1 contribution, 2 sale) each end's box
// and date.
struct RangeAnswer {
    std::optional<QDate> contributionFrom = {};
    std::optional<QDate> contributionTo = {};
    std::optional<QDate> saleFrom = {};
    std::optional<QDate> saleTo = {};
};

template <class Widget>
Widget& Child(QWidget* dialog, const std::string& name) {
    auto* widget = dialog->findChild<Widget*>(QString::fromStdString(name));
    if (widget == nullptr) throw std::logic_error("no " + name);
    return *widget;
}

void SetRanges(QWidget* dialog, const RangeAnswer& answer) {
    const auto set = [dialog](const std::string& box, const std::string& edit, const std::optional<QDate>& date) {
        Child<QCheckBox>(dialog, box).setChecked(date.has_value());
        if (date) Child<QDateEdit>(dialog, edit).setDate(*date);
    };
    set("chFrom1", "dowFrom1", answer.contributionFrom);
    set("chTo1", "dowTo1", answer.contributionTo);
    set("chFrom2", "dowFrom2", answer.saleFrom);
    set("chTo2", "dowTo2", answer.saleTo);
}

bool Yellow(QWidget* dialog, const std::string& name) {
    return Child<QDateEdit>(dialog, name).palette().color(QPalette::Base) == QColor(Qt::yellow);
}

class T98CControlReportTest : public ControlReportTest {
protected:
    // The File menu's Control Report with the date ranges answered by
    // `answer` and OK, the report printed at once when it follows.
    void Run(TTaxChild& form, const RangeAnswer& answer, bool reportFollows = true) {
        if (reportFollows) ExpectReportPrinter();
        qytest::AnswerNextModal([this, answer, reportFollows](QWidget* shown) {
            EXPECT_EQ(platform::ui::FromQString(shown->windowTitle()), "1098-C Date Range Options");
            SetRanges(shown, answer);
            if (reportFollows) AnswerReportDialog(TfmControlReportDlg::kPrintNow);
            Child<QPushButton>(shown, "btOK").click();
        });
        form.FileMenuOpened();
        QAction* item = form.Menus().FileAction(FileItem::ControlReport);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
        dialogs_.Verify();
    }
};

TEST_F(T98CControlReportTest, TheDonationReportPrintsTheVehiclesTheirNotesAndTotals) {
    CapturedReport report;
    TTaxChild& form = OpenWindow(kForm1098C, kTable, Donations(), "2024", report.Show());
    Run(form, {});
    ASSERT_EQ(report.runs, 1);
    const std::vector<std::string>& lines = report.lines;
    const std::string all = ::testing::PrintToString(lines);
    for (const char* text :
         {"1098-C Control Report (2024)", "Complete Listing", "Cont Date", "Vehicle Identification Number",
          "01/10/2024", "03/15/2024", "2019 KESTREL LX", "ODOMETER: 987", "1XYZA12345B678901",
          "** ARM'S LENGTH TRANSACTION", "** DO NOT FILE COPY A OR FURNISH COPY B", "ODOMETER: ", "Improvements:",
          "NEW ENGINE", "Goods/Services:", "MEALS", "[X]", "[ ]", "Total donors recorded:", "Hash of Taxpayer ID:",
          "[VOID]"})
        EXPECT_TRUE(Contains(lines, text)) << text << all;
    // Three donors recorded, the void one among them; its amounts stay out
    // of the totals and the hash.
    EXPECT_TRUE(Contains(lines, "$3,500.00")) << all;
    EXPECT_TRUE(Contains(lines, "$150.00")) << all;
    EXPECT_TRUE(Contains(lines, std::to_string(412345678 + 512345679))) << all;
    EXPECT_FALSE(Contains(lines, "$4,499.00")) << all;
    EXPECT_FALSE(Contains(lines, "ACCT:")) << all;
    // The window's table is as it was.
    EXPECT_EQ(form.GetDataSet().RecordCount(), 3);
}

// Jane gave on 01/10/2024 and her car sold on 03/15/2024; John gave on
// 12/31/2023, his car unsold; Ann gave on 06/01/2024 and hers sold on
// 01/05/2025; the void donor has no dates.
std::vector<ReturnValues> DatedDonations() {
    std::vector<ReturnValues> returns = Donations();
    returns[1]["Box1"] = "12/31/2023";
    returns.push_back({{"TINType", "SSN"}, {"TIN", "712345671"}, {"Name1", "ANN LEE"}, {"Street", "3 K ST"},
                       {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"Box1", "06/01/2024"},
                       {"Box3", "5DEF"}, {"Box4a", "True"}, {"Box4b", "01/05/2025"}, {"Box4c", "700.00"}});
    return returns;
}

TEST_F(T98CControlReportTest, TheDateRangesChooseTheDonorsListedAndNameThePeriods) {
    CapturedReport report;
    int tableRows = -1;
    TTaxChild* shown = nullptr;
    const auto show = [&report, &tableRows, &shown](report::ReportPrinter& printer, bool now) {
        tableRows = shown->ReturnTable().RecordCount();
        report.Show()(printer, now);
    };
    TTaxChild& form = OpenWindow(kForm1098C, kTable, DatedDonations(), "2024", show);
    shown = &form;
    const struct {
        const char* name;
        RangeAnswer answer;
        const char* period;
        std::vector<const char*> listed;
        std::vector<const char*> left;
        const char* count;
    } cases[] = {
        {"nothing chosen", {}, "Complete Listing", {"JANE DOE", "JOHN ROE", "VOID DONOR", "ANN LEE"}, {}, "4"},
        {"contributions across the year's end",
         {QDate(2023, 12, 15), QDate(2024, 1, 15)},
         "Contributions 12/15/2023 - 01/15/2024",
         {"JANE DOE", "JOHN ROE"},
         {"ANN LEE", "VOID DONOR"},
         "2"},
        {"sales of March alone",
         {std::nullopt, std::nullopt, QDate(2024, 3, 1), QDate(2024, 3, 31)},
         "Sales 03/01/2024 - 03/31/2024",
         {"JANE DOE"},
         {"JOHN ROE", "ANN LEE", "VOID DONOR"},
         "1"},
        {"both ranges, the sale first",
         {QDate(2024, 1, 1), std::nullopt, std::nullopt, QDate(2025, 1, 31)},
         "Sales To 01/31/2025, Contributions From 01/01/2024",
         {"JANE DOE", "ANN LEE"},
         {"JOHN ROE", "VOID DONOR"},
         "2"},
        {"one day",
         {QDate(2024, 6, 1), QDate(2024, 6, 1)},
         "Contributions 06/01/2024",
         {"ANN LEE"},
         {"JANE DOE", "JOHN ROE", "VOID DONOR"},
         "1"},
        {"sales of the next year",
         {std::nullopt, std::nullopt, QDate(2025, 1, 1)},
         "Sales From 01/01/2025",
         {"ANN LEE"},
         {"JANE DOE", "JOHN ROE", "VOID DONOR"},
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report = CapturedReport{};
        form.ReturnTable().First();
        Run(form, c.answer);
        ASSERT_EQ(report.runs, 1);
        const std::string all = ::testing::PrintToString(report.lines);
        EXPECT_TRUE(Contains(report.lines, "1098-C Control Report (2024)")) << all;
        EXPECT_TRUE(Contains(report.lines, c.period)) << all;
        for (const char* name : c.listed) EXPECT_TRUE(Contains(report.lines, name)) << name << all;
        for (const char* name : c.left) EXPECT_FALSE(Contains(report.lines, name)) << name << all;
        EXPECT_TRUE(Contains(report.lines, "Total donors recorded:")) << all;
        EXPECT_FALSE(TextsOf(report.pages, c.count).empty()) << c.count << all;
        // The window's table is never filtered.
        EXPECT_EQ(tableRows, 4);
        EXPECT_EQ(form.ReturnTable().RecordCount(), 4);
    }
}

TEST_F(T98CControlReportTest, AReversedRangeIsRefusedByNameAndAnEmptyResultEndsTheCommand) {
    CapturedReport report;
    TTaxChild& form = OpenWindow(kForm1098C, kTable, DatedDonations(), "2024", report.Show());
    const struct {
        const char* message;
        RangeAnswer answer;
        std::vector<std::string> yellow;
        std::vector<std::string> plain;
    } cases[] = {
        {"Date of Contribution: Invalid Range.",
         {QDate(2024, 12, 31), QDate(2024, 1, 1)},
         {"dowFrom1", "dowTo1"},
         {"dowFrom2", "dowTo2"}},
        {"Date of Sale: Invalid Range.",
         {QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2024, 3, 31), QDate(2024, 3, 1)},
         {"dowFrom2", "dowTo2"},
         {"dowFrom1", "dowTo1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Refused, the dialog stays with the choices; Cancel ends quietly.
        dialogs_.ExpectMessageBox(c.message, "Error", platform::ui::DialogButtons::Ok,
                                  platform::ui::DialogIcon::Error, platform::ui::DialogResult::Ok);
        qytest::AnswerNextModal([&c](QWidget* shown) {
            SetRanges(shown, c.answer);
            Child<QPushButton>(shown, "btOK").click();
            EXPECT_TRUE(shown->isVisible());
            for (const std::string& name : c.yellow) EXPECT_TRUE(Yellow(shown, name)) << name;
            for (const std::string& name : c.plain) EXPECT_FALSE(Yellow(shown, name)) << name;
            if (c.yellow.front() == "dowFrom1") shell::testing::ExpectWindowLooksRight(*shown, "mortgage_1098c_date_ranges");
            Child<QPushButton>(shown, "btCancel").click();
        });
        form.FileMenuOpened();
        form.Menus().FileAction(FileItem::ControlReport)->trigger();
        QCoreApplication::processEvents();
        dialogs_.Verify();
        EXPECT_EQ(report.runs, 0);
    }

    // A period without donations.
    dialogs_.ExpectMessageBox("There are no records satisfying the specified date range.", "Error",
                              platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                              platform::ui::DialogResult::Ok);
    Run(form, {QDate(2030, 1, 1)}, false);
    EXPECT_EQ(report.runs, 0);
    EXPECT_EQ(form.ReturnTable().RecordCount(), 4);
}

} // namespace
} // namespace formkit::testing::f1098c_control_report_test
