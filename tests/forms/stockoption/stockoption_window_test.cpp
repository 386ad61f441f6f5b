// The 3921 and 3922 windows driven as a person does: chosen from the Forms
// menu, a new return in an empty table starts with January 1 of the tax
// year as its grant date and later ones with the grant date of the return
// posted last, never with an exercise or transfer date; the windows offer
// no W-9 button and no TIN Matching Error Register. Their control reports
// printed at once from the File item: the option dates, the prices never
// struck out, the share counts struck out on a void return, the number of
// employees and the share total of the returns that are not void.
// Pictures of both windows are kept.
#include "tests/forms/control_report_fixture.h"

#include "formkit/reports/control_report_dialog.h"
#include "forms/stockoption/aggregate_options_dialog.h"
#include "platform/pdf/pdf_files.h"
#include "platform/settings/settings_key.h"
#include "platform/settings/settings_store.h"
#include "tests/support/qt_modal_answer.h"
#include "formkit/window/tax_child_frame.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/box_typing.h"
#include "tests/shell/window_screenshot.h"
#include "shell/hint_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

// The form types by which Open and OpenWindow choose the window; CheckGrantDateCarried also
// decides by them whether there is a transfer date to look at.
constexpr int kForm3921 = 22;
constexpr int kForm3922 = 23;

// The part has to lie within one line: a text broken over two lines is not found. It may also be a
// piece of something longer, so "8.50" would be found in "18.50" too. Checks that need the exact
// text or its font use TextsOf on the pages instead.
bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Adds to the report fixture what the tests of both windows share: pressing a button by its name,
// typing in an employee and reading a date back. The aggregate and caption tests below build on
// it.
class StockWindowTest : public ControlReportTest {
protected:
    // The events are processed after the click so that work the window has queued is done before
    // the next check reads the form.
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A new return of a complete domestic employee.
    void NewEmployee(TTaxChild& form, std::string_view tin, std::string_view name) {
        // The new return has to be started first, because the boxes type into the return that is
        // current. Nothing is posted here; the caller presses sbOK, which leaves it time to look
        // at the opening dates and change them.
        Click("sbNewRecipient");
        TypeIntoBox(form, "TIN", tin);
        TypeIntoBox(form, "Name1", name);
        TypeIntoBox(form, "Street", "1 MAIN ST");
        TypeIntoBox(form, "City", "ALBANY");
        TypeIntoBox(form, "State", "NY");
        TypeIntoBox(form, "Zip", "12207");
    }
    // In the window of `formType` over an empty `table`: the first new
    // return starts on January 1 of the tax year, the next on the grant
    // date of the one posted, neither with an exercise or transfer date.
    void CheckGrantDateCarried(int formType, const char* table, const char* picture) {
        Start();
        OpenStateLists();
        zod::TZODTable& client = dm_->Client();
        // The tax year is posted before the window opens, so that the first new return finds 2024
        // and can start on January 1 of that year.
        client.Edit();
        client.FieldByName("TaxYear").SetAsString("2024");
        client.Post();
        TTaxChild* opened = Open(formType);
        ASSERT_NE(opened, nullptr) << table;
        TTaxChild& form = *opened;
        QApplication::processEvents();
        NewEmployee(form, "412345678", "JANE DOE");
        // Checked before anything is set or posted, so the date can only come from the start of
        // the new return.
        EXPECT_EQ(DateOf(form, "OptionGranted"), platform::EncodeDate(2024, 1, 1));
        EXPECT_EQ(DateOf(form, "OptionExercised"), 0);
        platform::TDataSet& returns = form.GetDataSet();
        // The grant date is moved to 2019 so that a carried date cannot be mistaken for the
        // January 1 default. The exercise date, and on a 3922 the transfer date, are filled in
        // too: only then do the zeros checked on the second return show that these dates are not
        // carried along.
        returns.FieldByName("OptionGranted").SetAsDateTime(platform::EncodeDate(2019, 3, 15));
        returns.FieldByName("OptionExercised").SetAsDateTime(platform::EncodeDate(2024, 6, 1));
        // Touched for the 3922 only, as in the check on the second return below.
        if (formType == kForm3922) returns.FieldByName("TransferDate").SetAsDateTime(platform::EncodeDate(2024, 7, 1));
        Click("sbOK");
        // The return must really be posted before the next one is started, since the grant date is
        // taken from the last posted return. The test stops here if the table is still in edit or
        // insert state.
        ASSERT_EQ(returns.State(), platform::dsBrowse);
        ASSERT_EQ(returns.RecordCount(), 1);

        NewEmployee(form, "512345679", "JOHN ROE");
        EXPECT_EQ(DateOf(form, "OptionGranted"), platform::EncodeDate(2019, 3, 15));
        EXPECT_EQ(DateOf(form, "OptionExercised"), 0);
        if (formType == kForm3922) {
            EXPECT_EQ(DateOf(form, "TransferDate"), 0);
        }
        // Taken while the second return is still being entered, so the picture shows the carried
        // grant date.
        shell::testing::ExpectWindowLooksRight(form, picture);
        Click("sbOK");
        EXPECT_EQ(returns.RecordCount(), 2);
    }
    // A field without a value reads as 0, so one comparison with 0 covers both an unset date and a
    // zero date.
    static platform::TDateTime DateOf(TTaxChild& form, const char* field) {
        const platform::TField& value = form.GetDataSet().FieldByName(field);
        return value.IsNull() ? 0 : value.AsDateTime();
    }
};

TEST_F(StockWindowTest, A3921StartsWithTheGrantDateOfTheLastPosted) {
    CheckGrantDateCarried(kForm3921, "T00NACME", "stockoption_3921");
}

TEST_F(StockWindowTest, A3922StartsWithTheGrantDateOfTheLastPosted) {
    CheckGrantDateCarried(kForm3922, "T00ZACME", "stockoption_3922");
}

// The amounts of the void return, 77.00, 88.00 and 999, appear in no other return, so the tests
// can find its texts on the page by value. The second return has no option dates, and 1234.5 is
// large enough to show the thousands separator.
std::vector<ReturnValues> ExerciseReturns() {
    return {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 ELM ST"},
         {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"OptionGranted", "03/15/2020"},
         {"OptionExercised", "06/01/2024"}, {"SharePrice", "10.00"}, {"FMV", "25.00"},
         {"SharesTransferred", "1234.5"}, {"Other1", "ZETA HOLDINGS"}},
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "9 OAK AVE"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"SharePrice", "11.00"}, {"FMV", "26.00"},
         {"SharesTransferred", "100"}},
        {{"TINType", "SSN"}, {"TIN", "612345670"}, {"Name1", "VOID HOLDER"}, {"Street", "1 PINE RD"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"Void", "True"}, {"SharePrice", "77.00"},
         {"FMV", "88.00"}, {"SharesTransferred", "999"}},
    };
}

TEST_F(StockWindowTest, The3921ReportListsDatesPricesAndTheShareTotal) {
    CapturedReport report;
    TTaxChild& form = OpenWindow(kForm3921, "T00NACME", ExerciseReturns(), "2024", report.Show());
    // The report is captured while it prints, so its lines and pages are read only after this
    // call.
    PrintFromFileItem(form, report.runs);
    const std::vector<std::string>& lines = report.lines;
    const std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "3921 Control Report (2024)")) << all;
    // Printed with every failed check, so that the whole report can be read from the test's
    // output.
    EXPECT_TRUE(Contains(lines, "TIN ")) << all;
    EXPECT_TRUE(Contains(lines, "03/15/20")) << all;
    EXPECT_TRUE(Contains(lines, "06/01/24")) << all;
    EXPECT_TRUE(Contains(lines, "ZETA HOLDINGS")) << all;
    EXPECT_TRUE(Contains(lines, "Total employees recorded:")) << all;
    // 1,234.5 + 100; the void return's 999 left out.
    EXPECT_TRUE(Contains(lines, "1,334.500")) << all;
    // Exactly one text per price is asked for before its font is looked at: a second one would
    // leave it open whether the text belongs to the void return.
    for (const char* price : {"77.00", "88.00"}) {
        const std::vector<report::TextPrimitive> texts = TextsOf(report.pages, price);
        ASSERT_EQ(texts.size(), 1U) << price;
        EXPECT_FALSE(texts[0].Font.StrikeOut) << price;
    }
    // The void return's share count is struck out, unlike its prices, and it stays out of the
    // total: with it the sum would be 2,333.500. The last check makes sure that the strike-out
    // does not reach the first return's count.
    const std::vector<report::TextPrimitive> shares = TextsOf(report.pages, "999.000");
    ASSERT_EQ(shares.size(), 1U);
    EXPECT_TRUE(shares[0].Font.StrikeOut);
    EXPECT_FALSE(TextsOf(report.pages, "1,234.500").at(0).Font.StrikeOut);
}

TEST_F(StockWindowTest, The3922ReportListsItsBoxesAndTheShareTotal) {
    CapturedReport report;
    // The two returns mix zeros and unset fields on purpose: Jane has a typed zero in FMVG and
    // SharePrice, John has no FMVE and no SharePriceDetermined. The count of "0.00" at the end of
    // the test rests on exactly this mixture, so a change to these amounts must be carried through
    // to it.
    TTaxChild& form = OpenWindow(
        kForm3922, "T00ZACME",
        {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 ELM ST"},
          {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"OptionGranted", "01/03/2023"},
          {"TransferDate", "07/01/2024"}, {"FMVG", "0"}, {"FMVE", "12.00"}, {"SharePrice", "0"},
          {"SharesTransferred", "250.5"}, {"SharePriceDetermined", "7.25"}},
         {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "9 OAK AVE"},
          {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"FMVG", "10.00"}, {"SharePrice", "8.50"},
          {"SharesTransferred", "10"}}},
        "2024", report.Show());
    PrintFromFileItem(form, report.runs);
    const std::vector<std::string>& lines = report.lines;
    const std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "3922 Control Report (2024)")) << all;
    EXPECT_TRUE(Contains(lines, "01/03/23")) << all;
    EXPECT_TRUE(Contains(lines, "07/01/24")) << all;
    EXPECT_TRUE(Contains(lines, "7.25")) << all;
    EXPECT_TRUE(Contains(lines, "8.50")) << all;
    EXPECT_TRUE(Contains(lines, "Total employees recorded:")) << all;
    // 250.5 + 10 shares, printed with three decimals though one of the two counts is whole.
    EXPECT_TRUE(Contains(lines, "260.500")) << all;
    // Jane's zero FMV on the grant date and John's on the exercise date
    // print their zeros; Jane's zero exercise price prints nothing.
    EXPECT_EQ(TextsOf(report.pages, "0.00").size(), 2U) << all;
}

// ---- The aggregate employee statements -------------------------------------------

using forms::stockoption::TfmAggregateOptions;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Jane Doe's three exercises and John Roe's two.
std::vector<ReturnValues> AggregateReturns() {
    // The returns of one employee differ only in the grant date, so it is the TIN and name that
    // hold them together.
    const auto employee = [](const char* tin, const char* name, const char* granted) {
        return ReturnValues{{"TINType", "SSN"}, {"TIN", tin},          {"Name1", name},
                            {"Street", "1 MAIN ST"}, {"City", "ALBANY"}, {"State", "NY"},
                            {"Zip", "12207"}, {"OptionGranted", granted}, {"SharePrice", "10.00"},
                            {"FMV", "25.00"}, {"SharesTransferred", "10"}};
    };
    // The two employees alternate, and neither one's grant dates are in order. A statement made by
    // simply running down the table would therefore break each employee into several pieces.
    return {employee("412345678", "JANE DOE", "03/15/2021"), employee("512345679", "JOHN ROE", "01/02/2022"),
            employee("412345678", "JANE DOE", "01/10/2019"), employee("512345679", "JOHN ROE", "02/02/2020"),
            employee("412345678", "JANE DOE", "07/04/2020")};
}

class StockAggregateWindowTest : public StockWindowTest {
protected:
    // Chooses "Print Aggregate Forms 3921" and hands the options dialog to
    // `script`, which closes it.
    void ChooseAggregate(TTaxChild& form, const std::function<void(TfmAggregateOptions&)>& script) {
        // Set only once the right dialog has come up, so that a menu item which opens nothing, or
        // something else, is reported at the end.
        bool shown = false;
        // The answer has to be arranged before the menu item is triggered, because the modal
        // dialog holds up Trigger until it closes. The script thus runs while Trigger is still
        // waiting.
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmAggregateOptions*>(modal);
            // A strange modal window is closed before the assertion leaves the function; otherwise
            // it would stay open and Trigger would not return.
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            shown = true;
            script(*dialog);
            // Closes the dialog when the script has left it open, either because it only looked at
            // it or because one of its own assertions ended it early. Such an assertion leaves
            // only the script, not this function.
            if (dialog->isVisible()) dialog->CloseButton().click();
        });
        Trigger(form, "muMainFilePrintAggregateOptions");
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown) << "the options dialog did not show";
    }
    // This overload hides the Click of the base class that takes a button's name; a test of this
    // class that wants that one has to write StockWindowTest::Click.
    static void Click(QAbstractButton& button) {
        QTest::mouseClick(&button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The PDF files in `folder`, by name.
    static std::vector<std::string> PdfFiles(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".pdf") names.push_back(entry.path().filename().string());
        // The directory is read in no fixed order, and the tests take Jane's file as the first and
        // John's as the second.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(StockAggregateWindowTest, EachEmployeeGetsAPdfOpenedOnlyWithHisTin) {
    TTaxChild& form = OpenWindow(kForm3921, "T00NACME", AggregateReturns(), "2024");
    program_.PrefPdfOutputFolder = jobs_.Path().string();
    // The folder offered is made of the PDF output folder and a name with the client and the form.
    // The answer is a different folder, so files found there show that the choice is followed and
    // not the proposal.
    const std::string proposed = jobs_.Path().string() + "/ACME_3921";
    const std::string chosen = jobs_.File("statements");
    std::filesystem::create_directories(chosen);
    ExpectReportPrinter();
    // The expected dialogs are laid down before the choice from the menu, as they appear while
    // ChooseAggregate is running.
    dialogs_.ExpectFolder("Select the Folder for PDF Files", proposed, chosen);
    // Answering No asks for one file per employee, so the five returns must give two files.
    dialogs_.ExpectMessageBox("Do you want to create a single file for all employees?",
                              "Aggregate Forms " + platform::ui::FromQString(form.windowTitle()),
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::No);
    ChooseAggregate(form, [&](TfmAggregateOptions& dialog) {
        EXPECT_EQ(platform::ui::FromQString(dialog.windowTitle()), "3921 Aggregate Options");
        // The dialog shows the employee of the return the window stands on, here the first of the
        // table.
        EXPECT_EQ(platform::ui::FromQString(dialog.RecipientBox().text()), "JANE DOE");
        EXPECT_EQ(platform::ui::FromQString(dialog.TinLabel().text()), "412-34-5678");
        shell::testing::ExpectWindowLooksRight(dialog, "stockoption_aggregate_options");
        Click(dialog.PrintButton());
    });
    EXPECT_NO_THROW(dialogs_.Verify());
    const std::vector<std::string> files = PdfFiles(chosen);
    ASSERT_EQ(files.size(), 2U) << ::testing::PrintToString(files);
    // Only the start of the name is compared; what follows the zeros is left open.
    EXPECT_TRUE(files[0].starts_with("3921-JANE DOE-0000000")) << files[0];
    EXPECT_TRUE(files[1].starts_with("3921-JOHN ROE-0000000")) << files[1];
    // The password is the nine digits of the employee's own TIN without hyphens. An empty password
    // and the other employee's TIN must both fail.
    EXPECT_TRUE(platform::pdf::PdfOpensWith(chosen + "/" + files[0], "412345678"));
    EXPECT_FALSE(platform::pdf::PdfOpensWith(chosen + "/" + files[0], ""));
    EXPECT_TRUE(platform::pdf::PdfOpensWith(chosen + "/" + files[1], "512345679"));
    EXPECT_FALSE(platform::pdf::PdfOpensWith(chosen + "/" + files[1], "412345678"));
    // The window's table was neither filtered nor moved.
    EXPECT_FALSE(form.ReturnTable().Filtered());
    EXPECT_EQ(form.ReturnTable().FieldByName("Name1").AsString(), "JANE DOE");
}

TEST_F(StockAggregateWindowTest, MarkedStatementsPrintNothingTheSecondTime) {
    TTaxChild& form = OpenWindow(kForm3921, "T00NACME", AggregateReturns(), "2024");
    program_.PrefPdfOutputFolder = jobs_.Path().string();
    const std::string proposed = jobs_.Path().string() + "/ACME_3921";
    // Both runs use the same window and table, so the marks set by the first are still there for
    // the second.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Each run gets its own folder; in a shared one the two files of the first run would be
        // counted again in the second.
        const std::string chosen = jobs_.File("run" + std::to_string(run));
        std::filesystem::create_directories(chosen);
        // The folder and the single-file question are expected in both runs: they come up even
        // when there turns out to be nothing left to print.
        ExpectReportPrinter();
        dialogs_.ExpectFolder("Select the Folder for PDF Files", proposed, chosen);
        dialogs_.ExpectMessageBox("Do you want to create a single file for all employees?",
                                  "Aggregate Forms " + platform::ui::FromQString(form.windowTitle()),
                                  DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::No);
        ChooseAggregate(form, [&](TfmAggregateOptions& dialog) {
            ASSERT_TRUE(dialog.MarkBox().isEnabled());
            // Clicked only if it is not yet checked. A plain click would clear a box that already
            // starts out checked, and the statements would then not be marked.
            if (!dialog.MarkBox().isChecked()) dialog.MarkBox().click();
            ASSERT_TRUE(dialog.MarkBox().isChecked());
            Click(dialog.PrintButton());
        });
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(PdfFiles(chosen).size(), run == 0 ? 2U : 0U);
    }
}

TEST_F(StockAggregateWindowTest, ATableWithoutTinsIsRefusedAndAnotherTaxYearToo) {
    // The only return has neither a TIN nor a TIN type that asks for one, so no employee is left
    // to group by.
    TTaxChild& form = OpenWindow(
        kForm3921, "T00NACME",
        {{{"TINType", "N/A"}, {"TIN", ""}, {"Name1", "NO TIN"}, {"Street", "1 MAIN ST"}, {"State", "NY"}}}, "2024");
    program_.PrefPdfOutputFolder = jobs_.Path().string();
    ExpectReportPrinter();
    dialogs_.ExpectFolder("Select the Folder for PDF Files", jobs_.Path().string() + "/ACME_3921",
                          jobs_.Path().string());
    dialogs_.ExpectMessageBox("Do you want to create a single file for all employees?",
                              "Aggregate Forms " + platform::ui::FromQString(form.windowTitle()),
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
    // Expected after the folder and the single-file question, in the order the dialogs are laid
    // down: the lack of employees is reported only once both have been answered.
    dialogs_.ExpectMessageBox("There are no employees to report", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    ChooseAggregate(form, [&](TfmAggregateOptions& dialog) {
        // No TIN: the selected employee cannot be chosen.
        EXPECT_EQ(platform::ui::FromQString(dialog.TinLabel().text()), "N/A");
        Click(dialog.PrintButton());
    });
    EXPECT_NO_THROW(dialogs_.Verify());

    // The client's tax year is changed while the window stays open, so the refusal must go by the
    // year at the moment of choosing and not by the one the window was opened with.
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("TaxYear").SetAsString("2023");
    client.Post();
    dialogs_.ExpectMessageBox("You need to use Quillory for 2023.", "Unable to print 2023 forms!", DialogButtons::Ok,
                              DialogIcon::Warning, DialogResult::Ok);
    // Triggered directly and not through ChooseAggregate, which would fail the test here because
    // no options dialog shows; the warning takes its place.
    Trigger(form, "muMainFilePrintAggregateOptions");
    QCoreApplication::processEvents();
    EXPECT_NO_THROW(dialogs_.Verify());
}

// The dialog starts from the truncate preference; a changed choice becomes
// the preference when the dialog closes and is saved with the Desktop
// preferences, an unchanged one saves nothing.
TEST_F(StockAggregateWindowTest, ATruncateChoiceChangedIsSavedWithTheDesktopPreferences) {
    TTaxChild& form = OpenWindow(kForm3921, "T00NACME", AggregateReturns(), "2024");
    // Looks the value up in the store at each call. A missing key and a missing value both read as
    // "none", so the comparisons below need no check of their own for null.
    const auto stored = [this]() -> std::string {
        const platform::settings::SettingsKey* desktop = store_->OpenKey("QUILLORY\\Desktop");
        const platform::settings::SettingsValue* value =
            desktop != nullptr ? desktop->FindValue("TruncateSSN") : nullptr;
        return value != nullptr ? value->Text : std::string("none");
    };
    // Set before the dialog opens, since the box takes its state from the preference at that
    // moment.
    program_.PrefTruncateSSN = false;
    ChooseAggregate(form, [&](TfmAggregateOptions& dialog) {
        EXPECT_FALSE(dialog.TruncateBox().isChecked());
        EXPECT_EQ(platform::ui::FromQString(dialog.TinLabel().text()), "412-34-5678");
        // The label follows the box at once: 412-34-5678 becomes XXX-XX-5678, with only the last
        // four digits left.
        Click(dialog.TruncateBox());
        EXPECT_EQ(platform::ui::FromQString(dialog.TinLabel().text()), "XXX-XX-5678");
    });
    // Read after ChooseAggregate has returned, because the preference changes only when the dialog
    // closes.
    EXPECT_TRUE(program_.PrefTruncateSSN);
    EXPECT_EQ(stored(), "1");
    // Opened again: checked; closed unchanged, nothing is written.
    store_->CreateKey("QUILLORY\\Desktop").SetValue("TruncateSSN", platform::settings::SettingsValue::OfString("x"));
    ChooseAggregate(form, [&](TfmAggregateOptions& dialog) { EXPECT_TRUE(dialog.TruncateBox().isChecked()); });
    EXPECT_TRUE(program_.PrefTruncateSSN);
    EXPECT_EQ(stored(), "x");
}

// A click on the further caption line of a box gives its editor the focus
// (3921 boxes 4 and 6, 3922 boxes 3, 4 and 8); the account and delivery
// point boxes carry their hints.
class StockCaptionTest : public StockWindowTest {
protected:
    // Each pair holds the text of a caption line and the field whose editor must take the focus.
    // Neighbouring pairs should name different fields, so that the focus has to move with each
    // click and cannot be left over from the one before.
    void CheckCaptionsAndHints(int formType, const char* table,
                               const std::vector<std::pair<const char*, const char*>>& captions) {
        TTaxChild& form = OpenWindow(formType, table,
                                     {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"},
                                       {"Street", "1 MAIN ST"}, {"City", "ALBANY"}, {"State", "NY"}}},
                                     "2024");
        const QList<QLabel*> labels = form.findChildren<QLabel*>();
        for (const auto& [caption, field] : captions) {
            SCOPED_TRACE(caption);
            // The text has to match the whole label, and hidden labels are passed over, as a
            // person could not click them.
            const auto found = std::find_if(labels.begin(), labels.end(), [caption](QLabel* label) {
                return label->isVisible() && label->text() == QString::fromLatin1(caption);
            });
            // Ends the test for a caption that is not there, before the iterator is used for the
            // click.
            ASSERT_NE(found, labels.end());
            QWidget* editor = form.EditorOf(field);
            ASSERT_NE(editor, nullptr);
            QTest::mouseClick(*found, Qt::LeftButton);
            QApplication::processEvents();
            // The focus must be on the editor itself; focus on a widget inside it would not count.
            EXPECT_EQ(QApplication::focusWidget(), editor);
        }
        // The hints are compared whole, including their ~ and | marks.
        EXPECT_EQ(shell::Hint(*form.EditorOf("Account")),
                  "Account numbers can be automatically assigned using the selection~\"Assign Account Numbers\" on "
                  "the Tools menu|");
        EXPECT_EQ(shell::Hint(*form.EditorOf("DeliveryPoint")),
                  "US Postal Service Delivery Point~(see \"Address Verification\" on the Tools menu)|");
    }
};

TEST_F(StockCaptionTest, The3921CaptionsFocusTheirBoxes) {
    // The pairs belong to one form: "on exercise date" leads to FMV here but to FMVE on the 3922.
    CheckCaptionsAndHints(kForm3921, "T00NACME",
                          {{"on exercise date", "FMV"}, {"corporation whose stock is being transferred", "Other1"}});
}

TEST_F(StockCaptionTest, The3922CaptionsFocusTheirBoxes) {
    CheckCaptionsAndHints(kForm3922, "T00ZACME",
                          {{"on grant date", "FMVG"},
                           {"on exercise date", "FMVE"},
                           {"exercised on the date shown in box 1", "SharePriceDetermined"}});
}

} // namespace
} // namespace formkit::testing::control_report_tests
