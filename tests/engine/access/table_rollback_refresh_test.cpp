// A table component that took part in a rolled-back transaction reads the
// file as it was before the transaction: refreshing it after the rollback
// finds the records the transaction deleted and none it appended, also when
// the transaction made new pages that the rollback gave back.
#include "tests/engine/access/table_fixture.h"

#include "engine/access/query.h"

#include <string>
#include <vector>

namespace zod::testing {
namespace table_rollback_refresh_test {
namespace {

// The year database is encrypted: a page read back is checked.
class TableRollbackRefresh : public TableTest {
protected:
    void SetUp() override {
        DatabaseDataList().SetClock(&clock_);
        file_ = File("encrypted.zod");
        CreateFile(file_, "secret");
        auto database = Component("Main", file_);
        database->Password = "secret";
        database->MultiUser = true;
        database->SilentMode = true;
        database->Open();
        components_.push_back(std::move(database));
        main_ = components_.back().get();
    }
    void DeleteCity(const std::string& city) {
        TZODQuery query;
        query.SetDatabaseName("Main");
        query.SetSQL("DELETE FROM People WHERE City = :CITY");
        query.ParamByName("CITY").SetAsString(city);
        query.ExecSQL();
    }
};

TEST_F(TableRollbackRefresh, RefreshAfterRollbackShowsTheRowsAsTheyWere) {
    // Few appended rows stay in the table's pages; many make new ones.
    for (int appended : {400, 3}) {
        SCOPED_TRACE(appended);
        TZODTable& table = OpenPeople();
        const std::vector<std::string> before = Column(table);
        main_->StartTransaction();
        DeleteCity("Austin");
        table.Refresh();
        for (int i = 0; i < appended; ++i)
            AddPeople(table, {{"N" + std::to_string(i % 10), "New" + std::to_string(i), "Denver"}});
        main_->Rollback();
        table.Refresh();
        EXPECT_EQ(Column(table), before);
        // The table goes on taking changes.
        AddPeople(table, {{"A1", "After", "Erie"}});
        EXPECT_EQ(Column(table).size(), before.size() + 1);
        table.Close();
        table.DeleteTable();
    }
}

} // namespace
} // namespace table_rollback_refresh_test
} // namespace zod::testing
