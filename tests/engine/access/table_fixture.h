// Fixture of the table component tests: a database file reached through a
// connected multi-user component "Main" of the default session, table
// components over it, and a table People created the way the program's
// table writers create theirs (FieldDefs, CreateTable, then AddIndex per
// index). Lock retries run on a manual clock.
#pragma once

#include "engine/access/engine_error.h"
#include "engine/access/table.h"
#include "platform/clock/clock.h"
#include "tests/engine/access/access_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace zod::testing {

// One row of People: Id, Name, City.
struct PersonRow {
    std::string Id;
    std::string Name;
    std::string City;
};

class TableTest : public AccessTest {
protected:
    void SetUp() override {
        DatabaseDataList().SetClock(&clock_);
        file_ = File("tables.zod");
        CreateFile(file_);
        main_ = Connect("Main", nullptr);
    }
    void TearDown() override {
        tables_.clear();
        ReleaseConnections();
        DatabaseDataList().SetClock(nullptr);
        AccessTest::TearDown();
    }

    // A connected multi-user component of `session` (default when nullptr).
    TZODDatabase* Connect(const std::string& name, TZODSession* session) {
        return ConnectMultiUser(name, file_, session);
    }

    // A closed table component named `tableName` of database `databaseName`.
    TZODTable& Table(const std::string& tableName, const std::string& databaseName = "Main",
                     const std::string& sessionName = {}) {
        auto table = std::make_unique<TZODTable>();
        table->SetDatabaseName(databaseName);
        table->SetSessionName(sessionName);
        table->SetTableName(tableName);
        tables_.push_back(std::move(table));
        return *tables_.back();
    }

    // Creates People (Id String(8), Counter AutoInc, Name String(20), City
    // String(20), Amount Currency, Notes Memo(128)) with a primary key on
    // Counter, a case-insensitive index on Name and one on City;Name.
    void CreatePeople(const std::string& tableName = "People") {
        TZODTable& table = Table(tableName);
        table.FieldDefs().Clear();
        table.FieldDefs().Add("Id", platform::ftString, 8);
        table.FieldDefs().Add("Counter", platform::ftAutoInc);
        table.FieldDefs().Add("Name", platform::ftString, 20);
        table.FieldDefs().Add("City", platform::ftString, 20);
        table.FieldDefs().Add("Amount", platform::ftCurrency);
        table.FieldDefs().Add("Notes", platform::ftMemo, 128);
        table.CreateTable();
        table.AddIndex("IX_DEFAULT", "Counter", platform::ixPrimary | platform::ixUnique);
        table.AddIndex("IX_NAME", "Name", platform::ixCaseInsensitive);
        table.AddIndex("IX_CITY", "City;Name", platform::ixCaseInsensitive);
    }

    // Appends rows to an open table.
    static void AddPeople(TZODTable& table, const std::vector<PersonRow>& rows) {
        for (const PersonRow& row : rows) {
            table.Append();
            table.FieldByName("Id").SetAsString(row.Id);
            table.FieldByName("Name").SetAsString(row.Name);
            table.FieldByName("City").SetAsString(row.City);
            table.Post();
        }
    }

    // People opened, filled with the five standard rows (in this record
    // order: Dora/Boston, alan/Austin, Carl/boston, Bea/Chicago,
    // Ann/Austin), first record current.
    TZODTable& OpenPeople() {
        CreatePeople();
        TZODTable& table = Table("People");
        table.Open();
        AddPeople(table, {{"C1", "Dora", "Boston"},
                          {"C1", "alan", "Austin"},
                          {"C2", "Carl", "boston"},
                          {"C2", "Bea", "Chicago"},
                          {"C3", "Ann", "Austin"}});
        table.First();
        return table;
    }

    // The values of `field` in table order from the first record.
    static std::vector<std::string> Column(TZODTable& table, const std::string& field = "Name") {
        std::vector<std::string> values;
        table.First();
        while (!table.Eof()) {
            values.push_back(table.FieldByName(field).AsString());
            table.Next();
        }
        return values;
    }

    static std::string Current(TZODTable& table, const std::string& field = "Name") {
        return table.FieldByName(field).AsString();
    }

    platform::ManualClock clock_;
    std::string file_;
    TZODDatabase* main_ = nullptr;
    std::vector<std::unique_ptr<TZODTable>> tables_;
};

inline platform::Variant Text(std::string text) { return platform::Variant::FromString(std::move(text)); }

// The result code of the engine error (EZODEngineError) `call` raises; 0
// for none, 1 for another exception.
inline int32_t RecordErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EZODEngineError& error) {
        return error.ErrorCode();
    } catch (...) {
        return 1;
    }
    return 0;
}

// The message of the engine exception `call` raises; empty for none.
inline std::string EngineMessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EZODException& error) {
        return error.Message();
    } catch (...) {
        return "other";
    }
    return {};
}

} // namespace zod::testing
