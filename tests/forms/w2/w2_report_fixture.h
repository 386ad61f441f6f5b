// Fixture of the W-2 report tests: the W-2 returns fixture with the
// Client and CSID tables and client C001 (ACME PAYROLL, tax year 2024)
// active, the report sources over a cursor of the report's own on the W-2
// table, and the generated pages read back line by line.
#pragma once

#include "datamodel/table_writers.h"
#include "formkit/reports/control_report.h"
#include "report/generated_page.h"
#include "report/report_printer.h"
#include "tests/forms/w2/w2_returns_fixture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace forms::w2::testing {

class W2ReportTest : public W2ReturnsTest {
protected:
    void SetUp() override {
        W2ReturnsTest::SetUp();
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& clients = dm_->Client();
        clients.Open();
        clients.Append();
        clients.FieldByName("Id").SetAsString("C001");
        clients.FieldByName("Name1").SetAsString("ACME PAYROLL");
        clients.FieldByName("TaxYear").SetAsString("2024");
        clients.FieldByName("TINType").SetAsString("EIN");
        clients.FieldByName("TIN").SetAsString("987654321");
        clients.Post();
        dm_->Csid().Open();
        program_.ActiveClientID = "C001";
    }

    // A cursor of the report's own over the W-2 table under `index`.
    zod::TZODTable& ReportCursor(const std::string& index = "IX_DEFAULT") {
        zod::TZODTable& cursor = Table(kTableName);
        cursor.SetIndexName(index);
        cursor.Open();
        return cursor;
    }
    formkit::ControlReportSources Sources(zod::TZODTable& cursor) {
        return {dm_->Client(), dm_->Csid(), program_, cursor, {.printed = "Printed", .voided = "Void"}, nullptr};
    }

    // The texts of `pages` line by line: the text items of each page
    // grouped by their top, left to right, trimmed, joined by " | ".
    static std::vector<std::string> Lines(const std::vector<report::GeneratedPage>& pages) {
        std::vector<std::string> lines;
        for (const report::GeneratedPage& page : pages) {
            std::map<double, std::vector<const report::TextPrimitive*>> rows;
            for (const report::PagePrimitive& item : page.Items)
                if (const auto* text = std::get_if<report::TextPrimitive>(&item)) rows[text->Top].push_back(text);
            for (auto& [top, texts] : rows) {
                std::sort(texts.begin(), texts.end(), [](const auto* a, const auto* b) { return a->Left < b->Left; });
                std::string line;
                for (const report::TextPrimitive* text : texts) {
                    std::string part = text->Text;
                    part.erase(0, part.find_first_not_of(' '));
                    part.erase(part.find_last_not_of(' ') + 1);
                    if (part.empty()) continue;
                    line += (line.empty() ? "" : " | ") + part;
                }
                if (!line.empty()) lines.push_back(line);
            }
        }
        return lines;
    }
    // The text items of `pages` that print `text` (trimmed).
    static std::vector<report::TextPrimitive> TextsOf(const std::vector<report::GeneratedPage>& pages,
                                                      const std::string& text) {
        std::vector<report::TextPrimitive> found;
        for (const report::GeneratedPage& page : pages)
            for (const report::PagePrimitive& item : page.Items)
                if (const auto* primitive = std::get_if<report::TextPrimitive>(&item)) {
                    std::string trimmed = primitive->Text;
                    trimmed.erase(0, trimmed.find_first_not_of(' '));
                    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
                    if (trimmed == text) found.push_back(*primitive);
                }
        return found;
    }
};

// The same with the W-2c table of client C001 (TW2CC001) open, and W-2cs
// appended to it.
class W2cReportTest : public W2ReportTest {
protected:
    static constexpr const char* kW2cTable = "TW2CC001";

    void SetUp() override {
        W2ReportTest::SetUp();
        datamodel::CreateTW2CTable(datamodel::kCurrentYearDatabaseName, "C001");
        w2c_ = &Table(kW2cTable);
        w2c_->Open();
    }

    void AppendW2c(const std::map<std::string, std::string>& texts, const std::map<std::string, int64_t>& amounts,
                   bool isVoid = false) {
        w2c_->Append();
        for (const auto& [field, text] : texts) w2c_->FieldByName(field).SetAsString(text);
        for (const auto& [field, amount] : amounts) w2c_->FieldByName(field).SetAsCurrency(amount);
        w2c_->FieldByName("Void").SetAsBoolean(isVoid);
        w2c_->Post();
    }

    zod::TZODTable& W2cs() { return *w2c_; }

private:
    zod::TZODTable* w2c_ = nullptr;
};

} // namespace forms::w2::testing
