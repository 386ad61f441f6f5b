// The 1099-B, 1099-DIV, 1099-INT and 1099-OID windows driven as a person
// does: each chosen from the Forms menu and a return typed box by box and
// saved with OK; the 1099-B's exclusive check boxes clicked in turn, its
// Form 8949 code's texts and its two-digit years from 1950; a 1099-DIV return refused for a detail above its
// total (the message scripted) and saved once mended; the client's RTN on
// the 1099-INT; the upper-case texts of the 1099-INT and 1099-OID; Locate
// in each window, its Edit button focusing the form's first box; a click on
// the 1099-INT RTN asking for the client's editor; the B-notices pane of
// each window enabled only while returns are browsed; a saved order the
// table lacks opening in the natural order. Pictures of each window and
// each Locate dialog are kept.
#include "platform/datetime/date_time.h"
#include "platform/widgets/qt_text.h"
#include "formkit/window/locate_return_dialog.h"
#include "formkit/window/tax_child_frame.h"
#include "formkit/window/tax_panel_editors.h"
#include "platform/settings/reg_ini_file.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QTableView>
#include <QTest>

#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kFormDiv = 2;
constexpr int kFormInt = 3;
constexpr int kFormOid = 5;
constexpr int kFormB = 8;

class InvestmentWindowsTest : public TaxChildTest {
protected:
    TTaxChild& Choose(int formType) {
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("the window did not open");
        QApplication::processEvents();
        return *form;
    }
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A new return with the recipient of a complete domestic return.
    void NewRecipient(TTaxChild& form) {
        Click("sbNewRecipient");
        TypeIntoBox(form, "TIN", "412345678");
        TypeIntoBox(form, "Name1", "JANE DOE");
        TypeIntoBox(form, "Street", "1 MAIN ST");
        TypeIntoBox(form, "City", "ALBANY");
        TypeIntoBox(form, "State", "NY");
        TypeIntoBox(form, "Zip", "12207");
    }
    static std::string Stored(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }
};

TEST_F(InvestmentWindowsTest, TheBrokerWindowsCheckBoxesExcludeTheirPartners) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormB);
    NewRecipient(form);
    const auto check = [&form](std::string_view field) {
        auto* box = qobject_cast<QCheckBox*>(form.EditorOf(field));
        if (box == nullptr) throw std::logic_error("no check box " + std::string(field));
        return box;
    };
    const std::vector<std::string_view> watched = {"ShortTerm", "LongTerm", "Ordinary", "Collectibles",
                                                   "QOF",       "Gp",       "Gplc"};
    const auto states = [&] {
        std::string shown;
        for (std::string_view field : watched) shown += check(field)->isChecked() ? 'X' : '.';
        return shown;
    };
    const struct {
        const char* click;
        const char* after; // ShortTerm LongTerm Ordinary Collectibles QOF Gp Gplc
    } clicks[] = {
        {"ShortTerm", "X......"},    {"LongTerm", ".X....."},  {"Ordinary", ".XX...."},
        {"ShortTerm", "X.X...."},    {"ShortTerm", "..X...."}, {"Collectibles", "..XX..."},
        {"QOF", "..X.X.."},          {"Gplc", "..X.X.X"},      {"Gp", "..X.XX."},
        {"Gp", "..X.X.."},           {"Gplc", "..X.X.X"},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.click);
        QTest::mouseClick(check(c.click), Qt::LeftButton);
        EXPECT_EQ(states(), c.after);
    }

    // The Form 8949 code's texts; a loss in box 8 as typed.
    TypeIntoBox(form, "CB8949", "E");
    TypeIntoBox(form, "Description", "100 sh xyz corp");
    TypeIntoBox(form, "Profit", "-25.00");
    // Two-digit years from 1950.
    TypeIntoBox(form, "Acquisition", "01/15/50");
    TypeIntoBox(form, "Disposition", "02/01/24");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(Stored(form, "CB8949"), "E");
    EXPECT_EQ(Stored(form, "Description"), "100 SH XYZ CORP");
    EXPECT_EQ(form.GetDataSet().FieldByName("Profit").AsCurrency(), -250000);
    EXPECT_EQ(form.GetDataSet().FieldByName("Acquisition").AsDateTime(), platform::EncodeDate(1950, 1, 15));
    EXPECT_EQ(form.GetDataSet().FieldByName("Disposition").AsDateTime(), platform::EncodeDate(2024, 2, 1));
    const std::vector<std::string> texts = {Stored(form, "CB8949A"), Stored(form, "CB8949B"),
                                            Stored(form, "CB8949C")};
    EXPECT_EQ(texts, (std::vector<std::string>{"E", "LONG-TERM", "NOT REPORTED TO IRS"}));
    EXPECT_EQ(states(), "..X.X.X");
    shell::testing::ExpectWindowLooksRight(form, "investment_1099b_return");
}

TEST_F(InvestmentWindowsTest, ADividendReturnWithADetailAboveItsTotalIsRefusedThenSaved) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormDiv);
    NewRecipient(form);
    TypeIntoBox(form, "Ordinary", "100.00");
    TypeIntoBox(form, "QualifiedDividends", "100.01");
    TypeIntoBox(form, "Capital", "100.00");
    TypeIntoBox(form, "S1250", "60.00");
    TypeIntoBox(form, "S1202", "60.00");
    dialogs_.ExpectMessageBox("\"Qualified dividends\" must not exceed \"Total ordinary dividends\".", "Error",
                              DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    Click("sbOK");
    EXPECT_EQ(form.GetDataSet().RecordCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("QualifiedDividends"));
    shell::testing::ExpectWindowLooksRight(form, "investment_1099div_refused");

    TypeIntoBox(form, "QualifiedDividends", "100.00");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(form.GetDataSet().FieldByName("QualifiedDividends").AsCurrency(), 1000000);
}

TEST_F(InvestmentWindowsTest, TheInterestWindowShowsTheClientsRtnAndUpperCasesItsCodes) {
    Start();
    OpenStateLists();
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("RTN").SetAsString("021000021");
    client.Post();
    TTaxChild& form = Choose(kFormInt);
    NewRecipient(form);
    auto* rtn = form.findChild<QLabel*>(QStringLiteral("lbClientRTN"));
    ASSERT_NE(rtn, nullptr);
    EXPECT_EQ(platform::ui::FromQString(rtn->text()), "021000021");
    TypeIntoBox(form, "InterestIncome", "12.50");
    TypeIntoBox(form, "ForeignCountry", "fr");
    TypeIntoBox(form, "CUSIP", "abc123");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(Stored(form, "ForeignCountry"), "FR");
    EXPECT_EQ(Stored(form, "CUSIP"), "ABC123");
    shell::testing::ExpectWindowLooksRight(form, "investment_1099int_return");
}

TEST_F(InvestmentWindowsTest, TheDiscountWindowsDescriptionIsUpperCase) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormOid);
    NewRecipient(form);
    TypeIntoBox(form, "Original", "40.00");
    TypeIntoBox(form, "OriginalUS", "-3.00");
    TypeIntoBox(form, "Description1", "zero coupon bond due 2030");
    TypeIntoBox(form, "Description3", "series b");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(Stored(form, "Description1"), "ZERO COUPON BOND DUE 2030");
    EXPECT_EQ(Stored(form, "Description3"), "SERIES B");
    shell::testing::ExpectWindowLooksRight(form, "investment_1099oid_return");
}

TEST_F(InvestmentWindowsTest, LocateListsEachWindowsReturnsAndEditsTheFirstBox) {
    const struct {
        int form;
        const char* firstBox;
    } cases[] = {{kFormB, "CB8949"}, {kFormDiv, "Ordinary"}, {kFormInt, "InterestIncome"}, {kFormOid, "Original"}};
    Start();
    OpenStateLists();
    for (const auto& c : cases) {
        TTaxChild& form = Choose(c.form);
        const std::string name(form.Description().className);
        SCOPED_TRACE(name);
        for (const char* recipient : {"ALPHA", "BRAVO"}) AddReturn(form, recipient);
        form.GetDataSet().First();
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            answered = true;
            auto* dialog = dynamic_cast<TLocateReturnDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << "the locate dialog was expected";
            QAbstractItemModel& model = *dialog->Grid().model();
            EXPECT_EQ(model.columnCount(), 11);
            EXPECT_EQ(model.rowCount(), 2);
            EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Recipient's Name"));
            EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("CFSP"));
            shell::testing::ExpectWindowLooksRight(*dialog, "investment_locate_" + name);
            QTest::mouseClick(&dialog->EditButton(), Qt::LeftButton);
        });
        QWidget* nameBox = form.EditorOf("Name1");
        nameBox->setFocus();
        QTest::keyClick(nameBox, Qt::Key_F5);
        EXPECT_TRUE(answered);
        EXPECT_EQ(form.GetDataSet().State(), platform::dsEdit);
        EXPECT_EQ(form.focusWidget(), form.EditorOf(c.firstBox));
        form.GetDataSet().Cancel();
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(InvestmentWindowsTest, AClickOnTheInterestWindowsRtnEditsTheClient) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormInt);
    auto* rtn = form.findChild<QLabel*>(QStringLiteral("lbClientRTN"));
    ASSERT_NE(rtn, nullptr);
    EXPECT_EQ(clientEdits_, 0);
    QTest::mouseClick(rtn, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(clientEdits_, 1);
}

TEST_F(InvestmentWindowsTest, TheBNoticesPaneIsEnabledOnlyWhileReturnsAreBrowsed) {
    Start();
    OpenStateLists();
    for (const int formType : {kFormB, kFormDiv, kFormInt, kFormOid}) {
        TTaxChild& form = Choose(formType);
        SCOPED_TRACE(std::string(form.Description().className));
        auto* pane = form.findChild<QLabel*>(QStringLiteral("pnBNotices"));
        ASSERT_NE(pane, nullptr);
        EXPECT_FALSE(pane->isEnabled()) << "an empty table";
        AddReturn(form, "ALPHA");
        EXPECT_TRUE(pane->isEnabled()) << "a return browsed";
        form.GetDataSet().Edit();
        EXPECT_FALSE(pane->isEnabled()) << "a return edited";
        form.GetDataSet().Cancel();
        EXPECT_TRUE(pane->isEnabled()) << "browsing again";
        form.GetDataSet().Append();
        EXPECT_FALSE(pane->isEnabled()) << "a return added";
        form.GetDataSet().Cancel();
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The File menu names the state report after the withholding it lists,
// and the 1099-INT window spells its RIRIDE import item in lower case; the
// items run the shared commands under their shared object names.
TEST_F(InvestmentWindowsTest, EachWindowsMenuCaptionsItsStateReportAndRirideImport) {
    Start();
    struct Case {
        int formType;
        const char* rirideCaption;
    };
    const Case cases[] = {
        {kFormB, "RIRIDE File..."},
        {kFormDiv, "RIRIDE File..."},
        {kFormInt, "RIRIDE file..."},
        {kFormOid, "RIRIDE File..."},
    };
    for (const Case& c : cases) {
        TTaxChild& form = Choose(c.formType);
        SCOPED_TRACE(std::string(form.Description().className));
        auto* state = form.findChild<QAction*>(QStringLiteral("muMainFileStateWage"));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(platform::ui::FromQString(state->text()), "State Withholding Report");
        EXPECT_EQ(state->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        auto* riride = form.findChild<QAction*>(QStringLiteral("muMainFileImportRIRIDE"));
        ASSERT_NE(riride, nullptr);
        EXPECT_EQ(platform::ui::FromQString(riride->text()), c.rirideCaption);
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(InvestmentWindowsTest, ASavedOrderTheTableLacksOpensInTheNaturalOrder) {
    const struct {
        int form;
        const char* saved;
        const char* opened;
    } cases[] = {{kFormDiv, "IX_NOSUCHORDER", "IX_DEFAULT"}, {kFormDiv, "ix_tin", "IX_TIN"},
                 {kFormB, "IX_NOSUCHORDER", "IX_DEFAULT"},   {kFormInt, "IX_NOSUCHORDER", "IX_DEFAULT"},
                 {kFormOid, "IX_NOSUCHORDER", "IX_DEFAULT"}};
    Start();
    OpenStateLists();
    const std::string_view classNames[] = {"", "", "TqlDIVI", "TqlINT", "", "TqlOID", "", "", "TqlB"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(classNames[c.form]) + " " + c.saved);
        platform::settings::RegIniFile(*services_.store, kFormsSettingsRoot)
            .WriteString(kFormsSettingsSection, classNames[c.form], c.saved);
        TTaxChild& form = Choose(c.form);
        EXPECT_EQ(form.ReturnTable().GetIndexName(), c.opened);
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Home and End move to the first and last return while browsing; with
// Shift held they are the box's in the 1099-B, 1099-DIV and 1099-INT
// windows, but move in the 1099-OID window too.
TEST_F(InvestmentWindowsTest, ShiftHomeAndShiftEndMoveOnlyInTheDiscountWindow) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* oid;   // the return shown afterwards in the 1099-OID window
        const char* other; // and in the other three
    };
    const Case cases[] = {
        {Qt::Key_Home, Qt::NoModifier, "ALPHA", "ALPHA"},
        {Qt::Key_End, Qt::NoModifier, "CHARLIE", "CHARLIE"},
        {Qt::Key_Home, Qt::ShiftModifier, "ALPHA", "BRAVO"},
        {Qt::Key_End, Qt::ShiftModifier, "CHARLIE", "BRAVO"},
    };
    Start();
    OpenStateLists();
    for (const int formType : {kFormB, kFormDiv, kFormInt, kFormOid}) {
        TTaxChild& form = Choose(formType);
        SCOPED_TRACE(std::string(form.Description().className));
        for (const char* name : {"ALPHA", "BRAVO", "CHARLIE"}) AddReturn(form, name);
        platform::TDataSet& returns = form.GetDataSet();
        for (const Case& c : cases) {
            returns.First();
            returns.Next();
            ASSERT_EQ(Stored(form, "Name1"), "BRAVO");
            QWidget* name = form.EditorOf("Name1");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            QTest::keyClick(name, c.key, c.modifiers);
            EXPECT_EQ(returns.State(), platform::dsBrowse);
            EXPECT_EQ(Stored(form, "Name1"), formType == kFormOid ? c.oid : c.other)
                << QKeySequence(static_cast<int>(c.modifiers) | c.key).toString().toStdString();
        }
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A double-click in a payer-state box drops its list, except in the
// 1099-B window, whose two payer-state boxes show a drop-down button and
// drop theirs from it alone; the recipient's state box drops its list
// everywhere and shows no button. Answers which of State1, State2 and
// State dropped ("X" or ".") and, after a blank, which show a button: the
// box's edit leaves room for one at its right ("B" or ".").
std::string DroppedByDoubleClick(TTaxChild& form) {
    std::string dropped;
    std::string buttons;
    for (const std::string_view field : {"State1", "State2", "State"}) {
        auto* box = dynamic_cast<TStateCombo*>(form.EditorOf(field));
        if (box == nullptr || box->lineEdit() == nullptr) return "no box " + std::string(field);
        buttons += box->lineEdit()->geometry().right() < box->width() - 8 ? 'B' : '.';
        // A list still empty (the client's state ids) would ask for the
        // client: the asking is counted as the drop instead.
        bool asked = false;
        box->EmptyList = [&asked] { asked = true; };
        QTest::mouseDClick(box->lineEdit(), Qt::LeftButton);
        dropped += asked || box->view()->isVisible() ? 'X' : '.';
        box->hidePopup();
        box->EmptyList = nullptr;
    }
    return dropped + " " + buttons;
}

// The four windows opened one after another, each left open, their state
// boxes double-clicked in turn: the boxes of all the windows share the
// state list.
TEST_F(InvestmentWindowsTest, OnlyTheBrokerWindowsPayerStateBoxesShowAButtonAndIgnoreADoubleClick) {
    const struct {
        int form;
        const char* expected;
    } cases[] = {{kFormB, "..X BB."}, {kFormDiv, "XXX ..."}, {kFormInt, "XXX ..."}, {kFormOid, "XXX ..."}};
    Start();
    OpenStateLists();
    for (const auto& c : cases) {
        TTaxChild& form = Choose(c.form);
        SCOPED_TRACE(std::string(form.Description().className));
        AddReturn(form, "ALPHA");
        EXPECT_EQ(DroppedByDoubleClick(form), c.expected);
        if (c.form == kFormB) shell::testing::ExpectWindowLooksRight(form, "investment_1099b_payer_state_buttons");
    }
}

// The 1099-DIV window's recipient name capitalises each word as it is
// typed, words parting at blanks and punctuation, even with the
// capitalisation preference off; the 1099-INT window's follows the
// preference.
TEST_F(InvestmentWindowsTest, TheDividendWindowsNameCapitalisesEachWordWhateverThePreference) {
    const struct {
        int form;
        bool preference;
        const char* stored;
    } cases[] = {
        {kFormDiv, false, "Jane O'doe,Jr.(X) Iii"},
        {kFormDiv, true, "Jane O'doe,Jr.(X) Iii"},
        {kFormInt, false, "jane o'doe,jr.(x) iii"},
        {kFormInt, true, "Jane O'doe,jr.(x) Iii"},
    };
    Start();
    OpenStateLists();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + (c.preference ? " with" : " without") + " the preference");
        program_.PrefCapitalizeFirst = c.preference;
        TTaxChild& form = Choose(c.form);
        NewRecipient(form);
        TypeIntoBox(form, "Name1", "jane o'doe,jr.(x) iii");
        auto* name = qobject_cast<QLineEdit*>(form.EditorOf("Name1"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(platform::ui::FromQString(name->text()), c.stored);
        form.GetDataSet().Cancel();
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace formkit::testing
