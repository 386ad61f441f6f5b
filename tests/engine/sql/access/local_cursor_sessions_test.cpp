// Two users of one record of a multi-user database file, through local
// cursors: two database components of two sessions of this process (each
// with a storage object and page cache of its own), and two processes. The
// second user finds the record locked while the first edits it, and sees
// the first user's change or deletion as the result codes of its own edit,
// post and delete, with its buffer left as the codes promise. Lock retries
// sleep on a manual clock (in a child: a clock that yields instead).
#include "tests/engine/access/access_fixture.h"
#include "tests/engine/sql/access/local_cursor_test_support.h"
#include "tests/engine/storage/disk/process_runner.h"

namespace zod::testing {
namespace {

class LocalCursorSessions : public AccessTest {
protected:
    void SetUp() override {
        DatabaseDataList().SetClock(&clock_);
        file_ = File("shared.zod");
        CreateFile(file_);
        // Table T (K, S) with records 1 "a" and 2 "b".
        auto creator = Connect("Creator", nullptr);
        TZODLocalSession& session = *creator->LocalSession();
        MakeTable(*session.DatabaseData, session, "T", {{"K", adtInteger}, {"S", adtString, 5}});
        TZODLocalCursor cursor(*session.DatabaseData, session, "T");
        cursor.OpenTable(nullptr, nullptr, nullptr);
        EXPECT_EQ(Insert(cursor, {Int(1), Str("a")}), crOK);
        EXPECT_EQ(Insert(cursor, {Int(2), Str("b")}), crOK);
        cursor.CloseTable();
        creator->Close();
    }
    void TearDown() override {
        cursors_.clear();
        components_.clear();
        DatabaseDataList().SetClock(nullptr);
        AccessTest::TearDown();
    }

    // A connected multi-user component of `session` (the default one when
    // nullptr) on the shared file.
    TZODDatabase* Connect(const std::string& name, TZODSession* session) {
        auto database = Component(name, file_, session);
        database->MultiUser = true;
        database->Open();
        components_.push_back(std::move(database));
        return components_.back().get();
    }
    // An open cursor on T of the component's engine session.
    TZODLocalCursor& Cursor(TZODDatabase& database) {
        TZODLocalSession& session = *database.LocalSession();
        cursors_.push_back(std::make_unique<TZODLocalCursor>(*session.DatabaseData, session, "T"));
        cursors_.back()->OpenTable(nullptr, nullptr, nullptr);
        return *cursors_.back();
    }

    platform::ManualClock clock_;
    std::string file_;
    TZODSession second_;
    std::vector<std::unique_ptr<TZODDatabase>> components_;
    std::vector<std::unique_ptr<TZODLocalCursor>> cursors_;
};

TEST_F(LocalCursorSessions, TheSecondSessionWaitsForTheRecordLockThenGivesUp) {
    second_.SetSessionName("Second");
    TZODLocalCursor& first = Cursor(*Connect("Main", nullptr));
    TZODLocalCursor& second = Cursor(*Connect("Main", &second_));
    ASSERT_NE(first.DatabaseData, second.DatabaseData);
    ASSERT_TRUE(Seek(first, 1));
    ASSERT_TRUE(Seek(second, 1));
    first.EditRecord();
    ASSERT_EQ(first.ErrorCode, crOK);
    EXPECT_TRUE(second.IsRecordLocked());
    const uint64_t before = clock_.ElapsedMilliseconds();
    second.EditRecord();
    EXPECT_EQ(second.ErrorCode, crRecordLocked);
    EXPECT_GE(clock_.ElapsedMilliseconds() - before, 1400u);
    // The other record is free.
    ASSERT_TRUE(Seek(second, 2));
    EXPECT_EQ(Update(second, {Int(2), Str("s")}), crOK);
    // The first posts; then the second may change the record.
    std::memcpy(first.OldRecordBuffer, first.RecordBuffer, static_cast<size_t>(first.RecordBufferSize));
    SetValues(first, {Int(1), Str("f")});
    first.PostRecord(false);
    ASSERT_EQ(first.ErrorCode, crOK);
    ASSERT_TRUE(Seek(second, 1));
    EXPECT_EQ(Text(second, 1), "f");
    EXPECT_EQ(Update(second, {Int(1), Str("g")}), crOK);
    EXPECT_EQ(Column(first, 1), (std::vector<std::string>{"g", "s"}));
}

TEST_F(LocalCursorSessions, AChangeOrDeletionByTheOtherSessionIsReportedAsTheCodesSay) {
    second_.SetSessionName("Second");
    TZODLocalCursor& first = Cursor(*Connect("Main", nullptr));
    TZODLocalCursor& second = Cursor(*Connect("Main", &second_));
    ASSERT_TRUE(Seek(first, 1));
    ASSERT_TRUE(Seek(second, 1));
    ASSERT_EQ(Update(first, {Int(1), Str("x")}), crOK);
    // Changed since it was shown: editing refuses, the shown values stay.
    second.EditRecord();
    EXPECT_EQ(second.ErrorCode, crUpdateModified);
    EXPECT_EQ(Text(second, 1), "a");
    EXPECT_FALSE(first.IsRecordLocked());
    // While the second edits record 2 the first cannot delete it.
    ASSERT_TRUE(Seek(second, 2));
    ASSERT_TRUE(Seek(first, 2));
    second.EditRecord();
    ASSERT_EQ(second.ErrorCode, crOK);
    first.DeleteRecord();
    EXPECT_EQ(first.ErrorCode, crRecordLocked);
    second.CancelRecord(false);
    // Deleted since it was shown: editing and deleting refuse, the shown
    // values stay.
    ASSERT_TRUE(Seek(second, 2));
    first.DeleteRecord();
    ASSERT_EQ(first.ErrorCode, crOK);
    second.EditRecord();
    EXPECT_EQ(second.ErrorCode, crUpdateDeleted);
    EXPECT_EQ(Text(second, 1), "b");
    second.DeleteRecord();
    EXPECT_EQ(second.ErrorCode, crDeleteDeleted);
    EXPECT_EQ(Column(second, 1), (std::vector<std::string>{"x"}));
}

TEST_F(LocalCursorSessions, AnExclusiveCursorOfAnotherConnectionKeepsTheTableFromOpening) {
    second_.SetSessionName("Second");
    TZODDatabase& first = *Connect("Main", nullptr);
    TZODDatabase& second = *Connect("Main", &second_);
    TZODLocalSession& session = *first.LocalSession();
    TZODLocalCursor exclusive(*second.LocalSession()->DatabaseData, *second.LocalSession(), "T");
    exclusive.Exclusive = true;
    exclusive.OpenTable(nullptr, nullptr, nullptr);
    const struct {
        bool Exclusive;
        int32_t Code;
    } cases[] = {{false, 20209}, {true, 20208}};
    for (const auto& c : cases) {
        TZODLocalCursor cursor(*session.DatabaseData, session, "T");
        cursor.Exclusive = c.Exclusive;
        const uint64_t before = clock_.ElapsedMilliseconds();
        EXPECT_EQ(CursorErrorOf([&] { cursor.OpenTable(nullptr, nullptr, nullptr); }), c.Code);
        EXPECT_FALSE(cursor.Opened);
        // 50 attempts, each pause between half the delay and the delay.
        const uint64_t waited = clock_.ElapsedMilliseconds() - before;
        EXPECT_GE(waited, 49u * 50u);
        EXPECT_LE(waited, 49u * 100u);
    }
    exclusive.CloseTable();
    EXPECT_EQ(Column(Cursor(first), 0), (std::vector<std::string>{"1", "2"}));
}

// ---- Two processes

class LocalCursorProcesses : public LocalCursorSessions {};

TEST_F(LocalCursorProcesses, ARecordEditedInOneProcessIsLockedForTheOther) {
    StartGate gate;
    const std::string file = file_;
    ForkedChild child([&](const std::function<void(const std::string&)>& report) {
        gate.WaitInChild();
        YieldingClock clock;
        DatabaseDataList().SetClock(&clock);
        TZODDatabase database;
        database.SetDatabaseName("Child");
        database.SetDatabaseFileName(file);
        database.MultiUser = true;
        database.Open();
        TZODLocalSession& session = *database.LocalSession();
        TZODLocalCursor cursor(*session.DatabaseData, session, "T");
        cursor.OpenTable(nullptr, nullptr, nullptr);
        if (!Seek(cursor, 1)) return 1;
        const bool locked = cursor.IsRecordLocked();
        cursor.EditRecord();
        report("locked=" + std::to_string(locked) + " edit=" + std::to_string(cursor.ErrorCode));
        cursor.CloseTable();
        database.Close();
        return 0;
    });
    ASSERT_TRUE(child.Started());
    TZODLocalCursor& mine = Cursor(*Connect("Main", nullptr));
    ASSERT_TRUE(Seek(mine, 1));
    mine.EditRecord();
    ASSERT_EQ(mine.ErrorCode, crOK);
    gate.Open();
    const ChildEnd end = child.Wait();
    EXPECT_EQ(end.ExitCode, 0) << end.Report;
    EXPECT_EQ(end.Report, "locked=1 edit=-12");
    mine.CancelRecord(false);
}

TEST_F(LocalCursorProcesses, AChangeAndADeletionInAnotherProcessAreSeen) {
    StartGate gate;
    const std::string file = file_;
    ForkedChild child([&](const std::function<void(const std::string&)>& report) {
        gate.WaitInChild();
        YieldingClock clock;
        DatabaseDataList().SetClock(&clock);
        TZODDatabase database;
        database.SetDatabaseName("Child");
        database.SetDatabaseFileName(file);
        database.MultiUser = true;
        database.Open();
        TZODLocalSession& session = *database.LocalSession();
        TZODLocalCursor cursor(*session.DatabaseData, session, "T");
        cursor.OpenTable(nullptr, nullptr, nullptr);
        if (!Seek(cursor, 1)) return 1;
        const int32_t update = Update(cursor, {Int(1), Str("c")});
        if (!Seek(cursor, 2)) return 2;
        cursor.DeleteRecord();
        report("update=" + std::to_string(update) + " delete=" + std::to_string(cursor.ErrorCode));
        cursor.CloseTable();
        database.Close();
        return 0;
    });
    ASSERT_TRUE(child.Started());
    TZODLocalCursor& mine = Cursor(*Connect("Main", nullptr));
    // Both records as shown before the other process changes them.
    ASSERT_TRUE(Seek(mine, 1));
    std::vector<uint8_t> shown1(mine.RecordBuffer, mine.RecordBuffer + mine.RecordBufferSize);
    ASSERT_TRUE(Seek(mine, 2));
    std::vector<uint8_t> shown2(mine.RecordBuffer, mine.RecordBuffer + mine.RecordBufferSize);
    gate.Open();
    const ChildEnd end = child.Wait();
    ASSERT_EQ(end.ExitCode, 0) << end.Report;
    ASSERT_EQ(end.Report, "update=0 delete=0");
    std::memcpy(mine.RecordBuffer, shown1.data(), shown1.size());
    std::memcpy(mine.RecordID.Bytes.data(), shown1.data() + mine.RecordDataSize, 6);
    mine.EditRecord();
    EXPECT_EQ(mine.ErrorCode, crUpdateModified);
    EXPECT_EQ(Text(mine, 1), "a");
    std::memcpy(mine.RecordBuffer, shown2.data(), shown2.size());
    std::memcpy(mine.RecordID.Bytes.data(), shown2.data() + mine.RecordDataSize, 6);
    mine.EditRecord();
    EXPECT_EQ(mine.ErrorCode, crUpdateDeleted);
    mine.DeleteRecord();
    EXPECT_EQ(mine.ErrorCode, crDeleteDeleted);
    EXPECT_EQ(Column(mine, 1), (std::vector<std::string>{"c"}));
}

} // namespace
} // namespace zod::testing
