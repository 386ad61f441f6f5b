// The plan sponsors of the 1095-B: Part II as a return of each origin code
// shows it (sponsor, origin -> Part II), the months of coverage as stored,
// and the sponsor file: every line checked before anything is written,
// the export SPONSORS.csv byte for byte, the import all or nothing in one
// transaction, a known ID logged and skipped, and an exported file read
// back as it was written.
#include "datamodel/bad_import_errors.h"
#include "forms/aca/coverage_months.h"
#include "forms/aca/sponsor_file.h"
#include "forms/aca/sponsor_part_two.h"
#include "tests/datamodel/shared_tables_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace forms::aca {
namespace {

// Checks the sponsor code at two levels: plain functions run over tables of named cases, while
// export and import run against a database table and files in the fixture's folder. Acme() is the
// sample sponsor for Part II, with a bare nine-digit EIN and separate zip parts, so the formatting
// shows in the results. Text lines pass through ReadSponsorLines, which yields records or throws,
// and RefusalOf turns that outcome into one comparable string. The table tests add their rows
// first, then export them or hand parsed records to ImportSponsors together with callbacks that
// start, commit and roll back the transaction.
SponsorRow Acme() {
    return {.Id = "S1", .Ein = "123456789", .Name1 = "ACME INC", .Street1 = "1 MAIN ST", .City = "SACRAMENTO",
            .State = "CA", .Zip = "95814", .ZipExt = "1234"};
}

TEST(AcaPartTwoTest, PartTwoFollowsTheOriginCodeAndTheSponsor) {
    // The copy keeps State "CA" and Zip "95814" beside the foreign fields, so the foreign case
    // also proves that those two are ignored: the state comes out as "ONTARIO" and the zip as
    // country code plus postal code, "CA K1A0B1".
    SponsorRow foreign = Acme();
    foreign.Foreign = true;
    foreign.ForeignState = "ONTARIO";
    foreign.PostalCode = "K1A0B1";
    foreign.CountryCode = "CA";
    const SponsorRow acme = Acme();
    struct Case {
        const char* name;
        // Points at the locals above, which must outlive the table; null stands for a sponsor that
        // was not found.
        const SponsorRow* sponsor;
        const char* origin;
        bool truncate;
        PartTwo expected;
    };
    // The EIN gains its dash after two digits, 123456789 to 12-3456789, and the two zip parts join
    // as 95814-1234.
    const PartTwo acmePart{"ACME INC", "12-3456789", "1 MAIN ST", "SACRAMENTO", "CA", "95814-1234"};
    const Case cases[] = {
        {"origin A", &acme, "A", false, acmePart},
        {"origin B", &acme, "B", false, acmePart},
        {"origin D", &acme, "D", false, acmePart},
        {"origin C keeps no Part II", &acme, "C", false, {}},
        {"origin G keeps no Part II", &acme, "G", false, {}},
        {"no origin", &acme, "", false, {}},
        {"sponsor not found", nullptr, "A", false, {}},
        {"truncated EIN", &acme, "A", true, {"ACME INC", "XX-XXX6789", "1 MAIN ST", "SACRAMENTO", "CA", "95814-1234"}},
        {"a foreign sponsor", &foreign, "B", false,
         {"ACME INC", "12-3456789", "1 MAIN ST", "SACRAMENTO", "ONTARIO", "CA K1A0B1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An expected {} means that each part of Part II is blank. Truncation masks the first five
        // digits but keeps the dash, giving XX-XXX6789.
        EXPECT_EQ(PartTwoOf(c.sponsor, c.origin, c.truncate), c.expected);
    }
    // The three calls differ in one condition each: the text is trimmed when the sponsor applies,
    // and comes back empty when the flag is false or the origin code is one without a sponsor,
    // here E.
    EXPECT_EQ(TextIfSponsorApplies(" X ", true, "A"), "X");
    EXPECT_EQ(TextIfSponsorApplies("X", false, "A"), "");
    EXPECT_EQ(TextIfSponsorApplies("X", true, "E"), "");
    // The memo form leaves out the blank-free layout of the boxes: city, state and zip share one
    // line, and the EIN moves to the end with a label.
    EXPECT_EQ(PartTwoMemoLines(acmePart),
              (std::vector<std::string>{"ACME INC", "1 MAIN ST", "SACRAMENTO CA 95814-1234", "EIN: 12-3456789"}));
}

TEST(AcaCoverageMonthsTest, MonthsAreStoredAsAllOrSingleMonths) {
    struct Case {
        const char* name;
        CoverageMonths given;
        CoverageMonths stored;
    };
    const CoverageMonths none{};
    CoverageMonths twelve{};
    // Slot 0 means ALL and the slots from 1 on are the single months, so the loop starts at 1 and
    // leaves ALL unset. StoredMonths must turn this into slot 0 alone.
    for (std::size_t at = 1; at < twelve.size(); ++at) twelve[at] = true;
    CoverageMonths all{};
    all[0] = true;
    // ALL outranks single months: slots 3 and 4 have to be cleared when slot 0 is set, so a stored
    // value never holds both.
    CoverageMonths allAndSome = all;
    allAndSome[3] = allAndSome[4] = true;
    CoverageMonths some{};
    some[2] = some[11] = true;
    const Case cases[] = {
        {"no month", none, none},
        {"all twelve months", twelve, all},
        {"ALL with some months", allAndSome, all},
        {"some months", some, some},
        {"ALL alone", all, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StoredMonths(c.given), c.stored);
    }
    EXPECT_TRUE(NoMonths(none));
    EXPECT_FALSE(NoMonths(some));
}

// A line of the sponsor file: ID, EIN, then the 13 other fields.
std::string Line(const std::string& id, const std::string& ein, int fields = kSponsorFields) {
    std::string line = id + "," + ein + ",ACME INC,,1 MAIN ST,,SACRAMENTO,ca,95814,,,,,,";
    for (int extra = kSponsorFields; extra < fields; ++extra) line += ",";
    if (fields < kSponsorFields) line.resize(line.rfind(','));
    return line;
}

// Exceptions other than these three pass through and fail the calling test.
std::string RefusalOf(const std::vector<std::string>& lines) {
    try {
        ReadSponsorLines(lines);
    } catch (const ESponsorRefused& refused) {
        return refused.what();
    } catch (const datamodel::EBadImportFile&) {
        return "bad file";
    } catch (const datamodel::EBadImportData& data) {
        return std::string("bad data on line ") + data.what();
    }
    return "accepted";
}

TEST(AcaSponsorFileTest, EveryLineIsCheckedBeforeAnythingIsRead) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string expected;
    };
    const Case cases[] = {
        {"a good file", {Line("S1", "123456789"), Line("s2", "12-3456789")}, "accepted"},
        {"14 fields first", {Line("S1", "123456789", 14)}, "bad file"},
        {"16 fields first", {Line("S1", "123456789", 16)}, "bad file"},
        {"14 fields on line 3", {Line("S1", "123456789"), Line("S2", "123456789"), Line("S3", "1", 14)},
         "bad data on line 3"},
        {"a dash in the ID", {Line("S-1", "123456789")},
         "Sponsor ID \"S-1\" on record 1 contains unacceptable characters"},
        {"a blank in the ID", {Line("S1", "123456789"), Line("S 2", "123456789")},
         "Sponsor ID \"S 2\" on record 2 contains unacceptable characters"},
        {"nine characters", {Line("ABCDEFGHI", "123456789")},
         "Sponsor ID \"ABCDEFGHI\" on record 1 exceeds 8 characters"},
        {"no ID", {Line("", "123456789")}, "A Sponsor ID is required on record 1"},
        {"no EIN", {Line("S1", "")}, "An EIN is required for the sponsor on record 1"},
        {"eight digits", {Line("S1", "12-345678")}, "EIN \"12-345678\" on record 1 contains unacceptable characters"},
        {"the export's header is skipped",
         {"\"Sponsor ID\",EIN,\"Name Line 1\",\"Name Line 2\",\"Street Address 1\",\"Street Address 2\",City,State,Zip,"
          "\"Zip Ext\",Foreign,\"Foreign State\",\"Postal Code\",\"Country Code\",Telephone",
          Line("S1", "123456789")},
         "accepted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RefusalOf(c.lines), c.expected);
    }
    const std::vector<SponsorRecord> read = ReadSponsorLines(std::vector<std::string>{Line("s2", "12-3456789")});
    // Stops the test here on a wrong count, since the checks below index read[0].
    ASSERT_EQ(read.size(), 1u);
    // Stored form differs from the text given: the ID and state are upper-cased, the EIN loses its
    // dash, and an empty telephone becomes 999-999-9999.
    EXPECT_EQ(read[0].Id, "S2");
    EXPECT_EQ(read[0].Ein, "123456789");
    EXPECT_EQ(read[0].State, "CA");
    EXPECT_EQ(read[0].Telephone, "999-999-9999");
    EXPECT_FALSE(read[0].Foreign);
}

class AcaSponsorTableTest : public datamodel::testing::SharedTablesTest {
protected:
    // Opens the table on first use, so tests can call this repeatedly without reopening it.
    zod::TZODTable& Sponsors() {
        zod::TZODTable& sponsors = dm_->Sponsors();
        if (!sponsors.Active()) sponsors.Open();
        return sponsors;
    }
    // S1 is added before F2, but the tests expect F2 first, because rows are read in Id order. F2
    // has no state or zip, and S1 no zip extension, which exercises the empty columns of the
    // export.
    void AddSponsors() {
        AddRow(Sponsors(), {{"Id", "S1"}, {"EIN", "123456789"}, {"Name1", "ACME INC"}, {"Street1", "1 MAIN ST"},
                            {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"Telephone", "916-555-0100"}});
        AddRow(Sponsors(), {{"Id", "F2"}, {"EIN", "987654321"}, {"Name1", "GLOBEX"}, {"Street1", "9 RUE"},
                            {"City", "PARIS"}, {"Foreign", "True"}, {"ForeignState", "IDF"}, {"PostalCode", "75001"},
                            {"CountryCode", "FR"}, {"Telephone", "1-2"}});
    }
    // The callbacks go in the order start, commit, rollback. They capture the fixture, so the
    // result must not outlive the test.
    SponsorTransaction Transaction() {
        return {[this] { dm_->StartTransaction(); }, [this] { dm_->Commit(); }, [this] { dm_->Rollback(); }};
    }
    // Binary mode keeps the \r\n line ends as they are on disk; text mode could translate them and
    // hide a difference.
    static std::string FileBytes(const std::string& name) {
        std::ifstream file(name, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
};

TEST_F(AcaSponsorTableTest, TheExportIsWrittenByteForByte) {
    AddSponsors();
    const std::string file = folder_.File("SPONSORS.csv");
    WriteTextLines(file, SponsorExportLines(Sponsors()));
    // EIN, Zip and Zip Ext carry literal quotes inside the CSV quoting, so 987654321 is written
    // with three quotes on each side and an empty zip as six quotes. Other fields are quoted here
    // only when they contain a blank, and Foreign is X or empty.
    EXPECT_EQ(FileBytes(file),
              "\"Sponsor ID\",EIN,\"Name Line 1\",\"Name Line 2\",\"Street Address 1\",\"Street Address 2\",City,State,"
              "Zip,\"Zip Ext\",Foreign,\"Foreign State\",\"Postal Code\",\"Country Code\",Telephone\r\n"
              "F2,\"\"\"987654321\"\"\",GLOBEX,,\"9 RUE\",,PARIS,,\"\"\"\"\"\",\"\"\"\"\"\",X,IDF,75001,FR,1-2\r\n"
              "S1,\"\"\"123456789\"\"\",\"ACME INC\",,\"1 MAIN ST\",,SACRAMENTO,CA,\"\"\"95814\"\"\",\"\"\"\"\"\",,,,,"
              "916-555-0100\r\n");
}

TEST_F(AcaSponsorTableTest, AnExportedFileImportsBackAsItWas) {
    AddSponsors();
    const std::string file = folder_.File("SPONSORS.csv");
    WriteTextLines(file, SponsorExportLines(Sponsors()));
    const std::vector<SponsorRecord> read = ReadSponsorLines(ReadTextLines(file));
    ASSERT_EQ(read.size(), 2u);
    // Both IDs are already in the table; with true they count as imported and nothing is logged,
    // unlike the false used in the next test.
    const SponsorImportTotals totals = ImportSponsors(Sponsors(), read, true, Transaction());
    EXPECT_EQ(totals.Imported, 2);
    EXPECT_TRUE(totals.Log.empty());
    const std::string again = folder_.File("AGAIN.csv");
    WriteTextLines(again, SponsorExportLines(Sponsors()));
    // Comparing the second export with the first covers every exported column at once, including
    // the quoted empty zips and the short telephone "1-2".
    EXPECT_EQ(FileBytes(again), FileBytes(file));
}

TEST_F(AcaSponsorTableTest, AKnownIdIsLoggedAndSkipped) {
    AddSponsors();
    const std::vector<SponsorRecord> read =
        ReadSponsorLines(std::vector<std::string>{Line("S1", "111111111"), Line("S3", "333333333")});
    // With false, S1 is counted as excluded and logged, but it does not stop S3 behind it from
    // being added.
    const SponsorImportTotals totals = ImportSponsors(Sponsors(), read, false, Transaction());
    EXPECT_EQ(totals.Imported, 1);
    EXPECT_EQ(totals.Excluded, 1);
    EXPECT_EQ(totals.Log, (std::vector<std::string>{"Sponsor ID \"S1\" is already on file"}));
    EXPECT_EQ(Column(Sponsors(), "Id"), (std::vector<std::string>{"F2", "S1", "S3"}));
    Sponsors().First();
    EXPECT_EQ(Sponsors().FieldByName("EIN").AsString(), "987654321");
}

TEST_F(AcaSponsorTableTest, AFailedImportLeavesTheSponsorsAsTheyWere) {
    AddSponsors();
    const std::vector<SponsorRecord> read =
        ReadSponsorLines(std::vector<std::string>{Line("S3", "333333333"), Line("S4", "444444444")});
    // The hook throws at S4, the second record, after letting S3 pass. The import must roll back
    // and still let EAbort reach the caller.
    EXPECT_THROW(ImportSponsors(Sponsors(), read, true, Transaction(),
                                [](const SponsorRecord& sponsor) {
                                    if (sponsor.Id == "S4") throw platform::EAbort();
                                }),
                 platform::EAbort);
    // Rereads the rows, so the check sees what the database holds after the rollback and not what
    // the open table had buffered. Neither S3 nor S4 may remain.
    Sponsors().Refresh();
    EXPECT_EQ(Column(Sponsors(), "Id"), (std::vector<std::string>{"F2", "S1"}));
}

} // namespace
} // namespace forms::aca
