// The 1095 register listings generated over a year database's 1095
// tables: two lines a return ("VOID" on the second line of a void return,
// the second street line, the 1095-B's date of birth, the city line with
// " DP: "), the count of every return listed and the hash of the SSNs of
// those not void; the Missing TIN variant listing only empty SSNs; the
// sort line of the name index.
#include "forms/aca/aca_register.h"

#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "forms/aca/aca_descriptions.h"
#include "report/generated_page.h"
#include "report/report_printer.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace forms::aca {
namespace {

class AcaRegisterTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateT5BMTable(datamodel::kCurrentYearDatabaseName, "C001");
        datamodel::CreateT5CMTable(datamodel::kCurrentYearDatabaseName, "C001");
        zod::TZODTable& clients = dm_->Client();
        clients.Open();
        clients.Append();
        clients.FieldByName("Id").SetAsString("C001");
        clients.FieldByName("Name1").SetAsString("ACME HEALTH");
        clients.FieldByName("TaxYear").SetAsString("2024");
        clients.FieldByName("TINType").SetAsString("EIN");
        clients.FieldByName("TIN").SetAsString("987654321");
        clients.Post();
        program_.ActiveClientID = "C001";
    }

    void Append(const std::string& table, const std::map<std::string, std::string>& texts, bool isVoid = false) {
        zod::TZODTable& rows = Table(table);
        if (!rows.Active()) rows.Open();
        rows.Append();
        for (const auto& [field, text] : texts) rows.FieldByName(field).SetAsString(text);
        rows.FieldByName("Void").SetAsBoolean(isVoid);
        rows.Post();
    }

    void AppendPeople(const std::string& table) {
        std::map<std::string, std::string> jane{{"TIN", "412345678"}, {"TINType", "SSN"}, {"FirstName", "JANE"},
                                                {"LastName", "DOE"},      {"Street", "1 MAIN ST"}, {"Street2", "APT 4"},
                                                {"City", "SACRAMENTO"},   {"State", "CA"},        {"Zip", "95814"},
                                                {"Control", "C-1"}};
        // The responsible individual's date of birth (the 1095-B's alone).
        if (table.starts_with("T5BM")) jane["BirthDate"] = "03/04/1980";
        Append(table, jane);
        Append(table, {{"TIN", "999999999"}, {"TINType", "SSN"}, {"FirstName", "VOID"}, {"LastName", "ONE"}}, true);
        Append(table, {{"TIN", ""}, {"FirstName", "NO"}, {"LastName", "SSN"}});
    }

    std::vector<std::string> Generate(const std::string& table, bool responsible, bool missingTin,
                                      const std::string& index = "IX_DEFAULT") {
        zod::TZODTable& cursor = Table(table);
        cursor.Close();
        cursor.SetIndexName(index);
        cursor.Open();
        TrptAcaRegister listing(formkit::RegisterSources{dm_->Client(), program_, cursor,
                                                         responsible ? "1095-B Register Listing"
                                                                     : "1095-C Register Listing",
                                                         responsible ? k1095BDescription : k1095CDescription,
                                                         missingTin},
                                responsible);
        title_ = listing.Title();
        const std::unique_ptr<report::ReportPrinter> printer = listing.MakePrinter();
        printer->GenerateAll();
        return Lines(printer->Pages());
    }

    // The texts of `pages` line by line, left to right, joined by " | ".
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

    static bool Has(const std::vector<std::string>& lines, const std::string& wanted) {
        return std::find(lines.begin(), lines.end(), wanted) != lines.end();
    }
    static std::string Dump(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    std::string title_;
};

TEST_F(AcaRegisterTest, The1095BListingHasTwoLinesAReturnAndTheHashWithoutVoids) {
    AppendPeople("T5BMC001");
    const std::vector<std::string> lines = Generate("T5BMC001", true, false);
    EXPECT_TRUE(Has(lines, "Control No | Origin of Policy | Responsible Individual | SSN / DOB | Address"))
        << Dump(lines);
    EXPECT_TRUE(Has(lines, "C-1 | JANE DOE | 412-34-5678 | 1 MAIN ST")) << Dump(lines);
    EXPECT_TRUE(Has(lines, "APT 4 | 03/04/1980 | SACRAMENTO CA 95814 DP:")) << Dump(lines);
    EXPECT_TRUE(Has(lines, "VOID | DP:")) << Dump(lines);
    EXPECT_TRUE(Has(lines, "Total responsible individuals recorded: | 3")) << Dump(lines);
    EXPECT_TRUE(Has(lines, "Hash of social security: | 412345678")) << Dump(lines);
}

TEST_F(AcaRegisterTest, The1095CListingAndItsMissingTinVariant) {
    AppendPeople("T5CMC001");
    std::vector<std::string> lines = Generate("T5CMC001", false, false, "IX_NAME");
    EXPECT_TRUE(Has(lines, "Control No | Employee ID | Employee | SSN | Address")) << Dump(lines);
    EXPECT_TRUE(Has(lines, "Total employees recorded: | 3")) << Dump(lines);
    EXPECT_TRUE(Has(lines, "Sorted by Employee")) << Dump(lines);
    lines = Generate("T5CMC001", false, true);
    EXPECT_EQ(title_, "1095-C Missing TIN Register");
    EXPECT_TRUE(Has(lines, "NO SSN | DP:") || std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
                    return line.find("NO SSN") != std::string::npos;
                })) << Dump(lines);
    EXPECT_TRUE(Has(lines, "Total employees recorded: | 1")) << Dump(lines);
    for (const std::string& line : lines) EXPECT_EQ(line.find("JANE"), std::string::npos) << line;
}

TEST_F(AcaRegisterTest, SortLinesByIndex) {
    EXPECT_EQ(TrptAcaRegister::SubtitleOf("IX_NAME", true), "Sorted by Responsible Individual");
    EXPECT_EQ(TrptAcaRegister::SubtitleOf("IX_NAME", false), "Sorted by Employee");
    EXPECT_EQ(TrptAcaRegister::SubtitleOf("IX_CONTROL", false), "Sorted by Control Number (FILE)");
    EXPECT_EQ(TrptAcaRegister::SubtitleOf("IX_GUID", false), "");
}

} // namespace
} // namespace forms::aca
