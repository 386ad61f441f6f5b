// Two users of one record through TZODDataSet: two multi-user database
// components in two sessions of this process, and two processes. The second
// user meets the first one's record lock (-12) and the first one's change
// or deletion (-4, -5, -6, -7) as EZODEngineError from Edit, Post and
// Delete, through the error events. Every engine result code reaches the
// caller as EZODEngineError, an EDatabaseError. Lock waits run on the
// manual clock (a yielding clock in the child process).
#include "tests/engine/access/data_set_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"

namespace zod::testing {
namespace data_set_sessions_test {
namespace {

class DataSetSessions : public DataSetTest {
protected:
    void SetUp() override {
        DataSetTest::SetUp();
        second_.SetSessionName("Second");
        Connect("Main", &second_);
        TestDataSet& setup = Open();
        AddRows(setup, {{1, "a"}, {2, "b"}});
        setup.Close();
    }
    void TearDown() override {
        dataSets_.clear();
        DataSetTest::TearDown();
    }

    TZODSession second_;
};

TEST_F(DataSetSessions, EveryResultCodeBecomesAnEngineDatabaseError) {
    for (int32_t code = -13; code <= -1; ++code) {
        SCOPED_TRACE(code);
        try {
            TZODDataSet::CheckEngineError(code, "prepared failure");
            ADD_FAILURE() << "nothing raised";
        } catch (const platform::EDatabaseError& error) {
            const auto* engine = dynamic_cast<const EZODEngineError*>(&error);
            ASSERT_NE(engine, nullptr);
            EXPECT_EQ(engine->ErrorCode(), code);
            EXPECT_EQ(std::string(error.what()).rfind("Korvane Engine Error # " + std::to_string(code), 0), 0u);
        }
    }
    EXPECT_NO_THROW(TZODDataSet::CheckEngineError(0, "ignored"));
}

TEST_F(DataSetSessions, TheSecondSessionMeetsTheRecordLock) {
    TestDataSet& first = Open("Main");
    TestDataSet& second = Open("Main", "Second");
    ASSERT_NE(first.Database(), second.Database());
    first.First();
    first.Edit();
    second.First();
    int editErrors = 0;
    second.OnEditError = [&](platform::TDataSet&, platform::EDatabaseError& error, platform::TDataAction& action) {
        ++editErrors;
        EXPECT_EQ(dynamic_cast<EZODEngineError&>(error).ErrorCode(), eecRecordLocked);
        action = platform::daFail;
    };
    const uint64_t before = clock_.ElapsedMilliseconds();
    EXPECT_EQ(EngineErrorOf([&] { second.Edit(); }), eecRecordLocked);
    EXPECT_GE(clock_.ElapsedMilliseconds() - before, 1400u); // waited on the clock, not for real
    EXPECT_EQ(editErrors, 1);
    EXPECT_EQ(second.State(), platform::dsBrowse);
    // The other record is free.
    second.Next();
    second.Edit();
    second.FieldByName("NAME").SetAsString("s");
    second.Post();
    // The first posts; the second may now edit the first record.
    first.FieldByName("NAME").SetAsString("f");
    first.Post();
    second.First();
    second.Edit();
    EXPECT_EQ(second.FieldByName("NAME").AsString(), "f");
    second.Cancel();
}

// The record as shown is compared with the record as stored when the edit
// starts: the second user learns of the change or deletion at Edit, stays
// in dsBrowse (no lock is kept) and sees the stored record after a refresh.
TEST_F(DataSetSessions, AChangeOrDeletionOfTheFirstFailsTheEditOfTheSecond) {
    struct Case {
        const char* name;
        std::function<void(TZODDataSet&)> firstDoes;
        int32_t code;
        int secondShowsAfterRefresh; // ID of the record shown then
        const char* nameAfterRefresh;
    };
    const Case cases[] = {
        {"changed",
         [](TZODDataSet& ds) {
             ds.Edit();
             ds.FieldByName("NAME").SetAsString("first");
             ds.Post();
         },
         eecUpdateModified, 1, "first"},
        {"deleted", [](TZODDataSet& ds) { ds.Delete(); }, eecUpdateDeleted, 2, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataSet& first = Open("Main");
        TestDataSet& second = Open("Main", "Second");
        first.First();
        second.First();
        c.firstDoes(first);
        ASSERT_EQ(second.FieldByName("NAME").AsString(), "a"); // still the old record
        int editErrors = 0;
        second.OnEditError = [&](platform::TDataSet&, platform::EDatabaseError&, platform::TDataAction& action) {
            ++editErrors;
            action = platform::daFail;
        };
        EXPECT_EQ(EngineErrorOf([&] { second.Edit(); }), c.code);
        EXPECT_EQ(editErrors, 1);
        EXPECT_EQ(second.State(), platform::dsBrowse);
        second.Refresh();
        EXPECT_EQ(second.FieldByName("ID").AsInteger(), c.secondShowsAfterRefresh);
        EXPECT_EQ(second.FieldByName("NAME").AsString(), c.nameAfterRefresh);
        // The second may edit now: the failed edit kept no lock.
        second.Edit();
        second.Cancel();
        first.Close();
        second.Close();
        ComponentSQL sql(*main_);
        sql.Run("DELETE FROM T");
        sql.Run("INSERT INTO T (ID, NAME) VALUES (1, 'a')");
        sql.Run("INSERT INTO T (ID, NAME) VALUES (2, 'b')");
    }
}

TEST_F(DataSetSessions, ADeleteOfARecordDeletedMeanwhileFails) {
    TestDataSet& first = Open("Main");
    TestDataSet& second = Open("Main", "Second");
    first.First();
    second.First();
    first.Delete();
    int deleteErrors = 0;
    second.OnDeleteError = [&](platform::TDataSet&, platform::EDatabaseError&, platform::TDataAction& action) {
        ++deleteErrors;
        action = platform::daFail;
    };
    EXPECT_EQ(EngineErrorOf([&] { second.Delete(); }), eecDeleteDeleted);
    EXPECT_EQ(deleteErrors, 1);
}

TEST_F(DataSetSessions, AnotherProcessMeetsTheRecordLock) {
    StartGate gate;
    const std::string file = file_;
    // The child is forked while this process holds no storage object; it
    // waits until the parent has locked record 1 by editing it, then tries
    // the same.
    for (auto& component : components_) component->Close();
    ForkedChild child([&](const std::function<void(const std::string&)>& report) {
        gate.WaitInChild();
        YieldingClock yielding;
        DatabaseDataList().SetClock(&yielding);
        TZODSession session;
        session.SetSessionName("Child");
        TZODDatabase database(&session);
        database.SetDatabaseName("Main");
        database.SetDatabaseFileName(file);
        database.MultiUser = true;
        database.SilentMode = true;
        std::string result;
        try {
            database.Open();
            TestDataSet dataSet;
            dataSet.SetDatabaseName("Main");
            dataSet.SetSessionName("Child");
            dataSet.Open();
            dataSet.First();
            result = "edit " + std::to_string(EngineErrorOf([&] { dataSet.Edit(); }));
            dataSet.Close();
        } catch (const std::exception& error) {
            result = std::string("error ") + error.what();
        }
        report(result);
        DatabaseDataList().SetClock(nullptr);
        return 0;
    });
    ASSERT_TRUE(child.Started());
    main_->Open();
    TestDataSet& first = Open("Main");
    first.First();
    first.Edit();
    gate.Open();
    const ChildEnd end = child.Wait();
    EXPECT_TRUE(end.Exited) << end.Report;
    EXPECT_EQ(end.ExitCode, 0) << end.Report;
    EXPECT_EQ(end.Report, "edit -12");
    first.Cancel();
}

} // namespace
} // namespace data_set_sessions_test
} // namespace zod::testing
