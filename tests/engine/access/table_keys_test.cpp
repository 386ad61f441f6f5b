// Key search and ranges of the table component: FindKey on a multi-field
// case-insensitive index (partial keys, absent keys, too many values),
// FindNearest and KeyExclusive, SetKey/GotoKey with Post and Cancel, fields
// outside the index, ranges with exclusive ends, open ends and partial
// keys, a descending case-insensitive index, and a unique key refusing a
// second row.
#include "tests/engine/access/table_fixture.h"

#include <gmock/gmock.h>

namespace zod::testing {
namespace table_keys_test {
namespace {

using ::testing::ElementsAre;

// Drives searches and ranges through the current index and checks the record they land on or the
// rows they leave visible. Each test gets a table from the fixture and, wherever a key is expected
// to work, selects an index first, because key values are matched to that index's fields. Case
// lists run against one open table, so the current record carries over from one case to the next.
// The last two tests build their own tables: one component creates the table and its indexes, and
// a second one of the same name does the work.
class TableKeys : public TableTest {};

TEST_F(TableKeys, FindKeyOnAMultiFieldIndex) {
    TZODTable& table = OpenPeople();
    table.SetIndexName("IX_CITY");
    struct Case {
        std::vector<std::string> key;
        bool found;
        std::string current; // Name after the search
    };
    // Order matters here: the two misses expect "Bea" only because the Chicago case before them
    // left the table there.
    const Case cases[] = {
        {{"Boston"}, true, "Carl"},        // the first of two Boston rows
        {{"BOSTON", "dora"}, true, "Dora"}, // case-insensitive columns
        {{"austin", "ann"}, true, "Ann"},
        {{"Chicago"}, true, "Bea"},
        {{"Denver"}, false, "Bea"},         // not found: the record stays
        {{"Boston", "Zed"}, false, "Bea"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key[0]);
        std::vector<platform::Variant> key;
        for (const std::string& value : c.key) key.push_back(Text(value));
        EXPECT_EQ(table.FindKey(key), c.found);
        EXPECT_EQ(Current(table), c.current);
    }
    // IX_CITY has accepted two values above, so a third has no index field to go to.
    const platform::Variant tooMany[] = {Text("Boston"), Text("Dora"), Text("x")};
    EXPECT_EQ(DataSetErrorOf([&] { table.FindKey(tooMany); }), "Field index out of range");
    // The error must leave no half-finished key search behind: the table is back in browse state
    // on the record it had.
    EXPECT_EQ(table.State(), platform::dsBrowse);
    EXPECT_EQ(Current(table), "Bea");
}

TEST_F(TableKeys, FindKeyNeedsACurrentIndex) {
    TZODTable& table = OpenPeople();
    // No index is selected in this test, so the value has no field to be matched with; the search
    // raises an error instead of returning false.
    const platform::Variant key[] = {Text("Dora")};
    EXPECT_EQ(DataSetErrorOf([&] { table.FindKey(key); }), "No index currently active");
}

TEST_F(TableKeys, AMissedKeyFiresBeforeScrollOnly) {
    TZODTable& table = OpenPeople();
    table.SetIndexName("IX_NAME");
    int before = 0;
    int after = 0;
    table.BeforeScroll = [&](platform::TDataSet&) { ++before; };
    table.AfterScroll = [&](platform::TDataSet&) { ++after; };
    const platform::Variant absent[] = {Text("Zed")};
    EXPECT_FALSE(table.FindKey(absent));
    EXPECT_EQ(before, 1);
    // A miss is known only after BeforeScroll has fired, so the counts part here: 1 before, 0
    // after.
    EXPECT_EQ(after, 0);
    const platform::Variant present[] = {Text("carl")};
    EXPECT_TRUE(table.FindKey(present));
    // The counters are not reset, so the hit adds one to each: 1 and 0 become 2 and 1.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
}

TEST_F(TableKeys, FindNearestAndExclusiveKeys) {
    TZODTable& table = OpenPeople();
    table.SetIndexName("IX_NAME");
    struct Case {
        const char* key;
        bool exclusive;
        const char* current;
    };
    // IX_NAME orders the rows alan, Ann, Bea, Carl, Dora, ignoring case. "B" sorts between Ann and
    // Bea and lands on Bea; "bea" equals Bea, and with the exclusive flag that row is skipped for
    // Carl.
    const Case cases[] = {
        {"B", false, "Bea"},   // between keys: the next one
        {"bea", false, "Bea"}, // equal
        {"bea", true, "Carl"}, // exclusive: after it
        {"Zz", false, "Dora"}, // past the last key: the last record
        {"", false, "alan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Assignments reach the key rather than the record only between SetKey and GotoNearest,
        // which also ends the key state without a Post.
        table.SetKey();
        // Set in every pass, false included, so that no case depends on the flag of the one before
        // it.
        table.SetKeyExclusive(c.exclusive);
        table.FieldByName("Name").SetAsString(c.key);
        table.GotoNearest();
        EXPECT_EQ(table.State(), platform::dsBrowse);
        EXPECT_EQ(Current(table), c.current);
    }
    // "Anz" sorts after Ann and before Bea, so the nearest record is Bea.
    const platform::Variant key[] = {Text("Anz")};
    table.FindNearest(key);
    EXPECT_EQ(Current(table), "Bea");
}

TEST_F(TableKeys, KeyEditingPostKeepsAndCancelRestores) {
    TZODTable& table = OpenPeople();
    table.SetIndexName("IX_NAME");
    table.SetKey();
    EXPECT_EQ(table.State(), platform::dsSetKey);
    table.FieldByName("Name").SetAsString("Dora");
    // In the dsSetKey state Post keeps the key values and writes no row; GotoKey then searches
    // with them.
    table.Post();
    EXPECT_EQ(table.State(), platform::dsBrowse);
    EXPECT_TRUE(table.GotoKey());
    EXPECT_EQ(Current(table), "Dora");

    // EditKey reopens the key with its present values, so the Cancel below has an earlier key to
    // return to.
    table.EditKey();
    EXPECT_EQ(Current(table), "Dora") << "the key shows its value while edited";
    table.FieldByName("Name").SetAsString("Ann");
    table.Cancel();
    EXPECT_EQ(table.State(), platform::dsBrowse);
    // Leaves Dora before searching again; otherwise GotoKey could end on Dora without having
    // moved, and the check would say nothing about the restored key.
    table.First();
    EXPECT_TRUE(table.GotoKey());
    EXPECT_EQ(Current(table), "Dora") << "Cancel gave the key back as it was";

    // A field outside the current index cannot be part of the key.
    table.SetKey();
    EXPECT_EQ(NativeErrorOf([&] { table.FieldByName("City").SetAsString("Boston"); }), 20019);
    // Ends key editing, because the check below expects the error raised outside it.
    table.Cancel();
    // Key properties exist only while a key is edited.
    EXPECT_EQ(DataSetErrorOf([&] { (void)table.GetKeyExclusive(); }), "Dataset not in edit or insert mode");
}

TEST_F(TableKeys, RangesWithExclusiveEndsOpenEndsAndPartialKeys) {
    TZODTable& table = OpenPeople();
    table.SetIndexName("IX_NAME");
    struct Case {
        const char* name;
        const char* start; // nullptr: no start
        bool startExclusive;
        const char* end;   // nullptr: no end
        bool endExclusive;
        std::vector<std::string> names;
    };
    // Bounds need not be existing keys: "b" to "c" holds only Bea, since "Carl" sorts after "c".
    const Case cases[] = {
        {"inclusive", "ann", false, "carl", false, {"Ann", "Bea", "Carl"}},
        {"exclusive start", "ann", true, "carl", false, {"Bea", "Carl"}},
        {"exclusive end", "ann", false, "carl", true, {"Ann", "Bea"}},
        {"both exclusive", "ann", true, "carl", true, {"Bea"}},
        {"open end", "Bea", false, nullptr, false, {"Bea", "Carl", "Dora"}},
        {"open start", nullptr, false, "alan", false, {"alan"}},
        {"between keys", "b", false, "c", false, {"Bea"}},
        {"empty", "x", false, "y", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting an end afresh drops its earlier value. The "open start" case relies on this:
        // with "Bea" left over from the case before, a range up to "alan" would be empty.
        table.SetRangeStart();
        // An end that is given no field value stays unbounded.
        if (c.start != nullptr) table.FieldByName("Name").SetAsString(c.start);
        // The flag belongs to the end being edited, so it has to be set before SetRangeEnd
        // switches to the other one.
        table.SetKeyExclusive(c.startExclusive);
        table.SetRangeEnd();
        if (c.end != nullptr) table.FieldByName("Name").SetAsString(c.end);
        table.SetKeyExclusive(c.endExclusive);
        // Replaces the range of the previous case; no CancelRange is needed between them.
        table.ApplyRange();
        EXPECT_EQ(Column(table), c.names);
        // The record count follows the range, not the whole table.
        EXPECT_EQ(table.RecordCount(), static_cast<int>(c.names.size()));
    }
    // CancelRange shows every row again and keeps the current record.
    table.SetRange(std::vector<platform::Variant>{Text("b")}, std::vector<platform::Variant>{Text("d")});
    // The range "b" to "d" holds Bea and Carl, as "Dora" sorts after "d", so the last record is
    // Carl.
    table.Last();
    ASSERT_EQ(Current(table), "Carl");
    table.CancelRange();
    EXPECT_EQ(Current(table), "Carl");
    EXPECT_EQ(table.RecordCount(), 5);
}

TEST_F(TableKeys, RangeOnTheLeadingFieldsOfAnIndex) {
    TZODTable& table = OpenPeople();
    table.SetIndexFieldNames("City;Name");
    table.SetRangeStart();
    table.FieldByName("City").SetAsString("BOSTON");
    // Only City is compared, so every Name within the city falls in the range. The count is set
    // for each end separately.
    table.SetKeyFieldCount(1);
    table.SetRangeEnd();
    // The two ends differ in letter case but mean the same city, because the index ignores case.
    table.FieldByName("City").SetAsString("boston");
    table.SetKeyFieldCount(1);
    table.ApplyRange();
    EXPECT_THAT(Column(table), ElementsAre("Carl", "Dora"));
    // The same range through values: one value counts one field.
    table.CancelRange();
    const platform::Variant chicago[] = {Text("chicago")};
    table.SetRange(chicago, chicago);
    EXPECT_THAT(Column(table), ElementsAre("Bea"));
}

TEST_F(TableKeys, DescendingCaseInsensitiveIndexOrder) {
    TZODTable& writer = Table("Groups");
    writer.FieldDefs().Add("Counter", platform::ftAutoInc);
    writer.FieldDefs().Add("ClientID", platform::ftString, 8);
    writer.FieldDefs().Add("MFTE", platform::ftString, 10);
    writer.CreateTable();
    writer.AddIndex("IX_DEFAULT", "Counter", platform::ixPrimary | platform::ixUnique);
    writer.AddIndex("GROUPS", "ClientID;MFTE", platform::ixDescending | platform::ixCaseInsensitive);

    TZODTable& table = Table("Groups");
    table.Open();
    for (auto [client, mfte] : std::vector<std::pair<std::string, std::string>>{
             {"a1", "x"}, {"B2", "m"}, {"b2", "Z"}, {"A1", "Y"}, {"c3", "k"}}) {
        table.Append();
        table.FieldByName("ClientID").SetAsString(client);
        table.FieldByName("MFTE").SetAsString(mfte);
        table.Post();
    }
    // The rows were appended in mixed order and letter case, so the sequence read below comes from
    // the index.
    table.SetIndexName("GROUPS");
    std::vector<std::string> order;
    for (table.First(); !table.Eof(); table.Next())
        order.push_back(table.FieldByName("ClientID").AsString() + "/" + table.FieldByName("MFTE").AsString());
    // B2 and b2 count as equal, so MFTE decides, descending: Z before m; likewise Y before x for
    // A1 and a1. A case-sensitive descending order would give c3/k, b2/Z, a1/x, B2/m, A1/Y
    // instead.
    EXPECT_THAT(order, ElementsAre("c3/k", "b2/Z", "B2/m", "A1/Y", "a1/x"));
    table.IndexDefs().Update();
    // The mask keeps the check to these two options, whatever else the definition carries.
    EXPECT_EQ(table.IndexDefs().Find("GROUPS").Options & (platform::ixDescending | platform::ixCaseInsensitive),
              platform::ixDescending | platform::ixCaseInsensitive);
    // An equal key in other letter case is found.
    const platform::Variant key[] = {Text("B2"), Text("z")};
    EXPECT_TRUE(table.FindKey(key));
    // Both fields had to match: B2/m shares the ClientID, but only b2/Z also equals "z".
    EXPECT_EQ(table.FieldByName("MFTE").AsString(), "Z");
}

TEST_F(TableKeys, AUniqueKeyRefusesASecondRow) {
    TZODTable& writer = Table("Recipient");
    writer.FieldDefs().Add("TIN", platform::ftString, 9);
    writer.FieldDefs().Add("Name", platform::ftString, 40);
    writer.CreateTable();
    writer.AddIndex("RECIPIENT", "TIN", platform::ixPrimary | platform::ixUnique);

    TZODTable& table = Table("Recipient");
    table.Open();
    table.Append();
    table.FieldByName("TIN").SetAsString("123456789");
    table.Post();
    table.Append();
    table.FieldByName("TIN").SetAsString("123456789");
    table.FieldByName("Name").SetAsString("second");
    // Caught by hand because both the error code and the message text are checked.
    try {
        table.Post();
        ADD_FAILURE() << "the second row was stored";
    } catch (const EZODEngineError& error) {
        EXPECT_EQ(error.ErrorCode(), eecPrepareFailed);
        EXPECT_THAT(error.Message(), ::testing::HasSubstr("constraint 'RECIPIENT' violated"));
    }
    EXPECT_EQ(table.State(), platform::dsInsert) << "the refused row can be corrected and posted again";
    // No new Append: the refused row is still being inserted, so changing its TIN is enough for
    // the next Post.
    table.FieldByName("TIN").SetAsString("987654321");
    table.Post();
    // The first row and the corrected one; the refused attempt left nothing extra.
    EXPECT_EQ(table.RecordCount(), 2);
}

} // namespace
} // namespace table_keys_test
} // namespace zod::testing
