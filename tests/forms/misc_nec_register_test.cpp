// The register listings of the 1099-MISC, 1099-NEC and the four investment
// forms (1099-B, 1099-DIV, 1099-INT, 1099-OID), and their File menu
// commands. The listings: which stored returns each variant lists (Missing
// TIN: empty, all-zero, ascending, descending and nine-equal-digit TINs;
// TIN Matching Error: codes 1-4 and 6-8; CFSP Exception: no CFSP code),
// under which title, with which row-2 texts ("TIN ERR = ", "2nd Notice" in
// every variant that prints row 2, the VOID/(C)/(G) mark) and always full
// TINs. The commands, run as a person does from the menu with every
// prompt scripted: the window's table is neither filtered nor moved under
// an open preview, a second click on the same listing does nothing while
// another report still opens, a pending edit is posted first (a refused
// post stops the command), the window is back on its record with
// Printing, its controls and the record toolbar restored, also when the
// print fails; the TIN-matching refusal, Cancel in the printer set-up, and
// the tray notice of an empty variant; a picture of one variant's preview.
#include "clients/reports/report_preview.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/reports/register_report.h"
#include "formkit/reports/register_report_run.h"
#include "formkit/reports/state_income_report_run.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"
#include "shell/printer_choice.h"
#include "tests/formkit/register_listing_fixture.h"
#include "tests/formkit/report_command_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The check before the post of a return without a recipient name.
constexpr const char* kRecipientNameRequired = "Field \"Name Line 1\" requires input.";

struct ListingForm {
    int index;
    const char* table;
    const char* name;
};
constexpr ListingForm kListingForms[] = {
    {kFormMISC, kListingMiscTable, "1099-MISC"},
    {kFormNEC, kListingNecTable, "1099-NEC"},
    // The investment forms list alike, "2nd Notice" included.
    {8, "T00BACME", "1099-B"},
    {2, "T001ACME", "1099-DIV"},
    {3, "T006ACME", "1099-INT"},
    {5, "T00DACME", "1099-OID"},
};

// One stored return of the variant table.
struct Stored {
    const char* name;
    const char* tin;
    const char* code;
    const char* cfsp;
    bool secondNotice = false;
};

// Returns for every variant: the TINs that count as missing and one that
// does not (000000001), each TIN-matching code from 0 to 8, and CFSP codes
// left empty on three. CODE 7 is a second TIN notice.
const std::vector<Stored>& VariantReturns() {
    static const std::vector<Stored> returns = {
        {"NO TIN", "", "", ""},
        {"ALL ZEROS", "000000000", "", "CA"},
        {"ASCENDING", "123456789", "", "CA"},
        {"DESCENDING", "987654321", "", "CA"},
        {"ALL ONES", "111111111", "", "CA"},
        {"ALL NINES", "999999999", "", ""},
        {"JUST ONE", "000000001", "", "CA"},
        {"CODE 0", "400000000", "0", "CA"},
        {"CODE 1", "400000001", "1", "CA"},
        {"CODE 2", "400000002", "2", "CA"},
        {"CODE 3", "400000003", "3", "CA"},
        {"CODE 4", "400000004", "4", "CA"},
        {"CODE 5", "400000005", "5", "CA"},
        {"CODE 6", "400000006", "6", "CA"},
        {"CODE 7", "400000007", "7", "", true},
        {"CODE 8", "400000008", "8", "CA"},
    };
    return returns;
}

std::vector<ReturnValues> StoredValues(const std::vector<Stored>& stored) {
    std::vector<ReturnValues> values;
    for (const Stored& s : stored) {
        ReturnValues row = {{"TINType", "SSN"}, {"TIN", s.tin},   {"Name1", s.name},
                            {"Street", "1 MAIN ST"}, {"CFSP", s.cfsp}, {"BulkTinResult", s.code}};
        if (s.secondNotice) row.emplace("SecondTINNotice", "True");
        values.push_back(std::move(row));
    }
    return values;
}

std::vector<std::string> NamesOf(const std::vector<Stored>& stored) {
    std::vector<std::string> names;
    for (const Stored& s : stored) names.emplace_back(s.name);
    return names;
}

class MiscNecRegisterTest : public ReportCommandTest<RegisterListingTest> {
protected:
    // The window of `form` over `returns`, the program's control report
    // dialog, and print jobs in a folder of the test's.
    TTaxChild& OpenForm(const ListingForm& form, const std::vector<ReturnValues>& returns) {
        UseReportDialog();
        TTaxChild& window = OpenWithReturns(form.index, form.table, returns);
        program_.PdfFolder = program_.PrefPdfOutputFolder = jobs_.Path().string();
        return window;
    }

    // The next modal window that is not `shown` (a window already modal
    // when the answer was asked for), answered by `answer`.
    static void AnswerNextModalBut(QWidget* shown, std::function<void(QWidget*)> answer, int turnsLeft = 1000) {
        QTimer::singleShot(0, [shown, answer = std::move(answer), turnsLeft]() mutable {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal != shown && modal->isVisible())
                answer(modal);
            else if (turnsLeft > 0)
                AnswerNextModalBut(shown, std::move(answer), turnsLeft - 1);
            else
                ADD_FAILURE() << "no modal window appeared";
        });
    }

    // The report dialog answered with `item` (OK) or Cancel; its caption
    // goes to captions_. With kPreview the preview follows: `inPreview`
    // runs once it has finished, then its Exit button is clicked. `shown`:
    // a modal window already open (a preview the command was started
    // from).
    void AnswerReportChoice(std::optional<int> item, std::function<void(clients::TrptPreview&)> inPreview = {},
                            QWidget* shown = nullptr) {
        AnswerNextModalBut(shown, [this, item, inPreview, shown](QWidget* modal) {
            if (!ChooseReport(modal, item)) return;
            if (*item == TfmControlReportDlg::kPreview)
                AnswerNextModalBut(shown, [this, inPreview](QWidget* next) { AnswerPreview(next, inPreview); });
            dialog_->OkButton().click();
        });
    }

    // The record toolbar panel of the main window.
    QWidget& RecordPanel() const {
        QWidget* panel = window_->findChild<QWidget*>(QStringLiteral("RzPanel1"));
        if (panel == nullptr) throw std::logic_error("no record toolbar panel");
        return *panel;
    }

    // The window is as a person left it: not printing, controls and the
    // record toolbar live, no listing running, the default cursor.
    void ExpectWindowRestored(TTaxChild& form) {
        EXPECT_FALSE(form.Busy().Printing);
        EXPECT_FALSE(form.ReturnTable().ControlsDisabled());
        EXPECT_TRUE(RecordPanel().isEnabled());
        EXPECT_FALSE(RegisterRunning(form));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(form.ReturnTable().Filtered());
    }
};

// ---- The listings.

TEST_F(MiscNecRegisterTest, EachVariantListsItsReturnsUnderItsTitle) {
    struct Case {
        RegisterVariant variant;
        const char* title; // after the form name
        std::vector<std::string> listed;
        // Row-2 lines that must (and must not) print.
        std::vector<std::string> rows;
        std::vector<std::string> absent;
    };
    const std::vector<std::string> names = NamesOf(VariantReturns());
    const Case cases[] = {
        {RegisterVariant::All, " Register Listing (2024)", names, {"2nd Notice"}, {"TIN ERR = 1"}},
        {RegisterVariant::MissingTin,
         " Missing TIN Register (2024)",
         {"NO TIN", "ALL ZEROS", "ASCENDING", "DESCENDING", "ALL ONES", "ALL NINES"},
         {},
         {"2nd Notice"}},
        {RegisterVariant::TinMatchingError,
         " TIN Matching Error Register (2024)",
         {"CODE 1", "CODE 2", "CODE 3", "CODE 4", "CODE 6", "CODE 7", "CODE 8"},
         {"TIN ERR = 1", "TIN ERR = 2", "TIN ERR = 3", "TIN ERR = 4", "TIN ERR = 6", "TIN ERR = 8", "2nd Notice"},
         {"TIN ERR = 7", "TIN ERR = 0", "TIN ERR = 5"}},
        {RegisterVariant::CfspException,
         " CFSP Exception Register (2024)",
         {"NO TIN", "ALL NINES", "CODE 7"},
         {"2nd Notice"},
         {"TIN ERR = 7"}},
    };
    for (const ListingForm& listing : kListingForms) {
        SCOPED_TRACE(listing.name);
        TTaxChild& form = OpenForm(listing, StoredValues(VariantReturns()));
        form.ReturnTable().SetIndexName("IX_DEFAULT");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            const std::vector<std::string> lines = RunLines(form, c.variant);
            EXPECT_TRUE(ListingMentions(lines, std::string(listing.name) + c.title)) << ::testing::PrintToString(lines);
            EXPECT_TRUE(ListingHasLine(lines, "Sorted by Natural Order"));
            EXPECT_EQ(ListedNames(lines, names), c.listed) << ::testing::PrintToString(lines);
            for (const std::string& row : c.rows) EXPECT_TRUE(ListingHasLine(lines, row)) << row;
            for (const std::string& text : c.absent) EXPECT_FALSE(ListingMentions(lines, text)) << text;
            // No return prints a code it does not have.
            EXPECT_FALSE(ListingHasLine(lines, "TIN ERR ="));
            EXPECT_TRUE(
                ListingHasLine(lines, "Total recipients recorded: | " + std::to_string(c.listed.size())));
        }
        window_->MdiArea().closeAllSubWindows();
    }
}

TEST_F(MiscNecRegisterTest, EntryRowsMarksFullTinsAndTotals) {
    const std::vector<ReturnValues> returns = {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"NameControl", "DOE"}, {"Name1", "JANE DOE"},
         {"Name2", "DBA DOE DESIGN"}, {"Street", "1 MAIN ST"}, {"Apartment", "12"}, {"Account", "A-100"},
         {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"DeliveryPoint", "07"}, {"CorrectedG", "True"}},
        // Void and CORR (G): VOID, counted, no hash.
        {{"TINType", "EIN"}, {"TIN", "123456789"}, {"Name1", "VOIDED LLC"}, {"CorrectedG", "True"}, {"Void", "True"}},
        {{"TINType", "EIN"}, {"TIN", "000000001"}, {"Name1", "CORRECTED INC"}, {"CorrectedC", "True"}},
        {{"TINType", "SSN"}, {"TIN", "222333444"}, {"Name1", "SECOND NOTICE"}, {"SecondTINNotice", "True"}},
    };
    for (const ListingForm& listing : kListingForms) {
        SCOPED_TRACE(listing.name);
        TTaxChild& form = OpenForm(listing, returns);
        // A control report's truncation does not reach the listing.
        form.Fields().TruncateReportTINs = true;
        form.ReturnTable().SetIndexName("IX_DEFAULT");
        const std::vector<std::string> lines = RunLines(form, RegisterVariant::All);
        const std::vector<std::string> expected = {
            "Name | Recipient's Name | Taxpayer ID | Street Address | Apt. | Account Number",
            "DOE | JANE DOE | 412-34-5678 | 1 MAIN ST | 12 | A-100",
            "(G) | DBA DOE DESIGN | SACRAMENTO CA 95814 | DP 07",
            "VOIDED LLC | 12-3456789",
            "VOID",
            "CORRECTED INC | 00-0000001",
            "(C)",
            "SECOND NOTICE | 222-33-3444",
            "2nd Notice",
            "Total recipients recorded: | 4",
            // 412345678 + 1 + 222333444; the void return adds nothing.
            "Hash of Taxpayer ID: | 634679123",
        };
        for (const std::string& line : expected) EXPECT_TRUE(ListingHasLine(lines, line)) << line << "\n"
                                                                                          << ::testing::PrintToString(lines);
        window_->MdiArea().closeAllSubWindows();
    }
}

// ---- The commands.

TEST_F(MiscNecRegisterTest, VariantPreviewLeavesTheWindowsTableAlone) {
    TTaxChild& form = OpenForm(kListingForms[0], StoredValues(VariantReturns()));
    zod::TZODTable& table = form.ReturnTable();
    table.SetIndexName("IX_NAME1");
    ASSERT_TRUE(table.Locate("Name1", platform::Variant::FromString("CODE 4"), {}));
    const platform::TBookmark before = table.GetBookmark();
    const int32_t count = table.RecordCount();
    bool checked = false;
    ExpectReportPrinter();
    AnswerReportChoice(TfmControlReportDlg::kPreview, [&](clients::TrptPreview& preview) {
        checked = true;
        EXPECT_EQ(preview.Printer().PageCount(), 1);
        // The listing runs on a cursor of its own.
        EXPECT_FALSE(table.Filtered());
        EXPECT_EQ(table.Filter(), "");
        EXPECT_EQ(table.RecordCount(), count);
        EXPECT_EQ(table.FieldByName("Name1").AsString(), "CODE 4");
        EXPECT_EQ(table.GetIndexName(), "IX_NAME1");
        // Meanwhile the window is quiet.
        EXPECT_TRUE(form.Busy().Printing);
        EXPECT_TRUE(table.ControlsDisabled());
        EXPECT_FALSE(RecordPanel().isEnabled());
        EXPECT_TRUE(RegisterRunning(form));
        shell::testing::ExpectWindowLooksRight(preview, "misc_tin_matching_register_preview");
    });
    Trigger(form, "muMainFileTINErrorReport");
    EXPECT_TRUE(checked);
    EXPECT_EQ(captions_, std::vector<std::string>{"TIN Matching Error Register"});
    EXPECT_EQ(previews_, std::vector<std::string>{"Preview - 1099-MISC TIN Matching Error Register"});
    ExpectWindowRestored(form);
    EXPECT_EQ(table.CompareBookmarks(table.GetBookmark(), before), 0);
    EXPECT_EQ(table.FieldByName("Name1").AsString(), "CODE 4");
    EXPECT_EQ(table.RecordCount(), count);
    EXPECT_EQ(form.focusWidget(), form.EditorOf("TIN"));
    dialogs_.Verify();
}

TEST_F(MiscNecRegisterTest, SecondClickDoesNothingWhileAnotherReportOpens) {
    TTaxChild& form = OpenForm(kListingForms[1],
                               {{{"TINType", "SSN"}, {"TIN", ""}, {"Name1", "NO TIN"}, {"State1", "CA"},
                                 {"State1Income", "100.00"}, {"State1IncomeTax", "5.00"}}});
    bool stateReportShown = false;
    ExpectReportPrinter();
    AnswerReportChoice(TfmControlReportDlg::kPreview, [&](clients::TrptPreview& preview) {
        // The same listing again: no printer set-up, no dialog, nothing.
        const std::size_t prompts = dialogs_.Prompts().size();
        Trigger(form, "muMainFileMissingTINReport");
        EXPECT_EQ(dialogs_.Prompts().size(), prompts);
        EXPECT_EQ(QApplication::activeModalWidget(), &preview);
        // The state report still opens over it.
        dialogs_.ExpectMessageBox(kSuppressDetailsQuestion, "Confirm", DialogButtons::YesNoCancel,
                                  DialogIcon::Question, DialogResult::No);
        AnswerReportChoice(TfmControlReportDlg::kPreview,
                           [&](clients::TrptPreview&) { stateReportShown = true; }, &preview);
        Trigger(form, "muMainFileStateWage");
        EXPECT_EQ(QApplication::activeModalWidget(), &preview);
    });
    Trigger(form, "muMainFileMissingTINReport");
    EXPECT_TRUE(stateReportShown);
    EXPECT_EQ(captions_, (std::vector<std::string>{"Missing TIN Register", "State Income / Withholding Report"}));
    EXPECT_EQ(previews_, (std::vector<std::string>{"Preview - 1099-NEC Missing TIN Register",
                                                   "Preview - 1099-NEC State Income / Withholding Report"}));
    ExpectWindowRestored(form);
    EXPECT_FALSE(StateIncomeRunning(form));
    dialogs_.Verify();
}

TEST_F(MiscNecRegisterTest, PendingEditIsPostedFirst) {
    TTaxChild& form = OpenForm(kListingForms[1], {{{"TINType", "EIN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"},
                                                   {"Street", "1 MAIN ST"}, {"State", "CA"}}});
    auto* name = dynamic_cast<QLineEdit*>(form.EditorOf("Name1"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("JANE Q DOE"));
    ASSERT_EQ(form.ReturnTable().State(), platform::dsEdit);
    std::vector<std::string> lines;
    ExpectReportPrinter();
    AnswerReportChoice(TfmControlReportDlg::kPreview, [&](clients::TrptPreview& preview) {
        lines = PrintedReportLines(preview.Printer().Pages());
    });
    Trigger(form, "muMainFileRegisterListing");
    EXPECT_TRUE(ListingMentions(lines, "JANE Q DOE")) << ::testing::PrintToString(lines);
    EXPECT_EQ(form.ReturnTable().State(), platform::dsBrowse);
    EXPECT_EQ(form.ReturnTable().FieldByName("Name1").AsString(), "JANE Q DOE");
    ExpectWindowRestored(form);
    dialogs_.Verify();
}

TEST_F(MiscNecRegisterTest, RefusedPostShowsItsMessageAndNoListing) {
    TTaxChild& form = OpenForm(kListingForms[1], {{{"TINType", "EIN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"},
                                                   {"Street", "1 MAIN ST"}, {"State", "CA"}}});
    auto* name = dynamic_cast<QLineEdit*>(form.EditorOf("Name1"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    ASSERT_EQ(form.ReturnTable().State(), platform::dsEdit);
    ExpectReportPrinter();
    AnswerReportChoice(TfmControlReportDlg::kPrintNow);
    dialogs_.ExpectMessageBox(kRecipientNameRequired, "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    Trigger(form, "muMainFileRegisterListing");
    EXPECT_EQ(captions_, std::vector<std::string>{"Register Listing"});
    EXPECT_TRUE(std::filesystem::is_empty(jobs_.Path()));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The edit is kept for the person to mend.
    EXPECT_EQ(form.ReturnTable().State(), platform::dsEdit);
    ExpectWindowRestored(form);
    dialogs_.Verify();
    form.ReturnTable().Cancel();
}

TEST_F(MiscNecRegisterTest, FailedPrintRestoresTheWindow) {
    TTaxChild& form = OpenForm(kListingForms[0], StoredValues(VariantReturns()));
    form.ReturnTable().Last();
    const std::string current = form.ReturnTable().FieldByName("Name1").AsString();
    // The print job's folder cannot be made: the job fails.
    const std::string blocker = jobs_.File("a file");
    std::ofstream(blocker).put('x');
    program_.PdfFolder = program_.PrefPdfOutputFolder = blocker + "/jobs";
    ExpectReportPrinter();
    AnswerReportChoice(TfmControlReportDlg::kPrintNow);
    EXPECT_ANY_THROW(form.RegisterCommand(RegisterVariant::CfspException));
    ExpectWindowRestored(form);
    EXPECT_EQ(form.ReturnTable().FieldByName("Name1").AsString(), current);
    // The next request makes a new listing.
    program_.PdfFolder = program_.PrefPdfOutputFolder = jobs_.Path().string();
    ExpectReportPrinter();
    AnswerReportChoice(TfmControlReportDlg::kPrintNow);
    Trigger(form, "muMainFileCFSPExceptionReport");
    EXPECT_EQ(captions_, (std::vector<std::string>{"CFSP Exception Register", "CFSP Exception Register"}));
    EXPECT_TRUE(std::filesystem::exists(
        shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_), "1099-MISC CFSP Exception Register")));
    ExpectWindowRestored(form);
    dialogs_.Verify();
}

TEST_F(MiscNecRegisterTest, TinMatchingRefusedWhereItDoesNotApply) {
    for (const ListingForm& listing : kListingForms) {
        SCOPED_TRACE(listing.name);
        TTaxChild& form = OpenForm(listing, StoredValues(VariantReturns()));
        form.Fields().TinMatchingApplies = false;
        dialogs_.ExpectMessageBox(std::string("Pursuant to IRS Publication 2108A, TIN Matching\r\ndoes not apply to "
                                              "recipients of Form ") +
                                      listing.name + ".",
                                  "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        Trigger(form, "muMainFileTINErrorReport");
        EXPECT_TRUE(captions_.empty());
        ExpectWindowRestored(form);
        dialogs_.Verify();
        window_->MdiArea().closeAllSubWindows();
    }
}

TEST_F(MiscNecRegisterTest, CancelInThePrinterSetupEndsTheCommandSilently) {
    TTaxChild& form = OpenForm(kListingForms[1], StoredValues(VariantReturns()));
    ExpectReportPrinter(false);
    Trigger(form, "muMainFileCFSPExceptionReport");
    EXPECT_TRUE(captions_.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(jobs_.Path()));
    ExpectWindowRestored(form);
    dialogs_.Verify();
}

TEST_F(MiscNecRegisterTest, VariantSelectingNothingIsAnnouncedInTheTray) {
    TTaxChild& form = OpenForm(kListingForms[0], {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"},
                                                   {"CFSP", "CA"}, {"BulkTinResult", "0"}}});
    for (const auto& [item, title] : {std::pair{"muMainFileMissingTINReport", "1099-MISC Missing TIN Register"},
                                      std::pair{"muMainFileTINErrorReport", "1099-MISC TIN Matching Error Register"},
                                      std::pair{"muMainFileCFSPExceptionReport", "1099-MISC CFSP Exception Register"}}) {
        SCOPED_TRACE(item);
        ExpectReportPrinter();
        AnswerReportChoice(TfmControlReportDlg::kPrintNow);
        Trigger(form, item);
        EXPECT_EQ(window_->LastBalloon().Title, title);
        EXPECT_EQ(window_->LastBalloon().Text, TrptRegister::kNoRecords);
        EXPECT_TRUE(std::filesystem::is_empty(jobs_.Path()));
        EXPECT_EQ(form.ReturnTable().RecordCount(), 1);
        ExpectWindowRestored(form);
    }
    dialogs_.Verify();
}

} // namespace
} // namespace formkit::testing
