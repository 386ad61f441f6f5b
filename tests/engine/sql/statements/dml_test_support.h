// Fixture of the data-change statement tests: a connection of one process
// to the databases the statements write (the catalog with "MEMORY", "TEMP"
// and, for disk work, a database file on an in-memory file system), the
// statements' context and factory, a query whose database component runs
// transactions, and a processor. The same test runs against a table of
// "MEMORY" and a table of a database file (DmlEngine):
//
//   MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}}, {"A"});
//   EXPECT_EQ(Exec("INSERT INTO T VALUES (1, 'a'), (2, 'b')"), 2);
//   EXPECT_EQ(Sorted("SELECT A, B FROM T"), (Rows{{"1", "a"}, {"2", "b"}}));
//
// Tables are made through the table component (names, types, unique and
// plain indexes), so that these tests do not depend on the DDL statements.
// Lock waits sleep on a manual clock and cost no time.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/access/process_databases.h"
#include "engine/sql/access/process_sql_database.h"
#include "engine/sql/access/sql_table.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/memory/memory_table_data.h"
#include "engine/storage/table/base_session.h"
#include "platform/clock/clock.h"
#include "platform/files/memory_file_system.h"
#include "platform/text/ansi_case.h"
#include "tests/engine/sql/statements/statement_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod::testing {

enum class DmlEngine { Memory, Disk };

inline std::string DmlEngineName(const ::testing::TestParamInfo<DmlEngine>& info) {
    return info.param == DmlEngine::Memory ? "Memory" : "Disk";
}

using DmlQuery = TestSQLQuery;

struct DmlColumn {
    std::string Name;
    uint8_t Type = adtInteger;
    int32_t Size = 0;
};

// Creates a database file (closed again afterwards).
inline void CreateDmlDatabaseFile(platform::FileSystem& files, const std::string& path, platform::Clock& clock,
                                  int32_t maxConnections = 8) {
    TZODDiskDatabaseData database(path, files, clock);
    database.MaxConnections = maxConnections;
    database.CreateDatabase();
}

// One process's connection: its catalog, a query on the engine's database
// and a processor.
class DmlConnection {
public:
    // For the disk engine the file `path` must exist; it is opened (in
    // multi-user mode with `multiUser`) through `files`, sleeping on
    // `clock`.
    DmlConnection(DmlEngine engine, platform::FileSystem& files, const std::string& path, platform::Clock& clock,
                  bool multiUser = false)
        : engine_(engine) {
        if (engine == DmlEngine::Disk) {
            databases_.AddDatabase(std::make_unique<TZODDiskDatabaseData>(path, files, clock), multiUser);
            query_.DatabaseName = path;
            query_.InMemory = false;
        } else {
            query_.DatabaseName = "MEMORY";
            query_.InMemory = true;
        }
        database_ = std::make_unique<TZODProcessSQLDatabase>(databases_, query_.DatabaseName);
        query_.Database = database_.get();
    }
    ~DmlConnection() {
        // Statements and their result sets go before the databases.
        processor_.reset();
    }
    DmlConnection(const DmlConnection&) = delete;
    DmlConnection& operator=(const DmlConnection&) = delete;

    // Runs a script; answers the rows it wrote.
    int64_t Exec(std::string_view sql) {
        processor_->SetSQLText(sql);
        processor_->ExecSQL();
        return processor_->RowsAffected;
    }
    // Runs a query and reads its rows in order (values as text, "NULL").
    Rows Query(std::string_view sql) {
        processor_->SetSQLText(sql);
        return ReadCursorRows(processor_->Execute());
    }
    Rows Sorted(std::string_view sql) {
        Rows rows = Query(sql);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The native code of the engine error `sql` raises (0 for none).
    int32_t ErrorCode(std::string_view sql, std::string* message = nullptr) {
        try {
            Exec(sql);
        } catch (const EZODException& e) {
            if (message != nullptr) *message = e.what();
            return e.NativeError();
        }
        return 0;
    }

    // Creates table `name` in the query's database: the columns, a unique
    // index "UX_<field>" per name of `unique` and a plain index
    // "IX_<field>" per name of `indexed`.
    void MakeTable(const std::string& name, const std::vector<DmlColumn>& columns,
                   const std::vector<std::string>& unique = {}, const std::vector<std::string>& indexed = {}) {
        TZODSQLTable table(databases_);
        table.DatabaseName = query_.DatabaseName;
        table.InMemory = query_.InMemory;
        table.TableName = name;
        for (const DmlColumn& column : columns) {
            TZODFieldDef& def = table.FieldDefs().AddFieldDef();
            def.Name = column.Name;
            def.SetDataType(column.Type, column.Size);
        }
        auto addIndex = [&](const std::string& field, bool isUnique) {
            TZODIndexDef& index = table.IndexDefs().AddIndexDef();
            index.Name = (isUnique ? "UX_" : "IX_") + field;
            index.Unique = isUnique;
            index.Columns.emplace_back().FieldName = field;
        };
        for (const std::string& field : unique) addIndex(field, true);
        for (const std::string& field : indexed) addIndex(field, false);
        table.CreateTable();
    }
    // Table `name` of the query's database, open.
    std::unique_ptr<TZODSQLTable> OpenTable(const std::string& name) {
        auto table = std::make_unique<TZODSQLTable>(databases_);
        table->DatabaseName = query_.DatabaseName;
        table->InMemory = query_.InMemory;
        table->TableName = name;
        table->Open();
        return table;
    }
    // The BLOB blocks a "MEMORY" table holds (-1 for other tables).
    int64_t MemoryBlobBlocks(const std::string& name) {
        for (const auto& table : databases_.Memory().TableDatas)
            if (auto* memory = dynamic_cast<TZODMemoryTableData*>(table.get());
                memory != nullptr && platform::AnsiSameText(memory->TableName, name))
                return memory->BLOBBlocks().LiveCount();
        return -1;
    }
    // The names of the tables of "TEMP" and "MEMORY" that start with
    // `prefix`.
    std::vector<std::string> TablesNamed(std::string_view prefix) {
        std::vector<std::string> names;
        for (TZODDatabaseData* database : {&databases_.Temporary(), &databases_.Memory()})
            for (const auto& table : database->TableDatas)
                if (table->TableName.starts_with(prefix)) names.push_back(table->TableName);
        return names;
    }

    TZODProcessDatabases& Databases() { return databases_; }
    TZODDatabaseData& Database() { return databases_.Database({}, query_.DatabaseName, query_.InMemory); }
    TZODBaseSession& Session() { return databases_.Session({}, Database()); }
    TZODProcessSQLDatabase& SQLDatabase() { return *database_; }
    TVORUDEDezuvazod& Processor() { return *processor_; }
    DmlEngine Engine() const { return engine_; }

private:
    DmlEngine engine_;
    TZODProcessDatabases databases_;
    TZODSQLStatementContext context_{databases_};
    StatementTestFactory factory_{context_};
    DmlQuery query_;
    std::unique_ptr<TZODProcessSQLDatabase> database_;
    std::unique_ptr<TZODLocalSQLProcessor> processor_ = std::make_unique<TZODLocalSQLProcessor>(&query_, factory_);
};

// The statements against a table of "MEMORY" and of a database file.
class DmlTest : public ::testing::TestWithParam<DmlEngine> {
protected:
    DmlTest() {
        if (GetParam() == DmlEngine::Disk) CreateDmlDatabaseFile(files_, path_, clock_);
        db_ = std::make_unique<DmlConnection>(GetParam(), files_, path_, clock_);
    }

    int64_t Exec(std::string_view sql) { return db_->Exec(sql); }
    Rows Query(std::string_view sql) { return db_->Query(sql); }
    Rows Sorted(std::string_view sql) { return db_->Sorted(sql); }
    void MakeTable(const std::string& name, const std::vector<DmlColumn>& columns,
                   const std::vector<std::string>& unique = {}, const std::vector<std::string>& indexed = {}) {
        db_->MakeTable(name, columns, unique, indexed);
    }
    // Expects `sql` to raise engine error `code` with `text` in its message.
    void ExpectError(std::string_view sql, int32_t code, std::string_view text = {}) {
        std::string message;
        EXPECT_EQ(db_->ErrorCode(sql, &message), code) << sql << "\n" << message;
        EXPECT_NE(message.find(text), std::string::npos) << sql << "\n" << message;
    }

    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::MemoryFileSystem files_;
    std::string path_ = "/db/dml.zdb";
    std::unique_ptr<DmlConnection> db_;
};

} // namespace zod::testing
