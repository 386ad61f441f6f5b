// Fixture of the tests that walk stored W-2s: a fresh year database with
// the W-2 return table of client C001 (T0W2C001), open as the table the
// runs walk, and a way to append returns to it and read them back.
#pragma once

#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "tests/datamodel/year_database_fixture.h"

#include <cstdint>
#include <map>
#include <string>

namespace forms::w2::testing {

// A W-2 as the tests append it: text columns and amount columns (in
// ten-thousandths) by name, and its Void and Summary marks.
struct W2Row {
    std::map<std::string, std::string> texts;
    std::map<std::string, int64_t> amounts;
    bool isVoid = false;
    bool summary = false;
};

class W2ReturnsTest : public datamodel::testing::YearDatabaseTest {
protected:
    static constexpr const char* kTableName = "T0W2C001";

    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT0W2Table(datamodel::kCurrentYearDatabaseName, "C001");
        returns_ = &Table(kTableName);
        returns_->Open();
    }

    zod::TZODTable& Returns() { return *returns_; }

    void Append(const W2Row& row) {
        zod::TZODTable& table = Returns();
        table.Append();
        for (const auto& [field, text] : row.texts) table.FieldByName(field).SetAsString(text);
        for (const auto& [field, amount] : row.amounts) table.FieldByName(field).SetAsCurrency(amount);
        table.FieldByName("Void").SetAsBoolean(row.isVoid);
        table.FieldByName("Summary").SetAsBoolean(row.summary);
        table.Post();
    }

    // `field` of every stored return by TIN, read through a table of its own.
    std::map<std::string, int64_t> StoredAmounts(const std::string& field) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(kTableName);
        table.Open();
        std::map<std::string, int64_t> amounts;
        for (table.First(); !table.Eof(); table.Next())
            amounts[table.FieldByName("TIN").AsString()] = table.FieldByName(field).AsCurrency();
        table.Close();
        return amounts;
    }

private:
    zod::TZODTable* returns_ = nullptr;
};

} // namespace forms::w2::testing
