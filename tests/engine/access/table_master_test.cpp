// Master/detail links of the table component: the detail shows the rows of
// the master's current record and follows it, a new detail row takes the
// master's values, an index switch on the detail keeps the link, a circular
// link is refused, and unlinking shows every row again.
#include "tests/engine/access/table_fixture.h"

#include "platform/dataset/data_link.h"

#include <gmock/gmock.h>

namespace zod::testing {
namespace table_master_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Links a People table to a Client table by Id and checks which People rows stay visible as the
// client changes. SetUp fills both tables and leaves the master on C1; Detail() then opens a
// second People component linked through source_. Tests move master_ and read the detail, which
// follows without being told. TearDown closes the tables and detaches source_ before the base
// class cleans up.
class TableMaster : public TableTest {
protected:
    // Clients C1..C3 (People's Id as the client id) and their returns.
    void SetUp() override {
        TableTest::SetUp();
        TZODTable& clients = Table("Client");
        clients.FieldDefs().Add("Id", platform::ftString, 8);
        clients.FieldDefs().Add("Name", platform::ftString, 20);
        clients.CreateTable();
        clients.AddIndex("CLIENT", "Id", platform::ixPrimary | platform::ixUnique);
        clients.Open();
        for (const char* id : {"C1", "C2", "C3"}) {
            clients.Append();
            clients.FieldByName("Id").SetAsString(id);
            clients.Post();
        }
        // Orders the clients by Id, so Next steps from C1 to C2 to C3.
        clients.SetIndexName("CLIENT");
        // The appends leave the table on the last client; the tests count their steps from C1.
        clients.First();
        master_ = &clients;
        CreatePeople();
        TZODTable& writer = Table("People");
        // Id leads because the link selects by it; Name then orders the rows within one client.
        writer.AddIndex("IX_CLIENT", "Id;Name", platform::ixCaseInsensitive);
        writer.Open();
        AddPeople(writer, {{"C1", "Dora", "Boston"},
                           {"C1", "alan", "Austin"},
                           {"C2", "Carl", "boston"},
                           {"C3", "Ann", "Austin"},
                           {"C1", "Bea", "Chicago"}});
        writer.Close();
        source_.SetDataSet(master_);
    }
    void TearDown() override {
        for (auto& table : tables_) table->Close();
        source_.SetDataSet(nullptr);
        TableTest::TearDown();
    }

    TZODTable& Detail() {
        TZODTable& detail = Table("People");
        // The link field has to lead the current index, so the index is chosen before the link,
        // and both before Open.
        detail.SetIndexName("IX_CLIENT");
        detail.SetMasterSource(&source_);
        detail.SetMasterFields("Id");
        detail.Open();
        return detail;
    }

    TZODTable* master_ = nullptr;
    platform::TDataSource source_;
};

TEST_F(TableMaster, TheDetailFollowsTheMaster) {
    TZODTable& detail = Detail();
    // The three C1 rows by Name ignoring case; a case-sensitive order would put "alan" last.
    EXPECT_THAT(Column(detail), ElementsAre("alan", "Bea", "Dora"));
    master_->Next();
    EXPECT_THAT(Column(detail), ElementsAre("Carl"));
    master_->Next();
    EXPECT_THAT(Column(detail), ElementsAre("Ann"));
    // A master row without details.
    master_->Append();
    master_->FieldByName("Id").SetAsString("C4");
    master_->Post();
    EXPECT_THAT(Column(detail), IsEmpty());
    EXPECT_EQ(detail.RecordCount(), 0);
    master_->First();
    EXPECT_EQ(detail.RecordCount(), 3);
}

TEST_F(TableMaster, ANewDetailRowTakesTheMasterValues) {
    TZODTable& detail = Detail();
    master_->Next();
    detail.Append();
    // Nothing has been assigned to Id yet, so "C2" can only come from the master's current record.
    EXPECT_EQ(detail.FieldByName("Id").AsString(), "C2");
    detail.FieldByName("Name").SetAsString("Zed");
    detail.Post();
    // The posted row stays visible because its Id matches the linked client.
    EXPECT_THAT(Column(detail), ElementsAre("Carl", "Zed"));
}

TEST_F(TableMaster, AnIndexSwitchOnTheDetailKeepsTheLink) {
    TZODTable& detail = Detail();
    master_->Next();
    // The new order still begins with Id, so the link can be applied again while the table is
    // open.
    detail.SetIndexFieldNames("Id;Name");
    EXPECT_THAT(Column(detail), ElementsAre("Carl"));
    master_->Prior();
    EXPECT_THAT(Column(detail), ElementsAre("alan", "Bea", "Dora"));
}

TEST_F(TableMaster, UnlinkingShowsEveryRowAndCircularLinksAreRefused) {
    TZODTable& detail = Detail();
    platform::TDataSource detailSource;
    // Prepares the loop: the detail already depends on master_ through source_, and this source
    // would make master_ depend on the detail.
    detailSource.SetDataSet(&detail);
    EXPECT_EQ(DataSetErrorOf([&] { master_->SetMasterSource(&detailSource); }),
              "Circular datalinks are not allowed");
    EXPECT_EQ(master_->GetMasterSource(), nullptr);
    // detailSource is local and ends before the detail table does, so it lets go of the table
    // here.
    detailSource.SetDataSet(nullptr);

    EXPECT_EQ(detail.GetDataSource(), &source_);
    detail.SetMasterSource(nullptr);
    // Three rows for C1 and one each for C2 and C3.
    EXPECT_EQ(detail.RecordCount(), 5);
}

} // namespace
} // namespace table_master_test
} // namespace zod::testing
