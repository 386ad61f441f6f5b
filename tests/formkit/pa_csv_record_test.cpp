// Tests of the Pennsylvania upload line and its file: a table of returns
// with the exact line each gives (the payee's name split by its comma,
// name cuts, the payer columns only without a PA account, a foreign payer,
// quoting, signs, TIN type codes, corrections), every line read back by
// the comma-text reader into its columns, the ".csv" name made from the
// state-only file name, and the file saved with CR LF that replaces an
// earlier one in one step, also when the disk fills up.
#include "formkit/efile/pa_csv_record.h"

#include "datamodel/comma_text.h"
#include "platform/files/file_errors.h"
#include "platform/text/ansi_case.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace formkit {
namespace {

using platform::Currency;

// The return of the issue that reported the line: a 1099-NEC paid to an
// individual, the payer with a PA account number as stored (with a dash).
PaCsvPayer PaIssuePayer() {
    PaCsvPayer payer;
    payer.Tin = "271234567";
    payer.TinType = "EIN";
    payer.PaAccount = "1234-5678";
    payer.TaxYear = "2024";
    payer.Name1 = "Acme Supply Inc";
    payer.Street1 = "100 Market St";
    payer.Street2 = "Suite 4";
    payer.City = "Harrisburg";
    payer.State = "PA";
    payer.Zip = "17101";
    return payer;
}

PaCsvPayee PaIssuePayee() {
    PaCsvPayee payee;
    payee.Tin = "412345678";
    payee.TinType = "SSN";
    payee.Account = "A-1";
    payee.Name1 = "JANE DOE";
    payee.Address = "1 MAIN ST "; // no apartment: the blank stays
    payee.City = "HARRISBURG";
    payee.State = "PA";
    payee.Zip = "17101";
    payee.Amounts[4] = Currency::FromCents(500000);
    payee.PaTax = Currency::FromCents(15350);
    payee.PaIncome = Currency::FromCents(500000);
    return payee;
}

struct PaLineCase {
    const char* name;
    std::function<void(PaCsvPayer&, PaCsvPayee&)> change;
    std::string line;
};

void PrintTo(const PaLineCase& c, std::ostream* out) { *out << c.name; }

const std::vector<PaLineCase>& PaLineCases() {
    static const std::vector<PaLineCase> cases = {
        {"IssueNec", [](PaCsvPayer&, PaCsvPayee&) {},
         "271234567,001,12345678,2024,412345678,002,A-1,DOE,JANE,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
        {"LowerCaseInputUpperCased",
         [](PaCsvPayer&, PaCsvPayee& e) {
             e.Account = "a-1";
             e.Name1 = "Jane Doe";
             e.Address = "1 Main St Apt 2";
             e.Address2 = "Rear Bldg";
             e.City = "Harrisburg";
             e.State = "pa";
         },
         "271234567,001,12345678,2024,412345678,002,A-1,DOE,JANE,,,\"1 MAIN ST APT 2\",\"REAR BLDG\",,HARRISBURG,PA,"
         "17101,US,0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
        {"CorrectedGEndsWithD", [](PaCsvPayer&, PaCsvPayee& e) { e.Corrected = "G"; },
         "271234567,001,12345678,2024,412345678,002,A-1,DOE,JANE,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,,D"},
        {"CorrectedCEndsWithA", [](PaCsvPayer&, PaCsvPayee& e) { e.Corrected = "C"; },
         "271234567,001,12345678,2024,412345678,002,A-1,DOE,JANE,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,,A"},
        // With a comma the name reads last, first, middle; without one
        // first, middle, last, so "DOE JANE" puts JANE in the last name.
        {"SsnWithCommaLastFirstMiddle", [](PaCsvPayer&, PaCsvPayee& e) { e.Name1 = "Doe, Jane Q"; },
         "271234567,001,12345678,2024,412345678,002,A-1,DOE,JANE,Q,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
        {"SsnWithoutCommaFirstMiddleLast", [](PaCsvPayer&, PaCsvPayee& e) { e.Name1 = "Jane Q Doe"; },
         "271234567,001,12345678,2024,412345678,002,A-1,DOE,JANE,Q,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
        {"SsnWithoutCommaLastNameFirst", [](PaCsvPayer&, PaCsvPayee& e) { e.Name1 = "DOE JANE"; },
         "271234567,001,12345678,2024,412345678,002,A-1,JANE,DOE,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
        {"SsnNamePartsCut",
         [](PaCsvPayer&, PaCsvPayee& e) {
             e.Name1 = "Wolfeschlegelsteinhausenbergerdorff, Maximilianalexanderjohn Bartholomewjonathanus";
         },
         "271234567,001,12345678,2024,412345678,002,A-1,WOLFESCHLEGELSTEINHAUSENBERGER,MAXIMILIANALEXANDERJ,"
         "BARTHOLOMEWJONATHANU,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
        {"EinNameCutAt30NotSplit",
         [](PaCsvPayer&, PaCsvPayee& e) {
             e.TinType = "EIN";
             e.Name1 = "Keystone Widgets, Gadgets And Sundries Company"; // 46 characters
         },
         "271234567,001,12345678,2024,412345678,001,A-1,\"KEYSTONE WIDGETS, GADGETS AND \",,,,\"1 MAIN ST \",,,"
         "HARRISBURG,PA,17101,US,0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
        {"NoPaAccountWritesPayerColumns", [](PaCsvPayer& p, PaCsvPayee&) { p.PaAccount.clear(); },
         "271234567,001,,2024,412345678,002,A-1,DOE,JANE,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,\"ACME SUPPLY INC\",\"100 MARKET ST\",\"SUITE 4\",,"
         "HARRISBURG,PA,17101,US"},
        {"BlankPaAccountIsNone", [](PaCsvPayer& p, PaCsvPayee&) { p.PaAccount = "  "; },
         "271234567,001,,2024,412345678,002,A-1,DOE,JANE,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,\"ACME SUPPLY INC\",\"100 MARKET ST\",\"SUITE 4\",,"
         "HARRISBURG,PA,17101,US"},
        {"ForeignPayerWithoutPaAccount",
         [](PaCsvPayer& p, PaCsvPayee& e) {
             p.PaAccount.clear();
             p.Foreign = true;
             p.Street3 = "Toronto";
             p.City = "Ignored";
             p.ForeignState = "ON";
             p.PostalCode = "M5V2T6";
             p.CountryCode = "CA";
             e.Corrected = "G";
         },
         "271234567,001,,2024,412345678,002,A-1,DOE,JANE,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,\"ACME SUPPLY INC\",\"100 MARKET ST\",\"SUITE 4\","
         "TORONTO,,ON,M5V2T6,CA,D"},
        {"ForeignPayerWithPaAccount",
         [](PaCsvPayer& p, PaCsvPayee&) {
             p.Foreign = true;
             p.Street3 = "Toronto";
             p.CountryCode = "CA";
         },
         "271234567,001,12345678,2024,412345678,002,A-1,DOE,JANE,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
        {"QuotesAndCommasEscaped",
         [](PaCsvPayer&, PaCsvPayee& e) {
             e.Account = "A\"1";
             e.Address = "1 MAIN ST, UNIT \"B\"";
             e.City = "KING,OF PRUSSIA";
         },
         "271234567,001,12345678,2024,412345678,002,\"A\"\"1\",DOE,JANE,,,\"1 MAIN ST, UNIT \"\"B\"\"\",,,"
         "\"KING,OF PRUSSIA\",PA,17101,US,0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
        {"MiscAmountsNegativeKeepsSign",
         [](PaCsvPayer&, PaCsvPayee& e) {
             e.Amounts = {Currency::FromCents(123450), Currency::FromCents(-1250), Currency::FromCents(1),
                          Currency::FromCents(123456789), Currency::FromCents(0), Currency::FromCents(99)};
             e.PaTax = Currency::FromCents(-5);
             e.PaIncome = Currency::FromScaled(-40); // -0.004: zero at two decimals, no sign
         },
         "271234567,001,12345678,2024,412345678,002,A-1,DOE,JANE,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "1234.50,-12.50,0.01,1234567.89,0.00,0.99,-0.05,0.00,,,,,,,,"},
        {"TinTypeCodes",
         [](PaCsvPayer& p, PaCsvPayee& e) {
             p.TinType = "SSN";
             e.TinType = "N/A";
         },
         "271234567,002,12345678,2024,412345678,000,A-1,\"JANE DOE\",,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
        {"UnknownTinTypeKeepsColumn",
         [](PaCsvPayer& p, PaCsvPayee& e) {
             p.TinType.clear();
             e.TinType = "ITIN";
         },
         "271234567,,12345678,2024,412345678,,A-1,\"JANE DOE\",,,,\"1 MAIN ST \",,,HARRISBURG,PA,17101,US,"
         "0.00,0.00,0.00,0.00,5000.00,0.00,153.50,5000.00,,,,,,,,"},
    };
    return cases;
}

class PaCsvLineTest : public ::testing::TestWithParam<PaLineCase> {};

TEST_P(PaCsvLineTest, GivesTheExactLine) {
    PaCsvPayer payer = PaIssuePayer();
    PaCsvPayee payee = PaIssuePayee();
    GetParam().change(payer, payee);
    EXPECT_EQ(PaCsvLine(payer, payee), GetParam().line);
}

// The line reads back, by the program's own comma-text reader, as the
// upper-cased columns: 34 of them, 35 for a corrected return.
TEST_P(PaCsvLineTest, ReadsBackAsItsColumns) {
    PaCsvPayer payer = PaIssuePayer();
    PaCsvPayee payee = PaIssuePayee();
    GetParam().change(payer, payee);
    const std::vector<std::string> columns = PaCsvColumns(payer, payee);
    EXPECT_EQ(columns.size(), payee.Corrected.empty() ? 34u : 35u);
    std::vector<std::string> upper;
    for (const std::string& column : columns) upper.push_back(platform::AnsiUpperCase(column));
    EXPECT_EQ(datamodel::SplitCommaText(PaCsvLine(payer, payee)), upper);
}

INSTANTIATE_TEST_SUITE_P(Returns, PaCsvLineTest, ::testing::ValuesIn(PaLineCases()),
                         [](const ::testing::TestParamInfo<PaLineCase>& info) { return info.param.name; });

TEST(PaCsvFileNameTest, ReplacesTheExtensionOfTheNameOnly) {
    const struct {
        const char* stateFile;
        const char* csvFile;
    } cases[] = {
        {"/out/RIRIDE_C0042_1099-NEC_PA.TXT", "/out/RIRIDE_C0042_1099-NEC_PA.csv"},
        {"/out/RIRIDE_C0042_1099-MISC_PA.txt", "/out/RIRIDE_C0042_1099-MISC_PA.csv"},
        {"/out.d/RIRIDE_C1_1099-NEC_PA", "/out.d/RIRIDE_C1_1099-NEC_PA.csv"},
        {"RIRIDE.V2.TXT", "RIRIDE.V2.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(PaCsvFileName(c.stateFile), c.csvFile) << c.stateFile;
}

class PaCsvFileTest : public ::testing::Test {
protected:
    platform::testing::TempDir folder_;
    const std::string file_ = folder_.File("RIRIDE_C0042_1099-NEC_PA.csv");
};

TEST_F(PaCsvFileTest, WritesEachLineWithCrLfReplacingAnEarlierFile) {
    qytest::WriteFileBytes(file_, "an earlier, longer file that must leave no tail behind\r\n");
    const std::vector<std::string> lines = {PaCsvLine(PaIssuePayer(), PaIssuePayee()), "SECOND"};
    SavePaCsvFile(file_, lines);
    EXPECT_EQ(qytest::ReadFileBytes(file_), lines[0] + "\r\nSECOND\r\n");
    EXPECT_EQ(qytest::FolderEntries(folder_.Path().string()),
              std::vector<std::string>{"RIRIDE_C0042_1099-NEC_PA.csv"});

    SavePaCsvFile(file_, {});
    EXPECT_EQ(qytest::ReadFileBytes(file_), "");
}

TEST_F(PaCsvFileTest, LongFileIsWrittenWhole) {
    std::vector<std::string> lines(1000, PaCsvLine(PaIssuePayer(), PaIssuePayee()));
    std::string expected;
    for (const std::string& line : lines) expected += line + "\r\n";
    SavePaCsvFile(file_, lines);
    EXPECT_EQ(qytest::ReadFileBytes(file_), expected);
}

TEST_F(PaCsvFileTest, FullDiskLeavesTheEarlierFileAsItWas) {
    const std::string earlier = "EARLIER RUN\r\n";
    qytest::WriteFileBytes(file_, earlier);
    const std::vector<std::string> lines(200, PaCsvLine(PaIssuePayer(), PaIssuePayee()));
    qytest::AbortsWithFileSizeLimit(4096, [&] { EXPECT_THROW(SavePaCsvFile(file_, lines), platform::EInOutError); });
    EXPECT_EQ(qytest::ReadFileBytes(file_), earlier);
    EXPECT_EQ(qytest::FolderEntries(folder_.Path().string()),
              std::vector<std::string>{"RIRIDE_C0042_1099-NEC_PA.csv"});
}

TEST_F(PaCsvFileTest, MissingFolderRaisesNamingTheFile) {
    const std::string missing = folder_.File("gone/RIRIDE_C0042_1099-NEC_PA.csv");
    try {
        SavePaCsvFile(missing, std::vector<std::string>{"LINE"});
        FAIL() << "no error for a missing folder";
    } catch (const platform::EInOutError& error) {
        EXPECT_NE(error.Message().find(folder_.File("gone/")), std::string::npos) << error.Message();
    }
}

} // namespace
} // namespace formkit
