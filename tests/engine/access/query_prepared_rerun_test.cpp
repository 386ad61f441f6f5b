// A prepared query run again and again with new parameter values (its
// processor serves the text from its statement cache): each run must store
// and read exactly what a query made afresh for that run does, across
// parameter type changes and NULLs, and a table changed by another
// component between runs must be read with its new columns.
#include "tests/engine/access/query_fixture.h"

#include <functional>

namespace zod::testing {
namespace query_prepared_rerun_test {
namespace {

// One run's parameters, set on a query by name.
struct RerunParams {
    std::function<void(platform::TParam&)> Id, Name, Born, Amount;
};

void SetRerunParams(TZODQuery& query, const RerunParams& p) {
    p.Id(query.ParamByName("id"));
    p.Name(query.ParamByName("name"));
    p.Born(query.ParamByName("born"));
    p.Amount(query.ParamByName("amount"));
}

TEST_F(QueryTest, PreparedInsertRunAgainStoresWhatFreshQueriesStore) {
    sql_->Run("CREATE TABLE copies(id INTEGER, name VARCHAR(30), born DATE, amount MONEY, state VARCHAR(2))");
    const std::string insert = "INSERT INTO %s (id, name, born, amount) VALUES (:id, :name, :born, :amount)";
    auto text = [&](const char* table) {
        std::string sql = insert;
        sql.replace(sql.find("%s"), 2, table);
        return sql;
    };
    auto integer = [](int32_t v) { return [v](platform::TParam& p) { p.SetAsInteger(v); }; };
    auto string = [](const char* v) { return [v](platform::TParam& p) { p.SetAsString(v); }; };
    // Ten-thousandths.
    auto money = [](int64_t v) { return [v](platform::TParam& p) { p.SetAsCurrency(v); }; };
    auto date = [](int y, int m, int d) {
        return [=](platform::TParam& p) { p.SetAsDate(platform::EncodeDate(y, m, d)); };
    };
    auto null = [](platform::TParam& p) { p.Clear(); };
    const RerunParams runs[] = {
        {integer(10), string("Gray"), date(2001, 2, 3), money(125000)},
        {integer(11), string("Hale"), date(1999, 12, 31), money(100)},
        {integer(12), null, null, null},
        {string("13"), string("Ives"), string("2004-05-06"), string("7.25")},
        {integer(14), integer(42), date(2010, 1, 1), integer(3)},
        {null, string("Jude"), null, money(999900)},
        {integer(16), string("Kerr"), date(2020, 2, 29), money(10000000000)},
    };
    TZODQuery& prepared = Query(text("filers"));
    prepared.Prepare();
    ASSERT_TRUE(prepared.GetPrepared());
    for (const RerunParams& run : runs) {
        SetRerunParams(prepared, run);
        prepared.ExecSQL();
        EXPECT_EQ(prepared.GetRowsAffected(), 1);
        TZODQuery& fresh = Query(text("copies"));
        SetRerunParams(fresh, run);
        fresh.ExecSQL();
    }
    for (const char* column : {"id", "name", "born", "amount"}) {
        SCOPED_TRACE(column);
        const std::string select = std::string("SELECT ") + column + " FROM %s WHERE id IS NULL OR id >= 10 ORDER BY id";
        auto from = [&](const char* table) {
            std::string sql = select;
            sql.replace(sql.find("%s"), 2, table);
            return sql;
        };
        EXPECT_EQ(Stored(from("filers")), Stored(from("copies")));
        EXPECT_EQ(Stored(from("filers")).size(), std::size(runs));
    }
}

TEST_F(QueryTest, PreparedQueryReadsColumnsChangedByAnotherComponent) {
    TZODQuery& prepared = Query("SELECT * FROM filers WHERE id >= :id ORDER BY id");
    prepared.Prepare();
    auto runAndCompare = [&](int32_t id) {
        prepared.ParamByName("id").SetAsInteger(id);
        prepared.Open();
        TZODQuery& fresh = Query("SELECT * FROM filers WHERE id >= :id ORDER BY id");
        fresh.ParamByName("id").SetAsInteger(id);
        fresh.Open();
        EXPECT_EQ(prepared.FieldCount(), fresh.FieldCount());
        for (int32_t i = 0; i < fresh.FieldCount() && i < prepared.FieldCount(); ++i) {
            const std::string name = fresh.Fields()[i].FieldName();
            EXPECT_EQ(prepared.Fields()[i].FieldName(), name);
            EXPECT_EQ(Column(prepared, name), Column(fresh, name)) << name;
        }
        const int32_t count = prepared.FieldCount();
        prepared.Close();
        fresh.Close();
        return count;
    };
    EXPECT_EQ(runAndCompare(2), 5);
    sql_->Run("ALTER TABLE filers ADD (extra INTEGER)");
    sql_->Run("UPDATE filers SET extra = id * 10");
    EXPECT_EQ(runAndCompare(3), 6);
    sql_->Run("ALTER TABLE filers DROP COLUMN name");
    EXPECT_EQ(runAndCompare(1), 5);
}

} // namespace
} // namespace query_prepared_rerun_test
} // namespace zod::testing
