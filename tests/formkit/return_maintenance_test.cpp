// Tests of the maintenance commands of the form windows' Tools menu over a
// real 1099-NEC return table: Kill This File (No, Yes, and another user of
// the year database holding the table, which keeps every return), Assign
// Account Numbers (the account's shape, VOID returns and returns with an
// account left alone, clashes with the table's accounts and with the run's
// own drawn again, an error half-way rolled back) and Update Taxpayer
// Database (void returns copied, returns without TIN or name skipped).
#include "formkit/window/return_maintenance.h"

#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/table.h"
#include "formkit/window/form_window_context.h"
#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "platform/settings/settings_store.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/other_user_table.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace formkit {
namespace return_maintenance_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The form window around the commands: its return table, open on the name
// index, and what the commands do to it.
class RecordingMaintenanceWindow final : public MaintenanceWindow {
public:
    RecordingMaintenanceWindow() {
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName("T0NE0001");
        returns.SetIndexName("IX_NAME1");
    }
    zod::TZODTable& Returns() override { return returns; }
    std::string RecordNoun() override { return "recipient"; }
    void SetUpdating(bool updating) override { calls.push_back(updating ? "Updating" : "Updated"); }
    void SetControlsEnabled(bool enabled) override { calls.push_back(enabled ? "Enabled" : "Disabled"); }
    void FocusTin() override { calls.push_back("FocusTin"); }
    const RoleColumns& Roles() override { return roles; }

    zod::TZODTable returns;
    RoleColumns roles{.account = "Account", .voided = "Void"};
    std::vector<std::string> calls;
};

// One return: the fields the commands read and write.
struct MaintainedReturn {
    std::string tin;
    std::string name;
    std::string account;
    bool isVoid = false;
    bool operator==(const MaintainedReturn&) const = default;
};

void PrintTo(const MaintainedReturn& row, std::ostream* out) {
    *out << row.tin << "/" << row.name << "/" << row.account << (row.isVoid ? "/VOID" : "");
}

const std::vector<MaintainedReturn> kReturns = {
    {"111111111", "smith tools", "", false},
    {"222222222", "SAWYER", "S000000005", false},
    {"333333333", "VANCE", "", true},
    {"444444444", "", "", false},
    {"555555555", "STONE", "", false},
};

const std::string kAssignQuestion =
    "A unique 10 character account number will be assigned to each recipient \r\nfor whom an account number has "
    "not already been assigned.\r\n\r\nOkay to proceed?";
const std::string kUpdateQuestion =
    "Each recipient's record will be copied to the shared taxpayer database.\r\n\r\nOkay to proceed?";
const std::string kKillQuestion =
    "You are requesting to DELETE all of the selected client's returns!\r\n\r\nAre you sure?";

class ReturnMaintenanceTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        zod::DatabaseDataList().SetClock(&clock_);
        YearDatabaseTest::SetUp();
        ASSERT_TRUE(dm_->EnsureFormTable("T0NE", "0001"));
        FillReturns(kReturns);
        context_ = std::make_unique<FormWindowContext>(*dm_, program_, mainWindow_, dialogs_, settings_);
        context_->FormType = 1;
        context_->FormName = "1099-NEC";
        context_->Caption = "NEC Returns";
        context_->ClientId = "0001";
        window_.returns.Open();
        maintenance_ = std::make_unique<ReturnMaintenance>(*context_, window_, [this] {
            if (draws_.empty()) throw std::runtime_error("no draw left");
            const int32_t draw = draws_.front();
            draws_.pop_front();
            return draw;
        });
        mainWindow_.ClearCalls();
    }
    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        maintenance_.reset();
        if (window_.returns.Active()) window_.returns.Close();
        context_.reset();
        YearDatabaseTest::TearDown();
        zod::DatabaseDataList().SetClock(nullptr);
    }

    void FillReturns(const std::vector<MaintainedReturn>& rows) {
        Exec("DELETE FROM T0NE0001");
        zod::TZODTable& returns = Table("T0NE0001");
        returns.Open();
        for (const MaintainedReturn& row : rows) {
            returns.Append();
            returns.FieldByName("TIN").SetAsString(row.tin);
            returns.FieldByName("Name1").SetAsString(row.name);
            returns.FieldByName("Account").SetAsString(row.account);
            returns.FieldByName("Void").SetAsBoolean(row.isVoid);
            returns.Post();
        }
        returns.Close();
    }

    // The returns as another cursor reads them, in Counter order.
    std::vector<MaintainedReturn> Returns() {
        zod::TZODTable& returns = Table("T0NE0001");
        returns.SetIndexName("IX_DEFAULT");
        returns.Open();
        std::vector<MaintainedReturn> rows;
        for (returns.First(); !returns.Eof(); returns.Next())
            rows.push_back({returns.FieldByName("TIN").AsString(), returns.FieldByName("Name1").AsString(),
                            returns.FieldByName("Account").AsString(), returns.FieldByName("Void").AsBoolean()});
        returns.Close();
        return rows;
    }

    // The TINs and names of the Recipient table, by TIN.
    std::set<std::string> Recipients() {
        zod::TZODTable& recipients = Table("Recipient");
        recipients.Open();
        std::set<std::string> rows;
        for (recipients.First(); !recipients.Eof(); recipients.Next())
            rows.insert(recipients.FieldByName("TIN").AsString() + " " + recipients.FieldByName("Name1").AsString());
        recipients.Close();
        return rows;
    }

    void ExpectQuestion(const std::string& text, DialogResult answer) {
        dialogs_.ExpectMessageBox(text, "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
    }
    void ExpectInformation(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    }

    platform::ManualClock clock_;
    platform::settings::SettingsStore settings_{folder_.File("settings.qys")};
    std::unique_ptr<FormWindowContext> context_;
    RecordingMaintenanceWindow window_;
    std::unique_ptr<ReturnMaintenance> maintenance_;
    std::deque<int32_t> draws_;
};

TEST(ReturnMaintenanceAccounts, TheFirstLetterUpperCasedAndNineDigits) {
    struct Case {
        std::string_view name;
        int32_t digits;
        std::string_view account;
    };
    const Case cases[] = {
        {"smith", 12345678, "S012345678"}, {"Smith", 0, "S000000000"}, {"", 999999999, "999999999"},
        {"1st bank", 7, "1000000007"},     {"\xE9tude", 42, "\xC9" "000000042"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReturnMaintenance::AccountNumber(c.name, c.digits), c.account) << c.name;
}

TEST_F(ReturnMaintenanceTest, KillThisFileAnsweredNoKeepsEveryReturn) {
    ExpectQuestion(kKillQuestion, DialogResult::No);
    EXPECT_FALSE(maintenance_->KillThisFile());
    EXPECT_EQ(Returns(), kReturns);
    EXPECT_TRUE(window_.calls.empty());
    EXPECT_TRUE(window_.returns.Active());
}

TEST_F(ReturnMaintenanceTest, KillThisFileEmptiesTheTableAndOpensItAgain) {
    ExpectQuestion(kKillQuestion, DialogResult::Yes);
    EXPECT_TRUE(maintenance_->KillThisFile());
    EXPECT_TRUE(Returns().empty());
    EXPECT_TRUE(window_.returns.Active());
    EXPECT_TRUE(window_.returns.IsEmpty());
    EXPECT_FALSE(Database().InTransaction());
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"Disabled", "Enabled", "FocusTin"}));
    const std::vector<std::string>& calls = mainWindow_.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "ShowStatusMessage(" + std::string(ReturnMaintenance::kKilled) + ")"),
              calls.end())
        << ::testing::PrintToString(calls);
}

TEST_F(ReturnMaintenanceTest, KillThisFileWhileAnotherUserHoldsTheTableKeepsTheReturns) {
    // Another session on the same year database file has the table open.
    zod::testing::OtherUserTable other(file_, "T0NE0001");
    ExpectQuestion(kKillQuestion, DialogResult::Yes);
    dialogs_.ExpectMessageBox(std::string(ReturnMaintenance::kKillFailed) + ".", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    EXPECT_THROW(maintenance_->KillThisFile(), platform::EAbort);
    EXPECT_FALSE(Database().InTransaction());
    EXPECT_TRUE(window_.returns.Active());
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"Disabled", "Enabled", "FocusTin"}));
    other.LetGo();
    EXPECT_EQ(Returns(), kReturns);
}

TEST_F(ReturnMaintenanceTest, AssignGivesEachReturnWithoutAccountAnUnusedOne) {
    window_.returns.First();
    window_.returns.Next();
    const std::string standingOn = window_.returns.FieldByName("TIN").AsString();
    // smith: 5 clashes with SAWYER's S000000005, 7 is free. The return
    // without a name: 7 again is free for it ("000000007"). STONE: 7
    // clashes with smith's new S000000007, 8 is free.
    draws_ = {5, 7, 7, 7, 8};
    ExpectQuestion(kAssignQuestion, DialogResult::Yes);
    ExpectInformation(std::string(ReturnMaintenance::kAssigned));
    EXPECT_TRUE(maintenance_->AssignAccountNumbers());
    EXPECT_TRUE(draws_.empty());

    std::vector<MaintainedReturn> expected = kReturns;
    expected[0].account = "S000000007";
    expected[3].account = "000000007";
    expected[4].account = "S000000008";
    EXPECT_EQ(Returns(), expected);
    // The window is back on its index and its return.
    EXPECT_EQ(window_.returns.GetIndexName(), "IX_NAME1");
    EXPECT_EQ(window_.returns.FieldByName("TIN").AsString(), standingOn);
    EXPECT_FALSE(Database().InTransaction());
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"Updating", "Disabled", "Updated", "Enabled", "FocusTin"}));
}

TEST_F(ReturnMaintenanceTest, AnAssignmentThatFailsHalfWayGivesNoAccount) {
    // The first return gets its account; the draw for the next one fails.
    draws_ = {1};
    ExpectQuestion(kAssignQuestion, DialogResult::Yes);
    EXPECT_THROW(maintenance_->AssignAccountNumbers(), std::runtime_error);
    EXPECT_EQ(Returns(), kReturns);
    EXPECT_FALSE(Database().InTransaction());
    EXPECT_EQ(window_.returns.State(), platform::dsBrowse);
    EXPECT_EQ(window_.returns.GetIndexName(), "IX_NAME1");

    ExpectQuestion(kAssignQuestion, DialogResult::No);
    EXPECT_FALSE(maintenance_->AssignAccountNumbers());
    EXPECT_EQ(Returns(), kReturns);
}

// The form's roles decide who gets an account: without a void role the
// VOID return gets one too; without an account role there is nothing to
// assign and nothing is asked.
TEST_F(ReturnMaintenanceTest, TheFormsRolesDecideWhoGetsAnAccount) {
    window_.roles.voided = {};
    draws_ = {1, 2, 3, 4};
    ExpectQuestion(kAssignQuestion, DialogResult::Yes);
    ExpectInformation(std::string(ReturnMaintenance::kAssigned));
    EXPECT_TRUE(maintenance_->AssignAccountNumbers());
    std::vector<MaintainedReturn> expected = kReturns;
    expected[0].account = "S000000001";
    expected[2].account = "V000000002";
    expected[3].account = "000000003";
    expected[4].account = "S000000004";
    EXPECT_EQ(Returns(), expected);

    window_.roles.account = {};
    EXPECT_FALSE(maintenance_->AssignAccountNumbers());
    EXPECT_EQ(Returns(), expected);
}

TEST_F(ReturnMaintenanceTest, UpdateCopiesVoidReturnsAndSkipsThoseWithoutName) {
    datamodel::CreateRecipientTable(datamodel::kCurrentYearDatabaseName);
    ExpectQuestion(kUpdateQuestion, DialogResult::No);
    EXPECT_FALSE(maintenance_->UpdateTaxpayerDatabase());
    EXPECT_TRUE(Recipients().empty());

    ExpectQuestion(kUpdateQuestion, DialogResult::Yes);
    ExpectInformation(std::string(ReturnMaintenance::kUpdated));
    EXPECT_TRUE(maintenance_->UpdateTaxpayerDatabase());
    EXPECT_EQ(Recipients(), (std::set<std::string>{"111111111 smith tools", "222222222 SAWYER", "333333333 VANCE",
                                                   "555555555 STONE"}));
    EXPECT_EQ(Returns(), kReturns);
    EXPECT_FALSE(Database().InTransaction());
}

} // namespace
} // namespace return_maintenance_test
} // namespace formkit
