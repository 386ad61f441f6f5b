// Tests of the RV records that a state's reconciliation window completes:
// what the writer passes to the Maryland MW508, Idaho and West Virginia
// IT-103 windows, the RV records built from their answers (worked out by
// hand), the NAICS code a Maryland run stores on the client, and a
// cancelled window that ends the run with the window's message and leaves
// the previous file byte for byte.
#include "efile/efw2_writer.h"
#include "efile/idaho_reconciliation.h"
#include "efile/maryland_reconciliation.h"
#include "efile/west_virginia_reconciliation.h"

#include "platform/base/exception.h"
#include "tests/efile/efw2_idaho_fake.h"
#include "tests/efile/efw2_maryland_fake.h"
#include "tests/efile/efw2_test_support.h"
#include "tests/efile/efw2_west_virginia_fake.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace efile::efw2_reconciliation_testing {
namespace {

using efw2_testing::Efw2WriterTest;

// Drives the writer through complete runs with fake reconciliation windows and reads the resulting
// file back. A run sets up the services, prepares and opens the writer, writes RA and RE, then RW
// and RS for each employee, and ends with WriteRFRecord and CloseFile. The fakes are members of
// the fixture: they keep what the writer passed and give the answers a test has set, so they can
// be examined after the writer is gone. Repeated runs of a state use the same client and so the
// same file name, which the cancel tests rely on.
class Efw2ReconciliationTest : public Efw2WriterTest {
protected:
    // A West Virginia run of two employees with state tax 100.00 and 50.50.
    void RunWestVirginia() {
        Efw2Services services = Services();
        // Hands out the fixture's own fake; the fixture keeps ownership and outlives the writer,
        // which is local to this function.
        services.WestVirginia = [this] { return static_cast<WestVirginiaReconciliation*>(&window_); };
        TMagW2 writer(std::move(services));
        writer.EfileState = "WV";
        writer.ClientId = "C7";
        Prepare(writer);
        // Taken before the first record is written, so `name_` is set even when the run ends in an
        // exception.
        name_ = std::filesystem::path(writer.FileName).filename().string();
        writer.Open();
        writer.WriteRARecord();
        writer.WriteRERecord();
        // In cents: 10000 + 5050 is the 150.50 that the window must be given as withheld.
        const int64_t taxes[] = {10000, 5050};
        for (int i = 0; i < 2; ++i) {
            SetEmployee(writer, "22233444" + std::to_string(i), "Poe", 300000, 1000);
            writer.WriteRWRecord();
            // The state fields are filled in between RW and RS for each employee, so the RS record
            // gets this employee's amounts and not the previous one's.
            writer.StateFIPS = "54";
            writer.StateAccountNumber = "12-34-56";
            writer.StateWages = Currency::FromCents(300000);
            writer.StateTax = Currency::FromCents(taxes[i]);
            writer.WriteRSRecord();
        }
        // Called although West Virginia has no RF in its file: this call closes the totals, and
        // the missing-window test below shows that the window is asked for here.
        writer.WriteRFRecord();
        writer.CloseFile();
    }

    // A run of `state` (FIPS `fips`) of two employees with state wages
    // 3000.00 each, state tax 100.00 and 50.50 and local tax 20.00 on the
    // first, through the Maryland and Idaho fakes; the client's NAICS
    // code 541211, contact "Lee Smith" and telephone "614-555-0100".
    void RunState(std::string_view state, std::string_view fips, std::string_view account) {
        Efw2Services services = Services();
        // Both windows are offered in every run and the state decides which is used, so one helper
        // serves Maryland and Idaho.
        services.Maryland = [this] { return static_cast<MarylandReconciliation*>(&maryland_); };
        services.Idaho = [this] { return static_cast<IdahoReconciliation*>(&idaho_); };
        // Copies the code into a string, as the view need not outlast the call.
        services.StoreNaicsCode = [this](std::string_view code) { stored_.emplace_back(code); };
        // A fixed time makes the run time in the Maryland records predictable: these 14 digits
        // followed by 00.
        services.Timestamp = [] { return std::string("20250115143025"); };
        TMagW2 writer(std::move(services));
        writer.EfileState = std::string(state);
        writer.ClientId = "C7";
        writer.ClientNAICSCode = "541211";
        writer.ClientContact = "Lee Smith";
        writer.ClientTelephone = "614-555-0100";
        Prepare(writer);
        name_ = std::filesystem::path(writer.FileName).filename().string();
        writer.Open();
        writer.WriteRARecord();
        writer.WriteRERecord();
        const int64_t taxes[] = {10000, 5050};
        // Just the first employee has local tax, so a total that includes it (170.50) can be told
        // from one that does not (150.50).
        const int64_t localTaxes[] = {2000, 0};
        for (int i = 0; i < 2; ++i) {
            SetEmployee(writer, "22233444" + std::to_string(i), "Poe", 300000, 1000);
            // Called for Maryland as well, whose file must then come out without RW records.
            writer.WriteRWRecord();
            writer.StateFIPS = std::string(fips);
            writer.StateAccountNumber = std::string(account);
            writer.StateWages = Currency::FromCents(300000);
            writer.StateTax = Currency::FromCents(taxes[i]);
            writer.LocalTax = Currency::FromCents(localTaxes[i]);
            writer.WriteRSRecord();
        }
        writer.WriteRFRecord();
        writer.CloseFile();
    }

    testing::Efw2WestVirginiaFake window_;
    testing::Efw2MarylandFake maryland_;
    testing::Efw2IdahoFake idaho_;
    // The NAICS codes the writer asked to store, in order; it grows over several runs until a test
    // clears it.
    std::vector<std::string> stored_;
    std::string name_;
};

TEST_F(Efw2ReconciliationTest, WestVirginiaRVCarriesTheWindowsAnswers) {
    RunWestVirginia();
    EXPECT_EQ(window_.year_, "2024");
    EXPECT_EQ(window_.ein_, "987654321");
    // The account was set as 12-34-56: the window gets it without dashes, and the RV below holds
    // it zero-filled to eight digits.
    EXPECT_EQ(window_.account_, "123456");
    EXPECT_EQ(window_.count_, 2);
    // Scaled() counts ten-thousandths, so 150.50 is 1505000.
    EXPECT_EQ(window_.withheld_.Scaled(), 1505000);
    const std::string text = FileText(name_);
    // RA RE RW RS RW RS RT RV; West Virginia leaves out RF.
    ASSERT_EQ(text.size(), 8U * 514U);
    // The eighth record, after 7 * 514 = 3598 bytes.
    const std::string rv = text.substr(7 * 514, 514);
    // The first 24 characters are RV, 54, WVIT103, the year and the EIN; with eight for the
    // account and seven amounts or counts of twelve that makes 116. Amounts are written in dollars
    // with a decimal point and no trailing zeros, then zero-filled: 250.50 becomes 0000000250.5
    // and 250.00 becomes 000000000250.
    EXPECT_EQ(rv.substr(0, 116), "RV54WVIT1032024987654321"
                                 "00123456"
                                 "0000000250.5"
                                 "000000000250"
                                 "000000000000"
                                 "000000500.75"
                                 "000001001.25"
                                 "000000000002"
                                 "0000000150.5");
    // 116 + 396 = 512, so the rest of the record is blank up to the CR LF.
    EXPECT_EQ(rv.substr(116, 396), std::string(396, ' '));
    EXPECT_EQ(rv.substr(512), "\r\n");
}

TEST_F(Efw2ReconciliationTest, CancelledWindowEndsTheRunAndKeepsThePreviousFile) {
    // A first run that succeeds leaves the file that the cancelled one must not touch.
    RunWestVirginia();
    const std::string before = FileText(name_);
    window_.ok_ = false;
    // Expected before the run, since the message appears during it. It can use the name from the
    // first run because the second one writes to the same name.
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                    "West Virginia reporting has been canceled at operator's request!\r\nDo NOT "
                                    "submit file " + name_ + " to West Virginia's Dept. of Revenue.",
                                    platform::ui::DialogButtons::Ok),
        platform::ui::DialogResult::Ok);
    EXPECT_THROW(RunWestVirginia(), platform::EAbort);
    EXPECT_EQ(FileText(name_), before);
    // Fails if the message was never shown, which the exception alone would not reveal.
    dialogs_.Verify();
}

TEST_F(Efw2ReconciliationTest, MarylandRVCarriesTheWindowsAnswers) {
    RunState("MD", "24", "7000002");
    EXPECT_EQ(maryland_.year_, "2024");
    EXPECT_EQ(maryland_.ein_, "987654321");
    EXPECT_EQ(maryland_.centralReg_, "7000002");
    EXPECT_EQ(maryland_.passedNaics_, "541211");
    EXPECT_EQ(maryland_.count_, 2);
    // Two employees at 3000.00; the digit separator splits off the four decimal places.
    EXPECT_EQ(maryland_.grossPayroll_.Scaled(), 6000'0000);
    // State and local withholding: 100.00 + 50.50 + 20.00.
    EXPECT_EQ(maryland_.withholding_.Scaled(), 170'5000);
    EXPECT_EQ(maryland_.repName_, "Lee Smith");
    // The dashes of 614-555-0100 are gone before the window sees the number.
    EXPECT_EQ(maryland_.repTelephone_, "6145550100");
    // The code was not changed: nothing stored.
    EXPECT_TRUE(stored_.empty());

    const std::string text = FileText(name_);
    // RA RE RS RS RV; Maryland leaves out RW, RT and RF.
    ASSERT_EQ(text.size(), 5U * 514U);
    // RV is the fifth and last record, after 4 * 514 = 2056 bytes.
    const std::string rv = text.substr(4 * 514, 514);
    // The numbers on the right are the starting positions. Amounts are twelve digits of cents:
    // 200.00 paid less 170.50 withheld is an overpayment of 29.50, and 10.00 of it applied leaves
    // a refund of 19.50. The account 7000002 gains a zero to fill eight digits. The last 16 digits
    // before the CR LF are the run time from the fixed timestamp.
    const std::string expected = std::string("RV24MW508202498765432107000002") +
                                 "ACME WIDGETS" + std::string(45, ' ') +      // 31
                                 "200 ELM ST" + std::string(12, ' ') +        // 88
                                 "COLUMBUS" + std::string(14, ' ') +          // 110
                                 "OH432150000" +                              // 132
                                 "000002" +                                   // 143
                                 "000000015000"                               // 149 MW506
                                 "000000017050"                               // 161 withholding
                                 "000000020000"                               // 173 paid
                                 "000000000000"                               // 185 credit
                                 "000000000000"                               // 197 due
                                 "000000002950"                               // 209 overpayment
                                 "000000001000"                               // 221 applied
                                 "000000001950"                               // 233 refund
                                 "000000600000"                               // 245 gross payroll
                                 "000000000000" +                             // 257
                                 "LEE SMITH" + std::string(19, ' ') +         // 269
                                 "OWNER" + std::string(10, ' ') +             // 297
                                 "20250131" "6145550100" "NNN" "541211" +     // 312
                                 std::string(158, ' ') + "2025011514302500\r\n";
    EXPECT_EQ(rv, expected);
}

TEST_F(Efw2ReconciliationTest, MarylandStoresOnlyAChangedNaicsCode) {
    struct Case {
        std::string typed;
        std::vector<std::string> stored;
        std::string_view written;
    };
    // With nothing typed, or the same code typed again, the client's 541211 is written and not
    // stored. A new code is stored as typed but written zero-filled to six digits, so 7225 appears
    // as 007225.
    const Case cases[] = {
        {"", {}, "541211"},
        {"541211", {}, "541211"},
        {"7225", {"7225"}, "007225"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Codes stored by an earlier case would otherwise be counted again.
        stored_.clear();
        maryland_.typedNaics_ = c.typed;
        RunState("MD", "24", "7000002");
        EXPECT_EQ(stored_, c.stored);
        // Position 333 of the fifth record, six characters wide.
        EXPECT_EQ(FileText(name_).substr(4 * 514 + 332, 6), c.written);
    }
}

TEST_F(Efw2ReconciliationTest, IdahoRVCarriesTheWindowsAnswers) {
    RunState("ID", "16", "4567");
    EXPECT_EQ(idaho_.year_, "2024");
    EXPECT_EQ(idaho_.ein_, "987654321");
    // Idaho's account is already zero-filled to nine digits when the window gets it.
    EXPECT_EQ(idaho_.account_, "000004567");
    EXPECT_EQ(idaho_.count_, 2);
    EXPECT_EQ(idaho_.wages_.Scaled(), 6000'0000);
    // State tax alone: the run's 20.00 of local tax is left out here, unlike in the Maryland
    // withholding.
    EXPECT_EQ(idaho_.withheld_.Scaled(), 150'5000);

    const std::vector<std::string> records = Records(name_);
    // ASSERT, because the list is indexed at 7 next and that index must be the RV.
    ASSERT_EQ(Types(name_), (std::vector<std::string>{"RA", "RE", "RW", "RS", "RW", "RS", "RT", "RV", "RF"}));
    // Amounts are written in cents but rounded to whole dollars, halves away from zero: 150.50
    // becomes 15100, -29.50 becomes 3000 with a minus sign after the digits, and -19.50 becomes
    // 2000 with one.
    const std::string& rv = records[7];
    // Quarterly, payments 180.00 over 150.50 withheld: the split fields
    // blank, the remaining and total amounts due 29.50 negative (30
    // dollars, "-"), the total due with 10.00 late filing 19.50 negative.
    const std::string expected = std::string("RV987654321ACME000004567") +
                                 "Q" "122024" +
                                 "00000600000" "00000015100" "00000018000" + std::string(22, ' ') +
                                 "00000003000-" "00000000000" "00000000000" "00000003000-" +
                                 "0000002" "0000000" "0" "0000002" +
                                 "00000001000" "00000002000-" + std::string(335, ' ') + "\r\n";
    EXPECT_EQ(rv, expected);
}

TEST_F(Efw2ReconciliationTest, IdahoNameControlKeepsLettersDigitsAmpersandAndDash) {
    struct Case {
        std::string name;
        std::string_view control;
    };
    // Characters outside the allowed set are skipped before four are taken, and letters become
    // capitals: from "  b & o-Rail Co" the first four kept are b, &, o and -. A name with fewer
    // than four is filled with blanks on the right.
    const Case cases[] = {
        {"Acme Widgets", "ACME"},
        {"  b & o-Rail Co", "B&O-"},
        {"O'Neil, Inc.", "ONEI"},
        {"A1", "A1  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Efw2Services services = Services();
        services.Idaho = [this] { return static_cast<IdahoReconciliation*>(&idaho_); };
        TMagW2 writer(std::move(services));
        writer.EfileState = "ID";
        writer.ClientId = "C7";
        Prepare(writer);
        // Set after Prepare, so that nothing filled in there can replace the name under test, and
        // before the employer record is written.
        writer.EmployerName = c.name;
        const std::string name = std::filesystem::path(writer.FileName).filename().string();
        writer.Open();
        writer.WriteRARecord();
        writer.WriteRERecord();
        SetEmployee(writer, "222334444", "Poe", 300000, 1000);
        writer.WriteRWRecord();
        writer.StateFIPS = "16";
        writer.StateAccountNumber = "4567";
        writer.StateWages = Currency::FromCents(300000);
        writer.StateTax = Currency::FromCents(9000);
        writer.WriteRSRecord();
        writer.WriteRFRecord();
        writer.CloseFile();
        // With one employee the records are RA, RE, RW, RS, RT, RV, so index 5 is the RV. The
        // control follows the two characters of the type and the nine of the EIN. at() throws if
        // the file is too short.
        EXPECT_EQ(Records(name).at(5).substr(11, 4), c.control);
    }
}

TEST_F(Efw2ReconciliationTest, CancelledMarylandOrIdahoWindowEndsTheRunAndKeepsThePreviousFile) {
    struct Case {
        std::string_view state, fips, account, department;
    };
    const Case cases[] = {
        {"MD", "24", "7000002", "Maryland"},
        {"ID", "16", "4567", "Idaho"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Set back for each case, since the case before left both windows refusing.
        maryland_.ok_ = true;
        idaho_.ok_ = true;
        RunState(c.state, c.fips, c.account);
        const std::string before = FileText(name_);
        // An empty file would make the later comparison pass without proving anything.
        ASSERT_FALSE(before.empty());
        // Counted after the good run, so a temporary file left by the cancelled one would raise
        // the number.
        const std::size_t entries = EntriesInFolder();
        maryland_.ok_ = false;
        idaho_.ok_ = false;
        stored_.clear();
        // A code that differs from the client's 541211 and would be stored if the run went
        // through; without it the empty `stored_` below would mean nothing.
        maryland_.typedNaics_ = "999999";
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                        std::string(c.department) +
                                            " reporting has been canceled at operator's request!\r\nDo NOT "
                                            "submit file " + name_ + " to " + std::string(c.department) +
                                            "'s Dept. of Revenue.",
                                        platform::ui::DialogButtons::Ok),
            platform::ui::DialogResult::Ok);
        EXPECT_THROW(RunState(c.state, c.fips, c.account), platform::EAbort);
        EXPECT_EQ(FileText(name_), before);
        // Nothing of a cancelled run is stored, and no temporary file stays.
        EXPECT_TRUE(stored_.empty());
        EXPECT_EQ(EntriesInFolder(), entries);
        // Cleared so that the next case's good run keeps the client's own code.
        maryland_.typedNaics_.clear();
        dialogs_.Verify();
    }
}

TEST_F(Efw2ReconciliationTest, AStateWithoutItsWindowIsRefusedAndWritesNothing) {
    for (const std::string_view state : {"MD", "ID", "WV"}) {
        SCOPED_TRACE(state);
        // The plain services of the base fixture, with no reconciliation window added.
        TMagW2 writer(Services());
        writer.EfileState = std::string(state);
        writer.ClientId = "C9";
        Prepare(writer);
        writer.Open();
        writer.WriteRARecord();
        writer.WriteRERecord();
        SetEmployee(writer, "222334444", "Poe", 300000, 1000);
        writer.WriteRWRecord();
        // The code is the same for all three states; the refusal is expected by the name of the
        // state.
        writer.StateFIPS = "24";
        writer.StateAccountNumber = "1";
        writer.StateWages = Currency::FromCents(300000);
        writer.StateTax = Currency::FromCents(9000);
        writer.WriteRSRecord();
        const std::string window = state == "MD" ? "Maryland" : state == "ID" ? "Idaho" : "West Virginia";
        // Expected before the call, because the message is shown while WriteRFRecord runs.
        ExpectRefusal("No " + window + " reconciliation window is available.");
        // All records up to here are accepted; the missing window stops the run at the point where
        // the RV would need its answers.
        EXPECT_THROW(writer.WriteRFRecord(), platform::EAbort);
        // Closing after the refusal must neither throw nor bring a partial file into place, which
        // the empty folder confirms.
        writer.CloseFile();
        EXPECT_EQ(EntriesInFolder(), 0U);
        dialogs_.Verify();
    }
}

} // namespace
} // namespace efile::efw2_reconciliation_testing
