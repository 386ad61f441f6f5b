// Opening a table component and choosing its index: IndexName and
// IndexFieldNames keep the current record, a refused switch changes
// nothing, an unknown name on a closed table fails at Open; the index
// definitions read from the table; text filters with both quote styles;
// Exists.
#include "tests/engine/access/table_fixture.h"

#include <gmock/gmock.h>

namespace zod::testing {
namespace table_index_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class TableIndex : public TableTest {};

TEST_F(TableIndex, IndexDefinitionsAreReadFromTheTable) {
    CreatePeople();
    TZODTable& table = Table("People");
    table.IndexDefs().Update();
    ASSERT_EQ(table.IndexDefs().Count(), 3);
    const platform::TIndexDef& key = table.IndexDefs().Find("IX_DEFAULT");
    EXPECT_EQ(key.Fields, "Counter");
    EXPECT_EQ(key.Options & (platform::ixPrimary | platform::ixUnique), platform::ixPrimary | platform::ixUnique);
    const platform::TIndexDef& city = table.IndexDefs().Find("IX_CITY");
    EXPECT_EQ(city.Fields, "City;Name");
    EXPECT_EQ(city.CaseInsFields, "City;Name");
    EXPECT_NE(city.Options & platform::ixCaseInsensitive, 0);
    EXPECT_EQ(city.Options & platform::ixDescending, 0);
    // Field definitions read while closed.
    table.FieldDefs().Update();
    ASSERT_EQ(table.FieldDefs().Count(), 6);
    EXPECT_EQ(table.FieldDefs()[2].Name, "Name");
    EXPECT_EQ(table.FieldDefs()[2].Size, 20);
    EXPECT_EQ(table.FieldDefs()[1].DataType, platform::ftAutoInc);
}

TEST_F(TableIndex, SwitchingTheIndexKeepsTheCurrentRecord) {
    TZODTable& table = OpenPeople();
    ASSERT_TRUE(table.Locate("Name", Text("Carl"), 0));
    struct Step {
        const char* indexName;
        const char* indexFieldNames;
        std::vector<std::string> order;
    };
    const Step steps[] = {
        {"IX_NAME", nullptr, {"alan", "Ann", "Bea", "Carl", "Dora"}},
        {nullptr, "City;Name", {"alan", "Ann", "Carl", "Dora", "Bea"}},
        {nullptr, "city", {"alan", "Ann", "Carl", "Dora", "Bea"}},
        {"", nullptr, {"Dora", "alan", "Carl", "Bea", "Ann"}},
        {"IX_DEFAULT", nullptr, {"Dora", "alan", "Carl", "Bea", "Ann"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.indexName != nullptr ? step.indexName : step.indexFieldNames);
        if (step.indexName != nullptr)
            table.SetIndexName(step.indexName);
        else
            table.SetIndexFieldNames(step.indexFieldNames);
        EXPECT_EQ(Current(table), "Carl");
        EXPECT_EQ(table.GetIndexName(), step.indexName != nullptr ? step.indexName : "");
        EXPECT_EQ(table.GetIndexFieldNames(), step.indexFieldNames != nullptr ? step.indexFieldNames : "");
        EXPECT_EQ(Column(table), step.order);
        ASSERT_TRUE(table.Locate("Name", Text("Carl"), 0));
    }
}

TEST_F(TableIndex, ARefusedSwitchLeavesIndexRangeAndRecordAsTheyWere) {
    TZODTable& table = OpenPeople();
    table.SetIndexName("IX_CITY");
    const platform::Variant austin[] = {Text("Austin")};
    table.SetRange(austin, austin);
    ASSERT_EQ(Column(table), (std::vector<std::string>{"alan", "Ann"}));
    table.Last();

    EXPECT_EQ(EngineMessageOf([&] { table.SetIndexName("IX_NOPE"); }),
              "Cannot find index IX_NOPE - Native error: 10325");
    EXPECT_EQ(DataSetErrorOf([&] { table.SetIndexFieldNames("Amount"); }), "No index for fields 'Amount'");

    EXPECT_EQ(table.GetIndexName(), "IX_CITY");
    EXPECT_EQ(table.GetIndexFieldNames(), "");
    EXPECT_EQ(Current(table), "Ann");
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(Column(table), (std::vector<std::string>{"alan", "Ann"}));
    // The key search still runs on the old index.
    const platform::Variant key[] = {Text("austin"), Text("ANN")};
    EXPECT_TRUE(table.FindKey(key));
    EXPECT_EQ(Current(table), "Ann");
}

TEST_F(TableIndex, EmptyIndexTextsChooseTheRecordOrder) {
    TZODTable& table = OpenPeople();
    table.SetIndexFieldNames("Name");
    table.SetIndexFieldNames("");
    EXPECT_EQ(table.GetIndexFieldNames(), "");
    EXPECT_EQ(table.GetIndexName(), "");
    EXPECT_EQ(Column(table), (std::vector<std::string>{"Dora", "alan", "Carl", "Bea", "Ann"}));
    table.SetIndexName("IX_NAME");
    table.SetIndexName("");
    EXPECT_EQ(Column(table), (std::vector<std::string>{"Dora", "alan", "Carl", "Bea", "Ann"}));
}

TEST_F(TableIndex, UnknownIndexOnAClosedTableFailsAtOpen) {
    CreatePeople();
    TZODTable& table = Table("People");
    table.SetIndexName("IX_NOPE");
    EXPECT_EQ(table.GetIndexName(), "IX_NOPE");
    EXPECT_EQ(NativeErrorOf([&] { table.Open(); }), 10325);
    EXPECT_FALSE(table.Active());
    table.SetIndexName("IX_NAME");
    table.Open();
    EXPECT_TRUE(table.Active());
}

TEST_F(TableIndex, OpeningNeedsATableName) {
    TZODTable& table = Table("  ");
    EXPECT_THAT(DataSetErrorOf([&] { table.Open(); }), HasSubstr("Missing TableName property"));
    EXPECT_FALSE(table.Active());
}

TEST_F(TableIndex, TextFiltersTakeBothQuoteStyles) {
    TZODTable& table = OpenPeople();
    struct Case {
        const char* filter;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"City = 'Austin'", {"alan", "Ann"}},
        {"City = \"Austin\"", {"alan", "Ann"}},
        {"Name = 'Carl' or Name = \"Bea\"", {"Carl", "Bea"}},
        {"Name = \"it's\"", {}},
        {"Name = 'say \"hi\"'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        table.SetFiltered(false);
        table.SetFilter(c.filter);
        table.SetFiltered(true);
        EXPECT_EQ(Column(table), c.names);
    }
    // Quotes inside literals are data.
    table.SetFiltered(false);
    AddPeople(table, {{"C9", "it's", "X"}, {"C9", "say \"hi\"", "X"}});
    table.SetFilter("Name = \"it's\" or Name = 'say \"hi\"'");
    table.SetFiltered(true);
    EXPECT_THAT(Column(table), ElementsAre("it's", "say \"hi\""));
}

TEST_F(TableIndex, ExistsAsksTheDatabase) {
    CreatePeople();
    EXPECT_TRUE(Table("People").GetExists());
    EXPECT_TRUE(Table("PEOPLE").GetExists());
    EXPECT_FALSE(Table("Nobody").GetExists());
    EXPECT_FALSE(Table("People", "").GetExists());
    EXPECT_FALSE(Table("People", "NoSuchDatabase").GetExists());
}

} // namespace
} // namespace table_index_test
} // namespace zod::testing
