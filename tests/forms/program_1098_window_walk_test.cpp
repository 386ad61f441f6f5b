// A walk through the real program start for the 1098 of a housing
// co-operative: the filer made in client management with the
// co-operative's yearly totals (1,000 shares; interest 10,000.00, principal
// 0.10, the other three 1,000.00) and box 7's indicator, Forms > 1098, three
// owners typed by keys (each refused once for its period, its shares or its
// percentage of maintenance, then mended), File > Apportion... (box 7 left
// as typed) checked against cents worked out by hand, Add An Additional
// Owner (Ctrl+Ins) on an apartment, File > Share Allocation, Totals with the
// share total, Verify naming the return without its property after its TIN,
// and the control report printed into the PDF printer and read back; then
// a plain client's window without the co-operative's boxes. Every prompt is
// answered; the windows' screenshots are kept.
#include "tests/forms/program_walk_steps.h"

#include "formkit/printing/print_window.h"

#include <gtest/gtest.h>

#include <QKeySequence>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace program_1098_window_walk_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using program_walk_test::ProgramWalkStepsTest;

class Program1098WindowWalkTest : public ProgramWalkStepsTest {
protected:
    static constexpr int kForm1098 = 17;
    static constexpr const char* kTable = "T003C001";

    // The filer C001 made as a housing co-operative: its totals typed on
    // the filer window's 1098 page, box 7's indicator ticked.
    void MakeCoOperativeFiler(shell::TqlMain& main, clients::TqlLocateClient& clients) {
        MakeAndSelectFiler(main, clients, [](clients::FilerPages& pages) {
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::Setup1098));
            TypeOver(*pages.edT98TotalShares, QStringLiteral("1000"));
            TypeOver(*pages.edT98MortgageInterest, QStringLiteral("10000.00"));
            TypeOver(*pages.edT98Principal, QStringLiteral("0.10"));
            TypeOver(*pages.edT98RealEstateTaxes, QStringLiteral("1000.00"));
            TypeOver(*pages.edT98Amortization, QStringLiteral("1000.00"));
            TypeOver(*pages.edT98CapitalReserve, QStringLiteral("1000.00"));
            pages.cbT98PropertyIndicator->setFocus();
            QTest::keyClick(pages.cbT98PropertyIndicator, Qt::Key_Space);
            EXPECT_TRUE(pages.cbT98PropertyIndicator->isChecked());
            shell::testing::ExpectWindowLooksRight(*pages.pcClient->window(), "Program1098WindowWalkCoopTotals");
        });
    }

    // The stored returns of C001's 1098 table by Counter: the name, then
    // each of `amounts` in cents.
    static std::vector<std::string> StoredCents(std::initializer_list<const char*> amounts) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(kTable);
        table.Open();
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next()) {
            std::string row = table.FieldByName("Name1").AsString();
            for (const char* column : amounts)
                row += "|" + std::to_string(table.FieldByName(column).AsCurrency() / 100);
            rows.push_back(row);
        }
        table.Close();
        return rows;
    }

    // Whether the box of `field` shows in `form`.
    static bool Shown(TTaxChild& form, std::string_view field) {
        QWidget* editor = form.EditorOf(field);
        return editor != nullptr && editor->isVisibleTo(&form);
    }
};

// The co-operative's 1098 from the filer's totals to the control report.
TEST_F(Program1098WindowWalkTest, ACoOperativesOwnersAreRefusedMendedApportionedListedTotalledVerifiedAndReported) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_NE(main, nullptr);
        ASSERT_NE(clients, nullptr);
        datamodel::ProgramValues& program = main->Program();
        MakeCoOperativeFiler(*main, *clients);
        TTaxChild* form = OpenForm(*main, kForm1098);
        ASSERT_NE(form, nullptr) << "Forms > 1098 opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), kTable);
        EXPECT_EQ(FromQString(form->windowTitle()), "1098 - C001");
        for (const char* field : {"OwnedFrom", "OwnedTo", "TotalShares", "MntPaidPct"})
            EXPECT_TRUE(Shown(*form, field)) << field << " for a co-operative";
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098), "Program1098WindowWalkCoop");

        // 1. Jane, 100 shares all year, box 7 ticked: refused for a period
        // ending before it starts, mended.
        NewHarrisburgRecipient(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"));
        Type(*form, "Apartment", QStringLiteral("1A"));
        Tick(*form, "PropertyIndicator");
        Type(*form, "TotalShares", QStringLiteral("100"));
        testing::TypeIntoBox(*form, "OwnedFrom", TypedDate("07/01"));
        testing::TypeIntoBox(*form, "OwnedTo", TypedDate("06/30"));
        SaveRefused(*main, *form, "Period of occupancy is not acceptable.", "OwnedFrom");
        testing::TypeIntoBox(*form, "OwnedFrom", TypedDate("01/01"));
        testing::TypeIntoBox(*form, "OwnedTo", TypedDate("12/31"));
        Click(*main, "sbOK");
        ASSERT_EQ(form->EditState(), kEditStateBrowse);

        // 2. John, from July, his property in box 8 and points paid:
        // refused at 1,001 shares (one more than the co-operative's), kept
        // at 1,000, then 100 typed.
        NewHarrisburgRecipient(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"));
        Type(*form, "Apartment", QStringLiteral("2B"));
        Type(*form, "PropertyAddress1", QStringLiteral("12 ELM ST"));
        Type(*form, "PointsPaid", QStringLiteral("25.00"));
        testing::TypeIntoBox(*form, "OwnedFrom", TypedDate("07/01"));
        Type(*form, "TotalShares", QStringLiteral("1001"));
        SaveRefused(*main, *form, "Total shares is not acceptable.", "TotalShares");
        Type(*form, "TotalShares", QStringLiteral("100"));
        Click(*main, "sbOK");
        ASSERT_EQ(form->EditState(), kEditStateBrowse);

        // 3. Ann, 250 shares all year under a TIN never issued, no
        // property: refused at 101 % of the maintenance paid, kept at 100.
        NewHarrisburgRecipient(*main, *form, QStringLiteral("123456789"), QStringLiteral("ANN LEE"));
        Type(*form, "Apartment", QStringLiteral("3C"));
        Type(*form, "TotalShares", QStringLiteral("250"));
        Type(*form, "MntPaidPct", QStringLiteral("101"));
        SaveRefused(*main, *form, "Percentage of maintenance paid is not acceptable.", "MntPaidPct");
        Type(*form, "MntPaidPct", QStringLiteral("100"));
        Click(*main, "sbOK");
        ASSERT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(Stored(kTable, {"Name1", "Apartment", "TotalShares", "MntPaidPct", "PropertyIndicator"}),
                  (std::vector<std::string>{"JANE DOE|1A|100|100|True", "JOHN ROE|2B|100|100|False",
                                            "ANN LEE|3C|250|100|False"}));
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098), "Program1098WindowWalkOwners");

        // 4. File > Apportion..., box 7 left as typed. Each amount is the
        // co-operative's total x shares / 1,000 x days occupied / 366, to
        // the even cent: John's 184 days of 100 shares take 502.732... of
        // the interest and 50.273... of each 1,000.00; the principal's
        // 0.10 gives 0.01 for a tenth, 0.005027... (above the half) for
        // John, and exactly half a cent over 0.02 for Ann's quarter, which
        // goes to the even 0.02.
        Activate(*form);
        dialogs_.ExpectMessageBox(
            "Mortgage Interest Received\r\nOutstanding Mortgage Principal\r\nAmortization\r\nReal Estate Taxes, "
            "and\r\nCapital Reserve Fund\r\n\r\nwill be apportioned among shareholders.\r\n\r\nOkay to proceed?",
            "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("The \"Property Securing Mortgage Indicator\" = CHECKED\r\n\r\nShould \"Box 7\" of "
                                  "each 1098 be set to this value?",
                                  "Confirm", DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::No);
        dialogs_.ExpectMessageBox("Apportionment complete.\r\n\r\nYou can verify 'Totals' from the 'File' menu!",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        QAction& apportion = OwnItem(*form, "muMainFileApportion");
        EXPECT_EQ(apportion.shortcut(), QKeySequence(Qt::Key_F7));
        ASSERT_TRUE(apportion.isEnabled());
        apportion.trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(StoredCents({"Interest", "RETax", "Amortization", "CapitalReserve", "Principal"}),
                  (std::vector<std::string>{"JANE DOE|100000|10000|10000|10000|1",
                                            "JOHN ROE|50273|5027|5027|5027|1",
                                            "ANN LEE|250000|25000|25000|25000|2"}));
        EXPECT_EQ(Stored(kTable, {"PropertyIndicator"}), (std::vector<std::string>{"True", "False", "False"}))
            << "box 7 kept as typed";

        // 5. Add An Additional Owner (Ctrl+Ins, pressed in the name box) on
        // Jane's apartment: the new return starts with her address,
        // holding, period, maintenance and box 7, no name; Mary typed and
        // saved.
        Click(*main, "sbFirst");
        ASSERT_EQ(Current(*form), "JANE DOE");
        QAction& addOwner = OwnItem(*form, "muMainFileShareApartment");
        EXPECT_EQ(addOwner.text(), QStringLiteral("Add An Additional Owner"));
        EXPECT_EQ(addOwner.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
        ASSERT_TRUE(addOwner.isEnabled());
        PressCtrl(*form, Qt::Key_Insert);
        ASSERT_EQ(form->EditState(), kEditStateInsert);
        platform::TDataSet& owner = form->GetDataSet();
        EXPECT_EQ(owner.FieldByName("Apartment").AsString(), "1A");
        EXPECT_EQ(owner.FieldByName("Street").AsString(), "1 MAIN ST");
        EXPECT_EQ(owner.FieldByName("City").AsString(), "HARRISBURG");
        EXPECT_EQ(owner.FieldByName("State").AsString(), "PA");
        EXPECT_EQ(owner.FieldByName("Zip").AsString(), "17101");
        EXPECT_EQ(owner.FieldByName("TotalShares").AsFloat(), 100);
        EXPECT_EQ(owner.FieldByName("MntPaidPct").AsFloat(), 100);
        EXPECT_EQ(platform::FormatDateTime("mm/dd/yyyy", owner.FieldByName("OwnedFrom").AsDateTime()),
                  TypedDate("01/01"));
        EXPECT_EQ(platform::FormatDateTime("mm/dd/yyyy", owner.FieldByName("OwnedTo").AsDateTime()),
                  TypedDate("12/31"));
        EXPECT_TRUE(owner.FieldByName("PropertyIndicator").AsBoolean());
        EXPECT_TRUE(owner.FieldByName("Name1").AsString().empty());
        EXPECT_TRUE(owner.FieldByName("TIN").AsString().empty());
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098), "Program1098WindowWalkAddedOwner");
        auto* tinTypes = qobject_cast<QComboBox*>(form->EditorOf("TINType"));
        ASSERT_NE(tinTypes, nullptr);
        tinTypes->setFocus();
        QTest::keyClicks(tinTypes, QStringLiteral("S"));
        Type(*form, "TIN", QStringLiteral("612345670"));
        Type(*form, "Name1", QStringLiteral("MARY DOE"));
        Click(*main, "sbOK");
        ASSERT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(form->ReturnTable().RecordCount(), 4);

        // 6. File > Share Allocation: each apartment's shares once, and
        // their total.
        QAction& shares = OwnItem(*form, "muMainFileSharesAllocation");
        EXPECT_EQ(shares.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
        shares.trigger();
        QCoreApplication::processEvents();
        auto* log = form->findChild<shell::TfmErrorLog*>(QStringLiteral("ShareAllocationLog"));
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->Caption(), "Share Allocation for Acme Tools Inc");
        EXPECT_EQ(log->Lines(), (std::vector<std::string>{"UNIT 1A   :   100", "UNIT 2B   :   100",
                                                           "UNIT 3C   :   250", "", "Total Shares = 450", "",
                                                           "End of Share Allocation for Acme Tools Inc"}));
        shell::testing::ExpectWindowLooksRight(*log, "Program1098WindowWalkShareAllocation");
        log->close();

        // 7. Totals with a screen print: the totals record holds the sums
        // and the apportioned shares (100 + 184/366 x 100 + 250 + 100) to
        // two decimals; the 1096's amount reported is boxes 1 and 6.
        Activate(*form);
        dialogs_.ExpectMessageBox("Total forms tallied = 4\r\rHash of TIN: 1660493816\r\rReview totals in each box "
                                  "before clicking OK.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        bool printed = false;
        int64_t interest = -1;
        double shareTotal = -1;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* print = dynamic_cast<TPrintWindow*>(modal);
            if (print == nullptr) modal->close();
            ASSERT_NE(print, nullptr) << "the screen print was expected";
            printed = true;
            interest = form->GetDataSet().FieldByName("Interest").AsCurrency();
            shareTotal = form->GetDataSet().FieldByName("TotalShares").AsFloat();
            shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098), "Program1098WindowWalkTotals");
            print->CancelButton().click();
        });
        Click(*main, "sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_TRUE(printed);
        EXPECT_EQ(interest, 40027300);
        EXPECT_DOUBLE_EQ(shareTotal, 500.27);
        EXPECT_EQ(form->Fields().TotalReported.Scaled(), 40027300 + 250000);
        EXPECT_EQ(form->Fields().TaxWithheld.Scaled(), 0);
        EXPECT_EQ(form->ReturnTable().RecordCount(), 4);

        // 8. Tools > Verify: Ann's TIN, then her missing property.
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n1098 - C001\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        OwnItem(*form, "muMainToolsVerify").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        std::vector<std::string> returnLines;
        for (const std::string& line : form->ErrorLog().Lines())
            if (line.starts_with("ID # ")) returnLines.push_back(line);
        EXPECT_EQ(returnLines, (std::vector<std::string>{"ID # 3: Taxpayer ID (TIN) \"123456789\" is not valid",
                                                         "ID # 3: Property securing mortgage not specified"}));
        shell::testing::ExpectWindowLooksRight(form->ErrorLog(), "Program1098WindowWalkVerify");
        form->ErrorLog().ClearAndClose();

        // 9. Order By > Payer Name, and the control report printed at once
        // in that order: box 7's owners under the payer's address, Ann's
        // property not given, the count of payers and the totals.
        Activate(*form);
        form->OrderByMenuOpened();
        QAction* byName = form->Menus().OrderBy->findChild<QAction*>(QStringLiteral("muMainOrderByPayerName"));
        ASSERT_NE(byName, nullptr);
        byName->trigger();
        QCoreApplication::processEvents();
        const std::string report =
            PrintControlReport(program, *form, "1098 Control Report", "Program1098WindowWalkControlReport");
        for (const char* words : {"1098 Control Report", "Sorted by Payer Name", "SAME AS THE PAYER / BORROWER",
                                  "** HAS NOT BEEN SPECIFIED **", "12 ELM ST", "Total payers recorded:",
                                  "Total M.I.P:", "4002.73", "500.27"})
            EXPECT_NE(report.find(words), std::string::npos) << words << " in " << report;
        std::vector<std::size_t> places;
        for (const char* name : {"ANN LEE", "JANE DOE", "JOHN ROE", "MARY DOE"}) places.push_back(report.find(name));
        EXPECT_TRUE(std::is_sorted(places.begin(), places.end()) &&
                    places.back() != std::string::npos)
            << "the payers by name in " << report;

        // 10. A plain client's window: no co-operative boxes.
        TTaxChild* plain = SecondFiler(forms, *main, kForm1098, "C002");
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(FromQString(plain->windowTitle()), "1098 - C002");
        for (const char* field : {"OwnedFrom", "OwnedTo", "TotalShares", "MntPaidPct"})
            EXPECT_FALSE(Shown(*plain, field)) << field << " for a plain client";
        EXPECT_TRUE(Shown(*plain, "Interest"));
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098), "Program1098WindowWalkPlain");

        Exit(*main);
    });
}

} // namespace
} // namespace program_1098_window_walk_test
} // namespace formkit
