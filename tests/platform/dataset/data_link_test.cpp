// Data sources and data links: what a link hears, the window of records it
// sees in the buffer ring, disabled controls, and master/detail following.
#include "tests/platform/dataset/data_set_fixture.h"

#include "platform/dataset/data_link.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// Logs each notification; optionally writes a pending value on UpdateData
// as an edit control would.
class RecordingLink : public TDataLink {
public:
    std::vector<std::string> log;
    std::string pendingName; // written into Name on UpdateData when set

    std::string Joined() const {
        std::string out;
        for (const auto& e : log) out += (out.empty() ? "" : " ") + e;
        return out;
    }
    // The Ids of the rows of the window, read as a grid draws them.
    std::vector<int> Rows() {
        std::vector<int> ids;
        const int saved = ActiveRecord();
        for (int i = 0; i < RecordCount(); ++i) {
            SetActiveRecord(i);
            ids.push_back(DataSet()->FieldByName("Id").AsInteger());
        }
        SetActiveRecord(saved);
        return ids;
    }

protected:
    void ActiveChanged() override { log.push_back(Active() ? "active" : "inactive"); }
    void EditingChanged() override { log.push_back(Editing() ? "editing" : "not-editing"); }
    void DataSetChanged() override { log.push_back("changed"); }
    void DataSetScrolled(int distance) override { log.push_back("scrolled:" + std::to_string(distance)); }
    void RecordChanged(TField* field) override {
        log.push_back(field != nullptr ? "record:" + field->FieldName() : "record");
    }
    void UpdateData() override {
        log.push_back("update");
        if (!pendingName.empty()) DataSet()->FieldByName("Name").SetAsString(pendingName);
    }
    void CheckBrowseMode() override { log.push_back("check"); }
};

// Declared before the data set so that they outlive it.
struct LinkFixture {
    TDataSource source;
    RecordingLink link;
    std::unique_ptr<VectorDataSet> ds = MakePeople(10);

    explicit LinkFixture(int bufferCount) {
        link.SetBufferCount(bufferCount);
        link.SetDataSource(&source);
        source.SetDataSet(ds.get());
        link.log.clear();
    }
};

TEST(DataLink, ActivationFollowsOpenAndClose) {
    TDataSource source;
    RecordingLink link;
    auto ds = MakePeople(2);
    ds->Close();
    link.SetDataSource(&source);
    source.SetDataSet(ds.get());
    EXPECT_FALSE(link.Active());
    ds->Open();
    EXPECT_TRUE(link.Active());
    ds->Edit();
    EXPECT_TRUE(link.Editing());
    ds->Cancel();
    ds->Close();
    // deCheckBrowseMode comes before every edit, move or cancel.
    EXPECT_EQ(link.Joined(), "active check editing record check not-editing changed inactive");
}

TEST(DataLink, BufferCountSizesTheRingAndTheWindowScrolls) {
    LinkFixture f(3);
    EXPECT_EQ(f.ds->BufferCount(), 3);
    EXPECT_EQ(f.link.RecordCount(), 3);
    EXPECT_EQ(f.link.ActiveRecord(), 0);
    EXPECT_EQ(f.link.Rows(), std::vector<int>({1, 2, 3}));
    f.ds->Next();
    f.ds->Next();
    EXPECT_EQ(f.link.ActiveRecord(), 2);
    EXPECT_EQ(f.link.Joined(), "check scrolled:0 check scrolled:0");
    f.link.log.clear();
    f.ds->Next(); // past the window: it scrolls one row
    EXPECT_EQ(f.link.ActiveRecord(), 2);
    EXPECT_EQ(f.link.Rows(), std::vector<int>({2, 3, 4}));
    f.ds->MoveBy(3);
    EXPECT_EQ(f.link.Rows(), std::vector<int>({5, 6, 7}));
    EXPECT_EQ(f.link.Joined(), "check scrolled:1 check scrolled:3");
    f.link.log.clear();
    f.ds->Prior();
    EXPECT_EQ(f.link.ActiveRecord(), 1);
    EXPECT_EQ(f.link.Joined(), "check scrolled:0");
    f.ds->Last();
    EXPECT_EQ(f.link.Rows(), std::vector<int>({8, 9, 10}));
    EXPECT_EQ(f.link.ActiveRecord(), 2);
}

TEST(DataLink, TheLargestLinkSetsTheRingAndSmallerOnesFollowTheActiveRecord) {
    LinkFixture f(5);
    RecordingLink single;
    single.SetDataSource(&f.source);
    EXPECT_EQ(f.ds->BufferCount(), 5);
    for (int i = 0; i < 7; ++i) {
        f.ds->Next();
        EXPECT_EQ(single.ActiveRecord(), 0);
        EXPECT_EQ(single.RecordCount(), 1);
        EXPECT_EQ(single.Rows(), std::vector<int>({i + 2}));
    }
    EXPECT_EQ(f.link.Rows(), std::vector<int>({4, 5, 6, 7, 8}));
    // Shrinking keeps the active record in view.
    f.link.SetBufferCount(2);
    EXPECT_EQ(f.ds->BufferCount(), 2);
    EXPECT_EQ(f.ds->FieldByName("Id").AsInteger(), 8);
    EXPECT_EQ(f.link.Rows(), std::vector<int>({7, 8}));
    single.SetDataSource(nullptr);
    f.link.SetBufferCount(4);
    EXPECT_EQ(f.ds->BufferCount(), 4);
    EXPECT_EQ(f.ds->FieldByName("Id").AsInteger(), 8);
    EXPECT_EQ(f.link.RecordCount(), 4);
}

TEST(DataLink, ScrollingBackPastTheFrontAndCentringABookmark) {
    LinkFixture f(3);
    f.ds->Last();
    f.link.log.clear();
    f.ds->MoveBy(-4);
    EXPECT_EQ(f.ds->FieldByName("Id").AsInteger(), 6);
    EXPECT_EQ(f.link.Rows(), std::vector<int>({6, 7, 8}));
    EXPECT_EQ(f.link.ActiveRecord(), 0);
    EXPECT_EQ(f.link.Joined(), "check scrolled:-2");
    f.link.SetBufferCount(5);
    f.ds->SetRecNo(7);
    const TBookmark seven = f.ds->GetBookmark();
    f.ds->First();
    f.ds->GotoBookmark(seven);
    EXPECT_EQ(f.link.Rows(), std::vector<int>({5, 6, 7, 8, 9}));
    EXPECT_EQ(f.link.ActiveRecord(), 2);
    // Near the end the ring cannot centre; it fills from before instead.
    f.ds->SetRecNo(10);
    EXPECT_EQ(f.link.Rows(), std::vector<int>({6, 7, 8, 9, 10}));
    EXPECT_EQ(f.link.ActiveRecord(), 4);
}

TEST(DataLink, DeleteAndAppendKeepTheWindowFull) {
    LinkFixture f(3);
    f.ds->Last();
    f.ds->Delete();
    EXPECT_EQ(f.ds->FieldByName("Id").AsInteger(), 9);
    EXPECT_EQ(f.link.Rows(), std::vector<int>({7, 8, 9}));
    f.ds->Append();
    EXPECT_EQ(f.link.RecordCount(), 3);
    EXPECT_EQ(f.link.ActiveRecord(), 2);
    f.ds->FieldByName("Id").SetAsInteger(11);
    f.ds->Post();
    EXPECT_EQ(f.link.Rows(), std::vector<int>({8, 9, 11}));
    f.ds->Append();
    f.ds->Cancel();
    EXPECT_EQ(f.link.Rows(), std::vector<int>({8, 9, 11}));
    EXPECT_EQ(f.ds->FieldByName("Id").AsInteger(), 11);
    f.ds->First();
    f.ds->Next();
    f.ds->Delete();
    EXPECT_EQ(f.link.Rows(), std::vector<int>({1, 3, 4}));
    EXPECT_EQ(f.link.ActiveRecord(), 1);
}

TEST(DataLink, GrowingTheRingWhileOpenTellsTheLinks) {
    LinkFixture f(1);
    f.ds->Next();
    f.link.log.clear();
    f.link.SetBufferCount(4);
    EXPECT_EQ(f.link.Joined(), "changed");
    EXPECT_EQ(f.link.Rows(), std::vector<int>({2, 3, 4, 5}));
    EXPECT_EQ(f.link.ActiveRecord(), 0);
}

TEST(DataLink, InsertInAFullRingAndCancelRestoresTheWindow) {
    LinkFixture f(3);
    f.ds->MoveBy(4); // rows 3 4 5, active 5
    f.ds->Prior();   // active 4
    f.ds->Insert();
    EXPECT_EQ(f.link.RecordCount(), 3);
    f.ds->Cancel();
    EXPECT_EQ(f.ds->FieldByName("Id").AsInteger(), 4);
    EXPECT_EQ(f.link.Rows(), std::vector<int>({3, 4, 5}));
    f.ds->Insert();
    f.ds->FieldByName("Id").SetAsInteger(40);
    f.ds->Post();
    EXPECT_EQ(f.link.Rows(), std::vector<int>({3, 40, 4}));
}

TEST(DataLink, FieldChangesAndUpdateDataOnPost) {
    LinkFixture f(1);
    f.ds->Edit();
    f.ds->FieldByName("Amount").SetAsCurrency(1);
    f.link.pendingName = "FromControl";
    f.ds->Post();
    EXPECT_EQ(f.ds->FieldByName("Name").AsString(), "FromControl");
    // The link's own write does not echo back to it as a record change.
    EXPECT_EQ(f.link.Joined(), "check editing record record:Amount update check not-editing changed");
}

TEST(DataLink, DisabledControlsHearOneChangeAtTheEnd) {
    LinkFixture f(1);
    f.ds->DisableControls();
    f.ds->DisableControls();
    EXPECT_TRUE(f.ds->ControlsDisabled());
    f.ds->Next();
    f.ds->Edit();
    f.ds->FieldByName("Name").SetAsString("Quiet");
    f.ds->Post();
    f.ds->EnableControls();
    EXPECT_EQ(f.link.Joined(), "");
    f.ds->EnableControls();
    EXPECT_FALSE(f.ds->ControlsDisabled());
    EXPECT_EQ(f.link.Joined(), "changed");
    // A state left different is reported first.
    f.link.log.clear();
    f.ds->DisableControls();
    f.ds->Edit();
    f.ds->EnableControls();
    EXPECT_EQ(f.link.Joined(), "editing changed");
    f.ds->Cancel();
}

TEST(DataLink, AutoEditAndReadOnlyLinks) {
    LinkFixture f(1);
    EXPECT_TRUE(f.link.Edit());
    EXPECT_EQ(f.ds->State(), dsEdit);
    f.ds->Cancel();
    f.source.SetAutoEdit(false);
    EXPECT_FALSE(f.link.Edit());
    EXPECT_EQ(f.ds->State(), dsBrowse);
    f.source.SetAutoEdit(true);
    f.link.SetReadOnly(true);
    EXPECT_FALSE(f.link.Edit());
    EXPECT_EQ(f.ds->State(), dsBrowse);
}

TEST(DataSource, EventsAndDisabledSource) {
    LinkFixture f(1);
    std::vector<std::string> events;
    f.source.OnStateChange = [&](TDataSource& s) { events.push_back("state:" + std::to_string(s.State())); };
    f.source.OnDataChange = [&](TDataSource&, TField* field) {
        events.push_back(field != nullptr ? "data:" + field->FieldName() : "data");
    };
    f.source.OnUpdateData = [&](TDataSource&) { events.push_back("update"); };
    f.ds->Edit();
    f.ds->FieldByName("Name").SetAsString("x");
    f.ds->Post();
    EXPECT_EQ(events, std::vector<std::string>({"state:2", "data", "data:Name", "update", "state:1", "data"}));
    f.source.SetEnabled(false);
    EXPECT_FALSE(f.link.Active());
    EXPECT_EQ(f.source.State(), dsInactive);
    f.source.SetEnabled(true);
    EXPECT_TRUE(f.link.Active());
    f.source.OnStateChange = nullptr; // `events` goes before the fixture
    f.source.OnDataChange = nullptr;
    f.source.OnUpdateData = nullptr;
}

TEST(DataSource, DestroyingEitherSideDetaches) {
    auto ds = MakePeople(3);
    auto link = std::make_unique<RecordingLink>();
    {
        TDataSource source;
        link->SetDataSource(&source);
        source.SetDataSet(ds.get());
        EXPECT_TRUE(link->Active());
    }
    EXPECT_EQ(link->DataSource(), nullptr);
    EXPECT_FALSE(link->Active());
    TDataSource source;
    source.SetDataSet(ds.get());
    link->SetBufferCount(4);
    link->SetDataSource(&source);
    EXPECT_EQ(ds->BufferCount(), 4);
    link.reset();
    EXPECT_EQ(ds->BufferCount(), 1);
    ds.reset();
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_EQ(source.State(), dsInactive);
}

TEST(MasterDetail, DetailShowsTheMastersRecords) {
    VectorDataSet master({{"CustId", ftInteger}});
    master.Load({{Variant::FromInteger(1)}, {Variant::FromInteger(2)}, {Variant::FromInteger(3)}});
    TDataSource masterSource;
    masterSource.SetDataSet(&master);
    VectorDataSet detail({{"Id", ftInteger}, {"CustId", ftInteger}});
    detail.Load({{Variant::FromInteger(10), Variant::FromInteger(1)},
                 {Variant::FromInteger(20), Variant::FromInteger(2)},
                 {Variant::FromInteger(11), Variant::FromInteger(1)}});
    detail.SetMaster(&masterSource, "CustId", "CustId");
    EXPECT_EQ(Ids(detail), std::vector<int>({10, 11}));
    master.Next();
    EXPECT_EQ(Ids(detail), std::vector<int>({20}));
    master.Next();
    EXPECT_TRUE(detail.IsEmpty());
    // The master's own key edit moves the detail too.
    master.First();
    master.Edit();
    master.FieldByName("CustId").SetAsInteger(2);
    EXPECT_EQ(Ids(detail), std::vector<int>({20}));
    master.Cancel();
    // A link back from master to detail would be circular.
    TDataSource detailSource;
    EXPECT_TRUE(detail.IsLinkedTo(&masterSource));
    TDataSource loop;
    VectorDataSet third({{"Id", ftInteger}});
    third.SetMaster(&loop, "", "");
    try {
        loop.SetDataSet(&third);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Circular datalinks are not allowed");
    }
    master.Close();
    EXPECT_EQ(Ids(detail), std::vector<int>({10, 20, 11}));
}

} // namespace
} // namespace platform::testing
