// The 1099-G and 1099-K windows driven as a person does: each chosen from
// the Forms menu and a return typed box by box and saved with OK; a 1099-G
// return with a box 2 amount refused until box 3 names its year (the
// message scripted, the focus on box 3); a 1099-K filer without a role
// refused at Print Forms, the control report and Electronic Reporting
// while returns still post; the role shown after the filer's TIN and on
// the PSE boxes (captions maroon or red) for a PSE that is also a TPP and
// for a TPP alone; the months' sum black beside an equal box 1a and red beside another, the
// kinds of transactions excluding each other, the next new return taking
// the last code and kind, and a double click on the code offering the
// bulletin of the codes, opened under the hourglass; the Tools menu of
// each window: Totals and Verify over typed and stored returns, Filtering
// voiding the large 1099-K returns and Kill This File emptying the window;
// Verify's key running Verify on the 1099-K window and nothing on the
// 1099-G's;
// Locate's Edit on box 1 and box 1a, and the name order captioned after
// each window's noun.
// Pictures of each window are kept.
#include "formkit/window/filter_dialog.h"
#include "formkit/window/locate_return_dialog.h"
#include "formkit/window/tax_child_frame.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/window/tax_panel.h"
#include "datamodel/table_writers.h"
#include "platform/launcher/launcher.h"
#include "platform/widgets/qt_text.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// A browser that notes the addresses it is asked to open and the cursor
// the program shows meanwhile.
class CursorLauncher final : public platform::launcher::Launcher {
public:
    void OpenDocument(std::string_view) override {}
    void OpenUrl(std::string_view url) override {
        opened.emplace_back(url);
        const QCursor* shown = QApplication::overrideCursor();
        cursor = shown != nullptr ? shown->shape() : Qt::ArrowCursor;
    }
    void ExploreFolder(std::string_view) override {}
    void StartProgram(std::string_view, const std::vector<std::string>&) override {}
    void PlaySound(std::string_view) override {}

    std::vector<std::string> opened;
    Qt::CursorShape cursor = Qt::ArrowCursor;
};

constexpr int kFormK = 4;
constexpr int kFormG = 11;

class GkWindowsTest : public TaxChildTest {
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
    // Ctrl+`key` pressed in the name box of the active form window.
    void PressCtrl(TTaxChild& form, Qt::Key key) {
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // A new return with the payee of a complete domestic return.
    void NewPayee(TTaxChild& form) {
        Click("sbNewRecipient");
        TypeIntoBox(form, "TIN", "412345678");
        TypeIntoBox(form, "Name1", "JANE DOE");
        TypeIntoBox(form, "Street", "1 MAIN ST");
        TypeIntoBox(form, "City", "ALBANY");
        TypeIntoBox(form, "State", "NY");
        TypeIntoBox(form, "Zip", "12207");
    }
    void SetRoles(bool pse, bool epf, bool tpp) {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("T99KPSE").SetAsBoolean(pse);
        client.FieldByName("T99KEPF").SetAsBoolean(epf);
        client.FieldByName("T99KTPP").SetAsBoolean(tpp);
        client.Post();
    }
    static std::string PayerTin(TTaxChild& form) {
        auto* label = form.findChild<QLabel*>(QStringLiteral("lbPayerFederalId"));
        if (label == nullptr) throw std::logic_error("no filer TIN label");
        return platform::ui::FromQString(label->text());
    }
    // Opens the Tools menu as a person does (its items take their states)
    // and chooses the item `name`.
    static void ChooseTool(TTaxChild& form, std::string_view name) {
        QMenu& tools = *form.Menus().Tools;
        tools.popup(QPoint(0, 0));
        QApplication::processEvents();
        tools.hide();
        for (QAction* action : tools.actions())
            if (action->objectName() == platform::ui::ToQString(name)) {
                ASSERT_TRUE(action->isEnabled()) << name;
                action->trigger();
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no item " << name;
    }
    // Tools > Verify... answered Yes; the lines on the returns it logged.
    std::vector<std::string> VerifyLines(TTaxChild& form) {
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" +
                                      platform::ui::FromQString(form.windowTitle()) + "\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        ChooseTool(form, "muMainToolsVerify");
        EXPECT_NO_THROW(dialogs_.Verify());
        std::vector<std::string> lines;
        for (const std::string& line : form.ErrorLog().Lines())
            if (line.starts_with("ID # ")) lines.push_back(line);
        return lines;
    }
    // The Totals button answered: the count and TIN hash shown, no screen
    // print.
    void ExpectTotals(std::string_view tally) {
        dialogs_.ExpectMessageBox(std::string(tally) + "\r\rReview totals in each box before clicking OK.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Click("sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());
    }
    static TTaxPanel& PanelOf(TTaxChild& form, std::string_view field) {
        for (QWidget* widget = form.EditorOf(field); widget != nullptr; widget = widget->parentWidget())
            if (auto* panel = dynamic_cast<TTaxPanel*>(widget)) return *panel;
        throw std::logic_error("no box " + std::string(field));
    }
};

TEST_F(GkWindowsTest, AGovernmentPaymentsReturnNeedsTheYearOfItsBoxTwoAmount) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormG);
    NewPayee(form);
    TypeIntoBox(form, "Box1", "300.00");
    TypeIntoBox(form, "Box2", "150.00");
    dialogs_.ExpectMessageBox("Enter the tax year for the amount in box 2.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    Click("sbOK");
    EXPECT_EQ(form.GetDataSet().RecordCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("Box3"));
    shell::testing::ExpectWindowLooksRight(form, "g_k_1099g_refused");

    TypeIntoBox(form, "Box3", "2023");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(form.GetDataSet().FieldByName("Box3").AsString(), "2023");
    EXPECT_EQ(form.GetDataSet().FieldByName("Box2").AsCurrency(), 1500000);
    shell::testing::ExpectWindowLooksRight(form, "g_k_1099g_return");
}

TEST_F(GkWindowsTest, AFilerWithoutARoleEntersReturnsButCannotPrintReportOrFileThem) {
    Start();
    OpenStateLists();
    SetRoles(false, false, false);
    TTaxChild& form = Choose(kFormK);
    NewPayee(form);
    TypeIntoBox(form, "Gross", "1000.00");
    TypeIntoBox(form, "Jan", "1000.00");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    const std::string refusal = "You must identify the Filer as either a PSE, EPF, or TPP.\r\n\r\nSee Edit Filer \"" +
                                std::string(kClient) + "\" on the 'File' menu.";
    // Print Forms (Ctrl+F), Electronic Reporting (Ctrl+E) and the control
    // report (Ctrl+P), pressed in the window's name box.
    for (const Qt::Key key : {Qt::Key_F, Qt::Key_E, Qt::Key_P}) {
        SCOPED_TRACE(key);
        dialogs_.ExpectMessageBox(refusal, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        PressCtrl(form, key);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form.GetDataSet().RecordCount(), 1);
    }
    // Print and Mail, chosen from the File menu, before its first question.
    dialogs_.ExpectMessageBox(refusal, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    form.FileMenuOpened();
    QAction* printAndMail = form.Menus().FileAction(FileItem::PrintAndMail);
    ASSERT_NE(printAndMail, nullptr);
    printAndMail->trigger();
    QApplication::processEvents();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(PayerTin(form).find('('), std::string::npos);
}

TEST_F(GkWindowsTest, TheFilersRoleShowsAfterItsTinAndOnThePseBoxes) {
    Start();
    OpenStateLists();
    SetRoles(true, false, true);
    TTaxChild& form = Choose(kFormK);
    EXPECT_TRUE(PayerTin(form).ends_with(" (TPP)")) << PayerTin(form);
    EXPECT_EQ(PanelOf(form, "PSEName").Caption(), "PSE Name [ THE FILER IS THE PSE ]");
    EXPECT_EQ(PanelOf(form, "PSEPhone").Caption(), "PSE Telephone [ FILER ]");
    EXPECT_FALSE(form.EditorOf("PSEName")->isEnabled());
    for (const std::string_view field : {"PSEName", "PSEPhone"})
        EXPECT_EQ(PanelOf(form, field).Font().Color, static_cast<uint32_t>(kColorMaroon)) << field;
    NewPayee(form);
    TypeIntoBox(form, "Gross", "1000.01");
    TypeIntoBox(form, "Jan", "1000.00");
    shell::testing::ExpectWindowLooksRight(form, "g_k_1099k_pse_tpp");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);

    SetRoles(false, false, true);
    form.ShowClientHeader();
    EXPECT_TRUE(PayerTin(form).ends_with(" (TPP)")) << PayerTin(form);
    EXPECT_EQ(PanelOf(form, "PSEName").Caption(), "PSE Name");
    EXPECT_TRUE(form.EditorOf("PSEName")->isEnabled());
    for (const std::string_view field : {"PSEName", "PSEPhone"})
        EXPECT_EQ(PanelOf(form, field).Font().Color, static_cast<uint32_t>(kColorRed)) << field;
    shell::testing::ExpectWindowLooksRight(form, "g_k_1099k_tpp");

    SetRoles(true, false, false);
    form.ShowClientHeader();
    EXPECT_TRUE(PayerTin(form).ends_with(" (PSE)")) << PayerTin(form);
}

TEST_F(GkWindowsTest, TheMonthsBalanceBoxOneAAndTheNextReturnTakesTheLastCodeAndKind) {
    Start();
    OpenStateLists();
    SetRoles(false, false, true);
    TTaxChild& form = Choose(kFormK);
    NewPayee(form);
    auto* card = qobject_cast<QCheckBox*>(form.EditorOf("TypePC"));
    auto* network = qobject_cast<QCheckBox*>(form.EditorOf("TypeTP"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(network, nullptr);
    network->click();
    card->click();
    QApplication::processEvents();
    EXPECT_TRUE(form.GetDataSet().FieldByName("TypePC").AsBoolean());
    EXPECT_FALSE(form.GetDataSet().FieldByName("TypeTP").AsBoolean());
    TypeIntoBox(form, "MCC", "5411");
    TypeIntoBox(form, "Gross", "1000.00");
    TypeIntoBox(form, "Jan", "400.00");
    TypeIntoBox(form, "Dec", "600.00");
    auto* sum = form.findChild<QLabel*>(QStringLiteral("lbCheckSum"));
    ASSERT_NE(sum, nullptr);
    const auto colourShown = [sum] {
        sum->grab();
        sum->grab();
        return sum->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(platform::ui::FromQString(sum->text()), "1,000.00");
    EXPECT_EQ(colourShown(), QColor(Qt::black));
    TypeIntoBox(form, "Gross", "1000.01");
    EXPECT_EQ(colourShown(), QColor(Qt::red));
    shell::testing::ExpectWindowLooksRight(form, "g_k_1099k_out_of_balance");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);

    NewPayee(form);
    EXPECT_EQ(form.GetDataSet().FieldByName("MCC").AsString(), "5411");
    EXPECT_TRUE(form.GetDataSet().FieldByName("TypePC").AsBoolean());
    EXPECT_FALSE(form.GetDataSet().FieldByName("TypeTP").AsBoolean());

    // A double click on box 2 offers the bulletin listing the codes.
    dialogs_.ExpectMessageBox("Click OK to display IRB 2004-31\r\nThen, select Rev. Proc. 2004-43",
                              "Merchant Category Codes", DialogButtons::OkCancel, DialogIcon::Information,
                              DialogResult::Cancel);
    QTest::mouseDClick(form.EditorOf("MCC"), Qt::LeftButton);
    QApplication::processEvents();

    // With OK the bulletin opens under the hourglass, which goes again.
    CursorLauncher browser;
    launcherInUse_ = &browser;
    dialogs_.ExpectMessageBox("Click OK to display IRB 2004-31\r\nThen, select Rev. Proc. 2004-43",
                              "Merchant Category Codes", DialogButtons::OkCancel, DialogIcon::Information,
                              DialogResult::Ok);
    QTest::mouseDClick(form.EditorOf("MCC"), Qt::LeftButton);
    QApplication::processEvents();
    launcherInUse_ = &launcher_;
    ASSERT_EQ(browser.opened.size(), 1U);
    EXPECT_NE(browser.opened[0].find("irb04-31.pdf"), std::string::npos) << browser.opened[0];
    EXPECT_EQ(browser.cursor, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GkWindowsTest, TheWindowOpensRememberingTheCodeAndKindOfTheLastReturn) {
    Start();
    OpenStateLists();
    SetRoles(false, false, true);
    datamodel::CreateT0MCTable(datamodel::kCurrentYearDatabaseName, kClient);
    InsertStoredReturns("T0MCACME", kClient,
                        {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "FIRST SHOP"}, {"MCC", "5411"},
                          {"TypePC", "True"}},
                         {{"TINType", "SSN"}, {"TIN", "412345679"}, {"Name1", "ANOTHER SHOP"}, {"MCC", "7011"},
                          {"TypeTP", "True"}}});
    TTaxChild& form = Choose(kFormK);
    ASSERT_EQ(form.GetDataSet().RecordCount(), 2);
    NewPayee(form);
    EXPECT_EQ(form.GetDataSet().FieldByName("MCC").AsString(), "7011");
    EXPECT_FALSE(form.GetDataSet().FieldByName("TypePC").AsBoolean());
    EXPECT_TRUE(form.GetDataSet().FieldByName("TypeTP").AsBoolean());
}

// The column the print-and-mail file reads of a 1099-G return and no box
// shows: the filer's-use text.
TEST_F(GkWindowsTest, TheFilersUseTextOfTheGovernmentPaymentsReturnIsComputedForItsFiles) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormG);
    NewPayee(form);
    TypeIntoBox(form, "Box1", "100.00");
    TypeIntoBox(form, "BlankBox", "0.50");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(form.GetDataSet().FieldByName("PMailBlankBox").AsString(), "INTEREST .50");
}

// A 1099-K return typed with its months a cent short of box 1a: Totals
// counts it, Verify finds it out of balance; once mended Verify finds
// nothing.
TEST_F(GkWindowsTest, TotalsAndVerifyRunOnTheTypedPaymentCardReturn) {
    Start();
    OpenStateLists();
    SetRoles(true, false, false);
    TTaxChild& form = Choose(kFormK);
    NewPayee(form);
    TypeIntoBox(form, "Gross", "100.00");
    TypeIntoBox(form, "NumTrx", "3");
    TypeIntoBox(form, "Jan", "99.99");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    ExpectTotals("Total forms tallied = 1\r\rHash of TIN: 412345678");
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(VerifyLines(form), (std::vector<std::string>{"ID # 1: Out of balance"}));
    shell::testing::ExpectWindowLooksRight(form, "g_k_1099k_verified");

    platform::TDataSet& returns = form.GetDataSet();
    returns.Edit();
    returns.FieldByName("Jan").SetAsString("100.00");
    returns.Post();
    EXPECT_TRUE(VerifyLines(form).empty());
}

// 1099-G returns stored as an import leaves them: box 2 negative or
// positive without its year. Verify lists the negative amount before the
// missing year, each return in turn; Totals counts both.
TEST_F(GkWindowsTest, VerifyListsTheGovernmentPaymentsReturnsWithoutTheirYear) {
    Start();
    OpenStateLists();
    datamodel::CreateT00FTable(datamodel::kCurrentYearDatabaseName, kClient);
    // A complete return with its box 2 and, unless blank, box 3.
    const auto stored = [](const char* tin, const char* name, const char* box2, std::string_view box3) {
        ReturnValues values{{"TINType", "SSN"}, {"TIN", tin},      {"Name1", name},  {"Street", "1 MAIN ST"},
                            {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"Box2", box2}};
        if (!box3.empty()) values.emplace("Box3", box3);
        return values;
    };
    InsertStoredReturns("T00F" + std::string(kClient), kClient,
                        {stored("412345678", "ALPHA", "-5.00", ""), stored("412345679", "BRAVO", "150.00", ""),
                         stored("412345670", "CHARLIE", "20.00", "2023")});
    TTaxChild& form = Choose(kFormG);
    ASSERT_EQ(form.GetDataSet().RecordCount(), 3);
    ExpectTotals("Total forms tallied = 3\r\rHash of TIN: 1237037027");
    EXPECT_EQ(VerifyLines(form), (std::vector<std::string>{"ID # 1: Field \"Box2\" must not be negative",
                                                           "ID # 1: Tax year is required",
                                                           "ID # 2: Tax year is required"}));
}

// Tools > Filtering on the 1099-K window: box 1a of 500.00 or more voids
// the large return alone; Kill This File, answered No then Yes, leaves an
// empty window browsing its table with the bulk items off.
TEST_F(GkWindowsTest, FilteringAndKillThisFileRunOnThePaymentCardWindow) {
    Start();
    OpenStateLists();
    SetRoles(false, false, true);
    TTaxChild& form = Choose(kFormK);
    struct Payee {
        const char* tin;
        const char* name;
        const char* gross;
    };
    for (const Payee& payee : {Payee{"412345678", "SMALL", "100.00"}, Payee{"412345679", "LARGE", "900.00"}}) {
        NewPayee(form);
        TypeIntoBox(form, "TIN", payee.tin);
        TypeIntoBox(form, "Name1", payee.name);
        TypeIntoBox(form, "Gross", payee.gross);
        TypeIntoBox(form, "Jan", payee.gross);
        Click("sbOK");
    }
    ASSERT_EQ(form.GetDataSet().RecordCount(), 2);

    bool filtered = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TfmFilterDialog*>(modal);
        if (dialog == nullptr) modal->close();
        ASSERT_NE(dialog, nullptr) << "the filter dialog was expected";
        filtered = true;
        EXPECT_EQ(dialog->windowTitle(), form.windowTitle() + QStringLiteral(" Filtering Constraints"));
        auto* fields = dialog->findChild<QListWidget*>(QStringLiteral("lbFields"));
        ASSERT_NE(fields, nullptr);
        const auto gross = fields->findItems(QStringLiteral("Gross"), Qt::MatchExactly);
        ASSERT_EQ(gross.size(), 1);
        fields->setCurrentItem(gross.front());
        dialog->FieldClick();
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbGE")), Qt::LeftButton);
        auto* amount = dialog->findChild<QLineEdit*>(QStringLiteral("edValue"));
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("500"));
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbAccept")), Qt::LeftButton);
        shell::testing::ExpectWindowLooksRight(*dialog, "FilterDialog1099K");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("bOkay")), Qt::LeftButton);
    });
    dialogs_.ExpectMessageBox("Filtered records will be marked VOID!\r\n\r\nOkay to proceed?", "Confirm",
                              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    ChooseTool(form, "muMainToolsFilterRecords");
    EXPECT_TRUE(filtered);
    EXPECT_NO_THROW(dialogs_.Verify());
    std::vector<std::string> voided;
    platform::TDataSet& returns = form.GetDataSet();
    for (returns.First(); !returns.Eof(); returns.Next())
        if (returns.FieldByName("Void").AsBoolean()) voided.push_back(returns.FieldByName("Name1").AsString());
    EXPECT_EQ(voided, (std::vector<std::string>{"LARGE"}));

    const std::string killing = "You are requesting to DELETE all of the selected client's returns!\r\n\r\nAre you sure?";
    dialogs_.ExpectMessageBox(killing, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
    ChooseTool(form, "muMainToolsKillThisFile");
    EXPECT_EQ(form.GetDataSet().RecordCount(), 2);
    dialogs_.ExpectMessageBox(killing, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    ChooseTool(form, "muMainToolsKillThisFile");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_TRUE(form.GetDataSet().Active());
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(form.GetDataSet().RecordCount(), 0);
    QMenu& tools = *form.Menus().Tools;
    tools.popup(QPoint(0, 0));
    QApplication::processEvents();
    tools.hide();
    for (const char* name : {"muMainToolsVerify", "muMainToolsKillThisFile", "muMainToolsFilterRecords"}) {
        const QAction* item = tools.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isEnabled()) << name;
    }
}

// Verify's key (Ctrl+Shift+V) pressed with the focus on the TIN type
// list: the 1099-K window asks to verify its file, the 1099-G window,
// whose Verify item has no key, asks nothing; its Tools menu still
// verifies.
TEST_F(GkWindowsTest, VerifysKeyVerifiesThePaymentCardWindowButNotTheGovernmentPaymentsOne) {
    Start();
    OpenStateLists();
    SetRoles(false, false, true);
    for (const int formType : {kFormK, kFormG}) {
        SCOPED_TRACE(formType);
        TTaxChild& form = Choose(formType);
        NewPayee(form);
        Click("sbOK");
        ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
        const QAction* verify = form.Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsVerify"));
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify->shortcut().isEmpty(), formType == kFormG);
        if (formType == kFormK)
            dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" +
                                          platform::ui::FromQString(form.windowTitle()) + "\r\n\r\nOkay to proceed?",
                                      "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QWidget* tinType = form.EditorOf("TINType");
        tinType->setFocus();
        QTest::keyClick(tinType, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_TRUE(VerifyLines(form).empty());
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// F5 in the name box lists the returns; Edit focuses the first amount
// box. The Order By menu names the name order after the window's noun.
TEST_F(GkWindowsTest, LocateEditsTheFirstAmountAndOrderByNamesTheNounsOrder) {
    const struct {
        int form;
        const char* firstBox;
        const char* nameOrder;
    } cases[] = {{kFormG, "Box1", "Recipient Name"}, {kFormK, "Gross", "Payee Name"}};
    Start();
    OpenStateLists();
    SetRoles(false, false, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        TTaxChild& form = Choose(c.form);
        NewPayee(form);
        Click("sbOK");
        ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
        std::vector<std::string> captions;
        for (QAction* item : form.Menus().OrderBy->actions())
            captions.push_back(platform::ui::FromQString(item->text()));
        EXPECT_NE(std::find(captions.begin(), captions.end(), c.nameOrder), captions.end());
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            answered = true;
            auto* dialog = dynamic_cast<TLocateReturnDialog*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the locate dialog was expected";
            EXPECT_EQ(dialog->Grid().model()->rowCount(), 1);
            shell::testing::ExpectWindowLooksRight(*dialog, "g_k_locate_" + std::to_string(c.form));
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

} // namespace
} // namespace formkit::testing
