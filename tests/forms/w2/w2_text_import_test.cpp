// The W-2 and W-2c text imports: the layouts' checks as a table of lines
// against what the checking pass says (column counts, the SSN, the
// reporting year, an amount that is no number), and the store into real
// return tables: the W-2 rollup (amounts added, box 12 codes into their
// slots, box 14, states and localities), a line in conflict with its W-2
// kept out with its log lines and the file of rejected lines, the further
// keys (control number, name); the W-2c's equal pairs cleared (the social
// security and Medicare pairs kept for an employer of kind Q) and its flags
// set by any text.
#include "tests/forms/w2/w2_returns_fixture.h"

#include "datamodel/bad_import_errors.h"
#include "datamodel/text_routines.h"
#include "formkit/description/form_hooks.h"
#include "formkit/files/text_import_layout_check.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_step.h"
#include "forms/w2/w2_description.h"
#include "forms/w2/w2c_description.h"
#include "platform/dataset/field.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace forms::w2::testing {
namespace w2_text_import_test {
namespace {

using Texts = std::vector<std::string>;
using Columns = std::vector<std::pair<std::size_t, std::string>>;

// A line of `form`'s layout: every amount "0", the 1-based `columns`
// holding their texts.
Texts Line(const formkit::FormDescription& form, const Columns& columns = {}) {
    Texts fields(form.files.textImport->columns.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (form.files.textImport->columns[i].kind == formkit::TextImportKind::Amount) fields[i] = "0";
    for (const auto& [column, text] : columns) fields[column - 1] = text;
    return fields;
}

// A W-2 line of Jane Doe (SSN 412345678) for client C001.
Texts W2Line(const Columns& columns = {}) {
    Columns all = {{1, "A1"}, {2, "JANE"}, {4, "DOE"}, {7, "1 MAIN ST"}, {9, "SACRAMENTO"},
                   {10, "CA"}, {11, "95814"}, {19, "412345678"}, {65, "C001"}};
    all.insert(all.end(), columns.begin(), columns.end());
    return Line(kW2Description, all);
}

// A W-2c line for 2023 with the employee's SSN.
Texts W2cLine(const Columns& columns = {}) {
    Columns all = {{1, "2023"}, {2, "JANE"}, {6, "DOE"}, {9, "1 MAIN ST"}, {19, "412345678"}};
    all.insert(all.end(), columns.begin(), columns.end());
    return Line(kW2cDescription, all);
}

// What the check of a line numbered `number` says: empty when it passes,
// "no import file" for a refused first line.
std::string Refusal(const formkit::FormDescription& form, const Texts& line, uint32_t number = 2) {
    try {
        formkit::CheckTextImportLine(*form.files.textImport, line, number, {.TaxYear = 2024});
    } catch (const datamodel::EBadImportFile&) {
        return "no import file";
    } catch (const datamodel::EBadImportData& bad) {
        return bad.Message();
    }
    return {};
}

// The line as a file holds it: quoted where a comma needs it.
std::string Csv(const Texts& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += fields[i].find(',') != std::string::npos ? "\"" + fields[i] + "\"" : fields[i];
    }
    return line;
}

TEST(W2TextImportLayoutTest, BothLayoutsHaveTheirWidthAndNoFault) {
    ASSERT_NE(kW2Description.files.textImport, nullptr);
    ASSERT_NE(kW2cDescription.files.textImport, nullptr);
    EXPECT_EQ(kW2Description.files.textImport->columns.size(), 65U);
    EXPECT_EQ(kW2cDescription.files.textImport->columns.size(), 100U);
    EXPECT_EQ(formkit::TextImportLayoutFaults(*kW2Description.files.textImport), std::vector<std::string>{});
    EXPECT_EQ(formkit::TextImportLayoutFaults(*kW2cDescription.files.textImport), std::vector<std::string>{});
}

TEST(W2TextImportLayoutTest, TheCheckingPassRefusesEachBadLineWithItsText) {
    Texts w2Short = W2Line();
    w2Short.pop_back();
    Texts w2Long = W2Line();
    w2Long.emplace_back("");
    Texts w2cShort = W2cLine();
    w2cShort.pop_back();
    Texts w2cLong = W2cLine();
    w2cLong.emplace_back("");
    struct Case {
        const char* name;
        const formkit::FormDescription& form;
        Texts line;
        uint32_t number;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"W-2 as typed", kW2Description, W2Line(), 2, ""},
        {"W-2 64 columns on line 1", kW2Description, w2Short, 1, "no import file"},
        {"W-2 66 columns on line 5", kW2Description, w2Long, 5, "Bad schema"},
        {"W-2 SSN with dashes and blanks", kW2Description, W2Line({{19, "412-34 5678"}}), 2, ""},
        {"W-2 SSN of eight digits", kW2Description, W2Line({{19, "1234 5678"}}), 2, ""},
        {"W-2 without SSN", kW2Description, W2Line({{19, ""}}), 2, ""},
        {"W-2 SSN with a letter", kW2Description, W2Line({{19, "41234567X"}}), 2,
         "Invalid Social Security # 41234567X"},
        {"W-2 SSN of ten digits", kW2Description, W2Line({{19, "4123456789"}}), 2,
         "Invalid Social Security # 4123456789"},
        {"W-2 wages 12.3.4", kW2Description, W2Line({{20, "12.3.4"}}), 3,
         "'12.3.4' is not a valid floating point value"},
        {"W-2 empty wages", kW2Description, W2Line({{20, ""}}), 3, "'' is not a valid floating point value"},
        {"W-2 box 12 amount no number", kW2Description, W2Line({{31, "D"}, {32, "1O0"}}), 3,
         "'1O0' is not a valid floating point value"},
        {"W-2 state tax no number", kW2Description, W2Line({{46, "CA"}, {48, "x"}}), 3,
         "'x' is not a valid floating point value"},
        {"W-2 wages beyond the range", kW2Description, W2Line({{20, "1e20"}}), 3,
         "The amount 1e20 of line 3, column 20 is beyond the range of an amount"},
        {"W-2 box 12 amount below the range", kW2Description, W2Line({{31, "D"}, {32, "-922337203685478"}}), 4,
         "The amount -922337203685478 of line 4, column 32 is beyond the range of an amount"},
        {"W-2c as typed", kW2cDescription, W2cLine(), 2, ""},
        {"W-2c 99 columns on line 1", kW2cDescription, w2cShort, 1, "no import file"},
        {"W-2c 101 columns on line 3", kW2cDescription, w2cLong, 3, "Bad schema"},
        {"W-2c year 24", kW2cDescription, W2cLine({{1, "24"}}), 2, "Invalid reporting year 24"},
        {"W-2c year 1989", kW2cDescription, W2cLine({{1, "1989"}}), 2,
         "Reporting years prior to 1990 are not supported"},
        {"W-2c year 1990", kW2cDescription, W2cLine({{1, "1990"}}), 2, ""},
        {"W-2c year 2025", kW2cDescription, W2cLine({{1, "2025"}}), 2,
         "Reporting years exceeding 2024 are not supported"},
        {"W-2c year 20X4", kW2cDescription, W2cLine({{1, "20X4"}}), 2, "'20X4' is not a valid integer value"},
        {"W-2c SSN of ten digits", kW2cDescription, W2cLine({{19, "1234567890"}}), 2,
         "Invalid Social Security # 1234567890"},
        {"W-2c empty amount", kW2cDescription, W2cLine({{64, ""}}), 2, "'' is not a valid floating point value"},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.form, c.line, c.number), c.refusal) << c.name;
}

TEST(W2TextImportLayoutTest, TheRejectedLinesFileIsKnownByItsNameInAnyCase) {
    EXPECT_TRUE(formkit::IsRejectedLinesFile("~APPEND~.TXT"));
    EXPECT_TRUE(formkit::IsRejectedLinesFile("/imports/~append~.txt"));
    EXPECT_TRUE(formkit::IsRejectedLinesFile("C:\\imports\\~Append~.Txt"));
    EXPECT_FALSE(formkit::IsRejectedLinesFile("/imports/W2.TXT"));
    EXPECT_FALSE(formkit::IsRejectedLinesFile("~APPEND~.TXT.BAK"));
}

// The client row the merge reads: its state and kind of employer.
class ClientRow final : public formkit::RecordView {
public:
    explicit ClientRow(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}
    std::string Text(std::string_view field) const override {
        const auto found = texts_.find(std::string(field));
        return found == texts_.end() ? std::string() : found->second;
    }
    bool Flag(std::string_view /*field*/) const override { return false; }
    int64_t Amount(std::string_view /*field*/) const override { return 0; }

private:
    std::map<std::string, std::string> texts_;
};

constexpr int64_t kDollar = 10000;

class W2TextImportStoreTest : public W2ReturnsTest {
protected:
    std::string WriteFile(const std::vector<Texts>& lines, const std::string& name = "W2.TXT") {
        const std::string path = folder_.File(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const Texts& line : lines) out << Csv(line) << "\r\n";
        return path;
    }
    formkit::TextImportCounts Import(const std::vector<Texts>& lines, bool rollup = true) {
        return formkit::StoreTextImport(
            WriteFile(lines), formkit::TextImportStepInputs{
                                  .Returns = Returns(),
                                  .Form = kW2Description,
                                  .FormName = "W-2",
                                  .ClientId = "C001",
                                  .TaxYear = 2024,
                                  .Rollup = rollup,
                                  .Client = &client_,
                                  .Rejected = [this](const std::string& line, const std::vector<std::string>& log) {
                                      rejected_.push_back(line);
                                      log_.insert(log_.end(), log.begin(), log.end());
                                  }});
    }
    // The stored W-2s, each as its `fields` by name (amounts in
    // ten-thousandths, flags as "1"/"0").
    std::vector<std::map<std::string, std::string>> Stored(const std::vector<std::string>& fields) {
        std::vector<std::map<std::string, std::string>> rows;
        Returns().SetIndexName("IX_DEFAULT");
        for (Returns().First(); !Returns().Eof(); Returns().Next()) {
            std::map<std::string, std::string> row;
            for (const std::string& name : fields) {
                const platform::TField& field = Returns().FieldByName(name);
                if (field.DataType() == platform::ftCurrency)
                    row[name] = std::to_string(field.AsCurrency());
                else if (field.DataType() == platform::ftBoolean)
                    row[name] = field.AsBoolean() ? "1" : "0";
                else
                    row[name] = field.AsString();
            }
            rows.push_back(row);
        }
        return rows;
    }

    ClientRow client_{{{"State", "CA"}, {"W2TypeOfEmployer", "R"}}};
    std::vector<std::string> rejected_;
    std::vector<std::string> log_;
};

TEST_F(W2TextImportStoreTest, ANewW2TakesTheLineAndItsStartValues) {
    const formkit::TextImportCounts counts = Import({W2Line({{3, "Q"}, {12, "1234"}, {14, ""}, {15, "ONT"},
                                                            {19, "1234 5678"}, {20, "1000.00"}, {21, "100"},
                                                            {31, "D"}, {32, "50"}, {33, "E"}, {34, "0"},
                                                            {39, "X"}, {42, "UNION 20.00"}, {46, "CAL"},
                                                            {47, "1000"}, {48, "40"}, {49, "900"}, {50, "9"},
                                                            {51, "SACRAMENTOCITY"}, {52, ""}, {60, "ENT1"},
                                                            {61, "X"}, {63, "E17"}, {64, "jane@example.com"}})},
                                                    false);
    EXPECT_EQ(counts.Inserted, 1);
    const auto rows = Stored({"Control", "FirstName", "MiddleInitial", "LastName", "TINType", "TIN", "ZipExt",
                              "Foreign", "ForeignState", "Wages", "Federal", "B12Code1", "B12Amt1", "B12Code2",
                              "StatutoryEmployee", "B14Line1", "State1", "State1Wages", "State1Tax", "Local1",
                              "Local1Type", "Local1Wages", "Local1Tax", "State2", "PaymentEntity", "NSF",
                              "EmployeeId", "Email", "Mag", "Summary"});
    ASSERT_EQ(rows.size(), 1U);
    const std::map<std::string, std::string> expected = {
        {"Control", "A1"}, {"FirstName", "JANE"}, {"MiddleInitial", "Q"}, {"LastName", "DOE"}, {"TINType", "SSN"},
        {"TIN", "012345678"}, {"ZipExt", "1234"}, {"Foreign", "0"}, {"ForeignState", ""},
        {"Wages", std::to_string(1000 * kDollar)}, {"Federal", std::to_string(100 * kDollar)}, {"B12Code1", "D"},
        {"B12Amt1", std::to_string(50 * kDollar)}, {"B12Code2", ""}, {"StatutoryEmployee", "1"},
        {"B14Line1", "UNION 20.00"}, {"State1", "CA"}, {"State1Wages", std::to_string(1000 * kDollar)},
        {"State1Tax", std::to_string(40 * kDollar)}, {"Local1", "SACRAME"}, {"Local1Type", "D"},
        {"Local1Wages", std::to_string(900 * kDollar)}, {"Local1Tax", std::to_string(9 * kDollar)},
        {"State2", ""}, {"PaymentEntity", "ENT1"}, {"NSF", "1"}, {"EmployeeId", "E17"},
        {"Email", "jane@example.com"}, {"Mag", "1"}, {"Summary", "1"}};
    EXPECT_EQ(rows[0], expected);
}

TEST_F(W2TextImportStoreTest, LinesOfOneEmployeeRollUpIntoOneW2) {
    const formkit::TextImportCounts counts =
        Import({W2Line({{20, "1000.00"}, {31, "D"}, {32, "10"}, {46, "CA"}, {47, "1000"}, {42, "DE 1.00"}}),
                W2Line({{20, "500.25"}, {31, "E"}, {32, "5"}, {33, "D"}, {34, "2.5"}, {46, "CA"}, {47, "500.25"},
                        {42, "DE 1.00"}, {43, "SDI 3.00"}, {63, "E2"}, {64, ""}, {40, "X"}})});
    EXPECT_EQ(counts.Inserted, 1);
    EXPECT_EQ(counts.RolledUp, 1);
    const auto rows = Stored({"Wages", "B12Code1", "B12Amt1", "B12Code2", "B12Amt2", "B14Line1", "B14Line2",
                              "State1Wages", "RetirementPlan", "EmployeeId", "Email"});
    ASSERT_EQ(rows.size(), 1U);
    const std::map<std::string, std::string> expected = {
        {"Wages", "15002500"}, {"B12Code1", "D"}, {"B12Amt1", "125000"}, {"B12Code2", "E"},
        {"B12Amt2", "50000"}, {"B14Line1", "DE 1.00"}, {"B14Line2", "SDI 3.00"}, {"State1Wages", "15002500"},
        {"RetirementPlan", "1"}, {"EmployeeId", "E2"}, {"Email", ""}};
    EXPECT_EQ(rows[0], expected);
    EXPECT_TRUE(rejected_.empty());
}

TEST_F(W2TextImportStoreTest, ALineInConflictWithItsW2IsKeptOutAndLogged) {
    struct Case {
        const char* name;
        Texts second;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"a fifth box 12 code",
         W2Line({{20, "7"}, {31, "E"}, {32, "1"}}),
         {"FAILED TO IMPORT RECORD #2: JANE DOE, SSN 412345678", "Box 12 Code: E"}},
        {"a third state",
         W2Line({{20, "7"}, {46, "NY"}, {47, "7"}}),
         {"FAILED TO IMPORT RECORD #2: JANE DOE, SSN 412345678", "State ID: NY"}},
        {"a fifth box 14 line",
         W2Line({{20, "7"}, {42, "FIFTH"}}),
         {"FAILED TO IMPORT RECORD #2: JANE DOE, SSN 412345678", "Other Information: FIFTH"}},
        {"a third locality",
         W2Line({{20, "7"}, {46, "CA"}, {49, "7"}, {51, "OTHER"}}),
         {"FAILED TO IMPORT RECORD #2: JANE DOE, SSN 412345678", "Locality (Type): OTHER (D) for state CA"}},
    };
    // The first line fills four box 12 codes, four box 14 lines, two states
    // and two localities.
    const Texts full = W2Line({{20, "1000"}, {31, "A"}, {32, "1"}, {33, "B"}, {34, "1"}, {35, "C"}, {36, "1"},
                               {37, "D"}, {38, "1"}, {42, "L1"}, {43, "L2"}, {44, "L3"}, {45, "L4"}, {46, "CA"},
                               {47, "1"}, {51, "SAC"}, {53, "OR"}, {54, "1"}, {58, "PDX"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Returns().Close();
        Returns().EmptyTable();
        Returns().Open();
        rejected_.clear();
        log_.clear();
        const formkit::TextImportCounts counts = Import({full, c.second});
        EXPECT_EQ(counts.Rejected, 1);
        EXPECT_EQ(rejected_, std::vector<std::string>{Csv(c.second)});
        EXPECT_EQ(log_, c.log);
        // Nothing of the line stays on the W-2.
        const auto rows = Stored({"Wages", "B12Amt1"});
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0].at("Wages"), std::to_string(1000 * kDollar));
    }
}

TEST_F(W2TextImportStoreTest, LinesWithoutSsnMeetTheirW2ByControlNumberThenByName) {
    const formkit::TextImportCounts counts = Import({
        W2Line({{19, ""}, {1, "C9"}, {20, "1"}}),
        W2Line({{19, ""}, {1, "C9"}, {20, "2"}, {2, "OTHER"}}),
        W2Line({{19, ""}, {1, ""}, {2, "JOHN"}, {4, "ROE"}, {20, "4"}}),
        W2Line({{19, ""}, {1, ""}, {2, "JOHN"}, {4, "ROE"}, {20, "8"}}),
        // The full name alone: parsed.
        W2Line({{19, ""}, {1, ""}, {2, ""}, {4, ""}, {6, "MARY K SMITH"}, {20, "16"}}),
    });
    EXPECT_EQ(counts.Inserted, 3);
    EXPECT_EQ(counts.RolledUp, 2);
    const auto rows = Stored({"Control", "FirstName", "MiddleInitial", "LastName", "Wages"});
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].at("Wages"), std::to_string(3 * kDollar));
    EXPECT_EQ(rows[1].at("LastName"), "ROE");
    EXPECT_EQ(rows[1].at("Wages"), std::to_string(12 * kDollar));
    EXPECT_EQ(rows[2].at("FirstName"), "MARY");
    EXPECT_EQ(rows[2].at("MiddleInitial"), "K");
    EXPECT_EQ(rows[2].at("LastName"), "SMITH");
}

TEST_F(W2TextImportStoreTest, ARolledUpLineReplacesTheAddressAndCleansTheStreets) {
    Import({W2Line({{14, "X"}, {15, "ONTARIO"}, {17, "CA"}}),
            W2Line({{7, "#"}, {8, "PO BOX 9"}, {9, "DAVIS"}, {11, ""}})});
    const auto rows = Stored({"Street", "Street2", "City", "Zip", "Foreign", "ForeignState", "CountryCode"});
    ASSERT_EQ(rows.size(), 1U);
    const std::map<std::string, std::string> expected = {{"Street", "PO BOX 9"}, {"Street2", ""}, {"City", "DAVIS"},
                                                         {"Zip", "95814"},       {"Foreign", "0"}, {"ForeignState", ""},
                                                         {"CountryCode", ""}};
    EXPECT_EQ(rows[0], expected);
}

TEST_F(W2TextImportStoreTest, TheRejectedLinesFileIsWrittenBesideTheImportAndRemovedWhenNoneAre) {
    const std::string import = folder_.File("W2.TXT");
    const std::string path = formkit::WriteRejectedLines(import, {"a,b", "c"});
    EXPECT_EQ(path, folder_.File("~APPEND~.TXT"));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "a,b\r\nc\r\n");
    formkit::WriteRejectedLines(import, {});
    EXPECT_FALSE(std::filesystem::exists(path));
}

class W2cTextImportStoreTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateTW2CTable(datamodel::kCurrentYearDatabaseName, "C001");
        returns_ = &Table("TW2CC001");
        returns_->Open();
    }
    formkit::TextImportCounts Import(const std::vector<Texts>& lines, const std::string& kind) {
        const std::string path = folder_.File("W2C.TXT");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const Texts& line : lines) out << Csv(line) << "\r\n";
        out.close();
        const ClientRow client({{"W2TypeOfEmployer", kind}});
        return formkit::StoreTextImport(path, formkit::TextImportStepInputs{.Returns = *returns_,
                                                                            .Form = kW2cDescription,
                                                                            .FormName = "W-2C",
                                                                            .ClientId = "C001",
                                                                            .TaxYear = 2024,
                                                                            .Client = &client});
    }
    int64_t Amount(const char* field) const { return returns_->FieldByName(field).AsCurrency(); }
    zod::TZODTable* returns_ = nullptr;
};

TEST_F(W2cTextImportStoreTest, EqualPairsAreClearedAndTheFicaPairsKeptForKindQ) {
    const Texts line = W2cLine({{15, "N"}, {19, "1234 5678"}, {20, "987654321"}, {21, "x"}, {24, "1000"},
                                {64, "1000"}, {25, "100"}, {65, "120"}, {26, "500"}, {66, "500"}, {27, "31"},
                                {67, "31"}, {31, "7"}, {71, "7"}, {35, "D"}, {36, "5"}, {75, "D"}, {76, "5"},
                                {47, "CA"}, {51, "SAC"}, {52, "9"}, {53, "1"}});
    for (const std::string kind : {"R", "Q"}) {
        SCOPED_TRACE(kind);
        returns_->Close();
        returns_->EmptyTable();
        returns_->Open();
        EXPECT_EQ(Import({line}, kind).Inserted, 1);
        returns_->First();
        const bool keeps = kind == "Q";
        EXPECT_EQ(Amount("PWages"), 0);
        EXPECT_EQ(Amount("CWages"), 0);
        EXPECT_EQ(Amount("PFederal"), 100 * kDollar);
        EXPECT_EQ(Amount("CFederal"), 120 * kDollar);
        EXPECT_EQ(Amount("PSSWages"), keeps ? 500 * kDollar : 0);
        EXPECT_EQ(Amount("CSSTax"), keeps ? 31 * kDollar : 0);
        EXPECT_EQ(Amount("PAllTips"), 0);
        // A cleared pair is no correction: its correct amount is empty.
        EXPECT_TRUE(returns_->FieldByName("CWages").IsNull());
        EXPECT_TRUE(returns_->FieldByName("CAllTips").IsNull());
        EXPECT_EQ(returns_->FieldByName("CSSWages").IsNull(), !keeps);
        EXPECT_FALSE(returns_->FieldByName("CFederal").IsNull());
        // Box 12 and the state lines as read.
        EXPECT_EQ(Amount("PB12Amt1"), 5 * kDollar);
        EXPECT_EQ(Amount("CB12Amt1"), 5 * kDollar);
        EXPECT_EQ(returns_->FieldByName("PLocal1").AsString(), "SAC");
        EXPECT_EQ(Amount("PLocal1Wages"), 9 * kDollar);
        EXPECT_EQ(Amount("PLocal1Tax"), 1 * kDollar);
        EXPECT_EQ(returns_->FieldByName("Year").AsInteger(), 2023);
        EXPECT_EQ(returns_->FieldByName("SSN").AsString(), "012345678");
        EXPECT_EQ(returns_->FieldByName("IncorrectSSN").AsString(), "987654321");
        EXPECT_TRUE(returns_->FieldByName("Foreign").AsBoolean());
        EXPECT_TRUE(returns_->FieldByName("PSTA").AsBoolean());
        EXPECT_FALSE(returns_->FieldByName("PRET").AsBoolean());
        EXPECT_FALSE(returns_->FieldByName("Printed").AsBoolean());
        EXPECT_FALSE(returns_->FieldByName("Void").AsBoolean());
        EXPECT_TRUE(returns_->FieldByName("Mag").AsBoolean());
    }
}

} // namespace
} // namespace w2_text_import_test
} // namespace forms::w2::testing
