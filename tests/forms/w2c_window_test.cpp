// The catalog's W-2c in its window, driven as a person does over client
// ACME (EIN 271234567, tax year 2024, a California state id): the federal
// and the state and local containers swapped by File > Swap Containers and
// F6, a first return's year and hint, the two boxes its post requires,
// File > Import Original W-2 Forms... over the client's filed W-2s,
// Tools > Swap Previous <-> Corrected... twice, and the marks of the boxes
// a fetched W-2c corrects as the clerk types; every prompt scripted.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/table_schema.h"
#include "engine/access/database.h"
#include "engine/access/session.h"
#include "formkit/printing/print_window.h"
#include "formkit/window/tax_panel.h"
#include "forms/w2/w2c_commands.h"
#include "forms/w2/w2c_correction_marks.h"
#include "forms/w2/w2c_description.h"
#include "forms/w2/w2c_hooks.h"
#include "forms/w2/w3c_totals.h"
#include "formkit/window/fetch_dialog.h"
#include "forms/w2/w3c_options_dialog.h"
#include "forms/w2/w2c_fetch.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/box_typing.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QColor>
#include <QCompleter>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kFormW2c = 28;
constexpr const char* kLongStreet = "1234 WEST LONG MEADOW ROAD APARTMENT"; // 37 characters

class W2cWindowTest : public TaxChildTest {
protected:
    // The client's EIN and tax year, and its California state id.
    void SetUpClient() {
        OpenStateLists();
        zod::TZODTable& client = dm_->Client();
        client.First();
        client.Edit();
        client.FieldByName("TIN").SetAsString("271234567");
        client.FieldByName("TaxYear").SetAsString("2024");
        client.Post();
        datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& ids = dm_->Csid();
        ids.Open();
        ids.Append();
        ids.FieldByName("ClientID").SetAsString(kClient);
        ids.FieldByName("State").SetAsString("CA");
        ids.FieldByName("StateID").SetAsString("123-4567-8");
        ids.Post();
    }

    // The client's filed W-2s: JANE DOE (box 11 in two parts, California,
    // a long street), JOHN ROE (Nevada) and a void one.
    void FileW2s() {
        const datamodel::TableSchema* schema = datamodel::FindTableSchema("T0W2");
        ASSERT_NE(schema, nullptr);
        datamodel::CreateTableFromSchema(*schema, datamodel::kCurrentYearDatabaseName, kClient);
        zod::TZODTable w2s;
        w2s.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        w2s.SetTableName("T0W2" + std::string(kClient));
        w2s.Open();
        const auto add = [&](const char* first, const char* last, const char* tin, const char* state,
                             const char* wages, bool isVoid) {
            w2s.Append();
            w2s.FieldByName("Id").SetAsString(kClient);
            w2s.FieldByName("Void").SetAsBoolean(isVoid);
            w2s.FieldByName("TIN").SetAsString(tin);
            w2s.FieldByName("FirstName").SetAsString(first);
            w2s.FieldByName("LastName").SetAsString(last);
            w2s.FieldByName("Street").SetAsString(kLongStreet);
            w2s.FieldByName("State1").SetAsString(state);
            w2s.FieldByName("Wages").SetAsString(wages);
            w2s.FieldByName("Nonqual").SetAsString("400.25");
            w2s.FieldByName("NonqualNot457").SetAsString("100.50");
            w2s.FieldByName("RetirementPlan").SetAsBoolean(true);
            w2s.Post();
        };
        add("JANE", "DOE", "412345678", "CA", "50000.00", false);
        add("JOHN", "ROE", "512345679", "NV", "1234.50", false);
        add("VOID", "ONE", "999999999", "CA", "1.00", true);
        w2s.Close();
    }

    TTaxChild& OpenW2c() {
        TTaxChild* form = Open(kFormW2c);
        if (form == nullptr) throw std::logic_error("no W-2c window");
        QApplication::processEvents();
        return *form;
    }

    // The menu item `name`, its menu opened and closed first as a person
    // opens it before choosing (which works out what it offers).
    QAction& Item(TTaxChild& form, const char* name) {
        auto* item = form.findChild<QAction*>(QString::fromLatin1(name));
        if (item == nullptr) throw std::logic_error(std::string("no item ") + name);
        if (auto* menu = qobject_cast<QMenu*>(item->parent())) {
            menu->popup(QPoint(0, 0));
            QApplication::processEvents();
            menu->hide();
        }
        return *item;
    }

    static bool Shows(TTaxChild& form, const char* box) {
        auto* panel = form.findChild<QWidget*>(QString::fromLatin1(box));
        return panel != nullptr && panel->isVisible();
    }

    static std::string ButtonText(TTaxChild& form) {
        auto* button = form.findChild<QPushButton*>(QStringLiteral("bContainerSwap"));
        return button != nullptr ? platform::ui::FromQString(button->text()) : std::string();
    }

    // The W-2c returns stored, as a table read apart from the window.
    std::vector<std::vector<std::string>> Stored(const std::vector<const char*>& columns) {
        zod::TZODTable stored;
        stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        stored.SetTableName("TW2C" + std::string(kClient));
        stored.Open();
        std::vector<std::vector<std::string>> rows;
        for (stored.First(); !stored.Eof(); stored.Next()) {
            std::vector<std::string> row;
            for (const char* column : columns) row.push_back(stored.FieldByName(column).AsString());
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // A new return started with the hint answered and JANE DOE's filed W-2
    // fetched by a double click on the name, its wages taken as `wages`
    // answers; the window left inserting it.
    void FetchDoe(TTaxChild& form, DialogResult wages) {
        dialogs_.ExpectMessageBox(forms::w2::kW2cFetchHint, forms::w2::kW2cFetchHintCaption, DialogButtons::Ok,
                                  DialogIcon::Information, DialogResult::Ok);
        QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
        QApplication::processEvents();
        QTimer::singleShot(0, [] {
            auto* dialog = dynamic_cast<TFetchDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no fetch dialog";
                return;
            }
            dialog->Search("DOE");
            dialog->OkButton().click();
        });
        dialogs_.ExpectMessageBox(forms::w2::kFetchWagesQuestion, "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, wages);
        QTest::mouseDClick(form.EditorOf("FirstName"), Qt::LeftButton);
        QApplication::processEvents();
        dialogs_.Verify();
        form.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
    }

    // Typed as a person does in the active window: the box's text selected
    // and replaced (deleted when `text` is empty), then Tab.
    static void TypeInto(TTaxChild& form, const char* field, const char* text) {
        QWidget* edit = form.EditorOf(field);
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (*text == '\0')
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // The box 14 lines a person sees filled in the correction colour.
    static std::vector<std::string> MarkedBox14Lines(TTaxChild& form) {
        std::vector<std::string> fields;
        for (const Box& box : form.Description().boxes) {
            if (box.field.find("B14Line") != 1) continue;
            QWidget* editor = form.EditorOf(box.field);
            auto* panel = editor != nullptr ? dynamic_cast<TTaxPanel*>(editor->parentWidget()) : nullptr;
            if (panel != nullptr && panel->Color() == forms::w2::kW2cCorrectionColor)
                fields.emplace_back(box.field);
        }
        return fields;
    }
};

TEST_F(W2cWindowTest, SwapContainersBringsTheStateAndLocalBoxesAndBack) {
    Start();
    SetUpClient();
    TTaxChild& form = OpenW2c();
    // Without W-2s or returns: no import, no swap.
    EXPECT_FALSE(Item(form, "muMainFileImportOriginalW2Forms").isEnabled());
    EXPECT_FALSE(Item(form, "muMainToolsSwap").isEnabled());
    EXPECT_TRUE(Shows(form, "bxPWages"));
    EXPECT_TRUE(Shows(form, "bxCWages"));
    EXPECT_FALSE(Shows(form, "bxPState1"));
    EXPECT_EQ(ButtonText(form), "State / Local Information (F6)");
    EXPECT_EQ(platform::ui::FromQString(Item(form, "muMainFileSwapContainers").text()), "State / Local Information");
    EXPECT_EQ(Item(form, "muMainFileSwapContainers").shortcut(), QKeySequence(Qt::Key_F6));
    shell::testing::ExpectWindowLooksRight(*window_, "w2c_federal");

    Item(form, "muMainFileSwapContainers").trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Shows(form, "bxPWages"));
    EXPECT_TRUE(Shows(form, "bxPState1"));
    EXPECT_TRUE(Shows(form, "bxCLocal2"));
    EXPECT_EQ(ButtonText(form), "Federal Information (F6)");
    EXPECT_EQ(form.FrontContainer(), 2);
    shell::testing::ExpectWindowLooksRight(*window_, "w2c_state_local");

    // F6 on the window's year box: the federal boxes again.
    QWidget* year = form.EditorOf("Year");
    ASSERT_NE(year, nullptr);
    year->setFocus();
    QTest::keyClick(year, Qt::Key_F6);
    QApplication::processEvents();
    EXPECT_TRUE(Shows(form, "bxPWages"));
    EXPECT_FALSE(Shows(form, "bxPState1"));
    EXPECT_EQ(form.FrontContainer(), 1);
}

TEST_F(W2cWindowTest, AFirstReturnGetsTheTaxYearAndTheHintAndNeedsSsnAndYear) {
    Start();
    SetUpClient();
    FileW2s();
    TTaxChild& form = OpenW2c();
    dialogs_.ExpectMessageBox(forms::w2::kW2cFetchHint, forms::w2::kW2cFetchHintCaption, DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    QApplication::processEvents();
    dialogs_.Verify();
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(returns.FieldByName("Year").AsString(), "2024");
    EXPECT_TRUE(returns.FieldByName("Summary").AsBoolean());
    EXPECT_TRUE(returns.FieldByName("Mag").AsBoolean());
    EXPECT_TRUE(returns.FieldByName("PAdvEIC").IsNull());
    EXPECT_EQ(returns.FieldByName("CWages").AsCurrency(), 0);

    // Typed as a person does: the name, then the post without an SSN.
    QWidget* first = form.EditorOf("FirstName");
    ASSERT_NE(first, nullptr);
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("JANE"));
    dialogs_.ExpectMessageBox("Field \"Employee's correct SSN\" requires input.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
    QApplication::processEvents();
    dialogs_.Verify();
    EXPECT_EQ(returns.State(), platform::dsInsert);

    QWidget* ssn = form.EditorOf("SSN");
    ASSERT_NE(ssn, nullptr);
    ssn->setFocus();
    QTest::keyClicks(ssn, QStringLiteral("412345678"));
    returns.FieldByName("Year").Clear();
    dialogs_.ExpectMessageBox("Field \"Year Corrected\" requires input.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
    QApplication::processEvents();
    dialogs_.Verify();
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_TRUE(Stored({"SSN"}).empty());
    returns.Cancel();
}

TEST_F(W2cWindowTest, ImportOriginalW2FormsAddsEveryNonVoidW2InOneGo) {
    Start();
    SetUpClient();
    FileW2s();
    TTaxChild& form = OpenW2c();
    // No: nothing changes.
    dialogs_.ExpectMessageBox(forms::w2::ImportOriginalsQuestion("2024", 2), "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::No);
    Item(form, "muMainFileImportOriginalW2Forms").trigger();
    dialogs_.Verify();
    EXPECT_TRUE(Stored({"SSN"}).empty());

    dialogs_.ExpectMessageBox(forms::w2::ImportOriginalsQuestion("2024", 2), "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectMessageBox(forms::w2::kImportOriginalsDone, forms::w2::kImportOriginalsCaption, DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    Item(form, "muMainFileImportOriginalW2Forms").trigger();
    QApplication::processEvents();
    dialogs_.Verify();
    EXPECT_FALSE(form.Busy().Importing);
    // A W-2c table with returns takes no second import.
    EXPECT_FALSE(Item(form, "muMainFileImportOriginalW2Forms").isEnabled());
    EXPECT_TRUE(Item(form, "muMainToolsSwap").isEnabled());
    const std::vector<const char*> columns = {"SSN", "FirstName", "Street", "Year", "PState1", "PState1ID"};
    std::vector<std::vector<std::string>> stored = Stored(columns);
    ASSERT_EQ(stored.size(), 2U);
    // The street cut to the W-2c's 34 characters; the state id from the
    // client's rows, none for a state without one.
    EXPECT_EQ(stored[0][2], std::string(kLongStreet).substr(0, 34));
    EXPECT_EQ(stored[0][0], "412345678");
    EXPECT_EQ(stored[1][0], "512345679");
    EXPECT_EQ(stored[0][3], "2024");
    EXPECT_EQ(stored[0][4], "CA");
    EXPECT_EQ(stored[0][5], "123-4567-8");
    EXPECT_EQ(stored[1][4], "NV");
    EXPECT_EQ(stored[1][5], "");
    zod::TZODTable check;
    check.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    check.SetTableName("TW2C" + std::string(kClient));
    check.Open();
    check.First();
    EXPECT_EQ(check.FieldByName("PNonqual").AsCurrency(), 5007500);
    EXPECT_EQ(check.FieldByName("PWages").AsCurrency(), 500000000);
    // No box is corrected yet: every correct amount stays empty.
    for (const char* corrected : {"CWages", "CFederal", "CNonqual", "CB12Amt1", "CState1Wages"})
        EXPECT_TRUE(check.FieldByName(corrected).IsNull()) << corrected;
    EXPECT_TRUE(check.FieldByName("PRET").AsBoolean());
    EXPECT_TRUE(check.FieldByName("CRET").AsBoolean());
    check.Close();
}

TEST_F(W2cWindowTest, TwoSwapsChangeNothingButTheStamps) {
    Start();
    SetUpClient();
    FileW2s();
    TTaxChild& form = OpenW2c();
    dialogs_.ExpectMessageBox(forms::w2::ImportOriginalsQuestion("2024", 2), "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectMessageBox(forms::w2::kImportOriginalsDone, forms::w2::kImportOriginalsCaption, DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    Item(form, "muMainFileImportOriginalW2Forms").trigger();
    QApplication::processEvents();
    // Jane's W-2c corrects her wages and her state; John's corrects
    // nothing, so a swap leaves it as it is.
    platform::TDataSet& returns = form.GetDataSet();
    returns.First();
    returns.Edit();
    returns.FieldByName("CWages").SetAsString("52000.00");
    returns.FieldByName("CState1").SetAsString("NV");
    returns.Post();
    const std::vector<const char*> columns = {"SSN",     "FirstName", "PWages", "CWages", "PState1",
                                              "CState1", "PState1ID", "CState1ID", "PRET", "CRET", "PAdvEIC"};
    const std::vector<std::vector<std::string>> before = Stored(columns);
    ASSERT_EQ(before.size(), 2U);
    ASSERT_EQ(before[0][1], "JANE");

    const auto swap = [&] {
        dialogs_.ExpectMessageBox(forms::w2::kSwapQuestion, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        dialogs_.ExpectMessageBox(forms::w2::kSwapDone, forms::w2::kSwapCaption, DialogButtons::Ok,
                                  DialogIcon::Information, DialogResult::Ok);
        Item(form, "muMainToolsSwap").trigger();
        QApplication::processEvents();
        dialogs_.Verify();
    };
    swap();
    const std::vector<std::vector<std::string>> swapped = Stored(columns);
    ASSERT_EQ(swapped.size(), before.size());
    // Jane's corrected pairs change sides; box 13 and box 9 stay.
    std::vector<std::string> jane = before[0];
    for (const std::size_t previous : {2U, 4U, 6U}) std::swap(jane[previous], jane[previous + 1]);
    EXPECT_EQ(swapped[0], jane);
    EXPECT_EQ(swapped[1], before[1]);
    swap();
    EXPECT_EQ(Stored(columns), before);
}

TEST_F(W2cWindowTest, TotalsCountsTheReturnsOfOneYearAndRefusesTwo) {
    Start();
    SetUpClient();
    FileW2s();
    TTaxChild& form = OpenW2c();
    dialogs_.ExpectMessageBox(forms::w2::ImportOriginalsQuestion("2024", 2), "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectMessageBox(forms::w2::kImportOriginalsDone, forms::w2::kImportOriginalsCaption, DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    Item(form, "muMainFileImportOriginalW2Forms").trigger();
    QApplication::processEvents();
    dialogs_.Verify();

    // F9: the two returns, the hash of their SSNs; no row added.
    dialogs_.ExpectMessageBox("Total forms tallied = 2\r\rHash of TIN: 924691357\r\rReview totals in each box before "
                              "clicking OK.",
                              "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::No);
    QTest::mouseClick(&Button("sbTotals"), Qt::LeftButton);
    QApplication::processEvents();
    dialogs_.Verify();
    EXPECT_EQ(Stored({"SSN"}).size(), 2U);

    // A correction of another year: the run stops with nothing shown.
    platform::TDataSet& returns = form.GetDataSet();
    returns.Last();
    returns.Edit();
    returns.FieldByName("Year").SetAsString("2023");
    returns.Post();
    dialogs_.ExpectMessageBox(std::string(forms::w2::kW3cMixedYears) + ".", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    QTest::mouseClick(&Button("sbTotals"), Qt::LeftButton);
    QApplication::processEvents();
    dialogs_.Verify();
    EXPECT_EQ(Stored({"SSN"}).size(), 2U);
    EXPECT_FALSE(form.Busy().Totalling);
}

// Totals adds up only the boxes the returns correct, as the W-3c does:
// after Import Original W-2 Forms and Jane's wages corrected, box 1 shows
// her two amounts alone and box 11, which no return corrects, nothing.
TEST_F(W2cWindowTest, TotalsAddOnlyTheBoxesTheReturnsCorrect) {
    Start();
    SetUpClient();
    FileW2s();
    TTaxChild& form = OpenW2c();
    dialogs_.ExpectMessageBox(forms::w2::ImportOriginalsQuestion("2024", 2), "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectMessageBox(forms::w2::kImportOriginalsDone, forms::w2::kImportOriginalsCaption, DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    Item(form, "muMainFileImportOriginalW2Forms").trigger();
    QApplication::processEvents();
    platform::TDataSet& returns = form.GetDataSet();
    returns.First();
    ASSERT_EQ(returns.FieldByName("FirstName").AsString(), "JANE");
    TypeIntoBox(form, "CWages", "52000.00");
    QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(returns.State(), platform::dsBrowse);

    dialogs_.ExpectMessageBox("Total forms tallied = 2\r\rHash of TIN: 924691357\r\rReview totals in each box before "
                              "clicking OK.",
                              "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    std::map<std::string, std::string> shown;
    qytest::AnswerNextModal([&form, &shown](QWidget* modal) {
        auto* print = dynamic_cast<TPrintWindow*>(modal);
        ASSERT_NE(print, nullptr) << "the screen print was expected";
        for (const char* box : {"PWages", "CWages", "PNonqual", "CNonqual"})
            if (auto* edit = qobject_cast<QLineEdit*>(form.EditorOf(box)))
                shown[box] = platform::ui::FromQString(edit->text());
        print->CancelButton().click();
    });
    QTest::mouseClick(&Button("sbTotals"), Qt::LeftButton);
    QApplication::processEvents();
    dialogs_.Verify();
    EXPECT_EQ(shown, (std::map<std::string, std::string>{
                         {"PWages", "$50,000.00"}, {"CWages", "$52,000.00"}, {"PNonqual", "$0.00"},
                         {"CNonqual", "$0.00"}}));
}

TEST_F(W2cWindowTest, AStateTypedTakesTheClientsStateIdAndAnUnlistedOneIsRefused) {
    Start();
    SetUpClient();
    TTaxChild& form = OpenW2c();
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClick(form.EditorOf("Year"), Qt::Key_F6);
    QApplication::processEvents();
    platform::TDataSet& returns = form.GetDataSet();
    QWidget* state = form.EditorOf("PState1");
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->hasFocus());
    QTest::keyClicks(state, QStringLiteral("CA"));
    QTest::keyClick(state, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(returns.FieldByName("PState1").AsString(), "CA");
    EXPECT_EQ(returns.FieldByName("PState1ID").AsString(), "123-4567-8");

    // A state id typed stays; a blank state empties it.
    QWidget* corrected = form.EditorOf("CState1");
    ASSERT_NE(corrected, nullptr);
    returns.FieldByName("CState1ID").SetAsString("OWN-ID");
    corrected->setFocus();
    QTest::keyClicks(corrected, QStringLiteral("CA"));
    QTest::keyClick(corrected, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(returns.FieldByName("CState1ID").AsString(), "OWN-ID");
    returns.FieldByName("PState1").SetAsString("");
    state->setFocus();
    QTest::keyClick(state, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(returns.FieldByName("PState1ID").AsString(), "");

    // A state outside the list: a beep, and nothing kept.
    QWidget* second = form.EditorOf("CState2");
    ASSERT_NE(second, nullptr);
    second->setFocus();
    const std::size_t beeps = dialogs_.Beeps().size();
    QTest::keyClicks(second, QStringLiteral("ZZ"));
    QTest::keyClick(second, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_GT(dialogs_.Beeps().size(), beeps);
    EXPECT_EQ(platform::TrimStr(returns.FieldByName("CState2").AsString()), "");
    EXPECT_EQ(returns.FieldByName("CState2ID").AsString(), "");
    returns.Cancel();
}

// The state id boxes drop down the client's state ids (Alt+Down) and
// stay free text; a pick is written into the box's column.
TEST_F(W2cWindowTest, AStateIdBoxDropsDownTheClientsStateIds) {
    Start();
    SetUpClient();
    zod::TZODTable& ids = dm_->Csid();
    for (const auto& [client, state, id] : {std::tuple{kClient, "NV", "NV-77"}, std::tuple{"OTHER", "OR", "OR-1"}}) {
        ids.Append();
        ids.FieldByName("ClientID").SetAsString(client);
        ids.FieldByName("State").SetAsString(state);
        ids.FieldByName("StateID").SetAsString(id);
        ids.Post();
    }
    TTaxChild& form = OpenW2c();
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClick(form.EditorOf("Year"), Qt::Key_F6);
    QApplication::processEvents();
    platform::TDataSet& returns = form.GetDataSet();
    for (const char* box : {"PState1ID", "CState1ID", "PState2ID", "CState2ID"}) {
        SCOPED_TRACE(box);
        QWidget* edit = form.EditorOf(box);
        ASSERT_NE(edit, nullptr);
        auto* choices = edit->findChild<QCompleter*>();
        ASSERT_NE(choices, nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QApplication::processEvents();
        ASSERT_TRUE(choices->popup()->isVisible());
        QStringList listed;
        for (int row = 0; row < choices->model()->rowCount(); ++row)
            listed.push_back(choices->model()->index(row, 0).data().toString());
        EXPECT_EQ(listed, (QStringList{QStringLiteral("123-4567-8"), QStringLiteral("NV-77")}));
        choices->popup()->hide();
    }
    // A pick is stored; typing stays free.
    QWidget* edit = form.EditorOf("PState1ID");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QApplication::processEvents();
    auto* choices = edit->findChild<QCompleter*>();
    QAbstractItemView* popup = choices->popup();
    ASSERT_TRUE(popup->isVisible());
    popup->setCurrentIndex(choices->completionModel()->index(1, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(returns.FieldByName("PState1ID").AsString(), "NV-77");
    QWidget* corrected = form.EditorOf("CState1ID");
    corrected->setFocus();
    QTest::keyClicks(corrected, QStringLiteral("own-9"));
    QTest::keyClick(corrected, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(returns.FieldByName("CState1ID").AsString(), "OWN-9");
    returns.Cancel();
}

// A last name longer than 16 characters once trimmed is stored trimmed;
// a shorter one is stored as typed.
TEST_F(W2cWindowTest, ALongLastNameIsStoredTrimmed) {
    Start();
    SetUpClient();
    TTaxChild& form = OpenW2c();
    struct Case {
        const char* typed;
        const char* stored;
    };
    for (const Case& c : {Case{"   ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ"}, Case{"  SMITH", "  SMITH"}}) {
        SCOPED_TRACE(c.typed);
        QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
        QApplication::processEvents();
        for (const auto& [box, text] : {std::pair{"SSN", "412345678"}, std::pair{"LastName", c.typed}}) {
            QWidget* edit = form.EditorOf(box);
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_EQ(Stored({"LastName"}).back().front(), c.stored);
    }
}

// File > W-3c Additional Information shows the window's own dialog, made
// once with the window, each time.
TEST_F(W2cWindowTest, TheW3cOptionsDialogLivesWithTheWindow) {
    Start();
    SetUpClient();
    TTaxChild& form = OpenW2c();
    // Each showing: the dialog, and whether it is the window's own child.
    std::vector<std::pair<QWidget*, bool>> shown;
    const auto showOnce = [&] {
        QAction& options = Item(form, "muMainFileW3cOptions");
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<forms::w2::TfmW3COptions*>(QApplication::activeModalWidget());
            shown.emplace_back(dialog, dialog != nullptr && dialog->parent() == &form);
            if (dialog != nullptr) dialog->close();
        });
        options.trigger();
        QApplication::processEvents();
    };
    showOnce();
    showOnce();
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_NE(shown[0].first, nullptr);
    EXPECT_TRUE(shown[0].second);
    EXPECT_TRUE(shown[1].second);
    EXPECT_EQ(shown[0].first, shown[1].first);
    // It is still there between the showings.
    EXPECT_NE(form.findChild<forms::w2::TfmW3COptions*>(), nullptr);
}

// Another user holding the client's W-3c row: OK meets the record lock
// in the dialog's own words and stores nothing; once the row is free, OK
// stores what was typed.
TEST_F(W2cWindowTest, W3cOptionsMeetAnotherUsersLockOnTheRow) {
    Start();
    SetUpClient();
    OpenW2c();
    forms::w2::TfmW3COptions dialog(*dm_, dialogs_, kClient);
    dialog.show();
    QApplication::processEvents();
    dialog.hide();
    // The other user: a second session of its own over the same file.
    zod::TZODSession session;
    session.SetSessionName("OtherUser");
    zod::TZODDatabase database(&session);
    database.SetDatabaseName("OtherUsersYear");
    database.SetDatabaseFileName(DefaultDatabase());
    database.Password = std::string(datamodel::kCurrentYearPassword);
    database.MultiUser = true;
    database.SilentMode = true;
    database.Open();
    zod::TZODTable other;
    other.SetSessionName("OtherUser");
    other.SetDatabaseName("OtherUsersYear");
    other.SetTableName("TW3C");
    other.Open();
    ASSERT_TRUE(other.Locate("Id", platform::Variant::FromString(kClient), platform::loCaseInsensitive));
    other.Edit();

    auto* ein = dialog.findChild<QLineEdit*>(QStringLiteral("edIncorrectEIN"));
    ASSERT_NE(ein, nullptr);
    ein->setText(QStringLiteral("27-7654321"));
    dialogs_.ExpectMessageBox("W3C Options record is locked by another user!", "W-3c Additional Information",
                              DialogButtons::RetryCancel, DialogIcon::Information, DialogResult::Cancel);
    dialog.accept();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    other.Cancel();
    other.Refresh();
    EXPECT_EQ(other.FieldByName("IncorrectEIN").AsString(), "");

    // The row free again: OK stores it.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    other.Refresh();
    EXPECT_EQ(other.FieldByName("IncorrectEIN").AsString(), "27-7654321");
    other.Close();
    database.Close();
}

// The date an adjusted return was filed starts empty, as a clerk expects,
// not at the first date the box takes; left empty it stores no date, and a
// date typed comes back as typed.
TEST_F(W2cWindowTest, W3cOptionsDateFiledStartsEmptyAndKeepsWhatIsTyped) {
    Start();
    SetUpClient();
    OpenW2c();
    const auto shownDate = [this](const char* step) {
        SCOPED_TRACE(step);
        forms::w2::TfmW3COptions dialog(*dm_, dialogs_, kClient);
        dialog.show();
        QApplication::processEvents();
        auto* date = dialog.findChild<QDateEdit*>(QStringLiteral("dtDateFiled"));
        EXPECT_NE(date, nullptr);
        if (date == nullptr) return std::string("?");
        const std::string shown = platform::TrimStr(platform::ui::FromQString(date->text()));
        EXPECT_EQ(dialog.PrintOptions().DateFiled, shown);
        if (shown.empty()) date->setDate(QDate(2025, 3, 14));
        dialog.accept();
        return shown;
    };
    EXPECT_EQ(shownDate("a new client's options"), "");
    EXPECT_EQ(shownDate("the date typed and saved"), "03/14/2025");
}

TEST_F(W2cWindowTest, ADoubleClickOnTheNameFetchesAFiledW2WithoutItsWages) {
    Start();
    SetUpClient();
    FileW2s();
    TTaxChild& form = OpenW2c();
    dialogs_.ExpectMessageBox(forms::w2::kW2cFetchHint, forms::w2::kW2cFetchHintCaption, DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    QApplication::processEvents();
    bool chose = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TFetchDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no fetch dialog";
            return;
        }
        chose = true;
        EXPECT_EQ(platform::ui::FromQString(dialog->windowTitle()), forms::w2::kFetchCaption);
        dialog->Search("DOE");
        dialog->OkButton().click();
    });
    dialogs_.ExpectMessageBox(forms::w2::kFetchWagesQuestion, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::No);
    QWidget* first = form.EditorOf("FirstName");
    ASSERT_NE(first, nullptr);
    QTest::mouseDClick(first, Qt::LeftButton);
    QApplication::processEvents();
    dialogs_.Verify();
    EXPECT_TRUE(chose);
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(returns.FieldByName("FirstName").AsString(), "JANE");
    EXPECT_EQ(returns.FieldByName("LastName").AsString(), "DOE");
    EXPECT_EQ(returns.FieldByName("SSN").AsString(), "412345678");
    EXPECT_EQ(returns.FieldByName("Street").AsString(), std::string(kLongStreet).substr(0, 34));
    EXPECT_TRUE(returns.FieldByName("PRET").AsBoolean());
    EXPECT_TRUE(returns.FieldByName("CRET").AsBoolean());
    EXPECT_EQ(returns.FieldByName("PWages").AsCurrency(), 0);
    EXPECT_EQ(platform::TrimStr(returns.FieldByName("PState1").AsString()), "");
    EXPECT_TRUE(Stored({"SSN"}).empty());
    returns.Cancel();
}

// A W-2c started from the filed W-2 corrects nothing until the clerk types:
// the boxes typed, 0.00 too, and box 5 beside a social security change are
// filled in the correction colour, a box emptied again is no correction,
// and only the typed correct amounts are stored.
TEST_F(W2cWindowTest, AFetchedW2cMarksTheBoxesTheClerkCorrectsAndNoOthers) {
    Start();
    SetUpClient();
    FileW2s();
    TTaxChild& form = OpenW2c();
    FetchDoe(form, DialogResult::Yes);
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(returns.FieldByName("PWages").AsCurrency(), 500000000);
    EXPECT_TRUE(returns.FieldByName("CWages").IsNull());

    // The boxes a person sees filled in the correction colour.
    const auto marked = [&form] {
        std::vector<std::string> fields;
        for (const Box& box : form.Description().boxes) {
            QWidget* editor = box.field.empty() ? nullptr : form.EditorOf(box.field);
            auto* panel = editor != nullptr ? dynamic_cast<TTaxPanel*>(editor->parentWidget()) : nullptr;
            if (panel != nullptr && panel->Color() == forms::w2::kW2cCorrectionColor)
                fields.emplace_back(box.field);
        }
        return fields;
    };
    using Fields = std::vector<std::string>;
    EXPECT_EQ(marked(), Fields{});
    struct Step {
        const char* field;
        const char* typed;
        Fields marked;
    };
    const Step steps[] = {
        {"CWages", "52000.00", {"PWages", "CWages"}},
        {"CFederal", "0.00", {"PWages", "CWages", "PFederal", "CFederal"}},
        {"CSSWages", "1000.00",
         {"PWages", "CWages", "PFederal", "CFederal", "PSSWages", "CSSWages", "PMDWages", "CMDWages"}},
        {"CWages", "", {"PFederal", "CFederal", "PSSWages", "CSSWages", "PMDWages", "CMDWages"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.field) + " <- '" + step.typed + "'");
        TypeInto(form, step.field, step.typed);
        EXPECT_EQ(marked(), step.marked);
    }
    // The marked editors show the colour too.
    EXPECT_EQ(form.EditorOf("CFederal")->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_NE(form.EditorOf("CWages")->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    shell::testing::ExpectWindowLooksRight(*window_, "w2c_corrections_marked");

    QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(marked(), steps[3].marked);
    zod::TZODTable stored;
    stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    stored.SetTableName("TW2C" + std::string(kClient));
    stored.Open();
    ASSERT_EQ(stored.RecordCount(), 1);
    for (const char* empty : {"CWages", "CMDWages", "CNonqual", "CState1Wages"})
        EXPECT_TRUE(stored.FieldByName(empty).IsNull()) << empty;
    EXPECT_FALSE(stored.FieldByName("CFederal").IsNull());
    EXPECT_EQ(stored.FieldByName("CFederal").AsCurrency(), 0);
    EXPECT_EQ(stored.FieldByName("CSSWages").AsCurrency(), 10000000);
    stored.Close();
}

// A box 14 line can be corrected to blank: the clerk empties the correct
// line while the previously reported one remains. The box stays marked as a
// correction, and the saved return keeps the emptied line apart from one
// never typed in by the blank it holds.
TEST_F(W2cWindowTest, ABox14LineEmptiedIsACorrectionToBlank) {
    Start();
    SetUpClient();
    FileW2s();
    TTaxChild& form = OpenW2c();
    FetchDoe(form, DialogResult::No);
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(returns.State(), platform::dsInsert);

    using Fields = std::vector<std::string>;
    const Fields box14 = {"PB14Line1", "CB14Line1", "PB14Line2", "CB14Line2",
                          "PB14Line3", "CB14Line3", "PB14Line4", "CB14Line4"};
    struct Step {
        const char* field;
        const char* typed;
        Fields marked;
    };
    const Step steps[] = {
        {"PB14Line1", "UNION 120", {}},
        // A line with nothing previously reported emptied is no correction.
        {"CB14Line2", "SDI", box14},
        {"CB14Line2", "", {}},
        {"CB14Line1", "UNION 130", box14},
        {"CB14Line1", "", box14},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.field) + " <- '" + step.typed + "'");
        TypeInto(form, step.field, step.typed);
        EXPECT_EQ(MarkedBox14Lines(form), step.marked);
    }
    QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(MarkedBox14Lines(form), box14);
    zod::TZODTable stored;
    stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    stored.SetTableName("TW2C" + std::string(kClient));
    stored.Open();
    ASSERT_EQ(stored.RecordCount(), 1);
    EXPECT_FALSE(stored.FieldByName("CB14Line1").IsNull());
    EXPECT_EQ(platform::TrimStr(stored.FieldByName("CB14Line1").AsString()), "");
    EXPECT_TRUE(stored.FieldByName("CB14Line2").IsNull());
    stored.Close();
}

// A box 14 line corrected to blank is taken back as a clerk takes any
// change back: the previously reported text typed again into the correct
// line leaves nothing corrected, and so does emptying both sides of the
// line, after which the previous text typed again is a line never
// corrected. The saved return keeps no trace of the blank.
TEST_F(W2cWindowTest, ABox14CorrectionToBlankIsTakenBackByTheOldTextOrBothSidesEmptied) {
    Start();
    SetUpClient();
    FileW2s();
    TTaxChild& form = OpenW2c();
    FetchDoe(form, DialogResult::No);
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(returns.State(), platform::dsInsert);

    using Fields = std::vector<std::string>;
    const Fields box14 = {"PB14Line1", "CB14Line1", "PB14Line2", "CB14Line2",
                          "PB14Line3", "CB14Line3", "PB14Line4", "CB14Line4"};
    struct Step {
        const char* field;
        const char* typed;
        Fields marked;
    };
    const Step steps[] = {
        {"PB14Line1", "UNION 120", {}},
        {"CB14Line1", "UNION 130", box14},
        {"CB14Line1", "", box14},
        // The previous text typed back: the line reads as it was filed.
        {"CB14Line1", "UNION 120", {}},
        {"CB14Line1", "", box14},
        // Both sides emptied, then the previous line typed again.
        {"PB14Line1", "", {}},
        {"PB14Line1", "UNION 120", {}},
        // Another line still corrects the box, whatever line 1 holds.
        {"PB14Line2", "SDI 40", {}},
        {"CB14Line2", "SDI 45", box14},
        {"CB14Line1", "UNION 120", box14},
        {"CB14Line2", "SDI 40", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.field) + " <- '" + step.typed + "'");
        TypeInto(form, step.field, step.typed);
        EXPECT_EQ(MarkedBox14Lines(form), step.marked);
    }
    QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(MarkedBox14Lines(form), Fields{});
    EXPECT_EQ(Stored({"PB14Line1", "CB14Line1", "PB14Line2", "CB14Line2"}),
              (std::vector<std::vector<std::string>>{{"UNION 120", "UNION 120", "SDI 40", "SDI 40"}}));
}

TEST_F(W2cWindowTest, EveryBox12ListDropsDownSeventeenOfItsCodes) {
    Start();
    SetUpClient();
    TTaxChild& form = OpenW2c();
    for (const char* slot : {"PB12Code1", "PB12Code2", "PB12Code3", "PB12Code4", "CB12Code1", "CB12Code2",
                             "CB12Code3", "CB12Code4"}) {
        auto* list = qobject_cast<QComboBox*>(form.EditorOf(slot));
        ASSERT_NE(list, nullptr) << slot;
        EXPECT_EQ(list->count(), 32) << slot;
        EXPECT_EQ(list->maxVisibleItems(), 17) << slot;
    }
}

TEST_F(W2cWindowTest, AYearOutsideTheSupportedYearsAndTypedBox12CodesAreRefused) {
    Start();
    SetUpClient();
    TTaxChild& form = OpenW2c();
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    QApplication::processEvents();
    platform::TDataSet& returns = form.GetDataSet();
    QWidget* year = form.EditorOf("Year");
    ASSERT_NE(year, nullptr);
    for (const char* typed : {"1979", "2025"}) {
        SCOPED_TRACE(typed);
        year->setFocus();
        QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(year, QString::fromLatin1(typed));
        dialogs_.ExpectMessageBox("Value must be between 1980 and 2024", "Error", DialogButtons::Ok,
                                  DialogIcon::Error, DialogResult::Ok);
        QTest::keyClick(year, Qt::Key_Tab);
        QApplication::processEvents();
        dialogs_.Verify();
        EXPECT_EQ(returns.FieldByName("Year").AsString(), "2024");
    }
    // The box 12 codes are chosen from their list only.
    auto* code = qobject_cast<QComboBox*>(form.EditorOf("PB12Code1"));
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(code->isEditable());
    EXPECT_EQ(code->count(), 32);
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("QQ"));
    QTest::keyClick(code, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(platform::TrimStr(returns.FieldByName("PB12Code1").AsString()), "QQ");
    returns.Cancel();
}

TEST_F(W2cWindowTest, W3cAdditionalInformationKeepsTheClientsRow) {
    Start();
    SetUpClient();
    TTaxChild& form = OpenW2c();
    const auto rows = [] {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("TW3C");
        table.Open();
        std::vector<std::pair<std::string, std::string>> found;
        for (table.First(); !table.Eof(); table.Next())
            found.emplace_back(table.FieldByName("Id").AsString(), table.FieldByName("IncorrectEIN").AsString());
        return found;
    };
    // The first showing makes the client's row; what is typed is kept on OK.
    QAction& options = Item(form, "muMainFileW3cOptions");
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<forms::w2::TfmW3COptions*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no W-3c options dialog";
            return;
        }
        looked = true;
        EXPECT_EQ(platform::ui::FromQString(dialog->windowTitle()), "W-3c Additional Information");
        EXPECT_EQ(rows(), (std::vector<std::pair<std::string, std::string>>{{kClient, ""}}));
        auto* ein = dialog->findChild<QLineEdit*>(QStringLiteral("edIncorrectEIN"));
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("lbEmployerEIN"));
        ASSERT_NE(ein, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(platform::ui::FromQString(label->text()), "27-1234567");
        auto* states = dialog->findChild<QComboBox*>(QStringLiteral("coReportingStates"));
        ASSERT_NE(states, nullptr);
        const std::string listed[] = {"CA", "NV"};
        dialog->SetReportingStates(listed);
        states->setCurrentIndex(1);
        EXPECT_EQ(dialog->ReportingStateText(), "CA/123-4567-8");
        ein->setFocus();
        QTest::keyClicks(ein, QStringLiteral("27-7654321"));
        shell::testing::ExpectWindowLooksRight(*dialog, "w3c_options");
        dialog->accept();
    });
    options.trigger();
    QApplication::processEvents();
    EXPECT_TRUE(looked);
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, std::string>>{{kClient, "27-7654321"}}));
}

} // namespace
} // namespace formkit::testing
