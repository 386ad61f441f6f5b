// Tests of the W-2 family's table schemas: T0W2 and TW2C per client, TW3C
// with a fixed name; column and index counts, key and end columns, the
// employee layout that sets them apart from the 1099 returns, the mirrored
// previously-reported and correct blocks of the W-2c, and the consistency
// of every table.
#include "tests/datamodel/schema_test_support.h"
#include "datamodel/table_schema.h"

#include "platform/text/ansi_case.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
namespace {

// Checks the schemas of T0W2, TW2C and TW3C against expected values written out here, touching no
// database. Each test gets its schema through the lookup helper, which turns an unknown name into
// a recorded failure and a reference to one static empty schema, so callers never dereference null
// and the test runs on. Tests that then index into the columns therefore assert first that there
// are some. The tests share no changing state and can run in any order; they go from counts and
// names through consistency and column details to index lists.
const TableSchema& W2Table(std::string_view name) {
    const TableSchema* schema = FindTableSchema(name);
    if (schema == nullptr) {
        ADD_FAILURE() << "no table " << name;
        static const TableSchema empty;
        return empty;
    }
    return *schema;
}

// What one table must look like: perClient says whether the client code becomes part of the table
// name, and the two counts are exact, not minimums.
struct W2TableCase {
    const char* name;
    bool perClient;
    size_t columns;
    size_t indexes;
    const char* firstColumn;
    const char* lastColumn;
};

// The exact counts make adding or dropping a column or index fail here until the row is updated.
// For TW2C the 117 columns are also asserted in the W-2c block test, so both places change
// together.
TEST(W2TableSchemasTest, CountsKeyIndexAndEndColumns) {
    const W2TableCase cases[] = {
        {"T0W2", true, 81, 10, "Id", "Notes"},
        {"TW2C", true, 117, 6, "Id", "Notes"},
        {"TW3C", false, 12, 2, "Id", "CSickPay"},
    };
    for (const W2TableCase& c : cases) {
        // The expectations below don't print the table, so the trace adds its name to their
        // failure messages.
        SCOPED_TRACE(c.name);
        const TableSchema& schema = W2Table(c.name);
        EXPECT_EQ(schema.PerClient, c.perClient);
        EXPECT_EQ(schema.Columns.size(), c.columns);
        EXPECT_EQ(schema.Indexes.size(), c.indexes);
        // front() and back() are undefined on an empty vector, which is what an unknown table
        // would give. The assertion leaves the whole test, so later cases don't run either.
        ASSERT_FALSE(schema.Columns.empty());
        EXPECT_EQ(schema.Columns.front(), StringCol("Id", 8));
        EXPECT_EQ(schema.Columns[1], Col("Counter", ColumnType::AutoInc));
        EXPECT_EQ(schema.Columns.front().Name, c.firstColumn);
        EXPECT_EQ(schema.Columns.back().Name, c.lastColumn);
        ASSERT_FALSE(schema.Indexes.empty());
        EXPECT_EQ(schema.Indexes.front(), (IndexDef{"IX_DEFAULT", "Counter", IndexKind::Primary}));
        // Starts at 1 because the primary index was checked above; for T0W2 that leaves nine of
        // the ten indexes, and each must be case-insensitive.
        for (size_t i = 1; i < schema.Indexes.size(); ++i)
            EXPECT_EQ(schema.Indexes[i].Kind, IndexKind::CaseInsensitive) << schema.Indexes[i].Name;
    }
}

TEST(W2TableSchemasTest, TableNamesPerClientAndFixed) {
    EXPECT_EQ(W2Table("T0W2").TableName("C0042"), "T0W2C0042");
    // The client code is appended with its letter case unchanged, and an empty code leaves the
    // bare name. A fixed-name table ignores the code.
    EXPECT_EQ(W2Table("TW2C").TableName("c0042"), "TW2Cc0042");
    EXPECT_EQ(W2Table("TW2C").TableName(""), "TW2C");
    EXPECT_EQ(W2Table("TW3C").TableName("C0042"), "TW3C");
    // Compares pointers, so both spellings must lead to the same schema object, not just to equal
    // ones.
    EXPECT_EQ(FindTableSchema("t0w2"), FindTableSchema("T0W2"));
    // The family comes in one block of the return tables: W-2, W-2c, W-3c.
    std::vector<std::string> family;
    // Matches are collected in the order of ReturnTableSchemas, so a swapped, missing or doubled
    // table makes the comparison fail.
    for (const TableSchema& schema : ReturnTableSchemas())
        if (schema.Name == "T0W2" || schema.Name == "TW2C" || schema.Name == "TW3C") family.push_back(schema.Name);
    EXPECT_EQ(family, (std::vector<std::string>{"T0W2", "TW2C", "TW3C"}));
}

TEST(W2TableSchemasTest, EveryTableIsConsistent) {
    for (const char* name : {"T0W2", "TW2C", "TW3C"}) {
        const TableSchema& schema = W2Table(name);
        SCOPED_TRACE(schema.Name);
        std::set<std::string> columnNames;
        for (const ColumnDef& column : schema.Columns) {
            // Names are upper-cased before they go into the set, so two that differ only in letter
            // case count as duplicates. insert() reports false in second when the name was there
            // already.
            EXPECT_TRUE(columnNames.insert(platform::AnsiUpperCase(column.Name)).second)
                << "duplicate column " << column.Name;
            // Size has a meaning only for some types: a string needs a positive width, such as 9
            // for SSN, a memo is 128 here, and types like Currency or Date must leave it 0.
            switch (column.Type) {
            case ColumnType::String: EXPECT_GT(column.Size, 0) << column.Name; break;
            case ColumnType::Memo: EXPECT_EQ(column.Size, 128) << column.Name; break;
            default: EXPECT_EQ(column.Size, 0) << column.Name; break;
            }
        }
        std::set<std::string> indexNames;
        for (const IndexDef& index : schema.Indexes) {
            EXPECT_TRUE(indexNames.insert(platform::AnsiUpperCase(index.Name)).second)
                << "duplicate index " << index.Name;
            // A doubled or trailing ";" in the list yields an empty name, which is looked up like
            // the others.
            for (const std::string& column : testing::SplitIndexColumns(index.Columns))
                EXPECT_NE(schema.FindColumn(column), nullptr) << index.Name << " names " << column;
        }
    }
}

TEST(W2TableSchemasTest, EmployeeLayoutInsteadOfThe1099Frame) {
    for (const char* name : {"T0W2", "TW2C"}) {
        const TableSchema& schema = W2Table(name);
        for (const char* absent :
             {"CorrectedG", "CorrectedC", "Account", "Name1", "Name2", "Street3", "W9Date", "B1Date", "B2Date"})
            EXPECT_EQ(schema.FindColumn(absent), nullptr) << name << "." << absent;
        for (const char* present : {"FirstName", "MiddleInitial", "LastName", "Suffix", "Void", "Printed",
                                    "Summary", "Mag", "Foreign", "BulkTinId", "RGuid", "CreateDay", "Notes"})
            EXPECT_NE(schema.FindColumn(present), nullptr) << name << "." << present;
    }
    using enum ColumnType;
    // The expected column also supplies the name to look up. Type and size are compared
    // separately, so a failure shows which one differs.
    struct W2ColumnCase {
        const char* table;
        ColumnDef column;
    };
    // A sample of columns, not the full layout. Equal names can have different widths in the two
    // tables: Street is 37 in T0W2 but 34 in TW2C, and City 19 but 17.
    const W2ColumnCase cases[] = {
        {"T0W2", StringCol("Control", 10)},
        {"T0W2", Col("AppliedFor", Boolean)},
        {"T0W2", StringCol("Suffix", 3)},
        {"T0W2", StringCol("PaymentEntity", 7)},
        {"T0W2", Col("NSF", Boolean)},
        {"T0W2", StringCol("Street", 37)},
        {"T0W2", StringCol("Street2", 37)},
        {"T0W2", StringCol("City", 19)},
        {"T0W2", StringCol("ForeignPostalCode", 10)},
        {"T0W2", Col("NonqualNot457", Currency)},
        {"T0W2", StringCol("B12Code4", 2)},
        {"T0W2", Col("B12Amt4", Currency)},
        {"T0W2", StringCol("B14Line4", 16)},
        {"T0W2", Col("ThirdPartySickPay", Boolean)},
        {"T0W2", StringCol("Local1", 7)},
        {"T0W2", StringCol("Local2Type", 1)},
        {"T0W2", Col("BulkTinId", Integer)},
        {"T0W2", Col("CreateDate", DateTime)},
        {"T0W2", Col("UpdateDay", Date)},
        {"T0W2", StringCol("RGuid", 38)},
        {"T0W2", MemoCol("Notes", 128)},
        {"TW2C", Col("Year", SmallInt)},
        {"TW2C", StringCol("SSN", 9)},
        {"TW2C", StringCol("IncorrectSSN", 9)},
        {"TW2C", StringCol("PLastName", 20)},
        {"TW2C", StringCol("Street", 34)},
        {"TW2C", StringCol("City", 17)},
        {"TW2C", Col("PAdvEIC", Currency)},
        {"TW2C", Col("CSTA", Boolean)},
        {"TW2C", StringCol("PState1ID", 15)},
        {"TW2C", StringCol("CLocal2", 10)},
        {"TW2C", MemoCol("Notes", 128)},
        {"TW3C", StringCol("IncorrectEIN", 11)},
        {"TW3C", StringCol("IncorrectEmployerKind", 1)},
        {"TW3C", StringCol("DecreasesLine2", 60)},
        {"TW3C", Col("Adjustment", Boolean)},
        {"TW3C", Col("DateFiled", Date)},
        {"TW3C", Col("PSickPay", Currency)},
    };
    for (const W2ColumnCase& c : cases) {
        const ColumnDef* column = W2Table(c.table).FindColumn(c.column.Name);
        ASSERT_NE(column, nullptr) << c.table << "." << c.column.Name;
        EXPECT_EQ(column->Type, c.column.Type) << c.table << "." << c.column.Name;
        EXPECT_EQ(column->Size, c.column.Size) << c.table << "." << c.column.Name;
    }
}

TEST(W2TableSchemasTest, W2cBoxesComeTwicePreviouslyReportedThenCorrect) {
    const TableSchema& schema = W2Table("TW2C");
    // The indexing below is unchecked and reaches 26 + 80 - 1 = 105, so the size must hold first.
    // It also leaves 117 - 106 = 11 columns after the two blocks.
    ASSERT_EQ(schema.Columns.size(), 117u);
    // Columns 27 to 66 hold the previously reported boxes, 67 to 106 the
    // correct ones, in the same order, types and sizes.
    constexpr size_t first = 26, blockSize = 40;
    // This and the next check pin both ends of the 80 columns, so a shifted block is reported by
    // name.
    EXPECT_EQ(schema.Columns[first].Name, "PWages");
    EXPECT_EQ(schema.Columns[first + 2 * blockSize - 1].Name, "CLocal2");
    for (size_t i = first; i < first + blockSize; ++i) {
        const ColumnDef& previous = schema.Columns[i];
        const ColumnDef& correct = schema.Columns[i + blockSize];
        // Makes sure there is a first letter to cut off: substr(1) throws on an empty name.
        ASSERT_TRUE(previous.Name.starts_with("P")) << previous.Name;
        // Swaps the prefix only: PWages at index 26 needs CWages at index 66.
        EXPECT_EQ(correct.Name, "C" + previous.Name.substr(1));
        EXPECT_EQ(correct.Type, previous.Type) << correct.Name;
        EXPECT_EQ(correct.Size, previous.Size) << correct.Name;
    }
    // The employee's name is kept in both forms, the correct one first.
    for (const char* name : {"FirstName", "MiddleInitial", "LastName"}) {
        const ColumnDef* correct = schema.FindColumn(name);
        const ColumnDef* previous = schema.FindColumn(std::string("P") + name);
        ASSERT_NE(correct, nullptr) << name;
        ASSERT_NE(previous, nullptr) << name;
        // Pointer comparison tests adjacency: PFirstName must directly follow FirstName in the
        // column array. These pairs alternate, unlike the boxes, which lie 40 columns apart.
        EXPECT_EQ(previous, correct + 1) << name;
        EXPECT_EQ(previous->Size, correct->Size) << name;
    }
}

TEST(W2TableSchemasTest, IndexColumnLists) {
    using enum IndexKind;
    struct W2IndexCase {
        const char* table;
        IndexDef index;
    };
    const W2IndexCase cases[] = {
        {"T0W2", {"IX_CONTROL", "Control;LastName;FirstName;MiddleInitial", CaseInsensitive}},
        {"T0W2", {"IX_ZIP", "Zip;ZipExt;DeliveryPoint;LastName;FirstName;MiddleInitial", CaseInsensitive}},
        {"T0W2", {"IX_ENTITYC", "PaymentEntity;Control", CaseInsensitive}},
        {"T0W2", {"IX_LOCAL1", "Local1;LastName", CaseInsensitive}},
        // The W-2c keys its TIN index on SSN and has no delivery point.
        {"TW2C", {"IX_TIN", "SSN", CaseInsensitive}},
        {"TW2C", {"IX_ZIP", "Zip;ZipExt;LastName;FirstName;MiddleInitial", CaseInsensitive}},
        {"TW2C", {"IX_PSTATE1", "PState1;LastName;FirstName;MiddleInitial", CaseInsensitive}},
        // Not unique: nothing keeps a client to one W-3c row.
        {"TW3C", {"IX_ID", "ID", CaseInsensitive}},
    };
    for (const W2IndexCase& c : cases) {
        const TableSchema& schema = W2Table(c.table);
        // Without this flag an index that is missing altogether would pass, since the loop would
        // compare nothing.
        bool found = false;
        for (const IndexDef& index : schema.Indexes) {
            if (index.Name != c.index.Name) continue;
            found = true;
            // Compares the whole text, so the order of the columns counts as well as their names.
            EXPECT_EQ(index.Columns, c.index.Columns) << c.table << "." << c.index.Name;
            EXPECT_EQ(index.Kind, c.index.Kind) << c.table << "." << c.index.Name;
        }
        EXPECT_TRUE(found) << c.table << "." << c.index.Name;
    }
    EXPECT_EQ(W2Table("TW2C").FindColumn("DeliveryPoint"), nullptr);
    // IX_ID spells the column ID while the schema stores Id, so the lookup has to ignore letter
    // case and return the stored spelling.
    const ColumnDef* id = W2Table("TW3C").FindColumn("ID");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->Name, "Id");
}

} // namespace
} // namespace datamodel
