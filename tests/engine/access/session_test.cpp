// Sessions and the database components inside them: shared engine
// sessions, data sets opening databases through their session (temporary
// components, RefCount, KeepConnection), activation, automatic session
// names, deleting files, and the repair question at connect.
#include "tests/engine/access/access_fixture.h"

#include "platform/base/component.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/ui/scripted_dialogs.h"

#include <cerrno>

#include <filesystem>
#include <fstream>

namespace zod::testing {
namespace session_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::ScriptedDialogs;

class SessionTest : public AccessTest {
protected:
    // These tests count the default session's components, so they start
    // without the temporary ones that data sets of other suites left there
    // (kept for KeepConnections).
    void SetUp() override {
        TZODSession& session = Sessions().DefaultSession();
        const std::vector<TZODDatabase*> databases = session.Databases();
        for (TZODDatabase* database : databases)
            if (database->GetTemporary()) session.FreeTemporary(*database);
    }
};

// ---- Shared engine sessions.

TEST_F(SessionTest, HandleSharedComponentsShareOneEngineSessionAndOutliveEachOther) {
    CreateFile(File("a.zod"));
    auto first = Component("Main", File("a.zod"));
    first->HandleShared = true;
    auto second = std::make_unique<TZODDatabase>();
    second->HandleShared = true;
    second->SetDatabaseName("MAIN"); // same name, other case: allowed when both share
    first->Open();
    second->Open();
    EXPECT_EQ(first->LocalSession(), second->LocalSession());
    EXPECT_FALSE(first->GetSessionShared());
    EXPECT_TRUE(second->GetSessionShared());
    // The component that made the engine session goes first; the other
    // keeps working on it.
    first->Close();
    ASSERT_TRUE(second->GetConnected());
    EXPECT_FALSE(second->TableExists("nothing"));
    second->Close();
    EXPECT_FALSE(second->GetSessionShared());
}

TEST_F(SessionTest, DatabaseNamesInASession) {
    auto first = Component("Main", File("a.zod"));
    auto second = std::make_unique<TZODDatabase>();
    EXPECT_EQ(ComponentErrorOf([&] { second->SetDatabaseName("main"); }), "Duplicate database name 'main'");
    second->HandleShared = true;
    EXPECT_EQ(ComponentErrorOf([&] { second->SetDatabaseName("main"); }), "Duplicate database name 'main'")
        << "both components must share";
    first->HandleShared = true;
    second->SetDatabaseName("main");

    // Joining a session that has the name clears the joining component's.
    TZODSession other;
    other.SetSessionName("Other");
    auto there = Component("Work", File("b.zod"), &other);
    auto here = Component("Work", File("b.zod"));
    EXPECT_EQ(ComponentErrorOf([&] { here->SetSessionName("Other"); }), "Duplicate database name 'Work'");
    EXPECT_EQ(here->GetDatabaseName(), "");
}

// ---- Data sets opening databases through the session.

TEST_F(SessionTest, OpenDatabaseCountsTheDataSetsOfAComponent) {
    CreateFile(File("a.zod"));
    auto database = Component("Main", File("a.zod"));
    TZODSession& session = Sessions().DefaultSession();
    EXPECT_EQ(&session.OpenDatabase("main"), database.get());
    EXPECT_EQ(&session.OpenDatabase("MAIN"), database.get());
    EXPECT_TRUE(database->GetConnected());
    EXPECT_EQ(database->GetRefCount(), 2);
    session.CloseDatabase(*database);
    session.CloseDatabase(*database);
    session.CloseDatabase(*database); // not below 0
    EXPECT_EQ(database->GetRefCount(), 0);
    EXPECT_TRUE(database->GetConnected()) << "KeepConnection holds the connection";

    session.OpenDatabase("Main");
    database->SetKeepConnection(false);
    EXPECT_TRUE(database->GetConnected()) << "a data set still uses it";
    session.CloseDatabase(*database);
    EXPECT_FALSE(database->GetConnected());

    database->SetKeepConnection(true);
    database->Open();
    database->SetKeepConnection(false);
    EXPECT_FALSE(database->GetConnected()) << "no data set uses it";
}

TEST_F(SessionTest, UnknownNameMakesATemporaryComponent) {
    TZODSession session;
    session.SetSessionName("Scratch");
    session.KeepConnections = false;
    TZODDatabase& memory = session.OpenDatabase("MEMORY");
    EXPECT_TRUE(memory.GetTemporary());
    EXPECT_TRUE(memory.SilentMode);
    EXPECT_FALSE(memory.KeepConnection);
    EXPECT_TRUE(memory.GetConnected());
    EXPECT_EQ(session.FindDatabase(""), &memory) << "a temporary component matches an empty name";
    EXPECT_EQ(&session.OpenDatabase("memory"), &memory);
    session.CloseDatabase(memory);
    ASSERT_EQ(session.Databases().size(), 1u);
    session.CloseDatabase(memory);
    EXPECT_TRUE(session.Databases().empty()) << "freed when its last data set closed";

    // A temporary component for a file names the file by the database name;
    // one that cannot connect is freed at once.
    CreateFile(File("a.zod"));
    TZODDatabase& file = session.OpenDatabase(File("a.zod"));
    EXPECT_TRUE(file.GetConnected());
    session.CloseDatabase(file);
    EXPECT_NE(NativeErrorOf([&] { session.OpenDatabase(File("missing.zod")); }), 0);
    EXPECT_TRUE(session.Databases().empty());
}

TEST_F(SessionTest, TemporaryComponentWithoutDataSetsGivesWayToANamedOne) {
    TZODDatabase& temporary = Sessions().DefaultSession().OpenDatabase("MEMORY");
    Sessions().DefaultSession().CloseDatabase(temporary); // kept: KeepConnections
    ASSERT_EQ(Sessions().DefaultSession().FindDatabase("MEMORY"), &temporary);
    auto named = Component("MEMORY", "");
    EXPECT_EQ(Sessions().DefaultSession().FindDatabase("MEMORY"), named.get());
    EXPECT_EQ(Sessions().DefaultSession().Databases().size(), 1u);
}

TEST_F(SessionTest, FindDatabasePrefersTheSharingComponentOfTheOwner) {
    platform::TComponent form;
    auto plain = Component("Main", File("a.zod"));
    plain->HandleShared = true;
    auto ofForm = std::make_unique<TZODDatabase>(&form);
    ofForm->HandleShared = true;
    ofForm->SetDatabaseName("Main");
    TZODSession& session = Sessions().DefaultSession();
    EXPECT_EQ(session.FindDatabase("main"), plain.get());
    EXPECT_EQ(session.FindDatabase("main", &form), ofForm.get());
    platform::TComponent otherForm;
    EXPECT_EQ(session.FindDatabase("main", &otherForm), plain.get());
}

// ---- Activation and destruction.

TEST_F(SessionTest, ActivationAndSwitchingOff) {
    TZODSession session;
    int startups = 0;
    session.OnStartup = [&](TZODSession&) { ++startups; };
    EXPECT_EQ(ComponentErrorOf([&] { session.SetActive(true); }), "Session name missing");
    session.SetSessionName("Work");
    session.SetActive(true);
    EXPECT_EQ(startups, 2);
    EXPECT_TRUE(Sessions().DefaultSession().GetActive());
    EXPECT_EQ(ComponentErrorOf([&] { session.SetSessionName("Other"); }),
              "Cannot perform this operation on an active session");

    CreateFile(File("a.zod"));
    auto database = Component("Main", File("a.zod"), &session);
    database->Open();
    TZODDatabase& temporary = session.OpenDatabase("TEMP");
    EXPECT_TRUE(temporary.GetConnected());
    session.SetActive(false);
    EXPECT_FALSE(database->GetConnected());
    EXPECT_EQ(session.Databases().size(), 1u) << "the temporary component is freed";
    database->Open(); // activates the session again
    EXPECT_TRUE(session.GetActive());
}

TEST_F(SessionTest, ComponentsOfADestroyedSessionFallBackToTheDefaultSession) {
    CreateFile(File("a.zod"));
    auto session = std::make_unique<TZODSession>();
    session->SetSessionName("Doomed");
    auto database = Component("Main", File("a.zod"), session.get());
    database->Open();
    session.reset();
    EXPECT_FALSE(database->GetConnected());
    EXPECT_EQ(database->GetSessionName(), "");
    EXPECT_EQ(&database->Session(), &Sessions().DefaultSession());
    EXPECT_EQ(Sessions().FindSession("Doomed"), nullptr);
    database->Open();
    EXPECT_TRUE(database->GetConnected());
}

// ---- Automatic session names.

// The number in an automatic name "X_n".
int AutoNumber(const TZODSession& session) {
    const std::string& name = session.GetSessionName();
    return std::stoi(name.substr(name.rfind('_') + 1));
}

TEST_F(SessionTest, AutomaticSessionNamesTakeTheLowestFreeNumber) {
    platform::TComponent formA, formB, formC;
    TZODSession a(&formA), b(&formB), c(&formC);
    a.SetName("A");
    b.SetName("B");
    c.SetName("C");
    a.SetAutoSessionName(true);
    b.SetAutoSessionName(true);
    const int first = AutoNumber(a);
    EXPECT_EQ(a.GetSessionName(), "A_" + std::to_string(first));
    EXPECT_EQ(b.GetSessionName(), "B_" + std::to_string(first + 1));
    a.SetAutoSessionName(false);
    c.SetAutoSessionName(true);
    EXPECT_EQ(c.GetSessionName(), "C_" + std::to_string(first)) << "A's number was freed";
    c.SetName("Renamed");
    EXPECT_EQ(c.GetSessionName(), "Renamed_" + std::to_string(first));
    EXPECT_EQ(ComponentErrorOf([&] { c.SetSessionName("x"); }),
              "Cannot modify SessionName while AutoSessionName is enabled");
    c.SetAutoSessionName(false);
    b.SetAutoSessionName(false);

    // A session destroyed with the option on keeps its number taken.
    int kept = 0;
    {
        platform::TComponent form;
        TZODSession doomed(&form);
        doomed.SetName("D");
        doomed.SetAutoSessionName(true);
        kept = AutoNumber(doomed);
    }
    a.SetAutoSessionName(true);
    EXPECT_NE(AutoNumber(a), kept);
    a.SetAutoSessionName(false);
}

TEST_F(SessionTest, AutomaticSessionNameRulesOnOneOwner) {
    platform::TComponent form;
    auto database = std::make_unique<TZODDatabase>(&form);
    database->SetDatabaseName("OnForm");
    TZODSession first(&form);
    first.SetName("S");
    {
        TZODSession second(&form);
        EXPECT_EQ(ComponentErrorOf([&] { first.SetAutoSessionName(true); }),
                  "Cannot enable AutoSessionName property with more than one session on a form or data-module");
    }
    first.SetAutoSessionName(true);
    EXPECT_EQ(&database->Session(), &first) << "the owner's database component takes the session";
    EXPECT_EQ(database->GetSessionName(), first.GetSessionName());
    auto later = std::make_unique<TZODDatabase>(&form);
    EXPECT_EQ(&later->Session(), &first);
    EXPECT_EQ(ComponentErrorOf([&] { TZODSession third(&form); }),
              "Cannot add a session to the form or data-module while session '" + first.GetSessionName() +
                  "' has AutoSessionName enabled");
    first.SetAutoSessionName(false);
    later.reset();
    database.reset();
}

// ---- Deleting files.

TEST_F(SessionTest, DeleteDatabase) {
    CreateFile(File("a.zod"));
    auto database = Component("Main", File("a.zod"));
    database->Open();
    EXPECT_EQ(ComponentErrorOf([&] { database->DeleteDatabase(); }),
              "Cannot perform this operation on an open database");
    database->Close();
    database->DeleteDatabase();
    EXPECT_FALSE(std::filesystem::exists(File("a.zod")));
    database->DeleteDatabase(); // a missing file is no error
}

// ---- The repair question at connect.

// Patches the header of a database file: the State byte (2 = closed
// correctly) and the format version.
void PatchHeader(const std::string& file, uint8_t state, double version) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const size_t at = bytes.find("ROV0UZIZEVEZURIZ");
    ASSERT_NE(at, std::string::npos);
    stream.seekp(static_cast<std::streamoff>(at + 42));
    stream.put(static_cast<char>(state));
    char raw[8];
    std::memcpy(raw, &version, 8); // little-endian machine, as the file
    stream.seekp(static_cast<std::streamoff>(at + 18));
    stream.write(raw, 8);
}

std::string FileText(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

constexpr char kRepairQuestion[] = "Database file was not correctly closed last time. Do you want to repair it?";

TEST_F(SessionTest, FileNotClosedCorrectlyAsksWhetherToRepair) {
    CreateFile(File("a.zod"));
    PatchHeader(File("a.zod"), 1, 6.2);
    ScriptedDialogs dialogs;
    auto database = Component("Main", File("a.zod"), nullptr, &dialogs);

    // The handler answers no: the file connects unrepaired.
    int asked = 0;
    database->OnNeedRepair = [&](TZODDatabase&, bool& doRepair) {
        ++asked;
        EXPECT_FALSE(doRepair);
    };
    database->Open();
    EXPECT_EQ(asked, 1);
    database->Close();

    // Without a handler the user is asked; No connects.
    database->OnNeedRepair = nullptr;
    {
        dialogs.ExpectMessageBox(kRepairQuestion, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                 DialogResult::No);
        database->Open();
        dialogs.Verify();
        database->Close();
    }

    // Silent mode asks nothing.
    database->SilentMode = true;
    database->Open();
    database->Close();
    database->SilentMode = false;

    // Yes runs the repair; a repair that fails (no file can be opened once
    // the user agreed) leaves the component disconnected with error 20238
    // and the file as it was.
    {
        platform::OsFileSystem os;
        platform::FaultInjectingFileSystem faults(os);
        DatabaseDataList().SetFileSystem(&faults);
        database->OnNeedRepair = [&](TZODDatabase&, bool& doRepair) {
            doRepair = true;
            faults.FailCall(platform::FileCall::Open, 1, EIO, 1000);
        };
        const std::string before = FileText(File("a.zod"));
        EXPECT_EQ(NativeErrorOf([&] { database->Open(); }), kErrCannotConvertDatabase);
        DatabaseDataList().SetFileSystem(nullptr);
        EXPECT_FALSE(database->GetConnected());
        EXPECT_FALSE(database->GetInRepair());
        EXPECT_EQ(FileText(File("a.zod")), before);
        EXPECT_FALSE(std::filesystem::exists(File("a.zod.tmp")));
        database->OnNeedRepair = nullptr;
    }

    // Yes runs the repair under the wait window; the repaired file connects
    // and was closed correctly: the next connect asks nothing.
    {
        dialogs.ExpectMessageBox(kRepairQuestion, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                 DialogResult::Yes);
        database->Open();
        EXPECT_TRUE(database->GetConnected());
        EXPECT_FALSE(database->GetInRepair());
        ASSERT_FALSE(dialogs.WaitTexts().empty());
        EXPECT_EQ(dialogs.WaitTexts().front(), "Repairing Database...");
        EXPECT_FALSE(dialogs.WaitShown());
        dialogs.Verify();
        database->Close();
    }
    EXPECT_FALSE(std::filesystem::exists(File("a.zod.tmp")));
    database->OnNeedRepair = [](TZODDatabase&, bool&) { ADD_FAILURE() << "the repaired file was closed correctly"; };
    database->Open();
    database->Close();
}

TEST_F(SessionTest, OldFormatIsConvertedAfterAMessage) {
    CreateFile(File("a.zod"));
    PatchHeader(File("a.zod"), 2, 2.90);
    ScriptedDialogs dialogs;
    auto database = Component("Main", File("a.zod"), nullptr, &dialogs);
    database->OnNeedRepair = [](TZODDatabase&, bool&) { ADD_FAILURE() << "an old format is not a question"; };
    dialogs.ExpectMessageBox("Database file you are opening is of old format. It will be converted to the current "
                             "Korvane Database format now. It is recommended to make a backup of the database "
                             "before continuing.",
                             "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    // The conversion copies the file into the current format; it connects,
    // and the next connect shows nothing.
    database->Open();
    EXPECT_TRUE(database->GetConnected());
    dialogs.Verify();
    database->Close();
    database->Open();
    database->Close();
    dialogs.Verify();
}

} // namespace
} // namespace session_test
} // namespace zod::testing
