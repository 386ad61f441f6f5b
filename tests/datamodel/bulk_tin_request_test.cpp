// The bulk TIN request file and the missing-TIN file: the lines of returns
// worked out by hand from the record layout of IRS Publication 2108A
// ("type;TIN;name;account" and the ";1" of a missing TIN), the duplicate and
// invalid-TIN rules as sequences of returns, the choice of tables, and whole
// runs over a real year database: the selection of each mode, a client's
// own tables and file name, a table that cannot be read, an empty run that
// leaves an older file alone, and the line limit.
#include "datamodel/bulk_tin_request.h"

#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace datamodel::bulk_tin_request_test {
namespace {

using datamodel::testing::YearDatabaseTest;

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- Lines of single returns and sequences of returns.

struct LineCase {
    const char* What;
    BulkTinFileMode Mode;
    std::vector<BulkTinReturn> Returns;
    std::string Expected; // the lines written, CR LF ended
    int32_t Skipped;
};

class BulkTinLinesTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(BulkTinLinesTest, WritesTheExpectedLines) {
    const LineCase& c = GetParam();
    BulkTinRequestLines lines(c.Mode);
    std::string out;
    for (const BulkTinReturn& row : c.Returns) lines.Add(row, "T00AACME01", out);
    EXPECT_EQ(out, c.Expected) << c.What;
    EXPECT_EQ(lines.Skipped(), c.Skipped) << c.What;
    EXPECT_EQ(lines.Written(), static_cast<int32_t>(std::count(out.begin(), out.end(), '\n'))) << c.What;
}

constexpr auto kRequest = BulkTinFileMode::Request;
constexpr auto kMissing = BulkTinFileMode::MissingTin;

INSTANTIATE_TEST_SUITE_P(
    Cases, BulkTinLinesTest,
    ::testing::Values(
        LineCase{"short TIN zero-filled, EIN", kRequest, {{false, "EIN", "4711", "Acme Supply", 4711}},
                 "1;000004711;ACME SUPPLY;0004711T00AACME01\r\n", 0},
        LineCase{"apostrophe blanked, blanks folded, SSN",
                 kRequest,
                 {{false, "SSN", "123456780", "  O'BRIEN  JOHN ", 12}},
                 "2;123456780;O BRIEN JOHN;0000012T00AACME01\r\n",
                 0},
        LineCase{"other TIN type, & and - kept, lower case raised",
                 kRequest,
                 {{false, "N/A", "223456789", "smith & sons-co.", 9999999}},
                 "3;223456789;SMITH & SONS-CO;9999999T00AACME01\r\n",
                 0},
        LineCase{"missing TIN: zeros and ;1", kMissing, {{false, "SSN", "", "Jane Roe", 1}},
                 "2;000000000;JANE ROE;0000001T00AACME01;1\r\n", 0},
        LineCase{"invalid TINs refused and counted",
                 kRequest,
                 {{false, "EIN", "12-3456789", "A", 1},
                  {false, "SSN", "111111111", "B", 2},
                  {false, "SSN", "123456789", "C", 3},
                  {false, "SSN", "987654321", "D", 4},
                  {false, "SSN", "12345678X", "E", 5}},
                 "",
                 5},
        LineCase{"invalid TINs kept in missing-TIN mode",
                 kMissing,
                 {{false, "SSN", "123456789", "C", 3}},
                 "2;123456789;C;0000003T00AACME01;1\r\n",
                 0},
        LineCase{"same TIN twice: the second refused",
                 kRequest,
                 {{false, "SSN", "223456789", "First Person", 1}, {false, "SSN", "223456789", "Other Person", 2}},
                 "2;223456789;FIRST PERSON;0000001T00AACME01\r\n",
                 1},
        LineCase{"same name after upper-casing and blanking: the second refused",
                 kRequest,
                 {{false, "SSN", "223456789", "Mary-Ann O'Neil", 1}, {false, "SSN", "323456789", "MARY-ANN O NEIL", 2}},
                 "2;223456789;MARY-ANN O NEIL;0000001T00AACME01\r\n",
                 1},
        LineCase{"duplicates kept in missing-TIN mode",
                 kMissing,
                 {{false, "SSN", "", "Same Name", 1}, {false, "SSN", "", "Same Name", 2}},
                 "2;000000000;SAME NAME;0000001T00AACME01;1\r\n2;000000000;SAME NAME;0000002T00AACME01;1\r\n",
                 0},
        // A return refused for its name leaves its TIN free for a later one.
        LineCase{"a TIN refused with its name does not block a later return",
                 kRequest,
                 {{false, "SSN", "223456789", "Pat Doe", 1},
                  {false, "SSN", "323456789", "Pat Doe", 2},
                  {false, "SSN", "323456789", "Kim Doe", 3}},
                 "2;223456789;PAT DOE;0000001T00AACME01\r\n2;323456789;KIM DOE;0000003T00AACME01\r\n",
                 1},
        // A name that cleans away to nothing sends no line and keeps nothing.
        LineCase{"a name of punctuation only sends nothing and blocks nothing",
                 kRequest,
                 {{false, "SSN", "223456789", "'''", 1}, {false, "SSN", "223456789", "Lee Park", 2}},
                 "2;223456789;LEE PARK;0000002T00AACME01\r\n",
                 0},
        LineCase{"void return never sent", kMissing, {{true, "SSN", "", "Voided", 1}}, "", 0}));

TEST(BulkTinFieldsTest, AccountTypeAndFileNames) {
    EXPECT_EQ(BulkTinAccountField(4711, " T00AACME01 "), "0004711T00AACME01");
    EXPECT_EQ(BulkTinTypeCode(" EIN"), '1');
    EXPECT_EQ(BulkTinTypeCode("SSN"), '2');
    EXPECT_EQ(BulkTinTypeCode(""), '3');
    EXPECT_EQ(BulkTinRequestFileName(kRequest, ""), "BULKTIN.TXT");
    EXPECT_EQ(BulkTinRequestFileName(kRequest, "ACME01"), "BULKTIN-ACME01.TXT");
    EXPECT_EQ(BulkTinRequestFileName(kMissing, ""), "MISSING_TIN.TXT");
    EXPECT_EQ(BulkTinRequestFilePath("/data/BULK_TIN/", kMissing, "ACME01"), "/data/BULK_TIN/MISSING_TIN-ACME01.TXT");
    EXPECT_EQ(BulkTinRequestFilePath("/data/BULK_TIN", kRequest, ""), "/data/BULK_TIN/BULKTIN.TXT");
}

TEST(BulkTinStatementsTest, CountAndReadCarryTheModesCondition) {
    EXPECT_EQ(BulkTinCountStatement("T00AACME01", kRequest),
              "SELECT COUNT(*) AS R FROM \"T00AACME01\" WHERE (TRIM(BULKTINRESULT)=\"\" OR BULKTINRESULT=\"5\") "
              "AND TRIM(NAME1)<>\"\" AND TRIM(TIN)<>\"\" AND VOID=FALSE");
    EXPECT_EQ(BulkTinReadStatement("T00AACME01", kMissing),
              "SELECT T1.\"VOID\", T1.\"TinType\", T1.\"TIN\", T1.\"Name1\", T1.\"BULKTINID\" FROM \"T00AACME01\" T1 "
              "WHERE (TRIM(TIN)=\"\" or TIN=\"000000000\" or TIN=\"123456789\") AND TRIM(NAME1)<>\"\" AND VOID=FALSE");
    // A quote in a name cannot end the quoted table name.
    EXPECT_EQ(BulkTinCountStatement("T00A\"X", kRequest).substr(0, 35), "SELECT COUNT(*) AS R FROM \"T00A\"\"X\"");
}

TEST(BulkTinTablesTest, OnlyTinMatchingFormsOfTheClientInCaseInsensitiveOrder) {
    const std::vector<std::string> names = {"T0NEACME01", "t00aBeta", "T00A",     "CLIENT",    "T0W2ACME01",
                                            "T5CMACME01", "T00AACME01", "T00WACME01", "T009ACME01", "T00AACME012"};
    EXPECT_EQ(BulkTinRequestTables(names, ""),
              (std::vector<std::string>{"T009ACME01", "T00AACME01", "T00AACME012", "t00aBeta", "T00WACME01",
                                        "T0NEACME01"}));
    EXPECT_EQ(BulkTinRequestTables(names, "ACME01"),
              (std::vector<std::string>{"T009ACME01", "T00AACME01", "T00WACME01", "T0NEACME01"}));
    EXPECT_EQ(BulkTinRequestTables(names, "BETA"), (std::vector<std::string>{"t00aBeta"}));
}

// ---- Whole runs over a year database.

class BulkTinRunTest : public YearDatabaseTest {
protected:
    void AddTable(const std::string& prefix, const std::string& client) {
        ASSERT_TRUE(dm_->EnsureFormTable(prefix, client));
    }
    // One return; `result` is its last TIN-matching code.
    static void AddReturn(const std::string& table, bool isVoid, const std::string& tinType, const std::string& tin,
                          const std::string& name, const std::string& result, int32_t id) {
        zod::TZODQuery query;
        query.SetDatabaseName(std::string(kCurrentYearDatabaseName));
        query.SetSQL("INSERT INTO \"" + table +
                     "\" (Void, TINType, TIN, Name1, BulkTinResult, BulkTinId) VALUES (:V, :T, :N, :M, :R, :I)");
        query.ParamByName("V").SetAsBoolean(isVoid);
        query.ParamByName("T").SetAsString(tinType);
        query.ParamByName("N").SetAsString(tin);
        query.ParamByName("M").SetAsString(name);
        query.ParamByName("R").SetAsString(result);
        query.ParamByName("I").SetAsInteger(id);
        query.ExecSQL();
    }
    BulkTinRequestResult Run(BulkTinFileMode mode, const std::string& client = {}) {
        return WriteBulkTinRequestFile(Database(), dm_->ZODWorkQuery(), {mode, client, out_.Path().string()},
                                       &mainWindow_);
    }
    // Two clients' 1099-MISC and 1099-NEC returns and a W-2 table.
    void AddTwoClients() {
        AddTable("T00A", "ACME01");
        AddTable("T0NE", "ACME01");
        AddTable("T00A", "BETA");
        AddTable("T0W2", "ACME01");
        AddReturn("T00AACME01", false, "EIN", "4711", "O'BRIEN  JOHN", "", 4711);
        AddReturn("T00AACME01", false, "SSN", "223456789", "Sent Again", "5", 2);
        AddReturn("T00AACME01", false, "SSN", "323456789", "Matched Before", "0", 3);
        AddReturn("T00AACME01", true, "SSN", "423456789", "Voided", "", 4);
        AddReturn("T00AACME01", false, "SSN", "523456789", "", "", 5);
        AddReturn("T00AACME01", false, "SSN", "", "No Tin", "", 6);
        AddReturn("T0NEACME01", false, "N/A", "623456789", "Nec Payee", "", 7);
        // The same TIN at another client: refused in request mode.
        AddReturn("T00ABETA", false, "SSN", "223456789", "Beta Payee", "", 8);
        AddReturn("T00ABETA", false, "SSN", "000000000", "Beta Zero", "", 9);
    }

    bool Called(const std::string& call) const { return std::ranges::count(mainWindow_.Calls(), call) > 0; }

    platform::testing::TempDir out_;
};

TEST_F(BulkTinRunTest, RequestFileOfAllClients) {
    AddTwoClients();
    const BulkTinRequestResult result = Run(kRequest);
    EXPECT_EQ(result.FilePath, out_.File("BULKTIN.TXT"));
    EXPECT_EQ(ReadWholeFile(result.FilePath), "1;000004711;O BRIEN JOHN;0004711T00AACME01\r\n"
                                              "2;223456789;SENT AGAIN;0000002T00AACME01\r\n"
                                              "3;623456789;NEC PAYEE;0000007T0NEACME01\r\n");
    EXPECT_EQ(result.LinesWritten, 3);
    // BETA's copy of 223456789 and its all-zero TIN.
    EXPECT_EQ(result.Skipped, 2);
    EXPECT_TRUE(result.FailedTables.empty());
    // The meter counted the selected returns: ACME01 two, BETA two (T00ABETA
    // sorts before T0NEACME01), NEC one.
    EXPECT_TRUE(Called("StartMeter(5)"));
    EXPECT_TRUE(Called("SetMeterProgress(5)"));
}

TEST_F(BulkTinRunTest, MissingTinFileOfOneClient) {
    AddTwoClients();
    AddReturn("T00ABETA", false, "SSN", "123456789", "Beta Sequence", "", 10);
    BulkTinRequestResult result = Run(kMissing, "ACME01");
    EXPECT_EQ(result.FilePath, out_.File("MISSING_TIN-ACME01.TXT"));
    EXPECT_EQ(ReadWholeFile(result.FilePath), "2;000000000;NO TIN;0000006T00AACME01;1\r\n");
    result = Run(kMissing, "BETA");
    EXPECT_EQ(ReadWholeFile(result.FilePath), "2;000000000;BETA ZERO;0000009T00ABETA;1\r\n"
                                              "2;123456789;BETA SEQUENCE;0000010T00ABETA;1\r\n");
    result = Run(kRequest, "ACME01");
    EXPECT_EQ(result.FilePath, out_.File("BULKTIN-ACME01.TXT"));
    EXPECT_EQ(result.LinesWritten, 3);
    EXPECT_EQ(result.Skipped, 0);
}

TEST_F(BulkTinRunTest, EmptyRunLeavesNoFileAndAnOlderFileWholeUntilARunWithLines) {
    AddTable("T00A", "ACME01");
    AddReturn("T00AACME01", false, "SSN", "223456789", "Matched", "0", 1);
    const BulkTinRequestResult result = Run(kRequest, "ACME01");
    EXPECT_EQ(result.LinesWritten, 0);
    EXPECT_FALSE(std::filesystem::exists(result.FilePath));
    std::ofstream(result.FilePath, std::ios::binary) << "1;000000001;OLD;0000001T00AACME01\r\n";
    Run(kRequest, "ACME01");
    EXPECT_EQ(ReadWholeFile(result.FilePath), "1;000000001;OLD;0000001T00AACME01\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.Path()), {}), 1);
    // A run with lines replaces it.
    AddReturn("T00AACME01", false, "SSN", "323456789", "New Payee", "", 2);
    Run(kRequest, "ACME01");
    EXPECT_EQ(ReadWholeFile(result.FilePath), "2;323456789;NEW PAYEE;0000002T00AACME01\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.Path()), {}), 1);
}

TEST_F(BulkTinRunTest, TableThatCannotBeReadIsNamedAndTheRestWritten) {
    AddTable("T00A", "ACME01");
    AddReturn("T00AACME01", false, "SSN", "223456789", "Good Payee", "", 1);
    // A 1099-DIV table of an old layout without the TIN-matching columns.
    Exec("CREATE TABLE \"T001ACME01\" (Name1 VARCHAR(40), TIN VARCHAR(9))");
    Exec("INSERT INTO \"T001ACME01\" (Name1, TIN) VALUES ('Old Layout', '323456789')");
    const BulkTinRequestResult result = Run(kRequest);
    EXPECT_EQ(result.FailedTables, std::vector<std::string>{"T001ACME01"});
    ASSERT_EQ(result.FailureTexts.size(), 1U);
    EXPECT_FALSE(result.FailureTexts[0].empty());
    EXPECT_EQ(ReadWholeFile(result.FilePath), "2;223456789;GOOD PAYEE;0000001T00AACME01\r\n");
}

TEST_F(BulkTinRunTest, FolderThatIsGoneRaisesAndWritesNothing) {
    AddTable("T00A", "ACME01");
    AddReturn("T00AACME01", false, "SSN", "223456789", "Good Payee", "", 1);
    EXPECT_THROW(WriteBulkTinRequestFile(Database(), dm_->ZODWorkQuery(),
                                         {kRequest, "", out_.File("missing-folder")}, nullptr),
                 std::exception);
}

TEST_F(BulkTinRunTest, OneRowMoreThanTheLimitGivesExactlyTheLimit) {
    // Only the columns read, without the form table's indexes: quick to fill.
    for (const char* table : {"T00AACME01", "T0NEACME01"})
        Exec(std::string("CREATE TABLE \"") + table +
             "\" (Void BOOLEAN, TINType VARCHAR(3), TIN VARCHAR(9), Name1 VARCHAR(40), BulkTinResult VARCHAR(1), "
             "BulkTinId INTEGER)");
    // Missing-TIN mode keeps equal rows, so the rows may all be alike: one
    // row doubled 16 times, then the rest to the limit.
    AddReturn("T00AACME01", false, "SSN", "", "Many", "", 1);
    dm_->StartTransaction();
    for (int i = 0; i < 16; ++i)
        Exec("INSERT INTO \"T00AACME01\" (Void, TINType, TIN, Name1, BulkTinResult, BulkTinId) "
             "SELECT Void, TINType, TIN, Name1, BulkTinResult, BulkTinId FROM \"T00AACME01\"");
    Exec("INSERT INTO \"T00AACME01\" (Void, TINType, TIN, Name1, BulkTinResult, BulkTinId) "
         "SELECT TOP " + std::to_string(kBulkTinMaxLines - 65536) +
         " Void, TINType, TIN, Name1, BulkTinResult, BulkTinId FROM \"T00AACME01\"");
    dm_->Commit();
    AddReturn("T0NEACME01", false, "SSN", "", "One Too Many", "", 1);
    const BulkTinRequestResult result = Run(kMissing);
    EXPECT_EQ(result.LinesWritten, kBulkTinMaxLines);
    const std::string text = ReadWholeFile(result.FilePath);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kBulkTinMaxLines);
    EXPECT_EQ(text.find("ONE TOO MANY"), std::string::npos);
    EXPECT_TRUE(Called("StartMeter(100000)"));
}

} // namespace
} // namespace datamodel::bulk_tin_request_test
