// The 1098 window's File > Import > ASCII Text File... driven as a person
// does, every prompt scripted: lines refused for their period occupied,
// origination or acquisition date, TIN type, shares or number of columns,
// each with its own words and the table row for row as it was; a file
// imported with rollup, where a second line of a TIN adds its amounts into
// the first line's return, an empty period is the whole tax year, an empty
// number of properties one, and an acquisition outside the tax year none;
// a table of date columns cut by their length alone (six characters
// MMDDYY, eight MMDDYYYY whatever they are), 01/15/24 refused.
#include "formkit/files/asc_import_dialog.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/window/tax_child.h"
#include "formkit/files/text_import.h"
#include "formkit/window/two_pass_dialog.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/scripted_dialogs.h"
#include "quillory/tax_year.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace form_1098_text_import_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using Texts = std::vector<std::string>;

// The window number handed to Open; Open1098 throws when no window comes back for it.
constexpr int kForm1098 = 17;
// Rows, LastDate and the seeded return all reach this table by name, past the window, so it must
// be the table the window's import writes to.
constexpr const char* kTable = "T003ACME";

// A line of 41 columns: JANE DOE (TIN 412-34-5678) of ACME, apartment 4B,
// 100 shares, 100 % maintenance, every amount zero, one property line,
// with the columns of `changes` (1-based) replaced.
std::string Line(const std::map<int, std::string>& changes = {}) {
    Texts fields(41);
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[4] = "ALBANY";
    fields[5] = "NY";
    fields[6] = "12207";
    fields[10] = "4B";
    fields[11] = "SSN";
    fields[12] = "412-34-5678";
    fields[14] = "A-1";
    fields[17] = "100";
    fields[18] = "100";
    // The numbers are 1-based columns, as in `changes`. Column 25 is passed over because it is the
    // origination date, which stays empty like the period in 16 and 17 and the acquisition date in
    // 38, until a test fills it.
    for (const int amount : {20, 21, 22, 23, 24, 26, 27, 28}) fields[static_cast<size_t>(amount - 1)] = "0";
    fields[29] = "12 ELM ST";
    fields[40] = kClient;
    // Changes go in after the defaults, so they win. `at` throws for a column above 41, and for
    // column 0 too, whose index wraps round to a huge one.
    for (const auto& [column, value] : changes) fields.at(static_cast<size_t>(column - 1)) = value;
    std::string line;
    // Values are joined without quoting, so a comma inside one would shift every later column. The
    // 40 commas make 41 columns, and cutting the line at its last comma leaves forty, which the
    // refusal test relies on.
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

// Drives the import through the real menu item. Prompts are scripted and dialog answers queued
// first, ChooseImport then runs the whole import, and the stored table is read back apart from the
// window.
class Form1098TextImportTest : public TaxChildTest {
protected:
    Form1098TextImportTest() {
        // The pointers are read at each lookup, not when the lambda is made, so dialogs that
        // Open1098 creates later are found. Before that, and for any other name, the answer is
        // null.
        findForm_ = [this](std::string_view name) -> QWidget* {
            if (name == TfmTwoPass::kObjectName) return twoPass_.get();
            if (name == TfmASCImportDialog::kObjectName) return ascImport_.get();
            return nullptr;
        };
    }
    // Both dialogs were built on services of the base fixture's window, so they go first, while
    // the base part still exists. After the resets a lookup by name gives null instead of a
    // dangling pointer.
    ~Form1098TextImportTest() override {
        twoPass_.reset();
        ascImport_.reset();
    }

    TTaxChild& Open1098() {
        Start();
        ReopenAsTheProgramDoes("{00000000-0000-0000-0000-000000001098}");
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        // The period and acquisition rules depend on the tax year. The dates in the tests are
        // chosen around 2024 and the expected refusals quote that year, so a new kTaxYear means
        // new dates and texts here.
        client.FieldByName("TaxYear").SetAsString(std::string(quillory::kTaxYear));
        client.Post();
        // The dialogs take their services from the window as it stands after the reopening, so
        // these two lines must stay below it.
        twoPass_ = std::make_unique<TfmTwoPass>(ImportDialogServicesOf(Services(), *window_));
        ascImport_ = std::make_unique<TfmASCImportDialog>(ImportDialogServicesOf(Services(), *window_));
        // The closing slash matters: WriteFile puts the file name straight after it, and the
        // expected open prompt and confirmation text are given the folder in this same form.
        textFolder_ = AppFolder() + "/TEXT/";
        std::filesystem::create_directories(textFolder_);
        program_.PrefTextDirectory = textFolder_;
        TTaxChild* form = Open(kForm1098);
        // Throws because a method that returns a reference cannot use ASSERT_NE, which needs a
        // void function.
        if (form == nullptr) throw std::logic_error("no 1098 window");
        QApplication::processEvents();
        return *form;
    }

    std::string WriteFile(const std::string& name, const Texts& lines) {
        std::string bytes;
        // Every line ends in CR LF, the last one too, so a file of three lines must be counted as
        // three records and not four.
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = textFolder_ + name;
        qytest::WriteFileBytes(file, bytes);
        return file;
    }

    // File > Import > ASCII Text File... as a person chooses it: the menus
    // opened first (which work out what is enabled), then the item.
    void ChooseImport() {
        QAction* item = window_->findChild<QAction*>(QStringLiteral("muMainFileImportText"));
        // A failed ASSERT leaves only this method; the calling test goes on to its own checks.
        ASSERT_NE(item, nullptr);
        // popup returns at once, unlike exec, so the menu can be opened and hidden again without
        // anyone choosing from it.
        if (auto* file = window_->findChild<QMenu*>(QStringLiteral("muMainFile"))) {
            file->popup(QPoint(0, 0));
            QApplication::processEvents();
            file->hide();
        }
        // The item may sit in a submenu with its own work to do on opening, so each menu that
        // holds it is opened in turn.
        for (QObject* owner : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner)) {
                menu->popup(QPoint(0, 0));
                QApplication::processEvents();
                menu->hide();
            }
        // Triggering a disabled action does nothing and reports nothing, so this check turns a
        // silent no-op into a plain failure.
        ASSERT_TRUE(item->isEnabled());
        // The import runs inside this call, with its modal dialogs in nested event loops. Whatever
        // is to answer them must be queued before ChooseImport, since the test gets control back
        // only when the import is over.
        item->trigger();
        QApplication::processEvents();
    }

    template <class Dialog>
    static void AnswerDialog(std::function<void(Dialog&)> answer, int turnsLeft = 1000) {
        // Looks for the dialog once per turn of the event loop and queues itself again until a
        // visible modal one of the right type is up. Several answers can therefore wait together:
        // the one for the rollup dialog keeps looking while the filter dialog is open, using up
        // its own turns. After the last turn it records a failure instead of looking for ever.
        QTimer::singleShot(0, [answer = std::move(answer), turnsLeft]() mutable {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible())
                answer(*dialog);
            else if (turnsLeft > 0)
                AnswerDialog<Dialog>(std::move(answer), turnsLeft - 1);
            else
                ADD_FAILURE() << "the dialog did not show";
        });
    }
    void AnswerFilter() {
        AnswerDialog<TfmASCImportDialog>([this](TfmASCImportDialog& dialog) {
            shell::testing::ExpectWindowLooksRight(dialog, "form_1098_text_import_filter");
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
    }
    void AnswerRollup(int item) {
        AnswerDialog<TfmTwoPass>([item](TfmTwoPass& dialog) {
            // The choice is clicked before the picture is taken, so the picture shows the dialog
            // as it is accepted.
            QTest::mouseClick(&dialog.Item(item), Qt::LeftButton);
            shell::testing::ExpectWindowLooksRight(dialog, "form_1098_text_import_rollup");
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
    }
    void ExpectOpen(const std::string& file) {
        dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"ACME\"", textFolder_, "",
                                kTextImportOpenFilter, file);
    }
    void ExpectConfirm(const std::string& name, int count) {
        // `count` is the number of lines in the file, not of returns made: the rollup test
        // confirms 3 and ends with two returns.
        dialogs_.ExpectMessageBox(TextImportConfirmText(name, textFolder_, static_cast<uint32_t>(count)) +
                                      "\r\n\r\nOkay to import?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    }
    void ExpectBadData(const std::string& file, const std::string& error, int record) {
        // The text must match to the character: this message breaks its lines with a bare CR,
        // while the confirmation uses CR LF. `record` is the 1-based line at fault.
        dialogs_.ExpectMessageBox("Bad or missing import data!\r\rFile specification " + file + "\rError: " + error +
                                      "\rRecord: " + std::to_string(record),
                                  "Import failed!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    // Every stored 1098 as "Name1|TIN|Interest|RETax|Insurance|OwnedFrom|
    // OwnedTo|NumProperties|Acquisition|Origination|Apartment", amounts in
    // cents, dates "m/d/yyyy" or empty, read through a cursor of the
    // test's own.
    static Texts Rows() {
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(kTable);
        returns.Open();
        Texts rows;
        const auto date = [&returns](const char* field) {
            const platform::TField& column = returns.FieldByName(field);
            // A null date becomes an empty string, so a row shows a dropped or missing date as
            // nothing between two bars.
            if (column.IsNull()) return std::string();
            int year = 0;
            int month = 0;
            int day = 0;
            platform::DecodeDate(column.AsDateTime(), year, month, day);
            return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
        };
        const auto cents = [&returns](const char* field) {
            // AsCurrency counts in ten-thousandths, so dividing by 100 leaves cents: 51.25 is held
            // as 512500 and printed as 5125.
            return std::to_string(returns.FieldByName(field).AsCurrency() / 100);
        };
        // No index is chosen, so the rows come in the table's default order. The tests compare
        // them by position and take the last to be the newest return.
        for (returns.First(); !returns.Eof(); returns.Next())
            rows.push_back(returns.FieldByName("Name1").AsString() + "|" + returns.FieldByName("TIN").AsString() +
                           "|" + cents("Interest") + "|" + cents("RETax") + "|" + cents("Insurance") + "|" +
                           date("OwnedFrom") + "|" + date("OwnedTo") + "|" +
                           std::to_string(returns.FieldByName("NumProperties").AsInteger()) + "|" +
                           date("Acquisition") + "|" + date("Origination") + "|" +
                           returns.FieldByName("Apartment").AsString());
        returns.Close();
        return rows;
    }

    // `field` of the last stored 1098 as "m/d/yyyy", or empty.
    static std::string LastDate(const char* field) {
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(kTable);
        returns.Open();
        std::string text;
        for (returns.First(); !returns.Eof(); returns.Next()) {
            // Cleared on every row, so a null date in the last return gives an empty string and
            // not the date of an earlier one. An empty table gives an empty string as well.
            text.clear();
            if (returns.FieldByName(field).IsNull()) continue;
            int year = 0;
            int month = 0;
            int day = 0;
            platform::DecodeDate(returns.FieldByName(field).AsDateTime(), year, month, day);
            text = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
        }
        returns.Close();
        return text;
    }

    // Null until Open1098 creates them; findForm_ hands out plain pointers while the fixture keeps
    // ownership.
    std::unique_ptr<TfmTwoPass> twoPass_;
    std::unique_ptr<TfmASCImportDialog> ascImport_;
    std::string textFolder_;
};

TEST_F(Form1098TextImportTest, RefusedLinesNameTheirFaultAndWriteNothing) {
    TTaxChild& form = Open1098();
    // One return is already on file, so the comparison with `before` would also catch a refused
    // import that changed or removed existing rows, not just one that added some.
    InsertStoredReturns(kTable, kClient,
                        {{{"TINType", "SSN"}, {"TIN", "512345678"}, {"Name1", "ON FILE"}, {"Interest", "5.00"}}});
    form.ReturnTable().Refresh();
    QApplication::processEvents();
    const Texts before = Rows();
    const std::string good = Line();
    const struct {
        const char* name;
        Texts lines;
        std::string error;
        int record;
    } cases[] = {
        {"BEFORE.TXT", {good, Line({{16, "123123"}})}, "Date occupied, 12/31/2023, is not in the 2024 calendar year.", 2},
        {"AFTER.TXT", {Line({{17, "01012025"}})}, "Date occupied, 01/01/2025, is not in the 2024 calendar year.", 1},
        {"PERIOD.TXT", {good, good, Line({{16, "070124"}, {17, "063024"}})}, "Occupancy period 07/01/2024 to 06/30/2024?", 3},
        // An empty end is the year's last day; an empty start its first.
        {"NOEND.TXT", {Line({{16, ""}, {17, "010124"}}), Line({{16, "12/31/2024"}, {17, ""}}), Line({{16, "063024"}, {17, "063024"}}),
                      Line({{16, "070124"}, {17, ""}}), Line({{16, "070224"}, {17, "070124"}})},
         "Occupancy period 07/02/2024 to 07/01/2024?", 5},
        {"NODATE.TXT", {Line({{16, "JUNE"}})}, "'JUNE' is not a valid date", 1},
        {"ORIGIN.TXT", {Line({{25, "02302024"}})}, "Mortgage origination date, 02302024, is not valid. ", 1},
        {"ACQUIRE.TXT", {good, Line({{38, "SOON"}})}, "Mortgage acquisition date, SOON, is not valid. ", 2},
        {"TINTYPE.TXT", {Line({{12, "ssn"}})}, "Unknown TIN Type \"ssn\"\r(SSN, EIN, or N/A required)", 1},
        {"SHARES.TXT", {good, Line({{18, ""}})}, "'' is not a valid floating point value", 2},
        {"COUNT.TXT", {Line({{35, "TWO"}})}, "'TWO' is not a valid integer value", 1},
        {"SCHEMA.TXT", {good, good.substr(0, good.rfind(','))}, "Bad schema", 2},
        // The TIN rules come first, then the period, then the dates.
        {"ORDER.TXT", {Line({{16, "123123"}, {25, "BAD"}, {12, "TIN"}})}, "Unknown TIN Type \"TIN\"\r(SSN, EIN, or N/A required)", 1},
        {"ORDER2.TXT", {Line({{16, "123123"}, {25, "BAD"}})}, "Date occupied, 12/31/2023, is not in the 2024 calendar year.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WriteFile(c.name, c.lines);
        ExpectOpen(file);
        // No answer is queued for the filter or rollup dialog, because a refusal comes before
        // either is shown.
        ExpectBadData(file, c.error, c.record);
        ChooseImport();
        EXPECT_EQ(Rows(), before);
        // The window's table must be back in browse state, with no half-made insert or edit left
        // open.
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
    // Forty columns on line 1: no 1098 import file.
    const std::string file = WriteFile("FORTY.TXT", {good.substr(0, good.rfind(','))});
    ExpectOpen(file);
    dialogs_.ExpectMessageBox("File specification\r\r" + file + "\r\ris not a valid 1098 import file!",
                              "Import failed!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    ChooseImport();
    EXPECT_EQ(Rows(), before);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// Every date column is cut by its length alone: six characters MMDDYY,
// eight MMDDYYYY whatever they are, anything else read as written; so
// "01/15/24" is cut to "01//1/5/24" and refused, nothing written.
TEST_F(Form1098TextImportTest, DateColumnsAreCutByTheirLengthAlone) {
    TTaxChild& form = Open1098();
    // "2/1/2024" has eight characters and is cut after the second and fourth, giving "2//1//2024",
    // while "2/11/2024" has nine and is read as written. A refused period date is quoted as cut, a
    // refused origination or acquisition date as it stood in the file.
    const struct {
        int column;
        const char* field;
        const char* text;
        const char* stored;  // "m/d/yyyy" of the new return, or empty
        const char* refusal; // the line's refusal, or empty
    } cases[] = {
        {25, "Origination", "011524", "1/15/2024", ""},
        {25, "Origination", "01152024", "1/15/2024", ""},
        {25, "Origination", "1/15/2024", "1/15/2024", ""},
        {25, "Origination", "01/15/2024", "1/15/2024", ""},
        {25, "Origination", "01/15/24", "", "Mortgage origination date, 01/15/24, is not valid. "},
        {25, "Origination", "1/5/24", "", "Mortgage origination date, 1/5/24, is not valid. "},
        {38, "Acquisition", "070424", "7/4/2024", ""},
        {38, "Acquisition", "07/04/2024", "7/4/2024", ""},
        {38, "Acquisition", "07/04/24", "", "Mortgage acquisition date, 07/04/24, is not valid. "},
        {16, "OwnedFrom", "02012024", "2/1/2024", ""},
        {16, "OwnedFrom", "2/11/2024", "2/11/2024", ""},
        // Eight characters, though a date as written.
        {16, "OwnedFrom", "2/1/2024", "", "'2//1//2024' is not a valid date"},
        {16, "OwnedFrom", "01/15/24", "", "'01//1/5/24' is not a valid date"},
        {17, "OwnedTo", "113024", "11/30/2024", ""},
        {17, "OwnedTo", "12/31/24", "", "'12//3/1/24' is not a valid date"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // Taken afresh for each case, since every accepted one before it has left a return behind.
        const Texts before = Rows();
        const std::string name = "DATE" + std::to_string(++n) + ".TXT";
        const std::string file = WriteFile(name, {Line({{c.column, c.text}})});
        ExpectOpen(file);
        if (*c.refusal != '\0') {
            ExpectBadData(file, c.refusal, 1);
        } else {
            AnswerFilter();
            ExpectConfirm(name, 1);
            // Append is needed here: all the lines carry the same TIN, so a rollup would add each
            // into the first return and no new row would appear to read the date from.
            AnswerRollup(TfmTwoPass::kAppend);
        }
        ChooseImport();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        if (*c.refusal != '\0') {
            EXPECT_EQ(Rows(), before);
            continue;
        }
        EXPECT_EQ(Rows().size(), before.size() + 1);
        // Reads the last row, which the check above has just shown to be one more than before.
        EXPECT_EQ(LastDate(c.field), c.stored);
    }
}

TEST_F(Form1098TextImportTest, RollupAddsALinesAmountsIntoTheReturnOfItsTin) {
    TTaxChild& form = Open1098();
    const std::string file = WriteFile(
        "ROLL.TXT",
        {// The period from June 30 to the year's end, an acquisition of the
         // prior year dropped, one property by default.
         Line({{16, "063024"}, {20, "50.00"}, {23, "1000.00"}, {25, "03152019"}, {38, "031523"}}),
         Line({{1, "JOHN ROE"}, {11, ""}, {13, "987654321"}, {23, "7.00"}, {35, "2"}, {38, "04/01/2024"}}),
         // The same TIN: its amounts only.
         Line({{1, "JANE SECOND"}, {11, "9Z"}, {16, "010124"}, {17, "013124"}, {20, "1.25"}, {23, "100.00"},
               {27, "5.00"}, {35, "7"}, {38, "050124"}})});
    ExpectOpen(file);
    AnswerFilter();
    ExpectConfirm("ROLL.TXT", 3);
    AnswerRollup(TfmTwoPass::kRollup);
    ChooseImport();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    // Three lines make two returns. For the shared TIN, interest is 1000.00 + 100.00 = 110000
    // cents, tax 50.00 + 1.25 = 5125 and insurance 0 + 5.00 = 500; the third line's name,
    // apartment, period, 7 properties and acquisition date leave no trace. The 2023 acquisition is
    // dropped but the 2019 origination is kept, so only the acquisition is held to the tax year.
    EXPECT_EQ(Rows(), (Texts{"JANE DOE|412345678|110000|5125|500|6/30/2024|12/31/2024|1||3/15/2019|4B",
                             "JOHN ROE|987654321|700|0|0|1/1/2024|12/31/2024|2|4/1/2024||"}));
    shell::testing::ExpectWindowLooksRight(form, "form_1098_text_import_rolled_up");

    // Append: the same file makes three more returns.
    ExpectOpen(file);
    AnswerFilter();
    ExpectConfirm("ROLL.TXT", 3);
    // Append does not look for the TIN among the stored returns, so all three lines become new
    // ones beside the two from the rollup.
    AnswerRollup(TfmTwoPass::kAppend);
    ChooseImport();
    EXPECT_NO_THROW(dialogs_.Verify());
    const Texts rows = Rows();
    // Fatal, because the next line indexes the fifth row and would read past the end of a shorter
    // list.
    ASSERT_EQ(rows.size(), 5u);
    // The third line now stands as a return of its own, with the name, period, property count and
    // apartment the rollup ignored, and only its own 100.00 of interest. Its origination is empty
    // because only the first line fills column 25.
    EXPECT_EQ(rows[4], "JANE SECOND|412345678|10000|125|500|1/1/2024|1/31/2024|7|5/1/2024||9Z");
}

} // namespace
} // namespace form_1098_text_import_test
} // namespace formkit::testing
