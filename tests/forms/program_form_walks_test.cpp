// Walks through the real program start for the forms a person files beside
// the 1099s: the W-2G of a payer's gambling winnings, the 1098-C
// of a donated vehicle and the 3921 of an
// employee's exercised incentive stock option. Each walk makes the filer in
// client management, types the transmitter, opens the form from the Forms
// menu, types two returns by keys (the first refused and mended), then runs
// Totals, Verify, Print Forms of copy B into the PDF printer (read back) and
// Ctrl+E writing the FIRE file (its records and payee count read back),
// every prompt answered; the windows' screenshots kept. The 1098-C of a
// donated vehicle walks the same path.
#include "tests/forms/program_walk_fixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace program_form_walks_test {
namespace {

using platform::ui::FromQString;
using program_walk_test::ProgramWholePathTest;

class ProgramFormWalksTest : public ProgramWholePathTest {
protected:
    static constexpr int kForm1098C = 18;
    static constexpr int kForm3921 = 22;
    static constexpr int kFormW2g = 29;
    // The hash of the TINs of Jane (412345678) and John (512345679).
    static constexpr std::string_view kTwoTinHash = "924691357";
};

// The W-2G: Jane's lottery winnings refused without the type of wager,
// then without the date won, saved with both; John's slot winnings; Totals,
// Verify, copy B and the FIRE file with the wager and date in place.
TEST_F(ProgramFormWalksTest, AW2gIsRefusedMendedTotalledVerifiedPrintedAndFiled) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = nullptr;
        TTaxChild* form = StartForm(forms, main, kFormW2g);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(form, nullptr) << "Forms > W-2G opened no form window";
        datamodel::ProgramValues& program = main->Program();
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T00WC001");
        EXPECT_EQ(FromQString(form->windowTitle()), "W-2G - C001");

        // 1. Jane: refused for the type of wager, then for the date won.
        NewHarrisburgRecipient(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"));
        Type(*form, "Box1", QStringLiteral("1500.00"));
        Type(*form, "Box3Amount", QStringLiteral("5.00"));
        Type(*form, "Box4", QStringLiteral("360.00"));
        Type(*form, "Box11", QStringLiteral("DL4471"));
        SaveRefused(*main, *form, "Type of wager required.", "Box3Type");
        Type(*form, "Box3Type", QStringLiteral("4"));
        SaveRefused(*main, *form, "Date won required.", "Box2");
        testing::TypeIntoBox(*form, "Box2", TypedDate("03/15"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(form->ReturnTable().FieldByName("Box3Type").AsString(), "4");
        EXPECT_EQ(form->ReturnTable().FieldByName("Box1").AsCurrency(), 15000000);

        // 2. John: slots, saved at once.
        NewHarrisburgRecipient(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"));
        Type(*form, "Box1", QStringLiteral("1200.00"));
        Type(*form, "Box3Type", QStringLiteral("7"));
        testing::TypeIntoBox(*form, "Box2", TypedDate("07/04"));
        Type(*form, "Box12", QStringLiteral("PP9001"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(form->ReturnTable().RecordCount(), 2);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormW2g), "ProgramFormWalksW2g");

        // 3. Totals and Verify.
        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: " + std::string(kTwoTinHash));
        VerifyToTheEnd(*form, 2);

        // 4. Ctrl+F: copy B of both winners.
        const std::string copyB = PrintCopyB(program, *form, 2, "ProgramFormWalksW2gPrintForms");
        for (const char* word : {"JANE", "JOHN", "1500.00", "1200.00", "360.00", "DL4471"})
            EXPECT_NE(copyB.find(word), std::string::npos) << word << " in " << copyB;

        // 5. Ctrl+E: the FIRE file, type of return W, two payees with
        // their winnings (amount code 1, positions 55-66), withholding
        // (code 2, 67-78), wager type (547), date won (548-555) and
        // the first and second identification (586-600, 601-615).
        const std::string file = FileAndCheck(program, *form, "W", 2);
        struct Payee {
            std::string name, winnings, withheld, wager, date, firstId, secondId;
        };
        const std::vector<Payee> expected = {
            {"JANE DOE", "000000150000", "000000036000", "4", FireDate("03/15"), "DL4471", ""},
            {"JOHN ROE", "000000120000", "000000000000", "7", FireDate("07/04"), "", "PP9001"},
        };
        const std::vector<std::string> payees = PayeeRecords(file);
        ASSERT_EQ(payees.size(), expected.size());
        for (std::size_t i = 0; i < payees.size(); ++i) {
            const std::string& record = payees[i];
            const Payee& want = expected[i];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(FireField(record, 288, 40), want.name + std::string(40 - want.name.size(), ' '));
            EXPECT_EQ(FireField(record, 55, 12), want.winnings);
            EXPECT_EQ(FireField(record, 67, 12), want.withheld);
            EXPECT_EQ(FireField(record, 547, 1), want.wager);
            EXPECT_EQ(FireField(record, 548, 8), want.date);
            EXPECT_EQ(FireField(record, 586, 15), want.firstId + std::string(15 - want.firstId.size(), ' '));
            EXPECT_EQ(FireField(record, 601, 15), want.secondId + std::string(15 - want.secondId.size(), ' '));
        }

        Exit(*main);
    });
}

// The 3921: Jane's exercise refused without her state, mended and saved;
// John's; Totals, Verify, copy B and the FIRE file with the dates, prices
// and shares in place.
TEST_F(ProgramFormWalksTest, A3921IsRefusedMendedTotalledVerifiedPrintedAndFiled) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = nullptr;
        TTaxChild* form = StartForm(forms, main, kForm3921);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(form, nullptr) << "Forms > 3921 opened no form window";
        datamodel::ProgramValues& program = main->Program();
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T00NC001");
        EXPECT_EQ(FromQString(form->windowTitle()), "3921 - C001");

        // 1. Jane typed without her state: refused, mended.
        Click(*main, "sbNewRecipient");
        ASSERT_EQ(form->EditState(), kEditStateInsert);
        auto* tinTypes = qobject_cast<QComboBox*>(form->EditorOf("TINType"));
        ASSERT_NE(tinTypes, nullptr);
        tinTypes->setFocus();
        QTest::keyClicks(tinTypes, QStringLiteral("S"));
        Type(*form, "TIN", QStringLiteral("412345678"));
        Type(*form, "Name1", QStringLiteral("JANE DOE"));
        Type(*form, "Street", QStringLiteral("1 MAIN ST"));
        Type(*form, "City", QStringLiteral("HARRISBURG"));
        Type(*form, "Zip", QStringLiteral("17101"));
        testing::TypeIntoBox(*form, "OptionGranted", TypedDate("01/10"));
        testing::TypeIntoBox(*form, "OptionExercised", TypedDate("06/30"));
        Type(*form, "SharePrice", QStringLiteral("10.00"));
        Type(*form, "FMV", QStringLiteral("25.50"));
        Type(*form, "SharesTransferred", QStringLiteral("100"));
        SaveRefused(*main, *form, "Field \"State\" requires input.", "State");
        TypeState(*form, "State", QStringLiteral("PA"));
        Type(*form, "Zip", QStringLiteral("17101"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(form->ReturnTable().FieldByName("State").AsString(), "PA");
        EXPECT_EQ(form->ReturnTable().FieldByName("FMV").AsCurrency(), 255000);

        // 2. John, saved at once.
        NewHarrisburgRecipient(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"));
        testing::TypeIntoBox(*form, "OptionGranted", TypedDate("02/01"));
        testing::TypeIntoBox(*form, "OptionExercised", TypedDate("09/15"));
        Type(*form, "SharePrice", QStringLiteral("4.00"));
        Type(*form, "FMV", QStringLiteral("9.00"));
        Type(*form, "SharesTransferred", QStringLiteral("250"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(form->ReturnTable().RecordCount(), 2);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm3921), "ProgramFormWalks3921");

        // 3. Totals and Verify.
        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: " + std::string(kTwoTinHash));
        VerifyToTheEnd(*form, 2);

        // 4. Ctrl+F: copy B of both employees.
        const std::string copyB = PrintCopyB(program, *form, 2, "ProgramFormWalks3921PrintForms");
        for (const char* word : {"JANE", "JOHN", "25.50", "9.00"})
            EXPECT_NE(copyB.find(word), std::string::npos) << word << " in " << copyB;

        // 5. Ctrl+E: the FIRE file, type of return N, two payees with the
        // exercise price (amount code 3, positions 79-90), the fair market
        // value (code 4, 91-102), the dates granted (547-554) and
        // exercised (555-562) and the shares (563-570).
        const std::string file = FileAndCheck(program, *form, "N", 2);
        struct Payee {
            std::string name, price, value, granted, exercised, shares;
        };
        const std::vector<Payee> expected = {
            {"JANE DOE", "000000001000", "000000002550", FireDate("01/10"), FireDate("06/30"), "00000100"},
            {"JOHN ROE", "000000000400", "000000000900", FireDate("02/01"), FireDate("09/15"), "00000250"},
        };
        const std::vector<std::string> payees = PayeeRecords(file);
        ASSERT_EQ(payees.size(), expected.size());
        for (std::size_t i = 0; i < payees.size(); ++i) {
            const std::string& record = payees[i];
            const Payee& want = expected[i];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(FireField(record, 288, 40), want.name + std::string(40 - want.name.size(), ' '));
            EXPECT_EQ(FireField(record, 79, 12), want.price);
            EXPECT_EQ(FireField(record, 91, 12), want.value);
            EXPECT_EQ(FireField(record, 547, 8), want.granted);
            EXPECT_EQ(FireField(record, 555, 8), want.exercised);
            EXPECT_EQ(FireField(record, 563, 8), want.shares);
        }

        Exit(*main);
    });
}

// The 1098-C: Jane's car, sold by the donee, refused without her state,
// mended and saved; John's, kept to the $500 limit; Totals, Verify, copy B
// and the FIRE file with the vehicle, the sale and the indicators in place.
TEST_F(ProgramFormWalksTest, A1098CIsRefusedMendedTotalledVerifiedPrintedAndFiled) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = nullptr;
        TTaxChild* form = StartForm(forms, main, kForm1098C);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(form, nullptr) << "Forms > 1098-C opened no form window";
        datamodel::ProgramValues& program = main->Program();
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T00XC001");
        EXPECT_EQ(FromQString(form->windowTitle()), "1098-C - C001");

        // 1. Jane typed without her state: refused, mended.
        Click(*main, "sbNewRecipient");
        ASSERT_EQ(form->EditState(), kEditStateInsert);
        auto* tinTypes = qobject_cast<QComboBox*>(form->EditorOf("TINType"));
        ASSERT_NE(tinTypes, nullptr);
        tinTypes->setFocus();
        QTest::keyClicks(tinTypes, QStringLiteral("S"));
        Type(*form, "TIN", QStringLiteral("412345678"));
        Type(*form, "Name1", QStringLiteral("JANE DOE"));
        Type(*form, "Street", QStringLiteral("1 MAIN ST"));
        Type(*form, "City", QStringLiteral("HARRISBURG"));
        Type(*form, "Zip", QStringLiteral("17101"));
        testing::TypeIntoBox(*form, "Box1", TypedDate("02/14"));
        Type(*form, "Box2a", QStringLiteral("84000"));
        Type(*form, "Box2b", QStringLiteral("2016"));
        Type(*form, "Box2c", QStringLiteral("HONDA"));
        Type(*form, "Box2d", QStringLiteral("CIVIC"));
        Type(*form, "Box3", QStringLiteral("1HGCM82633A004352"));
        Tick(*form, "Box4a");
        testing::TypeIntoBox(*form, "Box4b", TypedDate("03/20"));
        Type(*form, "Box4c", QStringLiteral("3200.00"));
        SaveRefused(*main, *form, "Field \"State\" requires input.", "State");
        TypeState(*form, "State", QStringLiteral("PA"));
        Type(*form, "Zip", QStringLiteral("17101"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_TRUE(form->ReturnTable().FieldByName("Box4a").AsBoolean());
        EXPECT_EQ(form->ReturnTable().FieldByName("Box4c").AsCurrency(), 32000000);

        // 2. John's car, not sold: the $500 limit ticked.
        NewHarrisburgRecipient(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"));
        testing::TypeIntoBox(*form, "Box1", TypedDate("11/05"));
        Type(*form, "Box2b", QStringLiteral("2009"));
        Type(*form, "Box2c", QStringLiteral("FORD"));
        Type(*form, "Box2d", QStringLiteral("FOCUS"));
        Type(*form, "Box3", QStringLiteral("1FAHP3FN9AW123456"));
        Tick(*form, "Box7");
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_TRUE(form->ReturnTable().FieldByName("Box7").AsBoolean());
        EXPECT_EQ(form->ReturnTable().RecordCount(), 2);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098C), "ProgramFormWalks1098C");

        // 3. Totals and Verify.
        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: " + std::string(kTwoTinHash));
        VerifyToTheEnd(*form, 2);

        // 4. Ctrl+F: copy B of both donors.
        const std::string copyB = PrintCopyB(program, *form, 2, "ProgramFormWalks1098CPrintForms");
        for (const char* word : {"JANE", "JOHN", "HONDA", "1FAHP3FN9AW123456", "3200.00"})
            EXPECT_NE(copyB.find(word), std::string::npos) << word << " in " << copyB;

        // 5. Ctrl+E: the FIRE file, type of return X, two payees with the
        // gross proceeds (amount code 4, positions 91-102), the sale
        // indicator (546), the year, make and model (549-552, 553-565,
        // 566-587), the vehicle number (588-612), the date of
        // contribution (652-659), the $500 indicator (662) and the date of
        // sale (723-730).
        const std::string file = FileAndCheck(program, *form, "X", 2);
        struct Payee {
            std::string name, proceeds, sold, year, make, model, vehicle, contributed, limited, saleDate;
        };
        const auto padded = [](const std::string& text, std::size_t width) {
            return text + std::string(width - text.size(), ' ');
        };
        const std::vector<Payee> expected = {
            {"JANE DOE", "000000320000", "1", "2016", "HONDA", "CIVIC", "1HGCM82633A004352", FireDate("02/14"), " ",
             FireDate("03/20")},
            {"JOHN ROE", "000000000000", " ", "2009", "FORD", "FOCUS", "1FAHP3FN9AW123456", FireDate("11/05"), "1",
             "        "},
        };
        const std::vector<std::string> payees = PayeeRecords(file);
        ASSERT_EQ(payees.size(), expected.size());
        for (std::size_t i = 0; i < payees.size(); ++i) {
            const std::string& record = payees[i];
            const Payee& want = expected[i];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(FireField(record, 288, 40), padded(want.name, 40));
            EXPECT_EQ(FireField(record, 91, 12), want.proceeds);
            EXPECT_EQ(FireField(record, 546, 1), want.sold);
            EXPECT_EQ(FireField(record, 549, 4), want.year);
            EXPECT_EQ(FireField(record, 553, 13), padded(want.make, 13));
            EXPECT_EQ(FireField(record, 566, 22), padded(want.model, 22));
            EXPECT_EQ(FireField(record, 588, 25), padded(want.vehicle, 25));
            EXPECT_EQ(FireField(record, 652, 8), want.contributed);
            EXPECT_EQ(FireField(record, 662, 1), want.limited);
            EXPECT_EQ(FireField(record, 723, 8), want.saleDate);
        }

        Exit(*main);
    });
}

} // namespace
} // namespace program_form_walks_test
} // namespace formkit
