// Tests of the bulk indicator commands: the range dialog's title and the
// statement of every command (with and without a range, without a client),
// the corrected kinds, and the run of the statements over a real 1099-NEC
// return table: the rows each command changes, a cancelled range that runs
// nothing, and a statement that fails half-way (a row another user holds)
// and changes no row at all.
#include "formkit/window/indicator_commands.h"

#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/query.h"
#include "engine/access/session.h"
#include "engine/access/table.h"
#include "formkit/window/form_window_context.h"
#include "formkit/window/indicator_statements.h"
#include "formkit/window/range_condition.h"
#include "platform/clock/clock.h"
#include "platform/settings/settings_store.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/other_user_table.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace formkit {
namespace indicator_commands_test {
namespace {

// The 1099 tables' columns by role.
constexpr RoleColumns k1099Roles{.correctedG = "CorrectedG", .correctedC = "CorrectedC", .account = "Account",
                                 .w9Date = "W9Date", .printed = "Printed", .voided = "Void"};
// The table name is the prefix followed by the client number, here T0NE0001. An empty client
// number is how the tests below describe a window without a client.
constexpr ReturnTable kNec0001{"T0NE", "0001", k1099Roles};
// Begins with " AND " because a range is added unchanged to the end of a finished WHERE clause. Of
// the rows in kReturns it takes in CA and NY, and leaves out AZ and TX.
constexpr std::string_view kStateRange = " AND (State >= 'CA' AND State <= 'NY')";

// The simple commands select the rows that do not yet have the wanted value, so rows that are
// already right are not written again. The brackets around the OR of ClearCorrected are needed:
// AND binds more tightly, and without them a range would limit just the second half of the
// condition.
TEST(IndicatorStatements, EachCommandBuildsItsStatement) {
    struct Case {
        // The 1096, 1094, W-3 and W-3C commands differ in their titles but set the same SUMMARY
        // column, so their statements are alike.
        IndicatorCommand command;
        std::string_view range;
        std::string_view sql;
    };
    const Case cases[] = {
        {IndicatorCommand::SetPrinted, "", "UPDATE T0NE0001 SET PRINTED=True WHERE PRINTED=False"},
        {IndicatorCommand::ClearPrinted, "", "UPDATE T0NE0001 SET PRINTED=False WHERE PRINTED=True"},
        {IndicatorCommand::SetPrinted, kStateRange,
         "UPDATE T0NE0001 SET PRINTED=True WHERE PRINTED=False AND (State >= 'CA' AND State <= 'NY')"},
        {IndicatorCommand::SetVoid, "", "UPDATE T0NE0001 SET VOID=True WHERE VOID=False"},
        {IndicatorCommand::ClearVoid, " AND (Counter = 3)",
         "UPDATE T0NE0001 SET VOID=False WHERE VOID=True AND (Counter = 3)"},
        {IndicatorCommand::SetEfile, "", "UPDATE T0NE0001 SET MAG=True WHERE MAG=False"},
        {IndicatorCommand::ClearEfile, "", "UPDATE T0NE0001 SET MAG=False WHERE MAG=True"},
        {IndicatorCommand::Set1096, "", "UPDATE T0NE0001 SET SUMMARY=True WHERE SUMMARY=False"},
        {IndicatorCommand::Clear1096, "", "UPDATE T0NE0001 SET SUMMARY=False WHERE SUMMARY=True"},
        {IndicatorCommand::Set1094, "", "UPDATE T0NE0001 SET SUMMARY=True WHERE SUMMARY=False"},
        {IndicatorCommand::Clear1094, "", "UPDATE T0NE0001 SET SUMMARY=False WHERE SUMMARY=True"},
        {IndicatorCommand::SetW3, "", "UPDATE T0NE0001 SET SUMMARY=True WHERE SUMMARY=False"},
        {IndicatorCommand::ClearW3, "", "UPDATE T0NE0001 SET SUMMARY=False WHERE SUMMARY=True"},
        {IndicatorCommand::SetW3C, kStateRange,
         "UPDATE T0NE0001 SET SUMMARY=True WHERE SUMMARY=False AND (State >= 'CA' AND State <= 'NY')"},
        {IndicatorCommand::ClearW3C, "", "UPDATE T0NE0001 SET SUMMARY=False WHERE SUMMARY=True"},
        {IndicatorCommand::ClearCorrected, "",
         "UPDATE T0NE0001 SET CORRECTEDG=FALSE, CORRECTEDC=FALSE WHERE (CORRECTEDG<>FALSE OR CORRECTEDC<>FALSE)"},
        {IndicatorCommand::ClearCorrected, kStateRange,
         "UPDATE T0NE0001 SET CORRECTEDG=FALSE, CORRECTEDC=FALSE WHERE (CORRECTEDG<>FALSE OR CORRECTEDC<>FALSE)"
         " AND (State >= 'CA' AND State <= 'NY')"},
        {IndicatorCommand::SetCorrectedG, "", "UPDATE T0NE0001 SET CORRECTEDG=TRUE WHERE CORRECTEDC=FALSE"},
        {IndicatorCommand::SetCorrectedC, kStateRange,
         "UPDATE T0NE0001 SET CORRECTEDC=TRUE WHERE CORRECTEDG=FALSE AND (State >= 'CA' AND State <= 'NY')"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildIndicatorUpdate(c.command, kNec0001, c.range), c.sql) << static_cast<int>(c.command);
        // Without a client no command builds anything.
        EXPECT_EQ(BuildIndicatorUpdate(c.command, ReturnTable{"T0NE", "", k1099Roles}, c.range), "");
    }
}

// Blanks around the kind are removed, but its case counts: "  G " builds a statement and " g "
// does not. An unknown kind gives an empty statement, which RunStatement refuses to run.
TEST(IndicatorStatements, OnlyTrimmedUpperCaseKindsBuildACorrectedStatement) {
    struct Case {
        std::string_view kind;
        std::string_view sql;
    };
    const Case cases[] = {
        {"G", "UPDATE T0NE0001 SET CORRECTEDG=TRUE WHERE CORRECTEDC=FALSE"},
        {"  G ", "UPDATE T0NE0001 SET CORRECTEDG=TRUE WHERE CORRECTEDC=FALSE"},
        {"C", "UPDATE T0NE0001 SET CORRECTEDC=TRUE WHERE CORRECTEDG=FALSE"},
        {" g ", ""},
        {"c", ""},
        {"GC", ""},
        {"", ""},
        {"X", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildCorrectedUpdate(kNec0001, c.kind, ""), c.sql) << '"' << c.kind << '"';
}

// The flag of BuildVoidAllUpdate is the value to set, and rows that have it already are left out.
// BuildVoidWhereUpdate puts the condition in brackets as a whole and does not look at the present
// value.
TEST(IndicatorStatements, TheFilterDialogsStatementsTakeNoRange) {
    EXPECT_EQ(BuildVoidAllUpdate(kNec0001, false), "UPDATE T0NE0001 SET VOID=False WHERE VOID=True");
    EXPECT_EQ(BuildVoidAllUpdate(kNec0001, true), "UPDATE T0NE0001 SET VOID=True WHERE VOID=False");
    EXPECT_EQ(BuildVoidWhereUpdate(kNec0001, "State = 'NY'"), "UPDATE T0NE0001 SET VOID=TRUE WHERE (State = 'NY')");
    EXPECT_EQ(BuildVoidAllUpdate(ReturnTable{"T0NE", "", k1099Roles}, false), "");
    EXPECT_EQ(BuildVoidWhereUpdate(ReturnTable{"T0NE", "", k1099Roles}, "State = 'NY'"), "");
}

TEST(IndicatorStatements, TheRoleCommandsSetTheFormsOwnColumnsAndNoneItLacks) {
    // The columns have names of their own here, and they appear in capitals in the statement:
    // CorrG becomes CORRG.
    constexpr ReturnTable kOwnNames{"T0W2", "0001", {.correctedG = "CorrG", .correctedC = "CorrC",
                                                     .printed = "PrintedW2", .voided = "VoidW2"}};
    // With no roles, the print, void and correction commands build nothing. SetEfile still does,
    // because MAG is a fixed column name and not a role.
    constexpr ReturnTable kNoRoles{"T0W2", "0001", {}};
    // Setting one kind of correction reads the column of the other kind in its WHERE clause, so a
    // table with just one of the two gets no statement.
    constexpr ReturnTable kOneCorrection{"T0W2", "0001", {.correctedG = "CorrectedG"}};
    struct Case {
        IndicatorCommand command;
        ReturnTable table;
        std::string_view sql;
    };
    const Case cases[] = {
        {IndicatorCommand::SetPrinted, kOwnNames, "UPDATE T0W20001 SET PRINTEDW2=True WHERE PRINTEDW2=False"},
        {IndicatorCommand::ClearVoid, kOwnNames, "UPDATE T0W20001 SET VOIDW2=False WHERE VOIDW2=True"},
        {IndicatorCommand::ClearCorrected, kOwnNames,
         "UPDATE T0W20001 SET CORRG=FALSE, CORRC=FALSE WHERE (CORRG<>FALSE OR CORRC<>FALSE)"},
        {IndicatorCommand::SetCorrectedC, kOwnNames, "UPDATE T0W20001 SET CORRC=TRUE WHERE CORRG=FALSE"},
        {IndicatorCommand::SetEfile, kNoRoles, "UPDATE T0W20001 SET MAG=True WHERE MAG=False"},
        {IndicatorCommand::SetPrinted, kNoRoles, ""},
        {IndicatorCommand::SetVoid, kNoRoles, ""},
        {IndicatorCommand::ClearCorrected, kNoRoles, ""},
        {IndicatorCommand::SetCorrectedG, kOneCorrection, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildIndicatorUpdate(c.command, c.table, ""), c.sql) << static_cast<int>(c.command);
    EXPECT_EQ(BuildVoidAllUpdate(kOwnNames, false), "UPDATE T0W20001 SET VOIDW2=False WHERE VOIDW2=True");
    EXPECT_EQ(BuildVoidWhereUpdate(kOwnNames, "State = 'NY'"), "UPDATE T0W20001 SET VOIDW2=TRUE WHERE (State = 'NY')");
    EXPECT_EQ(BuildVoidWhereUpdate(kNoRoles, "State = 'NY'"), "");
}

// The texts are compared exactly, including the different spelling of "Efile" when clearing and
// "EFile" when setting. The caption passed in goes between the brackets at the end.
TEST(IndicatorStatements, TitlesQuoteAndCaseAsTheMenuDoes) {
    struct Case {
        IndicatorCommand command;
        std::string_view title;
    };
    const Case cases[] = {
        {IndicatorCommand::ClearPrinted, "Clear \"Print\" Indicators (NEC)"},
        {IndicatorCommand::SetPrinted, "Set \"Print\" Indicators (NEC)"},
        {IndicatorCommand::ClearVoid, "Clear \"Void\" Indicators (NEC)"},
        {IndicatorCommand::SetVoid, "Set \"Void\" Indicators (NEC)"},
        {IndicatorCommand::ClearCorrected, "Clear \"Corrected\" Indicators (NEC)"},
        {IndicatorCommand::SetCorrectedG, "Set CORR(G) Indicators (NEC)"},
        {IndicatorCommand::SetCorrectedC, "Set CORR(C) Indicators (NEC)"},
        {IndicatorCommand::ClearEfile, "Clear \"Efile\" Indicators (NEC)"},
        {IndicatorCommand::SetEfile, "Set \"EFile\" Indicators (NEC)"},
        {IndicatorCommand::Clear1096, "Clear \"1096\" Indicators (NEC)"},
        {IndicatorCommand::Set1096, "Set \"1096\" Indicators (NEC)"},
        {IndicatorCommand::Clear1094, "Clear \"1094\" Indicators (NEC)"},
        {IndicatorCommand::Set1094, "Set \"1094\" Indicators (NEC)"},
        {IndicatorCommand::ClearW3, "Clear \"W-3\" Indicators (NEC)"},
        {IndicatorCommand::SetW3, "Set \"W-3\" Indicators (NEC)"},
        {IndicatorCommand::ClearW3C, "Clear \"W-3C\" Indicators (NEC)"},
        {IndicatorCommand::SetW3C, "Set \"W-3C\" Indicators (NEC)"},
    };
    for (const Case& c : cases) EXPECT_EQ(IndicatorCommandTitle(c.command, "NEC"), c.title);
}

// The form window around the run: records what the run does to it, and
// whether a transaction was still open when the returns were read again.
class RecordingIndicatorWindow final : public IndicatorWindow {
public:
    explicit RecordingIndicatorWindow(zod::TZODDatabase& database) : database_(database) {}
    // The run hands this name on in the range request, where the tests look for it.
    std::string FilterField() override { return "Name1"; }
    void SetUpdating(bool updating) override { calls.push_back(updating ? "Updating" : "Updated"); }
    void RefreshReturns() override {
        // A refresh inside a transaction is recorded under another name. The expected list holds
        // the plain "Refresh", so reading the returns again before the commit or rollback fails
        // the test.
        calls.push_back(database_.InTransaction() ? "Refresh in transaction" : "Refresh");
    }
    void FocusTin() override { calls.push_back("FocusTin"); }

    std::vector<std::string> calls;

private:
    zod::TZODDatabase& database_;
};

// One return row: Name1, State and the six indicators.
struct ReturnRow {
    std::string name;
    std::string state;
    bool printed, isVoid, mag, summary, correctedG, correctedC;
    // Compares all the columns, so a test also notices a change in an indicator that the command
    // should have left alone.
    bool operator==(const ReturnRow&) const = default;
};

// GoogleTest finds this function by its name and the row's type, and uses it to print readable
// rows when a comparison fails.
void PrintTo(const ReturnRow& row, std::ostream* out) {
    *out << row.name << "/" << row.state << " P" << row.printed << " V" << row.isVoid << " M" << row.mag << " S"
         << row.summary << " G" << row.correctedG << " C" << row.correctedC;
}

// The returns every run starts with, in Counter order.
const std::vector<ReturnRow> kReturns = {
    {"ADAMS", "AZ", false, false, false, false, false, false},
    {"BAKER", "CA", true, false, true, false, true, false},
    {"CLARK", "NY", false, true, false, true, false, true},
    {"DAVIS", "TX", true, true, true, true, false, false},
};

class IndicatorCommandsTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        // Lock waits of the engine run on the manual clock; its shared data
        // takes the clock when the year database is connected.
        zod::DatabaseDataList().SetClock(&clock_);
        // Connects the year database, and so has to follow the setting of the clock above. The
        // table, the context and the window below all need that connection.
        YearDatabaseTest::SetUp();
        ASSERT_TRUE(dm_->EnsureFormTable("T0NE", "0001"));
        FillReturns();
        context_ = std::make_unique<FormWindowContext>(*dm_, program_, mainWindow_, dialogs_, settings_);
        context_->FormType = 1;
        context_->FormName = "1099-NEC";
        context_->Caption = "NEC Returns";
        context_->ClientId = "0001";
        context_->Roles = k1099Roles;
        window_ = std::make_unique<RecordingIndicatorWindow>(Database());
        // Stands in for the range dialog: it records what was asked and gives the next prepared
        // answer. A test must queue one answer for each Run it makes.
        commands_ = std::make_unique<IndicatorCommands>(*context_, *window_, [this](const RangeRequest& request) {
            requests_.push_back(request);
            if (answers_.empty()) {
                // A dialog that no test expected is noted as a failure and answered as cancelled,
                // so the run stops there instead of changing rows.
                ADD_FAILURE() << "unexpected range dialog " << request.Caption;
                return std::optional<std::string>();
            }
            std::optional<std::string> answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
        // Forgets the main window's calls made during the setup, so that a test sees those of its
        // own run.
        mainWindow_.ClearCalls();
    }
    void TearDown() override {
        // An answer left over means that a run did not ask for its range, which would otherwise go
        // unnoticed.
        EXPECT_TRUE(answers_.empty()) << "range dialog answers left";
        EXPECT_NO_THROW(dialogs_.Verify());
        // Released from the inside out: the commands work on the window and the context, and the
        // window holds a reference to the database. All three must be gone before the base class
        // takes the database down.
        commands_.reset();
        window_.reset();
        context_.reset();
        YearDatabaseTest::TearDown();
        // The engine's shared data outlives this test, and clock_ does not. Without this line the
        // next test would find a pointer to a destroyed clock.
        zod::DatabaseDataList().SetClock(nullptr);
    }

    // The table holds kReturns, in Counter order, and nothing else.
    void FillReturns() {
        // Empties the table first, so the method can be called again between the cases of one
        // test.
        Exec("DELETE FROM T0NE0001");
        zod::TZODTable& returns = Table("T0NE0001");
        returns.Open();
        for (const ReturnRow& row : kReturns) {
            returns.Append();
            returns.FieldByName("Name1").SetAsString(row.name);
            returns.FieldByName("State").SetAsString(row.state);
            returns.FieldByName("Printed").SetAsBoolean(row.printed);
            returns.FieldByName("Void").SetAsBoolean(row.isVoid);
            returns.FieldByName("Mag").SetAsBoolean(row.mag);
            returns.FieldByName("Summary").SetAsBoolean(row.summary);
            returns.FieldByName("CorrectedG").SetAsBoolean(row.correctedG);
            returns.FieldByName("CorrectedC").SetAsBoolean(row.correctedC);
            // Each row is posted on its own, in the order of kReturns, which gives the rows their
            // Counter order and lets the tests refer to them by index.
            returns.Post();
        }
        returns.Close();
    }

    std::vector<ReturnRow> Returns() {
        zod::TZODTable& returns = Table("T0NE0001");
        // Reads in Counter order, so the result can be compared with kReturns position by
        // position.
        returns.SetIndexName("IX_DEFAULT");
        returns.Open();
        std::vector<ReturnRow> rows;
        for (returns.First(); !returns.Eof(); returns.Next())
            rows.push_back({returns.FieldByName("Name1").AsString(), returns.FieldByName("State").AsString(),
                            returns.FieldByName("Printed").AsBoolean(), returns.FieldByName("Void").AsBoolean(),
                            returns.FieldByName("Mag").AsBoolean(), returns.FieldByName("Summary").AsBoolean(),
                            returns.FieldByName("CorrectedG").AsBoolean(),
                            returns.FieldByName("CorrectedC").AsBoolean()});
        returns.Close();
        return rows;
    }

    platform::ManualClock clock_;
    platform::settings::SettingsStore settings_{folder_.File("settings.qys")};
    std::unique_ptr<FormWindowContext> context_;
    std::unique_ptr<RecordingIndicatorWindow> window_;
    std::unique_ptr<IndicatorCommands> commands_;
    // Taken from the front. No value means the dialog was cancelled; an empty string means it was
    // confirmed without a range, and the command then covers the whole table.
    std::deque<std::optional<std::string>> answers_;
    std::vector<RangeRequest> requests_;
};

// What the run does around a statement that commits.
const std::vector<std::string> kWindowCallsOfARun = {"Updating", "Updated", "Refresh", "FocusTin"};
// The busy cursor is switched on once and off once. A failed run is held to the same list, so the
// cursor must be restored then too.
const std::vector<std::string> kCursorCallsOfARun = {"SetBusyCursor(1)", "SetBusyCursor(0)"};

TEST_F(IndicatorCommandsTest, EachCommandChangesTheRowsItsStatementSelects) {
    struct Case {
        IndicatorCommand command;
        std::string_view range;
        // The rows afterwards: kReturns with these changes.
        std::function<void(std::vector<ReturnRow>&)> change;
    };
    // With the state range, rows 1 (BAKER, CA) and 2 (CLARK, NY) are in reach. Often one of them
    // has the wanted value already: SetVoid changes BAKER alone because CLARK is void, and
    // ClearPrinted leaves DAVIS printed because TX is outside.
    const Case cases[] = {
        {IndicatorCommand::SetPrinted, "",
         [](auto& rows) {
             for (ReturnRow& row : rows) row.printed = true;
         }},
        {IndicatorCommand::ClearPrinted, kStateRange, [](auto& rows) { rows[1].printed = false; }},
        {IndicatorCommand::SetVoid, kStateRange, [](auto& rows) { rows[1].isVoid = true; }},
        {IndicatorCommand::ClearVoid, "",
         [](auto& rows) {
             for (ReturnRow& row : rows) row.isVoid = false;
         }},
        {IndicatorCommand::SetEfile, "",
         [](auto& rows) {
             for (ReturnRow& row : rows) row.mag = true;
         }},
        {IndicatorCommand::ClearEfile, kStateRange, [](auto& rows) { rows[1].mag = false; }},
        {IndicatorCommand::Set1096, kStateRange, [](auto& rows) { rows[1].summary = true; }},
        {IndicatorCommand::ClearW3, "",
         [](auto& rows) {
             for (ReturnRow& row : rows) row.summary = false;
         }},
        {IndicatorCommand::Clear1096, "",
         [](auto& rows) {
             for (ReturnRow& row : rows) row.summary = false;
         }},
        {IndicatorCommand::Set1094, "",
         [](auto& rows) {
             for (ReturnRow& row : rows) row.summary = true;
         }},
        {IndicatorCommand::Clear1094, kStateRange, [](auto& rows) { rows[2].summary = false; }},
        {IndicatorCommand::SetW3, kStateRange, [](auto& rows) { rows[1].summary = true; }},
        {IndicatorCommand::SetW3C, "",
         [](auto& rows) {
             for (ReturnRow& row : rows) row.summary = true;
         }},
        {IndicatorCommand::ClearW3C, kStateRange, [](auto& rows) { rows[2].summary = false; }},
        {IndicatorCommand::ClearCorrected, "",
         [](auto& rows) {
             // BAKER is marked G and CLARK is marked C, and one statement clears both kinds. The
             // other two rows have neither mark and are not selected.
             rows[1].correctedG = false;
             rows[2].correctedC = false;
         }},
        // A return that is the other kind of correction is left alone.
        {IndicatorCommand::SetCorrectedG, "",
         [](auto& rows) {
             // ADAMS and DAVIS have no mark and get one. BAKER has G already, so setting it again
             // shows no change, and CLARK is passed over because it is marked C.
             rows[0].correctedG = true;
             rows[3].correctedG = true;
         }},
        {IndicatorCommand::SetCorrectedC, "",
         [](auto& rows) {
             // The mirror image of the case before: here BAKER is passed over for its G, and CLARK
             // keeps the C it had.
             rows[0].correctedC = true;
             rows[3].correctedC = true;
         }},
        {IndicatorCommand::SetCorrectedC, " AND (State = 'TX')", [](auto& rows) { rows[3].correctedC = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(IndicatorCommandTitle(c.command, std::string(c.range)));
        // Puts the starting rows back, so no case depends on what the one before it changed.
        FillReturns();
        window_->calls.clear();
        mainWindow_.ClearCalls();
        requests_.clear();
        // An empty range is queued as a string and not as a missing value, which would count as
        // cancelling.
        answers_.push_back(std::string(c.range));

        EXPECT_TRUE(commands_->Run(c.command));

        std::vector<ReturnRow> expected = kReturns;
        c.change(expected);
        EXPECT_EQ(Returns(), expected);
        // The text that ran is kept for reading afterwards and must be the one the builder gives,
        // so the statement tests above also cover what runs here.
        EXPECT_EQ(commands_->SqlText(), BuildIndicatorUpdate(c.command, kNec0001, c.range));
        EXPECT_EQ(commands_->RangeFilter(), c.range);
        ASSERT_EQ(requests_.size(), 1U);
        EXPECT_EQ(requests_[0].Caption, IndicatorCommandTitle(c.command, "NEC Returns"));
        EXPECT_EQ(requests_[0].FormType, "1099-NEC");
        EXPECT_EQ(requests_[0].TableName, "T0NE0001");
        EXPECT_EQ(requests_[0].FilterField, "Name1");
        EXPECT_EQ(window_->calls, kWindowCallsOfARun);
        EXPECT_EQ(mainWindow_.Calls(), kCursorCallsOfARun);
        // A run has to close its transaction itself; the caller finds the database with none open.
        EXPECT_FALSE(Database().InTransaction());
    }
}

TEST_F(IndicatorCommandsTest, ARangeValueHoldingADoubleQuoteChangesOnlyItsOwnReturns) {
    // One name holds a quote; the other would end a literal early and add a
    // condition that holds for every return if it were written as typed.
    const std::string disk = "5\" DISK";
    const std::string sneaky = "X\" OR \"1\"=\"1";
    zod::TZODTable& returns = Table("T0NE0001");
    returns.Open();
    for (const std::string& name : {disk, sneaky}) {
        returns.Append();
        returns.FieldByName("Name1").SetAsString(name);
        returns.FieldByName("State").SetAsString("NV");
        // All six are set to False so that the conditions PRINTED=False and MAG=False select the
        // new rows.
        for (const char* indicator : {"Printed", "Void", "Mag", "Summary", "CorrectedG", "CorrectedC"})
            returns.FieldByName(indicator).SetAsBoolean(false);
        returns.Post();
    }
    returns.Close();
    // The two new rows come after the four of kReturns in Counter order, so the disk name is row 4
    // and the other is row 5.
    std::vector<ReturnRow> expected = kReturns;
    expected.push_back({disk, "NV", false, false, false, false, false, false});
    expected.push_back({sneaky, "NV", false, false, false, false, false, false});

    // Without a second bound the condition means this one name. Were it open at the top, ADAMS,
    // which sorts after the digit 5, would be marked as printed too.
    answers_.push_back(RangeConditionText("Name1", RangeBounds{disk, std::nullopt}, false));
    EXPECT_TRUE(commands_->Run(IndicatorCommand::SetPrinted));
    expected[4].printed = true;
    EXPECT_EQ(Returns(), expected);

    // If the quotes in the name ended the literal, the condition \"1\"=\"1\" would hold for each
    // return, and ADAMS and CLARK would also get their Mag set. Row 5 alone may change.
    answers_.push_back(RangeConditionText("Name1", RangeBounds{sneaky, sneaky}, false));
    EXPECT_TRUE(commands_->Run(IndicatorCommand::SetEfile));
    expected[5].mag = true;
    EXPECT_EQ(Returns(), expected);
}

TEST_F(IndicatorCommandsTest, ACancelledRangeOrAWindowWithoutClientRunsNothing) {
    answers_.push_back(std::nullopt);
    EXPECT_FALSE(commands_->Run(IndicatorCommand::SetPrinted));
    // Cancelling comes before a statement is built, so there is no text to show.
    EXPECT_EQ(commands_->SqlText(), "");

    // Without a client the range dialog still shows, but no statement is
    // built.
    context_->ClientId.clear();
    // The dialog is confirmed here, so the run is refused for the missing client and not for a
    // cancelled range.
    answers_.push_back(std::string());
    EXPECT_FALSE(commands_->Run(IndicatorCommand::SetVoid));
    EXPECT_EQ(commands_->SqlText(), "");
    ASSERT_EQ(requests_.size(), 2U);
    // The request still carries a table name, but with no client number it is just the prefix.
    EXPECT_EQ(requests_[1].TableName, "T0NE");

    EXPECT_FALSE(commands_->RunStatement(""));
    EXPECT_EQ(Returns(), kReturns);
    // The window and the cursor must not be touched when nothing runs: no refresh, no change of
    // focus and no busy cursor.
    EXPECT_TRUE(window_->calls.empty());
    EXPECT_TRUE(mainWindow_.Calls().empty());
}

TEST_F(IndicatorCommandsTest, TheFilterDialogsStatementsRunTheSameWay) {
    // Goes straight to the run without a range dialog, so no answer is queued. ADAMS and BAKER
    // become void; CLARK and DAVIS were void from the start, which makes all four void.
    EXPECT_TRUE(commands_->RunStatement(BuildVoidWhereUpdate(kNec0001, "State = 'AZ' OR State = 'CA'")));
    std::vector<ReturnRow> expected = kReturns;
    expected[0].isVoid = true;
    expected[1].isVoid = true;
    EXPECT_EQ(Returns(), expected);

    EXPECT_TRUE(commands_->RunStatement(BuildVoidAllUpdate(kNec0001, false)));
    for (ReturnRow& row : expected) row.isVoid = false;
    EXPECT_EQ(Returns(), expected);
    // The calls of both runs add up, as the list is not cleared in between: two runs of four calls
    // make eight.
    EXPECT_EQ(window_->calls.size(), 2 * kWindowCallsOfARun.size());
}

TEST_F(IndicatorCommandsTest, AStatementThatFailsHalfWayChangesNoRow) {
    // Another user of the year database holds the third return, which the
    // statement reaches after it has set the first one.
    zod::testing::OtherUserTable other(file_, "T0NE0001", {}, "IX_DEFAULT");
    // Two steps lead from the first return to the third. The check of the name below guards this,
    // since the test means nothing if another row is held.
    other->Next();
    other->Next();
    ASSERT_EQ(other->FieldByName("Name1").AsString(), "CLARK");
    // Editing the row is what holds it against the command. SetPrinted selects ADAMS and CLARK, so
    // it has one row changed when it meets the held one.
    other->Edit();

    answers_.push_back(std::string());
    // The error reaches the caller of Run. The engine waits for the lock on the manual clock, so
    // the test does not spend that time for real.
    EXPECT_ANY_THROW(commands_->Run(IndicatorCommand::SetPrinted));
    EXPECT_FALSE(Database().InTransaction());
    // The same calls as after a success: the window leaves its updating state and reads the
    // returns again. The plain \"Refresh\" shows that the transaction had been closed by then.
    EXPECT_EQ(window_->calls, kWindowCallsOfARun);
    EXPECT_EQ(mainWindow_.Calls(), kCursorCallsOfARun);
    other.LetGo();
    // ADAMS is not printed either, so the change made before the failure was taken back with the
    // rest.
    EXPECT_EQ(Returns(), kReturns);

    // Once the other user has let go, the same command goes through.
    answers_.push_back(std::string());
    EXPECT_TRUE(commands_->Run(IndicatorCommand::SetPrinted));
    std::vector<ReturnRow> expected = kReturns;
    for (ReturnRow& row : expected) row.printed = true;
    EXPECT_EQ(Returns(), expected);
}

} // namespace
} // namespace indicator_commands_test
} // namespace formkit
