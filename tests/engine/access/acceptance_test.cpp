// End-to-end use of one year database the way the program uses it: the
// filer table (Client) and one client's 1099-NEC return table (T0NE and the
// client id) created through TZODTable, 1,000 returns inserted, some edited
// and some deleted, totals by state and a join with the filer table asked
// through TZODQuery, one column restructured, and the same file opened by a
// second process that must see the same counts and sums.
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "tests/engine/access/access_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"

#include <cstdio>
#include <map>

namespace zod::testing {
namespace acceptance_test {
namespace {

using platform::TFieldType;

struct Column {
    const char* Name;
    TFieldType Type;
    int32_t Size;
};

struct Index {
    const char* Name;
    const char* Fields;
    platform::TIndexOptions Options;
};

constexpr platform::TIndexOptions kKey = platform::ixPrimary | platform::ixUnique;
constexpr platform::TIndexOptions kLookup = platform::ixCaseInsensitive;

// The filer table's identity, name, address and contact columns, its lock
// and password columns and notes, with its three indexes.
const std::vector<Column> kClientColumns = {
    {"Id", platform::ftString, 8},         {"InActive", platform::ftBoolean, 0},
    {"SourceId", platform::ftString, 8},   {"CorrectedReturns", platform::ftBoolean, 0},
    {"TaxYear", platform::ftString, 4},    {"CFSP", platform::ftBoolean, 0},
    {"FinalReturn", platform::ftBoolean, 0}, {"Name1", platform::ftString, 40},
    {"Name2", platform::ftString, 40},     {"Street1", platform::ftString, 40},
    {"Street2", platform::ftString, 40},   {"Street3", platform::ftString, 40},
    {"City", platform::ftString, 25},      {"State", platform::ftString, 2},
    {"Zip", platform::ftString, 5},        {"ZipExt", platform::ftString, 4},
    {"Foreign", platform::ftBoolean, 0},   {"TransferAgent", platform::ftBoolean, 0},
    {"NameControl", platform::ftString, 4}, {"TINType", platform::ftString, 3},
    {"TIN", platform::ftString, 9},        {"RTN", platform::ftString, 13},
    {"OfficeCode", platform::ftString, 4}, {"Telephone", platform::ftString, 15},
    {"Contact", platform::ftString, 20},   {"Fax", platform::ftString, 15},
    {"EMail", platform::ftString, 40},     {"LockedForms", platform::ftString, 64},
    {"Password", platform::ftString, 32},  {"PasswordNE", platform::ftString, 32},
    {"Notes", platform::ftMemo, 128},
};
const std::vector<Index> kClientIndexes = {
    {"CLIENT", "Id", kKey}, {"IX_NAME", "Name1", kLookup}, {"IX_TIN", "TIN", kLookup}};

// The 1099-NEC return table: the common head, the form's own columns and
// the common tail, with the return tables' indexes.
const std::vector<Column> kNecColumns = {
    {"Id", platform::ftString, 8},          {"Counter", platform::ftAutoInc, 0},
    {"CorrectedG", platform::ftBoolean, 0}, {"CorrectedC", platform::ftBoolean, 0},
    {"Void", platform::ftBoolean, 0},       {"Printed", platform::ftBoolean, 0},
    {"Summary", platform::ftBoolean, 0},    {"Mag", platform::ftBoolean, 0},
    {"Foreign", platform::ftBoolean, 0},    {"CFSP", platform::ftString, 2},
    {"TINType", platform::ftString, 3},     {"TIN", platform::ftString, 9},
    {"Name1", platform::ftString, 40},      {"Name2", platform::ftString, 40},
    {"NameControl", platform::ftString, 4}, {"Street", platform::ftString, 40},
    {"Street2", platform::ftString, 40},    {"Street3", platform::ftString, 40},
    {"Apartment", platform::ftString, 4},   {"City", platform::ftString, 25},
    {"State", platform::ftString, 2},       {"Zip", platform::ftString, 5},
    {"ZipExt", platform::ftString, 4},      {"DeliveryPoint", platform::ftString, 2},
    {"Account", platform::ftString, 20},
    // 1099-NEC
    {"SecondTINNotice", platform::ftBoolean, 0}, {"Nonemployee", platform::ftCurrency, 0},
    {"DirectSalesIndicator", platform::ftBoolean, 0}, {"Federal", platform::ftCurrency, 0},
    {"State1", platform::ftString, 2},      {"State1Income", platform::ftCurrency, 0},
    {"State1IncomeTax", platform::ftCurrency, 0}, {"State2", platform::ftString, 2},
    {"State2Income", platform::ftCurrency, 0}, {"State2IncomeTax", platform::ftCurrency, 0},
    // tail
    {"CreateDate", platform::ftDateTime, 0}, {"CreateUser", platform::ftString, 15},
    {"UpdateDate", platform::ftDateTime, 0}, {"UpdateUser", platform::ftString, 15},
    {"BulkTinResult", platform::ftString, 1}, {"BulkTinId", platform::ftInteger, 0},
    {"Email", platform::ftString, 40},      {"CreateDay", platform::ftDate, 0},
    {"UpdateDay", platform::ftDate, 0},     {"RGuid", platform::ftString, 38},
    {"W9Date", platform::ftDate, 0},        {"B1Date", platform::ftDate, 0},
    {"B2Date", platform::ftDate, 0},        {"Notes", platform::ftMemo, 128},
};
const std::vector<Index> kNecIndexes = {
    {"IX_DEFAULT", "Counter", kKey},         {"IX_BULKTINID", "BulkTinId", kLookup},
    {"IX_TIN", "TIN", kLookup},              {"IX_NAMECONTROL", "NameControl", kLookup},
    {"IX_APARTMENT", "Apartment", kLookup},  {"IX_NAME1", "Name1;Counter", kLookup},
    {"IX_ACCOUNT", "Account", kLookup},      {"IX_ZIP", "Zip;ZipExt;DeliveryPoint;Name1", kLookup},
};

constexpr char kClientId[] = "C0001";
constexpr char kReturnTable[] = "T0NEC0001";
const char* const kStates[] = {"CA", "NY", "TX", "FL", "WA"};

std::unique_ptr<TZODTable> MakeTable(const std::string& name, const std::vector<Column>& columns,
                                     const std::vector<Index>& indexes) {
    auto table = std::make_unique<TZODTable>();
    table->SetDatabaseName("Year");
    table->SetTableName(name);
    for (const Column& column : columns) table->FieldDefs().Add(column.Name, column.Type, column.Size);
    table->CreateTable();
    for (const Index& index : indexes) table->AddIndex(index.Name, index.Fields, index.Options);
    return table;
}

std::string Money(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Count, total, totals by state and the joined count, as one line; what
// both processes compute from the file.
std::string Totals(const std::string& databaseName) {
    auto run = [&](const std::string& sql) {
        auto query = std::make_unique<TZODQuery>();
        query->SetDatabaseName(databaseName);
        query->SetSQL(sql);
        query->Open();
        return query;
    };
    std::string line;
    {
        auto query = run(std::string("SELECT COUNT(*) AS n, SUM(Nonemployee) AS total FROM ") + kReturnTable);
        line += "count=" + query->FieldByName("n").AsString() + " total=" + Money(query->FieldByName("total").AsFloat());
    }
    {
        auto query = run(std::string("SELECT State, SUM(Nonemployee) AS total FROM ") + kReturnTable +
                         " GROUP BY State ORDER BY State");
        for (query->First(); !query->Eof(); query->Next())
            line += " " + query->FieldByName("State").AsString() + "=" + Money(query->FieldByName("total").AsFloat());
    }
    {
        auto query = run(std::string("SELECT c.Name1, COUNT(*) AS n FROM ") + kReturnTable +
                         " r JOIN Client c ON r.Id = c.Id GROUP BY c.Name1");
        for (query->First(); !query->Eof(); query->Next())
            line += " join:" + query->FieldByName("Name1").AsString() + "=" + query->FieldByName("n").AsString();
    }
    return line;
}

class AcceptanceTest : public AccessTest {};

TEST_F(AcceptanceTest, YearDatabaseFromCreationToASecondProcess) {
    const std::string file = File("RA2024.zod");
    // The second process starts before anything is open here and waits.
    StartGate gate;
    ForkedChild child([&](const std::function<void(const std::string&)>& report) {
        gate.WaitInChild();
        TZODDatabase database;
        database.SetDatabaseName("Year");
        database.SetDatabaseFileName(file);
        database.MultiUser = true;
        database.SilentMode = true;
        try {
            database.Open();
            report(Totals("Year"));
        } catch (const std::exception& error) {
            report(std::string("error ") + error.what());
        }
        database.Close();
        return 0;
    });
    ASSERT_TRUE(child.Started());

    CreateFile(file, {}, 500);
    auto database = Component("Year", file);
    database->MultiUser = true;
    database->SilentMode = true;
    database->Open();

    // The filer table with three clients.
    auto clients = MakeTable("Client", kClientColumns, kClientIndexes);
    clients->Open();
    for (int i = 1; i <= 3; ++i) {
        clients->Append();
        clients->FieldByName("Id").SetAsString("C000" + std::to_string(i));
        clients->FieldByName("Name1").SetAsString("Filer " + std::to_string(i));
        clients->FieldByName("State").SetAsString(kStates[i]);
        clients->FieldByName("TIN").SetAsString("12345678" + std::to_string(i));
        clients->Post();
    }
    clients->Close();

    // 1,000 returns of client C0001; the expected contents kept alongside,
    // by account number.
    struct Return {
        std::string State;
        double Nonemployee;
    };
    std::map<int, Return> expected;
    auto returns = MakeTable(kReturnTable, kNecColumns, kNecIndexes);
    returns->Open();
    for (int i = 0; i < 1000; ++i) {
        const Return row{kStates[i % 5], (i % 97) * 10 + 0.5};
        returns->Append();
        returns->FieldByName("Id").SetAsString(kClientId);
        returns->FieldByName("TIN").SetAsString("9" + std::to_string(10000000 + i));
        returns->FieldByName("Name1").SetAsString("Recipient " + std::to_string(i));
        returns->FieldByName("State").SetAsString(row.State);
        returns->FieldByName("Account").SetAsString(std::to_string(i));
        returns->FieldByName("Nonemployee").SetAsFloat(row.Nonemployee);
        returns->Post();
        expected[i] = row;
    }
    EXPECT_EQ(returns->RecordCount(), 1000);

    // Every tenth return gets 1,000 more; every 25th is deleted.
    for (returns->First(); !returns->Eof();) {
        const int account = std::stoi(returns->FieldByName("Account").AsString());
        if (account % 25 == 0) {
            returns->Delete();
            expected.erase(account);
            continue;
        }
        if (account % 10 == 0) {
            returns->Edit();
            returns->FieldByName("Nonemployee").SetAsFloat(expected[account].Nonemployee + 1000);
            returns->Post();
            expected[account].Nonemployee += 1000;
        }
        returns->Next();
    }
    EXPECT_EQ(returns->RecordCount(), static_cast<int>(expected.size()));
    returns->Close();

    // The expected line, computed here.
    double total = 0;
    std::map<std::string, double> byState;
    for (const auto& [account, row] : expected) {
        total += row.Nonemployee;
        byState[row.State] += row.Nonemployee;
    }
    std::string want = "count=" + std::to_string(expected.size()) + " total=" + Money(total);
    for (const auto& [state, sum] : byState) want += " " + state + "=" + Money(sum);
    want += " join:Filer 1=" + std::to_string(expected.size());
    EXPECT_EQ(Totals("Year"), want);

    // Restructure: Account widened to 30 characters, values kept.
    returns->InitFieldDefs();
    returns->IndexDefs().Update();
    returns->RestructureFieldDefs().FindByName("Account")->Size = 30;
    std::string log;
    ASSERT_TRUE(returns->RestructureTable(log)) << log;
    EXPECT_EQ(log, "");
    EXPECT_EQ(Totals("Year"), want);
    returns->Open();
    returns->SetIndexName("IX_ACCOUNT");
    EXPECT_TRUE(returns->FindKey(std::vector<platform::Variant>{platform::Variant::FromString("999")}));
    returns->Edit();
    const std::string wide(30, '7');
    returns->FieldByName("Account").SetAsString(wide);
    returns->Post();
    EXPECT_EQ(returns->FieldByName("Account").AsString(), wide);
    returns->Close();

    // The second process opens the same file while this one holds it.
    gate.Open();
    const ChildEnd end = child.Wait();
    EXPECT_TRUE(end.Exited) << end.Report;
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_EQ(end.Report, want);
    database->Close();
}

} // namespace
} // namespace acceptance_test
} // namespace zod::testing
