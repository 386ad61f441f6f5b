// The 1099-R window driven as a person does: chosen from the Forms menu for
// a client in the combined federal/state program with a California state
// ID, a return typed box by box and saved with OK, refused first for its
// missing distribution code, a taxable amount above the gross and one
// marked not determined outside an IRA (each message scripted, the focus on
// the box named), then posted with the CFSP state and the payer's state ID
// shown; box 7 taking only its codes as they are typed, the percentage and
// box 11 refused out of their bounds, the delivery point padded; a code
// stored by an import marked on box 7 and the next return plain again;
// Totals for the 1096 over two returns and a void one; Order By "Recipient
// Name"; box 10's caption opening its IRS notice; File > Print Recipient Instructions reporting a missing file and
// opening one in place; box 2b's arrow following the focus. Pictures of the window are kept.
#include "formkit/window/tax_child_menus.h"
#include "formkit/window/tax_panel.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kFormR = 13;

class RetirementWindowTest : public TaxChildTest {
protected:
    // The 1099-R window of client C001 (EIN 271234567, tax year 2024), in
    // the combined program, with its California state ID.
    TTaxChild& OpenR() {
        const ClientStateId stateIds[] = {{"CA", "123-4567-8"}};
        StartWithClient("{00000000-0000-0000-0000-0000000099R0}", "C001",
                        [](zod::TZODTable& client) {
                            client.FieldByName("Name1").SetAsString("C001 PAYER INC");
                            client.FieldByName("TINType").SetAsString("EIN");
                            client.FieldByName("TIN").SetAsString("271234567");
                            client.FieldByName("TaxYear").SetAsString("2024");
                            client.FieldByName("CFSP").SetAsBoolean(true);
                        },
                        stateIds);
        TTaxChild* form = Open(kFormR);
        if (form == nullptr) throw std::logic_error("the window did not open");
        QApplication::processEvents();
        return *form;
    }
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    // Types `text` into the box of `field` and leaves it with Tab.
    static void Type(TTaxChild& form, std::string_view field, std::string_view text) {
        TypeIntoBox(form, field, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    static std::string Stored(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }
    static TTaxPanel& PanelOf(TTaxChild& form, std::string_view field) {
        for (QWidget* widget = form.EditorOf(field); widget != nullptr; widget = widget->parentWidget())
            if (auto* panel = dynamic_cast<TTaxPanel*>(widget)) return *panel;
        throw std::logic_error("no box " + std::string(field));
    }
    // A new return with a complete domestic recipient.
    void NewRecipient(TTaxChild& form, std::string_view tin, std::string_view name, std::string_view city,
                      std::string_view zip) {
        Click("sbNewRecipient");
        TypeIntoBox(form, "TIN", tin);
        TypeIntoBox(form, "Name1", name);
        TypeIntoBox(form, "Street", "1 MAIN ST");
        TypeIntoBox(form, "City", city);
        TypeIntoBox(form, "State", "CA");
        TypeIntoBox(form, "Zip", zip);
    }
};

TEST_F(RetirementWindowTest, JanesReturnIsRefusedInOrderThenPostsWithItsStateAndCfsp) {
    TTaxChild& form = OpenR();
    EXPECT_EQ(platform::ui::FromQString(form.windowTitle()), "1099-R - C001");
    platform::TDataSet& returns = form.GetDataSet();
    NewRecipient(form, "412345678", "JANE DOE", "SACRAMENTO", "95814");
    TypeIntoBox(form, "ZipExt", "1234");
    TypeIntoBox(form, "Gross", "10000.00");
    TypeIntoBox(form, "Taxable", "8000.00");
    TypeIntoBox(form, "Federal", "1600.00");
    TypeIntoBox(form, "State1", "CA");
    TypeIntoBox(form, "State1Tax", "400.00");
    TypeIntoBox(form, "State1Dist", "8000.00");
    TypeIntoBox(form, "DeliveryPoint", "5");

    // Box 7 first, then the taxable amount, then "not determined".
    ExpectError("Field \"Distribution Code\" requires input.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("DistCode"));
    TypeIntoBox(form, "DistCode", "7");
    TypeIntoBox(form, "Taxable", "10000.01");
    ExpectError("The taxable amount cannot exceed the gross distribution.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("Taxable"));
    TypeIntoBox(form, "Taxable", "0.01");
    TypeIntoBox(form, "TaxableNotDetermined", "True");
    ExpectError("The \"Taxable amount not determined\" indicator cannot be checked\r\nif the taxable amount of the "
                "gross distribution is specified, unless\r\nthe distribution is from a traditional IRA, SEP IRA, or "
                "SIMPLE IRA.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("TaxableNotDetermined"));
    shell::testing::ExpectWindowLooksRight(form, "retirement_1099r_refused");

    TypeIntoBox(form, "TaxableNotDetermined", "False");
    TypeIntoBox(form, "Taxable", "8000.00");
    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    ASSERT_EQ(returns.RecordCount(), 1);
    EXPECT_EQ(Stored(form, "DistCode"), "7");
    EXPECT_EQ(Stored(form, "CFSP"), "CA");
    EXPECT_EQ(Stored(form, "DeliveryPoint"), "05");
    EXPECT_EQ(returns.FieldByName("Taxable").AsCurrency(), 80000000);
    auto* stateId = form.findChild<QLabel*>(QStringLiteral("lbPayerState1Number"));
    ASSERT_NE(stateId, nullptr);
    EXPECT_EQ(platform::ui::FromQString(stateId->text()), "123-4567-8");
    shell::testing::ExpectWindowLooksRight(form, "retirement_1099r_jane");

    // John's distribution from an IRA may leave its taxable amount not
    // determined.
    NewRecipient(form, "512345679", "JOHN ROE", "DAVIS", "95616");
    TypeIntoBox(form, "Gross", "1000.00");
    TypeIntoBox(form, "Taxable", "0.01");
    TypeIntoBox(form, "TaxableNotDetermined", "True");
    TypeIntoBox(form, "IRASEP", "True");
    TypeIntoBox(form, "DistCode", "G");
    Click("sbOK");
    ASSERT_EQ(returns.RecordCount(), 2);
    EXPECT_TRUE(returns.FieldByName("TaxableNotDetermined").AsBoolean());

    // A void third return is left out of the 1096's figures.
    returns.Append();
    returns.FieldByName("TIN").SetAsString("999999999");
    returns.FieldByName("Name1").SetAsString("VOID ONE");
    returns.FieldByName("Street").SetAsString("1 MAIN ST");
    returns.FieldByName("City").SetAsString("DAVIS");
    returns.FieldByName("State").SetAsString("CA");
    returns.FieldByName("Zip").SetAsString("95616");
    returns.FieldByName("DistCode").SetAsString("7");
    returns.FieldByName("Gross").SetAsString("5.00");
    returns.FieldByName("Void").SetAsBoolean(true);
    returns.Post();
    form.Fields().TotalsForSummary = true;
    form.TotalsCommand();
    EXPECT_EQ(form.Fields().FormCount, 2);
    EXPECT_EQ(form.Fields().TotalReported.Scaled(), 110000000);
    EXPECT_EQ(form.Fields().TaxWithheld.Scaled(), 16000000);
    EXPECT_EQ(returns.RecordCount(), 3);
}

TEST_F(RetirementWindowTest, TheBoxesTakeOnlyWhatTheFormAllows) {
    TTaxChild& form = OpenR();
    NewRecipient(form, "412345678", "JANE DOE", "SACRAMENTO", "95814");
    auto* code = qobject_cast<QLineEdit*>(form.EditorOf("DistCode"));
    ASSERT_NE(code, nullptr);
    // Codes typed: each kept whole, or cut where a key leads to no code.
    const struct {
        std::string_view typed;
        std::string_view kept;
    } typedCodes[] = {{"7", "7"}, {"7d", "7D"}, {"G4", "G4"}, {"a4", "A4"}, {"1E", "1"}, {"4J", "4"}, {"Z", ""}};
    for (const auto& c : typedCodes) {
        SCOPED_TRACE(c.typed);
        Type(form, "DistCode", c.typed);
        EXPECT_EQ(platform::ui::FromQString(code->text()), c.kept);
        EXPECT_EQ(Stored(form, "DistCode"), c.kept);
    }
    // A first letter that is no code alone is refused as the box is left.
    for (const std::string_view alone : {"A", "D", "K"}) {
        SCOPED_TRACE(alone);
        Type(form, "DistCode", "7");
        ExpectError("\"" + std::string(alone) + "\" is not one of the box's codes");
        Type(form, "DistCode", alone);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(Stored(form, "DistCode"), "7");
    }

    // The percentage: 0 to 100; box 11: four digits.
    ExpectError("Value must be between 0 and 100");
    Type(form, "OtherPct", "101");
    EXPECT_NO_THROW(dialogs_.Verify());
    Type(form, "OtherPct", "100");
    EXPECT_EQ(Stored(form, "OtherPct"), "100");
    ExpectError("\"12\" does not fill the box");
    Type(form, "RothDate", "12");
    EXPECT_NO_THROW(dialogs_.Verify());
    Type(form, "RothDate", "2019");
    EXPECT_EQ(Stored(form, "RothDate"), "2019");
}

TEST_F(RetirementWindowTest, ACodeStoredByAnImportIsMarkedUntilAnotherReturnShows) {
    TTaxChild& form = OpenR();
    platform::TDataSet& returns = form.GetDataSet();
    for (const char* stored : {"7", "1E"}) {
        returns.Append();
        returns.FieldByName("TIN").SetAsString("412345678");
        returns.FieldByName("Name1").SetAsString(std::string("CODE ") + stored);
        returns.FieldByName("Street").SetAsString("1 MAIN ST");
        returns.FieldByName("City").SetAsString("DAVIS");
        returns.FieldByName("State").SetAsString("CA");
        returns.FieldByName("Zip").SetAsString("95616");
        returns.FieldByName("DistCode").SetAsString(stored);
        returns.Post();
    }
    TTaxPanel& box = PanelOf(form, "DistCode");
    QWidget* code = form.EditorOf("DistCode");
    returns.Last();
    QApplication::processEvents();
    EXPECT_EQ(box.Color(), 0x0000FFFF);
    EXPECT_EQ(code->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(code->font().pointSize(), 11);
    EXPECT_TRUE(code->font().bold());
    EXPECT_TRUE(code->font().strikeOut());
    EXPECT_EQ(code->font().family(), QStringLiteral("Courier New"));
    shell::testing::ExpectWindowLooksRight(form, "retirement_1099r_bad_code");

    returns.First();
    QApplication::processEvents();
    EXPECT_EQ(box.Color(), 0x00FFFFFF);
    EXPECT_EQ(code->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(code->font().pointSize(), 10);
    EXPECT_FALSE(code->font().bold());
    EXPECT_FALSE(code->font().strikeOut());
}

TEST_F(RetirementWindowTest, OrderByRecipientNameAndTheRecipientInstructions) {
    TTaxChild& form = OpenR();
    form.OrderByMenuOpened();
    QAction* byName = nullptr;
    for (QAction* item : form.Menus().OrderByItems)
        if (item->text() == QStringLiteral("Recipient Name")) byName = item;
    ASSERT_NE(byName, nullptr);
    byName->trigger();
    EXPECT_EQ(form.ReturnTable().GetIndexName(), "IX_NAME1");

    // A double click on box 7 opens its help topic, the distribution codes.
    program_.InstalledProgram = true; // the help opens
    help_.Clear();
    QTest::mouseDClick(form.EditorOf("DistCode"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(help_.Requests().size(), 1U);
    EXPECT_NE(help_.Requests().back().find("|264)"), std::string::npos) << help_.Requests().back();

    // A double click on box 10's caption opens IRS Notice 2010-84.
    launcher_.Clear();
    TTaxPanel& box10 = PanelOf(form, "InRothRollover");
    QTest::mouseDClick(&box10, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    QApplication::processEvents();
    ASSERT_EQ(launcher_.Requests().size(), 1u);
    EXPECT_TRUE(launcher_.Requests().front().starts_with("OpenUrl(")) << launcher_.Requests().front();
    EXPECT_TRUE(launcher_.Requests().front().ends_with("www.irs.gov/pub/irs-drop/n-10-84.pdf)"))
        << launcher_.Requests().front();

    // File > Print Recipient Instructions: a missing file is reported and
    // nothing is opened.
    QAction* instructions = nullptr;
    for (QAction* item : form.Menus().OwnItems)
        if (item->objectName() == QStringLiteral("muMainFilePrintInstructions")) instructions = item;
    ASSERT_NE(instructions, nullptr);
    EXPECT_EQ(instructions->text(), QStringLiteral("Print Recipient Instructions..."));
    const std::string path = program_.AppFolder + "/FORMS/2024/RI2024.PDF";
    std::filesystem::remove(path);
    launcher_.Clear();
    ExpectError("1099-R instruction file\r\n\r\n" + path + "\r\n\r\nnot found.");
    instructions->trigger();
    QApplication::processEvents();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_TRUE(launcher_.Requests().empty());
    // With the file in place it is opened.
    std::filesystem::create_directories(program_.AppFolder + "/FORMS/2024");
    { std::ofstream(path) << "%PDF-1.4\n"; }
    instructions->trigger();
    QApplication::processEvents();
    EXPECT_EQ(launcher_.Requests(), (std::vector<std::string>{"OpenDocument(" + path + ")"}));
}

// Box 2b's arrow follows the focus through its two check boxes as the Tab
// key moves it: pointing left beside "not determined", right beside "Total
// distribution", gone once the focus leaves them.
TEST_F(RetirementWindowTest, BoxTwoBsArrowPointsAtTheFocusedCheckBoxsLabels) {
    TTaxChild& form = OpenR();
    auto* arrow = form.findChild<QLabel*>(QStringLiteral("lbArrow2b"));
    auto* totalArrow = form.findChild<QLabel*>(QStringLiteral("lbArrow2bTotal"));
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(totalArrow, nullptr);
    EXPECT_TRUE(arrow->text().isEmpty());
    EXPECT_TRUE(totalArrow->text().isEmpty());
    Click("sbNewRecipient");
    TypeIntoBox(form, "Gross", "10000.00");
    Type(form, "Taxable", "8000.00");
    QWidget* notDetermined = form.EditorOf("TaxableNotDetermined");
    ASSERT_EQ(QApplication::focusWidget(), notDetermined);
    EXPECT_EQ(arrow->text(), QString(QChar(0x21D0)));
    EXPECT_TRUE(totalArrow->text().isEmpty());
    // In the box, just left of its check box.
    EXPECT_EQ(arrow->parentWidget(), notDetermined->parentWidget());
    EXPECT_LE(arrow->geometry().right(), notDetermined->geometry().left());
    EXPECT_GE(arrow->geometry().right(), notDetermined->geometry().left() - 16);
    shell::testing::ExpectWindowLooksRight(form, "retirement_1099r_box_2b_arrow");

    QTest::keyClick(notDetermined, Qt::Key_Tab);
    QApplication::processEvents();
    QWidget* total = form.EditorOf("TotalDist");
    ASSERT_EQ(QApplication::focusWidget(), total);
    EXPECT_TRUE(arrow->text().isEmpty());
    EXPECT_EQ(totalArrow->text(), QString(QChar(0x21D2)));
    EXPECT_EQ(totalArrow->parentWidget(), total->parentWidget());

    QTest::keyClick(total, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), total);
    EXPECT_TRUE(arrow->text().isEmpty());
    EXPECT_TRUE(totalArrow->text().isEmpty());
    form.GetDataSet().Cancel();
}

// The second state line's boxes carry no box numbers; the e-mail line
// below the state lines is the last box the Tab key reaches.
TEST_F(RetirementWindowTest, TheSecondStateLineHasNoBoxNumbersAndTheEmailComesLast) {
    TTaxChild& form = OpenR();
    const struct {
        const char* field;
        const char* caption;
    } boxes[] = {
        {"State1", "State 1"},
        {"State1Tax", "14 State tax withheld"},
        {"PayerState1Number", "15 State ID number"},
        {"State1Dist", "16 State distribution"},
        {"Local1Tax", "17 Local tax withheld"},
        {"Local1", "18 Name of locality"},
        {"Local1Dist", "19 Local distribution"},
        {"State2", "State 2"},
        {"State2Tax", "    State tax withheld"},
        {"PayerState2Number", "    State ID number"},
        {"State2Dist", "    State distribution"},
        {"Local2Tax", "    Local tax withheld"},
        {"Local2", "    Name of locality"},
        {"Local2Dist", "    Local distribution"},
    };
    for (const auto& box : boxes) EXPECT_EQ(PanelOf(form, box.field).Caption(), box.caption) << box.field;

    // Back from the e-mail box: a box of the second line.
    Click("sbNewRecipient");
    form.EditorOf("Email")->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QApplication::processEvents();
    std::vector<QWidget*> secondLine;
    for (const char* field : {"State2", "State2Tax", "State2Dist", "Local2Tax", "Local2", "Local2Dist"})
        secondLine.push_back(form.EditorOf(field));
    EXPECT_NE(std::find(secondLine.begin(), secondLine.end(), QApplication::focusWidget()), secondLine.end());
    form.GetDataSet().Cancel();
}

} // namespace
} // namespace formkit::testing
