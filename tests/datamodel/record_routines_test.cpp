// RecordExists: key look-ups through a table component of its own, with
// and without the client filter, and its clean-up when the index is
// unknown.
#include "datamodel/record_routines.h"

#include "datamodel/table_writers.h"
#include "engine/access/database_data_list.h"
#include "tests/datamodel/year_database_fixture.h"

namespace datamodel::testing {
namespace {

class RecordRoutines : public YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        // TW3C: one row per client in Id, key IX_DEFAULT (Counter), IX_ID.
        CreateTW3CTable(DatabaseName());
        zod::TZODTable& table = Table("TW3C");
        table.Open();
        for (const auto& [id, ein] : std::vector<std::pair<std::string, std::string>>{
                 {"C1", "11-1111111"}, {"C2", "22-2222222"}, {"O'NEIL", "33-3333333"}, {"O", "44-4444444"}}) {
            table.Append();
            table.FieldByName("Id").SetAsString(id);
            table.FieldByName("IncorrectEIN").SetAsString(ein);
            table.Post();
        }
        table.Close();
    }
    zod::TZODTable& Caller() {
        zod::TZODTable& table = Table("TW3C");
        table.SetIndexName("IX_DEFAULT");
        table.Open();
        return table;
    }
};

TEST_F(RecordRoutines, ClientFilterQuotesTheId) {
    EXPECT_EQ(ClientIdFilter("C1"), "ID='C1'");
    EXPECT_EQ(ClientIdFilter("O'NEIL"), "ID='O''NEIL'");
    EXPECT_EQ(ClientIdFilter("''"), "ID=''''''");
}

TEST_F(RecordRoutines, FindsRecordsByKeyWithAndWithoutTheClientFilter) {
    struct Case {
        const char* what;
        std::vector<platform::Variant> key;
        const char* index;
        const char* clientId;
        bool found;
    };
    const std::vector<Case> cases = {
        {"found by key", {TextValue("C2")}, "IX_ID", "", true},
        {"not found", {TextValue("C9")}, "IX_ID", "", false},
        {"found in letter case of its own", {TextValue("c2")}, "IX_ID", "", true},
        {"the client's own row", {TextValue("C2")}, "IX_ID", "C2", true},
        {"another client's row", {TextValue("C2")}, "IX_ID", "C1", false},
        {"the key index", {platform::Variant::FromInteger(3)}, "IX_DEFAULT", "", true},
        {"the key index, filtered out", {platform::Variant::FromInteger(3)}, "IX_DEFAULT", "C1", false},
        {"quoted id", {TextValue("O'NEIL")}, "IX_ID", "O'NEIL", true},
        // Without the doubling the filter would end after O and keep the
        // client "O" (or fail to parse).
        {"quoted id keeps only its client", {TextValue("O")}, "IX_ID", "O'NEIL", false},
    };
    zod::TZODTable& caller = Caller();
    caller.Last();
    const std::string callerRow = caller.FieldByName("Id").AsString();
    for (const Case& c : cases)
        EXPECT_EQ(RecordExists(c.key, caller, c.index, c.clientId), c.found) << c.what;
    // The caller's table is left as it was.
    EXPECT_TRUE(caller.Active());
    EXPECT_EQ(caller.GetIndexName(), "IX_DEFAULT");
    EXPECT_FALSE(caller.Filtered());
    EXPECT_EQ(caller.FieldByName("Id").AsString(), callerRow);
}

// An unknown index raises the engine's error; the temporary table is gone
// all the same: the database's reference count is back where it was and
// the table can be taken exclusively.
TEST_F(RecordRoutines, MissingIndexRaisesTheEngineErrorAndFreesTheTable) {
    zod::TZODTable& caller = Table("TW3C");
    const int32_t references = Database().GetRefCount();
    const platform::Variant key[] = {TextValue("C1")};
    EXPECT_EQ(NativeCodeOf([&] { RecordExists(key, caller, "IX_NONE", "C1"); }), 10325);
    EXPECT_EQ(Database().GetRefCount(), references);
    EXPECT_NO_THROW(caller.AddIndex("IX_EIN", "IncorrectEIN", platform::ixCaseInsensitive));
}

} // namespace
} // namespace datamodel::testing
