// Tests of the client activation over a real year database: activation and
// release against the session rows they find (matched by user and
// session), the silent aborts and the tax-year refusal that change
// nothing, an engine error that is rolled back, the session counts over
// several rows, and two real processes (a forked child on the same file)
// each activating its own client.
#include "clients/client_activation.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/second_process.h"
#include "tests/support/year_database_process_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace clients {
namespace {

// The two GUIDs stand for two sessions of the same user. SetUp gives the first to
// program_.SessionGuid, while test rows and the forked child use the second. Since the user name
// is the same in both, a row of CLERK counts as this run's by its GUID alone.
constexpr std::string_view kThisRunGuid = "{6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB}";
constexpr std::string_view kOtherGuid = "{99999999-8888-4777-8666-555555555555}";
constexpr std::string_view kUser = "CLERK";
// Resource 1016 with the client's Id, as the error box shows it.
constexpr std::string_view kLaterYearRefusal = "Cannot open client \"LATER\" with this version of Quillory.";

// One stored session row: user, client, session GUID.
struct SessionRow {
    std::string user;
    std::string client;
    std::string guid;
    bool operator==(const SessionRow&) const = default;
    // Stored and expected rows are both sorted before they are compared, so the order in which the
    // table returns them does not matter. The three fields all take part, so that rows differing
    // in just the client still have a fixed order. With the GUIDs above, {CLERK, ACME, this run}
    // comes before {CLERK, BETA, other}, because "{6" is less than "{9".
    bool operator<(const SessionRow& other) const {
        return std::tie(user, guid, client) < std::tie(other.user, other.guid, other.client);
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SessionRow. Failed comparisons of row vectors then print readable fields.
void PrintTo(const SessionRow& row, std::ostream* out) {
    *out << "{" << row.user << "|" << row.client << "|" << row.guid << "}";
}

// Takes the rows by value, so the const vectors of a test's cases can be passed in and stay as
// they are.
std::vector<SessionRow> Sorted(std::vector<SessionRow> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A filer row of the Client table.
struct ClientRow {
    std::string id;
    // Decides between opening and refusal: BETA with 2023 opens, LATER with 2026 is refused with
    // an error box.
    std::string taxYear;
    bool inactive;
};

// The filers every test starts with.
const std::vector<ClientRow> kClients = {
    {"ACME", "2024", false}, {"BETA", "2023", false}, {"OLD", "2024", true}, {"LATER", "2026", false},
    {"ZED", "2024", false},
};

// The table must be open already; both fixtures open it before the call and close it afterwards.
// Each filer is posted on its own, so no edit is pending on return.
void AppendClients(zod::TZODTable& clients) {
    for (const ClientRow& row : kClients) {
        clients.Append();
        clients.FieldByName("Id").SetAsString(row.id);
        clients.FieldByName("Name1").SetAsString("Name of " + row.id);
        clients.FieldByName("TaxYear").SetAsString(row.taxYear);
        clients.FieldByName("InActive").SetAsBoolean(row.inactive);
        clients.Post();
    }
}

// Appends a session row through `users` (open).
void AppendSession(zod::TZODTable& users, const SessionRow& row) {
    users.Append();
    users.FieldByName("UserID").SetAsString(row.user);
    users.FieldByName("ClientID").SetAsString(row.client);
    // A fixed date that is not zero. A row prepared by a test therefore already has a logon time,
    // and a check for a nonzero LogonDate proves something just for rows the activation appended
    // itself.
    users.FieldByName("LogonDate").SetAsDateTime(platform::EncodeDate(2024, 12, 30));
    users.FieldByName("MyGuid").SetAsString(row.guid);
    users.FieldByName("LogOff").SetAsBoolean(false);
    users.FieldByName("MsgFrom").SetAsString("");
    users.Post();
}

// What a call ended with.
enum class Outcome { Done, SilentAbort, OtherError };

// Turns the way a call ends into a value, so a table of cases can go on after a call that throws.
// The EAbort handler has to stand before the catch-all, which would otherwise take the silent
// aborts too and report them as OtherError.
Outcome OutcomeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::EAbort&) {
        return Outcome::SilentAbort;
    } catch (...) {
        return Outcome::OtherError;
    }
    return Outcome::Done;
}

class ClientActivationTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The order matters: the base class supplies the data module and database, then the tables are
    // created, then the filers are written and that component closed, and last the data module's
    // own tables are opened. ActiveUsers starts without rows; tests fill it through SetSessions.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        program_.SessionGuid = std::string(kThisRunGuid);
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        AppendClients(clients);
        clients.Close();
        dm_->Client().Open();
        dm_->ActiveUsers().Open();
        activation_ = std::make_unique<ClientActivation>(ClientActivationServices{
            *dm_, program_, mainWindow_, dialogs_, [] { return std::string(kUser); }});
    }
    // A failed dialog check is recorded as a test failure without stopping the teardown. The
    // activation was given *dm_, so it is destroyed before the base class tears down its part.
    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        activation_.reset();
        YearDatabaseTest::TearDown();
    }

    // Replaces the stored session rows with `rows` (written through a
    // component of their own) and reads the data module's table again.
    void SetSessions(const std::vector<SessionRow>& rows) {
        // The delete loop has no Next because Delete leaves the cursor on the following row; an
        // added Next would skip rows. An empty list of rows simply leaves the table empty.
        zod::TZODTable& users = Table("ActiveUsers");
        users.Open();
        while (!users.Eof()) users.Delete();
        for (const SessionRow& row : rows) AppendSession(users, row);
        users.Close();
        // The data module's table has been open since SetUp and may still stand on a row deleted
        // here, so it is read again before the activation uses it.
        dm_->ActiveUsers().Refresh();
    }

    // The stored session rows, sorted, read through a component of their
    // own.
    std::vector<SessionRow> StoredSessions() {
        // Reading through a separate component shows what was really posted, and leaves the cursor
        // and state of the data module's table alone for the checks that follow.
        zod::TZODTable& users = Table("ActiveUsers");
        users.Open();
        std::vector<SessionRow> rows;
        for (users.First(); !users.Eof(); users.Next())
            rows.push_back({users.FieldByName("UserID").AsString(), users.FieldByName("ClientID").AsString(),
                            users.FieldByName("MyGuid").AsString()});
        users.Close();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The stored LogonDate of the row of `guid`; Null stays 0.
    double StoredLogonDate(std::string_view guid) {
        zod::TZODTable& users = Table("ActiveUsers");
        users.Open();
        // Stays 0 also when no row has this GUID, so a nonzero result shows both that the row
        // exists and that its date is set.
        double date = 0;
        for (users.First(); !users.Eof(); users.Next())
            if (users.FieldByName("MyGuid").AsString() == guid && !users.FieldByName("LogonDate").IsNull())
                date = users.FieldByName("LogonDate").AsDateTime();
        users.Close();
        return date;
    }

    // The final block ran: the timer runs, the cursor is back, no
    // transaction and no edit is left.
    void ExpectFinished() {
        // Proves a restart just where the test switched the timer off beforehand. The browse
        // states below also show that the three tables are open, since a closed one would be
        // inactive.
        EXPECT_TRUE(mainWindow_.TimerRunning());
        EXPECT_FALSE(mainWindow_.BusyCursor());
        EXPECT_FALSE(Database().InTransaction());
        EXPECT_EQ(dm_->ActiveUsers().State(), platform::dsBrowse);
        EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
        // This is the activation's own Client table, a different component from the data module's
        // checked above.
        EXPECT_EQ(activation_->Client().State(), platform::dsBrowse);
    }

    std::unique_ptr<ClientActivation> activation_;
};

// The released state: a row of this user and session without a client. It serves both as the usual
// starting point and as the expected result of a refusal.
const SessionRow kThisRunEmpty{std::string(kUser), "", std::string(kThisRunGuid)};

TEST_F(ClientActivationTest, ActivationWritesThisSessionsRowOrRefusesWithoutChange) {
    struct Case {
        const char* name;
        std::vector<SessionRow> before;
        std::string clientId;
        Outcome outcome;
        std::vector<SessionRow> after;
        // True where no row in `before` matches both user and session. With just {CLERK, BETA,
        // other} stored, activating ACME must leave two rows, the old one unchanged and a new one
        // for this run.
        bool appended;
        std::string active; // ActiveClientID afterwards; "KEEP" before
    };
    const std::string user(kUser);
    const std::string thisRun(kThisRunGuid);
    const std::string other(kOtherGuid);
    const std::vector<Case> cases = {
        {"this run's row takes the client", {kThisRunEmpty}, "ACME", Outcome::Done, {{user, "ACME", thisRun}}, false,
         "ACME"},
        // Matched by user and session, not by user alone.
        {"another session of this user keeps its row",
         {{user, "BETA", other}},
         "ACME",
         Outcome::Done,
         {{user, "ACME", thisRun}, {user, "BETA", other}},
         true,
         "ACME"},
        {"another user's row is not ours",
         {{"OTHER", "", other}},
         "ACME",
         Outcome::Done,
         {{user, "ACME", thisRun}, {"OTHER", "", other}},
         true,
         "ACME"},
        {"no row at all", {}, "ACME", Outcome::Done, {{user, "ACME", thisRun}}, true, "ACME"},
        {"an earlier tax year opens", {kThisRunEmpty}, "BETA", Outcome::Done, {{user, "BETA", thisRun}}, false,
         "BETA"},
        {"unknown client", {kThisRunEmpty}, "NOPE", Outcome::SilentAbort, {kThisRunEmpty}, false, "KEEP"},
        {"inactive client", {kThisRunEmpty}, "OLD", Outcome::SilentAbort, {kThisRunEmpty}, false, "KEEP"},
        {"a later tax year", {kThisRunEmpty}, "LATER", Outcome::SilentAbort, {kThisRunEmpty}, false, "KEEP"},
        {"unknown client and no row", {}, "NOPE", Outcome::SilentAbort, {}, false, "KEEP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSessions(c.before);
        // "KEEP" is not the Id of a filer, so a refusal that touched the value and a success that
        // failed to set it would both be seen.
        program_.ActiveClientID = "KEEP";
        // Of the three kinds of refusal this one alone shows a box; unknown and inactive clients
        // are refused without a word. It still ends in EAbort, so its outcome is SilentAbort like
        // theirs.
        if (c.clientId == "LATER")
            dialogs_.ExpectExactMessageBox(
                platform::ui::MessageDialog(platform::ui::DialogType::Error, std::string(kLaterYearRefusal),
                                            platform::ui::DialogButtons::Ok),
                platform::ui::DialogResult::Ok);
        // Switched off first so that ExpectFinished can tell that the activation itself started
        // the timer, even on the refused paths.
        mainWindow_.SetTimerRunning(false);
        EXPECT_EQ(OutcomeOf([&] { activation_->ActivateClient(c.clientId); }), c.outcome);
        // Checked inside the loop so that a missing box is reported under the case that expected
        // it, not at teardown.
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(StoredSessions(), Sorted(c.after));
        ExpectFinished();
        EXPECT_EQ(program_.ActiveClientID, c.active);
        // After a success both Client tables must stand on the new client. Where they stand after
        // a refusal is left open.
        if (c.outcome == Outcome::Done) {
            EXPECT_EQ(dm_->Client().FieldByName("Id").AsString(), c.active);
            EXPECT_EQ(activation_->Client().FieldByName("Id").AsString(), c.active);
            EXPECT_TRUE(activation_->IsActiveInThisSession(c.active));
            // An appended row carries this run's logon time.
            if (c.appended) {
                EXPECT_NE(StoredLogonDate(kThisRunGuid), 0.0);
            }
        }
    }
}

TEST_F(ClientActivationTest, AnEmptyIdDoesNothing) {
    SetSessions({kThisRunEmpty});
    // Clears what the setup may have recorded. An empty call list afterwards means the method
    // returned before touching the cursor or the timer.
    mainWindow_.ClearCalls();
    activation_->ActivateClient("");
    EXPECT_TRUE(mainWindow_.Calls().empty());
    EXPECT_EQ(StoredSessions(), std::vector<SessionRow>{kThisRunEmpty});
    EXPECT_EQ(program_.ActiveClientID, "");
}

// The timer is stopped while the activation runs and runs afterwards,
// also when it was off before; the hourglass shows meanwhile.
TEST_F(ClientActivationTest, TheTimerAndCursorAreBracketed) {
    SetSessions({kThisRunEmpty});
    // The second pass activates ACME again while it is already active, so the bracketing is
    // checked for a reactivation too.
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running);
        mainWindow_.SetTimerRunning(running);
        mainWindow_.ClearCalls();
        activation_->ActivateClient("ACME");
        const std::vector<std::string>& calls = mainWindow_.Calls();
        // Stops the test here if nothing was recorded, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "SetBusyCursor(1)");
        EXPECT_NE(std::find(calls.begin(), calls.end(), "StopMessageTimer"), calls.end());
        ExpectFinished();
    }
}

TEST_F(ClientActivationTest, ReactivatingTheActiveClientRewritesTheSameRow) {
    // OTHER already has ACME, which shows that two sessions may hold one client. After two
    // activations there must still be one row for this run, not two, and OTHER's row must be
    // unchanged.
    SetSessions({kThisRunEmpty, {"OTHER", "ACME", std::string(kOtherGuid)}});
    activation_->ActivateClient("ACME");
    activation_->ActivateClient("ACME");
    EXPECT_EQ(program_.ActiveClientID, "ACME");
    EXPECT_EQ(StoredSessions(), Sorted({{std::string(kUser), "ACME", std::string(kThisRunGuid)},
                                        {"OTHER", "ACME", std::string(kOtherGuid)}}));
    ExpectFinished();
}

// Both Client tables get back the window table's index, and the data
// module's table still stands on the client.
TEST_F(ClientActivationTest, TheWindowTablesIndexIsPutBackOnBothTables) {
    SetSessions({kThisRunEmpty});
    activation_->Client().Open();
    // The index is set on the activation's table alone. Finding IX_NAME on the data module's table
    // later therefore shows that the activation carried it over.
    activation_->Client().SetIndexName("IX_NAME");
    activation_->ActivateClient("BETA");
    EXPECT_EQ(activation_->Client().GetIndexName(), "IX_NAME");
    EXPECT_EQ(dm_->Client().GetIndexName(), "IX_NAME");
    EXPECT_EQ(dm_->Client().FieldByName("Id").AsString(), "BETA");
    EXPECT_EQ(activation_->Client().FieldByName("Id").AsString(), "BETA");

    // A refusal restores it as well.
    EXPECT_EQ(OutcomeOf([&] { activation_->ActivateClient("OLD"); }), Outcome::SilentAbort);
    EXPECT_EQ(activation_->Client().GetIndexName(), "IX_NAME");
    EXPECT_EQ(dm_->Client().GetIndexName(), "IX_NAME");
}

// Release looks for its row by user and session, as activation does. Where there is none it
// appends one with an empty client, so after a release this session has a row in either case.
TEST_F(ClientActivationTest, ReleaseEmptiesThisSessionsRowOrAppendsOne) {
    struct Case {
        const char* name;
        std::vector<SessionRow> before;
        std::vector<SessionRow> after;
    };
    const std::string user(kUser);
    const std::string thisRun(kThisRunGuid);
    const std::string other(kOtherGuid);
    const std::vector<Case> cases = {
        {"this run's row is emptied", {{user, "ACME", thisRun}}, {{user, "", thisRun}}},
        {"no row: one is appended", {}, {{user, "", thisRun}}},
        {"another session of this user keeps its client",
         {{user, "ACME", other}, {user, "BETA", thisRun}},
         {{user, "ACME", other}, {user, "", thisRun}}},
        {"another user's row keeps its client",
         {{"OTHER", "ACME", other}},
         {{user, "", thisRun}, {"OTHER", "ACME", other}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSessions(c.before);
        // Set directly, without an activation, so the value and the stored rows can disagree: in
        // two cases ACME is active although this session has no row. The release must empty the
        // value there too.
        program_.ActiveClientID = "ACME";
        mainWindow_.SetTimerRunning(false);
        activation_->ReleaseClient();
        EXPECT_EQ(program_.ActiveClientID, "");
        EXPECT_EQ(StoredSessions(), Sorted(c.after));
        // The same checks as in ExpectFinished, but without the two Client tables.
        EXPECT_TRUE(mainWindow_.TimerRunning());
        EXPECT_FALSE(mainWindow_.BusyCursor());
        EXPECT_FALSE(Database().InTransaction());
        EXPECT_EQ(dm_->ActiveUsers().State(), platform::dsBrowse);
    }
}

// Another component holds this run's row: the write fails, is rolled
// back, and the active client stays.
TEST_F(ClientActivationTest, AnEngineErrorWhileWritingIsRolledBack) {
    SetSessions({kThisRunEmpty});
    zod::TZODTable& other = Table("ActiveUsers");
    other.Open();
    // Edit below needs a current row to hold. The table has a single row, this run's, so the
    // component already stands on the right one.
    ASSERT_FALSE(other.Eof());
    other.Edit();
    // Differs from both the client being activated and the empty value a release would set, so
    // either call changing it in spite of the failure would show.
    program_.ActiveClientID = "BETA";
    EXPECT_EQ(OutcomeOf([&] { activation_->ActivateClient("ACME"); }), Outcome::OtherError);
    EXPECT_EQ(program_.ActiveClientID, "BETA");
    ExpectFinished();
    // The row is still held, so the release fails in the same way. It must leave its own
    // transaction and edit closed, not rely on the cleanup of the activation before it.
    EXPECT_EQ(OutcomeOf([&] { activation_->ReleaseClient(); }), Outcome::OtherError);
    EXPECT_EQ(program_.ActiveClientID, "BETA");
    EXPECT_FALSE(Database().InTransaction());
    EXPECT_EQ(dm_->ActiveUsers().State(), platform::dsBrowse);
    // The edit is dropped before the rows are read back, so the final comparison shows that
    // neither failed call changed the stored row.
    other.Cancel();
    other.Close();
    EXPECT_EQ(StoredSessions(), std::vector<SessionRow>{kThisRunEmpty});
}

TEST_F(ClientActivationTest, CountsAndUserListsOverSeveralSessions) {
    // Seven rows are stored. ACME appears in four, but the one with a blank user is not counted,
    // which gives 3. An empty client Id counts the sessions with some client: seven less the blank
    // user and less DAN, who has none, gives 5.
    SetSessions({
        {std::string(kUser), "ACME", std::string(kThisRunGuid)},
        {"ANN", "ACME", "{A}"},
        {"BOB SMITH", "ACME", "{B}"},
        {"", "ACME", "{BLANK}"},
        {"CAROL", "BETA", "{C}"},
        {"DAN", "", "{D}"},
        {std::string(kUser), "ZED", std::string(kOtherGuid)},
    });
    struct Case {
        std::string clientId;
        int32_t count;
        std::string users; // in the order of IX_USERID
        bool thisSession;
    };
    // Blanks around the Id are ignored, and a name with a space is quoted in the list, as with
    // "BOB SMITH". ZED is held by CLERK but under the other GUID, so it counts as 1 and yet is not
    // active in this session.
    const std::vector<Case> cases = {
        {"ACME", 3, "ANN,\"BOB SMITH\",CLERK", true},
        {" ACME ", 3, "ANN,\"BOB SMITH\",CLERK", true},
        {"BETA", 1, "CAROL", false},
        {"ZED", 1, "CLERK", false},
        {"NONE", 0, "", false},
        {"", 5, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.clientId + "'");
        EXPECT_EQ(activation_->CountClientSessions(c.clientId), c.count);
        // No expectation is set for the user list of an empty Id, so that call is skipped.
        if (!c.clientId.empty()) {
            EXPECT_EQ(activation_->ClientUsersText(c.clientId), c.users);
        }
        EXPECT_EQ(activation_->IsActiveInThisSession(c.clientId), c.thisSession);
    }

    // With the session table closed the three queries answer as if there were no sessions, and do
    // not throw.
    dm_->ActiveUsers().Close();
    EXPECT_EQ(activation_->CountClientSessions("ACME"), 0);
    EXPECT_EQ(activation_->ClientUsersText("ACME"), "");
    EXPECT_FALSE(activation_->IsActiveInThisSession("ACME"));
}

// Without a row of this session, no client is active in it.
TEST_F(ClientActivationTest, NoSessionRowIsNoActiveClient) {
    SetSessions({{std::string(kUser), "ACME", std::string(kOtherGuid)}});
    EXPECT_FALSE(activation_->IsActiveInThisSession("ACME"));
    // A missing row is not the same as a row with an empty client: the empty Id does not match
    // either.
    EXPECT_FALSE(activation_->IsActiveInThisSession(""));
}

// A second program on the same file: a forked child that activates its
// own client and keeps its row until the parent is done.
class ClientActivationProcessTest : public qytest::YearDatabaseProcessTest {
protected:
    // The tables are made and filled once, before the fork. The connection is then dropped, so
    // that parent and child each open the file for themselves.
    void SetUp() override {
        YearDatabaseProcessTest::SetUp();
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        dm_->Client().Open();
        AppendClients(dm_->Client());
        dm_->Client().Close();
        Disconnect();
    }

    // Each process passes its own data module and dialogs. The user is the same in both, so the
    // two rows differ in their session GUID.
    ClientActivationServices Services(datamodel::TQLDM& dm, platform::ui::Dialogs& dialogs) {
        return {dm, program_, mainWindow_, dialogs, [] { return std::string(kUser); }};
    }
};

TEST_F(ClientActivationProcessTest, EachRunsRowHoldsItsOwnClientAndTheCountsSeeBoth) {
    // The body runs in the child on its copy of the fixture, so the SessionGuid and ActiveClientID
    // it sets there do not reach the parent.
    qytest::SecondProcess other([&](qytest::SecondProcess::Holder& holder) {
        program_.SessionGuid = std::string(kOtherGuid);
        platform::ui::HeadlessDialogs dialogs;
        std::unique_ptr<datamodel::TQLDM> dm = Connect(dialogs);
        dm->Client().Open();
        dm->ActiveUsers().Open();
        ClientActivation activation(Services(*dm, dialogs));
        activation.ActivateClient("BETA");
        // Keeps BETA's row in place while the parent activates ACME and counts. The child goes on
        // when the parent calls Release.
        holder.HoldUntilReleased();
        // The parent wrote its row after this table was read, so without a new read the count
        // could miss it.
        dm->ActiveUsers().Refresh();
        // Built before ReleaseClient, which would empty the child's row and lower the first count
        // to 1. The expected text "2,1,1,BETA" means two sessions with a client, one of them on
        // ACME, BETA active in this session (a bool prints as 1), and the child's own
        // ActiveClientID unaffected by the parent's.
        const std::string seen = std::to_string(activation.CountClientSessions("")) + "," +
                                 std::to_string(activation.CountClientSessions("ACME")) + "," +
                                 std::to_string(activation.IsActiveInThisSession("BETA")) + "," +
                                 program_.ActiveClientID;
        activation.ReleaseClient();
        return seen;
    });
    // The parent must not open its tables before the child has stored its row, or the counts below
    // would depend on timing.
    ASSERT_TRUE(other.WaitUntilHeld());

    program_.SessionGuid = std::string(kThisRunGuid);
    std::unique_ptr<datamodel::TQLDM> dm = Connect(dialogs_);
    dm->Client().Open();
    dm->ActiveUsers().Open();
    {
        ClientActivation activation(Services(*dm, dialogs_));
        activation.ActivateClient("ACME");
        EXPECT_EQ(program_.ActiveClientID, "ACME");
        EXPECT_EQ(activation.CountClientSessions(""), 2);
        EXPECT_EQ(activation.CountClientSessions("ACME"), 1);
        EXPECT_EQ(activation.CountClientSessions("BETA"), 1);
        // The list names CLERK although BETA belongs to the other process, since both run under
        // the same user. The check of IsActiveInThisSession below is what tells them apart.
        EXPECT_EQ(activation.ClientUsersText("BETA"), std::string(kUser));
        EXPECT_TRUE(activation.IsActiveInThisSession("ACME"));
        EXPECT_FALSE(activation.IsActiveInThisSession("BETA"));
    }
    // The parent has not released ACME, so its row is still there when the child resumes and
    // counts.
    EXPECT_TRUE(qytest::EndedWith(other.Release(), "2,1,1,BETA"));
}

} // namespace
} // namespace clients
