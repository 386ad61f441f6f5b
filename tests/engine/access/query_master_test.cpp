// A query with a master data source: unbound parameters take the master's
// field values, the query runs again when the master moves, opens or
// closes, caller-bound values win, and circular links are refused.
#include "tests/engine/access/query_fixture.h"

#include "platform/dataset/data_link.h"

namespace zod::testing {
namespace query_master_test {
namespace {

class QueryMasterTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        master_ = &Query("SELECT id, name FROM filers ORDER BY id");
        source_.SetDataSet(master_);
        detail_ = &Query("SELECT paid FROM payments WHERE filer = :id ORDER BY paid");
        detail_->SetDataSource(&source_);
    }
    void TearDown() override {
        detail_->Close();
        detail_->SetDataSource(nullptr);
        source_.SetDataSet(nullptr);
        QueryTest::TearDown();
    }

    platform::TDataSource source_;
    TZODQuery* master_ = nullptr;
    TZODQuery* detail_ = nullptr;
};

TEST_F(QueryMasterTest, DetailFollowsTheMastersRecord) {
    master_->Open();
    detail_->Open();
    EXPECT_EQ(Column(*detail_, "paid"), (std::vector<std::string>{"10.1", "20.2"}));
    master_->Next();
    EXPECT_TRUE(detail_->Active());
    EXPECT_EQ(Column(*detail_, "paid"), (std::vector<std::string>{"5"}));
    master_->Locate("id", platform::Variant::FromInteger(3), {});
    EXPECT_EQ(detail_->RecordCount(), 3);
    master_->Last();
    EXPECT_EQ(detail_->RecordCount(), 0);
    // The parameter stays the master's to fill.
    EXPECT_FALSE(detail_->ParamByName("id").Bound());
    EXPECT_EQ(detail_->ParamByName("id").AsInteger(), 5);
}

TEST_F(QueryMasterTest, MasterClosingAndReopening) {
    master_->Open();
    master_->Next();
    detail_->Open();
    EXPECT_EQ(detail_->RecordCount(), 1);
    // A closed master leaves the detail open as it was.
    master_->Close();
    EXPECT_TRUE(detail_->Active());
    EXPECT_EQ(detail_->RecordCount(), 1);
    // The reopened master stands on its first record: the detail follows.
    master_->Open();
    EXPECT_EQ(detail_->RecordCount(), 2);
}

TEST_F(QueryMasterTest, MasterValuesBringTheirTypes) {
    master_->SetSQL("SELECT id, born FROM filers ORDER BY id");
    detail_->SetSQL("SELECT id FROM filers WHERE born = :born");
    master_->Open();
    detail_->Open();
    EXPECT_EQ(detail_->ParamByName("born").DataType(), platform::ftDate);
    EXPECT_EQ(Column(*detail_, "id"), (std::vector<std::string>{"1"}));
    // A NULL of the master becomes an Integer NULL.
    master_->Locate("id", platform::Variant::FromInteger(4), {});
    EXPECT_TRUE(detail_->ParamByName("born").IsNull());
    EXPECT_EQ(detail_->ParamByName("born").DataType(), platform::ftInteger);
}

TEST_F(QueryMasterTest, BoundParameterIsNotTakenFromTheMaster) {
    master_->Open();
    detail_->ParamByName("id").SetAsInteger(3);
    detail_->Open();
    EXPECT_EQ(detail_->RecordCount(), 3);
    master_->Next();
    EXPECT_EQ(detail_->RecordCount(), 3);
}

TEST_F(QueryMasterTest, ParameterWithoutMasterFieldIsRefused) {
    detail_->SetSQL("SELECT paid FROM payments WHERE filer = :nosuch");
    master_->Open();
    EXPECT_EQ(DataSetErrorOf([&] { detail_->Open(); }), "Field 'nosuch' not found");
    EXPECT_FALSE(detail_->Active());
    EXPECT_EQ(main_->GetRefCount(), 1);  // the master's
}

TEST_F(QueryMasterTest, DetailLinkFields) {
    detail_->SetSQL("SELECT filer AS id, paid FROM payments WHERE filer = :id OR paid = :paid");
    // A parameter the caller binds is not looked for in the master.
    detail_->ParamByName("paid").SetAsCurrency(0);
    master_->Open();
    detail_->Open();
    std::vector<platform::TField*> masterFields;
    std::vector<platform::TField*> detailFields;
    detail_->GetDetailLinkFields(masterFields, detailFields);
    ASSERT_EQ(masterFields.size(), 1u);
    EXPECT_EQ(masterFields[0], &master_->FieldByName("id"));
    ASSERT_EQ(detailFields.size(), 1u);
    EXPECT_EQ(detailFields[0], &detail_->FieldByName("id"));
}

TEST_F(QueryMasterTest, CircularLinksAreRefused) {
    platform::TDataSource detailSource;
    detailSource.SetDataSet(detail_);
    EXPECT_EQ(DataSetErrorOf([&] { master_->SetDataSource(&detailSource); }), "Circular datalinks are not allowed");
    EXPECT_EQ(master_->GetDataSource(), nullptr);
    platform::TDataSource own;
    own.SetDataSet(detail_);
    EXPECT_EQ(DataSetErrorOf([&] { detail_->SetDataSource(&own); }), "Circular datalinks are not allowed");
    EXPECT_EQ(detail_->GetDataSource(), &source_);
    detailSource.SetDataSet(nullptr);
    own.SetDataSet(nullptr);
}

} // namespace
} // namespace query_master_test
} // namespace zod::testing
