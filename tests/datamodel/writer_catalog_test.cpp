// The table writers against a catalog typed by hand from the documented
// list of tables: every writer's table name, column count, index count and
// key index (name and columns), checked against the tables the writers
// create in a year database file. The catalog is written out here, apart
// from the schema code, so that a slip in either shows as a difference.
#include "datamodel/table_writers.h"

#include "platform/dataset/index_defs.h"
#include "tests/datamodel/year_database_fixture.h"

#include <variant>

namespace datamodel::testing {
namespace {

// One documented table. Per-client tables are created with the suffix
// "C7" and named `table` + "C7"; `key` is "none" for a table without a key
// index.
struct CatalogWriterEntry {
    std::variant<FixedTableWriter, PerClientTableWriter> writer;
    const char* table;
    int columns;
    int indexes;
    const char* key;
    const char* keyColumns;
};

const CatalogWriterEntry kCatalogWriters[] = {
    // The shared tables.
    {CreateProgramSettingsTable, "ProgramSettings", 3, 1, "IX_ID", "DatabaseID"},
    {CreateCountryTable, "Country", 3, 3, "COUNTRY", "Counter"},
    {CreateStatesTable, "States", 4, 2, "STATES", "Id"},
    {CreateCFSPPSTable, "CFSPPS", 4, 2, "CFSPPS", "Id"},
    {CreateClientTable, "Client", 141, 3, "CLIENT", "Id"},
    {CreateCSIDTable, "CSID", 4, 1, "CSID", "ClientID;State"},
    {CreateALEGroupTable, "ALEGroup", 7, 2, "IX_DEFAULT", "Counter"},
    {CreateSponsorTable, "Sponsor", 15, 2, "SPONSOR", "Id"},
    {CreateActiveUsersTable, "ActiveUsers", 6, 2, "IX_MYGUID", "MyGuid"},
    {CreateIndiciaTable, "Indicia", 14, 1, "IX_DEFAULT", "Counter"},
    {CreateTransmitterTable, "Transmitter", 46, 1, "none", ""},
    {CreateACATransmitterTable, "ACATransmitter", 21, 1, "none", ""},
    {CreateTransmissionsTable, "Transmissions", 20, 2, "IX_DEFAULT", "Counter"},
    {CreateRecipientTable, "Recipient", 18, 4, "RECIPIENT", "TIN"},
    {CreateEmployeeTable, "Employee", 19, 2, "EMPLOYEE", "TIN"},
    {CreatePA1667Table, "PA1667", 27, 2, "IX_DEFAULT", "Counter"},
    // The 1098 family.
    {CreateT003Table, "T003", 61, 8, "IX_DEFAULT", "Counter"},
    {CreateT00XTable, "T00X", 55, 8, "IX_DEFAULT", "Counter"},
    {CreateT002Table, "T002", 40, 8, "IX_DEFAULT", "Counter"},
    {CreateT0FPTable, "T0FP", 46, 7, "IX_DEFAULT", "Counter"},
    {CreateT008Table, "T008", 47, 8, "IX_DEFAULT", "Counter"},
    // The 1099 family.
    {CreateT004Table, "T004", 44, 8, "IX_DEFAULT", "Counter"},
    {CreateT00BTable, "T00B", 70, 8, "IX_DEFAULT", "Counter"},
    {CreateT005Table, "T005", 47, 8, "IX_DEFAULT", "Counter"},
    {CreateT00PTable, "T00P", 42, 8, "IX_DEFAULT", "Counter"},
    {CreateT001Table, "T001", 63, 8, "IX_DEFAULT", "Counter"},
    {CreateT00FTable, "T00F", 54, 8, "IX_DEFAULT", "Counter"},
    {CreateT006Table, "T006", 59, 8, "IX_DEFAULT", "Counter"},
    {CreateT0MCTable, "T0MC", 65, 8, "IX_DEFAULT", "Counter"},
    {CreateT00TTable, "T00T", 55, 8, "IX_DEFAULT", "Counter"},
    {CreateT00ATable, "T00A", 62, 8, "IX_DEFAULT", "Counter"},
    {CreateT0NETable, "T0NE", 49, 8, "IX_DEFAULT", "Counter"},
    {CreateT00DTable, "T00D", 58, 8, "IX_DEFAULT", "Counter"},
    {CreateT007Table, "T007", 54, 8, "IX_DEFAULT", "Counter"},
    {CreateT00QTable, "T00Q", 48, 8, "IX_DEFAULT", "Counter"},
    {CreateT009Table, "T009", 69, 8, "IX_DEFAULT", "Counter"},
    {CreateT00STable, "T00S", 47, 8, "IX_DEFAULT", "Counter"},
    {CreateT00MTable, "T00M", 45, 8, "IX_DEFAULT", "Counter"},
    // 3921, 3922, 5498 and W-2G.
    {CreateT00NTable, "T00N", 47, 9, "IX_DEFAULT", "Counter"},
    {CreateT00ZTable, "T00Z", 46, 9, "IX_DEFAULT", "Counter"},
    {CreateT00LTable, "T00L", 62, 8, "IX_DEFAULT", "Counter"},
    {CreateT00VTable, "T00V", 40, 8, "IX_DEFAULT", "Counter"},
    {CreateT00KTable, "T00K", 46, 8, "IX_DEFAULT", "Counter"},
    {CreateT00WTable, "T00W", 55, 9, "IX_DEFAULT", "Counter"},
    // The W-2 family.
    {CreateT0W2Table, "T0W2", 81, 10, "IX_DEFAULT", "Counter"},
    {CreateTW2CTable, "TW2C", 117, 6, "IX_DEFAULT", "Counter"},
    {CreateTW3CTable, "TW3C", 12, 2, "IX_DEFAULT", "Counter"},
    // The ACA family.
    {CreateT5BMTable, "T5BM", 56, 9, "IX_DEFAULT", "Counter"},
    {CreateT5BDTable, "T5BD", 26, 2, "none", ""},
    {CreateT5CMTable, "T5CM", 96, 9, "IX_DEFAULT", "Counter"},
    {CreateT5CDTable, "T5CD", 26, 2, "none", ""},
    {CreateT94CTable, "T94C", 74, 2, "IX_DEFAULT", "Counter"},
};

class WriterCatalog : public YearDatabaseTest {};

TEST_F(WriterCatalog, EveryWriterCreatesTheDocumentedTable) {
    ASSERT_EQ(std::size(kCatalogWriters), 52u);
    for (const CatalogWriterEntry& entry : kCatalogWriters) {
        std::string name = entry.table;
        if (const auto* perClient = std::get_if<PerClientTableWriter>(&entry.writer)) {
            (*perClient)(DatabaseName(), "C7");
            name += "C7";
        } else {
            std::get<FixedTableWriter>(entry.writer)(DatabaseName());
        }
        SCOPED_TRACE(name);
        ASSERT_TRUE(Database().TableExists(name));
        zod::TZODTable& table = Table(name);
        table.FieldDefs().Update();
        table.IndexDefs().Update();
        EXPECT_EQ(table.FieldDefs().Count(), entry.columns);
        EXPECT_EQ(table.IndexDefs().Count(), entry.indexes);
        std::string key = "none";
        std::string keyColumns;
        for (int i = 0; i < table.IndexDefs().Count(); ++i) {
            const platform::TIndexDef& def = table.IndexDefs()[i];
            if ((def.Options & platform::ixPrimary) == 0) continue;
            key = def.Name;
            keyColumns = def.Fields;
        }
        EXPECT_EQ(key, entry.key);
        EXPECT_EQ(keyColumns, entry.keyColumns);
    }
    // One table per writer, none made twice or under another name.
    EXPECT_EQ(TableNames().size(), std::size(kCatalogWriters));
}

} // namespace
} // namespace datamodel::testing
