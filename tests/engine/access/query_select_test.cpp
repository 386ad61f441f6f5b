// Queries with a result set: parameters of each kind reaching the SQL
// engine, navigation of the result through the data set, grouping and
// joins, reopening with new values, read-only and live results, and the
// prepared state around Open and Close.
#include "tests/engine/access/query_fixture.h"

#include "platform/datetime/date_time.h"

namespace zod::testing {
namespace query_select_test {
namespace {

using platform::EncodeDate;

TEST_F(QueryTest, ResultIsNavigatedThroughTheDataSet) {
    TZODQuery& query = Query("SELECT id, name FROM filers ORDER BY name");
    query.Open();
    EXPECT_EQ(query.RecordCount(), 5);
    EXPECT_EQ(query.FieldCount(), 2);
    EXPECT_EQ(query.FieldByName("NAME").AsString(), "Ames");
    query.Last();
    EXPECT_EQ(query.FieldByName("name").AsString(), "O'Neil");
    EXPECT_EQ(query.RecNo(), 5);
    query.Prior();
    EXPECT_EQ(query.FieldByName("name").AsString(), "Dunn");
    EXPECT_TRUE(query.Locate("id", platform::Variant::FromInteger(3), {}));
    EXPECT_EQ(query.FieldByName("name").AsString(), "Bell");
    EXPECT_EQ(Column(query, "id"), (std::vector<std::string>{"1", "3", "4", "5", "2"}));
}

// Each parameter kind selects exactly the rows its value names.
TEST_F(QueryTest, ParametersOfEachKindReachTheEngine) {
    struct Case {
        const char* what;
        const char* sql;
        std::function<void(platform::TParam&)> set;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"string with a quote inside", "SELECT id FROM filers WHERE name = :n",
         [](platform::TParam& p) { p.SetAsString("O'Neil"); }, {"2"}},
        {"string with double quotes and a colon", "SELECT id FROM filers WHERE name = :n",
         [](platform::TParam& p) { p.SetAsString("\"a\": b"); }, {}},
        {"date", "SELECT id FROM filers WHERE born = :n",
         [](platform::TParam& p) { p.SetAsDate(EncodeDate(1990, 12, 31)); }, {"3"}},
        {"date after", "SELECT id FROM filers WHERE born > :n ORDER BY id",
         [](platform::TParam& p) { p.SetAsDate(EncodeDate(1975, 3, 1)); }, {"2", "3"}},
        {"money, exact to the cent", "SELECT id FROM filers WHERE amount = :n",
         [](platform::TParam& p) { p.SetAsCurrency(25001000); }, {"2"}},
        {"money of a few cents", "SELECT id FROM filers WHERE amount = :n",
         [](platform::TParam& p) { p.SetAsCurrency(500); }, {"3"}},
        {"integer", "SELECT id FROM filers WHERE id > :n ORDER BY id",
         [](platform::TParam& p) { p.SetAsInteger(3); }, {"4", "5"}},
        // The engine's NULLs compare equal (as "amount = NULL" does).
        {"typed NULL", "SELECT id FROM filers WHERE amount = :n",
         [](platform::TParam& p) {
             p.SetDataType(platform::ftCurrency);
             p.Clear();
         },
         {"4"}},
        {"NULL in an IS NULL test of the value", "SELECT id FROM filers WHERE :n IS NULL AND born IS NULL",
         [](platform::TParam& p) {
             p.SetDataType(platform::ftDate);
             p.Clear();
         },
         {"4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TZODQuery& query = Query(c.sql);
        ASSERT_EQ(query.Params().Count(), 1);
        c.set(query.ParamByName("n"));
        query.Open();
        EXPECT_EQ(Column(query, "id"), c.ids);
        query.Close();
    }
}

TEST_F(QueryTest, StoredValuesComeBackWithTheirTypes) {
    TZODQuery& query = Query("SELECT name, born, amount FROM filers WHERE id = :id");
    query.ParamByName("id").SetAsInteger(2);
    query.Open();
    EXPECT_EQ(query.FieldByName("born").AsDateTime(), EncodeDate(1981, 6, 30));
    EXPECT_EQ(query.FieldByName("amount").AsCurrency(), 25001000);
    query.Close();
    query.ParamByName("id").SetAsInteger(4);
    query.Open();
    EXPECT_TRUE(query.FieldByName("born").IsNull());
    EXPECT_TRUE(query.FieldByName("amount").IsNull());
}

TEST_F(QueryTest, GroupingWithSums) {
    TZODQuery& query = Query("SELECT state, SUM(amount) AS total, COUNT(*) AS n FROM filers GROUP BY state ORDER BY state");
    query.Open();
    EXPECT_EQ(Column(query, "state"), (std::vector<std::string>{"CA", "NY", "TX"}));
    query.First();
    EXPECT_EQ(query.FieldByName("total").AsCurrency(), 500);  // Cole's NULL does not count
    EXPECT_EQ(query.FieldByName("n").AsInteger(), 2);
    query.Next();
    EXPECT_EQ(query.FieldByName("total").AsCurrency(), 26003500);
    EXPECT_TRUE(query.GetReadOnly());
    EXPECT_FALSE(query.CanModify());
}

TEST_F(QueryTest, JoinOfTwoTables) {
    TZODQuery& query = Query("SELECT f.name, SUM(p.paid) AS paid FROM filers f JOIN payments p ON p.filer = f.id "
                             "WHERE f.state = :state GROUP BY f.name ORDER BY f.name");
    query.ParamByName("state").SetAsString("NY");
    query.Open();
    EXPECT_EQ(Column(query, "name"), (std::vector<std::string>{"Ames", "O'Neil"}));
    query.First();
    EXPECT_EQ(query.FieldByName("paid").AsCurrency(), 303000);
}

TEST_F(QueryTest, ReopeningRunsTheTextWithTheNewValues) {
    TZODQuery& query = Query("SELECT name FROM filers WHERE state = :state ORDER BY name");
    query.ParamByName("state").SetAsString("CA");
    query.Open();
    EXPECT_EQ(Column(query, "name"), (std::vector<std::string>{"Bell", "Cole"}));
    query.Close();
    query.ParamByName("state").SetAsString("TX");
    query.Open();
    EXPECT_EQ(Column(query, "name"), (std::vector<std::string>{"Dunn"}));
    // A change made meanwhile is seen by the next run.
    sql_->Run("INSERT INTO filers VALUES (6, 'Eady', NULL, NULL, 'TX')");
    query.Close();
    query.Open();
    EXPECT_EQ(Column(query, "name"), (std::vector<std::string>{"Dunn", "Eady"}));
}

TEST_F(QueryTest, OpenPreparesAndCloseUnprepares) {
    TZODQuery& query = Query("SELECT id FROM filers");
    EXPECT_FALSE(query.GetPrepared());
    query.Open();
    EXPECT_TRUE(query.GetPrepared());
    EXPECT_EQ(main_->GetRefCount(), 1);
    query.Close();
    EXPECT_FALSE(query.GetPrepared());
    EXPECT_EQ(main_->GetRefCount(), 0);
    EXPECT_TRUE(main_->GetConnected());  // KeepConnection

    // UnPrepare of an open query closes it first.
    query.Open();
    query.UnPrepare();
    EXPECT_FALSE(query.Active());
    EXPECT_FALSE(query.GetPrepared());

    // A prepared query cannot be prepared again while it has a cursor.
    query.Open();
    EXPECT_EQ(NativeErrorOf([&] { query.Prepare(); }), query_error::kPrepareOpen);
    EXPECT_TRUE(query.Active());
}

TEST_F(QueryTest, ResultIsReadOnlyUnlessLiveOnOneTable) {
    struct Case {
        const char* sql;
        bool requestLive;
        bool readOnly;
    };
    const Case cases[] = {
        {"SELECT * FROM filers", false, true},
        {"SELECT * FROM filers", true, false},
        {"SELECT * FROM filers WHERE state = 'CA'", true, false},
        {"SELECT state, COUNT(*) AS n FROM filers GROUP BY state", true, true},
        {"SELECT f.name, p.paid FROM filers f JOIN payments p ON p.filer = f.id", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        TZODQuery& query = Query(c.sql);
        query.SetRequestLive(c.requestLive);
        query.Open();
        EXPECT_EQ(query.GetReadOnly(), c.readOnly);
        EXPECT_EQ(query.CanModify(), !c.readOnly);
        query.Close();
    }
}

TEST_F(QueryTest, LiveResultWritesToTheTable) {
    TZODQuery& query = Query("SELECT * FROM filers WHERE state = 'CA'");
    query.SetRequestLive(true);
    query.Open();
    ASSERT_TRUE(query.Locate("id", platform::Variant::FromInteger(4), {}));
    query.Edit();
    query.FieldByName("amount").SetAsCurrency(123400);
    query.Post();
    query.Close();
    EXPECT_EQ(Stored("SELECT amount FROM filers WHERE id = 4"), (std::vector<std::string>{"12.34"}));
}

TEST_F(QueryTest, ReadOnlyDatabaseMakesTheResultReadOnly) {
    main_->Close();
    main_->ReadOnly = true;
    main_->Open();
    TZODQuery& query = Query("SELECT * FROM filers");
    query.SetRequestLive(true);
    query.Open();
    EXPECT_TRUE(query.GetReadOnly());
}

TEST_F(QueryTest, RefreshRunsAReadOnlyQueryAgain) {
    TZODQuery& query = Query("SELECT name FROM filers WHERE state = 'TX' ORDER BY name");
    query.Open();
    sql_->Run("INSERT INTO filers VALUES (6, 'Eady', NULL, NULL, 'TX')");
    EXPECT_EQ(query.RecordCount(), 1);
    query.Refresh();
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(Column(query, "name"), (std::vector<std::string>{"Dunn", "Eady"}));
}

TEST_F(QueryTest, OpenOfAStatementWithoutResultRunsItThenFails) {
    TZODQuery& query = Query("UPDATE filers SET state = 'ZZ' WHERE id = 1");
    EXPECT_EQ(NativeErrorOf([&] { query.Open(); }), dataset_error::kCreateHandle);
    EXPECT_FALSE(query.Active());
    EXPECT_FALSE(query.GetPrepared());
    EXPECT_EQ(main_->GetRefCount(), 0);
    EXPECT_EQ(Stored("SELECT state FROM filers WHERE id = 1"), (std::vector<std::string>{"ZZ"}));
}

TEST_F(QueryTest, FailedOpenLeavesTheQueryClosedAndUnprepared) {
    TZODQuery& query = Query("SELECT nosuch FROM filers");
    EXPECT_NE(NativeErrorOf([&] { query.Open(); }), 0);
    EXPECT_FALSE(query.Active());
    EXPECT_FALSE(query.GetPrepared());
    EXPECT_EQ(main_->GetRefCount(), 0);
    // The same query opens once the text is right.
    query.SetSQL("SELECT name FROM filers WHERE id = 5");
    query.Open();
    EXPECT_EQ(Column(query, "name"), (std::vector<std::string>{"Dunn"}));
}

TEST_F(QueryTest, OpenWithoutDatabaseNameIsRefused) {
    TZODQuery query;
    query.SetSQL("SELECT * FROM filers");
    EXPECT_EQ(DataSetErrorOf([&] { query.Open(); }), "DatabaseName property is blank");
}

} // namespace
} // namespace query_select_test
} // namespace zod::testing
