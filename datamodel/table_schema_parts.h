// The schema families of table_schema.h, each defined in a file of its own;
// table_schema.cpp joins them into the lists callers see.
#pragma once

#include "datamodel/table_schema.h"

#include <vector>

namespace datamodel {

// The 16 shared tables (Client included), in the order of
// SharedTableSchemas().
std::vector<TableSchema> MakeSharedTableSchemas();

// The `Client` table, fifth of the shared tables.
TableSchema MakeClientTableSchema();

// The 28 return tables of the 1099, 1098, 5498, 3921, 3922 and W-2G forms,
// in the order of the form registry's table prefixes.
std::vector<TableSchema> MakeForm1099FamilySchemas();

// T0W2 (W-2), TW2C (W-2c) and TW3C (W-3c, fixed name).
std::vector<TableSchema> MakeW2FamilySchemas();

// T5BM and T5BD (1095-B), T5CM, T5CD (1095-C) and T94C (1094-C, fixed name).
std::vector<TableSchema> MakeAcaSchemas();

} // namespace datamodel
