// Fixture of the recipient and employee master tests: the client reports'
// year database with the shared Recipient and Employee tables and the
// Country table, rows written straight into the masters, and return
// tables of a few forms with returns written into them (the rebuild's
// input). Qt's user-interface thread only.
#pragma once

#include "datamodel/table_writers.h"
#include "tests/clients/client_reports_fixture.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace clients::testing {

// Column values of one row.
using MasterRow = std::map<std::string, std::string>;

class MasterListTest : public ClientReportsTest {
protected:
    void SetUp() override {
        ClientReportsTest::SetUp();
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateRecipientTable(database);
        datamodel::CreateEmployeeTable(database);
        OpenDataModuleTables();
        dm_->Recipient().Open();
        dm_->Employee().Open();
    }

    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        ClientReportsTest::TearDown();
    }

    // Appends `row` to the open master `table` ("Foreign" takes "True").
    static void AddMasterRow(zod::TZODTable& table, const MasterRow& row) {
        table.Append();
        for (const auto& [column, value] : row) {
            if (column == "Foreign")
                table.FieldByName(column).SetAsBoolean(value == "True");
            else
                table.FieldByName(column).SetAsString(value);
        }
        table.Post();
    }

    // Appends returns with `rows` to the return table `tableName` (closed
    // again afterwards).
    void AddReturns(const std::string& tableName, const std::vector<MasterRow>& rows) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        for (const MasterRow& row : rows) {
            table.Insert();
            for (const auto& [column, value] : row) table.FieldByName(column).SetAsString(value);
            table.Post();
        }
        table.Close();
    }

    // The values of `column` of every row of the open master `table` in
    // the order of `indexName`.
    static std::vector<std::string> MasterColumn(zod::TZODTable& table, const std::string& indexName,
                                                 const std::string& column) {
        table.SetIndexName(indexName);
        std::vector<std::string> values;
        for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(column).AsString());
        return values;
    }
};

} // namespace clients::testing
