// The table writers against a real year database: names, the structure
// read back from the file, the absence of defaults, the key indexes'
// uniqueness and the order and look-ups of the other indexes.
#include "datamodel/table_writers.h"

#include "tests/datamodel/year_database_fixture.h"

#include <cctype>

namespace datamodel::testing {
namespace {

class TableWriters : public YearDatabaseTest {};

TEST_F(TableWriters, PerClientWritersAppendTheSuffixAsItStands) {
    CreateT00ATable(DatabaseName(), "");
    CreateT00ATable(DatabaseName(), "C0042");
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"T00A", "T00AC0042"}));
    // A fixed-name writer creates its one table.
    CreateTW3CTable(DatabaseName());
    EXPECT_TRUE(Database().TableExists("TW3C"));
}

// Every schema, created through the generic writer, reads back from the
// file with its columns (names, types, sizes, none required) and its
// indexes (names, columns, options) in schema order.
TEST_F(TableWriters, EverySchemaReadsBackFromTheDatabaseAsWritten) {
    std::vector<const TableSchema*> schemas;
    for (const TableSchema& schema : SharedTableSchemas()) schemas.push_back(&schema);
    for (const TableSchema& schema : ReturnTableSchemas()) schemas.push_back(&schema);
    ASSERT_EQ(schemas.size(), 52u);
    for (const TableSchema* schema : schemas) {
        const std::string name = schema->TableName("C7");
        CreateTableFromSchema(*schema, DatabaseName(), "C7");
        zod::TZODTable& table = Table(name);
        table.FieldDefs().Update();
        ASSERT_EQ(table.FieldDefs().Count(), static_cast<int>(schema->Columns.size())) << name;
        for (int i = 0; i < table.FieldDefs().Count(); ++i) {
            const platform::TFieldDef& def = table.FieldDefs()[i];
            const ColumnDef& column = schema->Columns[static_cast<size_t>(i)];
            EXPECT_EQ(def.Name, column.Name) << name;
            EXPECT_FALSE(def.Required) << name << "." << column.Name;
            if (column.Type == ColumnType::String) {
                EXPECT_EQ(def.DataType, platform::ftString) << name << "." << column.Name;
                EXPECT_EQ(def.Size, column.Size) << name << "." << column.Name;
            }
            if (column.Type == ColumnType::AutoInc) {
                EXPECT_EQ(def.DataType, platform::ftAutoInc) << name;
            }
            if (column.Type == ColumnType::Memo) {
                EXPECT_EQ(def.DataType, platform::ftMemo) << name;
            }
        }
        table.IndexDefs().Update();
        ASSERT_EQ(table.IndexDefs().Count(), static_cast<int>(schema->Indexes.size())) << name;
        for (const IndexDef& index : schema->Indexes) {
            const platform::TIndexDef* def = table.IndexDefs().FindDef(index.Name);
            ASSERT_NE(def, nullptr) << name << " " << index.Name;
            const bool primary = (def->Options & platform::ixPrimary) != 0;
            const bool unique = (def->Options & platform::ixUnique) != 0;
            const bool caseIns = (def->Options & platform::ixCaseInsensitive) != 0;
            const bool descending = (def->Options & platform::ixDescending) != 0;
            EXPECT_EQ(primary, index.Kind == IndexKind::Primary) << name << " " << index.Name;
            EXPECT_EQ(unique, index.Kind == IndexKind::Primary) << name << " " << index.Name;
            EXPECT_EQ(caseIns, index.Kind != IndexKind::Primary) << name << " " << index.Name;
            EXPECT_EQ(descending, index.Kind == IndexKind::DescendingCaseInsensitive) << name << " " << index.Name;
        }
        // The key index comes first wherever there is one.
        if (!schema->Indexes.empty() && schema->Indexes.front().Kind == IndexKind::Primary) {
            EXPECT_EQ(table.IndexDefs()[0].Name, schema->Indexes.front().Name) << name;
        }
    }
}

// The named writers build the table of their own schema: each one creates
// exactly the table its name promises, with that schema's column count.
TEST_F(TableWriters, NamedWritersCreateTheirOwnTables) {
    struct FixedCase {
        const char* table;
        FixedTableWriter writer;
    };
    const FixedCase fixed[] = {
        {"ProgramSettings", CreateProgramSettingsTable}, {"Country", CreateCountryTable},
        {"States", CreateStatesTable},                   {"CFSPPS", CreateCFSPPSTable},
        {"Client", CreateClientTable},                   {"CSID", CreateCSIDTable},
        {"ALEGroup", CreateALEGroupTable},               {"Sponsor", CreateSponsorTable},
        {"ActiveUsers", CreateActiveUsersTable},         {"Indicia", CreateIndiciaTable},
        {"Transmitter", CreateTransmitterTable},         {"ACATransmitter", CreateACATransmitterTable},
        {"Transmissions", CreateTransmissionsTable},     {"Recipient", CreateRecipientTable},
        {"Employee", CreateEmployeeTable},               {"PA1667", CreatePA1667Table},
        {"TW3C", CreateTW3CTable},                       {"T94C", CreateT94CTable},
    };
    struct PerClientCase {
        const char* prefix;
        PerClientTableWriter writer;
    };
    const PerClientCase perClient[] = {
        {"T003", CreateT003Table}, {"T00X", CreateT00XTable}, {"T002", CreateT002Table}, {"T0FP", CreateT0FPTable},
        {"T008", CreateT008Table}, {"T004", CreateT004Table}, {"T00B", CreateT00BTable}, {"T005", CreateT005Table},
        {"T00P", CreateT00PTable}, {"T001", CreateT001Table}, {"T00F", CreateT00FTable}, {"T006", CreateT006Table},
        {"T0MC", CreateT0MCTable}, {"T00T", CreateT00TTable}, {"T00A", CreateT00ATable}, {"T0NE", CreateT0NETable},
        {"T00D", CreateT00DTable}, {"T007", CreateT007Table}, {"T00Q", CreateT00QTable}, {"T009", CreateT009Table},
        {"T00S", CreateT00STable}, {"T00M", CreateT00MTable}, {"T00N", CreateT00NTable}, {"T00Z", CreateT00ZTable},
        {"T00L", CreateT00LTable}, {"T00V", CreateT00VTable}, {"T00K", CreateT00KTable}, {"T00W", CreateT00WTable},
        {"T0W2", CreateT0W2Table}, {"TW2C", CreateTW2CTable}, {"T5BM", CreateT5BMTable}, {"T5BD", CreateT5BDTable},
        {"T5CM", CreateT5CMTable}, {"T5CD", CreateT5CDTable},
    };
    EXPECT_EQ(std::size(fixed) + std::size(perClient), 52u);
    auto expectTable = [&](const std::string& tableName, const TableSchema* schema) {
        ASSERT_NE(schema, nullptr) << tableName;
        ASSERT_TRUE(Database().TableExists(tableName)) << tableName;
        zod::TZODTable& table = Table(tableName);
        table.FieldDefs().Update();
        EXPECT_EQ(table.FieldDefs().Count(), static_cast<int>(schema->Columns.size())) << tableName;
    };
    for (const FixedCase& c : fixed) {
        c.writer(DatabaseName());
        expectTable(c.table, FindTableSchema(c.table));
    }
    for (const PerClientCase& c : perClient) {
        c.writer(DatabaseName(), "X1");
        expectTable(std::string(c.prefix) + "X1", FindTableSchema(c.prefix));
    }
    EXPECT_EQ(TableNames().size(), 52u);
}

// The return tables that take part in combined federal/state filing keep
// the state's code in CFSP: a text column of two characters that stores
// "CA" and gives it back, beside the filer's own CFSP, which is a flag.
TEST_F(TableWriters, ReturnTablesKeepTheCfspStateCodeAsText) {
    struct Case {
        const char* prefix;
        PerClientTableWriter writer;
    };
    const Case cases[] = {
        {"T00B", CreateT00BTable}, {"T001", CreateT001Table}, {"T00F", CreateT00FTable}, {"T006", CreateT006Table},
        {"T0MC", CreateT0MCTable}, {"T00A", CreateT00ATable}, {"T0NE", CreateT0NETable}, {"T00D", CreateT00DTable},
        {"T007", CreateT007Table}, {"T009", CreateT009Table}, {"T00L", CreateT00LTable},
    };
    for (const Case& c : cases) {
        const std::string tableName = std::string(c.prefix) + "C5";
        SCOPED_TRACE(tableName);
        c.writer(DatabaseName(), "C5");
        zod::TZODTable& table = Table(tableName);
        table.FieldDefs().Update();
        const int at = table.FieldDefs().IndexOf("CFSP");
        ASSERT_GE(at, 0);
        EXPECT_EQ(table.FieldDefs()[at].DataType, platform::ftString);
        EXPECT_EQ(table.FieldDefs()[at].Size, 2);
        table.Open();
        for (const char* state : {"CA", ""}) {
            table.Append();
            table.FieldByName("Name1").SetAsString(std::string("Recipient ") + state);
            table.FieldByName("CFSP").SetAsString(state);
            table.Post();
        }
        table.Close();
        table.Open();
        table.SetIndexName("IX_DEFAULT");
        EXPECT_EQ(Column(table, "CFSP"), (std::vector<std::string>{"CA", ""}));
        table.Close();
    }

    CreateClientTable(DatabaseName());
    zod::TZODTable& client = Table("Client");
    client.FieldDefs().Update();
    const int at = client.FieldDefs().IndexOf("CFSP");
    ASSERT_GE(at, 0);
    EXPECT_EQ(client.FieldDefs()[at].DataType, platform::ftBoolean);
}

// Rows get no value the inserting code does not give: not even false for
// Boolean columns. Auto-increment columns are numbered by the engine.
TEST_F(TableWriters, NewRowsHoldNullInEveryColumnNotSet) {
    for (const char* name : {"Client", "ActiveUsers", "T00A", "T0W2", "T5CM", "TW3C"}) {
        const TableSchema* schema = FindTableSchema(name);
        ASSERT_NE(schema, nullptr);
        const std::string tableName = schema->TableName("N1");
        CreateTableFromSchema(*schema, DatabaseName(), "N1");
        zod::TZODTable& table = Table(tableName);
        table.Open();
        table.Append();
        // Set one text column so that the row is not entirely blank: the
        // key when it is text (a key column cannot be null), else the first
        // text column.
        const ColumnDef* setColumn = nullptr;
        if (!schema->Indexes.empty() && schema->Indexes.front().Kind == IndexKind::Primary) {
            const ColumnDef* key = schema->FindColumn(schema->Indexes.front().Columns);
            if (key != nullptr && key->Type == ColumnType::String) setColumn = key;
        }
        for (const ColumnDef& column : schema->Columns) {
            if (setColumn == nullptr && column.Type == ColumnType::String) setColumn = &column;
        }
        ASSERT_NE(setColumn, nullptr);
        table.FieldByName(setColumn->Name).SetAsString("X");
        table.Post();
        table.Close();
        table.Open();
        table.First();
        ASSERT_FALSE(table.Eof()) << tableName;
        for (const ColumnDef& column : schema->Columns) {
            const platform::TField& field = table.FieldByName(column.Name);
            if (&column == setColumn)
                EXPECT_EQ(field.AsString(), "X") << tableName;
            else if (column.Type == ColumnType::AutoInc)
                EXPECT_FALSE(field.IsNull()) << tableName << "." << column.Name;
            else
                EXPECT_TRUE(field.IsNull()) << tableName << "." << column.Name;
        }
        table.Close();
    }
}

// The key indexes are unique: a second row with the same key is refused
// when it is posted, and the table keeps the first.
TEST_F(TableWriters, KeyIndexesRefuseASecondRowWithTheSameKey) {
    struct Case {
        const char* table;
        FixedTableWriter writer;
        std::vector<std::pair<std::string, std::string>> first;
        std::vector<std::pair<std::string, std::string>> duplicate;
        std::vector<std::pair<std::string, std::string>> distinct;
    };
    const Case cases[] = {
        {"Recipient", CreateRecipientTable, {{"TIN", "123456789"}, {"Name1", "Ann"}},
         {{"TIN", "123456789"}, {"Name1", "Bob"}}, {{"TIN", "123456780"}, {"Name1", "Bob"}}},
        {"Employee", CreateEmployeeTable, {{"TIN", "987654321"}, {"LastName", "Lee"}},
         {{"TIN", "987654321"}, {"LastName", "Kim"}}, {{"TIN", "987654320"}, {"LastName", "Kim"}}},
        {"CSID", CreateCSIDTable, {{"ClientID", "C1"}, {"State", "NJ"}, {"StateID", "1"}},
         {{"ClientID", "C1"}, {"State", "NJ"}, {"StateID", "2"}}, {{"ClientID", "C1"}, {"State", "NY"}}},
        {"ActiveUsers", CreateActiveUsersTable, {{"MyGuid", "{0F3A1B2C-1111-2222-3333-444455556666}"}},
         {{"MyGuid", "{0F3A1B2C-1111-2222-3333-444455556666}"}},
         // Equal in the first 20 characters, different after them.
         {{"MyGuid", "{0F3A1B2C-1111-2222-9999-000000000000}"}}},
    };
    auto add = [](zod::TZODTable& table, const std::vector<std::pair<std::string, std::string>>& values) {
        table.Append();
        for (const auto& [column, value] : values) table.FieldByName(column).SetAsString(value);
        table.Post();
    };
    for (const Case& c : cases) {
        c.writer(DatabaseName());
        zod::TZODTable& table = Table(c.table);
        table.Open();
        add(table, c.first);
        EXPECT_NE(RecordRefusalOf([&] { add(table, c.duplicate); }), 0) << c.table;
        if (table.State() != platform::dsBrowse) table.Cancel();
        EXPECT_EQ(RecordRefusalOf([&] { add(table, c.distinct); }), 0) << c.table;
        EXPECT_EQ(table.RecordCount(), 2) << c.table;
        table.Close();
    }
}

// Every index but the key compares text without regard to letter case, for
// the order of the rows and for key look-ups.
TEST_F(TableWriters, NonKeyIndexesIgnoreLetterCase) {
    struct Case {
        const char* table;
        const char* suffix;
        const char* index;
        const char* column;
        bool descending;
    };
    const Case cases[] = {
        {"Recipient", "", "IX_NAME1", "Name1", false},
        {"T00A", "C1", "IX_NAME1", "Name1", false},
        {"Client", "", "IX_NAME", "Name1", false},
        {"ALEGroup", "", "ALEGROUP", "ClientID", true},
    };
    for (const Case& c : cases) {
        const TableSchema* schema = FindTableSchema(c.table);
        ASSERT_NE(schema, nullptr);
        CreateTableFromSchema(*schema, DatabaseName(), c.suffix);
        zod::TZODTable& table = Table(schema->TableName(c.suffix));
        table.Open();
        // A text key (Recipient's TIN, Client's Id) gets a distinct value.
        const ColumnDef* keyColumn = schema->FindColumn(schema->Indexes.front().Columns);
        const bool textKey = keyColumn != nullptr && keyColumn->Type == ColumnType::String;
        int keyValue = 1000;
        for (const char* value : {"delta", "Bravo", "alpha", "CHARLIE"}) {
            table.Append();
            table.FieldByName(c.column).SetAsString(value);
            if (textKey) table.FieldByName(keyColumn->Name).SetAsString(std::to_string(++keyValue));
            table.Post();
        }
        table.SetIndexName(c.index);
        std::vector<std::string> expected{"alpha", "Bravo", "CHARLIE", "delta"};
        if (c.descending) std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(Column(table, c.column), expected) << c.table;
        const platform::Variant key[] = {TextValue("BRAVO")};
        EXPECT_TRUE(table.FindKey(key)) << c.table;
        EXPECT_EQ(table.FieldByName(c.column).AsString(), "Bravo") << c.table;
        table.Close();
    }
}

// The key indexes compare text exactly: Client ids that differ in letter
// case are two clients.
TEST_F(TableWriters, KeyIndexesKeepLetterCase) {
    CreateClientTable(DatabaseName());
    zod::TZODTable& table = Table("Client");
    table.Open();
    for (const char* id : {"b1", "A1", "B1"}) {
        table.Append();
        table.FieldByName("Id").SetAsString(id);
        table.Post();
    }
    table.SetIndexName("CLIENT");
    EXPECT_EQ(table.RecordCount(), 3);
    const platform::Variant upper[] = {TextValue("B1")};
    ASSERT_TRUE(table.FindKey(upper));
    EXPECT_EQ(table.FieldByName("Id").AsString(), "B1");
    const platform::Variant lower[] = {TextValue("a1")};
    EXPECT_FALSE(table.FindKey(lower));
    table.Close();
}

TEST_F(TableWriters, AleGroupIndexGivesTheLargestEmployeeCountFirst) {
    CreateALEGroupTable(DatabaseName());
    zod::TZODTable& table = Table("ALEGroup");
    table.Open();
    const std::pair<const char*, int32_t> rows[] = {{"C1", 10}, {"C2", 5}, {"C1", 250}, {"C2", 40}, {"C1", 3}};
    for (const auto& [client, mfte] : rows) {
        table.Append();
        table.FieldByName("ClientID").SetAsString(client);
        table.FieldByName("MFTE").SetAsInteger(mfte);
        table.Post();
    }
    table.SetIndexName("ALEGROUP");
    EXPECT_EQ(Column(table, "ClientID"), (std::vector<std::string>{"C2", "C2", "C1", "C1", "C1"}));
    EXPECT_EQ(Column(table, "MFTE"), (std::vector<std::string>{"40", "5", "250", "10", "3"}));
    table.Close();
}

// "ID" in an index's column list names the column Id.
TEST_F(TableWriters, IndexColumnInAnotherLetterCaseNamesTheColumn) {
    CreateTW3CTable(DatabaseName());
    zod::TZODTable& table = Table("TW3C");
    table.Open();
    for (const char* id : {"C3", "c1", "C2"}) {
        table.Append();
        table.FieldByName("Id").SetAsString(id);
        table.Post();
    }
    table.SetIndexName("IX_ID");
    EXPECT_EQ(Column(table, "Id"), (std::vector<std::string>{"c1", "C2", "C3"}));
    const platform::Variant key[] = {TextValue("C2")};
    EXPECT_TRUE(table.FindKey(key));
    EXPECT_EQ(table.FieldByName("Id").AsString(), "C2");
    table.Close();
}

// Structure changes are refused inside a transaction; the writer lets the
// engine's error through.
TEST_F(TableWriters, WriterInsideATransactionPassesTheEngineRefusalOn) {
    dm_->StartTransaction();
    EXPECT_EQ(NativeCodeOf([&] { CreateT00ATable(DatabaseName(), "C1"); }), 20182);
    dm_->Rollback();
    EXPECT_FALSE(Database().TableExists("T00AC1"));
}

} // namespace
} // namespace datamodel::testing
