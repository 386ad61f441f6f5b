// The wage-file writer's state files against what was worked out apart from
// it: filled from the inputs of each hand-worked state golden file (AL, CO,
// NJ, KS, IN, PA, MD), it must write that file record for record, byte for
// byte and at each record's length; the independent state layout checker
// must pass what it writes; and the existing-file scan must list each
// file's employer with its count, as the View/Delete command shows it.
#include "efile/efw2_existing_file.h"
#include "efile/efw2_state_rules.h"
#include "efile/efw2_writer.h"
#include "efile/maryland_reconciliation.h"
#include "platform/base/currency.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/efile/efw2_layout_checker.h"
#include "tests/efile/efw2_maryland_fake.h"
#include "tests/efile/efw2_state_golden_inputs.h"
#include "tests/efile/efw2_writer_inputs.h"
#include "tests/efile/ssa_record_comparer.h"
#include "tests/platform/files/temp_dir.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace efile::efw2_state_golden_writer_test {
namespace {

using efile::testing::SsaCents;
using efile::testing::SsaRecord;
using efile::testing::SsaRecords;
using efile::testing::SsaValue;

std::string StateGoldenReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file cut into its records: 512 characters each for Alabama, else 514
// (the last record may be shorter).
std::vector<std::string> StateGoldenRecords(std::string_view state, const std::string& bytes) {
    const std::size_t step = state == "AL" ? kEfw2RecordData : kEfw2RecordBytes;
    std::vector<std::string> records;
    for (std::size_t at = 0; at < bytes.size(); at += step) records.push_back(bytes.substr(at, step));
    return records;
}

std::string StateGoldenAmountText(int64_t cents) {
    std::string digits = std::to_string(cents < 0 ? -cents : cents);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, ".");
    return (cents < 0 ? "-" : "") + digits;
}

// The values of the Maryland window's answers (Efw2StateGoldenMdReconciliation)
// given to the scripted window and the client.
void StateGoldenMaryland(const SsaRecord& rv, testing::Efw2MarylandFake& window, TMagW2& writer) {
    const auto text = [&rv](std::string_view name) { return std::get<std::string>(rv.values.find(name)->second); };
    const auto money = [&rv](std::string_view name) {
        return Currency::FromCents(std::get<SsaCents>(rv.values.find(name)->second).cents);
    };
    window.mw506_ = money("MW506Total");
    window.taxPaid_ = money("TaxPaid");
    window.exemptCredit_ = money("TaxExemptCredit");
    window.amountDue_ = money("AmountDue");
    window.overpayment_ = money("Overpayment");
    window.credit_ = money("CreditAmount");
    window.refund_ = money("RefundAmount");
    window.repTitle_ = text("RepresentativeTitle");
    window.reportDate_ = text("DateSubmitted");
    window.complete_ = std::get<bool>(rv.values.find("CompleteFiling")->second);
    writer.ClientContact = text("RepresentativeName");
    writer.ClientTelephone = text("RepresentativePhone");
    writer.ClientNAICSCode = text("NAICSCode");
}

class Efw2StateGoldenWriterTest : public ::testing::Test {
protected:
    // One state run over the golden inputs: each input record by its write
    // operation; a state line that carries its employee (the state leaves
    // out RW) is preceded by that employee's RW write, as a W-2 run does;
    // the totals records and RF come from WriteRFRecord.
    std::string Run(std::string_view state) {
        const SsaRecords records = testing::Efw2StateGoldenRecords(state);
        Efw2Services services{.Dialogs = dialogs_};
        services.Timestamp = [] { return std::string("20250115143025"); };
        services.Maryland = [this] { return static_cast<MarylandReconciliation*>(&maryland_); };
        services.PostStateTotals = [this](std::string_view kind, int32_t count, Currency wages, Currency tax) {
            posted_.push_back(std::string(kind) + " " + std::to_string(count) + " " +
                              std::to_string(wages.Scaled()) + " " + std::to_string(tax.Scaled()));
        };
        TMagW2 writer(std::move(services));
        writer.EfileState = std::string(state);
        writer.ClientId = "ACME";
        writer.SetFileName(folder_.Path().string());
        EXPECT_TRUE(writer.Open());
        bool started = false;
        const auto start = [&] {
            if (started) return;
            writer.WriteRARecord();
            writer.WriteRERecord();
            started = true;
        };
        for (const SsaRecord& record : records) {
            if (state == "KS" && record.type == "RT") {
                // Bob's second line, local amounts only: a Kansas file drops it.
                writer.Box14Lines.fill(std::string());
                Fill(writer, testing::Efw2StateGoldenKSDroppedLine());
                writer.WriteRSRecord();
            }
            if (record.type == "RV" && record.values.contains("NAICSCode")) StateGoldenMaryland(record, maryland_, writer);
            if (record.type == "RW" || (record.type == "RS" && record.values.contains("EmployeeLastName"))) {
                writer.RWAmounts.fill(Currency());
                writer.ROAmounts.fill(Currency());
            }
            if (record.type == "RS") writer.Box14Lines.fill(std::string());
            if (record.type == "RA" || record.type == "RE" || record.type == "RW" || record.type == "RO" ||
                record.type == "RS")
                Fill(writer, record);
            if (record.type == "RA") writer.WriteRARecord();
            else if (record.type == "RE") {
                writer.WriteRERecord();
                started = true;
            } else if (record.type == "RW") writer.WriteRWRecord();
            else if (record.type == "RO") writer.WriteRORecord();
            else if (record.type == "RS") {
                start();
                if (record.values.contains("EmployeeLastName")) writer.WriteRWRecord();
                writer.WriteRSRecord();
            }
        }
        writer.WriteRFRecord();
        const std::string name = writer.FileName;
        writer.CloseFile();
        return StateGoldenReadAll(name);
    }

    // The record's inputs; the state's own names: box 14 lines from
    // Box14<label> amounts and the "PP#" text, the New Jersey plan values;
    // the names the writer works out itself (the last account, the run's
    // date and time) are left to it.
    static void Fill(TMagW2& writer, const SsaRecord& record) {
        std::size_t line = 0;
        SsaRecord plain(record.type);
        for (const auto& [name, value] : record.values) {
            if (name == "LastStateAccount" || name == "RunDate" || name == "RunTime") continue;
            if (name == "NJPrivatePlanNumber") {
                writer.NJPrivatePlanNumber = std::get<std::string>(value);
            } else if (name == "NJFamilyLeaveAmount") {
                writer.NJFamilyLeaveAmount = Currency::FromCents(std::get<SsaCents>(value).cents);
            } else if (name == "Box14PrivatePlan") {
                const std::string& plan = std::get<std::string>(value);
                if (!plan.empty()) writer.Box14Lines.at(line++) = "PP# " + plan;
            } else if (name.starts_with("Box14")) {
                writer.Box14Lines.at(line++) =
                    name.substr(5) + " " + StateGoldenAmountText(std::get<SsaCents>(value).cents);
            } else {
                plain.values.emplace(name, value);
            }
        }
        testing::FillEfw2WriterInputs(writer, plain);
    }

    platform::ui::ScriptedDialogs dialogs_;
    platform::testing::TempDir folder_;
    testing::Efw2MarylandFake maryland_;
    std::vector<std::string> posted_;
};

TEST_F(Efw2StateGoldenWriterTest, EachStatesGoldenInputsWriteItsHandWorkedFileRecordForRecord) {
    for (const std::string& state : testing::Efw2StateGoldenStates()) {
        SCOPED_TRACE(state);
        const std::string golden = StateGoldenReadAll(testing::Efw2StateGoldenPath(state).string());
        ASSERT_FALSE(golden.empty());
        const std::string written = Run(state);
        const std::vector<std::string> want = StateGoldenRecords(state, golden);
        const std::vector<std::string> got = StateGoldenRecords(state, written);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("record " + std::to_string(i + 1) + " " + want[i].substr(0, 2));
            EXPECT_EQ(got[i].size(), want[i].size());
            EXPECT_EQ(got[i], want[i]);
        }
        EXPECT_EQ(written, golden);
        EXPECT_EQ(testing::SsaProblemsText(testing::CheckEfw2File(state, written, testing::Efw2StateGoldenRecords(state))),
                  "");
    }
}

TEST_F(Efw2StateGoldenWriterTest, RecordLengthsFollowTheStatesTerminatorRule) {
    struct Case {
        std::string_view state;
        std::size_t lastLength;
        std::size_t otherLength;
    };
    // Alabama: no CR LF at all; Colorado, Indiana, New Jersey end with CR
    // LF; Kansas and Pennsylvania end with an RF record of 512; Maryland
    // ends with its RV record (no RF).
    const Case cases[] = {{"AL", 512, 512}, {"CO", 514, 514}, {"NJ", 514, 514}, {"KS", 512, 514},
                          {"IN", 514, 514}, {"PA", 512, 514}, {"MD", 514, 514}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const std::vector<std::string> records = StateGoldenRecords(c.state, Run(c.state));
        ASSERT_FALSE(records.empty());
        for (std::size_t i = 0; i + 1 < records.size(); ++i) EXPECT_EQ(records[i].size(), c.otherLength);
        EXPECT_EQ(records.back().size(), c.lastLength);
        const bool terminated = records.back().size() == kEfw2RecordBytes;
        EXPECT_EQ(terminated, records.back().ends_with("\r\n"));
    }
}

TEST_F(Efw2StateGoldenWriterTest, PennsylvaniaPostsItsTotalsAndMarylandAsksItsWindowOnce) {
    Run("PA");
    // Two RS records, 50,000.00 + 32,000.50 of wages, 1,535.00 + 982.42 of tax.
    EXPECT_EQ(posted_, std::vector<std::string>{"W 2 820005000 25174200"});
    posted_.clear();
    Run("MD");
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(maryland_.showings_, 1);
    EXPECT_EQ(maryland_.count_, 2);
    EXPECT_EQ(maryland_.centralReg_, "7000002");
    EXPECT_EQ(maryland_.repTelephone_, "6145550100");
}

// The View/Delete command's scan of each written state file: its employer
// with the RW count of its RT record, or, without RT, the number of its RS
// records. An Alabama file holds neither RA nor RE: nothing to list, and at
// two records it is shorter than any wage file the scan takes.
TEST_F(Efw2StateGoldenWriterTest, TheExistingFileScanListsEachStateFilesEmployer) {
    struct Case {
        std::string_view state;
        int32_t employees;
        int32_t fileRWCount;
    };
    const Case cases[] = {{"CO", 2, 2}, {"NJ", 2, 2}, {"KS", 2, 2}, {"IN", 2, 2}, {"PA", 2, 0}, {"MD", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const std::string bytes = Run(c.state);
        const Efw2FileScan scan = ScanEfw2File(bytes, "W2REPORT.TXT");
        EXPECT_EQ(scan.EmployerCount, 1);
        ASSERT_EQ(scan.Employers.size(), 1U);
        EXPECT_EQ(scan.Employers[0].Employees, c.employees);
        EXPECT_EQ(scan.FileRWCount, c.fileRWCount);
        const std::vector<std::string> cells = Efw2EmployerCells(scan.Employers[0].RERecord, c.employees);
        EXPECT_EQ(cells[0], "ACME WIDGETS LLC");
        EXPECT_EQ(cells[4], std::to_string(c.employees));
    }
    EXPECT_THROW(ScanEfw2File(Run("AL"), "W2REPORT.TXT"), EEfw2FileRefused);
}

} // namespace
} // namespace efile::efw2_state_golden_writer_test
