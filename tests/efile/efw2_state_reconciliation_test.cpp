// Tests of the RV records that a state's reconciliation window completes:
// what the writer passes to the West Virginia IT-103 window, the RV record
// built from its answers (worked out by hand), and a cancelled window that
// ends the run with the window's message and leaves the previous file.
#include "efile/efw2_writer.h"
#include "efile/west_virginia_reconciliation.h"

#include "platform/base/exception.h"
#include "tests/efile/efw2_test_support.h"
#include "tests/efile/efw2_west_virginia_fake.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace efile::efw2_reconciliation_testing {
namespace {

using efw2_testing::Efw2WriterTest;

class Efw2ReconciliationTest : public Efw2WriterTest {
protected:
    // A West Virginia run of two employees with state tax 100.00 and 50.50.
    void RunWestVirginia() {
        Efw2Services services = Services();
        services.WestVirginia = [this] { return static_cast<WestVirginiaReconciliation*>(&window_); };
        TMagW2 writer(std::move(services));
        writer.EfileState = "WV";
        writer.ClientId = "C7";
        Prepare(writer);
        name_ = std::filesystem::path(writer.FileName).filename().string();
        writer.Open();
        writer.WriteRARecord();
        writer.WriteRERecord();
        const int64_t taxes[] = {10000, 5050};
        for (int i = 0; i < 2; ++i) {
            SetEmployee(writer, "22233444" + std::to_string(i), "Poe", 300000, 1000);
            writer.WriteRWRecord();
            writer.StateFIPS = "54";
            writer.StateAccountNumber = "12-34-56";
            writer.StateWages = Currency::FromCents(300000);
            writer.StateTax = Currency::FromCents(taxes[i]);
            writer.WriteRSRecord();
        }
        writer.WriteRFRecord();
        writer.CloseFile();
    }

    testing::Efw2WestVirginiaFake window_;
    std::string name_;
};

TEST_F(Efw2ReconciliationTest, WestVirginiaRVCarriesTheWindowsAnswers) {
    RunWestVirginia();
    EXPECT_EQ(window_.year_, "2024");
    EXPECT_EQ(window_.ein_, "987654321");
    EXPECT_EQ(window_.account_, "123456");
    EXPECT_EQ(window_.count_, 2);
    EXPECT_EQ(window_.withheld_.Scaled(), 1505000);
    const std::string text = FileText(name_);
    // RA RE RW RS RW RS RT RV; West Virginia leaves out RF.
    ASSERT_EQ(text.size(), 8U * 514U);
    const std::string rv = text.substr(7 * 514, 514);
    EXPECT_EQ(rv.substr(0, 116), "RV54WVIT1032024987654321"
                                 "00123456"
                                 "0000000250.5"
                                 "000000000250"
                                 "000000000000"
                                 "000000500.75"
                                 "000001001.25"
                                 "000000000002"
                                 "0000000150.5");
    EXPECT_EQ(rv.substr(116, 396), std::string(396, ' '));
    EXPECT_EQ(rv.substr(512), "\r\n");
}

TEST_F(Efw2ReconciliationTest, CancelledWindowEndsTheRunAndKeepsThePreviousFile) {
    RunWestVirginia();
    const std::string before = FileText(name_);
    window_.ok_ = false;
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                    "West Virginia reporting has been canceled at operator's request!\r\nDo NOT "
                                    "submit file " + name_ + " to West Virginia's Dept. of Revenue.",
                                    platform::ui::DialogButtons::Ok),
        platform::ui::DialogResult::Ok);
    EXPECT_THROW(RunWestVirginia(), platform::EAbort);
    EXPECT_EQ(FileText(name_), before);
    dialogs_.Verify();
}

} // namespace
} // namespace efile::efw2_reconciliation_testing
