// The Pennsylvania REV-1667 upload line against lines worked out by hand
// (domestic and foreign clients, with and without a PA account id, quoting,
// rounding, MISC and NEC added and 1099-R apart), the TIN refusal, the
// balance rule at its edges, and the file written whole or not at all.
#include "efile/rev1667_upload_line.h"

#include "platform/files/file_errors.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace efile::rev1667_upload_line_test {
namespace {

using platform::Currency;

Currency Cents(int64_t cents) { return Currency::FromCents(cents); }

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Rev1667Client DomesticClient() {
    Rev1667Client client;
    client.Id = "PA1";
    client.TIN = "231234567";
    client.TINType = "EIN";
    client.TaxYear = "2024";
    client.Name1 = "Keystone Tools, Inc";
    client.Street1 = "12 Main St";
    client.City = "Harrisburg";
    client.State = "PA";
    client.Zip = "17101";
    client.ZipExt = "1234";
    return client;
}

Rev1667Figures DomesticFigures() {
    Rev1667Figures figures;
    figures.W2 = {3, 1, Cents(1000000), Cents(30700)};
    figures.T9R = {1, 0, Cents(50000), Cents(1535)};
    figures.T9M = {2, 1, Cents(25050), Cents(0)};
    figures.T9N = {4, 2, Cents(100000), Cents(3070)};
    figures.QC = {Cents(500000), Cents(675050), Cents(0), Cents(0)};
    figures.QT = {Cents(20000), Cents(15305), Cents(0), Cents(0)};
    return figures;
}

TEST(Rev1667UploadLine, LinesWorkedOutByHand) {
    struct Case {
        const char* what;
        Rev1667Client client;
        std::string accountId;
        Rev1667Figures figures;
        std::string line;
    };
    Rev1667Client ssnClient = DomesticClient();
    ssnClient.TIN = "123456789";
    ssnClient.TINType = "SSN";
    Rev1667Figures amended;
    amended.Amended = true;

    Rev1667Client foreign;
    foreign.Id = "CA1";
    foreign.TIN = "987654321";
    foreign.TINType = "EIN";
    foreign.TaxYear = "2024";
    foreign.Name1 = "Maple \"North\" Ltd";
    foreign.Street1 = "1 King St W";
    foreign.Street2 = "Suite 5";
    foreign.Street3 = "Toronto";
    foreign.City = "ignored";
    foreign.Foreign = true;
    foreign.ForeignState = "ON";
    foreign.PostalCode = "M5H1A1";
    foreign.CountryCode = "CA";
    Rev1667Figures negative;
    negative.W2 = {1, 0, Cents(-1200), Currency::FromScaled(50)};
    negative.QC[0] = Cents(-1200);
    negative.QT[0] = Currency::FromScaled(49);

    const Case cases[] = {
        {"domestic, no account id: name and address, an empty Street2 between "
         "two commas",
         DomesticClient(), "", DomesticFigures(),
         "231234567,001,,2024,3,1,1,0,6,3,11750.50,353.05,5000.00,6750.50,0.00,0."
         "00,200.00,153.05,0.00,0.00,"
         "\"Keystone Tools, Inc\",\"12 Main St\",,,Harrisburg,PA,17101,,O"},
        {"a PA account id: eight empty address fields; SSN; amended", ssnClient, "12345678", amended,
         "123456789,002,12345678,2024,0,0,0,0,0,0,0.00,0.00,0.00,0.00,0.00,0.00,"
         "0.00,0.00,0.00,0.00,,,,,,,,,A"},
        {"a blank account id still writes the address", DomesticClient(), "  ", Rev1667Figures{},
         "231234567,001,\"  "
         "\",2024,0,0,0,0,0,0,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
         "\"Keystone Tools, Inc\",\"12 Main St\",,,Harrisburg,PA,17101,,O"},
        {"foreign: street 3, empty, province, postal code, country; quotes "
         "doubled; rounding",
         foreign, "", negative,
         "987654321,001,,2024,1,0,0,0,0,0,-12.00,0.01,-12.00,0.00,0.00,0.00,0.00,"
         "0.00,0.00,0.00,"
         "\"Maple \"\"North\"\" Ltd\",\"1 King St W\",\"Suite "
         "5\",Toronto,,ON,M5H1A1,CA,O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Rev1667UploadLine(c.client, c.accountId, c.figures), c.line);
        EXPECT_EQ(Rev1667UploadFields(c.client, c.accountId, c.figures).size(), 29U);
    }
}

TEST(Rev1667UploadLine, OnlyEinAndSsnClientsGetALine) {
    for (const char* type : {"N/A", "", "ITIN", "EIN "}) {
        SCOPED_TRACE(type);
        Rev1667Client client = DomesticClient();
        client.TINType = type;
        try {
            (void)Rev1667UploadLine(client, "", DomesticFigures());
            ADD_FAILURE() << "no refusal";
        } catch (const ERev1667Refusal& refusal) {
            EXPECT_EQ(refusal.Message(), "Taxpayer ID (TIN) for client \"PA1\" is not valid");
        }
        EXPECT_EQ(Rev1667TinTypeCode(type), "");
    }
    EXPECT_EQ(Rev1667TinTypeCode("EIN"), "001");
    EXPECT_EQ(Rev1667TinTypeCode("SSN"), "002");
}

TEST(Rev1667UploadLine, AmountsHaveTwoDecimalsRoundedHalfAwayFromZero) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0.00"},
        {12345000, "1234.50"},
        {-120000, "-12.00"},
        {49, "0.00"},
        {-49, "0.00"},
        {50, "0.01"},
        {-50, "-0.01"},
        {12345678912, "1234567.89"},
        {9999999999900, "999999999.99"},
        {10000, "1.00"},
    };
    for (const auto& [scaled, text] : cases) EXPECT_EQ(Rev1667Amount(Currency::FromScaled(scaled)), text) << scaled;
}

TEST(Rev1667Balance, QuartersAgainstTheFormsWithinHalfACent) {
    struct Case {
        int64_t fourthQuarterScaled;
        bool balances;
    };
    // Forms: 10,000.00; quarters 1,000.00, 2,000.00, 3,000.00 and the fourth.
    const Case cases[] = {
        {40000000, true}, {40000100, false}, {40000050, true}, {40000051, false},
        {39999950, true}, {39999949, false}, {0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fourthQuarterScaled);
        Rev1667Figures figures;
        figures.W2.C = Cents(1000000);
        figures.QC = {Cents(100000), Cents(200000), Cents(300000), Currency::FromScaled(c.fourthQuarterScaled)};
        EXPECT_EQ(Rev1667BalanceOf(figures).Compensation, c.balances);
        EXPECT_TRUE(Rev1667BalanceOf(figures).Tax);
        EXPECT_EQ(Rev1667BalanceOf(figures).Balanced(), c.balances);

        // The same figures as tax withheld, spread over the four forms.
        Rev1667Figures tax;
        tax.W2.T = Cents(250000);
        tax.T9R.T = Cents(250000);
        tax.T9M.T = Cents(250000);
        tax.T9N.T = Cents(250000);
        tax.QT = figures.QC;
        EXPECT_TRUE(Rev1667BalanceOf(tax).Compensation);
        EXPECT_EQ(Rev1667BalanceOf(tax).Tax, c.balances);
    }
}

TEST(Rev1667UploadFile, NamedAfterTheClientAndWrittenWholeOrNotAtAll) {
    platform::testing::TempDir folder;
    const std::string path = Rev1667UploadFileName(folder.Path().string(), "PA1");
    EXPECT_EQ(path, folder.File("REV-1667_PA1.csv"));

    { std::ofstream(path, std::ios::binary) << "an earlier, longer file\r\nwith two lines\r\n"; }
    WriteRev1667UploadFile(path, "231234567,001,,2024");
    EXPECT_EQ(ReadBytes(path), "231234567,001,,2024\r\n");
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    const std::string nowhere = Rev1667UploadFileName(folder.File("missing"), "PA1");
    EXPECT_THROW(WriteRev1667UploadFile(nowhere, "x"), platform::EInOutError);
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
}

} // namespace
} // namespace efile::rev1667_upload_line_test
