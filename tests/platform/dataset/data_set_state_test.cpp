// The data set's state machine driven by scripts of actions: each case
// checks the state reached, the current record, the stored records and
// the events fired, in order.
#include "tests/platform/dataset/data_set_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace platform::testing {
namespace {

// Runs space-separated actions: open close first last next prior
// moveby:N insert append edit post cancel delete refresh
// set:Field=Value (SetAsString).
void RunScript(TDataSet& ds, const std::string& script) {
    std::istringstream in(script);
    std::string action;
    while (in >> action) {
        if (action == "open") ds.Open();
        else if (action == "close") ds.Close();
        else if (action == "first") ds.First();
        else if (action == "last") ds.Last();
        else if (action == "next") ds.Next();
        else if (action == "prior") ds.Prior();
        else if (action.rfind("moveby:", 0) == 0) ds.MoveBy(std::stoi(action.substr(7)));
        else if (action == "insert") ds.Insert();
        else if (action == "append") ds.Append();
        else if (action == "edit") ds.Edit();
        else if (action == "post") ds.Post();
        else if (action == "cancel") ds.Cancel();
        else if (action == "delete") ds.Delete();
        else if (action == "refresh") ds.Refresh();
        else if (action.rfind("set:", 0) == 0) {
            const size_t eq = action.find('=');
            ds.FieldByName(action.substr(4, eq - 4)).SetAsString(action.substr(eq + 1));
        } else {
            FAIL() << "unknown action " << action;
        }
    }
}

struct StateCase {
    const char* script;
    TDataSetState state;
    int currentId;       // -1: no current record expected
    const char* current; // Name of the current record
    bool bof;
    bool eof;
    std::vector<int> ids; // stored records afterwards, in order
    const char* events;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << '"' << c.script << '"'; }

class DataSetStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(DataSetStateTest, ScriptReachesStateRecordAndEvents) {
    const StateCase& c = GetParam();
    EventLog log; // outlives the data set, which logs its close
    auto ds = MakePeople(3);
    log.Attach(*ds);
    RunScript(*ds, c.script);
    EXPECT_EQ(ds->State(), c.state) << c.script;
    EXPECT_EQ(log.Joined(), c.events) << c.script;
    if (c.state == dsInactive) return;
    EXPECT_EQ(ds->Bof(), c.bof) << c.script;
    EXPECT_EQ(ds->Eof(), c.eof) << c.script;
    if (c.currentId >= 0) {
        EXPECT_EQ(ds->FieldByName("Id").AsInteger(), c.currentId) << c.script;
        EXPECT_EQ(ds->FieldByName("Name").AsString(), c.current) << c.script;
    }
    if (ds->State() == dsBrowse) {
        EXPECT_EQ(Ids(*ds), c.ids) << c.script;
    }
}

const char* const kScroll = "BeforeScroll AfterScroll";

INSTANTIATE_TEST_SUITE_P(
    Scripts, DataSetStateTest,
    ::testing::Values(
        StateCase{"next", dsBrowse, 2, "P2", false, false, {1, 2, 3}, kScroll},
        StateCase{"last next", dsBrowse, 3, "P3", false, true, {1, 2, 3},
                  "BeforeScroll AfterScroll BeforeScroll AfterScroll"},
        StateCase{"prior", dsBrowse, 1, "P1", true, false, {1, 2, 3}, kScroll},
        StateCase{"moveby:2", dsBrowse, 3, "P3", false, false, {1, 2, 3}, kScroll},
        StateCase{"moveby:9", dsBrowse, 3, "P3", false, true, {1, 2, 3}, kScroll},
        StateCase{"last moveby:-5", dsBrowse, 1, "P1", true, false, {1, 2, 3},
                  "BeforeScroll AfterScroll BeforeScroll AfterScroll"},
        StateCase{"edit", dsEdit, 1, "P1", true, false, {}, "BeforeEdit AfterEdit"},
        // A post or cancel re-reads the ring: Bof is set only by moving.
        StateCase{"edit set:Name=Zed post", dsBrowse, 1, "Zed", false, false, {1, 2, 3},
                  "BeforeEdit AfterEdit BeforePost AfterPost"},
        StateCase{"edit set:Name=Zed cancel", dsBrowse, 1, "P1", false, false, {1, 2, 3},
                  "BeforeEdit AfterEdit BeforeCancel AfterCancel"},
        // Moving while editing posts a changed record and cancels an
        // unchanged one.
        StateCase{"next edit set:Name=Zed next prior", dsBrowse, 2, "Zed", false, false, {1, 2, 3},
                  "BeforeScroll AfterScroll BeforeEdit AfterEdit BeforePost AfterPost BeforeScroll AfterScroll "
                  "BeforeScroll AfterScroll"},
        StateCase{"edit next", dsBrowse, 2, "P2", false, false, {1, 2, 3},
                  "BeforeEdit AfterEdit BeforeCancel AfterCancel BeforeScroll AfterScroll"},
        StateCase{"next insert", dsInsert, 0, "", false, false, {},
                  "BeforeScroll AfterScroll BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll"},
        StateCase{"next insert set:Id=9 set:Name=New post", dsBrowse, 9, "New", false, false, {1, 9, 2, 3},
                  "BeforeScroll AfterScroll BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll "
                  "BeforePost AfterPost"},
        StateCase{"append set:Id=9 post", dsBrowse, 9, "", false, false, {1, 2, 3, 9},
                  "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforePost AfterPost"},
        StateCase{"last insert set:Id=9 post", dsBrowse, 9, "", false, false, {1, 2, 9, 3},
                  "BeforeScroll AfterScroll BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll "
                  "BeforePost AfterPost"},
        StateCase{"next insert set:Id=9 cancel", dsBrowse, 2, "P2", false, false, {1, 2, 3},
                  "BeforeScroll AfterScroll BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll "
                  "BeforeCancel AfterCancel"},
        StateCase{"append cancel", dsBrowse, 3, "P3", false, false, {1, 2, 3},
                  "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforeCancel AfterCancel"},
        // An unchanged new record is dropped when the data set moves.
        StateCase{"insert next", dsBrowse, 2, "P2", false, false, {1, 2, 3},
                  "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforeCancel AfterCancel "
                  "BeforeScroll AfterScroll"},
        StateCase{"insert set:Id=7 delete", dsBrowse, 1, "P1", false, false, {1, 2, 3},
                  "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforeCancel AfterCancel"},
        StateCase{"next delete", dsBrowse, 3, "P3", false, false, {1, 3},
                  "BeforeScroll AfterScroll BeforeDelete BeforeScroll AfterDelete AfterScroll"},
        StateCase{"last delete", dsBrowse, 2, "P2", false, false, {1, 2},
                  "BeforeScroll AfterScroll BeforeDelete BeforeScroll AfterDelete AfterScroll"},
        StateCase{"delete delete delete", dsBrowse, -1, "", true, true, {},
                  "BeforeDelete BeforeScroll AfterDelete AfterScroll BeforeDelete BeforeScroll AfterDelete "
                  "AfterScroll BeforeDelete BeforeScroll AfterDelete AfterScroll"},
        StateCase{"next refresh", dsBrowse, 2, "P2", false, false, {1, 2, 3},
                  "BeforeScroll AfterScroll BeforeRefresh AfterRefresh"},
        StateCase{"close", dsInactive, -1, "", false, false, {}, "BeforeClose AfterClose"},
        StateCase{"close open", dsBrowse, 1, "P1", true, false, {1, 2, 3},
                  "BeforeClose AfterClose BeforeOpen AfterOpen AfterScroll"},
        // Closing while editing drops the edit.
        StateCase{"edit set:Name=Zed close open", dsBrowse, 1, "P1", true, false, {1, 2, 3},
                  "BeforeEdit AfterEdit BeforeClose AfterClose BeforeOpen AfterOpen AfterScroll"}));

TEST(DataSetState, EmptyDataSetIsBofAndEofAndEditInserts) {
    auto ds = MakePeople(0);
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Bof());
    EXPECT_TRUE(ds->Eof());
    EXPECT_THROW(ds->Delete(), EDatabaseError);
    EXPECT_FALSE(ds->FieldByName("Id").GetData(nullptr));
    ds->Edit();
    EXPECT_EQ(ds->State(), dsInsert);
    ds->FieldByName("Id").SetAsInteger(5);
    ds->Post();
    EXPECT_FALSE(ds->IsEmpty());
    EXPECT_EQ(Ids(*ds), std::vector<int>({5}));
}

TEST(DataSetState, ClosedDataSetRefusesNavigationAndEditing) {
    VectorDataSet ds({{"Id", ftInteger}});
    ds.SetName("People");
    try {
        ds.Next();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "People: Cannot perform this operation on a closed dataset");
    }
    EXPECT_THROW(ds.Edit(), EDatabaseError);
    EXPECT_THROW(ds.Insert(), EDatabaseError);
    ds.Open();
    try {
        ds.AddField(CreateFieldForType(ftInteger, 0));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "People: Cannot perform this operation on an open dataset");
    }
}

TEST(DataSetState, PostWhileBrowsingRaisesNotEditing) {
    auto ds = MakePeople(1);
    try {
        ds->Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Dataset not in edit or insert mode");
    }
    EXPECT_THROW(ds->FieldByName("Id").SetAsInteger(1), EDatabaseError);
}

TEST(DataSetState, OnNewRecordDefaultsDoNotCountAsChanges) {
    auto ds = MakePeople(2);
    ds->OnNewRecord = [](TDataSet& d) { d.FieldByName("Name").SetAsString("Default"); };
    ds->Insert();
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "Default");
    EXPECT_FALSE(ds->Modified());
    ds->Next(); // unchanged: cancelled, not posted
    EXPECT_EQ(ds->StoredRecordCount(), 2);
    ds->Append();
    ds->FieldByName("Id").SetAsInteger(3);
    EXPECT_TRUE(ds->Modified());
    ds->Post();
    ds->Last();
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "Default");
}

TEST(DataSetState, FailingOnNewRecordLeavesBrowseMode) {
    auto ds = MakePeople(2);
    ds->Next();
    ds->OnNewRecord = [](TDataSet&) { throw EDatabaseError("no"); };
    EXPECT_THROW(ds->Insert(), EDatabaseError);
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 2);
}

TEST(DataSetState, AppendRecordAndInsertRecordAssignByPosition) {
    auto ds = MakePeople(2);
    const Variant appended[] = {Variant::FromInteger(8), Variant(), Variant::FromCurrency(5)};
    ds->AppendRecord(appended);
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 8);
    EXPECT_TRUE(ds->FieldByName("Name").IsNull());
    ds->First();
    const Variant inserted[] = {Variant::FromInteger(7), Variant::FromString("Ins")};
    ds->InsertRecord(inserted);
    EXPECT_EQ(Ids(*ds), std::vector<int>({7, 1, 2, 8}));
}

TEST(DataSetState, OldValueAndNewValueWhileEditing) {
    auto ds = MakePeople(1);
    TField& name = ds->FieldByName("Name");
    ds->Edit();
    name.SetAsString("Changed");
    EXPECT_EQ(name.OldValue(), Variant::FromString("P1"));
    EXPECT_EQ(name.NewValue(), Variant::FromString("Changed"));
    ds->Cancel();
    ds->Insert();
    EXPECT_TRUE(name.OldValue().IsNull());
}

TEST(DataSetState, RecNoAndRecordCount) {
    auto ds = MakePeople(4);
    EXPECT_EQ(ds->RecordCount(), 4);
    ds->SetRecNo(3);
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 3);
    EXPECT_EQ(ds->RecNo(), 3);
    ds->Insert();
    EXPECT_EQ(ds->RecNo(), -1);
}

} // namespace
} // namespace platform::testing
