// Fixture of the DDL statement tests: the process databases with, on
// request, a database file (on a MemoryFileSystem, lock waits on a manual
// clock) added by name, a query working in "MEMORY" or in that database,
// and a processor whose factory makes the DDL, query and INSERT
// statements. Helpers read a table's structure back through the table
// component and check engine errors by native code and message.
#pragma once

#include "tests/engine/sql/statements/statement_test_support.h"

#include "engine/sql/access/sql_table.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/table/base_session.h"
#include "platform/clock/clock.h"
#include "platform/files/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zod::testing {

enum class DDLDatabaseKind { Memory, Disk };

inline std::string DDLDatabaseName(const ::testing::TestParamInfo<DDLDatabaseKind>& info) {
    return info.param == DDLDatabaseKind::Memory ? "Memory" : "Disk";
}

using DDLQuery = TestSQLQuery;

class DDLTest : public ::testing::Test {
protected:
    static constexpr const char* kDiskPath = "/db/ddl.zdb";

    // Adds the database file and makes the query work in it.
    void UseDisk() {
        {
            TZODDiskDatabaseData creator(kDiskPath, files_, clock_);
            creator.CreateDatabase();
        }
        databases_.AddDatabase(std::make_unique<TZODDiskDatabaseData>(kDiskPath, files_, clock_));
        query_.DatabaseName = kDiskPath;
        query_.InMemory = false;
    }
    void Use(DDLDatabaseKind kind) {
        if (kind == DDLDatabaseKind::Disk) UseDisk();
    }

    void Run(std::string_view sql) {
        processor_.SetSQLText(sql);
        processor_.ExecSQL();
    }
    // The rows of a query, in order, each value as text ("NULL" for NULL).
    Rows Query(std::string_view sql) {
        processor_.SetSQLText(sql);
        return ReadCursorRows(processor_.Execute());
    }
    // Runs `sql` and expects an engine error `code` whose message holds
    // every text of `texts`.
    void ExpectError(std::string_view sql, int32_t code, std::initializer_list<std::string_view> texts) {
        try {
            Run(sql);
            ADD_FAILURE() << "no error for: " << sql;
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), code) << sql << "\n" << e.what();
            for (std::string_view text : texts)
                EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << sql << "\n" << e.what();
        }
    }

    // A closed table component on `name` in the query's database.
    std::unique_ptr<TZODSQLTable> Table(const std::string& name) {
        auto table = std::make_unique<TZODSQLTable>(databases_);
        table->TableName = name;
        table->DatabaseName = query_.DatabaseName;
        table->InMemory = query_.InMemory;
        return table;
    }
    bool Exists(const std::string& name) { return Table(name)->Exists(); }
    // Opens `name` and hands its cursor to `check`.
    void WithCursor(const std::string& name, const std::function<void(TZODLocalCursor&)>& check) {
        std::unique_ptr<TZODSQLTable> table = Table(name);
        table->Open();
        check(*table->Cursor());
    }
    // The field names of `name` in table order.
    std::vector<std::string> FieldNames(const std::string& name) {
        std::vector<std::string> names;
        WithCursor(name, [&](TZODLocalCursor& cursor) {
            for (int32_t i = 0; i < cursor.FieldDefs.Count(); ++i)
                names.push_back(cursor.FieldDefs.GetFieldDef(i).Name);
        });
        return names;
    }
    TZODBaseSession& Session() {
        TZODDatabaseData& database = databases_.Database("", query_.DatabaseName, query_.InMemory);
        return databases_.Session("", database);
    }

    platform::MemoryFileSystem files_;
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    TZODProcessDatabases databases_;
    TZODSQLStatementContext context_{databases_};
    StatementTestFactory factory_{context_};
    DDLQuery query_;
    TZODLocalSQLProcessor processor_{&query_, factory_};
};

// The same, run once in "MEMORY" and once in a database file.
class DDLEachDatabase : public DDLTest, public ::testing::WithParamInterface<DDLDatabaseKind> {
protected:
    void SetUp() override { Use(GetParam()); }
};

} // namespace zod::testing
