// Tests of the ACA table schemas: the 1095-B and 1095-C master and detail
// tables and the one 1094-C table. Counts, keys (none in the detail tables),
// per-client and fixed names, the month groups, the columns the masters do
// not take from the 1099 frame, types and sizes, and table consistency.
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

namespace datamodel::aca_schema_testing {
namespace {

using enum ColumnType;

// The list is built on the first call and kept for the whole run, so references into it stay valid
// from one test to the next. It comes straight from MakeAcaSchemas, without the FindTableSchema
// lookup, which PerClientAndFixedNames checks on its own.
const std::vector<TableSchema>& AcaSchemas() {
    static const std::vector<TableSchema> schemas = MakeAcaSchemas();
    return schemas;
}

// Names are compared exactly, so "t5bm" would not match here. An unknown name throws, which
// GoogleTest reports as a failure of the running test, and callers can therefore use the reference
// without a check.
const TableSchema& AcaSchema(std::string_view name) {
    for (const TableSchema& schema : AcaSchemas())
        if (schema.Name == name) return schema;
    throw std::runtime_error("no schema " + std::string(name));
}

// One expected row per table. A false key means that no primary index may exist at all, not merely
// that it has another name; first and last are compared as whole definitions.
struct AcaCase {
    const char* name;
    bool perClient;
    size_t columns;
    size_t indexes;
    bool key;  // IX_DEFAULT on Counter first
    ColumnDef first;
    ColumnDef last;
};

// Row order is part of the expectation, because TablesInCreationFamilyOrder compares by position.
// The totals agree with the positions checked further down: in T5CM the last month group ends at
// 87, and nine tail columns from CreateDate at 88 to Notes make 96.
const AcaCase kAcaCases[] = {
    {"T5BM", true, 56, 9, true, StringCol("Id", 8), MemoCol("Notes", 128)},
    {"T5BD", true, 26, 2, false, Col("Counter", AutoInc), Col("BulkTinId", Integer)},
    {"T5CM", true, 96, 9, true, StringCol("Id", 8), MemoCol("Notes", 128)},
    {"T5CD", true, 26, 2, false, Col("Counter", AutoInc), Col("BulkTinId", Integer)},
    {"T94C", false, 74, 2, true, StringCol("Id", 8), Col("DecAGI", Boolean)},
};

TEST(AcaTableSchemaTest, TablesInCreationFamilyOrder) {
    const auto& schemas = AcaSchemas();
    // This has to be fatal: the loop runs to the schema count but also indexes kAcaCases, so a
    // surplus schema would read past the array.
    ASSERT_EQ(schemas.size(), std::size(kAcaCases));
    for (size_t i = 0; i < schemas.size(); ++i) EXPECT_EQ(schemas[i].Name, kAcaCases[i].name);
}

TEST(AcaTableSchemaTest, CountsKeysAndEnds) {
    for (const AcaCase& c : kAcaCases) {
        SCOPED_TRACE(c.name);
        const TableSchema& schema = AcaSchema(c.name);
        EXPECT_EQ(schema.PerClient, c.perClient);
        EXPECT_EQ(schema.Columns.size(), c.columns);
        EXPECT_EQ(schema.Indexes.size(), c.indexes);
        // Calling front() or back() on an empty vector is undefined, so an empty table must end
        // the test here.
        ASSERT_FALSE(schema.Columns.empty());
        EXPECT_EQ(schema.Columns.front(), c.first);
        EXPECT_EQ(schema.Columns.back(), c.last);
        // Counting over the whole list catches a second primary index, or one in a detail table,
        // which a look at the first entry alone would miss.
        size_t primaries = 0;
        for (const IndexDef& index : schema.Indexes)
            if (index.Kind == IndexKind::Primary) ++primaries;
        EXPECT_EQ(primaries, c.key ? 1u : 0u);
        if (c.key) {
            ASSERT_FALSE(schema.Indexes.empty());
            // The extra parentheses keep the commas inside the braces from being taken as
            // separators of macro arguments.
            EXPECT_EQ(schema.Indexes.front(), (IndexDef{"IX_DEFAULT", "Counter", IndexKind::Primary}));
        }
    }
}

TEST(AcaTableSchemaTest, EveryTableIsConsistent) {
    for (const TableSchema& schema : AcaSchemas()) {
        SCOPED_TRACE(schema.Name);
        std::set<std::string> columns;
        for (const ColumnDef& column : schema.Columns) {
            // Names are folded to upper case before they go into the set, so "Id" and "ID" in one
            // table count as duplicates. They have to, because FindColumn ignores case and could
            // return only one of the two.
            EXPECT_TRUE(columns.insert(platform::AnsiUpperCase(column.Name)).second) << "duplicate " << column.Name;
            // A string column needs a length and any other type except Memo must leave the size at
            // 0. Memo sizes are not checked in this loop.
            if (column.Type == String) {
                EXPECT_GT(column.Size, 0) << column.Name;
            } else if (column.Type != Memo) {
                EXPECT_EQ(column.Size, 0) << column.Name;
            }
        }
        std::set<std::string> indexes;
        for (const IndexDef& index : schema.Indexes) {
            EXPECT_TRUE(indexes.insert(platform::AnsiUpperCase(index.Name)).second) << "duplicate " << index.Name;
            EXPECT_NE(index.Kind, IndexKind::DescendingCaseInsensitive) << index.Name;
            // Columns holds a list separated by semicolons, so "RGuid;Counter" is checked as two
            // names, each of which must exist in the same table.
            for (const std::string& column : testing::SplitIndexColumns(index.Columns))
                EXPECT_NE(schema.FindColumn(column), nullptr) << index.Name << " names " << column;
        }
    }
}

TEST(AcaTableSchemaTest, PerClientAndFixedNames) {
    // The suffix is appended to a per-client name, an empty suffix leaves the bare name, and the
    // fixed T94C ignores whatever it is given.
    EXPECT_EQ(AcaSchema("T5BM").TableName("C0042"), "T5BMC0042");
    EXPECT_EQ(AcaSchema("T5CD").TableName(""), "T5CD");
    EXPECT_EQ(AcaSchema("T94C").TableName("C0042"), "T94C");
    // The lower-case name shows two things at once: the general lookup ignores case, and it
    // reaches the ACA tables. The stored spelling comes back, not the caller's.
    const TableSchema* found = FindTableSchema("t94c");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name, "T94C");
    ASSERT_NE(FindTableSchema("T5BD"), nullptr);
}

TEST(AcaTableSchemaTest, IndexLists) {
    const auto lookup = IndexKind::CaseInsensitive;
    // The lists are compared as vectors, so the order of the indexes counts as well as their
    // names, columns and kinds.
    const std::vector<IndexDef> t5bm = {
        {"IX_DEFAULT", "Counter", IndexKind::Primary},
        {"IX_URID", "CorrectedRecordID", lookup},
        {"IX_TIN", "TIN", lookup},
        {"IX_NAME", "LastName;FirstName;MiddleInitial", lookup},
        {"IX_IMPORTID", "ImportID", lookup},
        {"IX_CONTROL", "Control", lookup},
        {"IX_SPONSOR", "SponsorID;LastName;FirstName", lookup},
        {"IX_STATE", "State;LastName;FirstName;MiddleInitial", lookup},
        {"IX_ZIP", "Zip;LastName;FirstName;MiddleInitial", lookup},
    };
    // 1095-C: IX_TIN before IX_URID, IX_EMPID in place of IX_SPONSOR's slot.
    const std::vector<IndexDef> t5cm = {
        {"IX_DEFAULT", "Counter", IndexKind::Primary},
        {"IX_TIN", "TIN", lookup},
        {"IX_URID", "CorrectedRecordID", lookup},
        {"IX_EMPID", "EmployeeId", lookup},
        {"IX_NAME", "LastName;FirstName;MiddleInitial", lookup},
        {"IX_IMPORTID", "ImportID", lookup},
        {"IX_CONTROL", "Control", lookup},
        {"IX_STATE", "State;LastName;FirstName;MiddleInitial", lookup},
        {"IX_ZIP", "Zip;LastName;FirstName;MiddleInitial", lookup},
    };
    // Both detail tables must match this one list. It has no Primary entry, in line with their
    // false key in kAcaCases, and both indexes lead with RGuid.
    const std::vector<IndexDef> detail = {
        {"IX_GUID", "RGuid;LastName;FirstName;MiddleInitial", lookup},
        {"IX_COUNTER", "RGuid;Counter", lookup},
    };
    const std::vector<IndexDef> t94c = {
        {"IX_DEFAULT", "Counter", IndexKind::Primary},
        {"IX_ID", "ID", lookup},
    };
    EXPECT_EQ(AcaSchema("T5BM").Indexes, t5bm);
    EXPECT_EQ(AcaSchema("T5CM").Indexes, t5cm);
    EXPECT_EQ(AcaSchema("T5BD").Indexes, detail);
    EXPECT_EQ(AcaSchema("T5CD").Indexes, detail);
    EXPECT_EQ(AcaSchema("T94C").Indexes, t94c);
    // "ID" names the column Id.
    EXPECT_EQ(AcaSchema("T94C").FindColumn("ID")->Name, "Id");
}

TEST(AcaTableSchemaTest, DetailTablesShareOneLayout) {
    // Once the two column lists are equal, the checks below on T5BD hold for T5CD too.
    EXPECT_EQ(AcaSchema("T5BD").Columns, AcaSchema("T5CD").Columns);
    const TableSchema& detail = AcaSchema("T5BD");
    EXPECT_EQ(detail.FindColumn("Id"), nullptr);
    EXPECT_EQ(testing::ColumnPosition(detail, "RGuid"), 3u);
    EXPECT_EQ(*detail.FindColumn("RGuid"), StringCol("RGuid", 38));
    EXPECT_EQ(*detail.FindColumn("BirthDate"), Col("BirthDate", Date));
    // Positions count from 1. JTD at 12 and Dec twelve places later at 24 leave 25 and 26 for the
    // two TIN-matching columns that end the table.
    EXPECT_EQ(testing::ColumnPosition(detail, "JTD"), 12u);
    EXPECT_EQ(testing::ColumnPosition(detail, "Dec"), 24u);
}

// Thirteen columns from `startAt` (1-based): JTD, then Jan to Dec, each with
// `suffix`, all of one type and size.
void ExpectAcaMonthGroup(const TableSchema& schema, size_t startAt, std::string_view suffix, ColumnType type,
                         int32_t size) {
    static const char* const months[] = {"JTD", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The group's last column is at startAt + 12, so a start of 12 needs 24 columns. A failed
    // ASSERT in a helper returns from the helper only, and the calling test goes on with its next
    // group.
    ASSERT_LE(startAt + 12, schema.Columns.size());
    for (size_t m = 0; m < 13; ++m) {
        const ColumnDef expected{std::string(months[m]) + std::string(suffix), type, size};
        // Subtracting 1 turns the position into an index: a group at 36 starts at index 35.
        // startAt must be at least 1, since 0 would wrap around in the unsigned arithmetic.
        EXPECT_EQ(schema.Columns[startAt - 1 + m], expected) << schema.Name << " month " << m;
    }
}

TEST(AcaTableSchemaTest, MonthGroups) {
    ExpectAcaMonthGroup(AcaSchema("T5BM"), 35, "", Boolean, 0);
    ExpectAcaMonthGroup(AcaSchema("T5BD"), 12, "", Boolean, 0);
    ExpectAcaMonthGroup(AcaSchema("T5CD"), 12, "", Boolean, 0);
    const TableSchema& t5cm = AcaSchema("T5CM");
    // The four groups follow each other without a gap, 13 columns apart: 36, 49, 62 and 75, ending
    // at 87. Inserting a column before one of them moves that group and the ones after it.
    ExpectAcaMonthGroup(t5cm, 36, "C", String, 2);
    ExpectAcaMonthGroup(t5cm, 49, "P", Currency, 0);
    ExpectAcaMonthGroup(t5cm, 62, "H", String, 2);
    ExpectAcaMonthGroup(t5cm, 75, "Z", String, 5);
    const TableSchema& t94c = AcaSchema("T94C");
    // Five groups from position 10 fill the rest of the table: 10 + 5 * 13 - 1 = 74, its full
    // column count.
    ExpectAcaMonthGroup(t94c, 10, "MECY", Boolean, 0);
    ExpectAcaMonthGroup(t94c, 23, "MECN", Boolean, 0);
    ExpectAcaMonthGroup(t94c, 36, "FTC", Integer, 0);
    ExpectAcaMonthGroup(t94c, 49, "TEC", Integer, 0);
    ExpectAcaMonthGroup(t94c, 62, "AGI", Boolean, 0);
}

TEST(AcaTableSchemaTest, MastersLeaveOutPartsOfThe1099Frame) {
    for (const char* name : {"T5BM", "T5CM"}) {
        const TableSchema& schema = AcaSchema(name);
        for (const char* absent : {"CorrectedG", "CorrectedC", "Account", "W9Date", "B1Date", "B2Date", "Name1",
                                   "Apartment", "Street3", "CFSP"})
            EXPECT_EQ(schema.FindColumn(absent), nullptr) << name << " " << absent;
        // The tail keeps the days before the TIN-matching columns.
        EXPECT_EQ(testing::ColumnPosition(schema, "UpdateDay") + 1, testing::ColumnPosition(schema, "BulkTinResult")) << name;
        // BulkTinId must come directly before Notes. As Notes is the last column, that puts it at
        // 55 of 56 in T5BM and at 95 of 96 in T5CM.
        EXPECT_EQ(testing::ColumnPosition(schema, "BulkTinId") + 1, testing::ColumnPosition(schema, "Notes")) << name;
    }
}

TEST(AcaTableSchemaTest, ColumnTypesAndSizes) {
    struct Case {
        const char* table;
        size_t at;
        ColumnDef column;
    };
    // Each row fixes a position together with a whole definition, so a moved column fails as
    // surely as one with a changed size. CreateDate at 88 in T5CM, for example, also proves that
    // the month groups before it kept their length.
    const Case cases[] = {
        {"T5BM", 4, Col("Corrected", Boolean)},
        {"T5BM", 5, StringCol("CorrectedRecordID", 32)},
        {"T5BM", 6, StringCol("ImportID", 20)},
        {"T5BM", 7, StringCol("RGuid", 38)},
        {"T5BM", 11, StringCol("Control", 10)},
        {"T5BM", 14, Col("BirthDate", Date)},
        {"T5BM", 16, StringCol("FirstName", 17)},
        {"T5BM", 17, StringCol("MiddleInitial", 1)},
        {"T5BM", 18, StringCol("LastName", 20)},
        {"T5BM", 20, StringCol("Street", 48)},
        {"T5BM", 22, Col("Foreign", Boolean)},
        {"T5BM", 23, StringCol("City", 22)},
        {"T5BM", 27, StringCol("DeliveryPoint", 2)},
        {"T5BM", 29, StringCol("ForeignState", 18)},
        {"T5BM", 31, StringCol("CountryCode", 2)},
        {"T5BM", 32, StringCol("OriginOfPolicy", 1)},
        {"T5BM", 33, StringCol("SponsorID", 8)},
        {"T5BM", 34, StringCol("Email", 48)},
        {"T5BM", 48, Col("CreateDate", DateTime)},
        {"T5BM", 55, Col("BulkTinId", Integer)},
        {"T5CM", 12, StringCol("EmployeeId", 10)},
        {"T5CM", 14, StringCol("TIN", 9)},
        {"T5CM", 32, StringCol("Email", 48)},
        {"T5CM", 33, StringCol("Age", 2)},
        {"T5CM", 34, StringCol("PlanStart", 2)},
        {"T5CM", 35, Col("SelfInsured", Boolean)},
        {"T5CM", 88, Col("CreateDate", DateTime)},
        {"T5CM", 89, StringCol("CreateUser", 15)},
        {"T5CD", 7, StringCol("NameControl", 4)},
        {"T5CD", 25, StringCol("BulkTinResult", 1)},
        {"T94C", 2, Col("Counter", AutoInc)},
        {"T94C", 4, Col("DGE", Boolean)},
        {"T94C", 5, Col("ATran", Boolean)},
        {"T94C", 6, Col("TotalALE", Integer)},
        {"T94C", 9, Col("OM98", Boolean)},
    };
    for (const Case& c : cases) {
        const TableSchema& schema = AcaSchema(c.table);
        // This guards the index below against a table that is too short. Being fatal, it also
        // skips the remaining rows; at must be 1 or more.
        ASSERT_LE(c.at, schema.Columns.size()) << c.table;
        EXPECT_EQ(schema.Columns[c.at - 1], c.column) << c.table << " column " << c.at;
    }
}

} // namespace
} // namespace datamodel::aca_schema_testing
