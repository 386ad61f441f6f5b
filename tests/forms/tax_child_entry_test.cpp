// Entering returns in the 1099-NEC window as a person does, over a year
// database opened by the data module for client C001 (EIN 271234567, CFSP
// on, state id CA 123-4567-8): New, the boxes typed, Save through the main
// window's record buttons and Esc, with every prompt scripted. The checks
// before the post stop a return without TIN, name or a nine-digit TIN
// with the program's messages and keep it; Jane's return posts with its
// delivery point padded, its CFSP code taken from its state, the stamps,
// the calculated fields and a row in the recipient master; a second
// return with her TIN asks the duplicate question (Yes, No, Abort); Esc,
// the TIN-change warning, the repeated address after a foreign return, a
// correction client, the taxpayer lookup and its TIN-matching result, the
// amount entry and the made-up form without code of its own.
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/description/form_description.h"
#include "formkit/window/tax_child_entry.h"
#include "platform/datetime/date_time.h"
#include "platform/widgets/db_check_box.h"
#include "shell/progress_window.h"
#include "tests/shell/window_screenshot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kEntryClient = "C001";
constexpr const char* kEntryTaxpayerIdError = "Taxpayer ID Error!";

class TaxChildEntryTest : public TaxChildTest {
protected:
    // The main window over the year database the data module opened
    // (shared tables, the CFSP list, the recipient master), client C001
    // active, and its 1099-NEC window.
    TTaxChild& OpenC001(bool correctionClient = false, std::string_view sourceId = "") {
        const ClientStateId stateIds[] = {{"CA", "123-4567-8"}};
        // The module with the recipient lookup a test scripts.
        StartWithClient(
            "{00000000-0000-0000-0000-00000000C001}", kEntryClient,
            [&](zod::TZODTable& client) {
                client.FieldByName("Name1").SetAsString("C001 PAYER INC");
                client.FieldByName("TINType").SetAsString("EIN");
                client.FieldByName("TIN").SetAsString("271234567");
                client.FieldByName("TaxYear").SetAsString("2024");
                client.FieldByName("CFSP").SetAsBoolean(true);
                client.FieldByName("CorrectedReturns").SetAsBoolean(correctionClient);
                client.FieldByName("SourceId").SetAsString(std::string(sourceId));
            },
            stateIds, [this](zod::TZODTable& master) { return lookup_ ? lookup_(master) : false; });
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        return *form;
    }

    void Click(std::string_view button) { QTest::mouseClick(&Button(button), Qt::LeftButton); }
    // A key typed where the focus is.
    static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // Types `text` into the box of `field` from its start: an edit, a list
    // (its items chosen by their first letters) or a check box (ticked or
    // cleared by a click when `text` asks for the other state). A box the
    // window does not show yet takes the value into the record directly.
    static void Type(TTaxChild& form, std::string_view field, std::string_view text) {
        QWidget* editor = form.EditorOf(field);
        if (editor == nullptr) {
            platform::TDataSet& returns = form.GetDataSet();
            if (returns.State() == platform::dsBrowse) returns.Edit();
            returns.FieldByName(field).SetAsString(std::string(text));
            return;
        }
        TypeIntoBox(form, field, text);
    }

    // The box of `field` leaves the focus, which writes what was typed.
    static void Leave(TTaxChild& form, std::string_view field) {
        if (QWidget* tin = form.EditorOf(field == "TIN" ? "Name1" : "TIN")) tin->setFocus();
    }

    // Jane's return typed into a new record, without saving.
    void TypeJane(TTaxChild& form, std::string_view tin = "412345678") {
        Type(form, "TIN", tin);
        Type(form, "Name1", "JANE DOE");
        Type(form, "Street", "1 MAIN ST");
        Type(form, "City", "SACRAMENTO");
        Type(form, "State", "CA");
        Type(form, "Zip", "95814");
        Type(form, "ZipExt", "1234");
        Type(form, "DeliveryPoint", "7");
        Type(form, "Nonemployee", "5000.00");
        Type(form, "State1", "CA");
        Type(form, "State1IncomeTax", "250.00");
        Type(form, "State1Income", "5000.00");
        Leave(form, "State1Income");
    }

    static std::string Text(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }
    static bool Flag(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsBoolean();
    }
    // Whether the window's focus is on the box of `field`.
    static bool Focused(TTaxChild& form, std::string_view field) {
        return form.EditorOf(field) != nullptr && form.focusWidget() == form.EditorOf(field);
    }

    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    void ExpectTaxpayerIdError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, kEntryTaxpayerIdError, DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    void ExpectConfirm(std::string_view text, DialogButtons buttons, DialogResult answer) {
        dialogs_.ExpectMessageBox(text, "Confirm", buttons, DialogIcon::Question, answer);
    }

    // The row of the recipient master with `tin`; empty when none.
    std::string RecipientName(std::string_view tin) {
        zod::TZODTable& master = dm_->Recipient();
        master.Refresh();
        for (master.First(); !master.Eof(); master.Next())
            if (master.FieldByName("TIN").AsString() == tin) return master.FieldByName("Name1").AsString();
        return {};
    }

    std::function<bool(zod::TZODTable&)> lookup_;
};

// The acceptance path: what a new return starts with, the refusals on the
// way and Jane's posted return.
TEST_F(TaxChildEntryTest, JanesReturnIsRefusedUntilCompleteThenPostsAsIdOne) {
    clock_.SetTime({.Year = 2024, .Month = 12, .Day = 20, .Hour = 9, .Minute = 30});
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_TRUE(Focused(form, "TIN"));
    // A new return.
    EXPECT_EQ(Text(form, "Id"), kEntryClient);
    EXPECT_EQ(Text(form, "TINType"), "SSN");
    EXPECT_TRUE(Flag(form, "Summary"));
    EXPECT_TRUE(Flag(form, "Mag"));
    for (const char* indicator : {"Void", "Printed", "CorrectedG", "CorrectedC", "Foreign", "SecondTINNotice"})
        EXPECT_FALSE(Flag(form, indicator)) << indicator;
    EXPECT_EQ(returns.FieldByName("Nonemployee").AsCurrency(), 0);
    EXPECT_FALSE(returns.FieldByName("Federal").IsNull());
    EXPECT_EQ(returns.FieldByName("B1Date").AsDateTime(), 0);
    EXPECT_FALSE(returns.FieldByName("B2Date").IsNull());
    const int32_t bulkTinId = returns.FieldByName("BulkTinId").AsInteger();
    EXPECT_GE(bulkTinId, 1);
    EXPECT_LE(bulkTinId, 9999999);
    EXPECT_EQ(Text(form, "RGuid").size(), 32u);
    EXPECT_EQ(Text(form, "BulkTinResult"), "");

    // No TIN with the TIN type SSN.
    ExpectTaxpayerIdError("If the taxpayer id is not available, select a TIN Type of N/A.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_TRUE(Focused(form, "TIN"));
    // A TIN of eight digits.
    Type(form, "TIN", "41234567");
    ExpectTaxpayerIdError("A taxpayer id must have nine digits.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_TRUE(Focused(form, "TIN"));
    // Nine digits, but no name.
    Type(form, "TIN", "412345678");
    ExpectError("Field \"Name Line 1\" requires input.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_TRUE(Focused(form, "Name1"));
    EXPECT_NO_THROW(dialogs_.Verify());

    TypeJane(form);
    EXPECT_EQ(Text(form, "CFSP"), "CA"); // filled from the state
    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_TRUE(Focused(form, "TIN"));
    EXPECT_EQ(returns.FieldByName("Counter").AsInteger(), 1);
    EXPECT_EQ(Text(form, "DeliveryPoint"), "07");
    EXPECT_EQ(Text(form, "CFSP"), "CA");
    EXPECT_TRUE(Flag(form, "Summary"));
    EXPECT_TRUE(Flag(form, "Mag"));
    EXPECT_EQ(returns.FieldByName("BulkTinId").AsInteger(), bulkTinId);
    EXPECT_EQ(returns.FieldByName("Nonemployee").AsCurrency(), 50000000);
    EXPECT_EQ(returns.FieldByName("State1IncomeTax").AsCurrency(), 2500000);
    // The stamps, by the window's clock.
    EXPECT_EQ(returns.FieldByName("CreateDay").AsDateTime(), platform::EncodeDate(2024, 12, 20));
    EXPECT_EQ(returns.FieldByName("UpdateDay").AsDateTime(), platform::EncodeDate(2024, 12, 20));
    EXPECT_FALSE(Text(form, "CreateUser").empty());
    // The calculated fields.
    EXPECT_EQ(Text(form, "TaxpayerID"), "412-34-5678");
    EXPECT_EQ(Text(form, "ZipCode"), "958141234");
    EXPECT_EQ(Text(form, "PayerState1Number"), "123-4567-8");
    EXPECT_EQ(Text(form, "PayerState2Number"), "");
    EXPECT_EQ(Text(form, "EDelivers"), "");
    EXPECT_FALSE(program_.PrintCorrected);
    // The payee is in the recipient master.
    EXPECT_EQ(RecipientName("412345678"), "JANE DOE");
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kFormNEC), "TaxChildEntryJane");
}

// While the search dialog is open no return is inserted, and a post skips
// the checks and the stamps.
TEST_F(TaxChildEntryTest, TheSearchDialogRefusesNewReturnsAndSkipsThePostsChecks) {
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    TypeJane(form);
    Click("sbOK");
    const double updated = returns.FieldByName("UpdateDate").AsDateTime();
    form.SetLocating(true);
    EXPECT_THROW(returns.Append(), platform::EAbort);
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(form.RecordCount(), 1);
    form.EditorOf("Name1")->setFocus(); // (an edit from the TIN box warns)
    returns.Edit();
    returns.FieldByName("TIN").SetAsString("");
    returns.FieldByName("Name1").SetAsString("");
    clock_.Advance(60000);
    returns.Post(); // no check refuses it
    EXPECT_EQ(returns.FieldByName("UpdateDate").AsDateTime(), updated);
    form.SetLocating(false);
}

TEST_F(TaxChildEntryTest, ATinTypeOfNaTakesNoTinAndATinNeedsAnotherType) {
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    TypeJane(form, "");
    Type(form, "TINType", "N/A");
    Type(form, "TIN", "412345678");
    dialogs_.ExpectMessageBox("A TIN Type of SSN or EIN is required when the taxpayer id is known.", kEntryTaxpayerIdError,
                              DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    auto* types = qobject_cast<QComboBox*>(form.EditorOf("TINType"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(form.focusWidget(), types);
    EXPECT_TRUE(types->view()->isVisible()); // its list dropped down
    types->hidePopup();
    // Without the TIN the post goes on.
    Type(form, "TIN", "");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(Text(form, "TINType"), "N/A");
    EXPECT_EQ(Text(form, "TaxpayerID"), "");
}

TEST_F(TaxChildEntryTest, ASecondReturnWithTheSameTinAsksYesNoOrAbort) {
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    program_.PrefDupTINAlert = true;
    Click("sbNewRecipient");
    TypeJane(form);
    Click("sbOK");
    ASSERT_EQ(form.RecordCount(), 1);
    const std::string question = "Taxpayer ID \"412345678\" is already on file!\r\n\r\nOkay to post?";

    // No: the return stays new, the TIN edit takes the focus.
    Click("sbNewRecipient");
    TypeJane(form);
    ExpectConfirm(question, DialogButtons::YesNoAbort, DialogResult::No);
    ExpectError("Correct the taxpayer id or cancel your changes by depressing the ESC key.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_TRUE(Focused(form, "TIN"));
    // Abort: the new return is gone.
    ExpectConfirm(question, DialogButtons::YesNoAbort, DialogResult::Abort);
    ExpectError("Insert aborted at the user's request.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(form.RecordCount(), 1);
    EXPECT_FALSE(form.Busy().Saving);
    // Yes: it is posted.
    Click("sbNewRecipient");
    TypeJane(form);
    ExpectConfirm(question, DialogButtons::YesNoAbort, DialogResult::Yes);
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(form.RecordCount(), 2);
    // Editing a stored return never asks.
    Type(form, "Name1", "JANE Q DOE");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(Text(form, "Name1"), "JANE Q DOE");
}

TEST_F(TaxChildEntryTest, EscDropsANewReturnWithoutTinAndAsksOnceSomethingCounts) {
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    Key(Qt::Key_Escape);
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(form.RecordCount(), 0);

    Click("sbNewRecipient");
    Type(form, "TIN", "412345678");
    ExpectConfirm("Changes have been made!\r\nOkay to cancel?", DialogButtons::YesNo, DialogResult::No);
    Key(Qt::Key_Escape);
    EXPECT_EQ(returns.State(), platform::dsInsert);
    ExpectConfirm("Changes have been made!\r\nOkay to cancel?", DialogButtons::YesNo, DialogResult::Yes);
    Click("sbCancel");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(form.RecordCount(), 0);
    EXPECT_TRUE(Focused(form, "TIN"));

    // A TIN type of N/A counts as an answer about the TIN.
    Click("sbNewRecipient");
    Type(form, "TINType", "N/A");
    ExpectConfirm("Changes have been made!\r\nOkay to cancel?", DialogButtons::YesNo, DialogResult::Yes);
    Key(Qt::Key_Escape);
    EXPECT_EQ(returns.State(), platform::dsBrowse);

    // A stored return being edited asks too.
    Click("sbNewRecipient");
    TypeJane(form);
    Click("sbOK");
    Type(form, "Name1", "SOMEONE ELSE");
    ExpectConfirm("Changes have been made!\r\nOkay to cancel?", DialogButtons::YesNo, DialogResult::Yes);
    Key(Qt::Key_Escape);
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(Text(form, "Name1"), "JANE DOE");
}

TEST_F(TaxChildEntryTest, ChangingAStoredTinWarnsOncePerEditButNotInAQuietEdit) {
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    TypeJane(form);
    Click("sbOK");
    const std::string warning = "You are requesting to change this recipient's taxpayer id number!\r\n\r\n"
                                "If this is not your intention, select \"Cancel\" from the 'File' menu.";
    // The first key in the TIN edit starts the edit and warns; the next
    // keys do not.
    dialogs_.ExpectMessageBox(warning, "WARNING", DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
    QWidget* tin = form.EditorOf("TIN");
    tin->setFocus();
    qobject_cast<QLineEdit*>(tin)->end(false);
    QTest::keyClick(tin, Qt::Key_Backspace);
    QTest::keyClicks(tin, QStringLiteral("9"));
    EXPECT_EQ(returns.State(), platform::dsEdit);
    EXPECT_NO_THROW(dialogs_.Verify());
    ExpectConfirm("Changes have been made!\r\nOkay to cancel?", DialogButtons::YesNo, DialogResult::Yes);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Text(form, "TIN"), "412345678");

    // An edit that starts in another box does not warn.
    Type(form, "Name1", "JANE A DOE");
    tin->setFocus();
    qobject_cast<QLineEdit*>(tin)->end(false);
    QTest::keyClick(tin, Qt::Key_Backspace);
    QTest::keyClicks(tin, QStringLiteral("9"));
    Click("sbOK");
    EXPECT_EQ(Text(form, "TIN"), "412345679");

    // A quiet edit does not warn, and is quiet once only.
    form.Fields().QuietEdit = true;
    tin->setFocus();
    qobject_cast<QLineEdit*>(tin)->end(false);
    QTest::keyClick(tin, Qt::Key_Backspace);
    QTest::keyClicks(tin, QStringLiteral("8"));
    EXPECT_EQ(returns.State(), platform::dsEdit);
    EXPECT_FALSE(form.Fields().QuietEdit);
    Click("sbOK");
    EXPECT_EQ(Text(form, "TIN"), "412345678");
}

TEST_F(TaxChildEntryTest, ANewReturnRepeatsTheLastAddressAfterAForeignOne) {
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    program_.PrefRepeatCSZ = true;
    Click("sbNewRecipient");
    TypeJane(form);
    Type(form, "TINType", "EIN");
    Click("sbOK");
    // A foreign return: its city line is kept in Street3.
    Click("sbNewRecipient");
    EXPECT_EQ(Text(form, "TINType"), "EIN"); // the TIN type of the last return
    EXPECT_EQ(Text(form, "City"), "SACRAMENTO");
    Type(form, "TIN", "412345670");
    Type(form, "Name1", "PIERRE DUPONT");
    Type(form, "Street", "1 RUE DE LA PAIX");
    Type(form, "Foreign", "True");
    returns.FieldByName("Street3").SetAsString("PARIS 75002 FRANCE");
    Type(form, "TINType", "SSN");
    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    ASSERT_TRUE(Flag(form, "Foreign"));
    ASSERT_EQ(Text(form, "TINType"), "SSN");

    Click("sbNewRecipient");
    EXPECT_FALSE(Flag(form, "Foreign"));
    EXPECT_EQ(Text(form, "TINType"), "SSN");
    EXPECT_EQ(Text(form, "Street3"), "PARIS 75002 FRANCE");
    EXPECT_EQ(Text(form, "City"), "SACRAMENTO");
    EXPECT_EQ(Text(form, "State"), "CA");
    EXPECT_EQ(Text(form, "Zip"), "95814");
    EXPECT_EQ(Text(form, "ZipExt"), "1234");
    Key(Qt::Key_Escape);

    // Without the preference the address starts empty; a window opened
    // later takes the defaults from the last return in the table.
    program_.PrefRepeatCSZ = false;
    Click("sbNewRecipient");
    EXPECT_EQ(Text(form, "City"), "");
    Key(Qt::Key_Escape);
}

TEST_F(TaxChildEntryTest, ACorrectionClientsReturnNeedsGOrCAndNothingElseOfTheTexts) {
    TTaxChild& form = OpenC001(true, "C000");
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    ASSERT_EQ(returns.State(), platform::dsInsert);
    // No CFSP code follows the state of a correction client's return.
    Type(form, "State", "CA");
    Leave(form, "State");
    EXPECT_EQ(Text(form, "CFSP"), "");
    // The locator refuses to fetch without a correction type.
    ExpectError("You must first indicate the type of correction: CORR (G) or CORR (C).");
    if (QWidget* locator = form.findChild<QWidget*>(QStringLiteral("Locator"))) {
        EXPECT_TRUE(locator->isVisible());
        QTest::mouseClick(locator, Qt::LeftButton);
    } else {
        EXPECT_THROW(form.LocatorClick(), platform::EAbort);
    }
    ExpectError("You must specify either a type \"G\" or type \"C\" correction.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    // CORR (G), then CORR (C): only one stays set.
    Type(form, "CorrectedG", "True");
    EXPECT_TRUE(Flag(form, "CorrectedG"));
    Type(form, "CorrectedC", "True");
    EXPECT_TRUE(Flag(form, "CorrectedC"));
    EXPECT_FALSE(Flag(form, "CorrectedG"));
    Type(form, "CorrectedG", "True");
    EXPECT_FALSE(Flag(form, "CorrectedC"));
    // The TIN is still checked; name, street and state are not required.
    Type(form, "TIN", "412345678");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_TRUE(program_.PrintCorrected);
    // No TIN-change warning for a correction client.
    QWidget* tin = form.EditorOf("TIN");
    tin->setFocus();
    qobject_cast<QLineEdit*>(tin)->end(false);
    QTest::keyClick(tin, Qt::Key_Backspace);
    EXPECT_EQ(returns.State(), platform::dsEdit);
    ExpectConfirm("Changes have been made!\r\nOkay to cancel?", DialogButtons::YesNo, DialogResult::Yes);
    Key(Qt::Key_Escape);
}

TEST_F(TaxChildEntryTest, TheTaxpayerLookupFillsTheReturnAndItsMatchingResultSurvivesThePost) {
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    zod::TZODTable& master = dm_->Recipient();
    master.Insert();
    for (const auto& [field, value] : {std::pair{"TIN", "412345678"}, std::pair{"TINType", "SSN"},
                                       std::pair{"Name1", "JANE DOE"}, std::pair{"Street", "1 MAIN ST"},
                                       std::pair{"City", "SACRAMENTO"}, std::pair{"State", "CA"},
                                       std::pair{"BulkTinResult", "0"}})
        master.FieldByName(field).SetAsString(value);
    master.FieldByName("Withhold").SetAsBoolean(false);
    master.Post();
    int lookups = 0;
    lookup_ = [&lookups](zod::TZODTable& table) {
        ++lookups;
        return table.Locate("TIN", platform::Variant::FromString("412345678"), {});
    };
    QWidget* tin = form.EditorOf("TIN");
    ASSERT_NE(tin, nullptr);
    QTest::mouseDClick(tin, Qt::LeftButton);
    EXPECT_EQ(lookups, 1);
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(Text(form, "Name1"), "JANE DOE");
    EXPECT_EQ(Text(form, "BulkTinResult"), "0");
    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(Text(form, "BulkTinResult"), "0");
    // A changed name line 1 drops the result at the post.
    Type(form, "Name1", "JANE B DOE");
    Click("sbOK");
    EXPECT_EQ(Text(form, "BulkTinResult"), "");
}

// Amounts typed into an amount box, by the implied-decimal preference; an
// amount beyond what an amount can hold is refused and the box keeps it.
TEST_F(TaxChildEntryTest, TypedAmountsAreStoredByTheImpliedDecimalPreferenceOrRefused) {
    struct Case {
        bool implied;
        const char* typed;
        int64_t stored; // ten-thousandths
    };
    const Case cases[] = {
        {true, "98765", 9876500}, {false, "98765", 987650000}, {true, "123.4", 1234000}, {false, "123.4", 1234000},
    };
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    TypeJane(form);
    Click("sbOK");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        program_.PrefImpliedDecimal = c.implied;
        Type(form, "Nonemployee", c.typed);
        Click("sbOK");
        EXPECT_EQ(returns.State(), platform::dsBrowse);
        EXPECT_EQ(returns.FieldByName("Nonemployee").AsCurrency(), c.stored);
    }
    Type(form, "Nonemployee", "9999999999999999");
    ExpectError("Box \"1 Nonemployee compensation\" takes an amount, such as 1234.56: \"9999999999999999\" is not "
                "an amount.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsEdit);
    EXPECT_EQ(returns.FieldByName("Nonemployee").AsCurrency(), 1234000);
    // The box keeps the text until the change is cancelled.
    ExpectConfirm("Changes have been made!\r\nOkay to cancel?", DialogButtons::YesNo, DialogResult::Yes);
    Click("sbCancel");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.FieldByName("Nonemployee").AsCurrency(), 1234000);
}

// Verify reads a cursor of its own and advances its bar itself: while its
// progress shows, the window's calculated fields are what they always are
// and leave the bar alone.
TEST_F(TaxChildEntryTest, TheCalculatedFieldsLeaveVerifysBarAlone) {
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    Click("sbNewRecipient");
    TypeJane(form);
    Click("sbOK");
    ASSERT_EQ(Text(form, "PayerState1Number"), "123-4567-8");
    shell::TqlProgress progress;
    progress.SetTotalParts(10);
    form.SetVerifyProgress(&progress);
    returns.Refresh();
    form.SetVerifyProgress(nullptr);
    EXPECT_EQ(progress.PartsComplete(), 0);
    EXPECT_EQ(Text(form, "PayerState1Number"), "123-4567-8");
    EXPECT_EQ(Text(form, "TaxpayerID"), "412-34-5678");
    form.Fields().TruncateTINs = true;
    returns.Refresh();
    EXPECT_EQ(Text(form, "TaxpayerID"), "XXX-XX-5678");
    EXPECT_EQ(Text(form, "PayerState1Number"), "123-4567-8");
}

// New, Save and Delete with the preferences that change them: the next
// return at once after a save, and the question before a delete.
TEST_F(TaxChildEntryTest, AutoInsertStartsTheNextReturnAndDeleteAsksAboutThisRecipient) {
    TTaxChild& form = OpenC001();
    platform::TDataSet& returns = form.GetDataSet();
    program_.PrefAutoInsert = true;
    Click("sbNewRecipient");
    TypeJane(form);
    Click("sbOK");
    EXPECT_EQ(form.RecordCount(), 1);
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_TRUE(Focused(form, "TIN"));
    EXPECT_FALSE(form.Busy().Saving);
    // A failed post keeps the return and clears the flag.
    ExpectTaxpayerIdError("If the taxpayer id is not available, select a TIN Type of N/A.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_FALSE(form.Busy().Saving);
    Key(Qt::Key_Escape);
    ASSERT_EQ(returns.State(), platform::dsBrowse);

    program_.PrefConfirmDeletes = true;
    ExpectConfirm("Okay to delete\r\nthis recipient?", DialogButtons::YesNo, DialogResult::No);
    Click("sbDeleteRecipient");
    EXPECT_EQ(form.RecordCount(), 1);
    ExpectConfirm("Okay to delete\r\nthis recipient?", DialogButtons::YesNo, DialogResult::Yes);
    Click("sbDeleteRecipient");
    EXPECT_EQ(form.RecordCount(), 0);
}

// A form made up for the test, with its TIN, a name and two amounts and no
// state lines, runs in the shared window without any code of its own: its
// required text and its start values come from its description.
TEST_F(TaxChildEntryTest, AMadeUpFormWithTwoAmountsStartsChecksAndPostsFromItsDescription) {
    static constexpr Box kMadeUpBoxes[] = {
        {.caption = "TIN Type", .field = "TINType", .kind = BoxKind::List, .at = {0, 1, 0, 80}, .items = "SSN|EIN|N/A"},
        {.caption = "PAYEE'S TIN", .field = "TIN", .kind = BoxKind::Masked, .at = {0, 1, 80, 160}, .accept = "000000000"},
        {.caption = "PAYEE'S name", .field = "Name1", .kind = BoxKind::Name, .at = {1, 1, 0, 240}},
        {.caption = "1 Payments", .field = "Nonemployee", .kind = BoxKind::Amount, .at = {2, 1, 0, 120}},
        {.caption = "2 Tax withheld", .field = "Federal", .kind = BoxKind::Amount, .at = {2, 1, 120, 120}},
    };
    static constexpr RequiredText kMadeUpRequired[] = {{"Name1", "Payee Name"}};
    static constexpr FieldDefault kMadeUpDefaults[] = {{"Nonemployee"}, {"Federal"}, {"DirectSalesIndicator", StartValue::True}};
    static const FormDescription kMadeUp{.formType = kFormNEC, .className = "TqlMADEUP", .recordNoun = "payee",
                                         .returnTypeCode = "NE", .boxes = kMadeUpBoxes,
                                         .required = kMadeUpRequired, .defaults = kMadeUpDefaults};
    OpenC001();
    window_->MdiArea().closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TaxChildServices services{Services(), *window_, *dm_, program_, {}, {}, {}};
    auto* form = new TTaxChild(std::move(services), kMadeUp, kEntryClient);
    QMdiSubWindow* sub = window_->MdiArea().addSubWindow(form); // the area owns it
    sub->show();
    window_->MdiArea().setActiveSubWindow(sub);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->IsActiveFormWindow());
    platform::TDataSet& returns = form->GetDataSet();

    Click("sbNewRecipient");
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_TRUE(Focused(*form, "TIN"));
    EXPECT_TRUE(Flag(*form, "DirectSalesIndicator")); // the description's start value
    EXPECT_FALSE(returns.FieldByName("Federal").IsNull());
    Type(*form, "TIN", "412345678");
    ExpectError("Field \"Payee Name\" requires input.");
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_TRUE(Focused(*form, "Name1"));
    // Neither street nor state is asked for.
    Type(*form, "Name1", "JANE DOE");
    Type(*form, "Nonemployee", "100");
    Type(*form, "Federal", "10");
    Click("sbOK");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.FieldByName("Nonemployee").AsCurrency(), 1000000);
    EXPECT_EQ(Text(*form, "TaxpayerID"), "412-34-5678");
    EXPECT_EQ(RecipientName("412345678"), "JANE DOE");
    program_.PrefConfirmDeletes = true;
    ExpectConfirm("Okay to delete\r\nthis payee?", DialogButtons::YesNo, DialogResult::Yes);
    Click("sbDeleteRecipient");
    EXPECT_EQ(form->RecordCount(), 0);
}

} // namespace
} // namespace formkit::testing
