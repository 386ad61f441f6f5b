// The database component and its engine session in one process: creating
// and connecting, the password loop, the errors of further connections and
// creations on an open file, shared storage objects, modes, transactions
// and table lists.
#include "tests/engine/access/access_fixture.h"

#include "engine/storage/disk/disk_database_data.h"

#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"

#include <cerrno>
#include <fstream>

namespace zod::testing {
namespace database_test {
namespace {

using ConnectTest = AccessTest;

// Drives database components and bare engine sessions within one process and checks what
// connecting, refusing, sharing and closing leave behind. A connected component reaches its
// storage object through its local session. DatabaseDataList counts those objects: two while no
// file is open, plus one for each storage object opened on a file, which goes away with its last
// connection. Component errors are compared by text, engine errors by native code. PasswordTest
// starts from a file protected by a password, and FaultyFilesTest puts a file system that can fail
// under the whole list.
TEST_F(ConnectTest, ConnectReadsTheFileSettingsBack) {
    CreateFile(File("a.zod"), {}, 100);
    auto database = Component("Main", File("a.zod"));
    // Both values differ from the file's on purpose: Open has to replace 7 with 100 and 1024 with
    // 4096.
    database->MaxConnections = 7;
    database->PageSize = 1024;
    database->Open();
    EXPECT_TRUE(database->GetConnected());
    EXPECT_EQ(database->MaxConnections, 100);
    EXPECT_EQ(database->PageSize, 4096);
    EXPECT_EQ(database->ExtentPageCount, 8);
    EXPECT_FALSE(database->ReadOnly);
    EXPECT_EQ(DatabaseDataList().Count(), 3u);
    database->Close();
    EXPECT_FALSE(database->GetConnected());
}

TEST_F(ConnectTest, ComponentChecksBeforeConnecting) {
    auto unnamed = Component("", File("a.zod"));
    // This test creates no a.zod, yet the error is about the name, so the name is checked before
    // the file.
    EXPECT_EQ(ComponentErrorOf([&] { unnamed->Open(); }), "Database name missing");
    auto missing = Component("Main", File("missing.zod"));
    EXPECT_EQ(ComponentErrorOf([&] { missing->Open(); }),
              "Database file '" + File("missing.zod") + "' does not exist");
    // The file is still missing, but now the unknown session is reported, so the session lookup
    // comes before the file check.
    missing->SetSessionName("Nowhere");
    EXPECT_EQ(NativeErrorOf([&] { missing->Open(); }), kErrInvalidSessionName);
    EXPECT_FALSE(missing->GetConnected());
}

TEST_F(ConnectTest, ExistsAnswersForTheFileItself) {
    CreateFile(File("a.zod"));
    EXPECT_TRUE(Component("A", File("a.zod"))->Exists());
    EXPECT_FALSE(Component("B", File("missing.zod"))->Exists());
    // A path below a plain file can hold no database.
    EXPECT_FALSE(Component("C", File("a.zod") + "/inner.zod")->Exists());
}

TEST_F(ConnectTest, DuplicateNamesInOneSessionAreRefused) {
    auto first = Component("Main", File("a.zod"));
    auto second = Component("", File("a.zod"));
    // Names are compared without regard to case, and the clash is raised when the name is
    // assigned, before any Open.
    EXPECT_EQ(ComponentErrorOf([&] { second->SetDatabaseName("MAIN"); }), "Duplicate database name 'MAIN'");
}

TEST_F(ConnectTest, FileWithoutPasswordConnectsWhateverPasswordIsGiven) {
    CreateFile(File("a.zod"));
    auto database = Component("Main", File("a.zod"));
    database->Password = "anything";
    database->Open();
    EXPECT_TRUE(database->GetConnected());
}

// ---- The password loop.

class PasswordTest : public AccessTest {
protected:
    void SetUp() override { CreateFile(File("p.zod"), "secret"); }
};

TEST_F(PasswordTest, WrongPasswordsAreAskedAgainUntilTheRightOne) {
    // The component's own password is tried first and the script answers only the prompts after
    // it. That makes four attempts, "wrong", "bad", "worse" and "secret", but three requests.
    PasswordScript script({"bad", "worse", "secret"});
    auto database = Component("Main", File("p.zod"), nullptr, &script);
    database->Password = "wrong";
    database->Open();
    EXPECT_TRUE(database->GetConnected());
    // The password that worked is written back to the component, replacing "wrong".
    EXPECT_EQ(database->Password, "secret");
    ASSERT_EQ(script.Requests.size(), 3u);
    EXPECT_EQ(script.Requests[0].Caption, "Database authentication");
    EXPECT_EQ(script.Requests[0].Name, "");
    EXPECT_EQ(script.Requests[0].Label, "Password:");
}

TEST_F(PasswordTest, CancelRaisesTheWrongPasswordErrorAndLeavesNothingOpen) {
    // The nullopt entry cancels the prompt, which ends the loop with the error of the last refused
    // password.
    PasswordScript script({"bad", std::nullopt});
    auto database = Component("Main", File("p.zod"), nullptr, &script);
    EXPECT_EQ(NativeErrorOf([&] { database->Open(); }), kErrIncorrectPassword);
    EXPECT_TRUE(script.Exhausted());
    EXPECT_FALSE(database->GetConnected());
    // Back to the two objects that exist without an open file, so the failed open has released its
    // storage object.
    EXPECT_EQ(DatabaseDataList().Count(), 2u);
}

TEST_F(PasswordTest, SilentModeWithoutHandlerRaisesAtOnce) {
    // The script has no answers, and the empty request list below shows that silent mode never
    // reached the prompt.
    PasswordScript script({});
    auto database = Component("Main", File("p.zod"), nullptr, &script);
    database->SilentMode = true;
    EXPECT_EQ(NativeErrorOf([&] { database->Open(); }), kErrIncorrectPassword);
    EXPECT_TRUE(script.Requests.empty());
}

TEST_F(PasswordTest, HandlerReplacesThePrompt) {
    PasswordScript script({});
    auto database = Component("Main", File("p.zod"), nullptr, &script);
    int calls = 0;
    // The flag arrives as false on each call, so a handler has to set it to true to get another
    // attempt. Here the first call supplies "still wrong" and the second "secret".
    database->OnPassword = [&calls](TZODDatabase& sender, bool& continueConnect) {
        EXPECT_FALSE(continueConnect);
        ++calls;
        sender.Password = calls < 2 ? "still wrong" : "secret";
        continueConnect = true;
    };
    database->Open();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(script.Requests.empty());

    auto refused = Component("Other", File("p.zod"));
    // This handler leaves the flag false, which counts as giving up, so the open fails with the
    // password error.
    refused->OnPassword = [](TZODDatabase&, bool&) {};
    database->Close();
    EXPECT_EQ(NativeErrorOf([&] { refused->Open(); }), kErrIncorrectPassword);
}

TEST_F(PasswordTest, FurtherConnectionWithAnotherPasswordIsRefused) {
    auto first = Component("First", File("p.zod"));
    first->Password = "secret";
    first->Open();
    auto second = Component("Second", File("p.zod"));
    second->Password = "other";
    second->SilentMode = true;
    // The file is already open, so a mismatch gives kErrPasswordInvalid and not the
    // kErrIncorrectPassword of a first connection.
    EXPECT_EQ(NativeErrorOf([&] { second->Open(); }), kErrPasswordInvalid);
    EXPECT_FALSE(second->GetConnected());
    // The refused connection must not disturb the one already there, so the first component is
    // used once more.
    EXPECT_TRUE(first->TableExists("nothing") == false);
    second->Password = "secret";
    second->Open();
    EXPECT_EQ(second->LocalSession()->DatabaseData, first->LocalSession()->DatabaseData);
}

// ---- Files held by the process.

TEST_F(ConnectTest, CreatingAFileTheProcessHoldsIsRefused) {
    CreateFile(File("a.zod"));
    auto open = Component("Main", File("a.zod"));
    open->Open();
    auto creator = Component("Creator", File("a.zod"));
    // A different component is stopped by the engine with a native error. The connected
    // component's own attempt, further down, is stopped earlier by the component's check for an
    // open database.
    EXPECT_EQ(NativeErrorOf([&] { creator->CreateDatabase(); }), kErrDatabaseAlreadyOpen);
    EXPECT_FALSE(creator->GetConnected());
    EXPECT_TRUE(open->GetConnected());
    EXPECT_FALSE(open->TableExists("x"));
    EXPECT_EQ(ComponentErrorOf([&] { open->CreateDatabase(); }),
              "Cannot perform this operation on an open database");
}

TEST_F(ConnectTest, TwoComponentsOfOneProcessShareOneStorageObject) {
    CreateFile(File("a.zod"));
    auto first = Component("First", File("a.zod"));
    auto second = Component("Second", File("a.zod"));
    first->Open();
    second->Open();
    EXPECT_EQ(first->LocalSession()->DatabaseData, second->LocalSession()->DatabaseData);
    EXPECT_EQ(DatabaseDataList().Count(), 3u);
    // The shared object outlives the first close because the second component still uses it. The
    // count drops from 3 to 2 only with the last close.
    first->Close();
    EXPECT_EQ(DatabaseDataList().Count(), 3u);
    EXPECT_FALSE(second->TableExists("x"));
    second->Close();
    EXPECT_EQ(DatabaseDataList().Count(), 2u);
}

TEST_F(ConnectTest, MultiUserAndSingleUserDoNotMixInOneStorageObject) {
    CreateFile(File("a.zod"));
    TZODLocalSession multi;
    multi.DatabaseName = "Multi";
    multi.DatabaseFileName = File("a.zod");
    multi.SessionName = "Default";
    multi.MultiUser = true;
    multi.SetConnected(true);
    // MultiUser is not set on this session, so its mode conflicts with that of the object the
    // first session has open.
    TZODLocalSession single;
    single.DatabaseName = "Single";
    single.DatabaseFileName = File("a.zod");
    single.SessionName = "Default";
    EXPECT_EQ(NativeErrorOf([&] { single.SetConnected(true); }), 20235);
    EXPECT_FALSE(single.GetConnected());
    // A failed connect must not leave the session holding a registration.
    EXPECT_EQ(single.SessionID, TZODBaseSession::kUnregistered);
    multi.SetConnected(false);
}

TEST_F(ConnectTest, MultiUserConnectionsOfTwoSessionsGetTwoObjectsAndSlots) {
    CreateFile(File("a.zod"));
    // Declared outside the block so that it outlives the component attached to it. The separate
    // session is also what allows two components to be called Main, since duplicate names are
    // refused within one session.
    TZODSession other;
    other.SetSessionName("Second");
    {
        auto first = Component("Main", File("a.zod"));
        auto second = Component("Main", File("a.zod"), &other);
        first->MultiUser = second->MultiUser = true;
        first->Open();
        second->Open();
        EXPECT_NE(first->LocalSession()->DatabaseData, second->LocalSession()->DatabaseData);
        EXPECT_NE(first->LocalSession()->SessionID, second->LocalSession()->SessionID);
        // The two objects that are there without a file, plus one for each of the two connections.
        EXPECT_EQ(DatabaseDataList().Count(), 4u);
    }
}

TEST_F(ConnectTest, ExclusiveConnectionStillSharesWithinTheProcess) {
    CreateFile(File("a.zod"));
    auto first = Component("First", File("a.zod"));
    first->Exclusive = true;
    first->Open();
    auto second = Component("Second", File("a.zod"));
    second->Open();
    // Exclusive does not keep out a second component of the same process, which joins the same
    // storage object.
    EXPECT_EQ(first->LocalSession()->DatabaseData, second->LocalSession()->DatabaseData);
}

TEST_F(ConnectTest, ReadOnlyRequestIsReported) {
    CreateFile(File("a.zod"));
    auto database = Component("Main", File("a.zod"));
    database->ReadOnly = true;
    database->Open();
    EXPECT_TRUE(database->ReadOnly);
    // The request has to reach the storage object too, not just the component's property.
    EXPECT_TRUE(database->LocalSession()->DatabaseData->ReadOnly);
}

// ---- Transactions.

TEST_F(ConnectTest, TransactionCallsAreChecked) {
    CreateFile(File("a.zod"));
    auto database = Component("Main", File("a.zod"));
    EXPECT_FALSE(database->InTransaction());
    EXPECT_EQ(ComponentErrorOf([&] { database->StartTransaction(); }),
              "Cannot perform this operation on a closed database");
    EXPECT_EQ(ComponentErrorOf([&] { database->Commit(true); }),
              "Cannot perform this operation on a closed database");
    database->Open();
    // With the database open but no transaction running, the error comes from the engine as a
    // native code. On the closed database above, the component refused the call itself.
    EXPECT_EQ(NativeErrorOf([&] { database->Commit(false); }), kErrNotInTransaction);
    EXPECT_EQ(NativeErrorOf([&] { database->Rollback(); }), kErrNotInTransaction);
    database->StartTransaction();
    EXPECT_TRUE(database->InTransaction());
    EXPECT_EQ(ComponentErrorOf([&] { database->StartTransaction(); }), "Database is already within a transaction");
    database->Commit(true);
    EXPECT_FALSE(database->InTransaction());
    database->StartTransaction();
    database->Rollback();
    EXPECT_FALSE(database->InTransaction());
    // Left without commit or rollback, so that Close has to end the transaction.
    database->StartTransaction();
    database->Close();
    EXPECT_FALSE(database->InTransaction());
}

// ---- Table lists.

TEST_F(ConnectTest, TablesListConnectsOnlyForTheCall) {
    CreateFile(File("a.zod"));
    auto database = Component("Main", File("a.zod"));
    TZODStringList list;
    database->GetTablesList(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(database->GetConnected());
    // Unlike GetTablesList, which disconnects again when it made the connection itself,
    // TableExists leaves the component connected.
    EXPECT_FALSE(database->TableExists("x"));
    EXPECT_TRUE(database->GetConnected());
}

TEST_F(ConnectTest, TablesListOfAFileThatCannotBeOpenedRaises) {
    {
        // The block closes the stream, so all 8192 bytes are written before the component tries to
        // open the file.
        std::ofstream junk(File("junk.zod"), std::ios::binary);
        junk << std::string(8192, 'x');
    }
    auto database = Component("Main", File("junk.zod"));
    database->SilentMode = true;
    TZODStringList list;
    // The file exists, so the component's own check passes and the failure comes from the engine
    // on reading the content. The missing file below is caught by that check instead.
    EXPECT_NE(NativeErrorOf([&] { database->GetTablesList(list); }), 0);
    EXPECT_FALSE(database->GetConnected());
    auto missing = Component("Missing", File("missing.zod"));
    EXPECT_EQ(ComponentErrorOf([&] { missing->GetTablesList(list); }),
              "Database file '" + File("missing.zod") + "' does not exist");
}

// ---- The engine session alone.

TEST_F(ConnectTest, EngineSessionOnTheProcessDatabases) {
    TZODLocalSession session;
    // This name needs no file: the session is attached to the list's own memory database.
    // Disconnecting clears the session's pointer but leaves that object in the list, so the count
    // stays at 2.
    session.DatabaseName = "MEMORY";
    session.SetConnected(true);
    EXPECT_EQ(session.DatabaseData, &DatabaseDataList().Memory());
    EXPECT_FALSE(session.GetRecoveryMode());
    EXPECT_EQ(NativeErrorOf([&] { session.Commit(false); }), kErrNotInTransaction);
    session.SetConnected(false);
    EXPECT_EQ(session.DatabaseData, nullptr);
    EXPECT_EQ(DatabaseDataList().Count(), 2u);
}

TEST_F(ConnectTest, SessionListFindsSessionsByName) {
    EXPECT_EQ(Sessions().FindSession(""), &Sessions().DefaultSession());
    EXPECT_EQ(Sessions().FindSession("default"), &Sessions().DefaultSession());
    // FindSession answers an unknown name with null, while GetSession raises an error for it.
    EXPECT_EQ(Sessions().FindSession("none"), nullptr);
    EXPECT_EQ(NativeErrorOf([] { Sessions().GetSession("none"); }), kErrInvalidSessionName);
    TZODSession other;
    EXPECT_EQ(ComponentErrorOf([&] { other.SetSessionName("DEFAULT"); }), "Duplicate session name 'DEFAULT'");
}

} // namespace
} // namespace database_test
} // namespace zod::testing

namespace zod::testing {
namespace database_test {
namespace {

// Database files in memory behind a file system that fails on demand.
class FaultyFilesTest : public AccessTest {
protected:
    // The switch is made before a test creates its file, so that creating, opening and reading all
    // go through faulty_.
    void SetUp() override { DatabaseDataList().SetFileSystem(&faulty_); }
    void TearDown() override {
        // The list holds a pointer to a member of this fixture, so it has to be taken back before
        // the members are destroyed.
        DatabaseDataList().SetFileSystem(nullptr);
        AccessTest::TearDown();
    }

    platform::MemoryFileSystem memory_;
    // Built on memory_ and therefore declared after it: members are constructed in this order and
    // destroyed in reverse.
    platform::FaultInjectingFileSystem faulty_{memory_};
};

TEST_F(FaultyFilesTest, FailureWhileListingTablesIsRaised) {
    CreateFile("mem.zod");
    auto database = Component("Main", "mem.zod");
    database->Open();
    {
        ComponentSQL sql(*database);
        sql.Run("CREATE TABLE filers(id INTEGER)");
    }
    // Closed so that GetTablesList has to connect by itself and meets the fault while doing so.
    database->Close();
    // The listing's own connect fails on a read of the file: the error
    // reaches the caller instead of an empty list.
    TZODStringList list;
    faulty_.FailCall(platform::FileCall::Read, 1, EIO, 1000);
    EXPECT_THROW(database->GetTablesList(list), std::exception);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(database->GetConnected());
    faulty_.ClearFaults();
    // The same component is used again, which shows that the failed listing left nothing behind
    // that would block a later connect.
    database->GetTablesList(list);
    EXPECT_EQ(list, (TZODStringList{"filers"}));
}

} // namespace
} // namespace database_test
} // namespace zod::testing
