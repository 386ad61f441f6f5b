// Tests of the data module's filer services (getters, telephone line,
// address blocks), the country names, the combined-filing state test, the
// postage indicia and the endorsement texts.
#include "datamodel/table_writers.h"
#include "tests/datamodel/year_database_fixture.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace datamodel {

// Declared in namespace datamodel, outside the unnamed namespace below: a type in there would be
// local to this translation unit, and no other file could name it.
struct TQLDMTestAccess {
    static void BuildCfspStates(TQLDM& dm) { dm.BuildCfspStates(); }
};

namespace testing {
namespace {

using FieldValues = std::vector<std::pair<std::string, std::string>>;
using FieldFlags = std::vector<std::pair<std::string, bool>>;

// Appends a row to `table` with the given texts and flags and posts it.
void AddRow(zod::TZODTable& table, const FieldValues& texts, const FieldFlags& flags = {}) {
    // Append, the field assignments and Post have to run in this order, because the values belong
    // to the row that Append opened. Fields not named here are left alone, and the address cases
    // rely on them reading as empty.
    table.Append();
    for (const auto& [field, value] : texts) table.FieldByName(field).SetAsString(value);
    for (const auto& [field, value] : flags) table.FieldByName(field).SetAsBoolean(value);
    table.Post();
}

// Flattens the five line fields into a vector, so that one comparison covers the whole block,
// empty lines included.
std::vector<std::string> Lines(const TClientAddressRecord& a) { return {a.Line1, a.Line2, a.Line3, a.Line4, a.Line5}; }

class FilerServicesTest : public YearDatabaseTest {
protected:
    void SetUp() override {
        // The base SetUp runs first because dm_ is used just below, and the table has to be
        // created before it can be opened.
        YearDatabaseTest::SetUp();
        CreateClientTable(kCurrentYearDatabaseName);
        dm_->Client().Open();
    }
    // A client row, with an Id of its own, that becomes the current one.
    void AddClient(FieldValues texts, const FieldFlags& flags = {}) {
        // `texts` is taken by value, so the Id goes into a copy and a caller can reuse its list,
        // as the corporate test does on both passes. Ids run C1, C2 and so on.
        texts.emplace_back("Id", "C" + std::to_string(++clients_));
        AddRow(dm_->Client(), texts, flags);
    }
    // Incremented before use. Each test has a fixture object of its own, so the numbering starts
    // again at C1.
    int clients_ = 0;
};

// A client that reports a corporate address to the IRS: the e-file getters
// answer the corporate values as stored, the printed blocks its own.
TEST_F(FilerServicesTest, CorporateAddressGoesToTheEFileGettersButTheBlocksKeepTheFilersOwn) {
    // Most corporate texts begin with a blank on purpose. The getters have to answer " CORP NAME"
    // with that blank, which shows that they don't trim.
    const FieldValues texts = {
        {"Name1", "OWN NAME"},          {"Name2", "OWN DEPT"},          {"Street1", "1 OWN ST"},
        {"Street3", "OWN FOREIGN"},     {"City", "OWNTOWN"},            {"State", "OH"},
        {"Zip", "44101"},               {"ZipExt", "1111"},             {"CorporateName1", " CORP NAME"},
        {"CorporateName2", " CORP DEPT"}, {"CorporateStreet1", " 9 CORP AVE"}, {"CorporateStreet3", " CORP FOREIGN"},
        {"CorporateCity", " CORPVILLE"}, {"CorporateState", "TX"},      {"CorporateZip", "75001"},
        {"CorporateZipExt", "2222"},
    };
    struct Getter {
        const char* name;
        // A pointer to a non-const member function, so it has to be called on a non-const module.
        std::string (TQLDM::*get)();
        const char* own;
        const char* corporate;
    };
    const Getter getters[] = {
        {"Name1", &TQLDM::GetFilerName1, "OWN NAME", " CORP NAME"},
        {"Name2", &TQLDM::GetFilerName2, "OWN DEPT", " CORP DEPT"},
        {"Street1", &TQLDM::GetFilerStreet1, "1 OWN ST", " 9 CORP AVE"},
        {"Street3", &TQLDM::GetFilerStreet3, "OWN FOREIGN", " CORP FOREIGN"},
        {"City", &TQLDM::GetFilerCity, "OWNTOWN", " CORPVILLE"},
        {"State", &TQLDM::GetFilerState, "OH", "TX"},
        {"Zip", &TQLDM::GetFilerZip, "44101", "75001"},
        {"ZipExt", &TQLDM::GetFilerZipExt, "1111", "2222"},
    };
    // Each pass adds a further client, and the getters read the newest one. The row of the first
    // pass stays in the table without affecting the second.
    for (const bool corporate : {false, true}) {
        SCOPED_TRACE(corporate ? "corporate applies" : "own address");
        // Each own flag is the opposite of its corporate twin, so every answer reveals which field
        // was read. With corporate true, GetFilerForeign must be true from CorporateForeign and
        // GetFilerTransferAgent false from CorporateTransferAgent.
        AddClient(texts, {{"CorporateApplies", corporate},
                          {"Foreign", false},
                          {"CorporateForeign", true},
                          {"TransferAgent", true},
                          {"CorporateTransferAgent", false}});
        // Unary * binds tighter than .*, so dm_ is dereferenced first and the member pointer is
        // then applied to the module.
        for (const Getter& g : getters) EXPECT_EQ((*dm_.*g.get)(), corporate ? g.corporate : g.own) << g.name;
        EXPECT_EQ(dm_->GetFilerForeign(), corporate);
        EXPECT_EQ(dm_->GetFilerTransferAgent(), !corporate);
        TClientAddressRecord block;
        // The own address fills four lines, so nothing is dropped and Line5 is empty. The city
        // line stays domestic even on the pass where GetFilerForeign answers true, because the
        // block goes by the client's own Foreign flag.
        dm_->GetFilerAddress32(block, true);
        EXPECT_EQ(Lines(block),
                  (std::vector<std::string>{"OWN NAME", "OWN DEPT", "1 OWN ST", "OWNTOWN OH 44101-1111", ""}));
        // The three-line form has no place for the second name: "OWN DEPT" disappears, the street
        // moves up to Line2 and the city line to Line3.
        dm_->GetFilerAddress3(block);
        EXPECT_EQ(block.Line1, "OWN NAME");
        EXPECT_EQ(block.Line2, "1 OWN ST");
        EXPECT_EQ(block.Line3, "OWNTOWN OH 44101-1111");
    }
}

// There are three outcomes: an empty text when the line isn't shown, "telephone/contact" when the
// contact prints and has text, and "Telephone: " plus the number otherwise.
TEST_F(FilerServicesTest, TelephoneLineShowsTheContactOnlyWhenItPrintsAndIsNotBlank) {
    struct Case {
        bool show;
        bool printContact;
        const char* telephone;
        const char* contact;
        const char* expected;
    };
    // "  JANE DOE " is trimmed at both ends, and a contact of three blanks falls back to the
    // labelled form. An empty telephone suppresses neither the slash nor the label. In the longest
    // case 15 characters of telephone, the slash and 20 of contact add up to 36.
    const Case cases[] = {
        {false, true, "555-0100", "JANE DOE", ""},
        {true, false, "555-0100", "JANE DOE", "Telephone: 555-0100"},
        {true, true, "555-0100", "  JANE DOE ", "555-0100/JANE DOE"},
        {true, true, "555-0100", "   ", "Telephone: 555-0100"},
        {true, true, "", "JANE", "/JANE"},
        {true, false, "", "", "Telephone: "},
        // The longest values the columns hold make a line of 36 characters.
        {true, true, "(555) 010-01234", "ABCDEFGHIJKLMNOPQRST", "(555) 010-01234/ABCDEFGHIJKLMNOPQRST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.telephone) + "|" + c.contact);
        AddClient({{"TelephoneForQuestions", c.telephone}, {"ContactForQuestions", c.contact}},
                  {{"PrintContact", c.printContact}});
        EXPECT_EQ(dm_->GetFilerTelephoneLine(c.show), c.expected);
    }
}

TEST_F(FilerServicesTest, EmployerBENIsTrimmedAndZeroFilledToEightCharacters) {
    // " 45 " is first trimmed to "45" and then gets six zeros; filling before trimming would count
    // the blanks. "A1" becomes "000000A1", so the value is padded as text and need not be a
    // number. Eight characters pass unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"123", "00000123"}, {" 45 ", "00000045"}, {"12345678", "12345678"}, {"A1", "000000A1"}};
    for (const auto& [stored, expected] : cases) {
        AddClient({{"EmployerBEN", stored}});
        EXPECT_EQ(dm_->GetEmployerBEN(), expected) << stored;
    }
}

// The five-line blocks: empty lines close up from the top, and a four-line
// block drops the second name line only when all five lines are used.
TEST_F(FilerServicesTest, AddressBlocksCloseTheirGapsAndFitFourLinesWhenAsked) {
    // This client uses all five lines, the one situation in which the four-line form has to drop
    // something. The blanks around Name1 must not reach the block.
    const FieldValues full = {{"Name1", " ACME CORP "}, {"Name2", "PAYROLL"}, {"Street1", "12 MAIN ST"},
                              {"Street2", "SUITE 4"},   {"City", "DAYTON"}, {"State", "OH"},
                              {"Zip", "45402"},         {"ZipExt", "0001"}};
    struct Case {
        const char* what;
        FieldValues texts;
        bool fiveLines;
        std::vector<std::string> expected;
    };
    const std::string city = "DAYTON OH 45402-0001";
    // With `full` and four lines, PAYROLL goes, the three lines below it move up and Line5 becomes
    // empty. Without a second street only four lines are in use, so PAYROLL stays. A missing
    // ZipExt leaves no hyphen, a name of blanks counts as empty, and a client without any texts
    // gives an empty city line without separators.
    const Case cases[] = {
        {"all lines", full, true, {"ACME CORP", "PAYROLL", "12 MAIN ST", "SUITE 4", city}},
        {"four lines drop the second name", full, false, {"ACME CORP", "12 MAIN ST", "SUITE 4", city, ""}},
        {"no second name, no second street",
         {{"Name1", "ACME CORP"}, {"Street1", "12 MAIN ST"}, {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}},
         true,
         {"ACME CORP", "12 MAIN ST", "DAYTON OH 45402", "", ""}},
        {"four lines with a line to spare keep the second name",
         {{"Name1", "ACME CORP"}, {"Name2", "PAYROLL"}, {"Street1", "12 MAIN ST"}, {"City", "DAYTON"},
          {"State", "OH"}, {"Zip", "45402"}},
         false,
         {"ACME CORP", "PAYROLL", "12 MAIN ST", "DAYTON OH 45402", ""}},
        {"empty first name line",
         {{"Name2", "PAYROLL"}, {"Street2", "SUITE 4"}, {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}},
         true,
         {"PAYROLL", "SUITE 4", "DAYTON OH 45402", "", ""}},
        {"only blanks above the city line",
         {{"Name1", "  "}, {"Name2", " "}, {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}},
         true,
         {"DAYTON OH 45402", "", "", "", ""}},
        {"nothing at all", {}, false, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddClient(c.texts);
        // The block starts with old text, so a line that the call fails to overwrite shows up.
        // Unused lines must be set to empty, not left as they were.
        TClientAddressRecord block{"old", "old", "old", "old", "old"};
        dm_->GetFilerAddress32(block, c.fiveLines);
        EXPECT_EQ(Lines(block), c.expected);
        // "DAYTON OH 45402-0001" has 20 characters and fits both widths, so the 32 and the 40
        // character forms must give the same block.
        dm_->GetFilerAddress40(block, c.fiveLines);
        EXPECT_EQ(Lines(block), c.expected);
    }
}

// The city line of each block: 32 or 40 characters, and for foreign filers
// the foreign city, province and postal code without a ZIP extension.
TEST_F(FilerServicesTest, CityLinesOfDomesticAndForeignFilers) {
    struct Case {
        const char* what;
        FieldValues texts;
        bool foreign;
        const char* line32;
        const char* line40;
    };
    // The long city has 24 characters, and " OH 44039-1234" adds 14. The 38 fit into 40 but not
    // into 32, where the city gives way to "NORTH RIDGEVILLE" and the state and ZIP stay whole, 30
    // characters in all. The foreign filer also has domestic values, which must not appear; its
    // city comes from Street3.
    const Case cases[] = {
        {"a long city is cut for 32 characters",
         {{"City", "NORTH RIDGEVILLE HEIGHTS"}, {"State", "OH"}, {"Zip", "44039"}, {"ZipExt", "1234"}},
         false,
         "NORTH RIDGEVILLE OH 44039-1234",
         "NORTH RIDGEVILLE HEIGHTS OH 44039-1234"},
        {"foreign filer",
         {{"Street3", "TORONTO"}, {"MMREFForeignState", "ONTARIO"}, {"MMREFPostalCode", "M5V 2T6"},
          {"City", "IGNORED"}, {"State", "OH"}, {"Zip", "44039"}, {"ZipExt", "1234"}},
         true,
         "TORONTO ONTARIO M5V 2T6",
         "TORONTO ONTARIO M5V 2T6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldValues texts = c.texts;
        // The name is the one other line these clients have, so after the gaps close the city line
        // is always Line2 in the 32 and 40 character blocks.
        texts.emplace_back("Name1", "FILER");
        AddClient(texts, {{"Foreign", c.foreign}});
        TClientAddressRecord block;
        dm_->GetFilerAddress32(block, true);
        EXPECT_EQ(block.Line2, c.line32);
        dm_->GetFilerAddress40(block, true);
        EXPECT_EQ(block.Line2, c.line40);
        // Unlike the five-line blocks, GetFilerAddress3 keeps fixed positions: the empty street
        // stays as an empty Line2 and the city line is Line3, in its 32 character form. Line4 and
        // Line5 aren't written, so a caller's text there survives.
        block = {"x", "x", "x", "kept 4", "kept 5"};
        dm_->GetFilerAddress3(block);
        EXPECT_EQ(Lines(block), (std::vector<std::string>{"FILER", "", c.line32, "kept 4", "kept 5"}));
    }
}

// Provides an open country table with three known codes, so that both hits and misses can be
// looked up.
class CountryNameTest : public YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        CreateCountryTable(kCurrentYearDatabaseName);
        zod::TZODTable& country = dm_->Country();
        country.Open();
        // std::pair deduces const char* for both members whatever the length of the literals, so
        // the three elements share one type, as a braced list in a range-for requires.
        for (const auto& [code, name] : {std::pair{"CA", "Canada"}, std::pair{"MX", "Mexico"},
                                        std::pair{"US", "United States"}})
            AddRow(country, {{"Code", code}, {"Country", name}});
    }
};

TEST_F(CountryNameTest, KnownCodesInAnyCaseGiveTheNameInUpperCase) {
    // The code is trimmed and matched without regard to case, then compared as a whole. "C" is
    // only the start of "CA" and finds nothing; "AA" sorts before the first code and "ZZ" after
    // the last, so a nearest row must not be taken for a match.
    const std::pair<const char*, const char*> cases[] = {
        {"ca", "CANADA"}, {" Mx ", "MEXICO"}, {"US", "UNITED STATES"}, {"ZZ", ""}, {"C", ""}, {"", ""}, {"AA", ""}};
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(dm_->GetCountryName(code), expected) << code;
        // The lookup leaves the country table on this index, and a code that isn't found doesn't
        // change that.
        EXPECT_EQ(dm_->Country().GetIndexName(), "IX_COUNTRY") << code;
    }
}

TEST_F(CountryNameTest, AClosedTableGivesNoName) {
    // CA is in the table, so the empty answer comes from the closed state alone. The lookup
    // neither reopens the table nor raises.
    dm_->Country().Close();
    EXPECT_EQ(dm_->GetCountryName("CA"), "");
}

TEST_F(YearDatabaseTest, CombinedFilingStatesIgnoreCaseAndTakeTheEmptyState) {
    // Before the list is built no state takes part, not even the empty one.
    EXPECT_FALSE(dm_->IsCFSPState(""));
    TQLDMTestAccess::BuildCfspStates(*dm_);
    // An assertion that ends the test, because front() on an empty list would be undefined. The 34
    // entries include the empty state.
    ASSERT_EQ(dm_->CfspStates().size(), 34u);
    // The empty text sorts before every other, so in a sorted list it has to come first.
    EXPECT_EQ(dm_->CfspStates().front(), "");
    EXPECT_TRUE(std::is_sorted(dm_->CfspStates().begin(), dm_->CfspStates().end()));
    // The question is answered for the whole code: "P" begins "PA" but isn't a member. "pa" is
    // accepted although the case differs.
    const std::pair<const char*, bool> cases[] = {{"PA", true}, {"pa", true}, {"", true},  {"TX", false},
                                                  {"DC", true}, {"WI", true}, {"NY", false}, {"P", false}};
    for (const auto& [state, expected] : cases) EXPECT_EQ(dm_->IsCFSPState(state), expected) << state;
    // Building again does not add a second copy.
    TQLDMTestAccess::BuildCfspStates(*dm_);
    EXPECT_EQ(dm_->CfspStates().size(), 34u);
}

class IndiciaTest : public YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        CreateIndiciaTable(kCurrentYearDatabaseName);
        dm_->Indicia().Open();
        // What an earlier load left: every block is overwritten.
        TPrintBlocks& blocks = dm_->PrintBlocks();
        // Active starts as true, so the inactive case can read false only if LoadIndicia has
        // written it.
        blocks.IndiciaInfo = TIndiciaRecord{"stale", "stale", "stale", "stale", "stale", true};
        blocks.IndiciaBarcodeId = blocks.IndiciaServiceTypeId = blocks.IndiciaMailerId = "stale";
    }
    // Refers to the module's own blocks, so a read after LoadIndicia sees the new values.
    const TPrintBlocks& Blocks() const { return dm_->PrintBlocks(); }
    std::vector<std::string> InfoLines() const {
        const TIndiciaRecord& info = Blocks().IndiciaInfo;
        return {info.Line1, info.Line2, info.Line3, info.Line4, info.Line5};
    }
    // Line1 and Line3 are empty to give the closing up something to do, and Line2 and the three
    // barcode ids carry blanks to be trimmed. The list is built once and shared as const.
    static const FieldValues& Row() {
        static const FieldValues row = {{"Line1", ""},      {"Line2", " PRSRT STD "}, {"Line3", ""},
                                        {"Line4", "US POSTAGE"}, {"Line5", "PERMIT 12"}, {"IMBBID", " 7"},
                                        {"IMBSID", "27 "}, {"IMBMID", " 1234567"}, {"ASE", "R"}};
        return row;
    }
};

// Only the first row counts, wherever the table stands; its active lines
// move up over the empty ones.
TEST_F(IndiciaTest, ActiveLinesMoveUpAndTheBarcodeIdsAreTrimmed) {
    AddRow(dm_->Indicia(), Row(), {{"Active", true}});
    // Adding this row leaves the table standing on it. A load that read the current row would
    // answer "SECOND ROW" and "99".
    AddRow(dm_->Indicia(), {{"Line1", "SECOND ROW"}, {"IMBBID", "99"}}, {{"Active", true}});
    dm_->LoadIndicia();
    EXPECT_TRUE(Blocks().IndiciaInfo.Active);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"PRSRT STD", "US POSTAGE", "PERMIT 12", "", ""}));
    EXPECT_EQ(Blocks().IndiciaBarcodeId, "7");
    EXPECT_EQ(Blocks().IndiciaServiceTypeId, "27");
    EXPECT_EQ(Blocks().IndiciaMailerId, "1234567");
    // The first row's ASE code "R" is answered as its full text.
    EXPECT_EQ(dm_->GetIndiciaEndorsement(), "RETURN SERVICE REQUESTED");
}

TEST_F(IndiciaTest, AnInactiveRowLeavesTheFiveLinesEmptyButKeepsTheBarcodeIds) {
    AddRow(dm_->Indicia(), Row(), {{"Active", false}});
    dm_->LoadIndicia();
    EXPECT_FALSE(Blocks().IndiciaInfo.Active);
    // Five empty strings: the row's own texts are withheld and the stale ones are gone as well.
    EXPECT_EQ(InfoLines(), std::vector<std::string>(5));
    // The ids don't depend on Active: they are loaded and trimmed from an inactive row too.
    EXPECT_EQ(Blocks().IndiciaBarcodeId, "7");
    EXPECT_EQ(Blocks().IndiciaMailerId, "1234567");
}

TEST(EndorsementTextTest, OnlyTheFiveUpperCaseCodesHaveAText) {
    // The code is compared exactly as given. " E" isn't trimmed, "e" isn't raised to upper case
    // and "EE" isn't judged by its first letter; each of them gets an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"E", "ELECTRONIC SERVICE REQUESTED"}, {"A", "ADDRESS SERVICE REQUESTED"},
        {"R", "RETURN SERVICE REQUESTED"},     {"C", "CHANGE SERVICE REQUESTED"},
        {"F", "FORWARDING SERVICE REQUESTED"}, {"e", ""},
        {"", ""},                              {"EE", ""},
        {"X", ""},                             {" E", ""}};
    for (const auto& [code, text] : cases) EXPECT_EQ(TQLDM::EndorsementText(code), text) << code;
}

} // namespace
} // namespace testing
} // namespace datamodel
