// The engine's side of the engine-against-SQLite program (see
// engine_connection.h).
#include "bench/engine_vs_sqlite/engine_connection.h"

#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/process_databases.h"
#include "engine/sql/access/process_sql_database.h"
#include "engine/sql/lexer/sql_params.h"
#include "engine/sql/processor/sql_processor.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/statements/sql_statements_factory.h"
#include "engine/sql/statements/statement_context.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/metadata/record_fields.h"
#include "platform/files/os_file_system.h"

#include <cstdio>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace qy_vs {

using namespace zod;

namespace {

// The query the processor runs for: the database file, not in memory; its
// database component runs START TRANSACTION and COMMIT.
class FileQuery final : public TZODSQLQuery {
public:
    std::string GetDatabaseName() const override { return DatabaseName; }
    std::string GetSessionName() const override { return {}; }
    bool GetInMemory() const override { return false; }
    bool GetRequestLive() const override { return false; }
    TZODSQLDatabase* GetDatabase() override { return Database; }

    // The State constructor fills both fields before it creates the processor. The pointer is
    // borrowed: State owns the database component.
    std::string DatabaseName;
    TZODSQLDatabase* Database = nullptr;
};

// The results of std::remove are ignored, so a file that does not exist is no error. That lets the
// same call clear leftovers before creation and clean up at the end.
void RemoveFiles(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
}

// Removes the file and its journal when it goes: declared first, so that
// it goes after the database has closed them.
struct FileRemover {
    std::string Path;
    ~FileRemover() { RemoveFiles(Path); }
};

// Picks the setter from the variant's alternative at compile time. Integers go in as 32 bits, so a
// caller's int64_t has to fit that range.
void SetParam(TZODSQLParam& target, const SqlParam& param) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Null>) {
                target.SetNull();
            } else if constexpr (std::is_same_v<T, int64_t>) {
                target.SetAsInteger(static_cast<int32_t>(value));
            } else if constexpr (std::is_same_v<T, Money>) {
                target.SetAsCurrency(value.Amount);
            } else if constexpr (std::is_same_v<T, std::string_view>) {
                target.SetAsString(value);
            } else if constexpr (std::is_same_v<T, Day>) {
                target.SetAsDate(value.Number);
            } else if constexpr (std::is_same_v<T, bool>) {
                target.SetAsBoolean(value);
            } else {
                // A BLOB value carries one terminating byte after its bytes.
                std::string terminated(value.Data);
                terminated += '\0';
                // The length includes the terminator: a document of 102,400 bytes is passed as
                // 102,401.
                target.SetBuffer(terminated.data(), static_cast<int32_t>(terminated.size()), true, bdtBlob);
            }
        },
        param);
}

} // namespace

// Everything one connection needs, built around a single path that serves as file name, database
// name and query name alike.
struct EngineConnection::State {
    explicit State(std::string path) : remover{path} {
        RemoveFiles(path);
        {
            // The creator lives only in this block, so it is gone before a second object for the
            // same file joins the process databases.
            TZODDiskDatabaseData creator(path, files);
            creator.CreateDatabase();
        }
        databases.AddDatabase(std::make_unique<TZODDiskDatabaseData>(path, files), false);
        query.DatabaseName = path;
        database = std::make_unique<TZODProcessSQLDatabase>(databases, path);
        query.Database = database.get();
        processor = std::make_unique<TZODLocalSQLProcessor>(&query, factory);
    }
    ~State() {
        // The statement and its result set go before the databases.
        processor.reset();
    }

    // Binds `params` by position, first value to first "?", and runs the text. Clearing first
    // keeps the previous statement's values from shifting the new ones. The cursor returned is not
    // the caller's to free; Query checks it for null, which means no result set.
    TZODCursor* Run(std::string_view sql, const SqlParams& params) {
        processor->Params.Clear();
        for (const SqlParam& param : params) SetParam(processor->Params.AddParam(), param);
        processor->SetSQLText(sql);
        return processor->Execute();
    }

    // Declaration order matters from here down: context is built from databases and factory from
    // context, and destruction runs in reverse, so remover deletes the files last.
    FileRemover remover;
    platform::OsFileSystem files;
    TZODProcessDatabases databases;
    TZODSQLStatementContext context{databases};
    TZODSQLStatementsFactory factory{context};
    FileQuery query;
    std::unique_ptr<TZODProcessSQLDatabase> database;
    std::unique_ptr<TZODLocalSQLProcessor> processor;
    // Reused between rows, so that each keeps its buffer.
    std::vector<TZODVariant> values;
    std::string bytes;
};

EngineConnection::EngineConnection(std::string path) : state_(std::make_unique<State>(std::move(path))) {}

// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
EngineConnection::~EngineConnection() = default;

int64_t EngineConnection::Exec(std::string_view sql, const SqlParams& params) {
    state_->Run(sql, params);
    return state_->processor->RowsAffected;
}

// Folds each row into one hash, column by column, and adds the row hashes to the digest.
ResultDigest EngineConnection::Query(std::string_view sql, const SqlParams& params) {
    TZODCursor* cursor = state_->Run(sql, params);
    if (cursor == nullptr) throw std::runtime_error("engine: the query gave no result set");
    const int32_t columns = cursor->VisibleFieldDefs.Count();
    // How each column reads: its table field and base type.
    std::vector<std::pair<int32_t, uint8_t>> kinds;
    for (int32_t i = 0; i < columns; ++i) {
        // Read through the const lists: nothing here changes a definition.
        const int32_t tableNo = std::as_const(cursor->VisibleFieldDefs).GetFieldDef(i).TableFieldNo;
        // The visible position and the table field number can differ, so both are needed: the type
        // comes from FieldDefs by table number.
        kinds.emplace_back(tableNo, std::as_const(cursor->FieldDefs).GetFieldDef(tableNo).BaseType);
    }
    std::vector<TZODVariant>& values = state_->values;
    values.resize(static_cast<size_t>(columns));
    ResultDigest digest;
    while (cursor->GetRecord(gmNext) == grOK) {
        // Each row starts afresh from kStart. A row (ID, BODY) becomes Mix(Mix(kStart,
        // Number(ID)), Text(BODY)), the form the main program builds for its expected documents.
        uint64_t hash = ResultDigest::kStart;
        for (int32_t i = 0; i < columns; ++i) {
            const auto [tableNo, type] = kinds[static_cast<size_t>(i)];
            if (IsBlobBaseType(type)) {
                // The BLOB calls take the record buffer and the table field number, whereas
                // GetFieldValue below takes the visible position. A null mixes in 0 in both
                // branches.
                if (IsFieldNull(cursor->RecordBuffer, tableNo)) {
                    hash = ResultDigest::Mix(hash, 0);
                } else {
                    cursor->ReadBlobField(cursor->RecordBuffer, tableNo, state_->bytes);
                    hash = ResultDigest::Mix(hash, ResultDigest::Text(state_->bytes));
                }
                continue;
            }
            TZODVariant& value = values[static_cast<size_t>(i)];
            cursor->GetFieldValue(value, i, false);
            // Null is tested before any typed read. Dates count as their day number, logicals as 1
            // or 0, and the remaining types as doubles, so an integer column and an amount column
            // holding the same value hash alike.
            if (value.IsNull())
                hash = ResultDigest::Mix(hash, 0);
            else if (IsStringBaseType(type))
                hash = ResultDigest::Mix(hash, ResultDigest::Text(value.GetAsString()));
            else if (type == bdtDate)
                hash = ResultDigest::Mix(hash, ResultDigest::Number(value.GetAsDate()));
            else if (type == bdtLogical)
                hash = ResultDigest::Mix(hash, ResultDigest::Number(value.GetAsBoolean() ? 1 : 0));
            else
                hash = ResultDigest::Mix(hash, ResultDigest::Number(value.GetAsDouble()));
        }
        digest.AddRow(hash);
    }
    return digest;
}

// Sent as ordinary SQL text, so it passes through Run and replaces the processor's previous
// statement and parameters.
void EngineConnection::Begin() { Exec("START TRANSACTION"); }

void EngineConnection::Commit() { Exec("COMMIT"); }

} // namespace qy_vs
