// Tests of the filer window's pages as the page builder makes them, over a
// real year database with a filer being edited in a host dialog: the
// controls, their bindings and captions, the dependent fields driven as a
// person does (clicks, typed keys, the focus moving on), the address
// layouts with a record loaded, and a picture of every page.
#include "clients/filer/filer_window_pages.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/reference_lists.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/dataset/data_set.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_date_edit.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_lookup_combo_box.h"
#include "platform/widgets/db_memo.h"
#include "platform/widgets/db_radio_group.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace filer_window_pages_test {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

// The filer the tests edit, column by column.
const std::map<std::string, std::string> kFiler = {
    {"Id", "ACME"},
    {"TaxYear", "2024"},
    {"Name1", "Acme Supply Co"},
    {"Name2", "Transfer Agents Inc"},
    {"Street1", "100 Main Street"},
    {"Street2", "Suite 5"},
    {"Street3", "Toronto ON M5V 2T6"},
    {"City", "Springfield"},
    {"State", "IL"},
    {"Zip", "62701"},
    {"ZipExt", "1234"},
    {"TINType", "EIN"},
    {"TIN", "123456789"},
    {"TelephoneForQuestions", "(217) 555-0100"},
    {"ContactForQuestions", "Pat Doe"},
    {"CorporateName1", "Acme Holdings"},
    {"CorporateStreet1", "1 Corporate Plaza"},
    {"CorporateCity", "Chicago"},
    {"CorporateStreet3", "London W1A 1AA"},
    {"MMREFAgentIndicator", "1"},
    {"MMREFAgentEIN", "987654321"},
};

// Each test works on one shared state: the open Client table, a host dialog in window_, and
// pages_, which points at the controls inside that dialog. The usual order is AddFiler, then
// MakeWindow, then clicks and keys through the static helpers, then reading the record back with
// Value and Flag. Because the controls are bound to the current record, a test can check both
// sides of a binding: what the control shows and what the field holds.
class FilerWindowPagesTest : public datamodel::testing::YearDatabaseTest {
public:
    // The base class sets up first because everything after it goes through dm_. The Country table
    // is filled before a window is built, so the country list has rows to show, and Client is left
    // open for AddFiler to append to.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateCountryTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& country = dm_->Country();
        country.Open();
        for (const std::string_view text : datamodel::BuiltInCountries) {
            country.Append();
            // Each built-in country is one string with the code in the first two characters, one
            // separating character, and the name from position 3 on. The entry for Canada thus
            // splits into "CA" and "Canada"; the character at position 2 is dropped.
            country.FieldByName("Code").SetAsString(text.substr(0, 2));
            country.FieldByName("Country").SetAsString(text.substr(3));
            country.Post();
        }
        // Client stays open for the whole test; AddFiler, Value and Flag use it without opening it
        // themselves.
        dm_->Client().Open();
    }
    // The window goes first, while the tables its controls are bound to still exist. Only then are
    // the expected dialogs verified and the database taken down by the base class. EXPECT_NO_THROW
    // turns an exception from the verification into a test failure, so the base teardown still
    // runs.
    void TearDown() override {
        window_.reset();
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    // Returns the data module's own table by reference, so moving, editing or closing it in a test
    // is what the bound controls see too.
    zod::TZODTable& Client() { return dm_->Client(); }

    // Stores the filer with `changes` over kFiler (an empty value: Null).
    void AddFiler(const std::map<std::string, std::string>& changes = {}, const std::map<std::string, bool>& flags = {}) {
        // Works on a copy, so kFiler stays the same for the next call. A change with a known name
        // replaces the default and one with a new name adds a column: {"TIN", ""} replaces
        // "123456789" with an empty value, which the loop below then skips.
        std::map<std::string, std::string> values = kFiler;
        for (const auto& [name, value] : changes) values[name] = value;
        Client().Append();
        for (const auto& [name, value] : values)
            if (!value.empty()) Client().FieldByName(name).SetAsString(value);
        // A flag that is not named here is never written, so it stays as Append left it. Flag
        // reads a Null as false for that reason.
        for (const auto& [name, value] : flags) Client().FieldByName(name).SetAsBoolean(value);
        Client().Post();
        // After the Post the cursor goes back to the first record. With a single filer that is the
        // one just stored; a test that adds a second record has to move the cursor itself.
        Client().First();
    }

    // The host window with the pages built and shown; `editing` puts the
    // filer into edit mode.
    void MakeWindow(bool editing = true) {
        // Assigning here destroys a window left from an earlier call, but only after the new
        // dialog exists. Tests that rebuild in a loop reset window_ themselves beforehand, so that
        // the old controls are gone before the records change.
        window_ = std::make_unique<QDialog>();
        window_->setWindowTitle(QStringLiteral("Edit Filer"));
        // Fills pages_ with pointers to controls placed inside the dialog. Whatever pages_ held
        // before is overwritten.
        BuildFilerPages(*window_, pages_, FilerPageContext{*dm_, program_, mainWindow_});
        // Edit comes after the build, so the controls are already bound when the table changes
        // state. With `editing` false the filer stays in browse mode, which the tests of loaded
        // records and of the W-3 copy depend on.
        if (editing) Client().Edit();
        testing::ShowActive(*window_);
    }

    // The enum value doubles as the tab index. The tab is made visible first because some pages,
    // such as DGE, start with a hidden tab. Nothing hides it again, so a page shown once keeps its
    // tab for the life of the window. The events are processed so that the page is laid out before
    // a test clicks on it or measures it.
    void ShowPage(FilerPage page) {
        pages_.pcClient->setTabVisible(static_cast<int>(page), true);
        pages_.pcClient->setCurrentIndex(static_cast<int>(page));
        QCoreApplication::processEvents();
    }

    // Reads the field of the current record as it stands, including changes not yet posted, so a
    // test can check a value right after the control has written it.
    std::string Value(std::string_view field) { return Client().FieldByName(field).AsString(); }
    // A Null column counts as false. Without this, a role that was never set, such as T99KTPP in
    // the EPF case, could not be checked like one that was cleared.
    bool Flag(std::string_view field) {
        const platform::TField& f = Client().FieldByName(field);
        return !f.IsNull() && f.AsBoolean();
    }

    // Clicks 8 pixels from the left edge at mid height, not in the centre. A check box or radio
    // button takes clicks on its indicator and caption, and in a wide control the centre can lie
    // to the right of both.
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2)); }
    // Focuses `edit`, selects its text and types `text` over it (an empty
    // text deletes it).
    static void TypeInto(QWidget* edit, std::string_view text) {
        // The focus stays in the edit afterwards. What depends on leaving the edit, such as
        // clearing Transfer Agent, has not happened yet when this returns; the caller follows with
        // FocusOn for that.
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (text.empty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, ToQString(text));
    }
    // Leaves the focused control for `next` as Tab would.
    static void FocusOn(QWidget* next) {
        // Moving the focus is what makes the edit being left finish its work. The events are
        // processed so that queued reactions have run before the caller checks the result.
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // Picks `text` in the TIN type list as the user does.
    void PickTinType(std::string_view text) {
        // Works by keys on the closed list so that the box reacts as it would to a person; setting
        // the index directly would skip the key handling.
        platform::ui::TDBComboBox& box = *pages_.cbTINType;
        box.setFocus(Qt::TabFocusReason);
        const int index = box.findText(ToQString(text));
        // A failed ASSERT in a helper returns from the helper alone, not from the test, so a
        // missing item is followed by the caller's own checks failing as well.
        ASSERT_GE(index, 0);
        // Moving in a closed list with the keys picks the items one by one.
        QTest::keyClick(&box, Qt::Key_Home);
        // Home lands on item 0, so as many Down keys as the index reach the item. With the list
        // SSN, EIN, N/A, picking "N/A" takes two Downs and passes through EIN on the way, so the
        // dependent fields also see the types in between.
        for (int i = 0; i < index; ++i) QTest::keyClick(&box, Qt::Key_Down);
    }

    // Owns the dialog and, through Qt's parent and child ownership, the controls in it.
    std::unique_ptr<QDialog> window_;
    // Plain pointers into window_. After window_.reset() they dangle until the next MakeWindow
    // fills them again, so nothing may use them in between.
    FilerPages pages_;
};

// Ties each pointer in pages_ to the object name of its control. Other code finds controls by that
// name, as the label test below does with findChild, so a renamed or swapped control shows up
// here. The filer is only browsed, since nothing is changed.
TEST_F(FilerWindowPagesTest, EveryControlIsMadeNamedAfterItsMember) {
    AddFiler();
    MakeWindow(false);
    // Holds the control as a QObject, which lets labels, edits, group boxes and the tab control
    // share one table.
    struct Named {
        QObject* control;
        const char* name;
    };
    // The names are written out by hand because C++ cannot list a struct's members. A control
    // added to FilerPages is checked only once it has a row here.
    const std::vector<Named> controls = {
        {pages_.edId, "edId"},           {pages_.edTaxYear, "edTaxYear"},     {pages_.lbName1Display, "lbName1Display"},
        {pages_.bOK, "bOK"},             {pages_.bCancel, "bCancel"},         {pages_.bApply, "bApply"},
        {pages_.bHelp, "bHelp"},         {pages_.bNotes, "bNotes"},           {pages_.bPassword, "bPassword"},
        {pages_.bPriorPage, "bPriorPage"}, {pages_.bNextPage, "bNextPage"},   {pages_.imgMode, "imgMode"},
        {pages_.edSourceId, "edSourceId"}, {pages_.pcClient, "pcClient"},     {pages_.gbName, "gbName"},
        {pages_.edName1, "edName1"},     {pages_.edName2, "edName2"},         {pages_.cbTransferAgent, "cbTransferAgent"},
        {pages_.edNameControl, "edNameControl"}, {pages_.lbTIN, "lbTIN"},     {pages_.edTIN, "edTIN"},
        {pages_.cbTINType, "cbTINType"}, {pages_.edRTN, "edRTN"},             {pages_.edOfficeCode, "edOfficeCode"},
        {pages_.cbPSE, "cbPSE"},         {pages_.cbEPF, "cbEPF"},             {pages_.cbTPP, "cbTPP"},
        {pages_.cbCFSP, "cbCFSP"},       {pages_.cbFinalReturn, "cbFinalReturn"},
        {pages_.cbCorrectedReturns, "cbCorrectedReturns"}, {pages_.cbTermBusiness, "cbTermBusiness"},
        {pages_.cbForeign, "cbForeign"}, {pages_.cbInActive, "cbInActive"},   {pages_.edStreet1, "edStreet1"},
        {pages_.edStreet2, "edStreet2"}, {pages_.edCity, "edCity"},           {pages_.lbCity, "lbCity"},
        {pages_.lbState, "lbState"},     {pages_.edState, "edState"},         {pages_.lbZip, "lbZip"},
        {pages_.edZip, "edZip"},         {pages_.lbZipExt, "lbZipExt"},       {pages_.edZipExt, "edZipExt"},
        {pages_.lbForeignState, "lbForeignState"}, {pages_.edForeignState, "edForeignState"},
        {pages_.lbPostalCode, "lbPostalCode"}, {pages_.edPostalCode, "edPostalCode"},
        {pages_.lbCountryCode, "lbCountryCode"}, {pages_.lcCountryCode, "lcCountryCode"},
        {pages_.lbCorporateTIN, "lbCorporateTIN"}, {pages_.edCorporateName1, "edCorporateName1"},
        {pages_.edCorporateName2, "edCorporateName2"}, {pages_.cbCorporateTransferAgent, "cbCorporateTransferAgent"},
        {pages_.edCorporateStreet1, "edCorporateStreet1"}, {pages_.edCorporateStreet2, "edCorporateStreet2"},
        {pages_.edCorporateCity, "edCorporateCity"}, {pages_.lbCorporateCity, "lbCorporateCity"},
        {pages_.lbCorporateState, "lbCorporateState"}, {pages_.edCorporateState, "edCorporateState"},
        {pages_.lbCorporateZip, "lbCorporateZip"}, {pages_.edCorporateZip, "edCorporateZip"},
        {pages_.lbCorporateZipExt, "lbCorporateZipExt"}, {pages_.edCorporateZipExt, "edCorporateZipExt"},
        {pages_.cbCorporateForeign, "cbCorporateForeign"}, {pages_.cbCorporateApplies, "cbCorporateApplies"},
        {pages_.edTelephoneForQuestions, "edTelephoneForQuestions"},
        {pages_.edContactForQuestions, "edContactForQuestions"}, {pages_.cbPrintContact, "cbPrintContact"},
        {pages_.cbPrintTelephone, "cbPrintTelephone"}, {pages_.gbW3Contact, "gbW3Contact"},
        {pages_.edTelephone, "edTelephone"}, {pages_.edContact, "edContact"}, {pages_.bCopyContact, "bCopyContact"},
        {pages_.edFax, "edFax"},         {pages_.edEMail, "edEMail"},         {pages_.edPSEPhone, "edPSEPhone"},
        {pages_.edPSEName, "edPSEName"}, {pages_.edACAFirstName, "edACAFirstName"},
        {pages_.edACAMiddleInitial, "edACAMiddleInitial"}, {pages_.edACALastName, "edACALastName"},
        {pages_.edACASuffix, "edACASuffix"}, {pages_.edACATelephone, "edACATelephone"},
        {pages_.cbComputeFICA, "cbComputeFICA"}, {pages_.edEstablishmentNumber, "edEstablishmentNumber"},
        {pages_.edOtherEIN, "edOtherEIN"}, {pages_.cbSetControl, "cbSetControl"},
        {pages_.cbSuppressFullName, "cbSuppressFullName"}, {pages_.rgTypeOfEmployer, "rgTypeOfEmployer"},
        {pages_.rgTaxCode, "rgTaxCode"}, {pages_.cbSickPayPayer, "cbSickPayPayer"}, {pages_.cbSickPayWH, "cbSickPayWH"},
        {pages_.rgAgentIndicator, "rgAgentIndicator"}, {pages_.gbAgentEIN, "gbAgentEIN"},
        {pages_.edAgentForEIN, "edAgentForEIN"}, {pages_.edAgentEIN, "edAgentEIN"},
        {pages_.rgKindOfEmployer, "rgKindOfEmployer"}, {pages_.edT98TotalShares, "edT98TotalShares"},
        {pages_.edT98MortgageInterest, "edT98MortgageInterest"}, {pages_.edT98RealEstateTaxes, "edT98RealEstateTaxes"},
        {pages_.edT98Amortization, "edT98Amortization"}, {pages_.edT98CapitalReserve, "edT98CapitalReserve"},
        {pages_.edT98Principal, "edT98Principal"}, {pages_.dtT98OrigDate, "dtT98OrigDate"},
        {pages_.dtT98AcqDate, "dtT98AcqDate"}, {pages_.cbT98SuppressApartment, "cbT98SuppressApartment"},
        {pages_.cbT98PrintOwnership, "cbT98PrintOwnership"}, {pages_.cbT98PropertyIndicator, "cbT98PropertyIndicator"},
        {pages_.mm1098TInstructions, "mm1098TInstructions"}, {pages_.edDNameControl, "edDNameControl"},
        {pages_.edDName1, "edDName1"},   {pages_.edDName2, "edDName2"},       {pages_.edDTelephone, "edDTelephone"},
        {pages_.edDEIN, "edDEIN"},       {pages_.edDStreet1, "edDStreet1"},   {pages_.edDStreet2, "edDStreet2"},
        {pages_.edDCity, "edDCity"},     {pages_.edDState, "edDState"},       {pages_.edDZip, "edDZip"},
        {pages_.edDZipExt, "edDZipExt"}, {pages_.edDFirstName, "edDFirstName"},
        {pages_.edDMiddleInitial, "edDMiddleInitial"}, {pages_.edDLastName, "edDLastName"},
        {pages_.edDSuffix, "edDSuffix"},
    };
    for (const Named& named : controls) {
        // An ASSERT, because the next lines dereference the pointer. A control that was never made
        // ends the test with its name instead of crashing it.
        ASSERT_NE(named.control, nullptr) << named.name;
        EXPECT_EQ(FromQString(named.control->objectName()), named.name);
        // The cast back to QWidget is unchecked, so a row may hold only widgets. The ancestor
        // check proves that the control sits in this dialog, and so is destroyed with it.
        EXPECT_TRUE(window_->isAncestorOf(static_cast<QWidget*>(named.control))) << named.name;
    }
}

// A check of the host window after an action: what it expects.
using Check = std::function<void(FilerWindowPagesTest&)>;

// Each case starts from a fresh filer and window, acts as a person would, then checks the record
// and the controls. Cases do not build on each other, so they can be reordered or added freely.
TEST_F(FilerWindowPagesTest, DependentFieldsFollowWhatThePersonDoes) {
    // `flags` are stored in the filer before the window is built, so the controls first load them
    // as they would from a saved record. `act` and `check` get the fixture as an argument.
    struct Case {
        const char* name;
        std::map<std::string, bool> flags; // Boolean columns of the filer
        std::function<void(FilerWindowPagesTest&)> act;
        Check check;
    };
    // The table is made before there is a window, so pages_ has no controls to capture yet. The
    // lambdas take the fixture and look up pages_ when they run, after MakeWindow.
    const std::vector<Case> cases = {
        {"N/A empties the TIN and disables it",
         {},
         [](FilerWindowPagesTest& t) { t.PickTinType("N/A"); },
         [](FilerWindowPagesTest& t) {
             EXPECT_EQ(t.Value("TINType"), "N/A");
             // The filer starts with a TIN of "123456789", so an empty value here shows that
             // choosing the type blanked the record and not just the edit.
             EXPECT_EQ(t.Value("TIN"), "");
             EXPECT_FALSE(t.pages_.edTIN->isEnabled());
             EXPECT_FALSE(t.pages_.lbTIN->isEnabled());
             EXPECT_EQ(FromQString(t.pages_.edTIN->text()), "");
         }},
        {"another type gives the TIN edit back",
         {},
         [](FilerWindowPagesTest& t) {
             // Goes through "N/A" first so that the edit really is disabled before the second
             // pick; picking SSN straight away would pass even if nothing enabled it again.
             t.PickTinType("N/A");
             t.PickTinType("SSN");
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_EQ(t.Value("TINType"), "SSN");
             EXPECT_TRUE(t.pages_.edTIN->isEnabled());
             EXPECT_TRUE(t.pages_.lbTIN->isEnabled());
         }},
        {"checking EPF while PSE is on clears PSE",
         {{"T99KPSE", true}},
         [](FilerWindowPagesTest& t) { Click(t.pages_.cbEPF); },
         [](FilerWindowPagesTest& t) {
             // PSE was on in the stored record and EPF is clicked on, so exactly one of the three
             // roles is left. TPP was never set and must stay off.
             EXPECT_TRUE(t.Flag("T99KEPF"));
             EXPECT_FALSE(t.Flag("T99KPSE"));
             EXPECT_FALSE(t.Flag("T99KTPP"));
             EXPECT_FALSE(t.pages_.cbPSE->isChecked());
         }},
        {"checking TPP clears the other two roles",
         {{"T99KPSE", true}, {"T99KEPF", true}},
         [](FilerWindowPagesTest& t) { Click(t.pages_.cbTPP); },
         [](FilerWindowPagesTest& t) {
             // Starts with two roles on at once, a state that clicking cannot reach because
             // checking one clears the others. It is put straight into the record to show that
             // both are cleared, not just one.
             EXPECT_TRUE(t.Flag("T99KTPP"));
             EXPECT_FALSE(t.Flag("T99KPSE"));
             EXPECT_FALSE(t.Flag("T99KEPF"));
         }},
        {"unchecking a role leaves the others",
         {{"T99KPSE", true}, {"T99KEPF", true}},
         [](FilerWindowPagesTest& t) { Click(t.pages_.cbPSE); },
         [](FilerWindowPagesTest& t) {
             // Clearing the other roles belongs to checking a box, not to each change of it: EPF
             // was on beforehand and must survive PSE going off.
             EXPECT_FALSE(t.Flag("T99KPSE"));
             EXPECT_TRUE(t.Flag("T99KEPF"));
         }},
        {"blanking Name2 and leaving it clears Transfer Agent",
         {{"TransferAgent", true}},
         [](FilerWindowPagesTest& t) {
             // Two reactions with different timing are covered here. The check box is disabled as
             // soon as the text is empty, while the stored flag is cleared when the focus leaves
             // the edit.
             TypeInto(t.pages_.edName2, "");
             EXPECT_FALSE(t.pages_.cbTransferAgent->isEnabled());
             EXPECT_TRUE(t.Flag("TransferAgent")); // not before the edit is left
             FocusOn(t.pages_.edStreet1);
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_FALSE(t.Flag("TransferAgent"));
             EXPECT_TRUE(t.Value("Name2").empty());
             EXPECT_FALSE(t.pages_.cbTransferAgent->isChecked());
         }},
        {"leaving the city edit with Name2 blank clears Transfer Agent",
         {{"TransferAgent", true}},
         [](FilerWindowPagesTest& t) {
             // Separates the city edit's own reaction from that of Name2. Leaving Name2 blank
             // already clears the flag, so it is set again by hand while the city edit has the
             // focus; only leaving the city edit can then clear it.
             t.pages_.edName2->setFocus(Qt::TabFocusReason);
             TypeInto(t.pages_.edName2, "");
             t.pages_.edCity->setFocus(Qt::TabFocusReason);
             t.Client().FieldByName("TransferAgent").SetAsBoolean(true);
             FocusOn(t.pages_.edStreet2);
         },
         [](FilerWindowPagesTest& t) { EXPECT_FALSE(t.Flag("TransferAgent")); }},
        {"leaving Name2 with a name keeps Transfer Agent",
         {{"TransferAgent", true}},
         [](FilerWindowPagesTest& t) {
             // The counterpart of the two cases above: changing the name to another one must not
             // cost the filer its flag.
             TypeInto(t.pages_.edName2, "Other Agent");
             FocusOn(t.pages_.edStreet1);
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_TRUE(t.Flag("TransferAgent"));
             EXPECT_TRUE(t.pages_.cbTransferAgent->isEnabled());
             EXPECT_EQ(t.Value("Name2"), "Other Agent");
         }},
        {"blanking the corporate Name2 clears the corporate Transfer Agent",
         {{"CorporateTransferAgent", true}},
         [](FilerWindowPagesTest& t) {
             // kFiler has no CorporateName2, so the edit starts empty. Typing "x" first shows that
             // a name enables the check box; blanking it and moving on then has to clear the flag
             // and disable the box again.
             t.ShowPage(FilerPage::Corporate);
             TypeInto(t.pages_.edCorporateName2, "x");
             EXPECT_TRUE(t.pages_.cbCorporateTransferAgent->isEnabled());
             TypeInto(t.pages_.edCorporateName2, "");
             FocusOn(t.pages_.edCorporateStreet1);
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_FALSE(t.Flag("CorporateTransferAgent"));
             EXPECT_FALSE(t.pages_.cbCorporateTransferAgent->isEnabled());
         }},
        {"Foreign Address on binds the city edit to Street3",
         {},
         [](FilerWindowPagesTest& t) { Click(t.pages_.cbForeign); },
         [](FilerWindowPagesTest& t) {
             EXPECT_TRUE(t.Flag("Foreign"));
             // The same edit serves both layouts and only its field changes. The filer holds a
             // City and a Street3 from the start, so the text shown tells which column is bound.
             EXPECT_EQ(t.pages_.edCity->DataField(), "Street3");
             EXPECT_EQ(FromQString(t.pages_.edCity->text()), "Toronto ON M5V 2T6");
             EXPECT_EQ(FromQString(t.pages_.lbCity->text()), "(Enter a municipality or city above)");
             // The domestic parts are hidden, whereas the foreign parts below stay visible in both
             // layouts and are merely enabled or disabled.
             for (QWidget* gone : {static_cast<QWidget*>(t.pages_.edState), static_cast<QWidget*>(t.pages_.edZip),
                                   static_cast<QWidget*>(t.pages_.edZipExt), static_cast<QWidget*>(t.pages_.lbState),
                                   static_cast<QWidget*>(t.pages_.lbZip), static_cast<QWidget*>(t.pages_.lbZipExt)})
                 EXPECT_FALSE(gone->isVisible()) << FromQString(gone->objectName());
             for (QWidget* open : {static_cast<QWidget*>(t.pages_.edForeignState),
                                   static_cast<QWidget*>(t.pages_.edPostalCode),
                                   static_cast<QWidget*>(t.pages_.lcCountryCode),
                                   static_cast<QWidget*>(t.pages_.lbForeignState)})
                 EXPECT_TRUE(open->isEnabled()) << FromQString(open->objectName());
             // The postal code edit carries its state in its background too: the normal Base
             // colour when open, the Button colour when closed, as the next case checks.
             EXPECT_EQ(t.pages_.edPostalCode->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
             // Lets the resize take effect before the widths are compared; the foreign city line
             // is as wide as the street line above it.
             QCoreApplication::processEvents();
             EXPECT_EQ(t.pages_.edCity->width(), t.pages_.edStreet1->width());
         }},
        {"Foreign Address off goes back to City",
         {{"Foreign", true}},
         [](FilerWindowPagesTest& t) { Click(t.pages_.cbForeign); },
         [](FilerWindowPagesTest& t) {
             EXPECT_FALSE(t.Flag("Foreign"));
             EXPECT_EQ(t.pages_.edCity->DataField(), "City");
             EXPECT_EQ(FromQString(t.pages_.edCity->text()), "Springfield");
             EXPECT_EQ(FromQString(t.pages_.lbCity->text()), "City");
             // The domestic width of the city edit, beside which the state and ZIP edits are shown
             // again. The foreign layout replaces it with the width of the street edit.
             EXPECT_EQ(t.pages_.edCity->width(), 188);
             EXPECT_TRUE(t.pages_.edState->isVisible());
             EXPECT_TRUE(t.pages_.edZipExt->isVisible());
             EXPECT_FALSE(t.pages_.edForeignState->isEnabled());
             EXPECT_FALSE(t.pages_.lcCountryCode->isEnabled());
             EXPECT_FALSE(t.pages_.lbPostalCode->isEnabled());
             EXPECT_EQ(t.pages_.edPostalCode->palette().color(QPalette::Base),
                       QApplication::palette().color(QPalette::Button));
         }},
        {"typing in the foreign city writes Street3, not City",
         {{"Foreign", true}},
         [](FilerWindowPagesTest& t) {
             // Guards against the edit writing to the column it was bound to first: the new text
             // must reach Street3 while City keeps "Springfield".
             TypeInto(t.pages_.edCity, "Paris 75001");
             FocusOn(t.pages_.edStreet1);
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_EQ(t.Value("Street3"), "Paris 75001");
             EXPECT_EQ(t.Value("City"), "Springfield");
         }},
        {"the corporate foreign address binds its city edit to CorporateStreet3",
         {},
         [](FilerWindowPagesTest& t) {
             // The page has to be current before the click. It matters for the checks as well:
             // isVisible is false for a widget on a page that is not shown, so the hidden state
             // edit would pass there without proving anything.
             t.ShowPage(FilerPage::Corporate);
             Click(t.pages_.cbCorporateForeign);
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_TRUE(t.Flag("CorporateForeign"));
             EXPECT_EQ(t.pages_.edCorporateCity->DataField(), "CorporateStreet3");
             EXPECT_EQ(FromQString(t.pages_.edCorporateCity->text()), "London W1A 1AA");
             EXPECT_EQ(FromQString(t.pages_.lbCorporateCity->text()),
                       "City, province or state, country, ZIP or foreign postal code");
             // Unlike the general address, the corporate one also changes the hint of its city
             // edit; going back to the domestic layout leaves that hint empty.
             EXPECT_EQ(shell::Hint(*t.pages_.edCorporateCity),
                       "City or town, province or state, country, ZIP or foreign postal code|");
             EXPECT_FALSE(t.pages_.edCorporateState->isVisible());
             EXPECT_FALSE(t.pages_.lbCorporateZip->isVisible());
             QCoreApplication::processEvents();
             EXPECT_EQ(t.pages_.edCorporateCity->width(), t.pages_.edCorporateStreet1->width());
             // The general address stays as it is.
             EXPECT_EQ(t.pages_.edCity->DataField(), "City");
         }},
        {"the corporate foreign address off goes back to CorporateCity",
         {{"CorporateForeign", true}},
         [](FilerWindowPagesTest& t) {
             t.ShowPage(FilerPage::Corporate);
             Click(t.pages_.cbCorporateForeign);
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_EQ(t.pages_.edCorporateCity->DataField(), "CorporateCity");
             EXPECT_EQ(FromQString(t.pages_.edCorporateCity->text()), "Chicago");
             EXPECT_EQ(FromQString(t.pages_.lbCorporateCity->text()), "City");
             EXPECT_EQ(shell::Hint(*t.pages_.edCorporateCity), "");
             EXPECT_EQ(t.pages_.edCorporateCity->width(), 188);
             EXPECT_TRUE(t.pages_.edCorporateState->isVisible());
         }},
        {"Does not apply disables the agent's EINs",
         {},
         [](FilerWindowPagesTest& t) {
             t.ShowPage(FilerPage::W2Setup);
             // Buttons count from 0, so 3 is the fourth choice, "Does not apply", stored as "?".
             // The filer starts at "1", with the EIN edits open, so the click is a real change.
             Click(t.pages_.rgAgentIndicator->Button(3));
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_EQ(t.Value("MMREFAgentIndicator"), "?");
             EXPECT_FALSE(t.pages_.edAgentEIN->isEnabled());
             EXPECT_FALSE(t.pages_.edAgentForEIN->isEnabled());
         }},
        {"an agent choice after Does not apply enables them again",
         {},
         [](FilerWindowPagesTest& t) {
             t.ShowPage(FilerPage::W2Setup);
             Click(t.pages_.rgAgentIndicator->Button(3));
             // Button 1 is "Common Paymaster", stored as "2". The edits must come back for a
             // choice other than the one the filer started with.
             Click(t.pages_.rgAgentIndicator->Button(1));
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_EQ(t.Value("MMREFAgentIndicator"), "2");
             EXPECT_TRUE(t.pages_.edAgentEIN->isEnabled());
             EXPECT_TRUE(t.pages_.edAgentForEIN->isEnabled());
         }},
        {"Income tax withheld is kept in its number column",
         {},
         [](FilerWindowPagesTest& t) {
             t.ShowPage(FilerPage::W2Setup);
             // The column holds a number while the control is a check box. Posting and editing
             // again makes the box load its state from the stored 1, so the check does not rest on
             // what the click left on screen.
             Click(t.pages_.cbSickPayWH);
             t.Client().Post();
             t.Client().Edit();
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_EQ(t.Client().FieldByName("W3ThirdPartySickPayWH").AsInteger(), 1);
             EXPECT_TRUE(t.pages_.cbSickPayWH->isChecked());
             // Clicks once more inside the check to cover the way back, which has to store 0.
             Click(t.pages_.cbSickPayWH);
             EXPECT_EQ(t.Client().FieldByName("W3ThirdPartySickPayWH").AsInteger(), 0);
             EXPECT_FALSE(t.pages_.cbSickPayWH->isChecked());
         }},
        {"the W-3 Copy copies the contact and telephone of the returns",
         {},
         [](FilerWindowPagesTest& t) {
             t.ShowPage(FilerPage::Contacts);
             // The Copy button follows the focus: it is disabled until a control of the W-3 group
             // has it. FocusOn moves into the group before the click for that reason, since a
             // disabled button ignores clicks.
             EXPECT_FALSE(t.pages_.bCopyContact->isEnabled());
             FocusOn(t.pages_.edTelephone);
             EXPECT_TRUE(t.pages_.bCopyContact->isEnabled());
             QTest::mouseClick(t.pages_.bCopyContact, Qt::LeftButton);
         },
         [](FilerWindowPagesTest& t) {
             // Contact and Telephone are not in kFiler, so these values can only have come from
             // ContactForQuestions and TelephoneForQuestions.
             EXPECT_EQ(t.Value("Contact"), "Pat Doe");
             EXPECT_EQ(t.Value("Telephone"), "(217) 555-0100");
             EXPECT_EQ(FromQString(t.pages_.edContact->text()), "Pat Doe");
             // The copy puts the focus on the contact edit, which is still inside the group, so
             // the button stays usable until the focus leaves for the fax edit.
             EXPECT_EQ(QApplication::focusWidget(), t.pages_.edContact);
             // Leaving the group disables the button.
             FocusOn(t.pages_.edFax);
             EXPECT_FALSE(t.pages_.bCopyContact->isEnabled());
         }},
        {"Print contact after telephone needs a contact",
         {},
         [](FilerWindowPagesTest& t) {
             t.ShowPage(FilerPage::Contacts);
             EXPECT_TRUE(t.pages_.cbPrintContact->isEnabled());
             // No FocusOn follows: the check box has to react to the text as it is typed, before
             // the edit is left.
             TypeInto(t.pages_.edContactForQuestions, "");
         },
         [](FilerWindowPagesTest& t) {
             EXPECT_FALSE(t.pages_.cbPrintContact->isEnabled());
             // The focus is still in the emptied edit, so the keys go straight in and the box must
             // open again without the edit being left.
             QTest::keyClicks(t.pages_.edContactForQuestions, QStringLiteral("Lee"));
             EXPECT_TRUE(t.pages_.cbPrintContact->isEnabled());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old window goes before the records do. Otherwise its bound controls would follow the
        // Cancel and each Delete, and could react to records of the next case.
        window_.reset();
        // The previous case usually leaves the filer in edit mode. The pending change is dropped
        // here so that the deletes below start from a browsing table.
        if (Client().State() != platform::dsBrowse) Client().Cancel();
        while (!Client().IsEmpty()) Client().Delete();
        // The flags have to be in the record before MakeWindow, which puts the filer into edit
        // mode after the controls have loaded it.
        AddFiler({}, c.flags);
        MakeWindow();
        c.act(*this);
        c.check(*this);
    }
}

// Copying has to work on a filer that is only being looked at: the button itself puts the table
// into edit mode before it writes.
TEST_F(FilerWindowPagesTest, TheW3CopyPutsABrowsingFilerIntoEdit) {
    AddFiler();
    MakeWindow(false);
    ShowPage(FilerPage::Contacts);
    FocusOn(pages_.edContact);
    // An ASSERT, since a click on a disabled button would do nothing and the checks after it would
    // fail for the wrong reason.
    ASSERT_TRUE(pages_.bCopyContact->isEnabled());
    QTest::mouseClick(pages_.bCopyContact, Qt::LeftButton);
    EXPECT_EQ(Client().State(), platform::dsEdit);
    EXPECT_EQ(Value("Contact"), "Pat Doe");
    // A closed Client leaves the button disabled.
    Client().Cancel();
    // The focus leaves the group before the table is closed, so that the next FocusOn enters it
    // anew. The button's state is then decided with Client already closed.
    FocusOn(pages_.edFax);
    Client().Close();
    FocusOn(pages_.edTelephone);
    EXPECT_FALSE(pages_.bCopyContact->isEnabled());
}

// The layouts must follow the loaded record, not just a click on the check box. A domestic and a
// foreign filer are stored, and the test moves forward and back between them without touching a
// control.
TEST_F(FilerWindowPagesTest, ALoadedRecordTakesItsOwnAddressLayouts) {
    AddFiler();
    std::map<std::string, std::string> second = {{"Id", "ZED"}, {"Street3", "Berlin 10115"}};
    Client().Append();
    // Takes each column of kFiler and swaps in the value from `second` where there is one, so the
    // two filers differ in Id and Street3 only. A name in `second` that kFiler lacks would be
    // ignored.
    for (const auto& [name, value] : kFiler) Client().FieldByName(name).SetAsString(second.contains(name) ? second[name] : value);
    Client().FieldByName("Foreign").SetAsBoolean(true);
    Client().FieldByName("CorporateForeign").SetAsBoolean(true);
    // Overwrites the "1" that the loop has just copied from kFiler; set before the loop, it would
    // be lost.
    Client().FieldByName("MMREFAgentIndicator").SetAsString("?");
    Client().Post();
    Client().First();
    // The window is built on the domestic filer, so its first layout is already checked before any
    // move.
    MakeWindow(false);
    EXPECT_EQ(pages_.edCity->DataField(), "City");
    EXPECT_TRUE(pages_.edAgentEIN->isEnabled());

    // One move has to switch three things together: the general address, the corporate address and
    // the agent's EIN edits.
    Client().Next();
    EXPECT_EQ(Value("Id"), "ZED");
    EXPECT_EQ(pages_.edCity->DataField(), "Street3");
    EXPECT_EQ(FromQString(pages_.edCity->text()), "Berlin 10115");
    EXPECT_FALSE(pages_.edZip->isVisible());
    EXPECT_TRUE(pages_.edPostalCode->isEnabled());
    EXPECT_EQ(pages_.edCorporateCity->DataField(), "CorporateStreet3");
    EXPECT_FALSE(pages_.edAgentEIN->isEnabled());

    // Going back shows that a foreign record leaves nothing behind: the field binding, the hidden
    // ZIP edit and the disabled edits must all return.
    Client().First();
    EXPECT_EQ(pages_.edCity->DataField(), "City");
    EXPECT_EQ(FromQString(pages_.edCity->text()), "Springfield");
    EXPECT_TRUE(pages_.edZip->isVisible());
    EXPECT_FALSE(pages_.edPostalCode->isEnabled());
    EXPECT_EQ(pages_.edCorporateCity->DataField(), "CorporateCity");
    EXPECT_TRUE(pages_.edAgentEIN->isEnabled());
}

TEST_F(FilerWindowPagesTest, PagesButtonsAndHintsAreAsThePersonSeesThem) {
    // The SourceId gives the copied-from display something to show and a hint to build; the later
    // part of the test clears it to see the hint go.
    AddFiler({{"SourceId", "BETA"}});
    MakeWindow(false);
    const struct {
        const char* caption;
        bool shown;
    } tabs[kFilerPageCount] = {{"General", true},     {"Corporate", true},           {"Contacts", true},
                               {"State ID", true},    {"W-2 Setup", true},           {"1098 Setup", true},
                               {"1098-T Instructions", false}, {"Customize", false}, {"ALE Group", false},
                               {"DGE", false}};
    // The size is asserted first because the loop indexes tabs and pages_.pages by tab position.
    // The rows of `tabs` must stay in the order of FilerPage, since ShowPage uses the enum value
    // as the index.
    ASSERT_EQ(pages_.pcClient->count(), kFilerPageCount);
    for (int i = 0; i < kFilerPageCount; ++i) {
        EXPECT_EQ(FromQString(pages_.pcClient->tabText(i)), tabs[i].caption);
        EXPECT_EQ(pages_.pcClient->isTabVisible(i), tabs[i].shown) << tabs[i].caption;
        EXPECT_EQ(pages_.pcClient->widget(i), pages_.pages[i]);
    }
    EXPECT_EQ(pages_.pcClient->currentIndex(), static_cast<int>(FilerPage::General));

    // Hints are compared as stored, with the "|" and "~" marks still in them, so a change in the
    // marks fails here as well as one in the words.
    const struct {
        QWidget* control;
        std::string hint;
    } hints[] = {
        {pages_.bNotes, "Client notes...|"},
        {pages_.bPassword, "Change this client's \"Master\" password|"},
        {pages_.edName1, "Name line 1|"},
        {pages_.edName2, "Name line 2~(or transfer agent)|"},
        {pages_.edTIN, "Enter as 9 digits~(no dashes)|"},
        {pages_.edRTN, "Optional Routing and Transit Number~to be printed only on Form 1099-INT|"},
        {pages_.cbCorrectedReturns, "Indicates a Correction Client|"},
        {pages_.cbTermBusiness, "Indicates if this filer has terminated business in 2024|"},
        {pages_.cbInActive, "Indicates if this filer is inactive for reporting year 2024|"},
        {pages_.edStreet1, "Filer's delivery address~(Street or P.O. Box)|"},
        {pages_.edStreet2, "Filer's location address~(Suite, room number, etc.)|"},
        {pages_.cbCorporateApplies, "Reports Corporate information to the IRS, when checked.|"},
        {pages_.bCopyContact, "Copy contact and telephone from above|"},
        {pages_.edACAMiddleInitial, "Middle initial"},
        {pages_.edSourceId, "Filer was copied from Client ID \"BETA\"|"},
        {pages_.lbName1Display, "Acme Supply Co|"},
    };
    for (const auto& h : hints) EXPECT_EQ(shell::Hint(*h.control), h.hint) << FromQString(h.control->objectName());
    EXPECT_EQ(FromQString(pages_.lbName1Display->text()), "Acme Supply Co");
    EXPECT_EQ(FromQString(pages_.edSourceId->text()), "BETA");
    EXPECT_TRUE(pages_.edSourceId->isReadOnly());
    EXPECT_FALSE(pages_.bNotes->isEnabled());
    EXPECT_FALSE(pages_.bPassword->isEnabled());
    EXPECT_EQ(FromQString(pages_.bApply->text()), "&Apply");
    EXPECT_EQ(FromQString(pages_.gbW3Contact->title()), " &W-3 Contact Information ");

    // A filer not copied from another has no hint on the display.
    Client().Edit();
    // A field can only be changed in edit mode, hence the Edit above. The hint names the source
    // client, so without a SourceId there is nothing to say and it must be empty.
    Client().FieldByName("SourceId").Clear();
    EXPECT_EQ(shell::Hint(*pages_.edSourceId), "");
    // The name display and its hint follow the field at once, with no Post and no move to another
    // record.
    Client().FieldByName("Name1").SetAsString("Renamed Co");
    EXPECT_EQ(FromQString(pages_.lbName1Display->text()), "Renamed Co");
    EXPECT_EQ(shell::Hint(*pages_.lbName1Display), "Renamed Co|");
    Client().Cancel();

    // The radio groups' items and the values they stand for.
    const struct {
        // Pairs each caption with the value stored in the record. The order counts too, because
        // buttons are clicked by index elsewhere: Button(3) of rgAgentIndicator is its "?" choice.
        platform::ui::TDBRadioGroup* group;
        std::vector<std::pair<std::string, std::string>> items;
    } groups[] = {
        {pages_.rgTypeOfEmployer,
         {{"Agriculture (943)", "A"}, {"Household", "H"}, {"Military", "M"}, {"MQGE", "Q"}, {"Railroad (CT-1)", "X"},
          {"Regular (941)", "R"}, {"Regular (944)", "F"}}},
        {pages_.rgTaxCode,
         {{"Virgin Islands", "V"}, {"Guam", "G"}, {"American Samoa", "S"}, {"N. Mariana Islands", "N"},
          {"Puerto Rico", "P"}, {"Other", "?"}}},
        {pages_.rgAgentIndicator, {{"2678 Agent", "1"}, {"Common Paymaster", "2"}, {"3504 Agent", "3"}, {"Does not apply", "?"}}},
        {pages_.rgKindOfEmployer,
         {{"Federal govt.", "F"}, {"State/Local", "S"}, {"State/Local (501c)", "Y"}, {"501c non-govt.", "T"},
          {"None apply", "N"}}},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(FromQString(g.group->objectName()));
        // Must stop on a wrong count, as the loop below reads Items() by index up to the expected
        // size.
        ASSERT_EQ(g.group->Items().size(), g.items.size());
        for (size_t i = 0; i < g.items.size(); ++i) {
            EXPECT_EQ(g.group->Items()[i].Caption, g.items[i].first);
            EXPECT_EQ(g.group->Items()[i].Value, g.items[i].second);
        }
    }
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments. PickTinType relies on this order only through findText.
    EXPECT_EQ(pages_.cbTINType->Items(), (std::vector<std::string>{"SSN", "EIN", "N/A"}));
    EXPECT_EQ(pages_.cbTINType->Text(), "EIN");
}

// Types raw text into an edit, leaves it and compares what reached the record. This covers the
// filtering of single keys and the length limit together.
TEST_F(FilerWindowPagesTest, TypedTextIsHeldToEachFieldsPattern) {
    AddFiler();
    MakeWindow();
    // `typed` is what the person presses, key by key; a refused key is dropped and the typing goes
    // on, so `stored` can have gaps.
    struct Case {
        platform::ui::TDBEdit* edit;
        std::string_view typed;
        std::string stored; // what the field holds afterwards
    };
    // In "ab-12 c" the dash and the blank are refused and the letters raised, giving "AB12C". The
    // tax year is judged digit by digit: "2025" loses its last 5 and leaves "202", while "1899"
    // loses the 8 and leaves "199". The TIN "12-345 6789x0" drops the dash, the blank and the x,
    // and is full after nine digits, so the 0 is dropped too. The 16 digits typed as a telephone
    // are cut to 15.
    const std::vector<Case> cases = {
        {pages_.edId, "ab-12 c", "AB12C"},
        {pages_.edId, "abcdefghij", "ABCDEFGH"},
        {pages_.edTaxYear, "2024", "2024"},
        {pages_.edTaxYear, "2025", "202"},
        {pages_.edTaxYear, "1899", "199"},
        {pages_.edTIN, "12-345 6789x0", "123456789"},
        {pages_.edNameControl, "acme", "ACME"},
        {pages_.edRTN, "ab12", "AB12"},
        {pages_.edState, "il", "IL"},
        {pages_.edOtherEIN, "98765432a1", "987654321"},
        // Telephones and faxes are kept as typed, with the usual separators
        // or without; other characters are refused.
        {pages_.edTelephoneForQuestions, "(555) 123-4567", "(555) 123-4567"},
        {pages_.edTelephoneForQuestions, "555-123-4567", "555-123-4567"},
        {pages_.edTelephoneForQuestions, "555-4567", "555-4567"},
        {pages_.edTelephoneForQuestions, "555x1234", "5551234"},
        {pages_.edTelephone, "217-555-0100", "217-555-0100"},
        {pages_.edTelephone, "2175550100", "2175550100"},
        {pages_.edTelephone, "2175550100123456", "217555010012345"},
        {pages_.edFax, "(555)1", "(555)1"},
        {pages_.edACATelephone, "555.123.4567", "555.123.4567"},
        {pages_.edDTelephone, "2175550100", "2175550100"},
        {pages_.edDEIN, "1234567890", "123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FromQString(c.edit->objectName()) + " " + std::string(c.typed));
        // Looks for the page that holds the edit and shows it, since a hidden edit cannot take the
        // keys. If no page contains the edit, the current page stays.
        for (int i = 0; i < kFilerPageCount; ++i)
            if (pages_.pages[i]->isAncestorOf(c.edit)) ShowPage(static_cast<FilerPage>(i));
        TypeInto(c.edit, c.typed);
        // Leaving the edit is what brings the typed text into the record, so the value is read
        // only after this.
        FocusOn(pages_.edName1);
        // Asks the edit for its own column, so a case needs no field name.
        EXPECT_EQ(Value(c.edit->DataField()), c.stored);
    }
    // A number pasted with its separators is taken as typed.
    ShowPage(FilerPage::Contacts);
    QApplication::clipboard()->setText(QStringLiteral("(217) 555-0199"));
    // Empties the edit and leaves the focus in it, so the paste lands in an empty edit and cannot
    // mix with an earlier number.
    TypeInto(pages_.edTelephone, "");
    QTest::keyClick(pages_.edTelephone, Qt::Key_V, Qt::ControlModifier);
    FocusOn(pages_.edName1);
    EXPECT_EQ(Value("Telephone"), "(217) 555-0199");
}

TEST_F(FilerWindowPagesTest, FullStateAndZipEditsMoveOnWithAutomaticReturn) {
    AddFiler();
    MakeWindow();
    // The window hands each key to the form's key handling first, as here.
    auto type = [this](QWidget* edit, QChar key, bool autoReturn) {
        // A copy is passed because the handler takes the character by reference and may change it;
        // the key sent to the edit is the one typed.
        QChar handled = key;
        // The handler sees the key before the edit holds it, and the move to the next control may
        // come only once the last character is in. That is why the text is checked below as well
        // as the focus.
        platform::ui::HandleFormKeyPress(window_.get(), handled, false, autoReturn);
        QTest::keyClick(edit, key.toLatin1());
        QCoreApplication::processEvents();
    };
    struct Case {
        platform::ui::TDBEdit* edit;
        FilerPage page;
        const char* typed;
        bool autoReturn;
        bool movesOn;
    };
    // A row moves on when its typed text fills the edit: two letters for a state, five digits for
    // a ZIP, four for its extension. The same "ny" without automatic return must stay, which shows
    // that the setting decides and not the length alone.
    const std::vector<Case> cases = {
        {pages_.edState, FilerPage::General, "ny", true, true},
        {pages_.edZip, FilerPage::General, "10001", true, true},
        {pages_.edZipExt, FilerPage::General, "1234", true, true},
        {pages_.edState, FilerPage::General, "ny", false, false},
        {pages_.edCorporateState, FilerPage::Corporate, "tx", true, true},
        {pages_.edCorporateZipExt, FilerPage::Corporate, "9876", true, true},
        {pages_.edDZip, FilerPage::DGE, "60601", true, true},
        // A name edit is left alone when full.
        {pages_.edNameControl, FilerPage::General, "abcd", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FromQString(c.edit->objectName()) + (c.autoReturn ? " with" : " without"));
        ShowPage(c.page);
        // Clears the edit first: the filer already has a full state and ZIP, and the typing has to
        // fill the edit from empty.
        TypeInto(c.edit, "");
        for (const char* key = c.typed; *key != 0; ++key) type(c.edit, QChar::fromLatin1(*key), c.autoReturn);
        // Compares two booleans, so a case fails both when the focus stays though it should move
        // and when it moves though it should stay.
        EXPECT_EQ(QApplication::focusWidget() != c.edit, c.movesOn);
        // Raising the case matters for the letters only; "10001" is unchanged by it.
        EXPECT_EQ(FromQString(c.edit->text()), FromQString(QString::fromLatin1(c.typed).toUpper()));
    }
}

// Covers a list whose closed box shows the bare code while the open list adds the name. Foreign is
// set because the country list is disabled for a domestic address.
TEST_F(FilerWindowPagesTest, TheCountryCodeListShowsCodesAndNames) {
    AddFiler({{"MMREFCountryCode", "MX"}}, {{"Foreign", true}});
    MakeWindow();
    platform::ui::TDBLookupComboBox& box = *pages_.lcCountryCode;
    EXPECT_EQ(box.count(), static_cast<int>(datamodel::BuiltInCountries.size()));
    EXPECT_EQ(FromQString(box.currentText()), "MX");

    // The open list names each country beside its code.
    box.setFocus(Qt::TabFocusReason);
    // The popup has to be open, as the click further down goes to a row of its view.
    box.showPopup();
    QAbstractItemView& list = *box.view();
    // Items are found by code alone, so "CA" is the item's own text; the country name is added
    // when the row is drawn.
    const int canada = box.findText(QStringLiteral("CA"));
    ASSERT_GE(canada, 0);
    const QModelIndex item = list.model()->index(canada, 0);
    // displayText belongs to QStyledItemDelegate, and the cast is unchecked: the list must keep a
    // delegate of that kind for this test to hold.
    auto* delegate = static_cast<QStyledItemDelegate*>(list.itemDelegate());
    EXPECT_EQ(FromQString(delegate->displayText(item.data(), QLocale())), "CA  Canada");
    // The row has to be scrolled into view before its rectangle is taken, or the click could fall
    // outside the viewport and pick nothing.
    list.scrollTo(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(item).center());
    // The choice is in the record as soon as the row is clicked; the focus does not have to leave
    // the box.
    EXPECT_EQ(Value("MMREFCountryCode"), "CA");
    EXPECT_EQ(FromQString(box.currentText()), "CA");
}

TEST_F(FilerWindowPagesTest, AClickOnALabelFocusesItsFieldWhenEnabled) {
    // With the type "N/A" the TIN edit is already disabled when the window loads the record, so
    // its label has a disabled field to point at without a pick being made first.
    AddFiler({{"TINType", "N/A"}});
    MakeWindow();
    // Finds a label by its object name. A wrong name gives a null pointer, which the mouse click
    // after it cannot use.
    auto label = [this](const char* name) { return window_->findChild<QLabel*>(QString::fromLatin1(name)); };
    pages_.edName1->setFocus();
    QTest::mouseClick(label("lbNameControl"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), pages_.edNameControl);
    QTest::mouseClick(label("lbOfficeCode"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), pages_.edOfficeCode);
    // The TIN edit is disabled for "N/A": its label leaves the focus alone.
    QTest::mouseClick(pages_.lbTIN, Qt::LeftButton);
    // The edit focused by the previous click keeps the focus, which proves that the click on lbTIN
    // neither moved nor cleared it. The postal code check below leans on the same edit.
    EXPECT_EQ(QApplication::focusWidget(), pages_.edOfficeCode);
    // The foreign fields are disabled while the address is domestic.
    QTest::mouseClick(pages_.lbPostalCode, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), pages_.edOfficeCode);
    // Ends with a label whose field is enabled, so that the two clicks without effect are not
    // explained by labels having stopped working.
    QTest::mouseClick(pages_.lbZip, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), pages_.edZip);
}

TEST_F(FilerWindowPagesTest, TheACAContactFieldsShowTheirHintOnTheMessagePane) {
    AddFiler();
    MakeWindow();
    ShowPage(FilerPage::Contacts);
    // Starts from an edit outside the ACA fields, so the focus changes made while the window
    // opened are over before the calls are counted.
    FocusOn(pages_.edEMail);
    // The main window keeps a list of calls that may already have entries. Remembering its length
    // lets the test compare just the ones made from here on.
    const size_t before = mainWindow_.Calls().size();
    FocusOn(pages_.edACALastName);
    FocusOn(pages_.edACASuffix);
    FocusOn(pages_.edEMail);
    const std::vector<std::string> calls(mainWindow_.Calls().begin() + static_cast<std::ptrdiff_t>(before),
                                         mainWindow_.Calls().end());
    // Entering Last name sets the colour and then shows the text. Moving to Suffix clears the old
    // text before the new colour and text, and leaving for the e-mail edit only clears. The order
    // is part of the check: a clear arriving after the new text would wipe it.
    EXPECT_EQ(calls, (std::vector<std::string>{"SetMessageColor(8388608)", "ShowStatusMessage(Last name)",
                                               "ClearStatusMessage", "SetMessageColor(8388608)",
                                               "ShowStatusMessage(Suffix)", "ClearStatusMessage"}));
}

// The corporate page repeats the TIN as a label, with dashes set by the type: nine digits split
// 2-7 for an EIN and 3-2-4 for an SSN. The preference for no dashes leaves the digits as stored.
TEST_F(FilerWindowPagesTest, TheCorporatePageShowsTheFilersTIN) {
    const struct {
        const char* type;
        const char* tin;
        bool suppressDashes;
        std::string shown;
    } cases[] = {{"EIN", "123456789", false, "12-3456789"},
                 {"SSN", "123456789", false, "123-45-6789"},
                 {"EIN", "123456789", true, "123456789"},
                 {"N/A", "", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.suppressDashes ? " without dashes" : ""));
        // The window goes before the deletes, as in the dependent field cases. No Cancel is needed
        // here because MakeWindow(false) never starts an edit.
        window_.reset();
        while (!Client().IsEmpty()) Client().Delete();
        // Set on each round, so the value from the case before does not carry over, and set before
        // the window is built, so both the build and the direct call below see it.
        program_.PrefSuppressDashes = c.suppressDashes;
        // For "N/A" the empty TIN replaces the default and is not stored, so the label is made
        // from a column without a value.
        AddFiler({{"TINType", c.type}, {"TIN", c.tin}});
        MakeWindow(false);
        ShowCorporateTIN(pages_, FilerPageContext{*dm_, program_, mainWindow_});
        EXPECT_EQ(FromQString(pages_.lbCorporateTIN->text()), c.shown);
    }
}

// Compares each page with a stored picture. The filer has values in otherwise empty places, such
// as the origination date and the 1098-T text, so the pictures show those controls filled.
TEST_F(FilerWindowPagesTest, EveryPageLooksRight) {
    AddFiler({{"SourceId", "BETA"}, {"T98OrigDate", "03/15/2001"}, {"1098TInstructions", "Keep this form."}},
             {{"TransferAgent", true}, {"PrintContact", true}});
    MakeWindow();
    // The order of the rows matters: ShowPage makes a hidden tab visible and it stays so. From the
    // 1098-T page on, the later pictures have that tab in their tab bar too, and the foreign ones
    // at the end have those of all the pages before them.
    const struct {
        FilerPage page;
        const char* name;
    } shots[] = {{FilerPage::General, "TqlClient_General"},
                 {FilerPage::Corporate, "TqlClient_Corporate"},
                 {FilerPage::Contacts, "TqlClient_Contacts"},
                 {FilerPage::W2Setup, "TqlClient_W2Setup"},
                 {FilerPage::Setup1098, "TqlClient_1098Setup"},
                 {FilerPage::Instructions1098T, "TqlClient_1098TInstructions"},
                 {FilerPage::ALEGroup, "TqlClient_ALEGroup_Empty"},
                 {FilerPage::DGE, "TqlClient_DGE"}};
    for (const auto& shot : shots) {
        ShowPage(shot.page);
        shell::testing::ExpectWindowLooksRight(*window_, shot.name);
    }
    // Both addresses foreign.
    ShowPage(FilerPage::General);
    // Clicked on the same window after the domestic pictures, because the click changes the layout
    // for good; taken earlier, the plain General picture would show the foreign one. The filer is
    // in edit mode, so the click can change the record.
    Click(pages_.cbForeign);
    shell::testing::ExpectWindowLooksRight(*window_, "TqlClient_General_Foreign");
    ShowPage(FilerPage::Corporate);
    Click(pages_.cbCorporateForeign);
    shell::testing::ExpectWindowLooksRight(*window_, "TqlClient_Corporate_Foreign");
}

} // namespace
} // namespace filer_window_pages_test
} // namespace clients
