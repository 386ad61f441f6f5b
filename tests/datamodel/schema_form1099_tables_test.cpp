// Tests of the 1099-family return table schemas: the 28 tables in form
// registry order, their column and index counts, the shared head and tail
// with each table's departures from them (the CFSP state code,
// TINIndicator, W-2G names, 1098-F without Account, 1099-K columns inside
// the tail), the index replacements, types and sizes of the form columns,
// and the consistency of every table (unique names, index columns that
// exist).
#include "tests/datamodel/schema_test_support.h"
#include "datamodel/table_schema.h"
#include "datamodel/table_schema_parts.h"
#include "platform/text/ansi_case.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace datamodel::form1099_schema_testing {
namespace {

using enum ColumnType;

// Built once on first use and kept until the program ends, so the references that Form1099Schema
// returns do not dangle when a test holds on to them.
const std::vector<TableSchema>& Form1099Schemas() {
    static const std::vector<TableSchema> schemas = MakeForm1099FamilySchemas();
    return schemas;
}

// An exact, case-sensitive match on the table prefix. A wrong prefix in one of the case tables
// throws and fails that test instead of giving it an empty schema to compare.
const TableSchema& Form1099Schema(std::string_view prefix) {
    for (const TableSchema& schema : Form1099Schemas())
        if (schema.Name == prefix) return schema;
    throw std::runtime_error("no schema " + std::string(prefix));
}

// Column and index counts of every table, with the first and last of the
// form's own columns at their positions; a shifted head or tail moves them.
struct Form1099Case {
    const char* prefix;
    size_t columns;
    size_t indexes;
    // True when the table has a CFSP column, which lengthens the head by one.
    bool cfsp;
    const char* firstOwn;
    // Counted from 1. Other tests take firstOwnAt - 1 as the length of the table's head, so a
    // wrong value here fails in several places.
    size_t firstOwnAt;
    const char* lastOwn;
    // The tail starts right after this position. Columns minus lastOwnAt gives its length: 62 - 48
    // = 14 for T00A, but 65 - 47 = 18 for T0MC with its four extra columns.
    size_t lastOwnAt;
};

// Rows stand in registry order, which one test compares by position. The start of the form columns
// follows from the head: 24 common columns put it at 25, CFSP or the TINIndicator of T008 moves it
// to 26, and the missing DeliveryPoint of T00W or Account of T0FP moves it back to 24.
const Form1099Case kForm1099Cases[] = {
    {"T00A", 62, 8, true, "SecondTINNotice", 26, "State2IncomeTax", 48},
    {"T0NE", 49, 8, true, "SecondTINNotice", 26, "State2IncomeTax", 35},
    {"T001", 63, 8, true, "SecondTINNotice", 26, "State2Tax", 49},
    {"T006", 59, 8, true, "SecondTINNotice", 26, "State2Tax", 45},
    {"T0MC", 65, 8, true, "SecondTINNotice", 26, "State2Tax", 47},
    {"T00D", 58, 8, true, "SecondTINNotice", 26, "State2Tax", 44},
    {"T007", 54, 8, true, "SecondTINNotice", 26, "SpecCoop", 40},
    {"T004", 44, 8, false, "Acquired", 25, "Description2", 30},
    {"T00B", 70, 8, true, "SecondTINNotice", 26, "State2Tax", 56},
    {"T005", 47, 8, false, "Canceled", 25, "FairMarket", 33},
    {"T00P", 42, 8, false, "TransactionDate", 25, "Classes", 28},
    {"T00F", 54, 8, true, "SecondTINNotice", 26, "State2Tax", 40},
    {"T00Q", 48, 8, false, "Box1", 25, "DistCode", 34},
    {"T009", 69, 8, true, "RothDate", 26, "Local2Dist", 55},
    {"T00S", 47, 8, false, "Closing", 25, "Tax", 33},
    {"T00T", 55, 8, false, "Qualified", 25, "Certified", 41},
    {"T00M", 45, 8, false, "Box1", 25, "Box5MSA", 31},
    {"T003", 61, 8, false, "TotalShares", 25, "Acquisition", 47},
    {"T00X", 55, 8, false, "Box1", 25, "Box7", 41},
    {"T002", 40, 8, false, "Box1", 25, "Box2", 26},
    {"T0FP", 46, 7, false, "Total", 24, "Code", 32},
    {"T008", 47, 8, false, "Box1", 26, "Box10", 33},
    {"T00N", 47, 9, false, "OptionGranted", 25, "Other4", 33},
    {"T00Z", 46, 9, false, "OptionGranted", 25, "SharePriceDetermined", 32},
    {"T00L", 62, 8, true, "IRA", 26, "Box15b", 48},
    {"T00V", 40, 8, false, "Box1", 25, "Box2", 26},
    {"T00K", 46, 8, false, "Box1", 25, "Box6MSA", 32},
    {"T00W", 55, 9, false, "Box1", 24, "Box18", 41},
};

TEST(Form1099TableSchemaTest, TwentyEightPerClientTablesInRegistryOrder) {
    const auto& schemas = Form1099Schemas();
    // The loop indexes both lists by the schema count, so unequal sizes must stop the test before
    // it reads beyond the cases.
    ASSERT_EQ(schemas.size(), std::size(kForm1099Cases));
    for (size_t i = 0; i < schemas.size(); ++i) {
        EXPECT_EQ(schemas[i].Name, kForm1099Cases[i].prefix) << "position " << i;
        EXPECT_TRUE(schemas[i].PerClient) << schemas[i].Name;
    }
}

TEST(Form1099TableSchemaTest, CountsKeyAndFormColumnPositions) {
    for (const Form1099Case& c : kForm1099Cases) {
        SCOPED_TRACE(c.prefix);
        const TableSchema& schema = Form1099Schema(c.prefix);
        EXPECT_EQ(schema.Columns.size(), c.columns);
        EXPECT_EQ(schema.Indexes.size(), c.indexes);
        // front() below needs at least one index, so the test stops here if there is none.
        ASSERT_FALSE(schema.Indexes.empty());
        EXPECT_EQ(schema.Indexes.front(), (IndexDef{"IX_DEFAULT", "Counter", IndexKind::Primary}));
        ASSERT_FALSE(schema.Columns.empty());
        EXPECT_EQ(schema.Columns.front(), StringCol("Id", 8));
        EXPECT_EQ(schema.Columns.back(), MemoCol("Notes", 128));
        // ColumnPosition gives 0 for a name that is not there, so a missing column fails this
        // comparison as well as a moved one.
        EXPECT_EQ(testing::ColumnPosition(schema, c.firstOwn), c.firstOwnAt) << c.firstOwn;
        EXPECT_EQ(testing::ColumnPosition(schema, c.lastOwn), c.lastOwnAt) << c.lastOwn;
    }
}

TEST(Form1099TableSchemaTest, EveryTableIsConsistent) {
    for (const TableSchema& schema : Form1099Schemas()) {
        SCOPED_TRACE(schema.Name);
        std::set<std::string> columns;
        for (const ColumnDef& column : schema.Columns) {
            // The set holds upper-case names, so two columns that differ only in letter case are
            // reported as duplicates, just as the lookup would confuse them.
            EXPECT_TRUE(columns.insert(platform::AnsiUpperCase(column.Name)).second) << "duplicate " << column.Name;
            // The size has a meaning for text and memo columns only; a Currency or Date column
            // with a size other than 0 points to a mistake in its definition.
            if (column.Type == String) {
                EXPECT_GT(column.Size, 0) << column.Name;
            } else if (column.Type != Memo) {
                EXPECT_EQ(column.Size, 0) << column.Name;
            }
        }
        std::set<std::string> indexes;
        size_t primaries = 0;
        for (const IndexDef& index : schema.Indexes) {
            EXPECT_TRUE(indexes.insert(platform::AnsiUpperCase(index.Name)).second) << "duplicate " << index.Name;
            EXPECT_NE(index.Kind, IndexKind::DescendingCaseInsensitive) << index.Name;
            if (index.Kind == IndexKind::Primary) ++primaries;
            // This ties index lists to the columns of their own table. The common IX_ZIP, for
            // instance, would fail here in T00W, which has no DeliveryPoint.
            for (const std::string& column : testing::SplitIndexColumns(index.Columns))
                EXPECT_NE(schema.FindColumn(column), nullptr) << index.Name << " names " << column;
        }
        // Unlike the ACA detail tables, every table of this family must have exactly one primary
        // index.
        EXPECT_EQ(primaries, 1u);
    }
}

// The head as most tables have it; CFSP, TINIndicator, DeliveryPoint and
// Account are checked separately.
const ColumnDef kForm1099Head[] = {
    StringCol("Id", 8),           Col("Counter", AutoInc),      Col("CorrectedG", Boolean),
    Col("CorrectedC", Boolean),   Col("Void", Boolean),         Col("Printed", Boolean),
    Col("Summary", Boolean),      Col("Mag", Boolean),          Col("Foreign", Boolean),
    StringCol("TINType", 3),      StringCol("TIN", 9),          StringCol("Name1", 40),
    StringCol("Name2", 40),       StringCol("NameControl", 4),  StringCol("Street", 40),
    StringCol("Street2", 40),     StringCol("Street3", 40),     StringCol("Apartment", 4),
    StringCol("City", 25),        StringCol("State", 2),        StringCol("Zip", 5),
    StringCol("ZipExt", 4),       StringCol("DeliveryPoint", 2), StringCol("Account", 20),
};

// These are the 14 closing columns. The 1099-K test inserts its own columns at offset 6, between
// BulkTinId and Email, so a change to the first six entries has to be matched there.
const ColumnDef kForm1099Tail[] = {
    Col("CreateDate", DateTime), StringCol("CreateUser", 15), Col("UpdateDate", DateTime),
    StringCol("UpdateUser", 15), StringCol("BulkTinResult", 1), Col("BulkTinId", Integer),
    StringCol("Email", 40),      Col("CreateDay", Date),       Col("UpdateDay", Date),
    StringCol("RGuid", 38),      Col("W9Date", Date),          Col("B1Date", Date),
    Col("B2Date", Date),         MemoCol("Notes", 128),
};

// The table's head with CFSP and TINIndicator taken out, for comparison
// with kForm1099Head.
std::vector<ColumnDef> Form1099HeadWithoutFlags(const TableSchema& schema, size_t headSize) {
    // The result is a copy, and the schema stays as it is. For T001 the head size is 25, CFSP
    // drops out, and the 24 columns left must equal kForm1099Head; T008 loses TINIndicator in the
    // same way.
    std::vector<ColumnDef> head;
    // The second bound covers a table shorter than its expected head: the result is then too short
    // and the comparison fails, with no read past the end.
    for (size_t i = 0; i < headSize && i < schema.Columns.size(); ++i)
        if (schema.Columns[i].Name != "CFSP" && schema.Columns[i].Name != "TINIndicator")
            head.push_back(schema.Columns[i]);
    return head;
}

TEST(Form1099TableSchemaTest, CommonHeadOfEveryTableButW2GAnd1098F) {
    const std::vector<ColumnDef> expected(std::begin(kForm1099Head), std::end(kForm1099Head));
    for (const Form1099Case& c : kForm1099Cases) {
        // These two cannot match the common head. T00W has narrower name and street columns and no
        // DeliveryPoint, T0FP has no Account; each has a test of its own below.
        if (std::string_view(c.prefix) == "T00W" || std::string_view(c.prefix) == "T0FP") continue;
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(Form1099HeadWithoutFlags(Form1099Schema(c.prefix), c.firstOwnAt - 1), expected);
    }
}

// CFSP holds the state code of combined federal/state filing: text of two
// characters, not a flag (the filer's own CFSP in Client is the flag).
TEST(Form1099TableSchemaTest, CfspStateCodeStandsBetweenForeignAndTinTypeInElevenTables) {
    // This repeats the cfsp flags of kForm1099Cases as a separate list on purpose of comparison,
    // so giving a table the column means changing both.
    const std::set<std::string> expectedTables = {"T00B", "T001", "T00F", "T006", "T0MC", "T00A",
                                                  "T0NE", "T00D", "T007", "T009", "T00L"};
    std::set<std::string> withCfsp;
    for (const Form1099Case& c : kForm1099Cases) {
        SCOPED_TRACE(c.prefix);
        const TableSchema& schema = Form1099Schema(c.prefix);
        const size_t at = testing::ColumnPosition(schema, "CFSP");
        // Position 0 means absent, so this checks the flag in both directions: the column must be
        // there when expected and must be missing otherwise.
        EXPECT_EQ(at != 0, c.cfsp);
        if (at == 0) continue;
        withCfsp.insert(c.prefix);
        // Nine columns, Id to Foreign, come first, which makes CFSP the tenth and pushes TINType
        // from 10 to 11.
        EXPECT_EQ(at, 10u);
        EXPECT_EQ(schema.Columns[at - 1], StringCol("CFSP", 2));
        EXPECT_EQ(schema.Columns[at - 2], Col("Foreign", Boolean));
        EXPECT_EQ(testing::ColumnPosition(schema, "TINType"), 11u);
    }
    EXPECT_EQ(withCfsp, expectedTables);
}

TEST(Form1099TableSchemaTest, TinIndicatorOnlyIn1098TBetweenTinTypeAndTin) {
    for (const TableSchema& schema : Form1099Schemas()) {
        if (schema.Name == "T008") continue;
        EXPECT_EQ(schema.FindColumn("TINIndicator"), nullptr) << schema.Name;
    }
    const TableSchema& schema = Form1099Schema("T008");
    EXPECT_EQ(testing::ColumnPosition(schema, "TINType"), 10u);
    // Fatal, because the next check reads index 10, the eleventh column, directly.
    ASSERT_EQ(testing::ColumnPosition(schema, "TINIndicator"), 11u);
    EXPECT_EQ(schema.Columns[10], Col("TINIndicator", Boolean));
    EXPECT_EQ(testing::ColumnPosition(schema, "TIN"), 12u);
}

TEST(Form1099TableSchemaTest, W2GHasShorterNamesAndNoDeliveryPoint) {
    const TableSchema& schema = Form1099Schema("T00W");
    // The common head gives these five columns 40 characters; here each must have 38.
    for (const char* name : {"Name1", "Name2", "Street", "Street2", "Street3"}) {
        const ColumnDef* column = schema.FindColumn(name);
        ASSERT_NE(column, nullptr) << name;
        EXPECT_EQ(*column, StringCol(name, 38));
    }
    EXPECT_EQ(schema.FindColumn("DeliveryPoint"), nullptr);
    // ZipExt at 22 is followed directly by Account at index 22, which is position 23. With
    // DeliveryPoint in between, Account would be at 24 and Box1 at 25.
    EXPECT_EQ(testing::ColumnPosition(schema, "ZipExt"), 22u);
    EXPECT_EQ(schema.Columns[22], StringCol("Account", 20));
    EXPECT_EQ(testing::ColumnPosition(schema, "Box1"), 24u);
}

TEST(Form1099TableSchemaTest, Form1098FHasNoAccount) {
    const TableSchema& schema = Form1099Schema("T0FP");
    EXPECT_EQ(schema.FindColumn("Account"), nullptr);
    // DeliveryPoint at index 22 closes the head at position 23, so Total, the first form column,
    // comes at 24 where other tables without CFSP have Account.
    EXPECT_EQ(schema.Columns[22], StringCol("DeliveryPoint", 2));
    EXPECT_EQ(schema.Columns[23], Col("Total", Currency));
    // Every other table keeps Account as the last head column.
    for (const Form1099Case& c : kForm1099Cases) {
        if (std::string_view(c.prefix) == "T0FP") continue;
        // The expected place follows from the case row: 25 for T00A with CFSP, 24 for T004, and 23
        // for T00W, whose head is one column shorter.
        EXPECT_EQ(testing::ColumnPosition(Form1099Schema(c.prefix), "Account"), c.firstOwnAt - 1) << c.prefix;
    }
}

TEST(Form1099TableSchemaTest, CommonTailEndsEveryTableBut1099K) {
    const std::vector<ColumnDef> expected(std::begin(kForm1099Tail), std::end(kForm1099Tail));
    for (const TableSchema& schema : Form1099Schemas()) {
        if (schema.Name == "T0MC") continue;
        SCOPED_TRACE(schema.Name);
        // Without this check, stepping back 14 columns from end() could go before begin(), which
        // is undefined.
        ASSERT_GE(schema.Columns.size(), expected.size());
        // The tail is compared by counting back from the end, so the number of form columns does
        // not matter. The cast turns the unsigned size into the signed type that iterators use for
        // distances.
        const std::vector<ColumnDef> tail(schema.Columns.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                          schema.Columns.end());
        EXPECT_EQ(tail, expected);
    }
}

TEST(Form1099TableSchemaTest, Form1099KHasFourColumnsInsideTheTail) {
    const TableSchema& schema = Form1099Schema("T0MC");
    // The exact size makes the fixed offset below valid and leaves 65 - 47 = 18 columns to
    // compare.
    ASSERT_EQ(schema.Columns.size(), 65u);
    std::vector<ColumnDef> expected(std::begin(kForm1099Tail), std::end(kForm1099Tail));
    // Offset 6 is just after BulkTinId. The 14 common columns and these four make the 18 expected,
    // and the common array itself is not changed because expected is a copy.
    expected.insert(expected.begin() + 6, {StringCol("PSEName", 40), StringCol("PSEPhone", 15),
                                           Col("TypePC", Boolean), Col("TypeTP", Boolean)});
    const std::vector<ColumnDef> tail(schema.Columns.begin() + 47, schema.Columns.end());
    EXPECT_EQ(tail, expected);
    // The positions follow from the 47 columns before the tail: BulkTinId is the sixth tail
    // column, 47 + 6 = 53, the four extra ones take 54 to 57, and Email moves to 58.
    EXPECT_EQ(testing::ColumnPosition(schema, "BulkTinId"), 53u);
    EXPECT_EQ(testing::ColumnPosition(schema, "PSEName"), 54u);
    EXPECT_EQ(testing::ColumnPosition(schema, "TypeTP"), 57u);
    EXPECT_EQ(testing::ColumnPosition(schema, "Email"), 58u);
}

// The order matters beyond the comparison: the next tests replace entries 4 (IX_APARTMENT) and 6
// (IX_ACCOUNT) and insert before entry 2 (IX_TIN). Moving an entry here shifts what those numbers
// refer to.
const std::vector<IndexDef> kForm1099CommonIndexes = {
    {"IX_DEFAULT", "Counter", IndexKind::Primary},
    {"IX_BULKTINID", "BulkTinId", IndexKind::CaseInsensitive},
    {"IX_TIN", "TIN", IndexKind::CaseInsensitive},
    {"IX_NAMECONTROL", "NameControl", IndexKind::CaseInsensitive},
    {"IX_APARTMENT", "Apartment", IndexKind::CaseInsensitive},
    {"IX_NAME1", "Name1;Counter", IndexKind::CaseInsensitive},
    {"IX_ACCOUNT", "Account", IndexKind::CaseInsensitive},
    {"IX_ZIP", "Zip;ZipExt;DeliveryPoint;Name1", IndexKind::CaseInsensitive},
};

TEST(Form1099TableSchemaTest, CommonIndexSetUnlessReplaced) {
    // A table listed here is skipped by this test, so it needs an expected list in
    // FormsThatReplaceOrAddIndexes, or only its index count and general consistency are checked.
    const std::set<std::string> ownSets = {"T003", "T00X", "T0FP", "T00N", "T00Z", "T00W"};
    for (const TableSchema& schema : Form1099Schemas()) {
        if (ownSets.count(schema.Name)) continue;
        EXPECT_EQ(schema.Indexes, kForm1099CommonIndexes) << schema.Name;
    }
}

TEST(Form1099TableSchemaTest, FormsThatReplaceOrAddIndexes) {
    const auto lookup = IndexKind::CaseInsensitive;
    struct Case {
        const char* prefix;
        std::vector<IndexDef> expected;
    };
    // Works on a copy of the common list and swaps one entry, so the count stays at 8. The
    // position counts from 0 and must be below 8.
    auto replaced = [](size_t at, IndexDef index) {
        std::vector<IndexDef> indexes = kForm1099CommonIndexes;
        indexes[at] = std::move(index);
        return indexes;
    };
    // One more index goes in as the third entry, between IX_BULKTINID and IX_TIN, which gives the
    // 9 that kForm1099Cases expects for T00N and T00Z.
    auto granted = [] {
        std::vector<IndexDef> indexes = kForm1099CommonIndexes;
        indexes.insert(indexes.begin() + 2, {"IX_GRANTED", "OptionGranted", IndexKind::CaseInsensitive});
        return indexes;
    };
    // T0FP and T00W are written out in full because they differ in more than one place. T0FP has
    // no IX_APARTMENT and has IX_CASE where the common list has IX_ACCOUNT; T00W has neither
    // IX_ACCOUNT nor IX_ZIP and orders IX_NAME1 by Box2 instead of Counter.
    const Case cases[] = {
        {"T003", replaced(4, {"IX_APARTMENT", "Apartment;OwnedFrom;OwnedTo", lookup})},
        {"T00X", replaced(6, {"IX_VIN", "Box3", lookup})},
        {"T0FP",
         {{"IX_DEFAULT", "Counter", IndexKind::Primary},
          {"IX_BULKTINID", "BulkTinId", lookup},
          {"IX_TIN", "TIN", lookup},
          {"IX_NAMECONTROL", "NameControl", lookup},
          {"IX_NAME1", "Name1;Counter", lookup},
          {"IX_CASE", "CaseNumber", lookup},
          {"IX_ZIP", "Zip;ZipExt;DeliveryPoint;Name1", lookup}}},
        {"T00N", granted()},
        {"T00Z", granted()},
        {"T00W",
         {{"IX_DEFAULT", "Counter", IndexKind::Primary},
          {"IX_BULKTINID", "BulkTinId", lookup},
          {"IX_TIN", "TIN", lookup},
          {"IX_NAMECONTROL", "NameControl", lookup},
          {"IX_APARTMENT", "Apartment", lookup},
          {"IX_NAME1", "Name1;Box2", lookup},
          {"IX_TRX", "Box5", lookup},
          {"IX_DATEWON", "Box2;Name1", lookup},
          {"IX_WINNINGS", "Box1;Name1", lookup}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Form1099Schema(c.prefix).Indexes, c.expected) << c.prefix;
}

TEST(Form1099TableSchemaTest, FormColumnTypesAndSizes) {
    struct Case {
        const char* prefix;
        ColumnDef column;
    };
    // Columns are found by name here and their positions are left to other tests. Rows that share
    // a name show that the definition belongs to the table: Ordinary is Boolean in T00B but
    // Currency in T001, and DistCode has 2 characters in T009 but 1 in T00Q.
    const Case cases[] = {
        {"T00A", Col("DirectSalesIndicator", Boolean)},
        {"T00A", Col("Sec409A", Currency)},
        {"T001", StringCol("ForeignCountry", 10)},
        {"T001", Col("S897ordinary", Currency)},
        {"T001", Col("S897capital", Currency)},
        {"T006", StringCol("CUSIP", 13)},
        {"T00B", StringCol("Cusip", 13)},
        {"T00B", StringCol("CB8949", 1)},
        {"T00B", StringCol("Description", 30)},
        {"T00B", Col("Ordinary", Boolean)},
        {"T001", Col("Ordinary", Currency)},
        {"T0MC", StringCol("MCC", 4)},
        {"T0MC", Col("NumTrx", Integer)},
        {"T0MC", Col("Dec", Currency)},
        {"T00P", Col("Shares", Integer)},
        {"T00P", StringCol("Classes", 12)},
        {"T00F", StringCol("Box3", 4)},
        {"T00F", Col("Box8", Boolean)},
        {"T007", StringCol("Box12Type", 9)},
        {"T00T", StringCol("InsName1", 26)},
        {"T00T", StringCol("InsCity", 13)},
        {"T00T", StringCol("InsZip", 9)},
        {"T009", StringCol("RothDate", 4)},
        {"T009", StringCol("DistCode", 2)},
        {"T009", Col("OtherPct", SmallInt)},
        {"T009", Col("YourPct", SmallInt)},
        {"T009", StringCol("Local1", 12)},
        {"T009", Col("Employee", Currency)},
        {"T00Q", StringCol("DistCode", 1)},
        {"T00M", StringCol("DistributionCode", 1)},
        {"T005", StringCol("ECode", 1)},
        {"T005", Col("Canceled", Date)},
        {"T00S", StringCol("Description4", 26)},
        {"T003", Col("TotalShares", Float)},
        {"T003", Col("MntPaidPct", Float)},
        {"T003", Col("NumProperties", Integer)},
        {"T003", StringCol("Desc2", 30)},
        {"T00X", StringCol("Box2c", 11)},
        {"T00X", StringCol("Box3", 25)},
        {"T00X", StringCol("Box5c", 58)},
        {"T00X", StringCol("Box6cDesc", 58)},
        {"T0FP", StringCol("Code", 9)},
        {"T0FP", Col("OrderDate", Date)},
        {"T00N", Col("SharesTransferred", Float)},
        {"T00N", StringCol("Other1", 25)},
        {"T00Z", Col("TransferDate", Date)},
        {"T00L", Col("Box12a", Date)},
        {"T00L", StringCol("Box13c", 8)},
        {"T00L", StringCol("Box15b", 2)},
        {"T00W", StringCol("Box3Type", 1)},
        {"T00W", StringCol("Box5", 15)},
        {"T00W", StringCol("Box6", 5)},
        {"T00W", StringCol("Box18", 15)},
        {"T00W", Col("Box2", Date)},
        {"T00A", StringCol("CFSP", 2)},
        {"T0NE", StringCol("CFSP", 2)},
        {"T0MC", StringCol("CFSP", 2)},
        {"T009", StringCol("CFSP", 2)},
        {"T00L", StringCol("CFSP", 2)},
    };
    for (const Case& c : cases) {
        const ColumnDef* column = Form1099Schema(c.prefix).FindColumn(c.column.Name);
        // FindColumn returns null for an unknown name, so the test must stop before the pointer is
        // used.
        ASSERT_NE(column, nullptr) << c.prefix << " " << c.column.Name;
        // The whole definition, name spelling included.
        EXPECT_EQ(*column, c.column) << c.prefix;
    }
}

TEST(Form1099TableSchemaTest, FoundByPrefixAndNamedPerClient) {
    const TableSchema* schema = FindTableSchema("t00a");
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->Name, "T00A");
    EXPECT_EQ(schema->TableName("C0042"), "T00AC0042");
    EXPECT_EQ(schema->TableName(""), "T00A");
    // Only the lookup ignores letter case. The suffix is appended as given, so "c0042" and "C0042"
    // lead to different table names.
    EXPECT_EQ(schema->TableName("c0042"), "T00Ac0042");
    EXPECT_EQ(FindTableSchema("T00W")->FindColumn("name1")->Size, 38);
    // Return tables come first among the return schemas, in the same order.
    const auto returns = ReturnTableSchemas();
    // The combined list may be longer, as other return tables can follow, but a shorter one would
    // make the loop read past its end.
    ASSERT_GE(returns.size(), Form1099Schemas().size());
    for (size_t i = 0; i < Form1099Schemas().size(); ++i) EXPECT_EQ(returns[i].Name, Form1099Schemas()[i].Name);
}

} // namespace
} // namespace datamodel::form1099_schema_testing
