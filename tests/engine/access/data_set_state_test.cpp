// The state machine of TZODDataSet over a real table: a table of action
// sequences with the state, the stored records and the events each one
// must leave; the error events with retry and abort; a failed post keeps
// the edit so it can be retried; closing while editing cancels through the
// cursor; calculated fields; bookmarks and record numbers.
#include "tests/engine/access/data_set_fixture.h"

#include "platform/dataset/numeric_fields.h"
#include "platform/dataset/string_fields.h"

namespace zod::testing {
namespace data_set_state_test {
namespace {

using platform::TDataAction;
using platform::TDataSetState;

// Records the events of a data set as short words.
struct EventLog {
    // Kept in firing order; the tests compare the whole sequence, so a missing, extra or misplaced
    // event fails them.
    std::vector<std::string> Events;
    // What the error handlers answer (and how often they were asked).
    TDataAction PostAction = platform::daFail;
    // Runs inside OnPostError and only when the answer is daRetry. It may stay empty, in which
    // case the retry posts the same values again.
    std::function<void(TZODDataSet&)> FixBeforeRetry;

    // The handlers hold the address of this log, so it must stay where it is and outlive any work
    // on the data set that can fire an event.
    void Attach(TZODDataSet& dataSet) {
        dataSet.BeforePost = [this](platform::TDataSet&) { Events.push_back("BeforePost"); };
        dataSet.AfterPost = [this](platform::TDataSet&) { Events.push_back("AfterPost"); };
        // Fills NAME for every new record, so the action sequences only have to set the key.
        dataSet.OnNewRecord = [this](platform::TDataSet& ds) {
            Events.push_back("OnNewRecord");
            ds.FieldByName("NAME").SetAsString("new");
        };
        dataSet.BeforeDelete = [this](platform::TDataSet&) { Events.push_back("BeforeDelete"); };
        dataSet.AfterDelete = [this](platform::TDataSet&) { Events.push_back("AfterDelete"); };
        dataSet.AfterCancel = [this](platform::TDataSet&) { Events.push_back("AfterCancel"); };
        // Logs the engine's code with the event, so a duplicate key reads "OnPostError -8"; an
        // error that is no EZODEngineError is logged with 0.
        dataSet.OnPostError = [this](platform::TDataSet& ds, platform::EDatabaseError& error, TDataAction& action) {
            const auto* engine = dynamic_cast<EZODEngineError*>(&error);
            Events.push_back("OnPostError " + std::to_string(engine != nullptr ? engine->ErrorCode() : 0));
            action = PostAction;
            if (PostAction == platform::daRetry) {
                // A retry is answered only once: action already holds daRetry, and the next
                // failure gets daFail. Without this reset a fix that doesn't help would make the
                // post fail and retry forever.
                PostAction = platform::daFail;
                if (FixBeforeRetry) FixBeforeRetry(static_cast<TZODDataSet&>(ds));
            }
        };
    }
};

// One row of the table: the actions to run and what they must leave behind. The expected state and
// events describe the data set before it is closed, while ids describes the table after that.
struct StateCase {
    const char* name;
    // Runs the actions on a data set holding records 1 "a", 2 "b", 3 "c".
    std::function<void(TZODDataSet&, EventLog&)> actions;
    TDataSetState state;
    std::vector<int> ids;          // stored records afterwards, in ID order
    std::vector<std::string> events;
    int engineError = 0;           // the EZODEngineError code the actions raise
};

// Turns the events into one string, such as "BeforePost; AfterPost; ", so that a failed comparison
// prints both sequences whole. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += item + "; ";
    return text;
}

// Each case starts from the same three rows and a newly opened data set, so the cases don't depend
// on each other or on their order.
TEST_F(DataSetTest, StateMachineTable) {
    const StateCase cases[] = {
        {"insert and post",
         [](TZODDataSet& ds, EventLog&) {
             ds.Append();
             ds.FieldByName("ID").SetAsInteger(4);
             ds.Post();
         },
         platform::dsBrowse, {1, 2, 3, 4}, {"OnNewRecord", "BeforePost", "AfterPost"}},
        {"insert and cancel",
         [](TZODDataSet& ds, EventLog&) {
             // The new record exists only in the edit buffer until Post, so Cancel leaves the
             // table at 1, 2, 3 and no post event fires.
             ds.Insert();
             ds.FieldByName("ID").SetAsInteger(4);
             ds.Cancel();
         },
         platform::dsBrowse, {1, 2, 3}, {"OnNewRecord", "AfterCancel"}},
        {"edit and post",
         [](TZODDataSet& ds, EventLog&) {
             // Open leaves the data set on the first record, so it is record 1 that becomes 10; in
             // ID order the table then holds 2, 3, 10.
             ds.Edit();
             ds.FieldByName("ID").SetAsInteger(10);
             ds.Post();
         },
         platform::dsBrowse, {2, 3, 10}, {"BeforePost", "AfterPost"}},
        {"edit and cancel",
         [](TZODDataSet& ds, EventLog&) {
             ds.Edit();
             ds.FieldByName("ID").SetAsInteger(10);
             ds.Cancel();
         },
         platform::dsBrowse, {1, 2, 3}, {"AfterCancel"}},
        {"delete",
         [](TZODDataSet& ds, EventLog&) {
             // Moves from record 1 to record 2, so that the delete takes a row from the middle and
             // leaves 1 and 3.
             ds.Next();
             ds.Delete();
         },
         platform::dsBrowse, {1, 3}, {"BeforeDelete", "AfterDelete"}},
        {"delete while inserting cancels",
         [](TZODDataSet& ds, EventLog&) {
             ds.Insert();
             // There is no stored record to delete yet, so the call drops the new one: AfterCancel
             // fires, and neither BeforeDelete nor AfterDelete does.
             ds.Delete();
         },
         platform::dsBrowse, {1, 2, 3}, {"OnNewRecord", "AfterCancel"}},
        {"duplicate key fails the post and keeps the insert",
         [](TZODDataSet& ds, EventLog&) {
             ds.Append();
             // Row 2 is already stored, so the post fails with -8. AfterPost must not fire, and
             // the data set stays in dsInsert with the values entered.
             ds.FieldByName("ID").SetAsInteger(2);
             ds.Post();
         },
         platform::dsInsert, {1, 2, 3}, {"OnNewRecord", "BeforePost", "OnPostError -8"}, -8},
        {"duplicate key fixed by the handler and retried",
         [](TZODDataSet& ds, EventLog& log) {
             // The first attempt fails on key 2, the handler changes it to 9 and the second
             // attempt succeeds. BeforePost is expected once, since a retry repeats the write and
             // not the whole Post.
             log.PostAction = platform::daRetry;
             log.FixBeforeRetry = [](TZODDataSet& d) { d.FieldByName("ID").SetAsInteger(9); };
             ds.Append();
             ds.FieldByName("ID").SetAsInteger(2);
             ds.Post();
         },
         platform::dsBrowse, {1, 2, 3, 9}, {"OnNewRecord", "BeforePost", "OnPostError -8", "AfterPost"}},
        {"edit to a duplicate key fails and keeps the edit",
         [](TZODDataSet& ds, EventLog&) {
             ds.Edit();
             // Moves record 1 onto the key of record 3. The refused post leaves dsEdit and the
             // stored row as they were.
             ds.FieldByName("ID").SetAsInteger(3);
             ds.Post();
         },
         platform::dsEdit, {1, 2, 3}, {"BeforePost", "OnPostError -8"}, -8},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Restores the rows the previous case may have changed. The inner block ends this SQL
            // component before the data set opens.
            ComponentSQL sql(*main_);
            sql.Run("DELETE FROM T");
            sql.Run("INSERT INTO T (ID, NAME) VALUES (1, 'a')");
            sql.Run("INSERT INTO T (ID, NAME) VALUES (2, 'b')");
            sql.Run("INSERT INTO T (ID, NAME) VALUES (3, 'c')");
        }
        TestDataSet dataSet;
        dataSet.SetDatabaseName("Main");
        dataSet.Open();
        EventLog log;
        log.Attach(dataSet);
        const int32_t raised = EngineErrorOf([&] { c.actions(dataSet, log); });
        EXPECT_EQ(raised, c.engineError);
        // State and events have to be checked before Close, because the failing cases are still in
        // dsInsert or dsEdit here and closing ends that.
        EXPECT_EQ(dataSet.State(), c.state);
        EXPECT_EQ(Joined(log.Events), Joined(c.events));
        dataSet.Close();
        // Reads the rows back through SQL rather than the data set, so the check sees what was
        // stored and not what is buffered.
        ComponentSQL sql(*main_);
        std::vector<std::string> expected;
        for (int id : c.ids) expected.push_back(std::to_string(id));
        EXPECT_EQ(sql.Column("SELECT ID FROM T ORDER BY ID"), expected);
    }
}

// An abort surfaces as EAbort instead of the engine error, but like a plain failure it keeps the
// record in the buffer.
TEST_F(DataSetTest, AbortFromThePostErrorHandlerIsSilentAndKeepsTheInsert) {
    TestDataSet& dataSet = Open();
    AddRows(dataSet, {{1, "a"}});
    EventLog log;
    log.Attach(dataSet);
    log.PostAction = platform::daAbort;
    dataSet.Append();
    dataSet.FieldByName("ID").SetAsInteger(1);
    EXPECT_THROW(dataSet.Post(), platform::EAbort);
    EXPECT_EQ(dataSet.State(), platform::dsInsert);
    // The user corrects the key and posts again.
    dataSet.FieldByName("ID").SetAsInteger(2);
    // PostAction is still daAbort, so this post passes only if it succeeds without asking the
    // handler again.
    dataSet.Post();
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{1, 2}));
}

TEST_F(DataSetTest, FailedEditPostKeepsBufferAndRetrySucceeds) {
    TestDataSet& dataSet = Open();
    AddRows(dataSet, {{1, "a"}, {2, "b"}});
    dataSet.First();
    dataSet.Edit();
    // Collides with the second row, so the first post fails; NAME is changed as well to show that
    // the whole buffer survives and not just the key.
    dataSet.FieldByName("ID").SetAsInteger(2);
    dataSet.FieldByName("NAME").SetAsString("changed");
    EXPECT_EQ(EngineErrorOf([&] { dataSet.Post(); }), -8);
    ASSERT_EQ(dataSet.State(), platform::dsEdit);
    EXPECT_EQ(dataSet.FieldByName("NAME").AsString(), "changed");
    dataSet.FieldByName("ID").SetAsInteger(5);
    dataSet.Post();
    // Record order: the edited record keeps its place.
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{5, 2}));
    dataSet.Locate("ID", platform::Variant::FromInteger(5), 0);
    EXPECT_EQ(dataSet.FieldByName("NAME").AsString(), "changed");
}

TEST_F(DataSetTest, ClosingWhileEditingCancelsAndReleasesTheLock) {
    TestDataSet& first = Open();
    AddRows(first, {{1, "a"}});
    first.First();
    first.Edit();
    first.FieldByName("NAME").SetAsString("unsaved");
    // Closes with neither Post nor Cancel, so Close itself has to drop the edit and give up the
    // record lock.
    first.Close();
    // Another session may now edit the record (a lock left behind would
    // fail its edit with -12), and nothing was posted.
    TZODSession second;
    second.SetSessionName("Second");
    Connect("Main", &second);
    TestDataSet& other = Open("Main", "Second");
    // This is the actual lock check: Edit takes the lock, and would raise if the first session
    // still held it.
    other.Edit();
    EXPECT_EQ(other.FieldByName("NAME").AsString(), "a");
    other.Cancel();
    other.Close();
}

TEST_F(DataSetTest, CalculatedFieldsAreComputedPerRecord) {
    TestDataSet dataSet;
    dataSet.SetDatabaseName("Main");
    dataSet.CreateField<platform::TIntegerField>("ID");
    dataSet.CreateField<platform::TStringField>("NAME", platform::fkData, 20);
    // TWICE and LABEL have no column in the table; their values come only from OnCalcFields. All
    // fields are created before Open.
    auto& twice = dataSet.CreateField<platform::TIntegerField>("TWICE", platform::fkCalculated);
    auto& label = dataSet.CreateField<platform::TStringField>("LABEL", platform::fkCalculated, 30);
    int calls = 0;
    dataSet.OnCalcFields = [&](platform::TDataSet& ds) {
        ++calls;
        twice.SetAsInteger(ds.FieldByName("ID").AsInteger() * 2);
        label.SetAsString("#" + ds.FieldByName("NAME").AsString());
    };
    dataSet.Open();
    AddRows(dataSet, {{1, "a"}, {2, "b"}});
    dataSet.First();
    EXPECT_EQ(twice.AsInteger(), 2);
    EXPECT_EQ(label.AsString(), "#a");
    dataSet.Next();
    EXPECT_EQ(twice.AsInteger(), 4);
    EXPECT_EQ(label.AsString(), "#b");
    // Only that the handler ran is checked, as the number of calls depends on how records are
    // buffered.
    EXPECT_GT(calls, 0);
    // Lookup computes them for the record it finds, without moving.
    const std::array<platform::Variant, 1> key{platform::Variant::FromInteger(1)};
    EXPECT_EQ(dataSet.Lookup("ID", key, "LABEL"), platform::Variant::FromString("#a"));
    // The data set is still on record 2, so TWICE must be 4 again, although Lookup had to compute
    // the fields for record 1, where it is 2.
    EXPECT_EQ(twice.AsInteger(), 4);
    dataSet.Close();
}

TEST_F(DataSetTest, BookmarksAndRecordNumbers) {
    TestDataSet& dataSet = Open();
    AddRows(dataSet, {{1, "a"}, {2, "b"}, {3, "c"}});
    dataSet.First();
    const platform::TBookmark first = dataSet.GetBookmark();
    EXPECT_EQ(first.size(), 7u);
    EXPECT_EQ(dataSet.RecNo(), 1);
    dataSet.Last();
    const platform::TBookmark last = dataSet.GetBookmark();
    EXPECT_EQ(dataSet.RecNo(), 3);
    EXPECT_LT(dataSet.CompareBookmarks(first, last), 0);
    EXPECT_GT(dataSet.CompareBookmarks(last, first), 0);
    EXPECT_EQ(dataSet.CompareBookmarks(first, first), 0);
    // Two empty bookmarks are equal, and an empty one compares greater than one that marks a
    // record, whichever side it is on.
    EXPECT_EQ(dataSet.CompareBookmarks({}, {}), 0);
    EXPECT_EQ(dataSet.CompareBookmarks({}, first), 1);
    EXPECT_EQ(dataSet.CompareBookmarks(first, {}), -1);
    dataSet.GotoBookmark(first);
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 1);
    EXPECT_TRUE(dataSet.BookmarkValid(last));
    dataSet.SetRecNo(2);
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(dataSet.RecordCount(), 3);
    dataSet.Insert();
    // A record being inserted has no place in the table yet, so it has neither a number nor a
    // bookmark.
    EXPECT_EQ(dataSet.RecNo(), -1);
    EXPECT_TRUE(dataSet.GetBookmark().empty());
    dataSet.Cancel();
    // A record deleted elsewhere: its bookmark is no longer valid.
    ComponentSQL sql(*main_);
    // The row goes behind the data set's back, so BookmarkValid has to look for the record itself
    // and can't rely on what was read earlier. The check must also leave the position on record 2.
    sql.Run("DELETE FROM T WHERE ID = 3");
    EXPECT_FALSE(dataSet.BookmarkValid(last));
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 2);
}

TEST_F(DataSetTest, WritesOnAReadOnlyDataSetAreRefused) {
    TestDataSet& dataSet = Open();
    AddRows(dataSet, {{1, "a"}});
    dataSet.SetReadOnly(true);
    EXPECT_EQ(ComponentErrorOf([&] { dataSet.Edit(); }), "other: Cannot modify a read-only dataset");
    EXPECT_EQ(ComponentErrorOf([&] { dataSet.Append(); }), "other: Cannot modify a read-only dataset");
    // The refusal comes before any change of state, so neither call leaves a half-begun edit or
    // insert.
    EXPECT_EQ(dataSet.State(), platform::dsBrowse);
}

} // namespace
} // namespace data_set_state_test
} // namespace zod::testing

namespace zod::testing {
namespace data_set_state_test {
namespace {

TEST_F(DataSetTest, ChangingTheIndexReordersAndMapsTheIndexFields) {
    TestDataSet& dataSet = Open();
    AddRows(dataSet, {{3, "c"}, {1, "a"}, {2, "b"}});
    // With no index chosen the records come in the order they were added, not by key.
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(dataSet.IsIndexField(dataSet.FieldByName("ID")));
    dataSet.ChangeCursorIndex("UX_ID");
    // ChangeCursorIndex switches the cursor's order; Resync then reads the buffered records again
    // so that the data set shows it.
    dataSet.Resync(0);
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(dataSet.IsIndexField(dataSet.FieldByName("ID")));
    EXPECT_FALSE(dataSet.IsIndexField(dataSet.FieldByName("NAME")));
    EXPECT_EQ(NativeErrorOf([&] { dataSet.ChangeCursorIndex("NO_SUCH"); }), dataset_error::kIndexNotFound);
    dataSet.ChangeCursorIndex("");
    EXPECT_FALSE(dataSet.IsIndexField(dataSet.FieldByName("ID")));
}

} // namespace
} // namespace data_set_state_test
} // namespace zod::testing

namespace zod::testing {
namespace data_set_state_test {
namespace {

TEST_F(DataSetTest, NotNullFieldsAreRequiredBeforeThePostReachesTheCursor) {
    ComponentSQL sql(*main_);
    sql.Run("CREATE TABLE R (ID INTEGER NOT NULL, NAME VARCHAR(10))");
    TestDataSet dataSet("R");
    dataSet.SetDatabaseName("Main");
    dataSet.Open();
    EXPECT_TRUE(dataSet.FieldDefs().Find("ID").Required);
    EXPECT_FALSE(dataSet.FieldDefs().Find("NAME").Required);
    dataSet.Append();
    // Leaves ID null on purpose. The post is then refused by the field check, with a component
    // error naming the field rather than an engine code.
    dataSet.FieldByName("NAME").SetAsString("x");
    EXPECT_EQ(ComponentErrorOf([&] { dataSet.Post(); }), "other: Field 'ID' must have a value");
    EXPECT_EQ(dataSet.State(), platform::dsInsert);
    // The refused post kept the insert, so filling in the missing value is enough to post the same
    // record.
    dataSet.FieldByName("ID").SetAsInteger(1);
    dataSet.Post();
    EXPECT_EQ(dataSet.RecordCount(), 1);
    dataSet.Close();
}

} // namespace
} // namespace data_set_state_test
} // namespace zod::testing
