// Tests of the shared table schemas (Client included): creation order,
// column and index counts, key indexes, first and last columns, the types
// and sizes that callers depend on, the index option sets and the
// consistency of every table (unique column names, index columns that name
// existing columns in any letter case).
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

// A name that is not found is recorded as a failure, and the caller goes on with an empty schema.
// Tests that index Columns by number must therefore check the size first, as the form password
// test does.
const TableSchema& SharedTable(std::string_view name) {
    for (const TableSchema& schema : SharedTableSchemas())
        if (schema.Name == name) return schema;
    ADD_FAILURE() << "no shared table " << name;
    // Static because the function returns a reference; a local object would be gone by the time
    // the caller used it.
    static const TableSchema empty;
    return empty;
}

TEST(SharedTableSchemasTest, SixteenTablesInCreationOrderAllWithFixedNames) {
    // Comparing the complete list of names catches a missing, added or moved table in one step.
    // The case table below is looked up by name and would not notice an additional table.
    const std::vector<std::string> expected = {
        "ProgramSettings", "Country",      "States",        "CFSPPS", "Client",         "CSID",
        "ALEGroup",        "Sponsor",      "ActiveUsers",   "Indicia", "Transmissions", "PA1667",
        "Transmitter",     "ACATransmitter", "Recipient",   "Employee"};
    std::vector<std::string> names;
    for (const TableSchema& schema : SharedTableSchemas()) {
        names.push_back(schema.Name);
        EXPECT_FALSE(schema.PerClient) << schema.Name;
        // The same suffix that turns T00A into T00AC0042 must have no effect on a shared table.
        EXPECT_EQ(schema.TableName("C0042"), schema.Name) << "a fixed name ignores the suffix";
    }
    EXPECT_EQ(names, expected);
}

// Expected shape of one shared table. The first and last columns are held by name only; types and
// sizes are left to ColumnTypesAndSizes. When keyIndex is null, keyColumns is null too and is not
// read.
struct SharedTableCase {
    const char* name;
    size_t columns;
    size_t indexes;
    const char* keyIndex;    // nullptr: the table has no primary index
    const char* keyColumns;
    const char* firstColumn;
    const char* lastColumn;
};

// The key does not have to be the first column: ActiveUsers starts with UserID but is keyed by
// MyGuid, and PA1667 starts with Id but is keyed by Counter. CSID has a key of two columns,
// written with a semicolon between them.
const SharedTableCase kSharedTableCases[] = {
    {"ProgramSettings", 3, 1, "IX_ID", "DatabaseID", "DatabaseID", "BatchCounter"},
    {"Country", 3, 3, "COUNTRY", "Counter", "Counter", "Code"},
    {"States", 4, 2, "STATES", "Id", "Id", "FIPSCode"},
    {"CFSPPS", 4, 2, "CFSPPS", "Id", "Id", "FIPSCode"},
    {"Client", 141, 3, "CLIENT", "Id", "Id", "1098TInstructions"},
    {"CSID", 4, 1, "CSID", "ClientID;State", "ClientID", "StateIndicator"},
    {"ALEGroup", 7, 2, "IX_DEFAULT", "Counter", "Counter", "TIN"},
    {"Sponsor", 15, 2, "SPONSOR", "Id", "Id", "Telephone"},
    {"ActiveUsers", 6, 2, "IX_MYGUID", "MyGuid", "UserID", "MsgFrom"},
    {"Indicia", 14, 1, "IX_DEFAULT", "Counter", "Counter", "YourAPIKey"},
    {"Transmissions", 20, 2, "IX_DEFAULT", "Counter", "Counter", "Notes"},
    {"PA1667", 27, 2, "IX_DEFAULT", "Counter", "Id", "Amended"},
    {"Transmitter", 46, 1, nullptr, nullptr, "TIN", "Notes"},
    {"ACATransmitter", 21, 1, nullptr, nullptr, "EIN", "Notes"},
    {"Recipient", 18, 4, "RECIPIENT", "TIN", "TIN", "Email"},
    {"Employee", 19, 2, "EMPLOYEE", "TIN", "TIN", "Email"},
};

TEST(SharedTableSchemasTest, CountsKeyIndexAndEndColumns) {
    for (const SharedTableCase& c : kSharedTableCases) {
        SCOPED_TRACE(c.name);
        const TableSchema* schema = FindTableSchema(c.name);
        // Fatal, since everything after it goes through the pointer.
        ASSERT_NE(schema, nullptr);
        EXPECT_EQ(schema->Columns.size(), c.columns);
        EXPECT_EQ(schema->Indexes.size(), c.indexes);
        ASSERT_FALSE(schema->Columns.empty());
        EXPECT_EQ(schema->Columns.front().Name, c.firstColumn);
        EXPECT_EQ(schema->Columns.back().Name, c.lastColumn);
        ASSERT_FALSE(schema->Indexes.empty());
        // The null test also protects the comparisons inside, because a std::string must not be
        // compared with a null character pointer.
        if (c.keyIndex != nullptr) {
            // Where a key exists it has to be the first index, so a correct key further down the
            // list still fails.
            const IndexDef& key = schema->Indexes.front();
            EXPECT_EQ(key.Name, c.keyIndex);
            EXPECT_EQ(key.Columns, c.keyColumns);
            EXPECT_EQ(key.Kind, IndexKind::Primary);
        }
        // The key, when there is one, is the first index and the only one.
        for (size_t i = c.keyIndex != nullptr ? 1 : 0; i < schema->Indexes.size(); ++i)
            EXPECT_NE(schema->Indexes[i].Kind, IndexKind::Primary) << schema->Indexes[i].Name;
    }
}

TEST(SharedTableSchemasTest, EveryTableIsConsistent) {
    for (const TableSchema& schema : SharedTableSchemas()) {
        SCOPED_TRACE(schema.Name);
        std::set<std::string> columnNames;
        for (const ColumnDef& column : schema.Columns) {
            // Folding to upper case makes names that differ only in case collide, and insert then
            // returns false in its second member.
            EXPECT_TRUE(columnNames.insert(platform::AnsiUpperCase(column.Name)).second)
                << "duplicate column " << column.Name;
            // Stricter than the loops for the return tables, which let a memo have any size: here
            // it must be 128 or 240. A new ColumnType lands in the default branch and must have
            // size 0 until it gets a case of its own.
            switch (column.Type) {
            case ColumnType::String: EXPECT_GT(column.Size, 0) << column.Name; break;
            case ColumnType::Memo:
                EXPECT_TRUE(column.Size == 128 || column.Size == 240) << column.Name;
                break;
            default: EXPECT_EQ(column.Size, 0) << column.Name; break;
            }
        }
        std::set<std::string> indexNames;
        for (const IndexDef& index : schema.Indexes) {
            EXPECT_TRUE(indexNames.insert(platform::AnsiUpperCase(index.Name)).second)
                << "duplicate index " << index.Name;
            // The lookup must ignore case for this to pass: the IX_ID index of PA1667 names "ID"
            // while the column is spelled "Id".
            for (const std::string& column : testing::SplitIndexColumns(index.Columns))
                EXPECT_NE(schema.FindColumn(column), nullptr) << index.Name << " names " << column;
        }
    }
}

// Type and size are separate fields, so a failure shows which of the two is wrong. Types without a
// length take size 0.
struct SharedColumnCase {
    const char* table;
    const char* column;
    ColumnType type;
    int32_t size;
};

TEST(SharedTableSchemasTest, ColumnTypesAndSizes) {
    using enum ColumnType;
    // A sample of columns, not the full layouts. Similar columns differ between tables, so a row
    // cannot be carried over: Name2 has 35 characters in Transmitter, while the return tables
    // mostly use 40, and Notes is a memo of 240 there but of 128 in Client.
    const SharedColumnCase cases[] = {
        {"ProgramSettings", "ApplicationPassword", String, 32},
        {"ProgramSettings", "BatchCounter", Integer, 0},
        {"Country", "Counter", AutoInc, 0},
        {"Country", "Country", String, 32},
        {"States", "FIPSCode", String, 2},
        {"CFSPPS", "CFSP", String, 2},
        {"CSID", "StateID", String, 15},
        {"CSID", "StateIndicator", Boolean, 0},
        {"ALEGroup", "MFTE", Integer, 0},
        {"ALEGroup", "Name1", String, 35},
        {"Sponsor", "Street1", String, 40},
        {"Sponsor", "ForeignState", String, 25},
        {"ActiveUsers", "LogonDate", DateTime, 0},
        {"ActiveUsers", "MyGuid", String, 38},
        {"ActiveUsers", "LogOff", Boolean, 0},
        {"Indicia", "ASE", String, 1},
        {"Indicia", "SerialNumber", Integer, 0},
        {"Indicia", "YourAPIKey", String, 30},
        {"Transmissions", "FilePath", String, 128},
        {"Transmissions", "TimeStamp", String, 24},
        {"Transmissions", "FileSize", Integer, 0},
        {"Transmissions", "Notes", Memo, 240},
        {"PA1667", "W2E", Integer, 0},
        {"PA1667", "W2C", Currency, 0},
        {"PA1667", "T9RT", Currency, 0},
        {"PA1667", "Q4T", Currency, 0},
        {"Transmitter", "TCC42", String, 5},
        {"Transmitter", "Name2", String, 35},
        {"Transmitter", "Zip", String, 9},
        {"Transmitter", "SubmitterName", String, 57},
        {"Transmitter", "SubmitterContact", String, 27},
        {"Transmitter", "Notes", Memo, 240},
        {"ACATransmitter", "FCity", String, 17},
        {"ACATransmitter", "FState", String, 18},
        {"ACATransmitter", "Notes", Memo, 240},
        {"Recipient", "Street3", String, 40},
        {"Recipient", "Withhold", Boolean, 0},
        {"Employee", "Street", String, 37},
        {"Employee", "City", String, 19},
        {"Employee", "CountryCode", String, 3},
        {"Client", "InActive", Boolean, 0},
        // The filer's combined-filing flag; the return tables' CFSP is a
        // state code.
        {"Client", "CFSP", Boolean, 0},
        {"Client", "RTN", String, 13},
        {"Client", "W3ThirdPartySickPayWH", Currency, 0},
        {"Client", "T98TotalShares", Float, 0},
        {"Client", "T98OrigDate", Date, 0},
        {"Client", "MMREFForeignState", String, 23},
        {"Client", "NAICSCode", String, 6},
        {"Client", "ACAFirstName", String, 17},
        {"Client", "LockedForms", String, 64},
        {"Client", "Password", String, 32},
        {"Client", "Notes", Memo, 128},
        {"Client", "1098TInstructions", Memo, 128},
    };
    for (const SharedColumnCase& c : cases) {
        // An unknown table gives an empty schema, which has no column to find, so the null check
        // that follows stops the test in that case as well.
        const ColumnDef* column = SharedTable(c.table).FindColumn(c.column);
        ASSERT_NE(column, nullptr) << c.table << "." << c.column;
        // Mixed case is part of the name: it is what a grid shows.
        EXPECT_EQ(column->Name, c.column) << c.table;
        EXPECT_EQ(column->Type, c.type) << c.table << "." << c.column;
        EXPECT_EQ(column->Size, c.size) << c.table << "." << c.column;
    }
}

TEST(SharedTableSchemasTest, IndexOptionSets) {
    using enum IndexKind;
    struct IndexCase {
        const char* table;
        IndexDef index;
    };
    // Each row checks one index by name, wherever it stands in the list, and the other indexes of
    // the table are not compared.
    const IndexCase cases[] = {
        {"Country", {"IX_CODE", "Code", CaseInsensitive}},
        {"CSID", {"CSID", "ClientID;State", Primary}},
        {"ALEGroup", {"ALEGROUP", "ClientID;MFTE", DescendingCaseInsensitive}},
        {"ActiveUsers", {"IX_USERID", "UserID;LogonDate", CaseInsensitive}},
        {"Transmissions", {"IX_CLIENT", "Id;ReceiptID;FileSpec", CaseInsensitive}},
        {"PA1667", {"IX_ID", "ID", CaseInsensitive}},
        // No key: an ordinary index on TIN, and one named like a key on TCC.
        {"Transmitter", {"TRANSMITTER", "TIN", CaseInsensitive}},
        {"ACATransmitter", {"IX_DEFAULT", "TCC", CaseInsensitive}},
        {"Recipient", {"IX_ZIP", "Zip;ZipExt;DeliveryPoint;Name1", CaseInsensitive}},
        {"Employee", {"IX_NAME", "LastName;FirstName;MiddleInitial", CaseInsensitive}},
        {"Client", {"IX_TIN", "TIN", CaseInsensitive}},
    };
    for (const IndexCase& c : cases) {
        const TableSchema& schema = SharedTable(c.table);
        // The loop compares nothing when no index has the wanted name. Without this flag a removed
        // or renamed index would pass unnoticed.
        bool found = false;
        for (const IndexDef& index : schema.Indexes) {
            if (index.Name != c.index.Name) continue;
            found = true;
            EXPECT_EQ(index.Columns, c.index.Columns) << c.table << "." << c.index.Name;
            EXPECT_EQ(index.Kind, c.index.Kind) << c.table << "." << c.index.Name;
        }
        EXPECT_TRUE(found) << c.table << "." << c.index.Name;
    }
}

TEST(SharedTableSchemasTest, OnlyAleGroupHasADescendingIndex) {
    std::vector<std::string> descending;
    // Both functions must return the same type, or the braced list would not compile. Going over
    // both makes the check cover shared and return tables together.
    for (auto list : {SharedTableSchemas(), ReturnTableSchemas()})
        for (const TableSchema& schema : list)
            for (const IndexDef& index : schema.Indexes)
                if (index.Kind == IndexKind::DescendingCaseInsensitive) descending.push_back(schema.Name + "." + index.Name);
    // Table and index name are joined because index names repeat between tables, as IX_DEFAULT
    // does. The list must hold exactly this entry, so losing the descending index fails just as
    // adding a second one does.
    EXPECT_EQ(descending, std::vector<std::string>{"ALEGroup.ALEGROUP"});
}

TEST(SharedTableSchemasTest, IndexColumnsAndLookUpsIgnoreLetterCase) {
    const TableSchema* pa1667 = FindTableSchema("pa1667");
    ASSERT_NE(pa1667, nullptr);
    EXPECT_EQ(pa1667->Name, "PA1667");
    const ColumnDef* id = pa1667->FindColumn("ID");
    ASSERT_NE(id, nullptr);
    // Searching for "ID" must give back the column as it was defined, not in the caller's
    // spelling.
    EXPECT_EQ(id->Name, "Id");
    const TableSchema* client = FindTableSchema("CLIENT");
    ASSERT_NE(client, nullptr);
    ASSERT_NE(client->FindColumn("email"), nullptr);
    EXPECT_EQ(client->FindColumn("email")->Name, "EMail");
    // Part of a name is not enough: "Email2" must not find EMail, and in the same way "Clients"
    // below must not find Client.
    EXPECT_EQ(client->FindColumn("Email2"), nullptr);
    EXPECT_EQ(FindTableSchema("Clients"), nullptr);
}

TEST(SharedTableSchemasTest, StatesAndCfsppsShareOneLayout) {
    const TableSchema& states = SharedTable("States");
    const TableSchema& cfspps = SharedTable("CFSPPS");
    // The two tables differ in the name of their key index only. The columns must be equal in
    // full, and so must the second index.
    EXPECT_EQ(states.Columns, cfspps.Columns);
    ASSERT_EQ(states.Indexes.size(), cfspps.Indexes.size());
    EXPECT_EQ(states.Indexes.front().Name, "STATES");
    EXPECT_EQ(cfspps.Indexes.front().Name, "CFSPPS");
    EXPECT_EQ(states.Indexes.back(), cfspps.Indexes.back());
}

// "Password" followed by the table prefix without its leading "T" and the
// zeros after it: T00A -> PasswordA, T0W2 -> PasswordW2, TW2C -> PasswordW2C.
std::string SharedFormPasswordColumn(std::string_view prefix) {
    // The prefix must not be empty, because substr(1) throws on an empty view. The zeros go one at
    // a time from the front: T002 leaves "002", then "2", and gives Password2, while T5BM has none
    // to drop and gives Password5BM.
    std::string_view rest = prefix.substr(1);
    while (!rest.empty() && rest.front() == '0') rest.remove_prefix(1);
    return "Password" + std::string(rest);
}

TEST(ClientTableSchemaTest, FormPasswordsFollowTheMasterPasswordInFormOrder) {
    // 33 entries in the order of the columns, which is not the registry order of the return
    // tables. The empty entry keeps the place of the column that belongs to no form.
    const std::vector<std::string_view> prefixes = {
        "T003", "T00X", "T002", "T0FP", "T008", "T004", "T00B", "T005", "T00P", "T001", "T00F",
        "T006", "T0MC", "T00T", "T00A", "T0NE", "T00D", "T007", "T00Q", "T009", "T00S", "T00M",
        "T00L", "T00V", "T00K", "T00N", "T00Z", "",     "T00W", "T0W2", "TW2C", "T5BM", "T5CM"};
    const TableSchema& client = SharedTable("Client");
    // The indexes below run up to 139, so the size has to be right before they are used.
    ASSERT_EQ(client.Columns.size(), 141u);
    EXPECT_EQ(client.Columns[104].Name, "LockedForms");
    EXPECT_EQ(client.Columns[105].Name, "Password");
    for (size_t i = 0; i < prefixes.size(); ++i) {
        // The form passwords fill indexes 106 to 138. The first, T003, is column 107 counted from
        // 1, and the empty entry at i = 27 is index 133, column 134.
        const ColumnDef& column = client.Columns[106 + i];
        // The one password column no form uses stands between 3922 and W-2G.
        const std::string expected = prefixes[i].empty() ? "PasswordU" : SharedFormPasswordColumn(prefixes[i]);
        EXPECT_EQ(column.Name, expected) << "column " << 107 + i;
        EXPECT_EQ(column.Type, ColumnType::String) << expected;
        EXPECT_EQ(column.Size, 32) << expected;
    }
    // Index 139 comes straight after the last form password, so this fails if the run becomes
    // longer or shorter.
    EXPECT_EQ(client.Columns[139].Name, "Notes");
    // The master password and the 33 from the list make 34. Counting by the start of the name also
    // finds a password column placed elsewhere in the table, which the loop above would miss.
    size_t passwordColumns = 0;
    for (const ColumnDef& column : client.Columns)
        if (column.Name.starts_with("Password")) ++passwordColumns;
    EXPECT_EQ(passwordColumns, 34u);
}

TEST(ClientTableSchemaTest, NameAddressAndCorporateBlocks) {
    const TableSchema& client = SharedTable("Client");
    struct Position {
        size_t number;  // counted from 1
        const char* name;
    };
    // These are marks along the first 104 columns. A column added or removed shows at the next
    // mark after it, which narrows down where the layout moved; the columns between marks are not
    // named.
    const Position positions[] = {
        {2, "InActive"},           {8, "Name1"},          {18, "TransferAgent"},   {19, "CorporateName1"},
        {30, "CorporateApplies"},  {31, "NameControl"},   {43, "EMail"},           {44, "W2TypeOfEmployer"},
        {53, "T98TotalShares"},    {64, "T99KPSE"},       {69, "SuppressInstructionsA"},
        {70, "MMREFAgentIndicator"}, {79, "EmployerBEN"}, {80, "ACAFirstName"},    {90, "DEIN"},
        {104, "DTelephone"},
    };
    // at() throws when the table is too short, which fails the test, whereas plain indexing would
    // read past the end.
    for (const Position& p : positions) EXPECT_EQ(client.Columns.at(p.number - 1).Name, p.name) << p.number;
}

} // namespace
} // namespace datamodel
