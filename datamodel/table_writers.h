// The table writers: the only code that creates the tables of the year
// database. One generic writer builds a table from its schema
// (table_schema.h); the named writers, one per table, are the entry points
// the rest of the program calls.
//
// A writer creates its table only when no table of that name exists and
// never replaces one: when the table is there already (also when another
// process made it a moment before), the writer leaves it and its rows
// alone. The table is created with its columns and indexes in one step, so
// nobody sees it half built. Writers catch nothing: a refused creation (for
// example inside a transaction) reaches the caller as the engine's
// exception.
//
// `databaseName` is the DatabaseName of a database component of the
// default session (the program passes the current-year database's).
// User-interface thread only.
#pragma once

#include "datamodel/table_schema.h"

#include <string_view>

namespace datamodel {

// Creates the table of `schema` in database `databaseName` unless a table
// of that name exists: the columns in schema order (none required) and each
// index in schema order with its option set. A per-client schema names the
// table prefix + `suffix`; a fixed-name schema ignores `suffix`. Answers
// whether this call created the table.
bool CreateTableFromSchema(const TableSchema& schema, std::string_view databaseName, std::string_view suffix);

// A per-client writer: database name and suffix (the client id, or empty).
using PerClientTableWriter = void (*)(std::string_view databaseName, std::string_view suffix);
// A fixed-name writer: database name only.
using FixedTableWriter = void (*)(std::string_view databaseName);

// ---- The shared tables.
void CreateProgramSettingsTable(std::string_view databaseName);
void CreateCountryTable(std::string_view databaseName);
void CreateStatesTable(std::string_view databaseName);
void CreateCFSPPSTable(std::string_view databaseName);
void CreateClientTable(std::string_view databaseName);
void CreateCSIDTable(std::string_view databaseName);
void CreateALEGroupTable(std::string_view databaseName);
void CreateSponsorTable(std::string_view databaseName);
void CreateActiveUsersTable(std::string_view databaseName);
void CreateIndiciaTable(std::string_view databaseName);
void CreateTransmitterTable(std::string_view databaseName);
void CreateACATransmitterTable(std::string_view databaseName);
void CreateTransmissionsTable(std::string_view databaseName);
void CreateRecipientTable(std::string_view databaseName);
void CreateEmployeeTable(std::string_view databaseName);
void CreatePA1667Table(std::string_view databaseName);

// ---- Return tables of the 1098 family.
void CreateT003Table(std::string_view databaseName, std::string_view suffix); // 1098
void CreateT00XTable(std::string_view databaseName, std::string_view suffix); // 1098-C
void CreateT002Table(std::string_view databaseName, std::string_view suffix); // 1098-E
void CreateT0FPTable(std::string_view databaseName, std::string_view suffix); // 1098-F
void CreateT008Table(std::string_view databaseName, std::string_view suffix); // 1098-T

// ---- Return tables of the 1099 family.
void CreateT004Table(std::string_view databaseName, std::string_view suffix); // 1099-A
void CreateT00BTable(std::string_view databaseName, std::string_view suffix); // 1099-B
void CreateT005Table(std::string_view databaseName, std::string_view suffix); // 1099-C
void CreateT00PTable(std::string_view databaseName, std::string_view suffix); // 1099-CAP
void CreateT001Table(std::string_view databaseName, std::string_view suffix); // 1099-DIV
void CreateT00FTable(std::string_view databaseName, std::string_view suffix); // 1099-G
void CreateT006Table(std::string_view databaseName, std::string_view suffix); // 1099-INT
void CreateT0MCTable(std::string_view databaseName, std::string_view suffix); // 1099-K
void CreateT00TTable(std::string_view databaseName, std::string_view suffix); // 1099-LTC
void CreateT00ATable(std::string_view databaseName, std::string_view suffix); // 1099-MISC
void CreateT0NETable(std::string_view databaseName, std::string_view suffix); // 1099-NEC
void CreateT00DTable(std::string_view databaseName, std::string_view suffix); // 1099-OID
void CreateT007Table(std::string_view databaseName, std::string_view suffix); // 1099-PATR
void CreateT00QTable(std::string_view databaseName, std::string_view suffix); // 1099-Q
void CreateT009Table(std::string_view databaseName, std::string_view suffix); // 1099-R
void CreateT00STable(std::string_view databaseName, std::string_view suffix); // 1099-S
void CreateT00MTable(std::string_view databaseName, std::string_view suffix); // 1099-SA

// ---- Return tables of 3921, 3922, 5498 and W-2G.
void CreateT00NTable(std::string_view databaseName, std::string_view suffix); // 3921
void CreateT00ZTable(std::string_view databaseName, std::string_view suffix); // 3922
void CreateT00LTable(std::string_view databaseName, std::string_view suffix); // 5498
void CreateT00VTable(std::string_view databaseName, std::string_view suffix); // 5498-ESA
void CreateT00KTable(std::string_view databaseName, std::string_view suffix); // 5498-SA
void CreateT00WTable(std::string_view databaseName, std::string_view suffix); // W-2G

// ---- W-2 family.
void CreateT0W2Table(std::string_view databaseName, std::string_view suffix); // W-2
void CreateTW2CTable(std::string_view databaseName, std::string_view suffix); // W-2c
void CreateTW3CTable(std::string_view databaseName);                          // W-3c, one row per client

// ---- ACA family.
void CreateT5BMTable(std::string_view databaseName, std::string_view suffix); // 1095-B master rows
void CreateT5BDTable(std::string_view databaseName, std::string_view suffix); // 1095-B covered individuals
void CreateT5CMTable(std::string_view databaseName, std::string_view suffix); // 1095-C master rows
void CreateT5CDTable(std::string_view databaseName, std::string_view suffix); // 1095-C covered individuals
void CreateT94CTable(std::string_view databaseName);                          // 1094-C, one row per client

} // namespace datamodel
