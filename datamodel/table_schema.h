// The schema of the year database, which exists only in code: every table
// the program creates, as data. A table is a list of columns (name, type,
// size) in definition order and a list of indexes (name, ";"-joined column
// list, one of three option sets) in the order they are added, the key index
// first. Per-client tables are named by a prefix followed by the client id
// (or by the bare prefix for an empty suffix).
//
// No column is required and none has a default: the program sets every
// value it needs when it inserts a row. Column names are matched without
// regard to letter case, in SQL text and in index column lists alike.
//
// The schemas are built once, on first use, and never change; safe to read
// from any thread after that.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {

// The ten column types; each maps to one engine field type.
enum class ColumnType : uint8_t { String, Boolean, SmallInt, Integer, AutoInc, Float, Currency, Date, DateTime, Memo };

struct ColumnDef {
    std::string Name;
    ColumnType Type = ColumnType::String;
    // Characters for String, the size passed for Memo (128 or 240), else 0.
    int32_t Size = 0;

    friend bool operator==(const ColumnDef&, const ColumnDef&) = default;
};

// The three option sets indexes use: the key (primary, unique), every other
// index (case-insensitive, duplicates allowed), and the one descending
// case-insensitive index (`ALEGROUP` of `ALEGroup`).
enum class IndexKind : uint8_t { Primary, CaseInsensitive, DescendingCaseInsensitive };

struct IndexDef {
    std::string Name;
    // Column names joined by ";".
    std::string Columns;
    IndexKind Kind = IndexKind::CaseInsensitive;

    friend bool operator==(const IndexDef&, const IndexDef&) = default;
};

struct TableSchema {
    // The fixed table name, or the prefix of a per-client table.
    std::string Name;
    bool PerClient = false;
    std::vector<ColumnDef> Columns;
    std::vector<IndexDef> Indexes;

    // The table name for a client: the prefix followed by `suffix` as it
    // stands (no separator, no change of case); a fixed name as it is.
    std::string TableName(std::string_view suffix) const;
    // The column of that name (any letter case), or nullptr.
    const ColumnDef* FindColumn(std::string_view name) const;
};

// Column shorthands for the schema tables.
inline ColumnDef StringCol(std::string name, int32_t size) { return {std::move(name), ColumnType::String, size}; }
inline ColumnDef MemoCol(std::string name, int32_t size) { return {std::move(name), ColumnType::Memo, size}; }
inline ColumnDef Col(std::string name, ColumnType type) { return {std::move(name), type, 0}; }

// ---- The schemas, one per table writer.

// The 16 shared tables, in the order the data module creates missing ones:
// ProgramSettings, Country, States, CFSPPS, Client, CSID, ALEGroup, Sponsor,
// ActiveUsers, Indicia, Transmissions, PA1667, Transmitter, ACATransmitter,
// Recipient, Employee.
std::span<const TableSchema> SharedTableSchemas();

// The per-client return tables of the 1099, 1098, 5498, 3921, 3922 and W-2G
// forms (28), the W-2 family (T0W2, TW2C and the fixed-name TW3C) and the
// ACA tables (T5BM, T5BD, T5CM, T5CD and the fixed-name T94C).
std::span<const TableSchema> ReturnTableSchemas();

// The schema of a fixed name or prefix (any letter case), or nullptr.
const TableSchema* FindTableSchema(std::string_view nameOrPrefix);

} // namespace datamodel
