// The 1095-C and 1095-B windows driven as a person does: the employee
// typed box by box, each post refused in turn with its message and the
// box that takes the focus while nothing is stored, then posted with its
// monthly grid; covered individuals added through the "Covered
// Individuals" dialog of the grid's Manage button with their start
// values, months and checks; an employee deleted with its own covered
// individuals only; the self-insured indicators adjusted
// by count without touching the stamps; the 1095-B responsible individual
// with a date of birth and no SSN, its origin code, sponsor and Part II;
// Kill This File over both tables, also while another user holds the
// covered individuals.
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/message_routines.h"
#include "datamodel/table_writers.h"
#include "formkit/window/detail_grid.h"
#include "formkit/efile/efile_run_texts.h"
#include "forms/aca/xml_output_options_dialog.h"
#include "platform/xml/xml_schema.h"
#include "formkit/window/detail_record_dialog.h"
#include "platform/widgets/db_navigator.h"
#include "platform/dataset/field.h"
#include "formkit/window/tax_child_frame.h"
#include "formkit/window/tax_panel.h"
#include "shell/hint_text.h"
#include "shell/message_window.h"
#include "shell/warning_log_window.h"
#include "tests/shell/window_screenshot.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/other_user_table.h"
#include "tests/support/qt_modal_answer.h"

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QPalette>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The form types handed to Open and FormWindow. The parameterised tests also branch on them to
// pick what is typed and which table is counted.
constexpr int kAcaForm1095B = 32;
constexpr int kAcaForm1095C = 33;
// The exact question of Kill This File, scripted once for the refused run and once for the run
// that succeeds.
constexpr std::string_view kKillQuestion =
    "You are requesting to DELETE all of the selected client's returns!\r\n\r\nAre you sure?";

// The tests share one pattern: script the answers in dialogs_, act on the window through these
// helpers, then call Verify, which throws if the script was not met. Helpers that use ASSERT_*
// return void, and a failed one leaves only the helper, not the test.
class AcaWindowTest : public TaxChildTest {
protected:
    // Sets up the program, the state lists and the client, then opens the window. The client is
    // posted before Open, so the window starts with the tax year in place.
    TTaxChild& OpenForm(int formType) {
        Start();
        OpenStateLists();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        // The tests depend on this year: the message on the employee's cost names 2024 and its
        // limit.
        client.FieldByName("TaxYear").SetAsString("2024");
        client.FieldByName("Name1").SetAsString("C001 EMPLOYER INC");
        client.Post();
        TTaxChild* form = Open(formType);
        // Throwing ends the test at once; a function returning a reference cannot use ASSERT_*.
        if (form == nullptr) throw std::logic_error("no ACA window");
        QApplication::processEvents();
        return *form;
    }

    // Clicks the named button and lets the queued events run, so that the caller can check the
    // result on the next line.
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Chooses the menu item `name` as a person does: its menu opened
    // first (which works out what is enabled), then the item clicked.
    void Choose(const char* name) {
        // The items are looked up from the main window, not from the form, so the name has to be
        // unique there.
        QAction* item = window_->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        // An action can sit in several places, so only its menus are opened. popup() returns at
        // once, unlike exec(), and still makes the menu announce that it is about to show.
        for (QObject* owner : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner)) {
                menu->popup(QPoint(0, 0));
                QApplication::processEvents();
                menu->hide();
            }
        // trigger() on a disabled action does nothing, so without this check a test would go on as
        // if the command had run.
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
        QApplication::processEvents();
    }
    // Scripts one error box answered with OK. It has to come before the action that raises the
    // box.
    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    // The answer is Yes whichever buttons are asked for. A test that needs No or Cancel calls
    // ExpectMessageBox itself.
    void ExpectConfirm(std::string_view text, DialogButtons buttons = DialogButtons::YesNo) {
        dialogs_.ExpectMessageBox(text, "Confirm", buttons, DialogIcon::Question, DialogResult::Yes);
    }

    // Types `text` into the box of `field`: an edit from its start, a
    // list walked by the arrow keys to the item, a check box clicked when
    // `text` asks for the other state.
    static void Type(TTaxChild& form, std::string_view field, std::string_view text) { TypeIntoBox(form, field, text); }
    // Moves the focus to another box so that whatever `field` does on exit takes place. The target
    // is "Control", or "TIN" when "Control" itself is being left; a form without that box leaves
    // the focus where it is.
    static void Leave(TTaxChild& form, std::string_view field) {
        if (QWidget* other = form.EditorOf(field == "Control" ? "TIN" : "Control")) other->setFocus();
    }
    // Asks the form for its own focus widget, not the application, so the answer does not depend
    // on the form being in the active window. FocusedBox below asks the application instead.
    static bool Focused(TTaxChild& form, std::string_view field) {
        return form.EditorOf(field) != nullptr && form.focusWidget() == form.EditorOf(field);
    }
    // Reads the current record of the window's data set, which during an edit or insert includes
    // values not yet posted.
    static std::string Text(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }

    // The rows of the year database's table `prefix` + client.
    int32_t Rows(std::string_view prefix) {
        // Counts through a handle of its own, so a row still being inserted in the window is not
        // included. For the covered individuals' tables the count takes in the rows of all returns
        // of the client, not only those of the current one.
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(std::string(prefix) + kClient);
        table.Open();
        return table.RecordCount();
    }

    // A label of the window showing `text`.
    static bool ShowsLabel(TTaxChild& form, std::string_view text) {
        // A part of the label's text is enough, so the caller need not know what stands around it.
        for (const QLabel* label : form.findChildren<QLabel*>())
            if (label->text().contains(platform::ui::ToQString(text))) return true;
        return false;
    }

    // Jane's boxes up to her grid.
    void TypeJane(TTaxChild& form) {
        // Fills the personal part only. No offer of coverage code is typed, so a 1095-C post is
        // still refused until the caller adds one. The last box is not left either; callers go on
        // typing or call Leave.
        for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
                 {"TIN", "412345678"}, {"FirstName", "JANE"}, {"LastName", "DOE"}, {"Street", "1 MAIN ST"},
                 {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"Age", "45"}})
            Type(form, field, text);
    }

    // Posts `form`'s record expecting the refusal `message` with the focus
    // on `focus`; nothing is stored.
    void ExpectRefusal(TTaxChild& form, std::string_view message, std::string_view focus, std::string_view table) {
        // Fits only while `table` is empty and the record is a new one, since it expects zero
        // stored rows and the insert state to last. The typed values stay in the record, so the
        // next step can build on them.
        ExpectError(message);
        Click("sbOK");
        EXPECT_EQ(form.GetDataSet().State(), platform::dsInsert) << message;
        EXPECT_TRUE(Focused(form, focus)) << message << " focus on " << focus;
        EXPECT_EQ(Rows(table), 0) << message;
        // Checked at every refusal, so a message that comes one post too late is caught at the
        // step it belongs to.
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    TDetailGrid& Grid(TTaxChild& form) {
        TDetailGrid* grid = form.DetailGrid();
        if (grid == nullptr) throw std::logic_error("no covered individuals grid");
        return *grid;
    }
    // Opens the "Covered Individuals" dialog with the grid's Manage
    // button as a person does, runs `steps` in it and closes it.
    void InDialog(TTaxChild& form, const std::function<void(TDetailRecordDialog&)>& steps) {
        // Runs `steps` inside the modal dialog. The click on Manage does not return until the
        // dialog has closed, so the handler is set up first and may use the locals here by
        // reference.
        TDetailGrid& grid = Grid(form);
        auto* manage = grid.Panel().findChild<QPushButton*>(QStringLiteral("bDetailManage"));
        ASSERT_NE(manage, nullptr);
        ASSERT_TRUE(manage->isEnabled());
        bool ran = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            // Another modal window is reported and closed; left open, it would hold the test for
            // good.
            auto* dialog = dynamic_cast<TDetailRecordDialog*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "not the record dialog";
                modal->close();
                return;
            }
            EXPECT_EQ(grid.RecordDialog(), dialog);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Covered Individuals"));
            // A failed ASSERT_* in the steps returns from the steps only; the dialog is still
            // closed below and the test goes on after the click.
            steps(*dialog);
            ran = true;
            auto* close = dialog->findChild<QPushButton*>(QStringLiteral("btClose"));
            QTest::mouseClick(close, Qt::LeftButton);
            // A row the steps left refused is dropped so that the dialog
            // can go.
            if (dialog->isVisible()) {
                grid.CancelPending();
                QTest::mouseClick(close, Qt::LeftButton);
            }
        });
        QTest::mouseClick(manage, Qt::LeftButton);
        QApplication::processEvents();
        // Fails when the dialog never opened or was not the expected one.
        EXPECT_TRUE(ran);
    }
    // Clicks a button of the dialog's navigator. It has to be enabled, because a click on a
    // disabled button would pass without effect.
    static void Navigate(TDetailRecordDialog& dialog, platform::ui::TNavigateBtn button) {
        QToolButton& tool = dialog.Navigator().Button(button);
        ASSERT_TRUE(tool.isEnabled());
        QTest::mouseClick(&tool, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Finds a box by its field name with the prefix of an edit or of a check box: "TIN" gives
    // edTIN and "JTD" gives chJTD. The edit is tried first, and null comes back when neither
    // exists.
    static QWidget* Box(TDetailRecordDialog& dialog, std::string_view field) {
        for (const char* prefix : {"ed", "ch"})
            if (auto* box = dialog.findChild<QWidget*>(platform::ui::ToQString(prefix + std::string(field))))
                return box;
        return nullptr;
    }
    // Types `text` into the dialog's box of `field` and leaves it.
    static void TypeBox(TDetailRecordDialog& dialog, std::string_view field, const char* text) {
        // Works for line edits only. The old text is selected so that typing replaces it, but an
        // empty `text` types nothing and leaves the old text standing. The closing Tab makes the
        // box hand over its value and moves the focus on.
        auto* edit = qobject_cast<QLineEdit*>(Box(dialog, field));
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Ticks the dialog's check box of `field` with the space bar.
    static void TickBox(TDetailRecordDialog& dialog, std::string_view field) {
        // The space bar toggles, so a box that is already ticked is cleared. Callers have to know
        // the state beforehand, as AddCoveredIndividual does for JTD.
        QWidget* box = Box(dialog, field);
        ASSERT_NE(box, nullptr) << field;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QApplication::processEvents();
    }
    // Goes by the application's focus, so the dialog has to be the active window.
    static bool FocusedBox(TDetailRecordDialog& dialog, std::string_view field) {
        return Box(dialog, field) != nullptr && QApplication::focusWidget() == Box(dialog, field);
    }
    // Adds a covered individual with a first name, an SSN and all 12
    // months through the dialog.
    void AddCoveredIndividual(TTaxChild& form, const char* firstName) {
        // On an empty grid the first key typed starts the row. Once there are rows, Insert has to
        // come first, or the typing would change the current row. Each one gets the same SSN, so
        // tests tell them apart by first name.
        InDialog(form, [&](TDetailRecordDialog& dialog) {
            if (!Grid(form).Table().IsEmpty()) Navigate(dialog, platform::ui::TNavigateBtn::nbInsert);
            TypeBox(dialog, "FirstName", firstName);
            TypeBox(dialog, "TIN", "512345678");
            // A later one starts with the months of the one before.
            if (!Grid(form).Table().FieldByName("JTD").AsBoolean()) TickBox(dialog, "JTD");
            // Saves the row while the dialog is still open; InDialog would otherwise drop it when
            // closing is refused.
            Navigate(dialog, platform::ui::TNavigateBtn::nbPost);
        });
    }
};

// ---- 1095-C

TEST_F(AcaWindowTest, TheEmployeeIsRefusedRuleByRuleThenPostsWithItsGrid) {
    // Walks a new employee through the refusals one by one. Each step fills the box the last
    // message asked for, so the order of the steps is the order in which the post checks its
    // rules.
    TTaxChild& form = OpenForm(kAcaForm1095C);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("1095-C - ACME"));
    EXPECT_TRUE(ShowsLabel(form, "OMB No. 1545-2251"));
    EXPECT_TRUE(ShowsLabel(form, "File is empty"));
    Click("sbNewRecipient");
    platform::TDataSet& employees = form.GetDataSet();
    ASSERT_EQ(employees.State(), platform::dsInsert);
    // These values are there before anything is typed: the insert itself gives the record an
    // identifier of 32 characters and sets both flags.
    EXPECT_EQ(Text(form, "RGuid").size(), 32u);
    EXPECT_TRUE(employees.FieldByName("Summary").AsBoolean());
    EXPECT_TRUE(employees.FieldByName("Mag").AsBoolean());

    // A null `field` posts without typing anything first; a null `message` types without posting,
    // to prepare the next step.
    struct Step {
        const char* field;
        const char* text;
        const char* message;
        const char* focus;
    };
    // After the address come the offer codes. 1B for all twelve months and 1A for March contradict
    // each other, so March is cleared again. The cost of 3500.01 is then one cent above the limit
    // of 3,500.00.
    const Step steps[] = {
        {nullptr, nullptr, "SSN is required.", "TIN"},
        {"TIN", "412345678", "Field \"First name\" requires input.", "FirstName"},
        {"FirstName", "JANE", "Field \"Last name\" requires input.", "LastName"},
        {"LastName", "DOE", "Field \"Street Address\" requires input.", "Street"},
        {"Street", "1 MAIN ST", "Field \"City\" requires input.", "City"},
        {"City", "SACRAMENTO", "Field \"State\" requires input.", "State"},
        {"State", "CA", "Field \"Zip Code\" requires input.", "Zip"},
        {"Zip", "95814", "An Offer of Coverage Code is required.", "JanC"},
        {"JTDC", "1B", nullptr, nullptr},
        {"MarC", "1A", "Offer of Coverage Code:\r\n12 month distribution conflict.", "JTDC"},
        {"MarC", "", nullptr, nullptr},
        {"JTDP", "3500.01", "Employee cost exceeds the maximum allowed for 2024 ($3,500.00).", "JTDP"},
    };
    for (const Step& step : steps) {
        if (step.field != nullptr) {
            Type(form, step.field, step.text);
            Leave(form, step.field);
        }
        if (step.message != nullptr) ExpectRefusal(form, step.message, step.focus, "T5CM");
    }
    // Exactly the limit is allowed: 3500.00 posts where 3500.01 was refused.
    Type(form, "JTDP", "3500.00");
    Leave(form, "JTDP");
    Click("sbOK");
    ASSERT_EQ(employees.State(), platform::dsBrowse);
    EXPECT_EQ(Rows("T5CM"), 1);
    // Nobody typed a plan start; the stored "00" was filled in on the way to the post.
    EXPECT_EQ(Text(form, "PlanStart"), "00");
    EXPECT_EQ(Text(form, "JTDC"), "1B");
    // Currency values are whole numbers of ten-thousandths, so 3500'0000 stands for 3500.00.
    EXPECT_EQ(employees.FieldByName("JTDP").AsCurrency(), 3500'0000);
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kAcaForm1095C), "aca_1095C_jane");
}

TEST_F(AcaWindowTest, TheOfferListsTakeNoCodeOutsideThem) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    Click("sbNewRecipient");
    auto* offer = qobject_cast<QComboBox*>(form.EditorOf("JanC"));
    ASSERT_NE(offer, nullptr);
    // findText compares the whole item, so "1" is not found merely because codes begin with it.
    EXPECT_EQ(offer->findText(QStringLiteral("1I")), -1);
    EXPECT_EQ(offer->findText(QStringLiteral("1")), -1);
    auto* zip = qobject_cast<QLineEdit*>(form.EditorOf("AprZ"));
    ASSERT_NE(zip, nullptr);
    zip->setFocus();
    // The letters are dropped as they are typed: of "9A5B8" the box keeps 9, 5 and 8. Blanks are
    // taken out before the comparison, so only the accepted characters count.
    QTest::keyClicks(zip, QStringLiteral("9A5B8"));
    EXPECT_EQ(zip->text().remove(QLatin1Char(' ')), QStringLiteral("958"));
}

TEST_F(AcaWindowTest, AZipCodeAndAnAgeAreAskedForAnHraCode) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    Click("sbNewRecipient");
    TypeJane(form);
    // TypeJane filled in an age. It is emptied here so that the second refusal, the one for the
    // age, can come up.
    Type(form, "Age", "");
    // Every month gets a code of its own and only April gets 1L, which is why the focus is
    // expected on April's ZIP box and not on January's.
    for (const char* month : {"JanC", "FebC", "MarC", "AprC", "MayC", "JunC", "JulC", "AugC", "SepC", "OctC", "NovC",
                              "DecC"})
        Type(form, month, std::string_view(month) == "AprC" ? "1L" : "1A");
    Leave(form, "DecC");
    ExpectRefusal(form, "A Zip Code is required for Offer of Coverage Code \"1L\".", "AprZ", "T5CM");
    // Three digits are enough to satisfy the ZIP rule, and the next post goes on to the age. The
    // final check shows them stored as "00123", filled up with zeros to five digits.
    Type(form, "AprZ", "123");
    Leave(form, "AprZ");
    ExpectRefusal(form, "Employee Age Jan 1 is required for Offer of Coverage Code \"1L\".", "Age", "T5CM");
    Type(form, "Age", "45");
    Leave(form, "Age");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(Text(form, "AprZ"), "00123");
}

TEST_F(AcaWindowTest, ACorrectedEmployeeAsksItsUniqueRecordIdAtEveryPost) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    Click("sbNewRecipient");
    TypeJane(form);
    Type(form, "JTDC", "1A");
    auto* corrected = form.findChild<QAbstractButton*>(QStringLiteral("chCorrected"));
    ASSERT_NE(corrected, nullptr);
    EXPECT_EQ(corrected->text(), QStringLiteral("&CORRECTED"));
    // Clicked, not set in the data set, so that the check box itself has to carry the mark into
    // the record.
    QTest::mouseClick(corrected, Qt::LeftButton);
    EXPECT_TRUE(form.GetDataSet().FieldByName("Corrected").AsBoolean());
    // The third argument is the text offered, the fourth the answer. "1095c-a b1" is stored as
    // "1095C-AB1": in upper case, the blank gone and the dash kept.
    dialogs_.ExpectText("Correction Record Identification", "Unique Record ID (URID)", "", std::string("1095c-a b1"));
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(Text(form, "CorrectedRecordID"), "1095C-AB1");
    Leave(form, "TIN");
    // Nothing is changed before this second post, and the question still comes, now offering the
    // stored ID. nullopt is Cancel, which keeps the ID.
    form.GetDataSet().Edit();
    dialogs_.ExpectText("Correction Record Identification", "Unique Record ID (URID)", "1095C-AB1", std::nullopt);
    Click("sbOK");
    EXPECT_EQ(Text(form, "CorrectedRecordID"), "1095C-AB1");
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaWindowTest, AMonthIsCopiedToTheNextAndTheLastEmployeesGridRepeated) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    // A month is copied by a right click on the panel around its boxes, so the helper goes from
    // the code box to its parent.
    const auto rightClickMonth = [&form](const char* codeColumn) {
        QWidget* box = form.EditorOf(codeColumn)->parentWidget();
        QTest::mouseClick(box, Qt::RightButton);
        QApplication::processEvents();
    };
    Click("sbNewRecipient");
    auto* repeat = form.findChild<QToolButton*>(QStringLiteral("sbRepeatLastEmployee"));
    ASSERT_NE(repeat, nullptr);
    // No employee yet: nothing to repeat.
    EXPECT_FALSE(repeat->isEnabled());
    TypeJane(form);
    Type(form, "JanC", "1B");
    Type(form, "JanP", "120.50");
    Type(form, "JanH", "2C");
    // January copied month by month to December.
    const char* months[] = {"JanC", "FebC", "MarC", "AprC", "MayC", "JunC", "JulC", "AugC", "SepC", "OctC", "NovC"};
    // Eleven clicks, January to November, each handing its month on to the next; December is
    // filled by November's click. The order matters, since a month copied before it was filled
    // would pass on its empty boxes.
    for (const char* month : months) rightClickMonth(month);
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    for (const char* column : {"FebC", "JunC", "DecC"}) EXPECT_EQ(Text(form, column), "1B") << column;
    // 120'5000 is 120.50 in ten-thousandths. The code, the cost and the last column typed for
    // January have all come through to December.
    EXPECT_EQ(form.GetDataSet().FieldByName("DecP").AsCurrency(), 120'5000);
    EXPECT_EQ(Text(form, "DecH"), "2C");
    // Browsing, the copy is refused.
    ExpectError("Must be in Edit or Insert mode");
    // The record has been posted, so the form is browsing and the click has to bring the error
    // scripted above.
    rightClickMonth("MarC");
    EXPECT_NO_THROW(dialogs_.Verify());

    // The next employee takes Jane's grid with the repeat button.
    Click("sbNewRecipient");
    ASSERT_TRUE(repeat->isEnabled());
    TypeJane(form);
    // Typed over the SSN that TypeJane has just entered, so that the second employee is told apart
    // from Jane.
    Type(form, "TIN", "412345679");
    // The new record's months are still empty here, so what is checked below can only have come
    // from Jane's grid.
    QTest::mouseClick(repeat, Qt::LeftButton);
    QApplication::processEvents();
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(Rows("T5CM"), 2);
    EXPECT_EQ(Text(form, "TIN"), "412345679");
    EXPECT_EQ(Text(form, "NovC"), "1B");
    EXPECT_EQ(form.GetDataSet().FieldByName("MayP").AsCurrency(), 120'5000);
    // With the employee posted the form browses again, and the repeat button is off as it was
    // before there was anyone to repeat.
    EXPECT_FALSE(repeat->isEnabled());
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaWindowTest, AForeignEmployeeKeepsItsCityProvincePostalCodeAndCountry) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    // The country table is made and given one entry before any country code is typed; the refusal
    // of "XX" and the acceptance of "CA" both rest on that entry.
    datamodel::CreateCountryTable(datamodel::kCurrentYearDatabaseName);
    zod::TZODTable& countries = dm_->Country();
    countries.Open();
    countries.Append();
    countries.FieldByName("Code").SetAsString("CA");
    countries.FieldByName("Country").SetAsString("CANADA");
    countries.Post();
    Click("sbNewRecipient");
    TypeJane(form);
    Type(form, "JTDC", "1A");
    Type(form, "Foreign", "True");
    Leave(form, "Foreign");
    // The city box edits the foreign city now.
    Type(form, "City", "TORONTO");
    Type(form, "ForeignState", "ONTARIO");
    Type(form, "ForeignPostalCode", "M5V 2T6");
    // A country code outside the country list is refused.
    const std::size_t beeps = dialogs_.Beeps().size();
    Type(form, "CountryCode", "XX");
    Leave(form, "CountryCode");
    // One beep more than before shows that the code was refused without a message box; the field
    // is empty again afterwards.
    EXPECT_EQ(dialogs_.Beeps().size(), beeps + 1);
    EXPECT_EQ(Text(form, "CountryCode"), "");
    // The list may still be dropped down after the refusal. It is closed so that the next typing
    // goes to the box.
    if (auto* list = qobject_cast<QComboBox*>(form.EditorOf("CountryCode"))) list->hidePopup();
    Type(form, "CountryCode", "CA");
    Leave(form, "CountryCode");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(Text(form, "ForeignCity"), "TORONTO");
    // The domestic city typed before the switch stays in its own field; ticking Foreign only
    // changed which field the City box edits.
    EXPECT_EQ(Text(form, "City"), "SACRAMENTO");
    EXPECT_EQ(Text(form, "ForeignState"), "ONTARIO");
    EXPECT_EQ(Text(form, "ForeignPostalCode"), "M5V 2T6");
    EXPECT_EQ(Text(form, "CountryCode"), "CA");
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaWindowTest, CoveredIndividualsStartFromTheEmployeeAndAreCheckedAtTheirPost) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    Click("sbNewRecipient");
    TypeJane(form);
    Type(form, "JTDC", "1E");
    // With this box ticked the first covered individual starts as the employee, which the first
    // part of the dialog steps relies on.
    Type(form, "SelfInsured", "True");
    Leave(form, "SelfInsured");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    TDetailGrid& grid = Grid(form);
    EXPECT_EQ(grid.Grid().model()->columnCount(), 16);

    // The grid's own table, so the steps in the dialog can follow the row's state and its values
    // before they are posted.
    zod::TZODTable& rows = grid.Table();
    InDialog(form, [&](TDetailRecordDialog& dialog) {
        using platform::ui::TNavigateBtn;
        // The self-insured employee's first covered individual is the
        // employee: typing into the empty dialog starts it.
        TypeBox(dialog, "MiddleInitial", "Q");
        // One letter in the middle initial was enough to start the row, and the names and the SSN
        // came with it.
        ASSERT_EQ(rows.State(), platform::dsInsert);
        EXPECT_EQ(rows.FieldByName("FirstName").AsString(), "JANE");
        EXPECT_EQ(rows.FieldByName("LastName").AsString(), "DOE");
        EXPECT_EQ(rows.FieldByName("TIN").AsString(), "412345678");
        ExpectError("Months of Coverage not specified.");
        Navigate(dialog, TNavigateBtn::nbPost);
        // The refused row stays in insert state with its values, so the months can be ticked next
        // without typing anything again.
        EXPECT_EQ(rows.State(), platform::dsInsert);
        EXPECT_TRUE(FocusedBox(dialog, "JTD"));
        EXPECT_EQ(Rows("T5CD"), 0);
        // Twelve months ticked one by one are stored as ALL.
        for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
            TickBox(dialog, month);
        Navigate(dialog, TNavigateBtn::nbPost);
        EXPECT_EQ(Rows("T5CD"), 1);
        // After the post JTD stands for the whole year and the single months are cleared, although
        // they were the boxes ticked.
        EXPECT_TRUE(rows.FieldByName("JTD").AsBoolean());
        EXPECT_FALSE(rows.FieldByName("Jan").AsBoolean());

        // The second takes the last one's months and only the last name.
        Navigate(dialog, TNavigateBtn::nbInsert);
        EXPECT_EQ(rows.FieldByName("FirstName").AsString(), "");
        EXPECT_EQ(rows.FieldByName("LastName").AsString(), "DOE");
        EXPECT_TRUE(rows.FieldByName("JTD").AsBoolean());
        TypeBox(dialog, "FirstName", "JOHN");
        // The name alone is not enough, since the second one, unlike the first, starts without an
        // SSN. The focus is expected on the SSN box, although a date of birth would do as well.
        ExpectError("SSN or Date of Birth required.");
        Navigate(dialog, TNavigateBtn::nbPost);
        EXPECT_TRUE(FocusedBox(dialog, "TIN"));
        TypeBox(dialog, "TIN", "512345678");
        shell::testing::ExpectWindowLooksRight(dialog, "aca_covered_individual_dialog");
        Navigate(dialog, TNavigateBtn::nbPost);
        EXPECT_EQ(Rows("T5CD"), 2);
    });
    // The grid in the window has to show both rows after the dialog has closed, and its count
    // label has to agree.
    EXPECT_EQ(grid.Grid().model()->rowCount(), 2);
    auto* count = grid.Panel().findChild<QLabel*>(QStringLiteral("lbDetailCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kAcaForm1095C), "aca_1095C_covered_individuals");
    EXPECT_NO_THROW(dialogs_.Verify());
}

// A box of the "Covered Individuals" dialog that "+" filled in advance
// selects its text when a click or Tab enters it, so that what is typed
// replaces it; a saved row is edited by typing into it, and the rows of
// a locked form say why they cannot be.
TEST_F(AcaWindowTest, APrefilledBoxSelectsItsTextAndASavedRowIsEditedByTyping) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    Click("sbNewRecipient");
    TypeJane(form);
    Type(form, "JTDC", "1E");
    Type(form, "SelfInsured", "True");
    Leave(form, "SelfInsured");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    // Taken once and used both in the dialog steps and in the locked part at the end.
    zod::TZODTable& rows = Grid(form).Table();
    // Clicks the box of `field` at the end of its text, as a person does.
    const auto clickInto = [](TDetailRecordDialog& dialog, std::string_view field) {
        auto* edit = qobject_cast<QLineEdit*>(Box(dialog, field));
        if (edit == nullptr) throw std::logic_error("no box " + std::string(field));
        // The click lands four pixels from the right edge, half way down. A plain line edit would
        // only put the cursor after the text there, so any selection found afterwards comes from
        // the box's own handling.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
        QApplication::processEvents();
        return edit;
    };
    // Does not select the text first, as TypeBox does. If the box had not selected "JANE" itself,
    // typing JOHN at the end would give "JANEJOHN" and the check would fail.
    const auto typeInto = [](QLineEdit* edit, const char* text) {
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    };
    InDialog(form, [&](TDetailRecordDialog& dialog) {
        using platform::ui::TNavigateBtn;
        // "+": the first row starts as the employee.
        Navigate(dialog, TNavigateBtn::nbInsert);
        QLineEdit* first = clickInto(dialog, "FirstName");
        EXPECT_EQ(first->selectedText(), QStringLiteral("JANE"));
        typeInto(first, "JOHN");
        QLineEdit* last = clickInto(dialog, "LastName");
        EXPECT_EQ(last->selectedText(), QStringLiteral("DOE"));
        typeInto(last, "PUBLIC");
        // Tab from the suffix and the name control enters the SSN.
        auto* ssn = qobject_cast<QLineEdit*>(Box(dialog, "TIN"));
        // The focus is set directly on the box before the SSN, so that the Tab key and not a click
        // is what enters the SSN box.
        Box(dialog, "NameControl")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), ssn);
        EXPECT_EQ(ssn->selectedText(), QStringLiteral("412345678"));
        typeInto(ssn, "512345678");
        TickBox(dialog, "JTD");
        Navigate(dialog, TNavigateBtn::nbPost);
        EXPECT_EQ(rows.FieldByName("FirstName").AsString(), "JOHN");
        EXPECT_EQ(rows.FieldByName("LastName").AsString(), "PUBLIC");
        EXPECT_EQ(rows.FieldByName("TIN").AsString(), "512345678");

        // The next row starts with the employee's last name, selected in
        // the box that has the focus.
        last->setFocus();
        // The last name box had the focus before Insert and keeps it, so it is never entered anew.
        // Its new text has to be selected all the same.
        Navigate(dialog, TNavigateBtn::nbInsert);
        ASSERT_TRUE(last->hasFocus());
        EXPECT_EQ(last->selectedText(), QStringLiteral("DOE"));
        typeInto(last, "SMITH");
        first = clickInto(dialog, "FirstName");
        // Only the last name is carried into a later row; the first name box has nothing to
        // select.
        EXPECT_EQ(first->text(), QString());
        typeInto(first, "MARY");
        ssn->setFocus();
        typeInto(ssn, "512345679");
        Navigate(dialog, TNavigateBtn::nbPost);
        EXPECT_EQ(Rows("T5CD"), 2);

        // Typing into the saved row edits it.
        first = clickInto(dialog, "FirstName");
        EXPECT_EQ(first->selectedText(), QStringLiteral("MARY"));
        typeInto(first, "MARIE");
        // No Edit button was pressed: typing and leaving the box put the saved row into edit
        // state.
        EXPECT_EQ(rows.State(), platform::dsEdit);
        Navigate(dialog, TNavigateBtn::nbPost);
        EXPECT_EQ(rows.FieldByName("FirstName").AsString(), "MARIE");
    });
    // A second handle reads what was really stored, apart from the table behind the grid.
    zod::TZODTable stored;
    stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    stored.SetTableName("T5CD" + std::string(kClient));
    stored.Open();
    std::vector<std::string> names;
    for (stored.First(); !stored.Eof(); stored.Next())
        names.push_back(stored.FieldByName("FirstName").AsString() + " " + stored.FieldByName("LastName").AsString());
    // Sorted so that the comparison does not depend on the order in which the table returns its
    // rows.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"JOHN PUBLIC", "MARIE SMITH"}));
    stored.Close();

    // Locked, the form's rows take no key and say why.
    auto* lock = form.findChild<QAbstractButton*>(QStringLiteral("sbLock"));
    ASSERT_NE(lock, nullptr);
    QTest::mouseClick(lock, Qt::LeftButton);
    QApplication::processEvents();
    // The lock button has to reach the table itself; the refusal in the dialog is tested on that
    // footing.
    ASSERT_TRUE(form.ReturnTable().GetReadOnly());
    Grid(form).Follow();
    InDialog(form, [&](TDetailRecordDialog& dialog) {
        // Scripted before the key is pressed. Verify runs while the dialog is still open, so the
        // message has to come from the key and not from the closing.
        ExpectError("File is locked and cannot be altered");
        QLineEdit* first = clickInto(dialog, "FirstName");
        QTest::keyClick(first, Qt::Key_X);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(rows.State(), platform::dsBrowse);
        // The letter must not appear in the box either, and the row must not have left browse
        // state.
        EXPECT_FALSE(first->text().contains(QLatin1Char('X')));
    });
    EXPECT_NO_THROW(dialogs_.Verify());
}

// Insert starts a new employee with an empty covered individuals' grid
// (the self-insured box, an employer's choice, carries over from the last
// employee posted); the SSN box takes the digits typed into it at once;
// and Verify reports the self-insured employee without covered
// individuals that the filing run refuses.
TEST_F(AcaWindowTest, ANewEmployeeStartsAfreshAndVerifyChecksWhatTheFilingRunChecks) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    Click("sbNewRecipient");
    TypeJane(form);
    Type(form, "JTDC", "1E");
    Type(form, "SelfInsured", "True");
    Leave(form, "SelfInsured");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    // Gives the first employee one row, so that the empty grid of the next one is a real change
    // and not just the state at the start.
    AddCoveredIndividual(form, "JOHN");
    TDetailGrid& grid = Grid(form);
    ASSERT_EQ(grid.Grid().model()->rowCount(), 1);
    auto* count = grid.Panel().findChild<QLabel*>(QStringLiteral("lbDetailCount"));
    ASSERT_NE(count, nullptr);

    Click("sbNewRecipient");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsInsert);
    EXPECT_TRUE(form.GetDataSet().FieldByName("SelfInsured").AsBoolean());
    auto* selfInsured = qobject_cast<QAbstractButton*>(form.EditorOf("SelfInsured"));
    ASSERT_NE(selfInsured, nullptr);
    // The field and the check box are tested apart, since the box could still show something else
    // than the record holds.
    EXPECT_TRUE(selfInsured->isChecked());
    EXPECT_EQ(grid.Grid().model()->rowCount(), 0);
    EXPECT_EQ(count->text(), QStringLiteral("0"));
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kAcaForm1095C), "aca_1095C_new_employee");

    // The SSN typed right after Insert shows as it is typed.
    auto* ssn = qobject_cast<QLineEdit*>(form.EditorOf("TIN"));
    ASSERT_NE(ssn, nullptr);
    ASSERT_TRUE(Focused(form, "TIN"));
    // Typed without selecting or clicking first, as happens right after Insert. The digits have to
    // land at the start of the box.
    QTest::keyClicks(ssn, QStringLiteral("412"));
    EXPECT_TRUE(ssn->text().startsWith(QStringLiteral("412"))) << platform::ui::FromQString(ssn->text());
    // And again after the post refused it for an empty SSN.
    ssn->selectAll();
    // Empties the box again, so that the post is refused for the SSN and puts the focus back there
    // for the second try.
    QTest::keyClick(ssn, Qt::Key_Backspace);
    Leave(form, "TIN");
    ExpectError("SSN is required.");
    Click("sbOK");
    ASSERT_TRUE(Focused(form, "TIN"));
    QTest::keyClicks(ssn, QStringLiteral("412345679"));
    // The box shows dashes between the digits; they are taken out so that only what was typed is
    // compared.
    EXPECT_EQ(ssn->text().remove(QLatin1Char('-')), QStringLiteral("412345679"));
    EXPECT_NO_THROW(dialogs_.Verify());

    // Mary, self-insured without covered individuals.
    for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
             {"FirstName", "MARY"}, {"LastName", "ROE"}, {"Street", "2 MAIN ST"}, {"City", "SACRAMENTO"},
             {"State", "CA"}, {"Zip", "95814"}, {"Age", "40"}, {"JTDC", "1E"}, {"SelfInsured", "True"}})
        Type(form, field, text);
    Leave(form, "SelfInsured");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    // The log names a record by its Counter, so Mary's number is kept to build the line expected
    // below.
    const int32_t mary = form.GetDataSet().FieldByName("Counter").AsInteger();
    EXPECT_EQ(grid.Grid().model()->rowCount(), 0);

    // The question quotes the window's title, so the text is put together from it.
    dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" +
                                  platform::ui::FromQString(form.windowTitle()) + "\r\n\r\nOkay to proceed?",
                              "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    Choose("muMainToolsVerify");
    EXPECT_NO_THROW(dialogs_.Verify());
    std::vector<std::string> lines;
    // Only the lines about a record are kept. Comparing the whole list shows that Mary is reported
    // once and the first employee, who has a covered individual, not at all.
    for (const std::string& line : form.ErrorLog().Lines())
        if (line.starts_with("ID # ")) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ID # " + std::to_string(mary) +
                         ": Employer provided self-insured coverage! At least one Covered Individual is required"}));
}

TEST_F(AcaWindowTest, TheOrdersOfEmployeesAndCoveredIndividualsAreKeptForTheNextOpening) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    Click("sbNewRecipient");
    TypeJane(form);
    Type(form, "JTDC", "1A");
    Leave(form, "JTDC");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    // Entered as ZED and then ADAM, the reverse of the alphabet, so the first row tells order by
    // name from order of entry.
    AddCoveredIndividual(form, "ZED");
    AddCoveredIndividual(form, "ADAM");
    // The first name leads the grid's "Covered Individual" text.
    const auto firstShown = [this](TTaxChild& window) {
        // Takes the first cell of the first row up to its first blank, which is the first name.
        QAbstractItemModel* model = Grid(window).Grid().model();
        return model->data(model->index(0, 0)).toString().section(QLatin1Char(' '), 0, 0);
    };
    // By name the first time the window opens.
    EXPECT_EQ(Grid(form).Table().GetIndexName(), "IX_GUID");
    EXPECT_EQ(firstShown(form), QStringLiteral("ADAM"));
    // The grid changes to the order of entry; the index checked after the reopening shows this is
    // IX_COUNTER.
    Choose("muMainOrderByCISequence");
    EXPECT_EQ(firstShown(form), QStringLiteral("ZED"));
    Choose("muMainOrderByLastName");
    EXPECT_EQ(form.ReturnTable().GetIndexName(), "IX_NAME");

    // Closed and opened again.
    window_->MdiArea().closeAllSubWindows();
    // Destroys the closed window now instead of leaving it to an event loop. `form` must not be
    // used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TTaxChild* again = Open(kAcaForm1095C);
    ASSERT_NE(again, nullptr);
    QApplication::processEvents();
    // Both choices were made in the first window, and the new one has to start with them: the
    // employees by name and the covered individuals by entry.
    EXPECT_EQ(again->ReturnTable().GetIndexName(), "IX_NAME");
    EXPECT_EQ(Grid(*again).Table().GetIndexName(), "IX_COUNTER");
    EXPECT_EQ(firstShown(*again), QStringLiteral("ZED"));
    Choose("muMainOrderByCILastName");
    EXPECT_EQ(firstShown(*again), QStringLiteral("ADAM"));
    EXPECT_NO_THROW(dialogs_.Verify());
}

// The window's status box follows the covered individuals while their
// dialog shows (their state on button face), and the employee again once
// it has closed.
TEST_F(AcaWindowTest, TheStatusBoxFollowsTheCoveredIndividualsWhileTheirDialogShows) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    Click("sbNewRecipient");
    TypeJane(form);
    Type(form, "JTDC", "1A");
    Leave(form, "JTDC");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    auto* pane = form.findChild<QLabel*>(QStringLiteral("RzDBStateStatus1"));
    ASSERT_NE(pane, nullptr);
    // The pane's colour before the dialog opens, to compare with the one during it and the one
    // after it.
    const QColor browsing = pane->palette().color(QPalette::Window);
    std::vector<std::string> shown;
    // The pane's text is noted at three moments: on opening, after Insert and after the post. The
    // list is compared once the dialog has closed.
    InDialog(form, [&](TDetailRecordDialog& dialog) {
        shown.push_back(platform::ui::FromQString(pane->text()));
        EXPECT_NE(pane->palette().color(QPalette::Window), browsing) << "button face while the dialog shows";
        Navigate(dialog, platform::ui::TNavigateBtn::nbInsert);
        shown.push_back(platform::ui::FromQString(pane->text()));
        TypeBox(dialog, "FirstName", "ZED");
        TypeBox(dialog, "TIN", "512345678");
        TickBox(dialog, "JTD");
        Navigate(dialog, platform::ui::TNavigateBtn::nbPost);
        shown.push_back(platform::ui::FromQString(pane->text()));
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"Browsing", "Adding", "Browsing"}));
    EXPECT_EQ(pane->text(), QStringLiteral("Browsing"));
    EXPECT_EQ(pane->palette().color(QPalette::Window), browsing);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// The foreign address's state or province, postal code and country are tab
// stops only while the address is foreign.
TEST_F(AcaWindowTest, TheForeignBoxesAreTabStopsOnlyForAForeignAddress) {
    // Used for both windows. It starts a new record, switches the foreign box on and off again,
    // and reads the three boxes each time.
    const auto expectTabStops = [this](TTaxChild& form) {
        // Puts the form's class name on every failure, since the two windows share the same
        // checks.
        SCOPED_TRACE(std::string(form.Description().className));
        Click("sbNewRecipient");
        // Gives one letter for each box: T for a tab stop, a dot for none, a question mark when
        // the form has no such box. A failure such as "T.T" then shows at once which box is wrong.
        const auto tabStops = [&form] {
            std::string stops;
            for (const char* field : {"ForeignState", "ForeignPostalCode", "CountryCode"}) {
                QWidget* box = form.EditorOf(field);
                stops += box == nullptr ? '?' : (box->focusPolicy() & Qt::TabFocus) != 0 ? 'T' : '.';
            }
            return stops;
        };
        EXPECT_EQ(tabStops(), "...");
        Type(form, "Foreign", "True");
        EXPECT_EQ(tabStops(), "TTT");
        Type(form, "Foreign", "False");
        EXPECT_EQ(tabStops(), "...");
        // Drops the unfinished record, so the window can be closed with nothing pending.
        form.GetDataSet().Cancel();
    };
    expectTabStops(OpenForm(kAcaForm1095C));
    window_->MdiArea().closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opened directly, because OpenForm would start the program and the state lists a second time.
    TTaxChild* form = Open(kAcaForm1095B);
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    expectTabStops(*form);
}

TEST_F(AcaWindowTest, DeletingAnEmployeeDeletesItsOwnCoveredIndividualsOnly) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    // Each employee gets one covered individual of the same first name, so the row left at the end
    // tells whose it was.
    for (const char* name : {"JANE", "MARY"}) {
        Click("sbNewRecipient");
        TypeJane(form);
        Type(form, "FirstName", name);
        Type(form, "TIN", std::string_view(name) == "JANE" ? "412345678" : "412345679");
        Type(form, "JTDC", "1A");
        Leave(form, "JTDC");
        Click("sbOK");
        ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        AddCoveredIndividual(form, name);
    }
    EXPECT_EQ(Rows("T5CD"), 2);
    // Mary is the current employee: Jane stays with her row.
    ExpectConfirm("Okay to delete\r\nthis employee?");
    // Mary was posted last, so the window still stands on her when the button is clicked.
    Click("sbDeleteRecipient");
    EXPECT_EQ(Rows("T5CM"), 1);
    // Rows counts the table for the whole client: it went from two to one, so Mary's row went with
    // her and Jane's stayed.
    EXPECT_EQ(Rows("T5CD"), 1);
    zod::TZODTable left;
    left.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    left.SetTableName("T5CD" + std::string(kClient));
    left.Open();
    left.First();
    EXPECT_EQ(left.FieldByName("FirstName").AsString(), "JANE");
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaWindowTest, SelfInsuredIndicatorsFollowTheCoveredIndividualCount) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    // The boxes are set the wrong way round on purpose: False for the employee who will get a
    // covered individual and True for the one who will have none. The command has to change both.
    for (const char* tin : {"412345678", "412345679"}) {
        Click("sbNewRecipient");
        TypeJane(form);
        Type(form, "TIN", tin);
        Type(form, "JTDC", "1A");
        Type(form, "SelfInsured", std::string_view(tin) == "412345678" ? "False" : "True");
        Leave(form, "JTDC");
        Click("sbOK");
    }
    // The first employee gets a covered individual, the second none.
    form.GetDataSet().First();
    QApplication::processEvents();
    // The data set was moved by code, so the grid is made to follow it before a row is added; the
    // row has to belong to the first employee.
    Grid(form).Follow();
    AddCoveredIndividual(form, "JOHN");
    // Read after the covered individual was added, just before the command, so only the command
    // itself could change it.
    const double stamp = form.GetDataSet().FieldByName("UpdateDate").AsDateTime();

    ExpectConfirm("Self-insured indicators will be set based on Covered Individual count.\r\n\r\nOkay to proceed?");
    Choose("muMainToolsAdjustSelfInsured");
    zod::TZODTable employees;
    employees.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    employees.SetTableName("T5CM" + std::string(kClient));
    employees.Open();
    employees.First();
    EXPECT_TRUE(employees.FieldByName("SelfInsured").AsBoolean());
    // The same stored value is read back, so the two can be compared exactly although they are
    // floating point numbers.
    EXPECT_EQ(employees.FieldByName("UpdateDate").AsDateTime(), stamp);
    employees.Next();
    EXPECT_FALSE(employees.FieldByName("SelfInsured").AsBoolean());
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaWindowTest, KillThisFileEmptiesBothTablesUnlessAnotherUserHoldsThem) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    Click("sbNewRecipient");
    TypeJane(form);
    Type(form, "JTDC", "1A");
    Leave(form, "JTDC");
    Click("sbOK");
    AddCoveredIndividual(form, "JOHN");
    {
        // A second user opens the covered individuals' table. The block ends that hold, and with
        // it the reason for the refusal, before the second attempt.
        zod::testing::OtherUserTable other(DefaultDatabase(), "T5CD" + std::string(kClient),
                                           datamodel::kCurrentYearPassword);
        // Edit makes the other user hold a row and not merely have the table open.
        other->Edit();
        ExpectConfirm(kKillQuestion);
        ExpectError("Unable to erase existing records. Table may be in use by another user.");
        Choose("muMainToolsKillThisFile");
        // Only the covered individuals are held, yet the employee stays too: the command empties
        // both tables or neither.
        EXPECT_EQ(Rows("T5CM"), 1);
        EXPECT_EQ(Rows("T5CD"), 1);
    }
    ExpectConfirm(kKillQuestion);
    Choose("muMainToolsKillThisFile");
    EXPECT_EQ(Rows("T5CM"), 0);
    EXPECT_EQ(Rows("T5CD"), 0);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// ---- 1095-B

TEST_F(AcaWindowTest, MaryIsPostedWithADateOfBirthAnOriginAndHerSponsor) {
    // Opens the window its own way, because the sponsor has to be on file before the form reads
    // the sponsors. The lambda runs at once and lets the reference be set from several steps.
    TTaxChild& form = [this]() -> TTaxChild& {
        Start();
        OpenStateLists();
        datamodel::CreateSponsorTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& sponsors = dm_->Sponsors();
        sponsors.Open();
        sponsors.Append();
        for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Id", "S1"}, {"EIN", "123456789"}, {"Name1", "ACME INC"}, {"Street1", "9 OAK AVE"},
                 {"City", "FRESNO"}, {"State", "CA"}, {"Zip", "93650"}})
            sponsors.FieldByName(field).SetAsString(value);
        sponsors.Post();
        TTaxChild* opened = Open(kAcaForm1095B);
        if (opened == nullptr) throw std::logic_error("no 1095-B window");
        return *opened;
    }();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("1095-B - ACME"));
    EXPECT_TRUE(ShowsLabel(form, "OMB No. 1545-2252"));
    Click("sbNewRecipient");
    ExpectRefusal(form, "SSN or Date of Birth required.", "TIN", "T5BM");
    // Set in the data set and not typed. It answers the first refusal, since a date of birth does
    // in place of an SSN.
    form.GetDataSet().FieldByName("BirthDate").SetAsDateTime(platform::EncodeDate(1980, 1, 2));
    ExpectRefusal(form, "Field \"Origin of Health Coverage\" requires input.", "OriginOfPolicy", "T5BM");
    Type(form, "OriginOfPolicy", "A");
    // Origin A asks for a sponsor; further down, code C posts with a text in place of the
    // sponsor's block.
    ExpectRefusal(form, "Field \"Sponsor ID\" requires input.", "SponsorID", "T5BM");
    Type(form, "SponsorID", "S1");
    Leave(form, "SponsorID");
    // The name and address come after the refusals, so those three rules are shown to be checked
    // before the name and address.
    for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
             {"FirstName", "MARY"}, {"LastName", "ROE"}, {"Street", "2 ELM ST"}, {"City", "SACRAMENTO"},
             {"State", "CA"}, {"Zip", "95814"}})
        Type(form, field, text);
    Leave(form, "Zip");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(Rows("T5BM"), 1);
    // Posted with no SSN at all, on the date of birth alone.
    EXPECT_EQ(Text(form, "TIN"), "");
    // Part II is one block: the sponsor's name, street, city line and EIN
    // (five lines with the empty first one, which therefore goes).
    EXPECT_EQ(Text(form, "SponsorInformation"), "ACME INC\n9 OAK AVE\nFRESNO CA 93650\nEIN: 12-3456789");
    // The label has to show the same block as the stored field, line breaks included.
    auto* partTwo = form.findChild<QLabel*>(QStringLiteral("lbSponsorInformation"));
    ASSERT_NE(partTwo, nullptr);
    EXPECT_EQ(partTwo->text(), QStringLiteral("ACME INC\n9 OAK AVE\nFRESNO CA 93650\nEIN: 12-3456789"));
    EXPECT_FALSE(form.GetDataSet().FieldByName("JTD").AsBoolean());
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kAcaForm1095B), "aca_1095B_mary");
    // Another origin code keeps no Part II.
    form.GetDataSet().Edit();
    // Code C is none of A, B and D, so the post replaces the sponsor's block by the note checked
    // below, although the sponsor was chosen before.
    Type(form, "OriginOfPolicy", "C");
    Leave(form, "OriginOfPolicy");
    Click("sbOK");
    EXPECT_EQ(Text(form, "SponsorInformation"), "Applies to Origin of Coverage Codes A, B, D");
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaWindowTest, AResponsibleIndividualsCoveredIndividualTakesHerMonths) {
    TTaxChild& form = OpenForm(kAcaForm1095B);
    Click("sbNewRecipient");
    // Origin C lets the record post without a sponsor. March and April are ticked so that the
    // months carried into the dialog can be told from an empty row.
    for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
             {"TIN", "412345678"}, {"OriginOfPolicy", "C"}, {"FirstName", "MARY"}, {"LastName", "ROE"},
             {"Street", "2 ELM ST"}, {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"Mar", "True"},
             {"Apr", "True"}})
        Type(form, field, text);
    Leave(form, "Zip");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    zod::TZODTable& rows = Grid(form).Table();
    InDialog(form, [&](TDetailRecordDialog& dialog) {
        // Typing the initial starts the row with her last name and her months. The first name is
        // not carried over, and the post asks for it.
        TypeBox(dialog, "MiddleInitial", "T");
        EXPECT_EQ(rows.FieldByName("LastName").AsString(), "ROE");
        EXPECT_TRUE(rows.FieldByName("Mar").AsBoolean());
        EXPECT_TRUE(rows.FieldByName("Apr").AsBoolean());
        EXPECT_FALSE(rows.FieldByName("JTD").AsBoolean());
        ExpectError("First name is required.");
        Navigate(dialog, platform::ui::TNavigateBtn::nbPost);
        EXPECT_TRUE(FocusedBox(dialog, "FirstName"));
        TypeBox(dialog, "FirstName", "TOM");
        // The date of birth takes the place of the SSN here, so the second post succeeds without
        // one.
        TypeBox(dialog, "BirthDate", "03/04/2010");
        Navigate(dialog, platform::ui::TNavigateBtn::nbPost);
    });
    EXPECT_EQ(Rows("T5BD"), 1);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// File > "Manage Covered Individuals" of both windows: off while the file
// is empty, then it opens the "Covered Individuals" dialog over the
// return's rows as the grid's Manage button does.
class AcaManageItemTest : public AcaWindowTest,
                          public ::testing::WithParamInterface<std::pair<int, const char*>> {
protected:
    // Opens and closes the item's menu on every call, since that is when the enabled state is
    // worked out. Each check of isEnabled therefore has to go through this function and not
    // through a kept pointer.
    QAction& ManageItem() {
        auto* item = window_->findChild<QAction*>(QStringLiteral("muMainFileCoveredIndividuals"));
        if (item == nullptr) throw std::logic_error("no Manage Covered Individuals item");
        for (QObject* owner : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner)) {
                menu->popup(QPoint(0, 0));
                QApplication::processEvents();
                menu->hide();
            }
        return *item;
    }
};

TEST_P(AcaManageItemTest, TheFileItemOpensTheCoveredIndividualsDialog) {
    // The form type and the table its covered individuals are stored in.
    const auto [formType, detailTable] = GetParam();
    TTaxChild& form = OpenForm(formType);
    EXPECT_EQ(ManageItem().text(), QStringLiteral("Manage Covered Individuals"));
    EXPECT_FALSE(ManageItem().isEnabled());
    Click("sbNewRecipient");
    // The two forms need different boxes before they can be posted: the 1095-C an offer code, the
    // 1095-B an origin code.
    if (formType == kAcaForm1095C) {
        TypeJane(form);
        Type(form, "JTDC", "1E");
    } else {
        for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
                 {"TIN", "412345678"}, {"OriginOfPolicy", "C"}, {"FirstName", "MARY"}, {"LastName", "ROE"},
                 {"Street", "2 ELM ST"}, {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"Mar", "True"}})
            Type(form, field, text);
    }
    Leave(form, "Zip");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    ASSERT_TRUE(ManageItem().isEnabled());

    bool ran = false;
    // Sets up its own answer instead of using InDialog, because the dialog is opened from the menu
    // and not by the Manage button.
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TDetailRecordDialog*>(modal);
        if (dialog == nullptr) {
            ADD_FAILURE() << "not the record dialog";
            modal->close();
            return;
        }
        EXPECT_EQ(Grid(form).RecordDialog(), dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Covered Individuals"));
        // While the dialog shows, the item has to be off, so that it cannot be opened a second
        // time over itself.
        EXPECT_FALSE(ManageItem().isEnabled());
        TypeBox(*dialog, "FirstName", "JOHN");
        TypeBox(*dialog, "TIN", "512345678");
        TickBox(*dialog, "JTD");
        Navigate(*dialog, platform::ui::TNavigateBtn::nbPost);
        ran = true;
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btClose")), Qt::LeftButton);
    });
    ManageItem().trigger();
    QApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_EQ(Rows(detailTable), 1);
    EXPECT_EQ(Grid(form).Grid().model()->rowCount(), 1);
    // The item is on again once the dialog has closed.
    EXPECT_TRUE(ManageItem().isEnabled());
    EXPECT_NO_THROW(dialogs_.Verify());
}

// Runs the test once for each window, with the table its covered individuals go to.
INSTANTIATE_TEST_SUITE_P(BothForms, AcaManageItemTest,
                         ::testing::Values(std::pair<int, const char*>{kAcaForm1095B, "T5BD"},
                                           std::pair<int, const char*>{kAcaForm1095C, "T5CD"}));

// ---- The unique record ID on the record line

struct UridButtonCase {
    // Decides what TypeReturn enters and which table is counted at the end.
    int formType;
    // The hint as stored, with its closing bar; the wording names the form's own kind of person.
    const char* locateFilersHint;
};

class AcaUridButtonTest : public AcaWindowTest, public ::testing::WithParamInterface<UridButtonCase> {
protected:
    // An employee or a responsible individual as the window takes it.
    void TypeReturn(TTaxChild& form, int formType) {
        // Types just enough for a post without a refusal. For the 1095-C that is Jane with an
        // offer code; for the 1095-B origin code C, which asks for no sponsor.
        if (formType == kAcaForm1095C) {
            TypeJane(form);
            Type(form, "JTDC", "1E");
        } else {
            for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
                     {"TIN", "412345678"}, {"OriginOfPolicy", "C"}, {"FirstName", "MARY"}, {"LastName", "ROE"},
                     {"Street", "2 ELM ST"}, {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}})
                Type(form, field, text);
        }
        Leave(form, "Zip");
    }
};

// Follows the button through the states of one return: being added, browsed without the mark,
// edited with it, browsed with it, and browsed after the mark is gone. It may show in the fourth
// only.
TEST_P(AcaUridButtonTest, TheButtonShowsForABrowsedCorrectedReturnAndAsksForItsId) {
    const auto [formType, locateFilersHint] = GetParam();
    TTaxChild& form = OpenForm(formType);
    auto* button = form.findChild<QToolButton*>(QStringLiteral("btURID"));
    auto* text = form.findChild<QLabel*>(QStringLiteral("dbtURID"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(shell::Hint(*button), "View/Edit Unique Record Id");
    // The filer search of the record line names the form's person.
    ASSERT_NE(form.Frame().LocateFilers, nullptr);
    EXPECT_EQ(shell::Hint(*form.Frame().LocateFilers), locateFilersHint);

    Click("sbNewRecipient");
    TypeReturn(form, formType);
    // isHidden asks whether the button itself was hidden, whatever its parents do, so the check
    // does not depend on the window being on screen.
    EXPECT_TRUE(button->isHidden());
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    // Not corrected: no button, no ID.
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(text->text(), QString());
    EXPECT_EQ(shell::Hint(*text), "");

    // Corrected, the post asks for the ID; while the return is edited the
    // button stays hidden.
    auto* corrected = form.findChild<QAbstractButton*>(QStringLiteral("chCorrected"));
    ASSERT_NE(corrected, nullptr);
    QTest::mouseClick(corrected, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(form.GetDataSet().State(), platform::dsEdit);
    EXPECT_TRUE(button->isHidden());
    // Scripted before the post that asks it. "1095-a b1" comes back as "1095-AB1", in upper case
    // and without the blank.
    dialogs_.ExpectText("Correction Record Identification", "Unique Record ID (URID)", "", std::string("1095-a b1"));
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(text->text(), QStringLiteral("1095-AB1"));
    EXPECT_EQ(shell::Hint(*text), "Correction Record Identification~Unique Record ID (URID)|");
    EXPECT_NO_THROW(dialogs_.Verify());

    // The button edits and posts the return at once: the question offers
    // the stored ID and its answer is stored.
    dialogs_.ExpectText("Correction Record Identification", "Unique Record ID (URID)", "1095-AB1",
                        std::string("2024 xref 7"));
    // No OK button follows: this click alone has to open the record, ask the question and post,
    // which is why the state is back to browsing below.
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    // "2024 xref 7" is cleaned like the first answer, and both the stored field and the label show
    // the result.
    EXPECT_EQ(Text(form, "CorrectedRecordID"), "2024XREF7");
    EXPECT_EQ(text->text(), QStringLiteral("2024XREF7"));
    // Cancel keeps the ID, and the return is still posted.
    dialogs_.ExpectText("Correction Record Identification", "Unique Record ID (URID)", "2024XREF7", std::nullopt);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(Text(form, "CorrectedRecordID"), "2024XREF7");
    // All the edits went to the same return, so there is still one row in the table of this form.
    EXPECT_EQ(Rows(formType == kAcaForm1095C ? "T5CM" : "T5BM"), 1);

    // Unchecked again, the button goes.
    QTest::mouseClick(corrected, Qt::LeftButton);
    QApplication::processEvents();
    // No question is scripted for this post, since a return that is not corrected is not asked for
    // its ID.
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_TRUE(button->isHidden());
    EXPECT_NO_THROW(dialogs_.Verify());
}

// Runs the test for both windows, each with the hint its filer search has to show.
INSTANTIATE_TEST_SUITE_P(BothForms, AcaUridButtonTest,
                         ::testing::Values(UridButtonCase{kAcaForm1095B,
                                                          "Find all filers who issued a return to this responsible "
                                                          "individual|"},
                                           UridButtonCase{kAcaForm1095C,
                                                          "Find all filers who issued a return to this employee|"}));

TEST_F(AcaWindowTest, The1095BBoxesCarryTheCaptionsOfTheForm) {
    TTaxChild& form = OpenForm(kAcaForm1095B);
    std::vector<std::string> captions;
    // Gathers the captions of all tax panels first, so each expected one is then looked up
    // wherever it stands in the form.
    for (const QWidget* widget : form.findChildren<QWidget*>())
        if (const auto* panel = dynamic_cast<const formkit::TTaxPanel*>(widget)) captions.push_back(panel->Caption());
    for (const char* caption : {"Part III: Issuer or Other Coverage Provider (Filer)",
                                "Check each month the Responsible Individual had coverage for at least one day",
                                "Responsible Ind. First name",
                                "Part II: Sponsor's Name, Street, City, State, ZIP Code, and EIN"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), caption), captions.end()) << caption;
    // The months sit under their caption, Part II under the months.
    const QWidget* caption = form.findChild<QWidget*>(QStringLiteral("lbMonthsOfCoverage"));
    ASSERT_NE(caption, nullptr);
    const QWidget* all = form.EditorOf("JTD");
    const QWidget* partTwo = form.findChild<QWidget*>(QStringLiteral("lbSponsorInformation"));
    ASSERT_NE(all, nullptr);
    ASSERT_NE(partTwo, nullptr);
    // The boxes can have different parents, so each position is turned into the form's coordinates
    // before it is compared. A smaller value is higher up.
    const auto top = [&form](const QWidget* widget) { return widget->mapTo(&form, QPoint(0, 0)).y(); };
    EXPECT_LT(top(caption), top(all));
    EXPECT_LT(top(all), top(partTwo));
}

TEST_F(AcaWindowTest, TheSponsorBoxTakesASponsorOnFileAndOpensTheSponsorWindow) {
    // Started without OpenForm so that the sponsor table exists before the window opens; it is
    // left empty on purpose for the first part.
    Start();
    OpenStateLists();
    datamodel::CreateSponsorTable(datamodel::kCurrentYearDatabaseName);
    TTaxChild* opened = Open(kAcaForm1095B);
    ASSERT_NE(opened, nullptr);
    TTaxChild& form = *opened;
    Click("sbNewRecipient");
    auto* box = qobject_cast<QComboBox*>(form.EditorOf("SponsorID"));
    ASSERT_NE(box, nullptr);
    zod::TZODTable& sponsors = dm_->Sponsors();
    // Runs `inside` in the sponsor window once it shows, then closes it.
    const auto inSponsorWindow = [&](const std::function<void()>& inside) {
        // `inside` is copied into the handler, because the handler runs later, when the call that
        // set it up has already returned.
        qytest::AnswerNextModal([inside](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), QStringLiteral("fmSponsors"));
            inside();
            modal->close();
        });
    };

    // The list dropped down with no sponsor on file opens the sponsor
    // window; the sponsor added there is in the list at once.
    bool shown = false;
    // The sponsor is added straight to the table while the window shows, and `shown` proves that
    // the window did open.
    inSponsorWindow([&] {
        shown = true;
        sponsors.Append();
        for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Id", "S1"}, {"EIN", "123456789"}, {"Name1", "ACME INC"}, {"Street1", "9 OAK AVE"},
                 {"City", "FRESNO"}, {"State", "CA"}, {"Zip", "93650"}})
            sponsors.FieldByName(field).SetAsString(value);
        sponsors.Post();
    });
    QTest::mouseDClick(box->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    // The new sponsor is in the list without the form being opened again.
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("S1"));

    // A sponsor not on file is refused: a beep, the box emptied, the list
    // dropped down; one on file is taken.
    window_->activateWindow();
    QApplication::processEvents();
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("zz"));
    // Counted just before the Tab, so that only a beep from leaving the box is measured.
    const std::size_t beeps = dialogs_.Beeps().size();
    QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(dialogs_.Beeps().size(), beeps + 1);
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_TRUE(box->view()->isVisible());
    // The refusal leaves the list open; it is closed so that the next keys go to the edit.
    box->hidePopup();
    EXPECT_EQ(Text(form, "SponsorID"), "");
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("s1"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    // Typed in lower case and stored as the ID on file, "S1".
    EXPECT_EQ(Text(form, "SponsorID"), "S1");

    // The sponsor button beside the box opens the sponsor window too.
    auto* button = form.findChild<QToolButton*>(QStringLiteral("sbSponsor"));
    ASSERT_NE(button, nullptr);
    // Reset, since the double click above has already set it.
    shown = false;
    inSponsorWindow([&] { shown = true; });
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaWindowTest, SponsorManagementImportsExportsAndReadsItsOwnExportBack) {
    platform::testing::TempDir files;
    const std::string folder = files.Path().string();
    // Two sponsors of 15 fields each. The first has dashes in its EIN, the second a lower case ID
    // and state and no telephone; the export below shows what became of them.
    const std::string good = files.File("SPONSORS.txt");
    std::ofstream(good, std::ios::binary)
        << "S1,12-3456789,ACME INC,,1 MAIN ST,,SACRAMENTO,CA,95814,,,,,,916-555-0100\r\n"
        << "s2,987654321,BETA LLC,,2 ELM ST,,FRESNO,ca,93650,,,,,,\r\n";
    const std::string refused = files.File("REFUSED.txt");
    // Has its 15 fields, so the file is taken as a sponsor file, and it is the dash in the ID that
    // gets it refused.
    std::ofstream(refused, std::ios::binary) << "S-1,123456789,ACME INC,,1 MAIN ST,,SACRAMENTO,CA,95814,,,,,,\r\n";
    const std::string shortLines = files.File("SHORT.txt");
    // One comma fewer at the end makes 14 fields, which is what fails the file as a whole.
    std::ofstream(shortLines, std::ios::binary) << "S1,123456789,ACME INC,,1 MAIN ST,,SACRAMENTO,CA,95814,,,,,\r\n";
    constexpr std::string_view kFilter =
        "Text files (*.TXT)|*.TXT|Comma separated files (*.CSV)|*.CSV|All files (*.*)|*.*";
    constexpr std::string_view kErase = "Do you want to erase existing sponsors prior to importing?";

    Start();
    OpenStateLists();
    datamodel::CreateSponsorTable(datamodel::kCurrentYearDatabaseName);
    // Both folders are set before the window opens, so the file dialogs and the export are
    // expected in the test's own folder.
    program_.ExportFolder = folder;
    program_.PrefImportFolder = folder;
    TTaxChild* opened = Open(kAcaForm1095B);
    ASSERT_NE(opened, nullptr);
    zod::TZODTable& sponsors = dm_->Sponsors();
    bool answered = false;
    // Everything up to the end of the handler runs while Choose, at the bottom, waits for the
    // modal window.
    qytest::AnswerNextModal([&](QWidget* modal) {
        answered = true;
        // Whatever fails below, the window goes.
        struct Closing {
            QWidget* window;
            ~Closing() { window->hide(); }
        } closing{modal};
        ASSERT_EQ(modal->objectName(), QStringLiteral("fmSponsors"));
        // The button has to exist and be enabled. A failed check leaves this helper only, so the
        // steps after it still run.
        const auto click = [modal](const char* name) {
            auto* button = modal->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            ASSERT_TRUE(button->isEnabled()) << name;
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
        };
        // Walks the whole table, which leaves it at its end; the result comes in the order the
        // table is in.
        const auto ids = [&sponsors] {
            std::vector<std::string> values;
            for (sponsors.First(); !sponsors.Eof(); sponsors.Next()) values.push_back(sponsors.FieldByName("Id").AsString());
            return values;
        };
        // A refused ID: nothing changes, not even with the erase asked for.
        dialogs_.ExpectMessageBox(kErase, "Import Sponsors", DialogButtons::YesNoCancel, DialogIcon::Question,
                                  DialogResult::Yes);
        // The erase question comes before the file is chosen and read, so Yes has been answered
        // before the bad ID is found.
        dialogs_.ExpectOpenFile("Import Sponsors", folder, "", kFilter, refused);
        ExpectError("Sponsor ID \"S-1\" on record 1 contains unacceptable characters.");
        click("btImport");
        // A first line of 14 fields is no sponsor file.
        dialogs_.ExpectMessageBox(kErase, "Import Sponsors", DialogButtons::YesNoCancel, DialogIcon::Question,
                                  DialogResult::No);
        dialogs_.ExpectOpenFile("Import Sponsors", folder, "", kFilter, shortLines);
        dialogs_.ExpectMessageBox("File specification\r\r" + shortLines + "\r\ris not a valid \"Sponsor\" import file!",
                                  "Import failed!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        click("btImport");
        // Neither refused file has left a row, including any part of one.
        EXPECT_TRUE(ids().empty());
        // The good file.
        dialogs_.ExpectMessageBox(kErase, "Import Sponsors", DialogButtons::YesNoCancel, DialogIcon::Question,
                                  DialogResult::No);
        dialogs_.ExpectOpenFile("Import Sponsors", folder, "", kFilter, good);
        ExpectConfirm("\"SPONSORS.txt\" contains 2 record(s).\r\n\r\nOkay to import?");
        click("btImport");
        // The second ID was "s2" in the file and is stored in upper case.
        EXPECT_EQ(ids(), (std::vector<std::string>{"S1", "S2"}));
        EXPECT_EQ(modal->findChild<QLabel*>(QStringLiteral("TotalSponsors"))->text(), QStringLiteral("Sponsors = 2"));
        shell::testing::ExpectWindowLooksRight(*modal, "aca_sponsor_management");
        // The export, then the export read back after the erase.
        const std::string exported = files.File("SPONSORS.csv");
        ExpectConfirm("Sponsors will be exported to \r\n\r\n" + exported + "\r\n\r\nOkay to proceed?");
        dialogs_.ExpectMessageBox("File: SPONSORS.csv\r\n\r\nPath: " + folder, "Export successful", DialogButtons::Ok,
                                  DialogIcon::Information, DialogResult::Ok);
        click("btExport");
        std::ostringstream bytes;
        bytes << std::ifstream(exported, std::ios::binary).rdbuf();
        // Skips the header by cutting after the first line end. In the rows the EIN and ZIP stand
        // in an extra pair of quotes, the dashes of the first EIN are gone, the state is in upper
        // case, and the sponsor without a telephone gets 999-999-9999.
        EXPECT_EQ(bytes.str().substr(bytes.str().find("\r\n") + 2),
                  "S1,\"\"\"123456789\"\"\",\"ACME INC\",,\"1 MAIN ST\",,SACRAMENTO,CA,\"\"\"95814\"\"\",\"\"\"\"\"\",,,,,"
                  "916-555-0100\r\n"
                  "S2,\"\"\"987654321\"\"\",\"BETA LLC\",,\"2 ELM ST\",,FRESNO,CA,\"\"\"93650\"\"\",\"\"\"\"\"\",,,,,"
                  "999-999-9999\r\n");
        dialogs_.ExpectMessageBox(kErase, "Import Sponsors", DialogButtons::YesNoCancel, DialogIcon::Question,
                                  DialogResult::Yes);
        dialogs_.ExpectOpenFile("Import Sponsors", folder, "", kFilter, exported);
        // The count takes in the header line: two sponsors and the header make 3 records.
        ExpectConfirm("\"SPONSORS.csv\" contains 3 record(s).\r\n\r\nOkay to import?");
        click("btImport");
        // The erase was asked for, so the two sponsors come from the file read back, and its
        // header did not become a third one.
        EXPECT_EQ(ids(), (std::vector<std::string>{"S1", "S2"}));
        // A known ID is logged and skipped.
        dialogs_.ExpectMessageBox(kErase, "Import Sponsors", DialogButtons::YesNoCancel, DialogIcon::Question,
                                  DialogResult::No);
        // The same file as before and no erase this time, so both of its IDs are already there.
        dialogs_.ExpectOpenFile("Import Sponsors", folder, "", kFilter, good);
        ExpectConfirm("\"SPONSORS.txt\" contains 2 record(s).\r\n\r\nOkay to import?");
        click("btImport");
        // The known IDs are named in the import's warning log window.
        auto* log = modal->findChild<shell::TfmErrorLog*>();
        ASSERT_NE(log, nullptr);
        EXPECT_TRUE(log->isVisible());
        EXPECT_EQ(log->Caption(), "SPONSORS.txt: Warning Log");
        const std::vector<std::string> logged = log->Lines();
        EXPECT_NE(std::find(logged.begin(), logged.end(), "Sponsor ID \"S1\" is already on file"), logged.end());
        EXPECT_NE(std::find(logged.begin(), logged.end(), "Sponsor ID \"S2\" is already on file"), logged.end());
        shell::testing::ExpectWindowLooksRight(*log, "aca_sponsor_warning_log");
        // Closed before the next step, so that the clicks go to the sponsor window again.
        log->close();
        // Closing while a sponsor is being added is refused.
        click("nbInsert");
        dialogs_.ExpectMessageBox("Save or Cancel changes before closing.", "Error", DialogButtons::Ok,
                                  DialogIcon::Error, DialogResult::Ok);
        // The close is refused while the new sponsor is unsaved; the window stays visible until
        // Cancel has dropped the row.
        modal->close();
        QApplication::processEvents();
        EXPECT_TRUE(modal->isVisible());
        click("nbCancel");
        click("btClose");
    });
    // Opens the window and returns only after the handler has closed it, so the script above has
    // been played by then.
    Choose("muMainFileSponsorManagement");
    EXPECT_TRUE(answered);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// The sponsor window's boxes as a person finds them: the three groups,
// the register's caption, the navigator's hints and its help topic, the
// message window's note while it shows; the foreign address check box
// switching the state and ZIP boxes against the foreign ones and the
// country list; an existing sponsor's ID locked while it is edited; the
// ID taking letters and digits only, the EIN nine digits.
TEST_F(AcaWindowTest, TheSponsorWindowGroupsItsBoxesAndSwitchesTheForeignAddress) {
    Start();
    OpenStateLists();
    datamodel::CreateSponsorTable(datamodel::kCurrentYearDatabaseName);
    zod::TZODTable& sponsors = dm_->Sponsors();
    // One domestic sponsor is on file beforehand, so the window opens on a row that can be edited.
    sponsors.Open();
    sponsors.Append();
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"Id", "S1"}, {"EIN", "123456789"}, {"Name1", "ACME INC"}, {"Street1", "9 OAK AVE"},
             {"City", "FRESNO"}, {"State", "CA"}, {"Zip", "93650"}})
        sponsors.FieldByName(field).SetAsString(value);
    sponsors.Post();
    ASSERT_NE(Open(kAcaForm1095B), nullptr);
    // Looks through the top level windows for the message window and gives its text, or an empty
    // text when there is none. It is called both while the sponsor window shows and after it has
    // closed.
    const auto messageWindowText = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* note = dynamic_cast<shell::TfmMsgWindow*>(top)) return note->Text();
        return std::string();
    };
    bool answered = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        answered = true;
        // Hides the window however the handler is left, also after a failed ASSERT_*; otherwise
        // the modal window would keep the test waiting.
        struct Closing {
            QWidget* window;
            ~Closing() { window->hide(); }
        } closing{modal};
        const auto click = [modal](const char* name) {
            auto* button = modal->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            ASSERT_TRUE(button->isEnabled()) << name;
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
        };
        // Throws when there is no such box, so the result can be used directly without a null
        // check.
        const auto box = [modal](const char* name) {
            auto* widget = modal->findChild<QWidget*>(QString::fromLatin1(name));
            if (widget == nullptr) throw std::logic_error(name);
            return widget;
        };
        EXPECT_EQ(messageWindowText(),
                  "Use the +, -, and ^ buttons on the button bar to Add, Delete, or Edit records");
        // The ampersand marks the access key of each group and the blanks at both ends belong to
        // the title, so both are part of the comparison.
        for (const auto& [name, title] : std::vector<std::pair<const char*, const char*>>{
                 {"gbSponsorName", " Sponsor's &Name, EIN and Telephone "},
                 {"gbSponsorAddress", " Sponsor's Street &Address "},
                 {"gbCityStateZip", " &City or town, state or province, ZIP or postal code, Country "}}) {
            auto* group = modal->findChild<QGroupBox*>(QString::fromLatin1(name));
            ASSERT_NE(group, nullptr) << name;
            EXPECT_EQ(group->title(), QString::fromLatin1(title));
        }
        EXPECT_EQ(qobject_cast<QLabel*>(box("lbSponsorRegister"))->text(), QStringLiteral("Sponsor Register"));
        // A hint with a bar or a tilde is compared as stored, marks included.
        for (const auto& [name, hint] : std::vector<std::pair<const char*, const char*>>{
                 {"nbFirst", "First sponsor"}, {"nbPrior", "Prior sponsor"}, {"nbNext", "Next sponsor"},
                 {"nbLast", "Last sponsor"}, {"nbInsert", "New sponsor"}, {"nbDelete", "Delete sponsor"},
                 {"nbEdit", "Edit sponsor"}, {"nbPost", "Save changes"}, {"nbCancel", "Cancel changes"},
                 {"nbHelp", "Help"}, {"edSponsorID", "A unique alphanumeric identifier you assign to each sponsor|"},
                 {"edSponsorEIN", "Enter as 9 digits~(no dashes)|"}, {"chSponsorForeign", "Indicates a foreign address|"},
                 {"edSponsorStreet1", "Delivery address~(Street or P.O. Box)|"}, {"btImport", "Import Sponsors"},
                 {"btExport", "Export Sponsors"}})
            EXPECT_EQ(shell::Hint(*box(name)), hint) << name;
        // The country is chosen from the country list.
        EXPECT_NE(qobject_cast<QComboBox*>(box("edSponsorCountry")), nullptr);
        program_.InstalledProgram = true; // the help opens
        // Requests made earlier are dropped, so the one counted below is from the navigator's help
        // button.
        help_.Clear();
        click("nbHelp");
        ASSERT_EQ(help_.Requests().size(), 1U);
        EXPECT_NE(help_.Requests().back().find("|3970)"), std::string::npos) << help_.Requests().back();

        // A domestic sponsor: the state and ZIP boxes, not the foreign ones.
        const auto enabled = [&box](const char* name) { return box(name)->isEnabled(); };
        // These five checks are the starting point; the same boxes are read again after the
        // foreign address is ticked and after Cancel.
        EXPECT_TRUE(enabled("edSponsorState"));
        EXPECT_TRUE(enabled("edSponsorZip"));
        EXPECT_FALSE(enabled("edSponsorForeignState"));
        EXPECT_FALSE(enabled("edSponsorPostalCode"));
        EXPECT_FALSE(enabled("edSponsorCountry"));
        // Edited, the sponsor keeps its ID; the foreign address switches
        // the boxes over.
        EXPECT_TRUE(enabled("edSponsorID"));
        click("nbEdit");
        EXPECT_FALSE(enabled("edSponsorID"));
        // The ID is locked during an edit, so the focus starts at the first box that can be
        // changed.
        EXPECT_EQ(QApplication::focusWidget(), box("edSponsorName1"));
        box("chSponsorForeign")->setFocus();
        // Ticked from the keyboard; the boxes have to switch at once, with no post in between.
        QTest::keyClick(box("chSponsorForeign"), Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_FALSE(enabled("edSponsorState"));
        EXPECT_FALSE(enabled("edSponsorZipExt"));
        EXPECT_TRUE(enabled("edSponsorForeignState"));
        EXPECT_TRUE(enabled("edSponsorPostalCode"));
        EXPECT_TRUE(enabled("edSponsorCountry"));
        // Cancel brings back the domestic address, and with it the first set of boxes, and unlocks
        // the ID.
        click("nbCancel");
        EXPECT_TRUE(enabled("edSponsorID"));
        EXPECT_TRUE(enabled("edSponsorState"));
        EXPECT_FALSE(enabled("edSponsorCountry"));
        // A new sponsor starts at its ID, which takes letters and digits
        // in upper case; the EIN takes nine digits.
        click("nbInsert");
        EXPECT_TRUE(enabled("edSponsorID"));
        ASSERT_EQ(QApplication::focusWidget(), box("edSponsorID"));
        QTest::keyClicks(box("edSponsorID"), QStringLiteral("s-2 b"));
        // Of "s-2 b" the dash and the blank are dropped and the letters raised, which leaves
        // "S2B".
        EXPECT_EQ(qobject_cast<QLineEdit*>(box("edSponsorID"))->text(), QStringLiteral("S2B"));
        box("edSponsorEIN")->setFocus();
        // The dash is dropped and nine digits are reached at the 1, so the x and the last 0 no
        // longer get in.
        QTest::keyClicks(box("edSponsorEIN"), QStringLiteral("98-7654321x0"));
        EXPECT_EQ(qobject_cast<QLineEdit*>(box("edSponsorEIN"))->text(), QStringLiteral("987654321"));
        click("nbCancel");
        click("btClose");
    });
    Choose("muMainFileSponsorManagement");
    EXPECT_TRUE(answered);
    // Closed, the window leaves no note behind.
    EXPECT_EQ(messageWindowText(), "");
    EXPECT_NO_THROW(dialogs_.Verify());
}

} // namespace
} // namespace formkit::testing

namespace formkit::testing {
namespace {

// Electronic Reporting of the 1095-B window as a person runs it (Ctrl+E,
// every prompt answered): the file written into the chosen folder holds
// Mary (covered all year, first among the covered individuals) and Tom,
// validates against the IRS schema, is put on the clipboard and logged as
// a Transmissions row, and nothing of the returns changes; a return with
// no covered individual stops the run on itself with no file and no row.
class Aca1095BFilingTest : public AcaWindowTest {
protected:
    // The lookup goes before the dialog it returns, and the dialog before the window and data
    // module it was built on.
    ~Aca1095BFilingTest() override {
        findForm_ = nullptr;
        xml_.reset();
    }

    // Puts a full filing case together in the order it is needed: the sponsor, the Transmissions
    // table and the client before the window opens, the options dialog after the main window
    // exists, then Mary and her covered individual through the window itself.
    TTaxChild& OpenWithMary() {
        Start();
        OpenStateLists();
        datamodel::CreateSponsorTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& sponsors = dm_->Sponsors();
        sponsors.Open();
        sponsors.Append();
        for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Id", "S1"}, {"EIN", "123456789"}, {"Name1", "ACME INC"}, {"Street1", "9 OAK AVE"},
                 {"City", "FRESNO"}, {"State", "CA"}, {"Zip", "93650"}})
            sponsors.FieldByName(field).SetAsString(value);
        sponsors.Post();
        datamodel::CreateTransmissionsTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        // Completes the client's row with its tax year, EIN, address and contact. The year turns
        // up again in the name of the file.
        for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
                 {"TaxYear", "2024"}, {"Name1", "ACME HEALTH PLAN"}, {"TINType", "EIN"}, {"TIN", "271234567"},
                 {"Street1", "1 PLAZA DR"}, {"City", "AUSTIN"}, {"State", "TX"}, {"Zip", "78701"},
                 {"ACAFirstName", "JANE"}, {"ACALastName", "DOE"}, {"ACATelephone", "5551234567"},
                 {"TelephoneForQuestions", "8005550100"}})
            client.FieldByName(field).SetAsString(value);
        client.Post();
        xml_ = std::make_unique<TfmXMLOptionsDlg>(*window_, *dm_, Services());
        xml_->setObjectName(platform::ui::ToQString(TfmXMLOptionsDlg::kObjectName));
        // Hands out the options dialog when it is asked for by name and null for anything else;
        // xml_ remains the owner.
        findForm_ = [this](std::string_view name) -> QWidget* {
            return name == TfmXMLOptionsDlg::kObjectName ? xml_.get() : nullptr;
        };
        TTaxChild* opened = Open(kAcaForm1095B);
        if (opened == nullptr) throw std::logic_error("no 1095-B window");
        TTaxChild& form = *opened;
        Click("sbNewRecipient");
        form.GetDataSet().FieldByName("BirthDate").SetAsDateTime(platform::EncodeDate(1980, 1, 2));
        for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
                 {"OriginOfPolicy", "A"}, {"SponsorID", "S1"}, {"FirstName", "MARY"}, {"LastName", "ROE"},
                 {"Street", "2 ELM ST"}, {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"},
                 {"JTD", "True"}})
            Type(form, field, text);
        Leave(form, "Zip");
        Click("sbOK");
        // Every filing test starts from her posted record, so a refused post ends the test here
        // instead of failing later in an unclear way.
        if (form.GetDataSet().State() != platform::dsBrowse) throw std::logic_error("Mary not posted");
        // Mary is covered all year, so Tom's row starts with JTD ticked and the helper leaves it
        // as it is.
        AddCoveredIndividual(form, "TOM");
        return form;
    }

    // Ctrl+E in the window; the options dialog, when it comes, answered
    // with the folder and OK.
    void PressCtrlE(TTaxChild& form, bool expectOptions = true) {
        bool shown = false;
        // The handler is set up only when the options are expected, and before the key is pressed,
        // since the dialog holds the key's handling until it closes.
        if (expectOptions)
            qytest::AnswerNextModal([&](QWidget* modal) {
                shown = true;
                ASSERT_EQ(modal, xml_.get());
                shell::testing::ExpectWindowLooksRight(*modal, "aca_1095B_xml_options");
                // The folder is the test's own and starts empty, so whatever Files finds later was
                // written by this run.
                xml_->SetDestination(folder_.Path().string());
                QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("bOkay")), Qt::LeftButton);
            });
        // The commands run for the active window alone.
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            // Activation can take the window system a moment. Fifty tries of 10 ms give it about
            // half a second before the check below fails.
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        ASSERT_EQ(QApplication::activeWindow(), form.window());
        QWidget* box = form.EditorOf("FirstName");
        ASSERT_NE(box, nullptr);
        box->setFocus();
        // Sent to an ordinary box of the form, as the shortcut would be pressed while typing.
        QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(shown, expectOptions);
    }

    std::vector<std::filesystem::path> Files() const {
        // The order of a directory listing is not fixed; the tests here expect one file or none,
        // so it does not matter.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) files.push_back(entry.path());
        return files;
    }

    std::unique_ptr<TfmXMLOptionsDlg> xml_;
    platform::testing::TempDir folder_;
};

TEST_F(Aca1095BFilingTest, TheFileIsWrittenLoggedAndPutOnTheClipboard) {
    TTaxChild& form = OpenWithMary();
    // The file's name: the client, the form, the year and the clock's local
    // time.
    const platform::SystemTime now = Services().clock.LocalTime();
    char stamp[32];
    // Month, day, year, hour, minute and second without separators: 5 March 2024, 14:07:09 would
    // give "03052024140709". The clock is read before the run, so the name fits only while it
    // still gives the same second.
    std::snprintf(stamp, sizeof stamp, "%02u%02u%04u%02u%02u%02u", unsigned{now.Month}, unsigned{now.Day},
                  unsigned{now.Year}, unsigned{now.Hour}, unsigned{now.Minute}, unsigned{now.Second});
    const std::string name = std::string(kClient) + "_1095-B_2024_" + stamp + ".xml";
    // The message begins with the name of the file, so the name has to be known before the key is
    // pressed.
    dialogs_.ExpectMessageBox(name + "\r\n\r\nSee \"Manifest Management and Testing...\" on the 'Module' menu.",
                              "Transmittal is ready for manifesting!", DialogButtons::Ok, DialogIcon::Information,
                              DialogResult::Ok);
    PressCtrlE(form);
    EXPECT_NO_THROW(dialogs_.Verify());
    const std::vector<std::filesystem::path> files = Files();
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files[0].filename().string(), name);
    // It is the file's full path that goes to the clipboard, not its contents.
    EXPECT_EQ(platform::ui::FromQString(QApplication::clipboard()->text()), files[0].string());
    std::ifstream in(files[0], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The validation returns a list of messages, so an empty list means that the file fits the
    // schema.
    EXPECT_EQ(platform::xml::ValidateXml(std::string(QY_AIR_SCHEMA_DIR) +
                                             "/MSG/IRS-Form1094-1095BTransmitterUpstreamMessage.xsd",
                                         text),
              std::vector<std::string>{});
    // Mary first (covered all year), then Tom; her sponsor's Part II.
    const std::size_t mary = text.find("<CoveredIndividualName>\r\n          <PersonFirstNm>MARY<");
    const std::size_t tom = text.find("<PersonFirstNm>TOM<");
    EXPECT_NE(mary, std::string::npos);
    // Mary has no row among the covered individuals; being covered all year puts her there. Her
    // search text starts at the covered individual's own tag, so her name elsewhere in the file is
    // not taken for it.
    EXPECT_LT(mary, tom);
    EXPECT_NE(text.find("<BusinessNameLine1Txt>ACME INC</BusinessNameLine1Txt>"), std::string::npos);
    EXPECT_NE(text.find("<BirthDt>1980-01-02</BirthDt>"), std::string::npos);
    // One return is attached, although two people are covered by it.
    EXPECT_NE(text.find("<Form1095BAttachedCnt>1</Form1095BAttachedCnt>"), std::string::npos);
    // One Transmissions row for the file.
    zod::TZODTable log;
    log.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    log.SetTableName("Transmissions");
    log.Open();
    // The table was created empty by OpenWithMary, so this row is from the run. Its name, form and
    // count have to agree with the file.
    ASSERT_EQ(log.RecordCount(), 1);
    log.First();
    EXPECT_EQ(log.FieldByName("FormType").AsString(), "1094/1095B");
    EXPECT_EQ(log.FieldByName("FileSpec").AsString(), name);
    EXPECT_EQ(log.FieldByName("TotalPayees").AsInteger(), 1);
    EXPECT_EQ(log.FieldByName("FType").AsString(), "P");
    // The return's indicators are as they were.
    EXPECT_TRUE(form.GetDataSet().FieldByName("Mag").AsBoolean());
    // Filing leaves the return unprinted and still marked, so it can be filed or printed again.
    EXPECT_FALSE(form.GetDataSet().FieldByName("Printed").AsBoolean());
}

TEST_F(Aca1095BFilingTest, AReturnWithoutCoveredIndividualsStopsTheRunOnItself) {
    TTaxChild& form = OpenWithMary();
    // Mary not covered herself, and her one covered individual gone.
    form.GetDataSet().Edit();
    // Both sources of a covered individual are removed: her own cover for the year here and Tom's
    // row below. Either one alone would be enough for the file.
    Type(form, "JTD", "False");
    Leave(form, "JTD");
    Click("sbOK");
    zod::TZODTable& rows = Grid(form).Table();
    rows.First();
    rows.Delete();
    ExpectError("MARY ROE:\r\n\r\nAt least one Covered Individual is required.");
    // Two boxes come in this order, first the one naming the person and then the advice to correct
    // the record shown.
    dialogs_.ExpectMessageBox("Correct the record displayed and try again.", "Error Creating ACA Transmittal",
                              DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    // The options dialog is still expected: this rule is checked while the returns are gone
    // through, after the folder was chosen.
    PressCtrlE(form);
    EXPECT_NO_THROW(dialogs_.Verify());
    // The run stopped before any file was left in the folder.
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(Text(form, "LastName"), "ROE");
}

TEST_F(Aca1095BFilingTest, NothingToReportIsRefusedBeforeTheOptions) {
    TTaxChild& form = OpenWithMary();
    form.GetDataSet().Edit();
    // Set and posted in the data set directly. Mary is the only return, so voiding her leaves
    // nothing to report.
    form.GetDataSet().FieldByName("Void").SetAsBoolean(true);
    form.GetDataSet().Post();
    ExpectError(kEfileNoReturns);
    // No options dialog is expected, because the refusal comes before it.
    PressCtrlE(form, false);
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_TRUE(Files().empty());
}

} // namespace
} // namespace formkit::testing
