// The 1098-E, 1098-F and 1098-T windows driven as a person does, every
// prompt scripted: each window's title, OMB box, payee captions, account
// box and account item; the 1098-F's box 9 keeping each of the letters A to
// E once in the order typed, and its order date offering no day after
// December 31 of the year after the tax year; the 1098-T's half-time and
// graduate flags carried from the student last saved to the next, also
// after the window is opened again; "Student Instructions..." shown only
// while forms are drawn by the program; the 1098-T's Verify lines. Pictures
// of each window are kept.
#include "formkit/window/tax_child_menus.h"
#include "formkit/window/tax_panel.h"
#include "formkit/window/tax_panel_editors.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace f1098eft_windows_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// These are the same type numbers under which the rules test looks the three descriptions up in
// the program's catalog: 19 gives the 1098-E, 20 the 1098-F and 21 the 1098-T.
constexpr int kForm1098E = 19;
constexpr int kForm1098F = 20;
constexpr int kForm1098T = 21;

// The helpers find widgets and menu items by object name and run the event loop after each click,
// so that the tests read a window that has settled. Those that return a reference or a value
// report a missing piece by throwing, because googletest's ASSERT_ macros can only be used in
// functions returning void; the exception then fails the test.
class F1098EftWindowsTest : public TaxChildTest {
protected:
    // A reference cannot be null, so a window that did not open ends the test here. The pending
    // events are run before returning, since LabelTexts and the menu checks depend on what is
    // really shown.
    TTaxChild& Choose(int formType) {
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("the window did not open");
        QApplication::processEvents();
        return *form;
    }
    // The window is not a parameter: Button decides where the named button is looked for, so a
    // helper that takes a form and calls Click does not steer the click with that form.
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Opens `menu` as a person does (its items take their states).
    static void OpenMenu(QMenu& menu) {
        // popup() returns at once, where exec() would wait for a choice and block the test. It
        // also emits aboutToShow, so a test that changes a setting must open the menu again before
        // it reads isVisible() of an item.
        menu.popup(QPoint(0, 0));
        QApplication::processEvents();
        menu.hide();
    }
    // The search goes by object name through the menu's child actions and finds hidden items too.
    // A null result therefore means that the menu has no such item, which is a different answer
    // from an item that is there but not visible.
    static QAction* Item(QMenu& menu, std::string_view name) {
        for (QAction* action : menu.findChildren<QAction*>())
            if (action->objectName() == platform::ui::ToQString(name)) return action;
        return nullptr;
    }
    // A new return of JANE DOE, complete for the checks before the post.
    void NewJaneDoe(TTaxChild& form) {
        // The return is left unposted: the caller fills in the boxes its case is about and then
        // clicks sbOK.
        Click("sbNewRecipient");
        TypeIntoBox(form, "TIN", "412345678");
        TypeIntoBox(form, "Name1", "JANE DOE");
        TypeIntoBox(form, "Street", "12 MAIN ST");
        TypeIntoBox(form, "City", "HARTFORD");
        TypeIntoBox(form, "State", "CT");
        TypeIntoBox(form, "Zip", "06103");
    }
    // The walk starts at the field's editor and climbs through the parents to the nearest
    // TTaxPanel, which carries the caption. A form without the field gives a null editor, so the
    // loop does not run and the throw names the field.
    static TTaxPanel& PanelOf(TTaxChild& form, std::string_view field) {
        for (QWidget* widget = form.EditorOf(field); widget != nullptr; widget = widget->parentWidget())
            if (auto* panel = dynamic_cast<TTaxPanel*>(widget)) return *panel;
        throw std::logic_error("no box " + std::string(field));
    }
    // The texts of the window's visible labels.
    static std::vector<std::string> LabelTexts(QWidget& form) {
        // isVisible() is true only when the label and all its parents are shown, so the texts of
        // hidden boxes stay out. The list is a snapshot and has to be taken again after the window
        // changes.
        std::vector<std::string> texts;
        for (const QLabel* label : form.findChildren<QLabel*>())
            if (label->isVisible()) texts.push_back(platform::ui::FromQString(label->text()));
        return texts;
    }
    // A part of a label's text is enough, so a caption may share its label with other words. An
    // empty text would be found in whichever label comes first, which is why callers must not pass
    // one.
    static bool Shows(const std::vector<std::string>& texts, std::string_view text) {
        return std::any_of(texts.begin(), texts.end(),
                           [text](const std::string& shown) { return shown.find(text) != std::string::npos; });
    }
    // The value comes from the data set's current record and not from the check box, so on a new
    // return it shows what the record was started with.
    static bool Flag(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsBoolean();
    }
    // Tools > Verify... answered Yes; the lines on the returns it logged.
    std::vector<std::string> VerifyLines(TTaxChild& form) {
        // The answer has to be scripted before the item is triggered, because the question is
        // asked while trigger() runs. The prompt is matched with the window's own title in it, so
        // the helper serves any of the three forms.
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" +
                                      platform::ui::FromQString(form.windowTitle()) + "\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        QMenu& tools = *form.Menus().Tools;
        OpenMenu(tools);
        QAction* verify = Item(tools, "muMainToolsVerify");
        if (verify == nullptr) throw std::logic_error("no Verify item");
        verify->trigger();
        QApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        std::vector<std::string> lines;
        // Only lines that speak of a single return begin with "ID # "; whatever else the log holds
        // is left out of the result.
        for (const std::string& line : form.ErrorLog().Lines())
            if (line.starts_with("ID # ")) lines.push_back(line);
        return lines;
    }
};

// Each case opens one window, checks it and closes it before the next. The account column drives
// two checks at once: whether the box exists and whether the menu offers the item that goes with
// it.
TEST_F(F1098EftWindowsTest, EachWindowShowsItsOmbBoxCaptionsAndAccountBox) {
    Start();
    OpenStateLists();
    const struct {
        int form;
        const char* picture;
        const char* title;
        const char* omb;
        const char* revision;
        const char* tin;
        const char* name;
        bool account;
    } cases[] = {
        {kForm1098E, "f1098eft_1098e", "1098-E - ", "OMB No. 1545-1576", "", "BORROWER'S TIN", "BORROWER'S name", true},
        {kForm1098F, "f1098eft_1098f", "1098-F - ", "OMB No. 1545-2284", "(Rev. 1-2022)", "PAYER'S TIN",
         "PAYER'S name", false},
        {kForm1098T, "f1098eft_1098t", "1098-T - ", "OMB No. 1545-1574", "", "STUDENT'S TIN", "STUDENT'S name",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TTaxChild& form = Choose(c.form);
        // Only the start of the title is compared; what follows the dash is not part of this test.
        EXPECT_TRUE(platform::ui::FromQString(form.windowTitle()).starts_with(c.title));
        const std::vector<std::string> texts = LabelTexts(form);
        EXPECT_TRUE(Shows(texts, c.omb)) << c.omb;
        // The 1098-E and 1098-T rows have no revision to look for, and Shows would accept the
        // empty text without proving anything.
        if (*c.revision != '\0') {
            EXPECT_TRUE(Shows(texts, c.revision)) << c.revision;
        }
        EXPECT_EQ(PanelOf(form, "TIN").Caption(), c.tin);
        EXPECT_EQ(PanelOf(form, "Name1").Caption(), c.name);
        EXPECT_EQ(form.EditorOf("Account") != nullptr, c.account);
        OpenMenu(*form.Menus().Tools);
        QAction* assign = Item(*form.Menus().Tools, "muMainToolsAssign");
        ASSERT_NE(assign, nullptr);
        // The item must exist in all three menus; for the 1098-F, which has no account box, it is
        // hidden and not missing.
        EXPECT_EQ(assign->isVisible(), c.account);
        shell::testing::ExpectWindowLooksRight(form, c.picture);
        form.close();
        QApplication::processEvents();
    }
    EXPECT_NO_THROW(dialogs_.Verify());
}

// All the cases run in one window, each adding a new return. "BXE" loses the X and is stored as
// "BE"; "CAC" loses its second C and is stored as "CA"; "XYZ" has no letter from A to E and is
// stored empty.
TEST_F(F1098EftWindowsTest, Box9KeepsEachLetterOfItsCodesOnceInTheOrderTyped) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kForm1098F);
    EXPECT_EQ(PanelOf(form, "Code").Caption(), "9 Code (F1 for Codes)");
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"CAC", "CA"},
        {"BXE", "BE"},
        {"EDCBA", "EDCBA"},
        // Typed in lower case: the box upper-cases it.
        {"cab", "CAB"},
        {"XYZ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        NewJaneDoe(form);
        TypeIntoBox(form, "Total", "100.00");
        TypeIntoBox(form, "Code", c.typed);
        // The picture is taken before sbOK, so it shows the box as it stands before the post.
        if (std::string_view(c.typed) == "BXE") shell::testing::ExpectWindowLooksRight(form, "f1098eft_1098f_box9");
        Click("sbOK");
        // Browse state shows that the post went through. Without it the next line would read a
        // value still being edited, and the next case would start a new return on top of an
        // unfinished one.
        ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_EQ(form.GetDataSet().FieldByName("Code").AsString(), c.stored);
    }
    EXPECT_NO_THROW(dialogs_.Verify());
}

// The upper limit moves with the tax year: the expected December 31, 2025 belongs to tax year
// 2024.
TEST_F(F1098EftWindowsTest, TheOrderDateOffersNoDayAfterTheEndOfTheNextYear) {
    Start();
    TTaxChild& form = Choose(kForm1098F);
    auto* edit = dynamic_cast<TBoxDateEdit*>(form.EditorOf("OrderDate"));
    ASSERT_NE(edit, nullptr);
    edit->ShowPicker();
    // The picker is asked for only after ShowPicker, and checked for null before its limits are
    // read.
    ASSERT_NE(edit->Picker(), nullptr);
    EXPECT_EQ(edit->Picker()->minimumDate(), QDate(2016, 1, 1));
    EXPECT_EQ(edit->Picker()->maximumDate(), QDate(2025, 12, 31));
    edit->Picker()->hide();
}

TEST_F(F1098EftWindowsTest, HalfTimeAndGraduateCarryOverToTheNextStudent) {
    Start();
    OpenStateLists();
    {
        TTaxChild& form = Choose(kForm1098T);
        NewJaneDoe(form);
        // No student has been saved yet, so there is nothing to carry over and both flags start
        // unset.
        EXPECT_FALSE(Flag(form, "Halftime"));
        EXPECT_FALSE(Flag(form, "Graduate"));
        TypeIntoBox(form, "Halftime", "True");
        TypeIntoBox(form, "Box1", "9000.00");
        Click("sbOK");
        ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
        // The next student starts half-time, not graduate.
        Click("sbNewRecipient");
        // The new return has not been saved or typed into, so a set flag here can only come from
        // the student before.
        EXPECT_TRUE(Flag(form, "Halftime"));
        EXPECT_FALSE(Flag(form, "Graduate"));
        shell::testing::ExpectWindowLooksRight(form, "f1098eft_1098t_carried");
        TypeIntoBox(form, "TIN", "412345679");
        TypeIntoBox(form, "Name1", "JOHN DOE");
        TypeIntoBox(form, "Street", "12 MAIN ST");
        TypeIntoBox(form, "City", "HARTFORD");
        TypeIntoBox(form, "State", "CT");
        TypeIntoBox(form, "Zip", "06103");
        // John gets the opposite of Jane's flags. After reopening, the result then tells which of
        // the two was used: half-time would point to Jane, graduate to John.
        TypeIntoBox(form, "Halftime", "False");
        TypeIntoBox(form, "Graduate", "True");
        Click("sbOK");
        ASSERT_EQ(form.GetDataSet().RecordCount(), 2);
        form.close();
        QApplication::processEvents();
    }
    // Opened again: the last student in natural order gives the flags.
    TTaxChild& again = Choose(kForm1098T);
    Click("sbNewRecipient");
    EXPECT_FALSE(Flag(again, "Halftime"));
    EXPECT_TRUE(Flag(again, "Graduate"));
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(F1098EftWindowsTest, StudentInstructionsShowOnlyWhileFormsAreDrawnByTheProgram) {
    Start();
    const struct {
        const char* method;
        bool shown;
    } cases[] = {{"G", true}, {"D", false}, {"L", false}};
    TTaxChild& form = Choose(kForm1098T);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // The same window stays open for all three methods; the item's visibility is worked out
        // anew each time the menu opens.
        program_.PrintMethod = c.method;
        QMenu& file = *form.Menus().File;
        OpenMenu(file);
        QAction* item = Item(file, "muMainFileStudentInstructions");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("Student Instructions..."));
        EXPECT_EQ(item->isVisible(), c.shown);
    }
    // It stands right after "User Information", before the separator that
    // ends that group, with its hint.
    {
        // actions() also lists hidden items, so the position can be checked although the last
        // case, "L", left the item hidden.
        const QList<QAction*> items = form.Menus().File->actions();
        const qsizetype user = items.indexOf(Item(*form.Menus().File, "muMainFileUserInformation"));
        // indexOf gives -1 when the neighbour is not found. Together with the next check this
        // keeps the indexes user + 1 and user + 2 inside the list.
        ASSERT_GE(user, 0);
        ASSERT_LT(user + 2, items.size());
        EXPECT_EQ(items[user + 1]->objectName(), QStringLiteral("muMainFileStudentInstructions"));
        EXPECT_TRUE(items[user + 2]->isSeparator());
        EXPECT_EQ(shell::Hint(*items[user + 1]), "Additional Copy B instructions");
    }
    // Chosen, it asks for the client's editor (on its 1098-T instructions
    // page) once.
    program_.PrintMethod = "G";
    QMenu& file = *form.Menus().File;
    OpenMenu(file);
    // The count is compared with its value just before the choice, so earlier requests for the
    // editor do not matter.
    const int edits = clientEdits_;
    Item(file, "muMainFileStudentInstructions")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(clientEdits_, edits + 1);
    // The other two windows have no such item.
    for (const int other : {kForm1098E, kForm1098F}) {
        TTaxChild& window = Choose(other);
        // Here the item must be absent altogether, unlike the 1098-T's, which exists and is merely
        // hidden.
        EXPECT_EQ(Item(*window.Menus().File, "muMainFileStudentInstructions"), nullptr);
    }
}

TEST_F(F1098EftWindowsTest, VerifyNamesANegativeAdjustmentAndAStudentWithoutIndicator) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kForm1098T);
    const std::string table = form.ReturnTable().GetTableName();
    const ReturnValues student{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"},
                               {"Street", "12 MAIN ST"}, {"City", "HARTFORD"}, {"State", "CT"},
                               {"Zip", "06103"}, {"Mag", "True"}, {"Summary", "True"}};
    // Both returns are copies of one student and differ only in what the check is about. The first
    // has a negative box 4 but is half-time, so it gives no indicator message; the second has an
    // amount and neither flag.
    ReturnValues negative = student;
    negative["Box4"] = "-150.00";
    negative["Halftime"] = "True";
    ReturnValues neither = student;
    neither["TIN"] = "412345679";
    neither["Box1"] = "10.00";
    InsertStoredReturns(table, kClient, {negative, neither});
    // The rows were written straight to the table while the window was open, so they must be read
    // again before the data set can step through them.
    form.ReturnTable().Refresh();
    form.GetDataSet().First();
    // The log names a return by its Counter, which is read back here because the test does not
    // choose it. The first row is taken to be the negative return and the next the one without a
    // flag.
    const std::string first = form.GetDataSet().FieldByName("Counter").AsString();
    form.GetDataSet().Next();
    const std::string second = form.GetDataSet().FieldByName("Counter").AsString();
    const std::vector<std::string> lines = VerifyLines(form);
    const std::vector<std::string> expected = {
        "ID # " + first + ": IRS assumes adjustments to be negative",
        "ID # " + first + ": Field \"Box4\" must not be negative",
        "ID # " + second + ": A Half-time/Graduate student indicator has not been specified",
    };
    std::string logged;
    for (const std::string& line : lines) logged += line + "\n";
    // Each expected line only has to be present; other lines on the same returns are allowed, and
    // the whole log is printed if one is missing.
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << " in\n" << logged;
    // Finding the line does not rule out a second copy, so the indicator message is also counted.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.starts_with("ID # " + second + ": A Half"); }),
              1);
}

// The W-9 button reports the date in the wording of the form the
// recipient was asked to sign: the W-9S for borrowers and students.
TEST_F(F1098EftWindowsTest, TheW9ButtonSpeaksOfTheW9SForBorrowersAndStudents) {
    Start();
    const struct {
        int form;
        const char* title;
        const char* unknown;
        const char* printed;
    } cases[] = {
        {kForm1098E, "W-9S Status", "Date W-9S was printed is unknown", "Form W-9S was printed on 01/15/2024"},
        {kForm1098F, "W-9 Status", "Date W-9 was printed is unknown", "Form W-9 was printed on 01/15/2024"},
        {kForm1098T, "W-9S Status", "Date W-9S was printed is unknown", "Form W-9S was printed on 01/15/2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TTaxChild& form = Choose(c.form);
        // The new return has no W-9 date, so the first click must give the "unknown" wording; the
        // same button is clicked again once a date is posted.
        AddReturn(form, "JANE DOE");
        form.GetDataSet().First();
        auto* button = form.findChild<QToolButton*>(QStringLiteral("sbW9"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(window_->LastBalloon().Title, c.title);
        EXPECT_EQ(window_->LastBalloon().Text, c.unknown);
        platform::TDataSet& returns = form.GetDataSet();
        returns.Edit();
        returns.FieldByName("W9Date").SetAsString("01/15/2024");
        returns.Post();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(window_->LastBalloon().Text, c.printed);
        form.close();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace f1098eft_windows_test
} // namespace formkit::testing
