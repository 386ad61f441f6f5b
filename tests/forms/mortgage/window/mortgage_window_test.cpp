// The 1098 window driven as a person does: chosen from the Forms menu for a
// plain client (no co-operative boxes) and for a housing co-operative
// (1,000 shares; interest 10,000.00, principal 0.10, the other totals
// 1,000.00), whose returns are refused until the period, shares and
// percentage of maintenance fit, keep their number of properties within 1
// to 9,999, are apportioned from File > Apportion... (box 7 left alone),
// take an additional owner of an apartment (refused while a return is
// typed), list their shares per apartment, and show their totals with the
// share total while box 9 hides. Pictures of each window are kept.
#include "formkit/printing/print_window.h"
#include "formkit/window/tax_child_frame.h"
#include "formkit/window/tax_child_menus.h"
#include "forms/mortgage/coop_commands.h"
#include "forms/mortgage/coop_entry_checks.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "forms/mortgage/owner_button.h"
#include "datamodel/form_registry.h"
#include "platform/datetime/date_time.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kForm1098 = 17;
constexpr int64_t Usd(int64_t dollars, int64_t cents = 0) { return dollars * 10000 + cents * 100; }

class MortgageWindowTest : public TaxChildTest {
protected:
    TTaxChild& Choose1098() {
        TTaxChild* form = Open(kForm1098);
        if (form == nullptr) throw std::logic_error("the window did not open");
        QApplication::processEvents();
        return *form;
    }
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Whether the menu item `name` is enabled once its menu opens (which
    // works out what is enabled).
    bool ItemEnabled(const char* name) {
        QAction* item = window_->findChild<QAction*>(QString::fromLatin1(name));
        if (item == nullptr) throw std::logic_error(std::string("no menu item ") + name);
        for (QObject* owner : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner)) {
                menu->popup(QPoint(0, 0));
                QApplication::processEvents();
                menu->hide();
            }
        return item->isEnabled();
    }
    // Chooses the menu item `name` as a person does: its menu opened first,
    // then the item clicked.
    void ChooseItem(const char* name) {
        ASSERT_TRUE(ItemEnabled(name)) << name;
        window_->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        QApplication::processEvents();
    }
    // The client of a housing co-operative.
    void MakeCoOperative() {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("T98TotalShares").SetAsFloat(1000);
        client.FieldByName("T98MortgageInterest").SetAsCurrency(Usd(10000));
        client.FieldByName("T98Principal").SetAsCurrency(Usd(0, 10));
        client.FieldByName("T98Amortization").SetAsCurrency(Usd(1000));
        client.FieldByName("T98RealEstateTaxes").SetAsCurrency(Usd(1000));
        client.FieldByName("T98CapitalReserve").SetAsCurrency(Usd(1000));
        client.FieldByName("T98PropertyIndicator").SetAsBoolean(true);
        client.Post();
    }
    // A new return with the payer of a complete domestic return.
    void NewPayer(TTaxChild& form, std::string_view tin, std::string_view apartment) {
        Click("sbNewRecipient");
        TypeIntoBox(form, "TIN", tin);
        TypeIntoBox(form, "Name1", "JANE DOE");
        TypeIntoBox(form, "Street", "1 MAIN ST");
        TypeIntoBox(form, "Apartment", apartment);
        TypeIntoBox(form, "City", "ALBANY");
        TypeIntoBox(form, "State", "NY");
        TypeIntoBox(form, "Zip", "12207");
    }
    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    static bool Shown(TTaxChild& form, std::string_view field) {
        QWidget* editor = form.EditorOf(field);
        return editor != nullptr && editor->isVisibleTo(&form);
    }
    // The stored interest of each return by TIN.
    static std::map<std::string, int64_t> Interest(TTaxChild& form) {
        std::map<std::string, int64_t> amounts;
        platform::TDataSet& returns = form.GetDataSet();
        for (returns.First(); !returns.Eof(); returns.Next())
            amounts[returns.FieldByName("TIN").AsString()] = returns.FieldByName("Interest").AsCurrency();
        return amounts;
    }
};

TEST_F(MortgageWindowTest, APlainClientSeesNoCoOperativeBoxes) {
    Start();
    OpenStateLists();
    TTaxChild& plain = Choose1098();
    EXPECT_EQ(platform::ui::FromQString(plain.windowTitle()), std::string("1098 - ") + kClient);
    for (const char* field : {"OwnedFrom", "OwnedTo", "TotalShares", "MntPaidPct"})
        EXPECT_FALSE(Shown(plain, field)) << field;
    EXPECT_TRUE(Shown(plain, "Interest"));
    shell::testing::ExpectWindowLooksRight(plain, "mortgage_1098_plain");
}

TEST_F(MortgageWindowTest, ACoOperativeReturnPostsOnlyWithAFittingPeriodSharesAndMaintenance) {
    Start();
    OpenStateLists();
    MakeCoOperative();
    TTaxChild& form = Choose1098();
    for (const char* field : {"OwnedFrom", "OwnedTo", "TotalShares", "MntPaidPct"})
        EXPECT_TRUE(Shown(form, field)) << field;
    shell::testing::ExpectWindowLooksRight(form, "mortgage_1098_coop");
    NewPayer(form, "412345678", "4B");
    TypeIntoBox(form, "Interest", "100.00");
    TypeIntoBox(form, "NumProperties", "0");
    // A period ending before it starts.
    form.GetDataSet().FieldByName("OwnedTo").SetAsDateTime(platform::EncodeDate(2024, 6, 30));
    form.GetDataSet().FieldByName("OwnedFrom").SetAsDateTime(platform::EncodeDate(2024, 7, 1));
    ExpectError(std::string(forms::mortgage::kPeriodRefused) + ".");
    Click("sbOK");
    EXPECT_EQ(form.GetDataSet().RecordCount(), 0);
    form.GetDataSet().FieldByName("OwnedTo").SetAsDateTime(platform::EncodeDate(2024, 12, 31));

    struct Typed {
        const char* shares;
        const char* maintenance;
        std::string_view refusal;
        const char* focus;
    };
    for (const Typed& typed : {Typed{"1001", "100", forms::mortgage::kSharesRefused, "TotalShares"},
                               Typed{"1000", "101", forms::mortgage::kMaintenanceRefused, "MntPaidPct"}}) {
        SCOPED_TRACE(typed.shares);
        TypeIntoBox(form, "TotalShares", typed.shares);
        TypeIntoBox(form, "MntPaidPct", typed.maintenance);
        ExpectError(std::string(typed.refusal) + ".");
        Click("sbOK");
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form.GetDataSet().RecordCount(), 0);
        EXPECT_EQ(QApplication::focusWidget(), form.EditorOf(typed.focus));
    }
    shell::testing::ExpectWindowLooksRight(form, "mortgage_1098_refused");
    TypeIntoBox(form, "MntPaidPct", "100");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(form.GetDataSet().FieldByName("TotalShares").AsFloat(), 1000);
    EXPECT_EQ(form.GetDataSet().FieldByName("NumProperties").AsInteger(), 1);
    EXPECT_EQ(form.GetDataSet().FieldByName("OwnedFrom").AsDateTime(), platform::EncodeDate(2024, 7, 1));
}

TEST_F(MortgageWindowTest, ApportionAddAnOwnerAndListTheShares) {
    Start();
    OpenStateLists();
    MakeCoOperative();
    TTaxChild& form = Choose1098();
    // Three owners: a tenth for the whole year, a tenth for its second
    // half, and a void return.
    struct Owner {
        const char* tin;
        const char* apartment;
        double from;
        bool isVoid;
    };
    for (const Owner& owner : {Owner{"111111111", "1A", platform::EncodeDate(2024, 1, 1), false},
                               Owner{"222222222", "2B", platform::EncodeDate(2024, 7, 1), false},
                               Owner{"333333333", "3C", platform::EncodeDate(2024, 1, 1), true}}) {
        NewPayer(form, owner.tin, owner.apartment);
        TypeIntoBox(form, "TotalShares", "100");
        form.GetDataSet().FieldByName("OwnedFrom").SetAsDateTime(owner.from);
        form.GetDataSet().FieldByName("Void").SetAsBoolean(owner.isVoid);
        Click("sbOK");
        EXPECT_NO_THROW(dialogs_.Verify()) << owner.tin;
    }
    ASSERT_EQ(form.GetDataSet().RecordCount(), 3);

    dialogs_.ExpectMessageBox(std::string(forms::mortgage::kApportionQuestion) + "\r\n\r\nOkay to proceed?",
                              "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectMessageBox("The \"Property Securing Mortgage Indicator\" = CHECKED\r\n\r\nShould \"Box 7\" of "
                              "each 1098 be set to this value?",
                              "Confirm", DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::No);
    dialogs_.ExpectMessageBox(forms::mortgage::kApportionDone, "Information", DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    ChooseItem("muMainFileApportion");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(Interest(form), (std::map<std::string, int64_t>{
                                  {"111111111", Usd(1000)}, {"222222222", Usd(502, 73)}, {"333333333", 0}}));

    // The void owner takes no further owner; the first does.
    form.GetDataSet().First();
    form.GetDataSet().Next();
    form.GetDataSet().Next();
    dialogs_.ExpectMessageBox(forms::mortgage::kOwnerVoid, forms::mortgage::kOwnerRefusalCaption,
                              DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
    ChooseItem("muMainFileShareApartment");
    EXPECT_NO_THROW(dialogs_.Verify());
    form.GetDataSet().First();
    ChooseItem("muMainFileShareApartment");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsInsert);
    EXPECT_EQ(form.GetDataSet().FieldByName("Apartment").AsString(), "1A");
    EXPECT_EQ(form.GetDataSet().FieldByName("Street").AsString(), "1 MAIN ST");
    EXPECT_EQ(form.GetDataSet().FieldByName("TotalShares").AsFloat(), 100);
    EXPECT_TRUE(form.GetDataSet().FieldByName("Name1").AsString().empty());
    // While the owner is typed, no further owner can be added: the item
    // needs the form browsing.
    EXPECT_FALSE(ItemEnabled("muMainFileShareApartment"));
    TypeIntoBox(form, "TIN", "444444444");
    TypeIntoBox(form, "Name1", "JOHN DOE");
    Click("sbOK");
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(form.GetDataSet().RecordCount(), 4);

    ChooseItem("muMainFileSharesAllocation");
    auto* log = form.findChild<shell::TfmErrorLog*>(QStringLiteral("ShareAllocationLog"));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->Caption(), "Share Allocation for " + dm_->Client().FieldByName("Name1").AsString());
    const std::vector<std::string> lines = log->Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "UNIT 1A   :   100"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "UNIT 2B   :   100"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "UNIT 3C   :   100"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Total Shares = 200"), lines.end());
    shell::testing::ExpectWindowLooksRight(*log, "mortgage_share_allocation");
}

// Totals of the co-operative: while the totals show, the record holds the
// apportioned share total to two decimals (a full year and half a year of
// 100 shares: 100 + 50.27) and box 9's editor is hidden; it is back after.
TEST_F(MortgageWindowTest, TotalsShowTheShareTotalAndHideTheNumberOfProperties) {
    Start();
    OpenStateLists();
    MakeCoOperative();
    TTaxChild& form = Choose1098();
    for (const auto& [tin, apartment, from] : {std::tuple{"111111111", "1A", platform::EncodeDate(2024, 1, 1)},
                                               std::tuple{"222222222", "2B", platform::EncodeDate(2024, 7, 1)}}) {
        NewPayer(form, tin, apartment);
        TypeIntoBox(form, "TotalShares", "100");
        form.GetDataSet().FieldByName("OwnedFrom").SetAsDateTime(from);
        Click("sbOK");
        EXPECT_NO_THROW(dialogs_.Verify()) << tin;
    }
    ASSERT_TRUE(Shown(form, "NumProperties"));
    dialogs_.ExpectMessageBox("Total forms tallied = 2\r\rHash of TIN: 333333333\r\rReview totals in each box "
                              "before clicking OK.",
                              "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    bool printed = false;
    bool propertiesShown = true;
    double shares = -1;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* print = dynamic_cast<TPrintWindow*>(modal);
        ASSERT_NE(print, nullptr) << "the screen print was expected";
        printed = true;
        propertiesShown = Shown(form, "NumProperties");
        shares = form.GetDataSet().FieldByName("TotalShares").AsFloat();
        shell::testing::ExpectWindowLooksRight(form, "mortgage_1098_totals");
        print->CancelButton().click();
    });
    Click("sbTotals");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_TRUE(printed);
    EXPECT_FALSE(propertiesShown);
    EXPECT_DOUBLE_EQ(shares, 150.27);
    EXPECT_TRUE(Shown(form, "NumProperties"));
    EXPECT_EQ(form.GetDataSet().RecordCount(), 2);
}

// The co-operative's File items follow the menu's rules each time it
// opens: Add An Additional Owner while browsing a recorded, modifiable
// form; Apportion also needs the co-operative's boxes, a client that is not
// a correction client and whose tax year is the program's; Share
// Allocation a recorded form of a co-operative.
TEST_F(MortgageWindowTest, TheCoOperativeItemsAreEnabledByTheirRules) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose1098();
    const auto setClient = [this](const char* column, const std::string& text) {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName(column).SetAsString(text);
        client.Post();
    };
    struct Items {
        bool addOwner, apportion, shares;
    };
    const auto items = [&] {
        return Items{ItemEnabled("muMainFileShareApartment"), ItemEnabled("muMainFileApportion"),
                     ItemEnabled("muMainFileSharesAllocation")};
    };
    // Nothing recorded yet, not a co-operative.
    Items now = items();
    EXPECT_FALSE(now.addOwner);
    EXPECT_FALSE(now.apportion);
    EXPECT_FALSE(now.shares);
    NewPayer(form, "412345678", "4B");
    TypeIntoBox(form, "Interest", "100.00");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    now = items();
    EXPECT_TRUE(now.addOwner);
    EXPECT_FALSE(now.apportion) << "not a co-operative";
    EXPECT_FALSE(now.shares) << "not a co-operative";

    MakeCoOperative();
    now = items();
    EXPECT_TRUE(now.addOwner);
    EXPECT_TRUE(now.apportion);
    EXPECT_TRUE(now.shares);
    setClient("TaxYear", std::to_string(std::stoi(std::string(quillory::kTaxYear)) - 1));
    now = items();
    EXPECT_FALSE(now.apportion) << "a client of another tax year";
    EXPECT_TRUE(now.shares);
    setClient("TaxYear", std::string(quillory::kTaxYear));
    EXPECT_TRUE(items().apportion);
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("CorrectedReturns").SetAsBoolean(true);
    client.Post();
    now = items();
    EXPECT_FALSE(now.apportion) << "a correction client";
    EXPECT_TRUE(now.addOwner);
}

// A locked 1098 form of a co-operative: its returns are not modifiable, so
// neither Add An Additional Owner nor Apportion is enabled; Share
// Allocation, which only reads them, is.
TEST_F(MortgageWindowTest, ALockedFormListsTheSharesButTakesNoOwnerNorApportionment) {
    Start();
    OpenStateLists();
    MakeCoOperative();
    TTaxChild& open = Choose1098();
    NewPayer(open, "412345678", "4B");
    TypeIntoBox(open, "TotalShares", "100");
    Click("sbOK");
    ASSERT_EQ(open.GetDataSet().RecordCount(), 1);
    window_->FormWindow(kForm1098)->close();
    QApplication::processEvents();
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    // The lock string has a "1" at each locked form's type.
    client.FieldByName("LockedForms").SetAsString(std::string(kForm1098, '0') + "1");
    client.Post();
    TTaxChild& locked = Choose1098();
    const auto enabled = [&locked](const char* name) {
        locked.FileMenuOpened();
        QAction* item = locked.Menus().File->findChild<QAction*>(QString::fromLatin1(name));
        if (item == nullptr) throw std::logic_error(std::string("no menu item ") + name);
        return item->isEnabled();
    };
    EXPECT_FALSE(enabled("muMainFileShareApartment"));
    EXPECT_FALSE(enabled("muMainFileApportion"));
    EXPECT_TRUE(enabled("muMainFileSharesAllocation"));
}

// The APT. box's button adds an owner as the File item does: enabled while
// the window browses (its refusals then shown as a person meets them),
// disabled while a return is typed, and not shown on a locked form.
TEST_F(MortgageWindowTest, TheApartmentButtonAddsAnOwnerWhileBrowsing) {
    Start();
    OpenStateLists();
    MakeCoOperative();
    TTaxChild& form = Choose1098();
    auto* button = form.findChild<QToolButton*>(QStringLiteral("sbNewOwner"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(form.EditorOf("Apartment")->parentWidget()->isAncestorOf(button)) << "in the APT. box";
    EXPECT_TRUE(button->isVisibleTo(&form));
    EXPECT_EQ(button->toolTip().toStdString().find(forms::mortgage::kOwnerButtonHint), 0U);
    const auto clickRefused = [&](std::string_view refusal) {
        dialogs_.ExpectMessageBox(refusal, forms::mortgage::kOwnerRefusalCaption, DialogButtons::Ok,
                                  DialogIcon::Warning, DialogResult::Ok);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    };
    clickRefused(forms::mortgage::kOwnerNoReturns);

    NewPayer(form, "412345678", "4B");
    EXPECT_FALSE(button->isEnabled()) << "a return being typed";
    TypeIntoBox(form, "Interest", "100.00");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    clickRefused(forms::mortgage::kOwnerNoShares);
    TypeIntoBox(form, "TotalShares", "100");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);

    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_NO_THROW(dialogs_.Verify());
    ASSERT_EQ(form.GetDataSet().State(), platform::dsInsert);
    EXPECT_EQ(form.GetDataSet().FieldByName("Apartment").AsString(), "4B");
    EXPECT_EQ(form.GetDataSet().FieldByName("TotalShares").AsFloat(), 100);
    EXPECT_FALSE(button->isEnabled());
    shell::testing::ExpectWindowLooksRight(form, "mortgage_1098_owner_button");
    Click("sbCancel");
    EXPECT_TRUE(button->isEnabled());

    // A locked form: no button.
    window_->FormWindow(kForm1098)->close();
    QApplication::processEvents();
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("LockedForms").SetAsString(std::string(kForm1098, '0') + "1");
    client.Post();
    TTaxChild& locked = Choose1098();
    auto* lockedButton = locked.findChild<QToolButton*>(QStringLiteral("sbNewOwner"));
    ASSERT_NE(lockedButton, nullptr);
    EXPECT_FALSE(lockedButton->isVisibleTo(&locked));
}

// Ctrl+Ins pressed in a text box is Add An Additional Owner (the box keeps
// Ctrl+C for copying), as it is with the focus elsewhere.
TEST_F(MortgageWindowTest, CtrlInsInATextBoxAddsAnOwnerWhileCtrlCCopies) {
    Start();
    OpenStateLists();
    MakeCoOperative();
    TTaxChild& form = Choose1098();
    NewPayer(form, "412345678", "4B");
    TypeIntoBox(form, "TotalShares", "100");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    auto* name = qobject_cast<QLineEdit*>(form.EditorOf("Name1"));
    ASSERT_NE(name, nullptr);
    name->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    name->selectAll();
    QApplication::clipboard()->clear();
    QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("JANE DOE"));
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    QTest::keyClick(name, Qt::Key_Insert, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_NO_THROW(dialogs_.Verify());
    ASSERT_EQ(form.GetDataSet().State(), platform::dsInsert);
    EXPECT_EQ(form.GetDataSet().FieldByName("Apartment").AsString(), "4B");
    EXPECT_TRUE(form.GetDataSet().FieldByName("Name1").AsString().empty());
}

// What the 1098's description makes of its window: the form's size, its
// OMB box, the table of its returns, its Order By item for the payer's
// name, and the number of returns from which Totals is announced.
TEST_F(MortgageWindowTest, TheWindowIsWhatItsDescriptionSays) {
    const FormDescription& description = forms::mortgage::k1098Description;
    EXPECT_EQ(description.formType, kForm1098);
    EXPECT_EQ(description.className, "TqlT98");
    EXPECT_EQ(description.recordNoun, "payer");
    EXPECT_EQ(description.returnTypeCode, "3");
    EXPECT_EQ(description.frame.width, 756);
    EXPECT_EQ(description.frame.height, 508);
    EXPECT_EQ(description.frame.ombCaption, "OMB No. 1545-1380");
    EXPECT_EQ(description.window.totalsAnnounceFrom, 200);
    const datamodel::TFormTypeInfo* registry = datamodel::FormTypeByNumber(kForm1098);
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(std::string(registry->TablePrefix) + "C001", "T003C001");

    Start();
    OpenStateLists();
    TTaxChild& form = Choose1098();
    EXPECT_EQ(form.ReturnTable().GetTableName(), std::string("T003") + kClient);
    bool omb = false;
    for (const QLabel* label : form.findChildren<QLabel*>())
        omb = omb || label->text().contains(QStringLiteral("OMB No. 1545-1380"));
    EXPECT_TRUE(omb) << "the OMB box";
    std::vector<std::string> orderBy;
    for (const QAction* item : form.Menus().OrderBy->actions())
        orderBy.push_back(platform::ui::FromQString(item->text().remove(QLatin1Char('&'))));
    EXPECT_NE(std::find(orderBy.begin(), orderBy.end(), "Payer Name"), orderBy.end())
        << ::testing::PrintToString(orderBy);
}

// Add An Additional Owner refuses for the first reason that holds, in the
// order: not browsing, nothing recorded, no shares, a void return. The
// command runs as its item would, also where the menu has disabled the
// item (a return being typed).
TEST_F(MortgageWindowTest, AnAdditionalOwnerIsRefusedForTheFirstReasonThatHolds) {
    Start();
    OpenStateLists();
    MakeCoOperative();
    TTaxChild& form = Choose1098();
    const std::span<const FormMenuItem> items = forms::mortgage::CoopMenuItems();
    const auto addOwner = std::find_if(items.begin(), items.end(), [](const FormMenuItem& item) {
        return item.name == "muMainFileShareApartment";
    });
    ASSERT_NE(addOwner, items.end());
    platform::TDataSet& returns = form.GetDataSet();
    struct Step {
        const char* what;
        std::function<void()> arrange;
        std::string_view refusal;
    };
    const Step steps[] = {
        {"nothing recorded, browsing", [] {}, forms::mortgage::kOwnerNoReturns},
        {"nothing recorded, a return being typed", [&] { Click("sbNewRecipient"); },
         forms::mortgage::kOwnerNotBrowsing},
        {"a void return without shares",
         [&] {
             NewPayer(form, "412345678", "4B");
             TypeIntoBox(form, "TotalShares", "0");
             returns.FieldByName("Void").SetAsBoolean(true);
             Click("sbOK");
         },
         forms::mortgage::kOwnerNoShares},
        {"a void return with shares",
         [&] {
             TypeIntoBox(form, "TotalShares", "100");
             Click("sbOK");
         },
         forms::mortgage::kOwnerVoid},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.arrange();
        dialogs_.ExpectMessageBox(step.refusal, forms::mortgage::kOwnerRefusalCaption, DialogButtons::Ok,
                                  DialogIcon::Warning, DialogResult::Ok);
        const platform::TDataSetState before = returns.State();
        const int32_t count = returns.RecordCount();
        addOwner->run(form.OwnCommandContext());
        QApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        // Refused: the window stays as it was.
        EXPECT_EQ(returns.State(), before);
        EXPECT_EQ(returns.RecordCount(), count);
    }
    // The return made good takes its owner.
    returns.Edit();
    returns.FieldByName("Void").SetAsBoolean(false);
    returns.Post();
    addOwner->run(form.OwnCommandContext());
    QApplication::processEvents();
    EXPECT_NO_THROW(dialogs_.Verify());
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(returns.FieldByName("Apartment").AsString(), "4B");
    EXPECT_EQ(returns.FieldByName("TotalShares").AsFloat(), 100);
}

} // namespace
} // namespace formkit::testing
