// The 1099-CAP, 1099-PATR and 1099-LTC windows driven as a person does,
// every prompt scripted: a 1099-LTC return refused until the insured's TIN,
// name, street and state are typed, then saved; Foreign switched on and off
// by F6 in either city box (the insured's city box writing the foreign line
// with its state and ZIP code hidden); the pairs of check boxes excluding
// each other; a 1099-CAP return without its date refused with the focus on
// box 1 and its box 3 taking eight digits at most; a 1099-PATR return saved
// with box 12 at 0 losing its type and a new one taking the CFSP code of a
// state of the combined program; the date pickers' years; Verify run from
// the Tools menu; each window's backup under its own name. Pictures of
// each window are kept.
#include "clients/roll_forward/roll_forward_avi.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/window/tax_panel.h"
#include "formkit/window/tax_panel_editors.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/stored_returns.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kFormPatr = 6;
constexpr int kFormCap = 10;
constexpr int kFormLtc = 15;

class CapPatrLtcWindowsTest : public TaxChildTest {
protected:
    CapPatrLtcWindowsTest() {
        findForm_ = [this](std::string_view name) -> QWidget* { return name == "RollForwardAvi" ? avi_.get() : nullptr; };
    }
    ~CapPatrLtcWindowsTest() override { avi_.reset(); }

    // Opens the menu that holds `name` as a person does (its items take
    // their states) and chooses the item.
    static void Choose(QMenu& menu, std::string_view name) {
        menu.popup(QPoint(0, 0));
        QApplication::processEvents();
        menu.hide();
        for (QAction* action : menu.findChildren<QAction*>())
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
        Choose(*form.Menus().Tools, "muMainToolsVerify");
        EXPECT_NO_THROW(dialogs_.Verify());
        std::vector<std::string> lines;
        for (const std::string& line : form.ErrorLog().Lines())
            if (line.starts_with("ID # ")) lines.push_back(line);
        return lines;
    }
    static std::string TableOf(int formType, std::string_view client = kClient) {
        const char* code = formType == kFormCap ? "T00P" : formType == kFormPatr ? "T007" : "T00T";
        return std::string(code) + std::string(client);
    }
    // The main window over the year database the data module opened as the
    // program does, client C001 (a combined federal/state filer) active.
    void StartWithC001() {
        const ClientStateId stateIds[] = {{"CA", "123-4567-8"}};
        StartWithClient("{00000000-0000-0000-0000-00000000C0F7}", "C001",
                        [](zod::TZODTable& client) {
                            client.FieldByName("Name1").SetAsString("C001 COOPERATIVE");
                            client.FieldByName("TINType").SetAsString("EIN");
                            client.FieldByName("TIN").SetAsString("271234567");
                            client.FieldByName("TaxYear").SetAsString("2024");
                            client.FieldByName("CFSP").SetAsBoolean(true);
                        },
                        stateIds);
    }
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
    // OK pressed on a return the post refuses with `message`; the return
    // stays new and `focus` has the focus.
    void ExpectRefusal(TTaxChild& form, std::string_view message, std::string_view focus) {
        dialogs_.ExpectMessageBox(message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        Click("sbOK");
        EXPECT_EQ(form.GetDataSet().State(), platform::dsInsert) << message;
        EXPECT_EQ(form.focusWidget(), form.EditorOf(focus)) << message << " focus on " << focus;
        EXPECT_EQ(form.GetDataSet().RecordCount(), 0) << message;
        EXPECT_NO_THROW(dialogs_.Verify());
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
    static TTaxPanel& PanelOf(TTaxChild& form, std::string_view field) {
        for (QWidget* widget = form.EditorOf(field); widget != nullptr; widget = widget->parentWidget())
            if (auto* panel = dynamic_cast<TTaxPanel*>(widget)) return *panel;
        throw std::logic_error("no box " + std::string(field));
    }
    static std::string BoundField(TTaxChild& form, std::string_view field) {
        auto* edit = dynamic_cast<platform::ui::TDBEdit*>(form.EditorOf(field));
        if (edit == nullptr) throw std::logic_error("no edit " + std::string(field));
        return edit->DataField();
    }
    static std::string Text(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }

    std::unique_ptr<clients::TRollForwardAvi> avi_;
};

TEST_F(CapPatrLtcWindowsTest, ALongTermCareReturnNeedsTheInsuredAndSwitchesBothAddressesAbroad) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormLtc);
    EXPECT_EQ(PanelOf(form, "TIN").Caption(), "POLICYHOLDER'S  TIN");
    NewPayee(form);
    TypeIntoBox(form, "Box1", "1200.00");
    const auto NeedsInput = [](const char* label) { return "Field \"" + std::string(label) + "\" requires input."; };
    ExpectRefusal(form, NeedsInput("Insured's Social Security"), "InsTIN");
    TypeIntoBox(form, "InsTIN", "412345678");
    ExpectRefusal(form, NeedsInput("Insured's Name Line 1"), "InsName1");
    TypeIntoBox(form, "InsName1", "JOHN DOE");
    ExpectRefusal(form, NeedsInput("Insured's Street Address"), "InsStreet");
    TypeIntoBox(form, "InsStreet", "2 ELM ST");
    TypeIntoBox(form, "InsCity", "TROY");
    ExpectRefusal(form, NeedsInput("Insured's State"), "InsState");
    TypeIntoBox(form, "InsState", "NY");
    TypeIntoBox(form, "InsZip", "121800001");

    // The pairs of check boxes: checking one clears its partner.
    for (const auto& [first, second] : {std::pair{"PerDiem", "Reimbursed"}, std::pair{"Chronic", "Terminal"}}) {
        SCOPED_TRACE(first);
        auto* one = qobject_cast<QCheckBox*>(form.EditorOf(first));
        auto* other = qobject_cast<QCheckBox*>(form.EditorOf(second));
        ASSERT_NE(one, nullptr);
        ASSERT_NE(other, nullptr);
        QTest::mouseClick(one, Qt::LeftButton);
        QTest::mouseClick(other, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(form.GetDataSet().FieldByName(first).AsBoolean());
        EXPECT_TRUE(form.GetDataSet().FieldByName(second).AsBoolean());
    }
    shell::testing::ExpectWindowLooksRight(form, "cap_patr_ltc_1099ltc_domestic");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(Text(form, "InsTIN"), "412345678");
    EXPECT_EQ(Text(form, "TypeOfPayment"), "2");
    EXPECT_EQ(Text(form, "TypeOfIllness"), "2");
    EXPECT_EQ(Text(form, "InsuredSSN"), "412-34-5678");

    // F6 in the insured's city box: the return goes abroad, the box writes
    // the foreign line as wide as the street box, state and ZIP hidden.
    QWidget* insuredCity = form.EditorOf("InsCity");
    insuredCity->setFocus();
    QTest::keyClick(insuredCity, Qt::Key_F6);
    QApplication::processEvents();
    EXPECT_TRUE(form.GetDataSet().FieldByName("Foreign").AsBoolean());
    EXPECT_EQ(BoundField(form, "InsCity"), "InsStreet3");
    EXPECT_EQ(BoundField(form, "City"), "Street3");
    EXPECT_FALSE(form.EditorOf("InsState")->isVisible());
    EXPECT_FALSE(form.EditorOf("InsZip")->isVisible());
    EXPECT_EQ(PanelOf(form, "InsCity").width(), PanelOf(form, "InsStreet").width());
    EXPECT_NE(PanelOf(form, "InsCity").Caption(), "INSURED'S City");
    TypeIntoBox(form, "InsCity", "LONDON SW1A 1AA UK");
    shell::testing::ExpectWindowLooksRight(form, "cap_patr_ltc_1099ltc_foreign");
    Click("sbOK");
    EXPECT_EQ(Text(form, "InsStreet3"), "LONDON SW1A 1AA UK");
    EXPECT_EQ(Text(form, "InsCity"), "TROY");

    // F6 in the policyholder's city box brings both addresses home.
    QWidget* city = form.EditorOf("City");
    city->setFocus();
    QTest::keyClick(city, Qt::Key_F6);
    QApplication::processEvents();
    EXPECT_FALSE(form.GetDataSet().FieldByName("Foreign").AsBoolean());
    EXPECT_EQ(BoundField(form, "InsCity"), "InsCity");
    EXPECT_EQ(PanelOf(form, "InsCity").Caption(), "INSURED'S City");
    EXPECT_TRUE(form.EditorOf("InsState")->isVisible());
    EXPECT_TRUE(form.EditorOf("InsZip")->isVisible());
    EXPECT_LT(PanelOf(form, "InsCity").width(), PanelOf(form, "InsStreet").width());
    Click("sbOK");
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(CapPatrLtcWindowsTest, ACapitalStructureReturnNeedsItsDateAndTakesEightDigitsOfShares) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormCap);
    NewPayee(form);
    TypeIntoBox(form, "Receipts", "5000.00");
    TypeIntoBox(form, "Shares", "1234567890");
    EXPECT_EQ(platform::ui::FromQString(qobject_cast<QLineEdit*>(form.EditorOf("Shares"))->text()), "12345678");
    // The date comes before the TIN: without both, the date is asked for.
    TypeIntoBox(form, "TIN", "");
    ExpectRefusal(form, "Date of sale or exchange required.", "TransactionDate");
    shell::testing::ExpectWindowLooksRight(form, "cap_patr_ltc_1099cap_refused");
    TypeIntoBox(form, "TransactionDate", "06/30/2024");
    TypeIntoBox(form, "TIN", "412345678");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(form.GetDataSet().FieldByName("Shares").AsInteger(), 12345678);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(CapPatrLtcWindowsTest, ACooperativesReturnLosesTheTypeOfAZeroBoxTwelve) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormPatr);
    EXPECT_EQ(PanelOf(form, "Box12Type").Caption(), "Type (F1 for List)");
    NewPayee(form);
    TypeIntoBox(form, "Patronage", "100.00");
    TypeIntoBox(form, "Box12Type", "abc");
    shell::testing::ExpectWindowLooksRight(form, "cap_patr_ltc_1099patr_return");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(Text(form, "Box12Type"), "");

    // An amount keeps its type; set back to 0, the type goes.
    TypeIntoBox(form, "Box12", "25.00");
    TypeIntoBox(form, "Box12Type", "ABC");
    Click("sbOK");
    EXPECT_EQ(Text(form, "Box12Type"), "ABC");
    TypeIntoBox(form, "Box12", "0");
    Click("sbOK");
    EXPECT_EQ(Text(form, "Box12Type"), "");
    EXPECT_NO_THROW(dialogs_.Verify());
}

// F1 in the box 12 type, captioned "(F1 for List)", drops the list of
// types down instead of opening a help topic; a type picked is stored,
// and the box still takes a type typed by hand.
TEST_F(CapPatrLtcWindowsTest, FOneInTheBoxTwelveTypeDropsTheTypeListDown) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormPatr);
    NewPayee(form);
    TypeIntoBox(form, "Box12", "25.00");
    QWidget* edit = form.EditorOf("Box12Type");
    ASSERT_NE(edit, nullptr);
    auto* choices = edit->findChild<QCompleter*>();
    ASSERT_NE(choices, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    QApplication::processEvents();
    QAbstractItemView* popup = choices->popup();
    ASSERT_TRUE(popup->isVisible());
    QStringList listed;
    for (int row = 0; row < choices->completionModel()->rowCount(); ++row)
        listed.push_back(choices->completionModel()->index(row, 0).data().toString());
    EXPECT_EQ(listed.size(), 9);
    EXPECT_EQ(listed.front(), QStringLiteral("FORM 6478"));
    EXPECT_TRUE(listed.contains(QStringLiteral("FORM 8835")));
    shell::testing::ExpectWindowLooksRight(form, "cap_patr_ltc_1099patr_type_list");
    popup->setCurrentIndex(choices->completionModel()->index(1, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(popup->isVisible());
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(Text(form, "Box12Type"), "FORM 8835");

    TypeIntoBox(form, "Box12Type", "sec 45q");
    Click("sbOK");
    EXPECT_EQ(Text(form, "Box12Type"), "SEC 45Q");
    EXPECT_NO_THROW(dialogs_.Verify());
}

// Verify from the Tools menu of the 1099-LTC window: a domestic return
// with a blank insured ZIP code gets that line even with the
// policyholder's ZIP code filled; a foreign one needs only the insured's
// name and street.
TEST_F(CapPatrLtcWindowsTest, VerifyNamesWhatTheInsuredLacks) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormLtc);
    const ReturnValues insured = {{"TINType", "SSN"},      {"TIN", "412345678"},   {"Name1", "JANE DOE"},
                                  {"Street", "1 MAIN ST"}, {"City", "ALBANY"},     {"State", "NY"},
                                  {"Zip", "12207"},        {"InsTIN", "512345678"}, {"InsName1", "JOHN DOE"},
                                  {"InsStreet", "2 ELM ST"}, {"InsCity", "TROY"},  {"InsState", "NY"}};
    ReturnValues abroad = insured;
    abroad.insert_or_assign("Foreign", "True");
    abroad.insert_or_assign("InsCity", "");
    abroad.insert_or_assign("InsState", "");
    ReturnValues bare = abroad;
    bare.insert_or_assign("InsName1", "");
    bare.insert_or_assign("InsStreet", "");
    ReturnValues complete = insured;
    complete.insert_or_assign("InsZip", "121800001");
    InsertStoredReturns(TableOf(kFormLtc), kClient, {insured, abroad, bare, complete});
    form.ReturnTable().Refresh();
    EXPECT_EQ(VerifyLines(form), (std::vector<std::string>{"ID # 1: Insured Zip Code required",
                                                           "ID # 3: Insured name line 1 required",
                                                           "ID # 3: Insured street address line 1 required"}));
}

// The 1099-PATR lines of negative amounts name the credits of boxes 10
// and 11 before boxes 7 to 9, not in the table's order; a combined
// client's return without a code is named first.
TEST_F(CapPatrLtcWindowsTest, VerifyNamesTheNegativeCreditsBeforeTheQualifiedItems) {
    Start();
    OpenStateLists();
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("CFSP").SetAsBoolean(true);
    client.Post();
    TTaxChild& form = Choose(kFormPatr);
    const char* amounts[] = {"Patronage",        "NonPatronage",      "PerUnitRetain",     "Federal",
                             "Redemption",       "DomesticDeduction", "InvestmentCredit",  "WorkOpportunityCredit",
                             "QualifiedPayments", "QualifiedItems",   "SSTBItems",         "Box12"};
    ReturnValues negative = {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"},
                             {"Street", "1 MAIN ST"}, {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}};
    for (const char* amount : amounts) negative.insert_or_assign(amount, "-1.00");
    InsertStoredReturns(TableOf(kFormPatr), kClient, {negative});
    form.ReturnTable().Refresh();
    std::vector<std::string> expected = {"ID # 1: A Combined Federal State Code (CFSP) may be required"};
    for (const char* amount : amounts) expected.push_back("ID # 1: Field \"" + std::string(amount) + "\" must not be negative");
    EXPECT_EQ(VerifyLines(form), expected);
}

// The date pickers offer the years of their boxes: 1099-CAP's sale date
// from the year before the tax year to the end of the next one, 1099-LTC's
// date certified from ten years back through the tax year; 1099-LTC box 4
// reads "(optional)" beside its check box.
TEST_F(CapPatrLtcWindowsTest, TheDatePickersOfferTheirYearsAndBoxFourIsOptional) {
    Start();
    OpenStateLists();
    const struct {
        int form;
        const char* field;
        QDate first;
        QDate last;
    } cases[] = {
        {kFormCap, "TransactionDate", QDate(2023, 1, 1), QDate(2025, 12, 31)},
        {kFormLtc, "Certified", QDate(2014, 1, 1), QDate(2024, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TTaxChild& form = Choose(c.form);
        auto* edit = dynamic_cast<TBoxDateEdit*>(form.EditorOf(c.field));
        ASSERT_NE(edit, nullptr);
        edit->ShowPicker();
        ASSERT_NE(edit->Picker(), nullptr);
        EXPECT_EQ(edit->Picker()->minimumDate(), c.first);
        EXPECT_EQ(edit->Picker()->maximumDate(), c.last);
        edit->Picker()->hide();
        if (c.form == kFormLtc) {
            std::vector<std::string> texts;
            for (const QLabel* label : PanelOf(form, "Qualified").findChildren<QLabel*>())
                if (label->isVisible()) texts.push_back(platform::ui::FromQString(label->text()));
            EXPECT_NE(std::find(texts.begin(), texts.end(), "(optional)"), texts.end());
            EXPECT_NE(form.EditorOf("Qualified"), nullptr);
        }
    }
}

// A new 1099-PATR return takes the CFSP code of a state of the combined
// program typed into its state box, and loses it for a state outside it.
TEST_F(CapPatrLtcWindowsTest, ACooperativesNewReturnTakesTheCodeOfACombinedState) {
    StartWithC001();
    TTaxChild& form = Choose(kFormPatr);
    Click("sbNewRecipient");
    TypeIntoBox(form, "TIN", "412345678");
    TypeIntoBox(form, "Name1", "JANE DOE");
    TypeIntoBox(form, "Street", "1 MAIN ST");
    TypeIntoBox(form, "City", "AUSTIN");
    TypeIntoBox(form, "State", "TX");
    TypeIntoBox(form, "Zip", "78701");
    EXPECT_EQ(Text(form, "State"), "TX");
    EXPECT_EQ(Text(form, "CFSP"), "");
    // The state box typed over.
    auto* state = qobject_cast<QComboBox*>(form.EditorOf("State"));
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->lineEdit(), nullptr);
    state->setFocus();
    state->lineEdit()->selectAll();
    QTest::keyClicks(state, QStringLiteral("CA"));
    TypeIntoBox(form, "Zip", "95814");
    EXPECT_EQ(Text(form, "State"), "CA");
    EXPECT_EQ(Text(form, "CFSP"), "CA");
    TypeIntoBox(form, "Patronage", "100.00");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(Text(form, "CFSP"), "CA");
    EXPECT_NO_THROW(dialogs_.Verify());
}

// File > Backup in each window of client C001 writes the form's file under
// the client's prefix, the form's name and its return code filled to three
// characters.
TEST_F(CapPatrLtcWindowsTest, EachWindowBacksUpUnderItsOwnName) {
    StartWithC001();
    avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
    const std::string folder = AppFolder() + "/CLIENTBACKUP";
    std::filesystem::create_directories(folder);
    program_.PrefClientBackupFolder = folder;
    program_.PrefRealTimeMode = true;
    const struct {
        int form;
        const char* caption;
        const char* file;
    } cases[] = {
        {kFormCap, "Backup 1099-CAP", "RA2024_C001_1099-CAP.00P"},
        {kFormPatr, "Backup 1099-PATR", "RA2024_C001_1099-PATR.007"},
        {kFormLtc, "Backup 1099-LTC", "RA2024_C001_1099-LTC.00T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TTaxChild& form = Choose(c.form);
        InsertStoredReturns(TableOf(c.form, "C001"), "C001",
                            {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}}});
        form.ReturnTable().Refresh();
        dialogs_.ExpectFolder(c.caption, folder, folder);
        dialogs_.ExpectMessageBox(clients::TRollForwardAvi::ClosingMessage(clients::RollForwardKind::ClientBackup, 1, 0),
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        Choose(*form.Menus().File, "muMainFileBackup");
        std::string written;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            written += entry.path().filename().string() + " ";
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + c.file)) << "written: " << written;
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

} // namespace
} // namespace formkit::testing
