// Tests of the client deletion over a real year database: what a deletion
// removes and what it leaves (another client's tables and rows, tables a
// client never had), the refusals that change nothing (bad Ids, this run's
// client, other runs' sessions, the master password, No), and a second
// real process that holds the client.
#include "clients/client_deletion.h"

#include "clients/client_activation.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/second_process.h"
#include "tests/support/year_database_process_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;

// Session id of the run that deletes. Both fixtures put it in program_.SessionGuid, and no row
// written by SetSessions carries it, so those rows count as other runs.
constexpr std::string_view kDeletionGuid = "{11111111-2222-4333-8444-555555555555}";
// Session id of the forked child. It differs from kDeletionGuid, so the two processes are two
// sessions in ActiveUsers.
constexpr std::string_view kChildGuid = "{AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE}";
constexpr std::string_view kDeletingUser = "CLERK";
constexpr std::string_view kMasterPassword = "Secret";
// Compared as a whole, CR LF included. The four bad-Id cases of RefusalsChangeNothing share it.
constexpr std::string_view kBadIdRefusal = "Unable to delete this client!\r\nThere is a problem with the Client ID.";

// The filers every test starts with; LOCKED has a master password.
const std::vector<std::string> kDeletionClients = {"ACME", "ACME2", "LOCKED", "BAD'ID", "X-1", "A B", "\xC4X"};

// Fills an open `clients` table; the caller opens and closes it. Name1 is "Name of " plus the Id
// because ConfirmBox builds the expected question from the same pattern.
void AppendDeletionClients(zod::TZODTable& clients) {
    for (const std::string& id : kDeletionClients) {
        clients.Append();
        clients.FieldByName("Id").SetAsString(id);
        clients.FieldByName("Name1").SetAsString("Name of " + id);
        clients.FieldByName("TaxYear").SetAsString("2024");
        clients.FieldByName("InActive").SetAsBoolean(false);
        // The stored password is scrambled together with the Id, so the text made for LOCKED
        // belongs to that Id. The other filers get no password, and deleting them must not prompt.
        if (id == "LOCKED")
            clients.FieldByName("Password").SetAsString(testing::ScrambledPassword(id, kMasterPassword));
        clients.Post();
    }
}

// Puts the open `clients` table on the row of `id`.
bool GoToClient(zod::TZODTable& clients, std::string_view id) {
    // Walks the rows from the first and compares whole values, so "ACME" never stops on ACME2. On
    // success the cursor stays on the row, which is what DeleteCurrentClient works on; on failure
    // it is left at the end.
    for (clients.First(); !clients.Eof(); clients.Next())
        if (clients.FieldByName("Id").AsString() == id) return true;
    return false;
}

// The error box of a refusal.
platform::ui::MessageBoxRequest ErrorBox(std::string text) {
    return platform::ui::MessageDialog(DialogType::Error, std::move(text), DialogButtons::Ok);
}

// The confirmation of deleting `id`.
platform::ui::MessageBoxRequest ConfirmBox(const std::string& id) {
    // For ACME the text is "Okay to delete", CR LF, "Client ACME: Name of ACME?". The name part
    // holds only for rows made by AppendDeletionClients.
    return platform::ui::MessageDialog(DialogType::Confirmation,
                                       "Okay to delete\r\nClient " + id + ": Name of " + id + "?",
                                       DialogButtons::YesNo);
}

// How a deletion attempt can end. A refusal, a cancelled prompt and a No all end in SilentAbort;
// an engine error has to come out as OtherError, so the two are kept apart.
enum class Ending { Done, SilentAbort, OtherError };

// Turns the exception into a value, so that a test can go on and check the database and the tables
// after a failed deletion.
Ending EndingOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::EAbort&) {
        return Ending::SilentAbort;
    } catch (...) {
        return Ending::OtherError;
    }
    return Ending::Done;
}

// What a deletion may change: the table names and the client columns of
// the tables that hold rows of clients, each sorted.
struct DatabaseState {
    // The names show created or dropped tables, including the ones whose contents are not read
    // here.
    std::vector<std::string> tables;
    // Duplicates are kept: with two state rows for ACME, `csid` holds "ACME" twice, so losing just
    // one of them makes two states unequal.
    std::vector<std::string> clients, csid, aleGroup, w3c, aca1094c;
    bool operator==(const DatabaseState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when two states differ. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const DatabaseState& state, std::ostream* out) {
    const auto list = [out](const char* name, const std::vector<std::string>& values) {
        *out << name << "[";
        for (const std::string& value : values) *out << value << " ";
        *out << "] ";
    };
    list("tables", state.tables);
    list("Client", state.clients);
    list("CSID", state.csid);
    list("ALEGROUP", state.aleGroup);
    list("TW3C", state.w3c);
    list("T94C", state.aca1094c);
}

// The password queue comes from the second base: passwordAnswers_ holds what the prompt will
// return and passwordPrompts_ counts how often it was asked.
class ClientDeletionTest : public datamodel::testing::YearDatabaseTest, protected testing::QueuedPasswordAnswers {
protected:
    // The tables have to exist before the data module opens Client and ActiveUsers, and the rows
    // go in through a separate table object that is closed again first.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        program_.SessionGuid = std::string(kDeletionGuid);
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
        testing::CreateFilerTables();
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        AppendDeletionClients(clients);
        clients.Close();
        // ACME has two state rows and one group row to lose. ACME2, whose Id begins with ACME, has
        // rows of its own, so a deletion that matched by prefix would be noticed.
        for (const char* sql : {"INSERT INTO CSID (ClientID, State) VALUES ('ACME', 'NY')",
                                "INSERT INTO CSID (ClientID, State) VALUES ('ACME', 'CA')",
                                "INSERT INTO CSID (ClientID, State) VALUES ('ACME2', 'NY')",
                                "INSERT INTO CSID (ClientID, State) VALUES ('LOCKED', 'NY')",
                                "INSERT INTO ALEGroup (ClientID, Name1) VALUES ('ACME', 'A')",
                                "INSERT INTO ALEGroup (ClientID, Name1) VALUES ('ACME2', 'B')"})
            Exec(sql);
        dm_->Client().Open();
        dm_->ActiveUsers().Open();
        // Built before deletion_, which is handed *activation_ in its services. The lambda
        // supplies the user name this run works under.
        activation_ = std::make_unique<ClientActivation>(ClientActivationServices{
            *dm_, program_, mainWindow_, dialogs_, [] { return std::string(kDeletingUser); }});
        deletion_ = std::make_unique<ClientDeletion>(
            ClientDeletionServices{*dm_, program_, mainWindow_, dialogs_, *activation_, QueuedPasswordPrompt()});
        // The deletion takes its client from the current row of this table, so it has to be open
        // before Delete can position it.
        activation_->Client().Open();
    }
    void TearDown() override {
        // Checked after every test: the dialog script must verify, and every queued password must
        // have been used up.
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_TRUE(passwordAnswers_.empty());
        // Reverse order of construction: deletion_ was given *activation_, and both were given the
        // data module that the base class takes down last.
        deletion_.reset();
        activation_.reset();
        YearDatabaseTest::TearDown();
    }

    // Every return table of `id` plus, through the data module's writers,
    // TW3C and T94C with a row of `id` each.
    void CreateAllTablesOf(const std::string& id) {
        // These calls also have to bring TW3C and T94C into being. Neither name is in
        // ClientTableNames, so the loop below would not create them and the two INSERTs would
        // fail.
        ASSERT_TRUE(dm_->EnsureFormTable("TW2C", id));
        ASSERT_TRUE(dm_->EnsureFormTable("T5CM", id));
        ASSERT_TRUE(dm_->EnsureFormTable("T00A", id));
        // Creates the rest of the return tables with a single column, since only their presence
        // matters here. The check skips those the calls above already made. `id` goes into the SQL
        // as it is, so it must be letters and digits only.
        for (const std::string& name : ClientDeletion::ClientTableNames(id))
            if (!Database().TableExists(name)) Exec("CREATE TABLE " + name + " (Id VARCHAR(8))");
        Exec("INSERT INTO TW3C (ID) VALUES ('" + id + "')");
        Exec("INSERT INTO T94C (ID) VALUES ('" + id + "')");
    }

    // A missing table gives the same empty list as a table without rows. State can therefore run
    // before TW3C and T94C exist; the table names tell the two situations apart.
    std::vector<std::string> SortedColumn(const std::string& tableName, const std::string& field) {
        if (!Database().TableExists(tableName)) return {};
        zod::TZODTable& table = Table(tableName);
        table.Open();
        std::vector<std::string> values = Column(table, field);
        table.Close();
        std::sort(values.begin(), values.end());
        return values;
    }

    // The values are listed in the order of the members of DatabaseState. All but the first are
    // vectors of strings as well, so a swap would compile and only mislabel the output.
    DatabaseState State() {
        return {TableNames(),
                SortedColumn("Client", "Id"),
                SortedColumn("CSID", "ClientID"),
                SortedColumn("ALEGroup", "ClientID"),
                SortedColumn("TW3C", "Id"),
                SortedColumn("T94C", "Id")};
    }

    // Replaces all sessions with one row for each pair of user and client, in the order given. An
    // empty list leaves no session at all.
    void SetSessions(const std::vector<std::pair<std::string, std::string>>& userAndClient) {
        zod::TZODTable& users = Table("ActiveUsers");
        // Deleting a row moves the cursor on to the next one, so the loop below needs no Next and
        // ends when the table is empty.
        users.Open();
        while (!users.Eof()) users.Delete();
        int guid = 0;
        for (const auto& [user, client] : userAndClient) {
            users.Append();
            users.FieldByName("UserID").SetAsString(user);
            users.FieldByName("ClientID").SetAsString(client);
            users.FieldByName("LogonDate").SetAsDateTime(platform::EncodeDate(2024, 12, 30));
            // The first row gets {G1}, the second {G2}, and so on, so each session is distinct
            // from the others and from this run's own id.
            users.FieldByName("MyGuid").SetAsString("{G" + std::to_string(++guid) + "}");
            users.FieldByName("LogOff").SetAsBoolean(false);
            users.Post();
        }
        users.Close();
    }

    // Puts the window's table on `id` and deletes it.
    Ending Delete(std::string_view id) {
        // DeleteCurrentClient takes no Id, so the row has to be found first. An Id that is not in
        // the table is a mistake in the test: it is reported at once and never passes for a
        // refusal.
        if (!GoToClient(activation_->Client(), id)) {
            ADD_FAILURE() << "no client " << id;
            return Ending::OtherError;
        }
        return EndingOf([&] { deletion_->DeleteCurrentClient(); });
    }

    // Both Client tables are browsing and the cursor is the default.
    void ExpectFinished() {
        // dsBrowse rules out both a table left closed and one left in the middle of an edit. The
        // callers use this after success, refusal and engine error alike.
        EXPECT_EQ(activation_->Client().State(), platform::dsBrowse);
        EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
        EXPECT_FALSE(mainWindow_.BusyCursor());
    }

    // Declared before deletion_, so that destruction without TearDown's resets would also end the
    // deletion first.
    std::unique_ptr<ClientActivation> activation_;
    std::unique_ptr<ClientDeletion> deletion_;
};

TEST_F(ClientDeletionTest, TheNamesAreTheDetailThenTheRegistryPrefixes) {
    // The comparison covers the order as well as the names. Each name is a four-character prefix
    // with the Id appended, such as "T00A" and "X" giving "T00AX". TW3C and T94C are absent
    // because they are shared between clients and lose only rows.
    const std::vector<std::string> expected = {
        "T5BDX", "T5CDX", "T00AX", "T0NEX", "T001X", "T006X", "T0MCX", "T00DX", "T007X", "T004X", "T00BX", "T005X",
        "T00PX", "T00FX", "T00QX", "T009X", "T00SX", "T00TX", "T00MX", "T003X", "T00XX", "T002X", "T0FPX", "T008X",
        "T00NX", "T00ZX", "T00LX", "T00VX", "T00KX", "T0W2X", "TW2CX", "T00WX", "T5BMX", "T5CMX"};
    EXPECT_EQ(ClientDeletion::ClientTableNames("X"), expected);
}

// Only ASCII letters and digits may stand in a table name; the engine's key
// keeps an empty Id out of the Client table, so it is checked here.
TEST(ClientDeletionIdTest, OnlyLettersAndDigitsMakeATableName) {
    // The rejected characters sit just outside the accepted ranges: "/" and ":" around the digits,
    // "@" and "[" around the capitals, "`" and "{" around the small letters. The last Id needs its
    // explicit length of 3; without it the string would end at the zero byte and be the valid Id
    // "A".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"ACME", true}, {"acme09", true}, {"Z", true},     {"", false},     {"A B", false}, {"A'B", false},
        {"A/B", false}, {"A:B", false},   {"A@B", false},  {"A[B", false},  {"A`B", false}, {"A{B", false},
        {"A;", false},  {"A-1", false},   {"A_1", false},  {"\xC4X", false}, {std::string("A\0B", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(ClientDeletion::IsUsableClientId(c.first), c.second);
    }
}

TEST_F(ClientDeletionTest, DeletingAClientRemovesItsTablesAndRowsAndNothingElse) {
    // Both clients get the full set, so each table of ACME has a neighbour whose name merely
    // continues it, as T00AACME and T00AACME2 do.
    CreateAllTablesOf("ACME");
    CreateAllTablesOf("ACME2");
    const DatabaseState before = State();

    dialogs_.ExpectExactMessageBox(ConfirmBox("ACME"), DialogResult::Yes);
    // Drops the calls recorded so far, so that the busy cursor found below can only come from the
    // deletion.
    mainWindow_.ClearCalls();
    EXPECT_EQ(Delete("ACME"), Ending::Done);
    EXPECT_EQ(passwordPrompts_, 0);
    ExpectFinished();
    // ExpectFinished sees only the final cursor, so the record of calls is needed to show that it
    // was busy in between.
    EXPECT_NE(std::find(mainWindow_.Calls().begin(), mainWindow_.Calls().end(), "SetBusyCursor(1)"),
              mainWindow_.Calls().end());

    // The expected state is the earlier one with ACME taken out. Anything else that was lost,
    // added or altered makes the comparison fail.
    DatabaseState expected = before;
    const std::vector<std::string> acmeTables = ClientDeletion::ClientTableNames("ACME");
    // Matches whole names: "T00AACME" goes, "T00AACME2" stays.
    std::erase_if(expected.tables, [&](const std::string& name) {
        return std::find(acmeTables.begin(), acmeTables.end(), name) != acmeTables.end();
    });
    std::erase(expected.clients, "ACME");
    // Removes every equal value: ACME, ACME, ACME2, LOCKED becomes ACME2, LOCKED.
    std::erase(expected.csid, "ACME");
    std::erase(expected.aleGroup, "ACME");
    std::erase(expected.w3c, "ACME");
    std::erase(expected.aca1094c, "ACME");
    const DatabaseState after = State();
    EXPECT_EQ(after, expected);
    // ACME2's tables and rows are all still there.
    EXPECT_TRUE(Database().TableExists("T00AACME2"));
    EXPECT_TRUE(Database().TableExists("T5CDACME2"));
    // From here on the values are written out, so the test does not rest only on a list computed
    // from `before`.
    EXPECT_EQ(after.w3c, std::vector<std::string>{"ACME2"});
    EXPECT_EQ(after.aca1094c, std::vector<std::string>{"ACME2"});
    EXPECT_EQ(after.csid, (std::vector<std::string>{"ACME2", "LOCKED"}));
    EXPECT_EQ(after.aleGroup, std::vector<std::string>{"ACME2"});
}

// A client that never opened the W-2c or 1095-C windows: TW3C and T94C
// do not exist, and only one return table does.
TEST_F(ClientDeletionTest, TablesTheClientNeverHadAreSkipped) {
    ASSERT_TRUE(dm_->EnsureFormTable("T00A", "ACME"));
    ASSERT_TRUE(dm_->EnsureFormTable("T00A", "ACME2"));
    // Guards the premise: if the setup had made TW3C, the test would no longer cover a missing
    // shared table.
    ASSERT_FALSE(Database().TableExists("TW3C"));
    dialogs_.ExpectExactMessageBox(ConfirmBox("ACME"), DialogResult::Yes);
    EXPECT_EQ(Delete("ACME"), Ending::Done);
    ExpectFinished();
    EXPECT_FALSE(Database().TableExists("T00AACME"));
    EXPECT_TRUE(Database().TableExists("T00AACME2"));
    // The deletion must not create the shared table just to remove rows from it.
    EXPECT_FALSE(Database().TableExists("TW3C"));
    // Seven filers less ACME leaves six.
    EXPECT_EQ(SortedColumn("Client", "Id").size(), kDeletionClients.size() - 1);
    EXPECT_EQ(SortedColumn("CSID", "ClientID"), (std::vector<std::string>{"ACME2", "LOCKED"}));
}

TEST_F(ClientDeletionTest, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::string id;
        std::string activeClient;
        std::vector<std::pair<std::string, std::string>> sessions; // user, client
        // Answers for the password prompt in turn; nullopt stands for a cancelled prompt. The
        // count is also the number of prompts expected.
        std::vector<std::optional<std::string>> passwords;
        std::string errorText;        // the refusal's box; empty: none
        bool confirmNo;               // the confirmation is asked and answered No
    };
    const std::string badId(kBadIdRefusal);
    // The texts also fix finer rules. A name ending in S takes a bare apostrophe, "JAMES'" beside
    // "ANNA's". ANNA's session on ACME2 is not named when ACME is deleted, and this run having
    // ACME2 active does not block ACME. "secret" fails against "Secret", so case counts.
    const std::vector<Case> cases = {
        {"quote in the id", "BAD'ID", "", {}, {}, badId, false},
        {"hyphen in the id", "X-1", "", {}, {}, badId, false},
        {"blank inside the id", "A B", "", {}, {}, badId, false},
        {"letter outside ASCII", "\xC4X", "", {}, {}, badId, false},
        {"this run's client", "ACME", "ACME", {}, {}, "Client \"ACME\" is currently active on THIS station.", false},
        {"one other user, name ending in S",
         "ACME",
         "",
         {{"JAMES", "ACME"}, {"ANNA", "ACME2"}},
         {},
         "Client \"ACME\" is currently active on JAMES' station.",
         false},
        {"one other user",
         "ACME",
         "ACME2",
         {{"ANNA", "ACME"}},
         {},
         "Client \"ACME\" is currently active on ANNA's station.",
         false},
        {"several users",
         "ACME",
         "",
         {{"ANNA", "ACME"}, {"JAMES", "ACME"}},
         {},
         "Client \"ACME\" is currently active on the following stations:\r\rANNA,JAMES.",
         false},
        {"wrong master password", "LOCKED", "", {}, {"secret"}, "Access denied!", false},
        {"password prompt cancelled", "LOCKED", "", {}, {std::nullopt}, "", false},
        {"the user says No", "ACME", "", {}, {}, "", true},
        {"right password, then No", "LOCKED", "", {}, {"Secret"}, "", true},
    };
    CreateAllTablesOf("ACME");
    // Taken once for all cases. SetSessions changes only rows of ActiveUsers, which State does not
    // read, so this stays the right state to compare with throughout.
    const DatabaseState before = State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSessions(c.sessions);
        program_.ActiveClientID = c.activeClient;
        passwordAnswers_.assign(c.passwords.begin(), c.passwords.end());
        passwordPrompts_ = 0;
        // A cancelled password prompt scripts neither box, so that case must end without showing
        // anything.
        if (!c.errorText.empty()) dialogs_.ExpectExactMessageBox(ErrorBox(c.errorText), DialogResult::Ok);
        if (c.confirmNo) dialogs_.ExpectExactMessageBox(ConfirmBox(c.id), DialogResult::No);
        mainWindow_.ClearCalls();
        EXPECT_EQ(Delete(c.id), Ending::SilentAbort);
        EXPECT_NO_THROW(dialogs_.Verify());
        // For the clients without a password this is zero; for LOCKED it is one, whether the
        // answer is right, wrong or a cancel.
        EXPECT_EQ(passwordPrompts_, static_cast<int>(c.passwords.size()));
        EXPECT_TRUE(passwordAnswers_.empty());
        EXPECT_EQ(State(), before);
        // No recorded call at all means that the cursor is not even switched to busy before the
        // user has agreed.
        EXPECT_TRUE(mainWindow_.Calls().empty());
        ExpectFinished();
    }
}

// The comparison ignores blanks around the typed and the stored password.
TEST_F(ClientDeletionTest, TheRightMasterPasswordDeletes) {
    ASSERT_TRUE(dm_->EnsureFormTable("T00A", "LOCKED"));
    passwordAnswers_ = {std::string("  Secret  ")};
    dialogs_.ExpectExactMessageBox(ConfirmBox("LOCKED"), DialogResult::Yes);
    EXPECT_EQ(Delete("LOCKED"), Ending::Done);
    EXPECT_EQ(passwordPrompts_, 1);
    EXPECT_FALSE(Database().TableExists("T00ALOCKED"));
    // LOCKED's single state row is gone, while both rows of ACME and the one of ACME2 remain.
    EXPECT_EQ(SortedColumn("CSID", "ClientID"), (std::vector<std::string>{"ACME", "ACME", "ACME2"}));
    const std::vector<std::string> clients = SortedColumn("Client", "Id");
    EXPECT_EQ(std::count(clients.begin(), clients.end(), "LOCKED"), 0);
    ExpectFinished();
}

// A table that cannot be dropped ends the deletion: what ran stays done,
// the Client row stays, the tables are browsing again and the cursor is
// back; a second attempt finishes the job.
TEST_F(ClientDeletionTest, AnEngineErrorStopsTheDeletionWhichCanBeRepeated) {
    CreateAllTablesOf("ACME");
    // An exclusive hold on one of ACME's tables makes its drop fail. T00B comes after T00A in
    // ClientTableNames, so part of the work is already done by then.
    zod::TZODTable& holder = Table("T00BACME");
    holder.SetExclusive(true);
    holder.Open();
    dialogs_.ExpectExactMessageBox(ConfirmBox("ACME"), DialogResult::Yes);
    // The engine's error has to reach the caller; a silent abort would look like a refusal.
    EXPECT_EQ(Delete("ACME"), Ending::OtherError);
    ExpectFinished();
    EXPECT_TRUE(Database().TableExists("T00BACME"));
    EXPECT_FALSE(Database().TableExists("T00AACME"));
    // ACME's state rows are already gone although the deletion did not get through.
    EXPECT_EQ(SortedColumn("CSID", "ClientID"), (std::vector<std::string>{"ACME2", "LOCKED"}));
    std::vector<std::string> clients = SortedColumn("Client", "Id");
    // The Client row must outlast the failure, because a second attempt starts from that row.
    EXPECT_EQ(std::count(clients.begin(), clients.end(), "ACME"), 1);

    holder.Close();
    // The second attempt asks again and has to pass over the tables and rows the first one already
    // removed.
    dialogs_.ExpectExactMessageBox(ConfirmBox("ACME"), DialogResult::Yes);
    EXPECT_EQ(Delete("ACME"), Ending::Done);
    EXPECT_FALSE(Database().TableExists("T00BACME"));
    clients = SortedColumn("Client", "Id");
    EXPECT_EQ(std::count(clients.begin(), clients.end(), "ACME"), 0);
    ExpectFinished();
}

// A second program on the same file: a forked child, running as JAMES,
// activates ACME and keeps it until the parent has tried to delete it.
class ClientDeletionProcessTest : public qytest::YearDatabaseProcessTest {
protected:
    void SetUp() override {
        YearDatabaseProcessTest::SetUp();
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
        testing::CreateFilerTables();
        ASSERT_TRUE(dm_->EnsureFormTable("T00A", "ACME"));
        dm_->Client().Open();
        AppendDeletionClients(dm_->Client());
        dm_->Client().Close();
        // The connection is dropped before the test starts the child, so that parent and child
        // each open their own with Connect.
        Disconnect();
    }
};

TEST_F(ClientDeletionProcessTest, AClientOpenInAnotherProcessIsNotDeleted) {
    // Runs in the child, on its own copy of memory: setting program_.SessionGuid and activating
    // ACME here does not touch the parent's program_.
    qytest::SecondProcess other([&](qytest::SecondProcess::Holder& holder) {
        program_.SessionGuid = std::string(kChildGuid);
        // The child has its own dialogs and leaves the parent's scripted ones alone.
        platform::ui::HeadlessDialogs dialogs;
        std::unique_ptr<datamodel::TQLDM> dm = Connect(dialogs);
        dm->Client().Open();
        dm->ActiveUsers().Open();
        ClientActivation activation(
            ClientActivationServices{*dm, program_, mainWindow_, dialogs, [] { return std::string("JAMES"); }});
        activation.ActivateClient("ACME");
        // Tells the parent that ACME is held, then blocks until the parent calls Release.
        holder.HoldUntilReleased();
        // Read before ReleaseClient, so that the parent learns which client was active during its
        // attempt.
        const std::string activeClient = program_.ActiveClientID;
        activation.ReleaseClient();
        return activeClient;
    });
    // The parent must not try before the child has activated ACME, or there would be no session to
    // refuse for.
    ASSERT_TRUE(other.WaitUntilHeld());

    program_.SessionGuid = std::string(kDeletionGuid);
    std::unique_ptr<datamodel::TQLDM> dm = Connect(dialogs_);
    dm->Client().Open();
    dm->ActiveUsers().Open();
    {
        // The inner block ends both objects while the child still holds the client and before dm
        // goes.
        ClientActivation activation(ClientActivationServices{*dm, program_, mainWindow_, dialogs_,
                                                             [] { return std::string(kDeletingUser); }});
        ClientDeletion deletion(ClientDeletionServices{*dm, program_, mainWindow_, dialogs_, activation,
                                                       []() -> std::optional<std::string> {
                                                           // ACME has no master password and the refusal ends
                                                           // the attempt, so being asked here is an error in
                                                           // itself.
                                                           ADD_FAILURE() << "unexpected password prompt";
                                                           return std::nullopt;
                                                       }});
        activation.Client().Open();
        ASSERT_TRUE(GoToClient(activation.Client(), "ACME"));
        dialogs_.ExpectExactMessageBox(ErrorBox("Client \"ACME\" is currently active on JAMES' station."),
                                       DialogResult::Ok);
        // The same wording as for a session row written by hand, this time read from a row that
        // another process made.
        EXPECT_EQ(EndingOf([&] { deletion.DeleteCurrentClient(); }), Ending::SilentAbort);
        EXPECT_EQ(activation.Client().State(), platform::dsBrowse);
        // The refusal leaves both the return table and, as the next check shows, the Client row in
        // place.
        EXPECT_TRUE(dm->ZEVIRezuZaduBase().TableExists("T00AACME"));
        EXPECT_TRUE(GoToClient(activation.Client(), "ACME"));
    }
    // The child ends normally and reports ACME as still active, so the parent's attempt did not
    // disturb its session.
    EXPECT_TRUE(qytest::EndedWith(other.Release(), "ACME"));
}

} // namespace
} // namespace clients
