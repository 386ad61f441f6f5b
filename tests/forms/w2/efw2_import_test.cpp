// The EFW2 import's reader and its store of W-2s into a real return table:
// 512-character records across any line breaks; the employer match (tax
// year, EIN, agent EIN); the RW fields with and without "Include wages and
// withholding"; the RO record's tips tax split into box 12 A and B and its
// territory wages; the RS state lines, Massachusetts' PFML in box 14; a
// fifth box 12 amount and a third state dropped with a warning line each.
#include "tests/forms/w2/w2_returns_fixture.h"

#include "efile/efw2_record_reader.h"
#include "forms/w2/efw2_import.h"
#include "formkit/files/import_value_check.h"
#include "forms/w2/w2_description.h"
#include "platform/dataset/field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace forms::w2::testing {
namespace {

// A 512-character record of `type` with `fields` (1-based position, text)
// placed.
std::string Record(std::string_view type, const std::map<int, std::string>& fields) {
    std::string record(512, ' ');
    record.replace(0, type.size(), type);
    for (const auto& [at, text] : fields) record.replace(static_cast<std::size_t>(at - 1), text.size(), text);
    return record;
}
// An amount in ten-thousandths as dollars and cents.
std::string Dollars(int64_t scaled) {
    const int64_t cents = scaled / 100;
    std::string text = std::to_string(cents / 100) + ".";
    const int64_t rest = cents % 100;
    return text + (rest < 10 ? "0" : "") + std::to_string(rest);
}
// Cents zero-filled to 11.
std::string Cents(int64_t cents) {
    std::string digits = std::to_string(cents);
    return std::string(11 - digits.size(), '0') + digits;
}

std::string Employer(std::string_view year = "2024", std::string_view ein = "271234567",
                     std::string_view agent = " ") {
    return Record("RE", {{3, std::string(year)}, {7, std::string(agent)}, {8, std::string(ein)}});
}

TEST(Efw2RecordReaderTest, RecordsReadAlikeAcrossAnyLineBreaks) {
    const std::string a = Record("RA", {{3, "A"}});
    const std::string b = Record("RE", {{3, "B"}});
    const std::string c = Record("RF", {{3, "C"}});
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> records;
    };
    const std::vector<Case> cases = {
        {"CR LF after every record", a + "\r\n" + b + "\r\n" + c + "\r\n", {a, b, c}},
        {"no line breaks", a + b + c, {a, b, c}},
        {"breaks inside records and LF alone", a.substr(0, 100) + "\n" + a.substr(100) + b + "\r" +
                                                    c.substr(0, 511) + "\r\n" + c.substr(511),
         {a, b, c}},
        {"a shorter remainder is no record", a + "\r\n" + b.substr(0, 300), {a}},
        {"shorter than one record", a.substr(0, 511), {}},
    };
    for (const Case& c2 : cases) {
        SCOPED_TRACE(c2.name);
        EXPECT_EQ(efile::SplitEfw2Records(c2.bytes), c2.records);
        // In pieces of seven bytes.
        efile::Efw2RecordReader reader;
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < c2.bytes.size(); at += 7) {
            std::string_view piece = std::string_view(c2.bytes).substr(at, 7);
            while (reader.Fill(piece)) pieces.push_back(reader.Take());
        }
        EXPECT_EQ(pieces, c2.records);
    }
}

TEST(Efw2ImportMatchTest, TheEmployerIsMatchedByYearAndEinOrAgentEin) {
    const formkit::Efw2ImportFiler filer{"271234567", "991234567"};
    struct Case {
        const char* name;
        std::string record;
        bool matched;
    };
    const std::vector<Case> cases = {
        {"the current year", Employer("2024"), true},
        {"the prior year", Employer("2023"), true},
        {"an older year", Employer("2022"), false},
        {"another EIN", Employer("2024", "271234568"), false},
        {"an agent's record by the agent EIN", Employer("2024", "991234567", "1"), true},
        {"an agent's record with the employer's EIN", Employer("2024", "271234567", "1"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(formkit::IsEfw2FilerEmployer(c.record, filer), c.matched) << c.name;
    EXPECT_FALSE(formkit::IsEfw2FilerEmployer(Employer("2024", "", "1"), formkit::Efw2ImportFiler{"271234567", ""}));
}

class Efw2ImportStoreTest : public W2ReturnsTest {
protected:
    std::string WriteFile(const std::vector<std::string>& records, std::string_view lineEnd = "\r\n") {
        const std::string path = folder_.File("W2REPORT.TXT");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& record : records) out << record << lineEnd;
        return path;
    }
    int64_t Import(const std::string& file, bool amounts, std::string_view jurisdiction = "") {
        return formkit::StoreEfw2Returns(
            file, formkit::Efw2ImportInputs{.Returns = Returns(),
                                            .Form = forms::w2::kW2Description,
                                            .Filer = {"271234567", ""},
                                            .IncludeAmounts = amounts,
                                            .TaxJurisdiction = std::string(jurisdiction),
                                            .Warn = [this](std::string_view line) { warnings_.emplace_back(line); },
                                            .Posted = {}});
    }
    std::map<std::string, std::string> Row(const std::string& tin, const std::vector<std::string>& fields) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(kTableName);
        table.Open();
        std::map<std::string, std::string> row;
        for (table.First(); !table.Eof(); table.Next()) {
            if (table.FieldByName("TIN").AsString() != tin) continue;
            for (const std::string& field : fields) {
                const platform::TField& column = table.FieldByName(field);
                // Amounts in dollars and cents, flags as words.
                if (column.DataType() == platform::ftCurrency)
                    row[field] = Dollars(column.AsCurrency());
                else if (column.DataType() == platform::ftBoolean)
                    row[field] = column.AsBoolean() ? "True" : "False";
                else
                    row[field] = column.AsString();
            }
        }
        return row;
    }

    std::vector<std::string> warnings_;
};

// Jane's records: RW with every kind of field, RO with tips tax and GG, RS
// for CA and MA (with PFML).
std::vector<std::string> JaneRecords() {
    return {
        Record("RA", {}),
        Employer(),
        Record("RW", {{3, "412345678"}, {12, "JANE"}, {27, "Q"}, {42, "ROE"}, {62, "JR"}, {66, "SUITE 4"},
                      {88, "1 MAIN ST"}, {110, "SACRAMENTO"}, {132, "CA"}, {134, "95814"}, {139, "1234"},
                      {188, Cents(5000000)}, {199, Cents(500000)}, {210, Cents(5000000)}, {221, Cents(310000)},
                      {232, Cents(5000000)}, {243, Cents(72500)}, {287, Cents(100000)}, {474, Cents(2500)},
                      {488, "1"}, {490, "C-17"}}),
        Record("RO", {{12, Cents(1200)}, {23, Cents(7650)}, {122, Cents(4000)}}),
        Record("RS", {{3, "06"}, {274, "06"}, {276, Cents(5000000)}, {287, Cents(200000)}, {298, "SACTO"},
                      {308, "C"}, {309, Cents(100)}, {320, Cents(10)}}),
        Record("RS", {{3, "25"}, {274, "25"}, {276, Cents(1000)}, {287, Cents(50)}, {371, Cents(12345)}}),
        Record("RT", {}),
        Record("RU", {}),
        Record("RF", {}),
    };
}

TEST_F(Efw2ImportStoreTest, WithAmountsEveryRecordOfTheEmployerIsTaken) {
    const std::string file = WriteFile(JaneRecords());
    EXPECT_EQ(formkit::CountEfw2Returns(file, {"271234567", ""}), (formkit::Efw2ImportCounts{1, 1}));
    EXPECT_EQ(Import(file, true), 1);
    const std::map<std::string, std::string> expected = {
        {"FirstName", "JANE"},      {"MiddleInitial", "Q"},  {"LastName", "ROE"},        {"Suffix", "JR"},
        {"Street2", "SUITE 4"},     {"Street", "1 MAIN ST"}, {"City", "SACRAMENTO"},     {"State", "CA"},
        {"Zip", "95814"},           {"ZipExt", "1234"},      {"Control", "C-17"},        {"Wages", "50000.00"},
        {"Federal", "5000.00"},        {"SSTax", "3100.00"},       {"MDTax", "725.00"},           {"RetirementPlan", "True"},
        {"StatutoryEmployee", "False"},
        // Box 12: D and FF from RW, then A and B (76.50 split), GG from RO.
        {"B12Code1", "D"},          {"B12Amt1", "1000.00"},     {"B12Code2", "FF"},         {"B12Amt2", "25.00"},
        {"B12Code3", "A"},          {"B12Amt3", "62.00"},       {"B12Code4", "B"},          {"B12Amt4", "14.50"},
        {"AllTips", "12.00"},          {"State1", "CA"},        {"State1Wages", "50000.00"},   {"State1Tax", "2000.00"},
        {"Local1", "SACTO"},        {"Local1Type", "C"},     {"Local1Wages", "1.00"},       {"Local1Tax", "0.10"},
        {"State2", "MA"},           {"State2Wages", "10.00"},   {"State2Tax", "0.50"},       {"B14Line1", "MAPFML    123.45"},
    };
    std::vector<std::string> fields;
    for (const auto& [field, value] : expected) fields.push_back(field);
    EXPECT_EQ(Row("412345678", fields), expected);
    // GG had no free box 12 line.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("GG"), std::string::npos) << warnings_[0];
}

TEST_F(Efw2ImportStoreTest, WithoutAmountsOnlyNamesAndAddressesAreTaken) {
    EXPECT_EQ(Import(WriteFile(JaneRecords(), ""), false), 1);
    const std::map<std::string, std::string> expected = {
        {"FirstName", "JANE"}, {"LastName", "ROE"}, {"Street", "1 MAIN ST"}, {"Wages", "0.00"}, {"SSTax", "0.00"},
        {"B12Code1", ""},      {"State1", ""},      {"State2", ""},          {"B14Line1", ""}, {"RetirementPlan", "False"},
    };
    std::vector<std::string> fields;
    for (const auto& [field, value] : expected) fields.push_back(field);
    EXPECT_EQ(Row("412345678", fields), expected);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(Efw2ImportStoreTest, AnotherEmployerOrYearGivesNothingAndAThirdStateIsDropped) {
    // Another EIN's and a 2022 block: not counted, not imported.
    const std::string foreign = WriteFile({Employer("2022"), Record("RW", {{3, "412345670"}}),
                                           Employer("2024", "271234568"), Record("RW", {{3, "412345671"}})});
    EXPECT_EQ(formkit::CountEfw2Returns(foreign, {"271234567", ""}), (formkit::Efw2ImportCounts{0, 0}));
    EXPECT_EQ(Import(foreign, true), 0);
    // A third state, and an SSN of zeros that stays empty.
    const std::string states =
        WriteFile({Employer(), Record("RW", {{3, "000000000"}, {12, "ANN"}}), Record("RS", {{274, "06"}}),
                   Record("RS", {{274, "41"}}), Record("RS", {{274, "53"}, {276, Cents(100)}})});
    EXPECT_EQ(Import(states, true), 1);
    EXPECT_EQ(Row("", {"FirstName", "State1", "State2"}),
              (std::map<std::string, std::string>{{"FirstName", "ANN"}, {"State1", "CA"}, {"State2", "OR"}}));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("state WA"), std::string::npos) << warnings_[0];
}

// An SSN the W-2's box would not take when typed (a letter among its
// digits) stops the import at its record, naming the record, the box and
// what it takes; the W-2 of that record is not stored. A box 12 code of
// the file is always one the box lists.
TEST_F(Efw2ImportStoreTest, AValueTheBoxWouldNotTakeStopsTheImportAtItsRecord) {
    const std::string file = WriteFile({Employer(), Record("RW", {{3, "4123X5678"}, {12, "ANN"}, {287, Cents(100)}}),
                                        Record("RW", {{3, "412345678"}, {12, "BOB"}})});
    try {
        Import(file, true);
        ADD_FAILURE() << "the import went through";
    } catch (const formkit::EImportValueRefused& refused) {
        EXPECT_EQ(refused.Message(), "Record 2: box \"a Employee's social security number\" takes at most 9 digits, "
                                     "not \"4123X5678\"; nothing was imported");
    }
    EXPECT_EQ(Row("4123X5678", {"FirstName"}), (std::map<std::string, std::string>{}));
    EXPECT_EQ(Row("412345678", {"FirstName"}), (std::map<std::string, std::string>{}));
    EXPECT_EQ(Returns().State(), platform::dsBrowse);
}

// A territory employer's wages and tax come from the RO record.
TEST_F(Efw2ImportStoreTest, TerritoryWagesComeFromTheOptionalRecord) {
    const std::string file = WriteFile({Employer(), Record("RW", {{3, "412345678"}, {188, Cents(100)}}),
                                        Record("RO", {{319, Cents(300000)}, {330, Cents(30000)},
                                                      {363, Cents(200000)}, {374, Cents(20000)}})});
    EXPECT_EQ(Import(file, true, "P"), 1);
    EXPECT_EQ(Row("412345678", {"Wages", "Federal"}),
              (std::map<std::string, std::string>{{"Wages", "3000.00"}, {"Federal", "300.00"}}));
}

} // namespace
} // namespace forms::w2::testing
