// Returns written straight into a client's return table through a cursor
// of the test's own, so that a window test starts from stored returns
// without the window's entry events (defaults, checks before post, the
// recipient master) having a say; and the number of returns stored.
// Values are given as in map_return_source.h: flags "True", amounts as
// typed ("5000.00"), other columns as text.
#pragma once

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "tests/formkit/map_return_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {

// Appends `returns` to the table `tableName` of the database known as
// `databaseName`, each with `clientId` as its Id.
inline void InsertStoredReturnsInto(std::string_view databaseName, std::string_view tableName,
                                    std::string_view clientId, const std::vector<ReturnValues>& returns) {
    zod::TZODTable table;
    table.SetDatabaseName(std::string(databaseName));
    table.SetTableName(std::string(tableName));
    table.Open();
    for (const ReturnValues& values : returns) {
        table.Append();
        table.FieldByName("Id").SetAsString(std::string(clientId));
        for (const auto& [name, text] : values) {
            platform::TField& field = table.FieldByName(name);
            if (field.DataType() == platform::ftBoolean)
                field.SetAsBoolean(text == "True");
            else if (field.DataType() == platform::ftCurrency)
                field.SetAsCurrency(TenThousandthsOf(text));
            else
                field.SetAsString(text);
        }
        table.Post();
    }
    table.Close();
}

// The same in the year database.
inline void InsertStoredReturns(std::string_view tableName, std::string_view clientId,
                                const std::vector<ReturnValues>& returns) {
    InsertStoredReturnsInto(datamodel::kCurrentYearDatabaseName, tableName, clientId, returns);
}

// Sets the Boolean column `field` of every return stored in `tableName`.
inline void SetStoredFlag(std::string_view tableName, std::string_view field, bool value) {
    zod::TZODTable table;
    table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    table.SetTableName(std::string(tableName));
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        table.Edit();
        table.FieldByName(field).SetAsBoolean(value);
        table.Post();
    }
    table.Close();
}

// The returns stored in `tableName`, read through a cursor of their own.
inline int StoredReturnCount(std::string_view tableName) {
    zod::TZODTable table;
    table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    table.SetTableName(std::string(tableName));
    table.Open();
    const int count = table.RecordCount();
    table.Close();
    return count;
}

} // namespace formkit::testing
