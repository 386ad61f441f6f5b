// The table writers (see table_writers.h): the generic writer that turns a
// schema into CreateTable and AddIndex calls, and the named entry points.
#include "datamodel/table_writers.h"

#include "engine/access/table.h"
#include "platform/dataset/field_type.h"
#include "platform/dataset/index_defs.h"

#include <stdexcept>
#include <string>

namespace datamodel {

namespace {

platform::TFieldType WriterFieldType(ColumnType type) {
    switch (type) {
    case ColumnType::String: return platform::ftString;
    case ColumnType::Boolean: return platform::ftBoolean;
    case ColumnType::SmallInt: return platform::ftSmallint;
    case ColumnType::Integer: return platform::ftInteger;
    case ColumnType::AutoInc: return platform::ftAutoInc;
    case ColumnType::Float: return platform::ftFloat;
    case ColumnType::Currency: return platform::ftCurrency;
    case ColumnType::Date: return platform::ftDate;
    case ColumnType::DateTime: return platform::ftDateTime;
    case ColumnType::Memo: return platform::ftMemo;
    }
    throw std::logic_error("table writer: unknown column type");
}

// Only text and memo columns carry a size; the others take the engine's.
int WriterFieldSize(const ColumnDef& column) {
    return column.Type == ColumnType::String || column.Type == ColumnType::Memo ? column.Size : 0;
}

platform::TIndexOptions WriterIndexOptions(IndexKind kind) {
    switch (kind) {
    case IndexKind::Primary: return static_cast<platform::TIndexOptions>(platform::ixPrimary | platform::ixUnique);
    case IndexKind::CaseInsensitive: return platform::ixCaseInsensitive;
    case IndexKind::DescendingCaseInsensitive:
        return static_cast<platform::TIndexOptions>(platform::ixDescending | platform::ixCaseInsensitive);
    }
    throw std::logic_error("table writer: unknown index kind");
}

// The schema a named writer builds; every writer has one, so a missing one
// is a mistake in the schema lists.
const TableSchema& WriterSchema(std::string_view name) {
    const TableSchema* schema = FindTableSchema(name);
    if (schema == nullptr) throw std::logic_error("table writer: no schema for " + std::string(name));
    return *schema;
}

void WriteFixed(std::string_view name, std::string_view databaseName) {
    CreateTableFromSchema(WriterSchema(name), databaseName, {});
}

void WritePerClient(std::string_view prefix, std::string_view databaseName, std::string_view suffix) {
    CreateTableFromSchema(WriterSchema(prefix), databaseName, suffix);
}

} // namespace

bool CreateTableFromSchema(const TableSchema& schema, std::string_view databaseName, std::string_view suffix) {
    zod::TZODTable table;
    table.SetTableName(schema.TableName(suffix));
    table.SetDatabaseName(std::string(databaseName));
    platform::TFieldDefs& fields = table.FieldDefs();
    fields.Clear();
    for (const ColumnDef& column : schema.Columns)
        fields.Add(column.Name, WriterFieldType(column.Type), WriterFieldSize(column), false);
    platform::TIndexDefs& indexes = table.IndexDefs();
    indexes.Clear();
    for (const IndexDef& index : schema.Indexes)
        indexes.Add(std::string(index.Name), std::string(index.Columns), WriterIndexOptions(index.Kind));
    return table.CreateTableIfMissing();
}

// ---- The shared tables.
void CreateProgramSettingsTable(std::string_view databaseName) { WriteFixed("ProgramSettings", databaseName); }
void CreateCountryTable(std::string_view databaseName) { WriteFixed("Country", databaseName); }
void CreateStatesTable(std::string_view databaseName) { WriteFixed("States", databaseName); }
void CreateCFSPPSTable(std::string_view databaseName) { WriteFixed("CFSPPS", databaseName); }
void CreateClientTable(std::string_view databaseName) { WriteFixed("Client", databaseName); }
void CreateCSIDTable(std::string_view databaseName) { WriteFixed("CSID", databaseName); }
void CreateALEGroupTable(std::string_view databaseName) { WriteFixed("ALEGroup", databaseName); }
void CreateSponsorTable(std::string_view databaseName) { WriteFixed("Sponsor", databaseName); }
void CreateActiveUsersTable(std::string_view databaseName) { WriteFixed("ActiveUsers", databaseName); }
void CreateIndiciaTable(std::string_view databaseName) { WriteFixed("Indicia", databaseName); }
void CreateTransmitterTable(std::string_view databaseName) { WriteFixed("Transmitter", databaseName); }
void CreateACATransmitterTable(std::string_view databaseName) { WriteFixed("ACATransmitter", databaseName); }
void CreateTransmissionsTable(std::string_view databaseName) { WriteFixed("Transmissions", databaseName); }
void CreateRecipientTable(std::string_view databaseName) { WriteFixed("Recipient", databaseName); }
void CreateEmployeeTable(std::string_view databaseName) { WriteFixed("Employee", databaseName); }
void CreatePA1667Table(std::string_view databaseName) { WriteFixed("PA1667", databaseName); }

// ---- Return tables.
void CreateT003Table(std::string_view db, std::string_view suffix) { WritePerClient("T003", db, suffix); }
void CreateT00XTable(std::string_view db, std::string_view suffix) { WritePerClient("T00X", db, suffix); }
void CreateT002Table(std::string_view db, std::string_view suffix) { WritePerClient("T002", db, suffix); }
void CreateT0FPTable(std::string_view db, std::string_view suffix) { WritePerClient("T0FP", db, suffix); }
void CreateT008Table(std::string_view db, std::string_view suffix) { WritePerClient("T008", db, suffix); }
void CreateT004Table(std::string_view db, std::string_view suffix) { WritePerClient("T004", db, suffix); }
void CreateT00BTable(std::string_view db, std::string_view suffix) { WritePerClient("T00B", db, suffix); }
void CreateT005Table(std::string_view db, std::string_view suffix) { WritePerClient("T005", db, suffix); }
void CreateT00PTable(std::string_view db, std::string_view suffix) { WritePerClient("T00P", db, suffix); }
void CreateT001Table(std::string_view db, std::string_view suffix) { WritePerClient("T001", db, suffix); }
void CreateT00FTable(std::string_view db, std::string_view suffix) { WritePerClient("T00F", db, suffix); }
void CreateT006Table(std::string_view db, std::string_view suffix) { WritePerClient("T006", db, suffix); }
void CreateT0MCTable(std::string_view db, std::string_view suffix) { WritePerClient("T0MC", db, suffix); }
void CreateT00TTable(std::string_view db, std::string_view suffix) { WritePerClient("T00T", db, suffix); }
void CreateT00ATable(std::string_view db, std::string_view suffix) { WritePerClient("T00A", db, suffix); }
void CreateT0NETable(std::string_view db, std::string_view suffix) { WritePerClient("T0NE", db, suffix); }
void CreateT00DTable(std::string_view db, std::string_view suffix) { WritePerClient("T00D", db, suffix); }
void CreateT007Table(std::string_view db, std::string_view suffix) { WritePerClient("T007", db, suffix); }
void CreateT00QTable(std::string_view db, std::string_view suffix) { WritePerClient("T00Q", db, suffix); }
void CreateT009Table(std::string_view db, std::string_view suffix) { WritePerClient("T009", db, suffix); }
void CreateT00STable(std::string_view db, std::string_view suffix) { WritePerClient("T00S", db, suffix); }
void CreateT00MTable(std::string_view db, std::string_view suffix) { WritePerClient("T00M", db, suffix); }
void CreateT00NTable(std::string_view db, std::string_view suffix) { WritePerClient("T00N", db, suffix); }
void CreateT00ZTable(std::string_view db, std::string_view suffix) { WritePerClient("T00Z", db, suffix); }
void CreateT00LTable(std::string_view db, std::string_view suffix) { WritePerClient("T00L", db, suffix); }
void CreateT00VTable(std::string_view db, std::string_view suffix) { WritePerClient("T00V", db, suffix); }
void CreateT00KTable(std::string_view db, std::string_view suffix) { WritePerClient("T00K", db, suffix); }
void CreateT00WTable(std::string_view db, std::string_view suffix) { WritePerClient("T00W", db, suffix); }
void CreateT0W2Table(std::string_view db, std::string_view suffix) { WritePerClient("T0W2", db, suffix); }
void CreateTW2CTable(std::string_view db, std::string_view suffix) { WritePerClient("TW2C", db, suffix); }
void CreateTW3CTable(std::string_view databaseName) { WriteFixed("TW3C", databaseName); }
void CreateT5BMTable(std::string_view db, std::string_view suffix) { WritePerClient("T5BM", db, suffix); }
void CreateT5BDTable(std::string_view db, std::string_view suffix) { WritePerClient("T5BD", db, suffix); }
void CreateT5CMTable(std::string_view db, std::string_view suffix) { WritePerClient("T5CM", db, suffix); }
void CreateT5CDTable(std::string_view db, std::string_view suffix) { WritePerClient("T5CD", db, suffix); }
void CreateT94CTable(std::string_view databaseName) { WriteFixed("T94C", databaseName); }

} // namespace datamodel
