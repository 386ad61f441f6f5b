// The form's own page-header lines in the listings a person starts from the
// form window's File menu: the Control Report and the State Income /
// Withholding Report, each previewed with every prompt answered, carry the
// line the form's hooks add (below the client's lines, above the column
// captions, on every page), and a form without those hooks prints none.
// The test form of tests/support is given a control report and a state
// line for this.
#include "tests/formkit/tax_child_fixture.h"

#include "clients/reports/client_master_report_header.h"
#include "clients/reports/report_preview.h"
#include "formkit/reports/control_report.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/reports/state_income_report_run.h"
#include "platform/ui/dialogs.h"
#include "report/report_printer.h"
#include "tests/formkit/printed_report_lines.h"
#include "tests/formkit/report_command_fixture.h"
#include "tests/formkit/stored_returns.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/recording_form_hooks.h"
#include "tests/support/test_form_catalog.h"
#include "tests/support/test_form_description.h"

#include <QApplication>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr std::string_view kAmountCaption = "Test Amount";

// A control report of the common page with one column caption to place
// the header's lines against and one row a return, its name.
class HeaderTestControlReport final : public ControlReport {
public:
    explicit HeaderTestControlReport(const ControlReportSources& sources)
        : ControlReport(sources, "Test Control Report", {"Nonemployee"}, 60) {
        ColumnHeaderBand().Elements.push_back(HeaderLabel("lbTestAmount", kAmountCaption, 0, 200));
        report::ReportBand& row = DetailBand();
        row.Height = kFirstRowHeight;
        row.Elements.push_back(RowText(
            "Name1", kAddressLeft, 3 * kInch, kFirstRowHeight,
            [](report::ReportContext& context) { return FieldText(context, "Name1"); }, clients::ClientReportFont(9)));
    }
};

std::unique_ptr<ControlReport> MakeHeaderTestControlReport(const ControlReportSources& sources) {
    return std::make_unique<HeaderTestControlReport>(sources);
}

// One state line in the free row under the test form's boxes.
constexpr StateLineColumns kHeaderStateColumns[] = {
    {.state = "State1", .withheld = "State1IncomeTax", .income = "State1Income"}};
constexpr StateLines kHeaderStateLines{.withheldBox = "5", .incomeBox = "6", .row = 10,
                                       .stateX = 0, .stateWidth = 60, .withheldX = 60, .withheldWidth = 120,
                                       .incomeX = 180, .incomeWidth = 120, .columns = kHeaderStateColumns};

// The test form with both reports; with or without the recording hooks.
FormDescription WithReports(const FormDescription& base) {
    FormDescription form = base;
    form.reporting.controlReport = &MakeHeaderTestControlReport;
    form.frame.stateLines = &kHeaderStateLines;
    return form;
}
const FormDescription& HookedWithReports() {
    static const FormDescription form = WithReports(qytest::kHookedTestFormDescription);
    return form;
}
const FormDescription& PlainWithReports() {
    static const FormDescription form = WithReports(qytest::kTestFormDescription);
    return form;
}

// Enough returns for the listings to run onto a second page.
std::vector<ReturnValues> HeaderReturns() {
    std::vector<ReturnValues> returns;
    for (int i = 0; i < 70; ++i) {
        const std::string n = std::to_string(100 + i);
        returns.push_back({{"TINType", "SSN"}, {"TIN", "412345" + n}, {"Name1", "PAYEE " + n},
                           {"Street", n + " MAIN ST"}, {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"},
                           {"Nonemployee", "100.00"}, {"State1", "CA"}, {"State1Income", "100.00"},
                           {"State1IncomeTax", "5.00"}});
    }
    return returns;
}

class ReportHeaderLinesTest : public ReportCommandTest<TaxChildTest> {
protected:
    // The window of `form` (answered for the test form's type) over
    // HeaderReturns(), the client of 2024.
    TTaxChild& OpenWindow(const FormDescription& form) {
        substituted_ = std::make_unique<qytest::SubstitutedTestForm>(form);
        Start();
        UseReportDialog();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("Name1").SetAsString("ACME PAYROLL");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("987654321");
        client.FieldByName("TaxYear").SetAsString("2024");
        client.Post();
        TTaxChild* window = Open(qytest::kTestFormType);
        if (window == nullptr) throw std::logic_error("no test form window");
        if (&window->Description() != &form) throw std::logic_error("the catalog did not answer the variant");
        InsertStoredReturns(window->ReturnTable().GetTableName(), kClient, HeaderReturns());
        window->ReturnTable().Refresh();
        window->ReturnTable().First();
        return *window;
    }

    // The report dialog answered with Preview and OK; the preview that
    // follows read into pages_ (its picture kept as `picture`) and closed.
    void AnswerWithPreview(std::string picture) {
        qytest::AnswerNextModal([this, picture = std::move(picture)](QWidget* shown) {
            if (!ChooseReport(shown, TfmControlReportDlg::kPreview)) return;
            qytest::AnswerNextModal([this, picture](QWidget* modal) {
                AnswerPreview(modal, [this, &picture](clients::TrptPreview& preview) {
                    pages_ = preview.Printer().Pages();
                    shell::testing::SaveWindowPicture(preview, picture);
                });
            });
            dialog_->OkButton().click();
        });
    }

    // Runs the File item `item` as a person does, previewing: the Control
    // Report after the printer set-up, the state income report after the
    // details question. Answers the previewed lines.
    std::vector<std::string> PreviewLines(TTaxChild& form, std::string_view item, std::string picture) {
        pages_.clear();
        if (item == "muMainFilePrintControl") ExpectReportPrinter();
        AnswerWithPreview(std::move(picture));
        if (item == "muMainFileStateWage")
            dialogs_.ExpectMessageBox(kSuppressDetailsQuestion, "Confirm", DialogButtons::YesNoCancel,
                                      DialogIcon::Question, DialogResult::No);
        Trigger(form, item);
        dialogs_.Verify();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return PrintedReportLines(pages_);
    }

    std::unique_ptr<qytest::SubstitutedTestForm> substituted_;
    std::vector<report::GeneratedPage> pages_;
};

struct HeaderReport {
    const char* item;
    const char* picture;
    // A line of the client's part of the header and a column caption.
    std::string_view clientLine;
    std::string_view columnCaption;
};
constexpr HeaderReport kHeaderReports[] = {
    {"muMainFilePrintControl", "ReportHeaderControlReport", "Taxpayer ID", kAmountCaption},
    {"muMainFileStateWage", "ReportHeaderStateIncome", "Taxpayer ID", "State Tax"},
};

// Where each line containing `wanted` is among `lines`.
std::vector<std::size_t> PlacesOf(const std::vector<std::string>& lines, std::string_view wanted) {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(wanted) != std::string::npos) places.push_back(i);
    return places;
}

TEST_F(ReportHeaderLinesTest, EachListingPrintsTheFormsOwnHeaderLineUnderTheClientOnEveryPage) {
    TTaxChild& form = OpenWindow(HookedWithReports());
    for (const HeaderReport& report : kHeaderReports) {
        SCOPED_TRACE(report.item);
        qytest::kTestFormHooks.calls.clear();
        const std::vector<std::string> lines = PreviewLines(form, report.item, report.picture);
        ASSERT_GE(pages_.size(), 2u);
        const std::vector<std::size_t> headers = PlacesOf(lines, qytest::RecordingFormHooks::kReportHeaderLine);
        const std::vector<std::size_t> clients = PlacesOf(lines, report.clientLine);
        const std::vector<std::size_t> columns = PlacesOf(lines, report.columnCaption);
        // Once a page, alone on its line, between the client's lines and
        // the column captions.
        ASSERT_EQ(headers.size(), pages_.size()) << ::testing::PrintToString(lines);
        ASSERT_EQ(clients.size(), pages_.size()) << ::testing::PrintToString(lines);
        ASSERT_EQ(columns.size(), pages_.size()) << ::testing::PrintToString(lines);
        for (std::size_t page = 0; page < pages_.size(); ++page) {
            EXPECT_EQ(lines[headers[page]], qytest::RecordingFormHooks::kReportHeaderLine);
            EXPECT_LT(clients[page], headers[page]);
            EXPECT_LT(headers[page], columns[page]);
        }
        const auto asked = std::count_if(qytest::kTestFormHooks.calls.begin(), qytest::kTestFormHooks.calls.end(),
                                         [](const qytest::HookCall& call) { return call.hook == "ReportHeader"; });
        EXPECT_GE(asked, 1);
    }
    shell::testing::ExpectWindowLooksRight(*window_, "ReportHeaderLinesForm");
}

TEST_F(ReportHeaderLinesTest, AFormWithoutTheHooksPrintsNoLineOfItsOwn) {
    TTaxChild& form = OpenWindow(PlainWithReports());
    for (const HeaderReport& report : kHeaderReports) {
        SCOPED_TRACE(report.item);
        const std::vector<std::string> lines =
            PreviewLines(form, report.item, std::string(report.picture) + "WithoutHooks");
        ASSERT_FALSE(pages_.empty());
        EXPECT_TRUE(PlacesOf(lines, qytest::RecordingFormHooks::kReportHeaderLine).empty())
            << ::testing::PrintToString(lines);
        // The client's line is followed by the column captions.
        const std::vector<std::size_t> clients = PlacesOf(lines, report.clientLine);
        const std::vector<std::size_t> columns = PlacesOf(lines, report.columnCaption);
        ASSERT_FALSE(clients.empty());
        ASSERT_FALSE(columns.empty());
        EXPECT_LT(clients[0], columns[0]);
    }
}

} // namespace
} // namespace formkit::testing
