// The W-2 window as a person uses it, over a year database the data module
// opened for client C001 (EIN 271234567, tax year 2024, kind of payer R,
// Compute FICA on, state CA with a taxable state id 123-4567-8 and the
// private-plan row "99" PP12345): the frame, a new return's start values,
// Jane typed with the keyboard and posted after F6, every refusal of the
// post with its message and nothing stored, the box 12 and box 14 rules,
// box 1 copied into box 16, the pseudo state's id, a third-party sick pay
// payer, Compute FICA for all employees, a locked file and Totals.
#include "tests/formkit/tax_child_fixture.h"
#include "tests/formkit/box_typing.h"

#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/description/form_description.h"
#include "formkit/window/tax_child_frame.h"
#include "formkit/window/tax_child_menus.h"
#include "forms/w2/w2_description.h"
#include "formkit/printing/print_window.h"
#include "formkit/window/tax_panel.h"
#include "formkit/window/tax_panel_editors.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "shell/hint_text.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kW2Client = "C001";
constexpr int kFormW2 = 27;
constexpr int64_t kDollar = 10000;

// What the employer differs in from test to test.
struct Employer {
    std::string taxYear = "2024";
    bool thirdPartySickPay = false;
    bool locked = false;
};

class W2WindowTest : public TaxChildTest {
protected:

    // The main window over the year database the data module opened,
    // client C001 active, and its W-2 window.
    TTaxChild& OpenW2() { return OpenW2(Employer{}); }
    TTaxChild& OpenW2(const Employer& employer) {
        const ClientStateId stateIds[] = {{"CA", "123-4567-8", true}, {"99", "PP12345", false}};
        StartWithClient("{00000000-0000-0000-0000-0000000000W2}", kW2Client,
                        [&employer](zod::TZODTable& client) {
                            client.FieldByName("Name1").SetAsString("C001 EMPLOYER INC");
                            client.FieldByName("TINType").SetAsString("EIN");
                            client.FieldByName("TIN").SetAsString("271234567");
                            client.FieldByName("TaxYear").SetAsString(employer.taxYear);
                            client.FieldByName("State").SetAsString("CA");
                            client.FieldByName("W2TypeOfEmployer").SetAsString("R");
                            client.FieldByName("W2ComputeFICA").SetAsBoolean(true);
                            client.FieldByName("W3ThirdPartySickPayPayer").SetAsBoolean(employer.thirdPartySickPay);
                            // The lock string has a "1" at each locked form's type.
                            if (employer.locked)
                                client.FieldByName("LockedForms").SetAsString(std::string(kFormW2, '0') + "1");
                        },
                        stateIds);
        TTaxChild* form = Open(kFormW2);
        if (form == nullptr) throw std::logic_error("no W-2 window");
        return *form;
    }

    void Click(std::string_view button) { QTest::mouseClick(&Button(button), Qt::LeftButton); }

    // Types `text` into the box of `field` from its start: an edit, a list
    // (walked to the item with the arrow keys) or a check box.
    static void Type(TTaxChild& form, std::string_view field, std::string_view text) { TypeIntoBox(form, field, text); }
    // The box of `field` leaves the focus, which writes what was typed.
    static void Leave(TTaxChild& form, std::string_view field) {
        if (QWidget* other = form.EditorOf(field == "TIN" ? "Control" : "TIN")) other->setFocus();
    }

    // An employee typed into a new return, without saving.
    static void TypeEmployee(TTaxChild& form, std::string_view tin, std::string_view first, std::string_view last,
                             std::string_view wages, std::string_view state = "CA") {
        Type(form, "TIN", tin);
        Type(form, "FirstName", first);
        Type(form, "LastName", last);
        Type(form, "Street", "1 MAIN ST");
        Type(form, "City", "SACRAMENTO");
        Type(form, "State", state);
        Type(form, "Zip", "95814");
        Type(form, "Wages", wages);
        Leave(form, "Wages");
    }

    static std::string Text(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }
    static int64_t Money(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsCurrency();
    }
    static bool Flag(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsBoolean();
    }
    static QString LabelText(TTaxChild& form, const char* name) {
        const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<none>");
    }

    static void Activate(TTaxChild& form) {
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
    }
    // One of the form's own items, chosen as its menu does once opened.
    static QAction* OwnItem(TTaxChild& form, const char* objectName) {
        form.FileMenuOpened();
        form.ToolsMenuOpened();
        for (QMenu* menu : {form.Menus().File, form.Menus().Tools})
            if (auto* item = menu->findChild<QAction*>(QString::fromLatin1(objectName))) return item;
        return nullptr;
    }

    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    int32_t StoredReturns(TTaxChild& form) {
        zod::TZODTable& table = form.ReturnTable();
        return table.Active() ? table.RecordCount() : 0;
    }
    std::string EmployeeMasterName(std::string_view tin) {
        zod::TZODTable& master = dm_->Employee();
        master.Refresh();
        for (master.First(); !master.Eof(); master.Next())
            if (master.FieldByName("TIN").AsString() == tin)
                return master.FieldByName("FirstName").AsString() + " " + master.FieldByName("LastName").AsString();
        return {};
    }
};

// The acceptance path: the frame, a new return's start values, the
// refusals on the way, box 1 into box 16, F6 and Jane posted as ID # 1.
TEST_F(W2WindowTest, JaneIsRefusedUntilNamedThenF6ComputesHerFicaAndSheIsIdOne) {
    TTaxChild& form = OpenW2();
    platform::TDataSet& returns = form.GetDataSet();
    // The frame.
    EXPECT_EQ(LabelText(form, "lbFormType"), QStringLiteral("2024 - Form W-2"));
    EXPECT_EQ(LabelText(form, "lbPayerFederalId"), QStringLiteral("27-1234567 ( 941 )"));
    EXPECT_EQ(LabelText(form, "lbRecNo"), QStringLiteral("File is empty"));
    for (const char* check : {"chVoid", "chPrinted", "chMag", "chSummary"})
        EXPECT_NE(form.findChild<QAbstractButton*>(QString::fromLatin1(check)), nullptr) << check;
    EXPECT_EQ(form.findChild<QAbstractButton*>(QStringLiteral("chSummary"))->text(), QStringLiteral("&W-3"));
    EXPECT_EQ(form.findChild<QAbstractButton*>(QStringLiteral("chCorrectedG")), nullptr);

    // A new return.
    Click("sbNewRecipient");
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_TRUE(Flag(form, "Summary"));
    EXPECT_TRUE(Flag(form, "Mag"));
    EXPECT_EQ(Text(form, "TINType"), "SSN");
    EXPECT_EQ(Text(form, "State1"), "CA");
    EXPECT_EQ(Text(form, "PayerState1Number"), "123-4567-8");
    EXPECT_EQ(Text(form, "Local1Type"), "D");
    EXPECT_EQ(Text(form, "Local2Type"), "D");
    EXPECT_FALSE(Flag(form, "ThirdPartySickPay"));

    // The names and the street are required, in this order.
    Type(form, "TIN", "412345678");
    ExpectError("Field \"First name\" requires input.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    Type(form, "FirstName", "JANE");
    ExpectError("Field \"Last name\" requires input.");
    Click("sbOK");
    Type(form, "LastName", "DOE");
    ExpectError("Field \"Street Address\" requires input.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(StoredReturns(form), 0);
    EXPECT_NO_THROW(dialogs_.Verify());

    // Box 1 goes into box 16 of the only state line.
    TypeEmployee(form, "412345678", "JANE", "DOE", "50000.00");
    EXPECT_EQ(Money(form, "Wages"), 50000 * kDollar);
    EXPECT_EQ(Money(form, "State1Wages"), 50000 * kDollar);

    // F6 computes boxes 3 to 6.
    Activate(form);
    QAction* f6 = OwnItem(form, "muMainFileComputeFICA");
    ASSERT_NE(f6, nullptr);
    EXPECT_EQ(f6->shortcut(), QKeySequence(Qt::Key_F6));
    ASSERT_TRUE(f6->isEnabled());
    f6->trigger();
    EXPECT_EQ(Money(form, "SSWages"), 50000 * kDollar);
    EXPECT_EQ(Money(form, "SSTax"), 3100 * kDollar);
    EXPECT_EQ(Money(form, "MDWages"), 50000 * kDollar);
    EXPECT_EQ(Money(form, "MDTax"), 725 * kDollar);

    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.FieldByName("Counter").AsInteger(), 1);
    EXPECT_EQ(LabelText(form, "lbRecNo"), QStringLiteral("ID # 1"));
    EXPECT_EQ(EmployeeMasterName("412345678"), "JANE DOE");
    EXPECT_NO_THROW(dialogs_.Verify());
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kFormW2), "W2WindowJane");
}

TEST_F(W2WindowTest, APriorYearClientShowsItsYearOnYellow) {
    TTaxChild& form = OpenW2({.taxYear = "2023"});
    EXPECT_EQ(LabelText(form, "lbFormType"), QStringLiteral("2023 - Form W-2"));
    const auto* box = form.findChild<QLabel*>(QStringLiteral("lbFormType"))->parentWidget();
    EXPECT_EQ(shell::Hint(*box), "Prior year reporting is active");
}

// Box 12: duplicate codes refuse the post with nothing stored; a zero
// amount empties its code and a cleared code zeroes its amount.
TEST_F(W2WindowTest, Box12RefusesDuplicateCodesAndKeepsCodesAndAmountsTogether) {
    TTaxChild& form = OpenW2();
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    TypeEmployee(form, "412345678", "JANE", "DOE", "50000.00");
    Type(form, "B12Code1", "D");
    Type(form, "B12Amt1", "1000.00");
    Leave(form, "B12Amt1");
    // Code D without the RET box reminds of the retirement plan; RET
    // ticked hides the reminder.
    EXPECT_TRUE(window_->LastBalloon().Shown);
    EXPECT_EQ(window_->LastBalloon().Title, "Employer Maintained Retirement Plan");
    EXPECT_EQ(window_->LastBalloon().Text, "Remember to check the \"Retirement Plan (RET)\" box");
    Type(form, "RetirementPlan", "True");
    EXPECT_FALSE(window_->LastBalloon().Shown);
    Type(form, "B12Code3", "D");
    Type(form, "B12Amt3", "500.00");
    Leave(form, "B12Amt3");
    dialogs_.ExpectMessageBox("Duplicate amount codes in box 12 are unacceptable.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    Activate(form);
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("B12Code1"));
    EXPECT_EQ(StoredReturns(form), 0);
    EXPECT_NO_THROW(dialogs_.Verify());

    // A zero amount empties its code.
    Type(form, "B12Amt3", "0");
    Leave(form, "B12Amt3");
    EXPECT_EQ(platform::TrimStr(Text(form, "B12Code3")), "");
    // A code cleared zeroes its amount.
    Type(form, "B12Code2", "AA");
    Type(form, "B12Amt2", "300.00");
    Leave(form, "B12Amt2");
    EXPECT_EQ(Money(form, "B12Amt2"), 300 * kDollar);
    Type(form, "B12Code2", " ");
    Leave(form, "B12Code2");
    EXPECT_EQ(Money(form, "B12Amt2"), 0);
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(StoredReturns(form), 1);
    // The code lists take no typing.
    auto* list = qobject_cast<QComboBox*>(form.EditorOf("B12Code1"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
}

// Box 1 copied into box 16 marks box 16 yellow until the return is posted;
// F6 leaves the focus in box 3, where the computed wages stand.
TEST_F(W2WindowTest, Box1CopiedIntoBox16MarksItYellowAndF6LeavesTheFocusInBox3) {
    TTaxChild& form = OpenW2();
    Activate(form);
    Click("sbNewRecipient");
    const auto* box16 = form.findChild<TTaxPanel*>(QStringLiteral("bxState1Wages"));
    const auto* box16Line2 = form.findChild<TTaxPanel*>(QStringLiteral("bxState2Wages"));
    ASSERT_NE(box16, nullptr);
    ASSERT_NE(box16Line2, nullptr);
    const int white = box16->property("boxColor").toInt();
    EXPECT_EQ(box16->Color(), white);
    TypeEmployee(form, "412345678", "JANE", "DOE", "50000.00");
    EXPECT_EQ(Money(form, "State1Wages"), 50000 * kDollar);
    constexpr int kYellow = 0x00FFFF; // blue, green, red
    EXPECT_EQ(box16->Color(), kYellow);
    EXPECT_EQ(form.EditorOf("State1Wages")->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(box16Line2->Color(), white);
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kFormW2), "W2WindowBox16Copied");

    QAction* f6 = OwnItem(form, "muMainFileComputeFICA");
    ASSERT_NE(f6, nullptr);
    f6->trigger();
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("SSWages"));
    EXPECT_EQ(Money(form, "SSWages"), 50000 * kDollar);

    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(box16->Color(), white);
    EXPECT_NE(form.EditorOf("State1Wages")->palette().color(QPalette::Base), QColor(255, 255, 0));
}

// The state lines read as the paper form; the locality boxes of Indiana
// and Ohio tell how their localities are written and open their lists of
// codes on a double click, the locality types send
// to their codes with F1 as box 12's lists do, and box 12's lists drop down
// half their codes at once.
TEST_F(W2WindowTest, TheStateLinesAndBox12ListsTellWhatTheyHold) {
    TTaxChild& form = OpenW2();
    program_.InstalledProgram = true; // the help opens
    Activate(form);
    struct CaptionCase {
        const char* box;
        std::string caption;
    };
    for (const CaptionCase& c : std::initializer_list<CaptionCase>{
             {"bxState1", "15 ST #1"},
             {"bxPayerState1Number", "Employer's State ID"},
             {"bxState1Wages", "16 State wages, tips, etc."},
             {"bxState1Tax", "17 State income tax"},
             {"bxLocal1Wages", "18 Local wages, tips, etc."},
             {"bxLocal1Tax", "19 Local income tax"},
             {"bxLocal1", "20 Locality name"},
             {"bxState2", "15 ST #2"},
             {"bxState2Wages", "16 State wages, tips, etc."},
         }) {
        const auto* panel = form.findChild<TTaxPanel*>(QString::fromLatin1(c.box));
        ASSERT_NE(panel, nullptr) << c.box;
        EXPECT_EQ(panel->Caption(), c.caption) << c.box;
    }

    Click("sbNewRecipient");
    form.GetDataSet().FieldByName("State1").SetAsString("IN");
    Type(form, "State2", "OH");
    Leave(form, "State2");
    const auto hintOver = [&form](std::string_view locality) {
        QWidget* edit = form.EditorOf(locality);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(edit, &enter);
        return shell::Hint(*edit);
    };
    EXPECT_EQ(hintOver("Local1"), "Indiana Locality (abbreviate):\nAppend the 2-digit county code, e.g. BARTH03\n\n"
                                  "Double-click for list.|");
    EXPECT_EQ(hintOver("Local2"), "Ohio Locality (abbreviate):\nAppend the 4-digit SD# , e.g. FFD2301\n\n"
                                  "Double-click for list.|");
    // A double click opens the state's list of locality codes.
    launcher_.Clear();
    QTest::mouseDClick(form.EditorOf("Local2"), Qt::LeftButton);
    EXPECT_EQ(launcher_.Requests(),
              std::vector<std::string>{"OpenUrl(https://www.quillory.example/docs/OhioSchoolDistrictCodes.pdf)"});
    form.GetDataSet().FieldByName("State1").SetAsString("CA");
    EXPECT_EQ(hintOver("Local1"), "");
    launcher_.Clear();
    QTest::mouseDClick(form.EditorOf("Local1"), Qt::LeftButton);
    EXPECT_TRUE(launcher_.Requests().empty());

    // A locality type list: its status line, and F1 for its codes.
    form.EditorOf("Local1Type")->setFocus();
    EXPECT_EQ(window_->MessagesPane().text(), QStringLiteral("Depress F1 for codes"));
    help_.Clear();
    QTest::keyClick(form.EditorOf("Local1Type"), Qt::Key_F1);
    ASSERT_EQ(help_.Requests().size(), 1U);
    EXPECT_NE(help_.Requests().back().find("|2720)"), std::string::npos) << help_.Requests().back();
    form.EditorOf("Local1")->setFocus();
    EXPECT_EQ(window_->MessagesPane().text(), QStringLiteral(""));

    // Box 12: F1 for its codes; 16 of the 31 rows shown at once.
    QTest::keyClick(form.EditorOf("B12Code1"), Qt::Key_F1);
    ASSERT_EQ(help_.Requests().size(), 2U);
    EXPECT_NE(help_.Requests().back().find("|2712)"), std::string::npos) << help_.Requests().back();
    for (const char* slot : {"B12Code1", "B12Code2", "B12Code3", "B12Code4"}) {
        auto* list = qobject_cast<QComboBox*>(form.EditorOf(slot));
        ASSERT_NE(list, nullptr) << slot;
        EXPECT_EQ(list->count(), 31) << slot;
        EXPECT_EQ(list->maxVisibleItems(), 16) << slot;
    }
    // Box 11 shows its sum without a dollar sign.
    form.GetDataSet().FieldByName("Nonqual").SetAsCurrency(12345000);
    EXPECT_EQ(LabelText(form, "lbNQPlans"), QStringLiteral("1,234.50"));
}

// Leaving the second state line's state empty sends the focus back to the
// SSN; the first line's does not.
TEST_F(W2WindowTest, LeavingAnEmptySecondStateGoesBackToTheSsn) {
    TTaxChild& form = OpenW2();
    Activate(form);
    Click("sbNewRecipient");
    form.GetDataSet().FieldByName("State1").SetAsString("");
    form.EditorOf("State1")->setFocus();
    form.EditorOf("State1Tax")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("State1Tax"));
    form.EditorOf("State2")->setFocus();
    form.EditorOf("State2Tax")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("TIN"));
    // A second state leaves the focus where it went.
    Type(form, "State2", "NV");
    form.EditorOf("State2Tax")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("State2Tax"));
}

// The state line is typed as it reads on screen: after the state, Tab
// goes to box 16's wages left of box 17's tax, then to box 18's local
// wages left of box 19's tax, then to box 20's locality; each amount lands
// in the box it was typed into.
TEST_F(W2WindowTest, TheStateLineTakesWagesThenTaxAsTheyReadOnScreen) {
    program_.PrefImpliedDecimal = false;
    TTaxChild& form = OpenW2();
    Activate(form);
    Click("sbNewRecipient");
    QCoreApplication::processEvents();
    QWidget* state = form.EditorOf("State1");
    ASSERT_NE(state, nullptr);
    state->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    const auto typeThenTab = [](std::string_view text) {
        QTest::keyClicks(QApplication::focusWidget(), platform::ui::ToQString(std::string(text)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    if (auto* combo = qobject_cast<QComboBox*>(state)) combo->lineEdit()->selectAll();
    typeThenTab("CA");
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("State1Wages"));
    typeThenTab("50000");
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("State1Tax"));
    typeThenTab("2500");
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("Local1Wages"));
    typeThenTab("30000");
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("Local1Tax"));
    typeThenTab("300");
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("Local1"));
    typeThenTab("SACTO");
    EXPECT_EQ(Money(form, "State1Wages"), 50000 * kDollar);
    EXPECT_EQ(Money(form, "State1Tax"), 2500 * kDollar);
    EXPECT_EQ(Money(form, "Local1Wages"), 30000 * kDollar);
    EXPECT_EQ(Money(form, "Local1Tax"), 300 * kDollar);
    EXPECT_EQ(platform::TrimStr(Text(form, "Local1")), "SACTO");
    shell::testing::ExpectWindowLooksRight(form, "w2_state_line_typed");
    form.GetDataSet().Cancel();
}

// New Jersey fills the empty box 14 lines; the private plan's pseudo state
// shows its plan number behind its prefix; clearing a state line clears
// its amounts.
TEST_F(W2WindowTest, NewJerseyDefaultsThePrivatePlanIdAndAClearedStateLine) {
    TTaxChild& form = OpenW2();
    Click("sbNewRecipient");
    Type(form, "B14Line1", "SDI 12");
    TypeEmployee(form, "412345678", "JANE", "DOE", "1000.00", "NJ");
    EXPECT_EQ(Text(form, "B14Line1"), "SDI 12");
    EXPECT_EQ(Text(form, "B14Line2"), "DI ");
    EXPECT_EQ(Text(form, "B14Line3"), "PP# ");
    EXPECT_EQ(Text(form, "B14Line4"), "");

    Type(form, "State2", "99");
    Leave(form, "State2");
    EXPECT_EQ(Text(form, "PayerState2Number"), "FLI PP# PP12345");

    Type(form, "State1Tax", "25.00");
    Type(form, "Local1", "SAC");
    Type(form, "Local1Wages", "1000.00");
    Leave(form, "Local1Wages");
    form.GetDataSet().FieldByName("State1").SetAsString("");
    EXPECT_EQ(Money(form, "State1Wages"), 0);
    EXPECT_EQ(Money(form, "State1Tax"), 0);
    EXPECT_EQ(Text(form, "Local1"), "");
    EXPECT_EQ(Money(form, "Local1Wages"), 0);
    EXPECT_EQ(Text(form, "Local1Type"), "D");
}

// A state outside the list is refused on a state line: a beep, the text
// emptied and the list dropped down; nothing is stored.
TEST_F(W2WindowTest, AStateOutsideTheListIsRefused) {
    TTaxChild& form = OpenW2();
    Click("sbNewRecipient");
    auto* combo = dynamic_cast<TStateCombo*>(form.EditorOf("State1"));
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    combo->lineEdit()->selectAll();
    const std::size_t beeps = dialogs_.Beeps().size();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("ZZ"));
    Leave(form, "State1");
    EXPECT_EQ(dialogs_.Beeps().size(), beeps + 1);
    EXPECT_EQ(combo->Text(), "");
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    EXPECT_EQ(StoredReturns(form), 0);
}

// A foreign address keeps its city and takes its province, postal code
// and country in boxes of their own; the domestic state and ZIP step
// aside.
TEST_F(W2WindowTest, AForeignAddressKeepsItsCityBesideProvincePostalCodeAndCountry) {
    TTaxChild& form = OpenW2();
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    Type(form, "TIN", "412345678");
    Type(form, "FirstName", "JANE");
    Type(form, "LastName", "DOE");
    Type(form, "Street", "1 KING ST");
    Type(form, "Foreign", "True");
    EXPECT_FALSE(form.EditorOf("State")->parentWidget()->isVisible());
    EXPECT_FALSE(form.EditorOf("Zip")->parentWidget()->isVisible());
    Type(form, "City", "TORONTO");
    Type(form, "ForeignState", "ONTARIO");
    Type(form, "ForeignPostalCode", "M5H 2N2");
    Type(form, "CountryCode", "CA");
    Leave(form, "CountryCode");
    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(Text(form, "City"), "TORONTO");
    EXPECT_EQ(Text(form, "ForeignState"), "ONTARIO");
    EXPECT_EQ(Text(form, "ForeignPostalCode"), "M5H 2N2");
    EXPECT_EQ(Text(form, "CountryCode"), "CA");
    EXPECT_TRUE(Flag(form, "Foreign"));
}

// A third-party sick pay payer's returns start marked and post without
// the employee's name and street.
TEST_F(W2WindowTest, AThirdPartySickPayPayerPostsWithoutNames) {
    TTaxChild& form = OpenW2({.thirdPartySickPay = true});
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    EXPECT_TRUE(Flag(form, "ThirdPartySickPay"));
    Type(form, "TIN", "412345678");
    Type(form, "Wages", "100.00");
    Leave(form, "Wages");
    // Box 11 shows its two stored parts added up whole.
    returns.FieldByName("Nonqual").SetAsCurrency(10002500);
    returns.FieldByName("NonqualNot457").SetAsCurrency(20005000);
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(StoredReturns(form), 1);
    EXPECT_EQ(Text(form, "NQPlans"), "3,000.75");
}

// A locked file computes nothing and says so in the balloon.
TEST_F(W2WindowTest, ALockedFileRefusesComputeFica) {
    TTaxChild& form = OpenW2({.locked = true});
    Activate(form);
    QAction* f6 = OwnItem(form, "muMainFileComputeFICA");
    ASSERT_NE(f6, nullptr);
    f6->trigger();
    EXPECT_EQ(window_->LastBalloon().Title, "Compute FICA");
    EXPECT_EQ(window_->LastBalloon().Text, "File is locked and cannot be altered");
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
}

// Compute FICA for all employees: asked first, one run over the non-void
// returns, the balloon at the end.
TEST_F(W2WindowTest, ComputeFicaForAllAsksFirstAndLeavesVoidReturnsUntouched) {
    TTaxChild& form = OpenW2();
    platform::TDataSet& returns = form.GetDataSet();
    for (const auto& [tin, first, last, wages, state] :
         {std::tuple{"412345678", "JANE", "DOE", "50000.00", "CA"},
          std::tuple{"512345679", "JOHN", "ROE", "1234.50", "NV"},
          std::tuple{"612345670", "VOID", "RETURN", "9999.00", "CA"}}) {
        Click("sbNewRecipient");
        TypeEmployee(form, tin, first, last, wages, state);
        Click("sbOK");
        ASSERT_EQ(returns.State(), platform::dsBrowse) << first;
    }
    form.EditorOf("Control")->setFocus(); // (an edit from the SSN box warns)
    returns.Edit();
    returns.FieldByName("Void").SetAsBoolean(true);
    returns.Post();

    Activate(form);
    QAction* all = OwnItem(form, "muMainToolsComputeFICA");
    ASSERT_NE(all, nullptr);
    ASSERT_TRUE(all->isEnabled());
    dialogs_.ExpectMessageBox(
        "IMPORTANT:\r\n\r\nYou are requesting Quillory to compute FICA Wages and Withholding for each employee in this "
        "employer's file (process cannot be reversed).\r\n\r\nOkay to proceed?",
        "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    all->trigger();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(window_->LastBalloon().Text, "FICA wages and withholding successfully computed");
    zod::TZODTable& table = form.ReturnTable();
    table.First();
    EXPECT_EQ(table.FieldByName("SSTax").AsCurrency(), 3100 * kDollar);
    table.Next();
    EXPECT_EQ(table.FieldByName("MDWages").AsCurrency(), 12345000);
    table.Next();
    EXPECT_EQ(table.FieldByName("SSWages").AsCurrency(), 0); // the void return is untouched
}

// Totals over Jane, John and a void return: two forms, the hash of their
// SSNs, the sums in the boxes (box 14 read as numbers, box 12 by slot) on a
// record that is never posted.
TEST_F(W2WindowTest, TotalsShowsTheNonVoidReturnsSumsOnARecordNeverPosted) {
    TTaxChild& form = OpenW2();
    platform::TDataSet& returns = form.GetDataSet();
    for (const auto& [tin, first, last, wages, state] :
         {std::tuple{"412345678", "JANE", "DOE", "50000.00", "CA"},
          std::tuple{"512345679", "JOHN", "ROE", "1234.50", "NV"},
          std::tuple{"612345670", "VOID", "RETURN", "9999.00", "CA"}}) {
        Click("sbNewRecipient");
        TypeEmployee(form, tin, first, last, wages, state);
        if (std::string_view(first) == "JANE") {
            Type(form, "B12Code1", "D");
            Type(form, "B12Amt1", "1000.00");
            Type(form, "B12Code2", "AA");
            Type(form, "B12Amt2", "500.00");
            Type(form, "B14Line1", "SDI 123.45");
        }
        if (std::string_view(first) == "JOHN") Type(form, "B14Line1", "(50.00)");
        Leave(form, "B14Line1");
        Click("sbOK");
        ASSERT_EQ(returns.State(), platform::dsBrowse) << first;
    }
    form.EditorOf("Control")->setFocus();
    returns.Edit();
    returns.FieldByName("Void").SetAsBoolean(true);
    returns.Post();

    dialogs_.ExpectMessageBox("Total forms tallied = 2\r\rHash of TIN: 924691357\r\rReview totals in each "
                              "box before clicking OK.",
                              "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    struct Seen {
        bool shown = false;
        int64_t box1 = -1, slotA = -1, slotB = -1, box16 = -1;
        std::string box14, state1;
        int32_t stored = -1;
    } seen;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* print = dynamic_cast<TPrintWindow*>(modal);
        ASSERT_NE(print, nullptr) << "the screen print was expected";
        seen.shown = true;
        seen.box1 = Money(form, "Wages");
        seen.slotA = Money(form, "B12Amt1");
        seen.slotB = Money(form, "B12Amt2");
        seen.box16 = Money(form, "State1Wages");
        seen.box14 = Text(form, "B14Line1");
        seen.state1 = Text(form, "State1");
        seen.stored = StoredReturns(form);
        shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kFormW2), "W2WindowTotals");
        print->CancelButton().click();
    });
    QTest::mouseClick(&Button("sbTotals"), Qt::LeftButton);
    EXPECT_NO_THROW(dialogs_.Verify());
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.box1, 51234 * kDollar + 5000);
    EXPECT_EQ(seen.slotA, 1000 * kDollar);
    EXPECT_EQ(seen.slotB, 500 * kDollar);
    EXPECT_EQ(seen.box16, 51234 * kDollar + 5000);
    EXPECT_EQ(seen.box14, "$173.45");
    EXPECT_EQ(seen.state1, "");
    EXPECT_EQ(seen.stored, 3);
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(StoredReturns(form), 3);
}

// How wide a text a line edit shows whole: its contents less the text
// margins and the edit's own margin of 2 pixels each side.
int ShownWidth(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).marginsRemoved(edit.textMargins());
    return contents.width() - 2 * 2;
}

// Each box 14 line shows the whole of what it holds (16 characters): "UNION
// DUES 480" typed into line A reads as typed, not as "ION DUES 480".
TEST_F(W2WindowTest, Box14LinesShowTheWholeOfWhatIsTyped) {
    TTaxChild& form = OpenW2();
    Activate(form);
    Click("sbNewRecipient");
    Type(form, "B14Line1", "UNION DUES 480");
    Leave(form, "B14Line1");
    EXPECT_EQ(platform::TrimStr(Text(form, "B14Line1")), "UNION DUES 480");
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kFormW2), "w2_box14_lines");
    for (const char* line : {"B14Line1", "B14Line2", "B14Line3", "B14Line4"}) {
        const auto* edit = qobject_cast<const QLineEdit*>(form.EditorOf(line));
        ASSERT_NE(edit, nullptr) << line;
        for (const char* text : {"UNION DUES 480", "NY SDI  12345.67", "HEALTH INS 12345"})
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(QString::fromLatin1(text)), ShownWidth(*edit))
                << line << ": " << text;
    }
    form.GetDataSet().Cancel();
}

// The yellow of box 16 copied from box 1 goes with the save also when the
// return is saved (F8) from box 16 itself, which has the focus colours on:
// the box gets its own white back once the focus leaves it.
TEST_F(W2WindowTest, Box16LosesItsYellowWhenSavedFromBox16) {
    TTaxChild& form = OpenW2();
    Activate(form);
    Click("sbNewRecipient");
    TypeEmployee(form, "412345678", "JANE", "DOE", "50000.00");
    QWidget* box16 = form.EditorOf("State1Wages");
    ASSERT_NE(box16, nullptr);
    const QColor yellow(255, 255, 0);
    ASSERT_EQ(box16->palette().color(QPalette::Base), yellow);
    QTest::mouseClick(box16, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), box16);
    // The focus colours are over the yellow while the box has the focus.
    EXPECT_NE(box16->palette().color(QPalette::Base), yellow);
    QTest::keyClick(box16, Qt::Key_F8);
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(StoredReturns(form), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    form.EditorOf("TIN")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), box16);
    EXPECT_NE(box16->palette().color(QPalette::Base), yellow);
    const auto* panel = form.findChild<TTaxPanel*>(QStringLiteral("bxState1Wages"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Color(), panel->property("boxColor").toInt());
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kFormW2), "w2_box16_saved");
}

// The foreign address's province, postal code and country are passed by
// Tab while the address is domestic, and take their turn once Foreign is
// ticked.
TEST_F(W2WindowTest, TabPassesTheForeignBoxesUntilTheAddressIsForeign) {
    TTaxChild& form = OpenW2();
    Activate(form);
    Click("sbNewRecipient");
    QCoreApplication::processEvents();
    const auto tabFromBox12c = [&form] {
        QWidget* amount = form.EditorOf("B12Amt3");
        amount->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(amount, Qt::Key_Tab);
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    };
    EXPECT_EQ(tabFromBox12c(), form.EditorOf("Email"));
    Type(form, "Foreign", "True");
    EXPECT_EQ(tabFromBox12c(), form.EditorOf("ForeignState"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("ForeignPostalCode"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("CountryCode"));
    Type(form, "Foreign", "False");
    EXPECT_EQ(tabFromBox12c(), form.EditorOf("Email"));
    form.GetDataSet().Cancel();
}

// A click on a state line's ID box says that the employer's state IDs are
// kept with the filer before Edit Filer opens on them; No opens nothing.
// An ID entered there shows at once on the return being typed, before it
// is saved.
TEST_F(W2WindowTest, TheStateIdBoxSaysWhereTheIdIsKeptAndShowsOneEnteredThereAtOnce) {
    TTaxChild& form = OpenW2();
    Activate(form);
    Click("sbNewRecipient");
    TypeEmployee(form, "412345678", "JANE", "DOE", "50000.00");
    // The employer has no Ohio ID yet.
    QWidget* state = form.EditorOf("State1");
    ASSERT_NE(state, nullptr);
    state->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (auto* combo = qobject_cast<QComboBox*>(state)) combo->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("OH"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(platform::TrimStr(Text(form, "State1")), "OH");
    EXPECT_EQ(platform::TrimStr(Text(form, "PayerState1Number")), "");
    auto* idBox = form.findChild<QLabel*>(QStringLiteral("lbPayerState1Number"));
    ASSERT_NE(idBox, nullptr);
    const std::string question = std::string(kFrameStateIdQuestion);

    const int edits = clientEdits_;
    dialogs_.ExpectMessageBox(question, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
    QTest::mouseClick(idBox, Qt::LeftButton);
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(clientEdits_, edits);

    // The clerk enters Ohio's ID on the filer's State ID tab.
    editClient_ = [this] {
        zod::TZODTable& csid = dm_->Csid();
        csid.Insert();
        csid.FieldByName("ClientID").SetAsString(kW2Client);
        csid.FieldByName("State").SetAsString("OH");
        csid.FieldByName("StateID").SetAsString("51-778899");
        csid.FieldByName("StateIndicator").SetAsBoolean(true);
        csid.Post();
    };
    dialogs_.ExpectMessageBox(question, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    QTest::mouseClick(idBox, Qt::LeftButton);
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(clientEdits_, edits + 1);
    ASSERT_EQ(form.GetDataSet().State(), platform::dsInsert);
    EXPECT_EQ(platform::TrimStr(Text(form, "PayerState1Number")), "51-778899");
    EXPECT_EQ(idBox->text().trimmed(), QStringLiteral("51-778899"));
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kFormW2), "w2_state_id_entered");
    form.GetDataSet().Cancel();
}

} // namespace
} // namespace formkit::testing
