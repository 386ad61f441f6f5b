// Fixture of the client report tests: a year database with the Client,
// CSID, Country and Transmitter tables, filers written through components
// of the fixture's own (each with its text columns, its flags and its state
// ids), the data module's tables opened over them, a fixed clock for the
// page header, and the generated pages read back as printed rows: the texts
// of one height on one page, left to right, joined by " | ".
#pragma once

#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "report/generated_page.h"
#include "report/report_printer.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace clients::testing {

struct StateIdRow {
    std::string State;
    std::string Id;
};

// One filer: its Id, text columns, Boolean columns set true, state ids.
struct FilerRow {
    std::string Id;
    std::vector<std::pair<std::string, std::string>> Texts;
    std::vector<std::string> Flags;
    std::vector<StateIdRow> StateIds;
};

// One printed row: the page (from 1), the top of its texts, the texts left
// to right joined by " | ", and the text primitives themselves.
struct PrintedRow {
    int32_t Page = 0;
    double Top = 0;
    std::string Text;
    std::vector<report::TextPrimitive> Items;
};

// The rows of `pages` in reading order.
inline std::vector<PrintedRow> PrintedRows(const std::vector<report::GeneratedPage>& pages) {
    std::vector<PrintedRow> rows;
    for (size_t page = 0; page < pages.size(); ++page) {
        std::map<double, std::vector<report::TextPrimitive>> byTop;
        for (const report::PagePrimitive& item : pages[page].Items) {
            if (const auto* text = std::get_if<report::TextPrimitive>(&item)) {
                // Texts of one band line share their top (element tops of a
                // band differ by at most a point).
                const double top = std::round(text->Top);
                auto near = byTop.lower_bound(top - 1.5);
                if (near != byTop.end() && near->first <= top + 1.5)
                    near->second.push_back(*text);
                else
                    byTop[top].push_back(*text);
            }
        }
        for (auto& [top, items] : byTop) {
            std::sort(items.begin(), items.end(),
                      [](const report::TextPrimitive& a, const report::TextPrimitive& b) { return a.Left < b.Left; });
            PrintedRow row{static_cast<int32_t>(page + 1), top, {}, items};
            for (const report::TextPrimitive& item : items) row.Text += (row.Text.empty() ? "" : " | ") + item.Text;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// The texts of the rows, in order.
inline std::vector<std::string> RowTexts(const std::vector<PrintedRow>& rows) {
    std::vector<std::string> texts;
    for (const PrintedRow& row : rows) texts.push_back(row.Text);
    return texts;
}

class ClientReportsTest : public datamodel::testing::YearDatabaseTest {
protected:
    static constexpr const char* kDate = "12/30/2024";
    static constexpr const char* kTime = "10:15:00 AM";

    void SetUp() override {
        YearDatabaseTest::SetUp();
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(database);
        datamodel::CreateCSIDTable(database);
        datamodel::CreateCountryTable(database);
        datamodel::CreateTransmitterTable(database);
    }

    // The page header's date and time.
    static report::ReportPrinter::Clock FixedClock() {
        return {[] { return std::string(kDate); }, [] { return std::string(kTime); }};
    }

    void AddFiler(const FilerRow& filer) {
        zod::TZODTable& clients = Writer("Client");
        clients.Append();
        clients.FieldByName("Id").SetAsString(filer.Id);
        clients.FieldByName("TaxYear").SetAsString("2024");
        clients.FieldByName("InActive").SetAsBoolean(false);
        for (const auto& [column, value] : filer.Texts) clients.FieldByName(column).SetAsString(value);
        for (const std::string& flag : filer.Flags) clients.FieldByName(flag).SetAsBoolean(true);
        clients.Post();
        zod::TZODTable& stateIds = Writer("CSID");
        for (const StateIdRow& row : filer.StateIds) {
            stateIds.Append();
            stateIds.FieldByName("ClientID").SetAsString(filer.Id);
            stateIds.FieldByName("State").SetAsString(row.State);
            stateIds.FieldByName("StateID").SetAsString(row.Id);
            stateIds.Post();
        }
    }

    void AddCountry(const std::string& code, const std::string& name) {
        zod::TZODTable& countries = Writer("Country");
        countries.Append();
        countries.FieldByName("Country").SetAsString(name);
        countries.FieldByName("Code").SetAsString(code);
        countries.Post();
    }

    void AddTransmitter(const std::string& name1) {
        zod::TZODTable& transmitter = Writer("Transmitter");
        transmitter.Append();
        transmitter.FieldByName("TIN").SetAsString("111111111");
        transmitter.FieldByName("Name1").SetAsString(name1);
        transmitter.Post();
    }

    // Opens the data module's tables over what was written, the Client
    // table in the order of `clientIndex`.
    void OpenDataModuleTables(const std::string& clientIndex = "CLIENT") {
        for (auto& [name, writer] : writers_) writer->Close();
        writers_.clear();
        for (zod::TZODTable* table : {&dm_->Client(), &dm_->Csid(), &dm_->Country(), &dm_->Transmitter()}) {
            if (!table->Active()) table->Open();
        }
        dm_->Client().SetIndexName(clientIndex);
        dm_->Transmitter().First();
    }

private:
    // An open component over `tableName`, one per table.
    zod::TZODTable& Writer(const std::string& tableName) {
        auto found = writers_.find(tableName);
        if (found != writers_.end()) return *found->second;
        zod::TZODTable& table = Table(tableName);
        table.Open();
        writers_[tableName] = &table;
        return table;
    }

    std::map<std::string, zod::TZODTable*> writers_;
};

} // namespace clients::testing
