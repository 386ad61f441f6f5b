// The schema lists and look-ups (see table_schema.h).
#include "datamodel/table_schema.h"

#include "datamodel/table_schema_parts.h"
#include "platform/text/ansi_case.h"

#include <iterator>

namespace datamodel {

namespace {

const std::vector<TableSchema>& SharedSchemas() {
    static const std::vector<TableSchema> schemas = MakeSharedTableSchemas();
    return schemas;
}

const std::vector<TableSchema>& ReturnSchemas() {
    static const std::vector<TableSchema> schemas = [] {
        std::vector<TableSchema> all = MakeForm1099FamilySchemas();
        for (auto family : {MakeW2FamilySchemas(), MakeAcaSchemas()})
            all.insert(all.end(), std::make_move_iterator(family.begin()), std::make_move_iterator(family.end()));
        return all;
    }();
    return schemas;
}

} // namespace

std::string TableSchema::TableName(std::string_view suffix) const {
    if (!PerClient) return Name;
    std::string name = Name;
    name += suffix;
    return name;
}

const ColumnDef* TableSchema::FindColumn(std::string_view name) const {
    for (const ColumnDef& column : Columns)
        if (platform::AnsiSameText(column.Name, name)) return &column;
    return nullptr;
}

std::span<const TableSchema> SharedTableSchemas() { return SharedSchemas(); }

std::span<const TableSchema> ReturnTableSchemas() { return ReturnSchemas(); }

const TableSchema* FindTableSchema(std::string_view nameOrPrefix) {
    for (const auto* list : {&SharedSchemas(), &ReturnSchemas()})
        for (const TableSchema& schema : *list)
            if (platform::AnsiSameText(schema.Name, nameOrPrefix)) return &schema;
    return nullptr;
}

} // namespace datamodel
