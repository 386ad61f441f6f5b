// The W-2G's IRS FIRE files written from stored returns as the window's
// run writes them: the payer and payee records checked field by field
// against the positions of IRS Publication 1220 (2024) kept in this file
// (the federal file, Wisconsin's own file and an Indiana return), every
// file passed through the independent layout check, a return whose
// address state is excluded kept by its box 13; then the files read back
// through the RIRIDE import: box 13 from the CF/SF code or the state of a
// return with state tax or the client's state, only for 2024 records, a
// 38-character street whole, a blank date won read as no date and an
// unreadable one stopping the import naming its record.
#include "efile/fire_writer.h"
#include "formkit/efile/fire_file_step.h"
#include "formkit/files/riride_import.h"
#include "formkit/files/riride_import_step.h"
#include "forms/gambling/gambling_descriptions.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"
#include "tests/efile/fire_layout_checker.h"
#include "tests/formkit/efile_options_fixture.h"
#include "tests/formkit/stored_returns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace w2g_fire_test {
namespace {

// The number by which OpenW2g asks for the W-2G window.
constexpr int kFormW2g = 29;
// The return table of the test client. OpenW2g fills it and ReadBack empties and refills it, so
// both must use this one name.
const std::string kW2gTable = std::string("T00W") + kClient;

// ---- IRS Publication 1220 (2024) -----------------------------------------------------
// Payer record "A" and payee record "B" of Form W-2G, 1-based positions.
struct PubField {
    // Counted from 1 as in the publication, so Pub takes one off before indexing. Code that
    // patches raw bytes has to do the same: position 548 is offset 547.
    int start;
    int length;
    const char* name;
};
// Just the fields the tests look at; positions between them are not listed.
constexpr PubField kPubPayer[] = {
    {1, 1, "record type"},
    {2, 4, "payment year"},
    {6, 1, "combined federal/state filer"},
    {12, 9, "payer's TIN"},
    {26, 2, "type of return"},
    {28, 18, "amount codes"},
};
// Payment amounts are 12 characters each, so amount n starts at 55 + 12 * (n - 1), which puts
// amount 7 at 127. From 544 to 748 the fields follow each other without a gap, so a changed length
// there must move the starts after it.
constexpr PubField kPubPayee[] = {
    {1, 1, "record type"},
    {2, 4, "payment year"},
    {11, 1, "type of TIN"},
    {12, 9, "payee's TIN"},
    {21, 20, "payer's account number for payee"},
    {55, 12, "payment amount 1"},
    {67, 12, "payment amount 2"},
    {127, 12, "payment amount 7"},
    {288, 40, "first payee name line"},
    {368, 40, "payee mailing address"},
    {488, 2, "payee state"},
    {544, 3, "blank 544-546"},
    {547, 1, "type of wager code"},
    {548, 8, "date won"},
    {556, 15, "transaction"},
    {571, 5, "race"},
    {576, 5, "cashier"},
    {581, 5, "window"},
    {586, 15, "first identification"},
    {601, 15, "second identification"},
    {616, 47, "blank 616-662"},
    {663, 60, "special data entries"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
    {747, 2, "positions 747-748"},
};

// The field `name` of `layout` in `record`.
std::string Pub(std::span<const PubField> layout, const std::string& record, std::string_view name) {
    // The name is compared by its characters, since one side is a string_view. A misspelt name
    // fails the test and yields an empty text instead of stopping the run. The record must reach
    // the field's start, or substr throws; slices from Records are 750 long and do.
    for (const PubField& field : layout)
        if (field.name == name) return record.substr(static_cast<std::size_t>(field.start - 1),
                                                      static_cast<std::size_t>(field.length));
    ADD_FAILURE() << "no field " << name;
    return {};
}
// Fills with spaces up to the width, as text fields in the records are filled. A text longer than
// `width` would be cut silently, so give the field's full length.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Wisconsin's and Indiana's codes of the combined federal/state program.
constexpr std::string_view kWisconsinCode = "55";

std::string ReadBytes(const std::string& path) {
    // Binary mode keeps the carriage returns, without which the 750-byte steps would drift. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::vector<std::string> Records(const std::string& bytes) {
    std::vector<std::string> records;
    // A record's 750 bytes include its line end. An incomplete tail is dropped: 1600 bytes give
    // two records and the last 100 are ignored.
    for (std::size_t at = 0; at + 750 <= bytes.size(); at += 750) records.push_back(bytes.substr(at, 750));
    return records;
}
std::vector<std::string> OfType(const std::vector<std::string>& records, char type) {
    std::vector<std::string> kept;
    // Keeps the order of the file, which lets the tests take payees by index.
    for (const std::string& record : records)
        if (!record.empty() && record[0] == type) kept.push_back(record);
    return kept;
}

// A street of 38 characters, the table's width.
const std::string kLongStreet = "1234 LONG AVENUE OF THE AMERICAS APT 9";

// Fills nearly every box so that each position can be checked with a distinct value. Account and
// Box11 share one text. Her address and box 13 are both NY; tests that must tell the two apart
// change Box13.
ReturnValues Jane() {
    return {{"TINType", "SSN"},  {"TIN", "412345678"},      {"Name1", "JANE DOE"},     {"Street", kLongStreet},
            {"City", "ALBANY"},  {"State", "NY"},           {"Zip", "12207"},          {"Mag", "True"},
            {"Box1", "1250.00"}, {"Box2", "03/15/2024"},    {"Box3Type", "5"},         {"Box3Amount", "1250.00"},
            {"Box4", "300.00"},  {"Box5", "TRX123"},        {"Box6", "R7"},            {"Box7", "50.00"},
            {"Box8", "C12"},     {"Box10", "W3"},           {"Box11", "DL1234567"},    {"Account", "DL1234567"},
            {"Box12", "PASS99"}, {"Box13", "NY"},           {"Box14", "1250.00"},      {"Box15", "62.50"},
            {"Box17", "10.00"}};
}
// The address stays in NY whatever `box13` is, so a result that follows the address instead of box
// 13 shows up. There is no Box4, Box7 or Account, which leaves those fields of the record to their
// empty forms.
ReturnValues Roe(std::string_view box13) {
    return {{"TINType", "SSN"},  {"TIN", "512345679"},   {"Name1", "JOHN ROE"}, {"Street", "9 OAK AVE"},
            {"City", "TROY"},    {"State", "NY"},        {"Zip", "12180"},      {"Mag", "True"},
            {"Box1", "700.00"},  {"Box2", "06/01/2024"}, {"Box3Type", "7"},     {"Box11", "ID77"},
            {"Box13", std::string(box13)}, {"Box14", "700.00"}, {"Box15", "35.00"}, {"Box18", "07 CLARK"}};
}

class W2gFireTest : public EfileOptionsTest {
protected:
    // Client ACME (EIN 987654321, Ohio) with its state ids for New York,
    // Indiana and Wisconsin, holding `returns`.
    TTaxChild& OpenW2g(const std::vector<ReturnValues>& returns) {
        // The order matters: the client and its state ids are in place before the window opens,
        // and the returns go in afterwards, straight into the table.
        Start();
        OpenStateLists();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        for (const auto& [column, value] : std::vector<std::pair<const char*, const char*>>{
                 {"TaxYear", "2024"}, {"TIN", "987654321"}, {"TINType", "EIN"}, {"Name1", "ACME CASINO"},
                 {"NameControl", "ACME"}, {"Street1", "9 STRIP RD"}, {"City", "DAYTON"}, {"State", "OH"},
                 {"Zip", "45402"}, {"TelephoneForQuestions", "9375550142"}})
            client.FieldByName(column).SetAsString(value);
        // With the client's own flag off, the "1" expected in Wisconsin's file cannot come from
        // this setting.
        client.FieldByName("CFSP").SetAsBoolean(false);
        client.Post();
        // The table of state ids has to exist before it is opened below.
        datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& csid = dm_->Csid();
        csid.Open();
        // Indiana's id turns up in the special data entries of the federal file, right behind the
        // county number.
        for (const auto& [state, id] : std::vector<std::pair<const char*, const char*>>{
                 {"NY", "12-3456789"}, {"IN", "IN-5555"}, {"WI", "WI-7777"}}) {
            csid.Insert();
            csid.FieldByName("ClientID").SetAsString(kClient);
            csid.FieldByName("State").SetAsString(state);
            csid.FieldByName("StateID").SetAsString(id);
            csid.Post();
        }
        MakeOptionsDialog();
        TTaxChild* window = Open(kFormW2g);
        // Throws because ASSERT macros return without a value and cannot be used in a function
        // that returns a reference. The exception also ends the test before the null window is
        // used.
        if (window == nullptr) throw std::logic_error("no W-2G window");
        InsertStoredReturns(kW2gTable, kClient, returns);
        // The returns were stored behind the open window's back, so its data set must be reread
        // before a file is written from it.
        window->ReturnTable().Refresh();
        return *window;
    }

    // The file of `efileState` (empty: the federal file) written from the
    // window's returns into a folder of the test's; its bytes.
    std::string Write(TTaxChild& window, const std::string& efileState,
                      std::function<bool(std::string_view, bool)> excluded = {}) {
        // Each state gets its own folder, "OUT" for the federal file and "OUTWI" for Wisconsin, so
        // files written in one test do not overwrite each other.
        const std::string folder = folder_.File("OUT" + efileState);
        std::filesystem::create_directories(folder);
        // The path is kept for a later ReadBack. `excluded` is moved in, and is an empty function
        // when the caller gives none.
        fileName_ = WriteFireFile(FireFileInputs{
            .Form = forms::gambling::kW2gDescription,
            .FormName = "W-2G",
            .Returns = window.GetDataSet(),
            .Module = *dm_,
            .ClientId = kClient,
            .Choices = FireFileChoices{.ReportingYear = "2024", .EfileState = efileState, .Folder = folder,
                                       .IsExcluded = std::move(excluded)},
            .Services = efile::MagServices{dialogs_, *window_},
            .Dialogs = dialogs_,
        });
        return ReadBytes(fileName_);
    }

    // The file `path` read back into the empty return table; the returns
    // stored, in their order.
    std::vector<ReturnValues> ReadBack(const std::string& path, bool amounts = true) {
        // Opens the window's own table a second time and clears it, so that what is found
        // afterwards came from the file. The stored returns are gone after the first call; further
        // calls need a file already written.
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(kW2gTable);
        table.Open();
        while (!table.IsEmpty()) {
            // Going back to the first row before each deletion means the loop does not depend on
            // where Delete leaves the cursor.
            table.First();
            table.Delete();
        }
        RirideRecordFile file(path);
        // The filer's TIN and the "W" are the values the payer record carries at 12 and 26.
        // ClientState repeats the client's Ohio, the last resort for box 13.
        StoreRirideReturns(file, RirideImportInputs{.Returns = table,
                                                    .Form = forms::gambling::kW2gDescription,
                                                    .Filer = {"987654321", "W"},
                                                    .IncludeAmounts = amounts,
                                                    .ClientState = "OH"});
        std::vector<ReturnValues> stored;
        table.SetIndexName("");
        for (table.First(); !table.Eof(); table.Next()) {
            ReturnValues values;
            // Amounts come back as the field's own text, so 62.50 reads as "62.5".
            for (const char* column : {"Name1", "Street", "State", "Box1", "Box3Type", "Box11", "Box13", "Box15"})
                values[column] = table.FieldByName(column).AsString();
            // A missing date can be null or zero. Both become an empty text here, so the tests
            // need a single comparison.
            const platform::TField& won = table.FieldByName("Box2");
            values["Box2"] = won.IsNull() || won.AsDateTime() == 0 ? "" : won.AsString();
            stored.push_back(std::move(values));
        }
        return stored;
    }

    // Path of the file last written; each Write replaces it.
    std::string fileName_;
};

TEST_F(W2gFireTest, TheFederalFileCarriesTheBoxesWhereThePublicationPutsThem) {
    ReturnValues jane = Jane();
    ReturnValues roe = Roe("IN");
    TTaxChild& window = OpenW2g({jane, roe});
    const std::string bytes = Write(window, "");
    // Comparing with an empty list, instead of testing for emptiness, prints the checker's
    // findings when the test fails.
    EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
    const std::vector<std::string> records = Records(bytes);
    const std::vector<std::string> payers = OfType(records, 'A');
    const std::vector<std::string> payees = OfType(records, 'B');
    // These two must stop the test, since the records are indexed right below.
    ASSERT_EQ(payers.size(), 1u);
    ASSERT_EQ(payees.size(), 2u);

    const std::string& a = payers[0];
    EXPECT_EQ(Pub(kPubPayer, a, "type of return"), "W ");
    // The codes name the amounts in use: Jane's box 1 goes to amount 1, box 4 to amount 2 and box
    // 7 to amount 7.
    EXPECT_EQ(Pub(kPubPayer, a, "amount codes"), Padded("127", 18));
    // W-2G is outside the combined program: the federal file says nothing.
    EXPECT_EQ(Pub(kPubPayer, a, "combined federal/state filer"), " ");
    EXPECT_EQ(Pub(kPubPayer, a, "payer's TIN"), "987654321");

    const std::string& b = payees[0];
    // Amounts are cents with leading zeros over 12 digits, so 1250.00 becomes 000000125000. Texts
    // are filled with spaces, and the date 03/15/2024 turns into 20240315.
    const struct {
        const char* field;
        std::string expected;
    } janeFields[] = {
        {"type of TIN", "2"},
        {"payee's TIN", "412345678"},
        {"payer's account number for payee", Padded("DL1234567", 20)},
        {"payment amount 1", "000000125000"},
        {"payment amount 2", "000000030000"},
        {"payment amount 7", "000000005000"},
        {"first payee name line", Padded("JANE DOE", 40)},
        {"payee mailing address", Padded(kLongStreet, 40)},
        {"blank 544-546", "   "},
        {"type of wager code", "5"},
        {"date won", "20240315"},
        {"transaction", Padded("TRX123", 15)},
        {"race", Padded("R7", 5)},
        {"cashier", Padded("C12", 5)},
        {"window", Padded("W3", 5)},
        {"first identification", Padded("DL1234567", 15)},
        {"second identification", Padded("PASS99", 15)},
        {"blank 616-662", std::string(47, ' ')},
        {"state income tax withheld", "000000006250"},
        {"local income tax withheld", "000000001000"},
        {"positions 747-748", "  "},
    };
    for (const auto& f : janeFields) EXPECT_EQ(Pub(kPubPayee, b, f.field), f.expected) << f.field;
    // Indiana: the county number of box 18, then the payer's state id.
    const std::string& roeRecord = payees[1];
    // Of "07 CLARK" just the two digits are used, and the id follows without a space: 2 + 7
    // characters make the 9 compared.
    EXPECT_EQ(Pub(kPubPayee, roeRecord, "special data entries").substr(0, 9), "07IN-5555");
    EXPECT_EQ(Pub(kPubPayee, roeRecord, "positions 747-748"), "  ");
    // Roe has no box 4, yet the payer record lists code 2 because of Jane. His field must hold
    // zeros, not spaces.
    EXPECT_EQ(Pub(kPubPayee, roeRecord, "payment amount 2"), "000000000000");
}

TEST_F(W2gFireTest, WisconsinsOwnFileIsCombinedAndCodesItsReturnsOnly) {
    ReturnValues jane = Jane();
    // Jane still lives in New York, so a Wisconsin code on her record must come from box 13.
    jane["Box13"] = "WI";
    TTaxChild& window = OpenW2g({jane, Roe("NY")});
    const std::string bytes = Write(window, "WI");
    // Beyond the federal layout's view of the combined program, the file
    // is sound.
    for (const std::string& line : efile::testing::CheckFireFile(bytes))
        EXPECT_TRUE(line.find("combined federal/state") != std::string::npos ||
                    line.find("CF/SF") != std::string::npos || line.find("K record") != std::string::npos)
            << line;
    const std::vector<std::string> records = Records(bytes);
    const std::vector<std::string> payees = OfType(records, 'B');
    ASSERT_EQ(OfType(records, 'A').size(), 1u);
    EXPECT_EQ(Pub(kPubPayer, OfType(records, 'A')[0], "combined federal/state filer"), "1");
    ASSERT_EQ(payees.size(), 2u);
    // Both returns are in the state's file, but just the one whose box 13 is Wisconsin gets the
    // code; Roe's New York return keeps two spaces.
    EXPECT_EQ(Pub(kPubPayee, payees[0], "positions 747-748"), kWisconsinCode);
    EXPECT_EQ(Pub(kPubPayee, payees[1], "positions 747-748"), "  ");

    // Read back, the code gives box 13 its state.
    const std::vector<ReturnValues> back = ReadBack(fileName_);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].at("Box13"), "WI");
}

TEST_F(W2gFireTest, OtherStatesFilesAreNotCombined) {
    // Jane's box 13 matches the state of this file and the client has an id there, and still
    // neither the payer flag nor a state code may be written.
    TTaxChild& window = OpenW2g({Jane()});
    const std::vector<std::string> records = Records(Write(window, "NY"));
    ASSERT_FALSE(OfType(records, 'A').empty());
    EXPECT_EQ(Pub(kPubPayer, OfType(records, 'A')[0], "combined federal/state filer"), " ");
    for (const std::string& b : OfType(records, 'B')) EXPECT_EQ(Pub(kPubPayee, b, "positions 747-748"), "  ");
}

TEST_F(W2gFireTest, TheExclusionListIsAskedAboutBoxThirteenNotTheAddress) {
    ReturnValues jane = Jane();
    // Both winners now have a New York address and differ in box 13. Asking about the address
    // would drop both; asking about box 13 drops Roe alone.
    jane["Box13"] = "WI";
    TTaxChild& window = OpenW2g({jane, Roe("NY")});
    // The state is trimmed before comparing, so padding from a fixed-width column does not matter.
    // The second argument plays no part here.
    const std::string bytes =
        Write(window, "", [](std::string_view state, bool) { return platform::TrimStr(state) == "NY"; });
    const std::vector<std::string> payees = OfType(Records(bytes), 'B');
    ASSERT_EQ(payees.size(), 1u);
    EXPECT_EQ(Pub(kPubPayee, payees[0], "first payee name line"), Padded("JANE DOE", 40));
}

TEST_F(W2gFireTest, AFileReadBackGivesBoxThirteenItsStateAndKeepsLongStreets) {
    // State tax was withheld, but this foreign winner has no address state, so the import has to
    // fall back on the client's.
    ReturnValues noState = Roe("NY");
    noState["Name1"] = "NO STATE";
    noState["TIN"] = "612345670";
    noState["Foreign"] = "True";
    noState["State"] = "";
    noState["Street3"] = "TORONTO ON CANADA";
    noState["Box15"] = "12.50";
    // Has a New York address but no state tax, the case in which box 13 has to stay empty.
    ReturnValues noTax = Roe("NY");
    noTax["Name1"] = "NO TAX";
    noTax["TIN"] = "712345671";
    noTax["Box15"] = "0.00";
    TTaxChild& window = OpenW2g({Jane(), noState, noTax});
    Write(window, "");
    const std::string federal = fileName_;
    // Box 13 was NY in all three returns and the federal file holds no code for it. The results
    // NY, OH and empty are therefore worked out from the tax and the states.
    const std::vector<ReturnValues> back = ReadBack(federal);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].at("Street"), kLongStreet);
    EXPECT_EQ(back[0].at("Box13"), "NY");
    EXPECT_EQ(back[0].at("Box3Type"), "5");
    EXPECT_EQ(back[0].at("Box11"), "DL1234567");
    EXPECT_EQ(back[0].at("Box15"), "62.5");
    EXPECT_EQ(back[1].at("Box13"), "OH") << "the client's state";
    EXPECT_EQ(back[2].at("Box13"), "");
    // Without the amounts nothing of box 13 is read.
    EXPECT_EQ(ReadBack(federal, false)[0].at("Box13"), "");

    // A record of 2023 leaves box 13 alone; a blank date won is no date.
    std::string bytes = ReadBytes(federal);
    // Offsets count from 0: the year at 1 is position 2 and the date at 547 is position 548. Each
    // replacement is as long as what it replaces, or the following records would no longer start
    // at multiples of 750.
    for (std::size_t at = 0; at + 750 <= bytes.size(); at += 750) {
        if (bytes[at] == 'A' || bytes[at] == 'B') bytes.replace(at + 1, 4, "2023");
        if (bytes[at] == 'B') bytes.replace(at + 547, 8, std::string(8, ' '));
    }
    const std::string older = folder_.File("OLDER.TXT");
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is read back.
    std::ofstream(older, std::ios::binary) << bytes;
    const std::vector<ReturnValues> olderBack = ReadBack(older);
    ASSERT_EQ(olderBack.size(), 3u);
    for (const ReturnValues& values : olderBack) {
        EXPECT_EQ(values.at("Box13"), "");
        EXPECT_EQ(values.at("Box2"), "");
    }

    // An unreadable date stops the import naming the payee record.
    bytes = ReadBytes(federal);
    // Finds the second payee by its line break. With the first "B" at 1500, the inner search gives
    // 1498 and adding 2 steps past that break; the outer search then gives 2248, and 2 more lands
    // on the record's first byte, 2250.
    const std::size_t second = bytes.find("\r\nB", bytes.find("\r\nB") + 2) + 2;
    // Eight characters again, with letters where the month belongs, so the field is neither blank
    // nor a date.
    bytes.replace(second + 547, 8, "2024AB01");
    const std::string broken = folder_.File("BROKEN.TXT");
    std::ofstream(broken, std::ios::binary) << bytes;
    // Caught by hand because the message is checked as well as the type. If nothing is thrown, the
    // line after the call fails the test.
    try {
        ReadBack(broken);
        ADD_FAILURE() << "the import went on";
    } catch (const platform::EConvertError& error) {
        // Payees are counted from 1 in file order, so the damaged record is number 2, and the name
        // is there to help find it.
        EXPECT_NE(std::string(error.what()).find("Payee record 2 (NO STATE)"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace w2g_fire_test
} // namespace formkit::testing
