// Tests of the data module's shared-table events: the defaults of new rows,
// the calculated fields, the checks before ALE group members and sponsors
// are posted, the ALE group limit, the per-client filters, the delete
// handlers of the transmission log and switching the post-error handler.
#include "datamodel/aca_file_names.h"
#include "datamodel/shared_table_events.h"
#include "tests/datamodel/shared_tables_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace datamodel::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using Row = std::map<std::string, std::string>;

// Adds nothing to the shared setup and opens no table, so each test opens the tables it needs. The
// two fixtures further down prepare a client filter or folders first.
class SharedTableEvents : public SharedTablesTest {};

// ---- New rows ----------------------------------------------------------------------

TEST_F(SharedTableEvents, ANewFilerGetsTheDefaultsOfEveryFormFamily) {
    // Both rounds use the same database, which is why the ids differ: C1 is made with the
    // preference off, C2 with it on. The row from the first round is still there during the
    // second.
    for (const bool suppress : {false, true}) {
        SCOPED_TRACE(suppress);
        program_.PrefSuppressA = suppress;
        zod::TZODTable& client = dm_->Client();
        client.Open();
        client.Append();
        client.FieldByName("Id").SetAsString(suppress ? "C2" : "C1");
        client.Post();
        // Closing and reopening makes the checks below read the stored row instead of the edit
        // buffer. The row then has to be located by its id, because in the second round the table
        // holds two.
        client.Close();
        client.Open();
        ASSERT_TRUE(client.Locate("Id", TextValue(suppress ? "C2" : "C1"), 0));

        EXPECT_EQ(client.FieldByName("LockedForms").AsString(), std::string(64, '0'));
        EXPECT_EQ(client.FieldByName("TaxYear").AsString(), "2024");
        EXPECT_EQ(client.FieldByName("TINType").AsString(), "EIN");
        for (const char* password :
             {"Password", "Password1", "Password2", "Password3", "Password4", "Password5", "Password6", "Password7",
              "Password8", "Password9", "PasswordX", "PasswordFP", "PasswordB", "PasswordP", "PasswordF",
              "PasswordMC", "PasswordT", "PasswordA", "PasswordNE", "PasswordD", "PasswordQ", "PasswordS",
              "PasswordM", "PasswordL", "PasswordV", "PasswordK", "PasswordW", "PasswordN", "PasswordZ",
              "PasswordU", "PasswordW2", "PasswordW2C", "Password5BM", "Password5CM"})
            EXPECT_EQ(client.FieldByName(password).AsString(), "") << password;
        const Row texts = {{"W2TypeOfEmployer", "R"}, {"W2KindOfEmployer", "N"}, {"MMREFTaxCode", "?"},
                           {"MMREFAgentIndicator", "?"}};
        for (const auto& [field, value] : texts) EXPECT_EQ(client.FieldByName(field).AsString(), value) << field;
        for (const char* field : {"W2ComputeFICA", "W2SuppressFullName", "PrintTelephone", "T99KPSE"})
            EXPECT_TRUE(client.FieldByName(field).AsBoolean()) << field;
        for (const char* field : {"InActive", "CorrectedReturns", "CFSP", "Foreign", "CorporateApplies",
                                  "W3ThirdPartySickPayPayer", "T98PropertyIndicator", "T99KEPF", "T99KTPP",
                                  "MMREFTermBusiness", "W2SetControl"})
            EXPECT_FALSE(client.FieldByName(field).AsBoolean()) << field;
        // The null check stands beside the value check because a blank amount could also read as
        // 0.0. The default has to be a stored zero.
        for (const char* field : {"W3ThirdPartySickPayWH", "T98TotalShares", "T98CapitalReserve"}) {
            EXPECT_FALSE(client.FieldByName(field).IsNull()) << field;
            EXPECT_EQ(client.FieldByName(field).AsFloat(), 0.0) << field;
        }
        // This default is not fixed. It copies PrefSuppressA as it stood when the row was
        // appended, so C1 gets false and C2 gets true.
        EXPECT_EQ(client.FieldByName("SuppressInstructionsA").AsBoolean(), suppress);
        client.Close();
    }
    // The rows kept their preference: nothing was saved.
    EXPECT_TRUE(mainWindow_.SavedSections().empty());
}

// The flag and the preference feed each other: a new row takes its flag from the preference, and a
// posted row whose flag differs writes it back and saves the section. Equal values save nothing,
// which the count of saved sections shows.
TEST_F(SharedTableEvents, TheLastFilerPostedSetsTheInstructionsPreference) {
    zod::TZODTable& client = dm_->Client();
    client.Open();
    AddRow(client, {{"Id", "C1"}});
    EXPECT_TRUE(mainWindow_.SavedSections().empty());

    // Turning the flag on makes it differ from the preference, so this post both changes
    // PrefSuppressA and saves "Desktop" once.
    client.Edit();
    client.FieldByName("SuppressInstructionsA").SetAsBoolean(true);
    client.Post();
    EXPECT_TRUE(program_.PrefSuppressA);
    EXPECT_EQ(mainWindow_.SavedSections(), std::vector<std::string>{"Desktop"});

    // The next new filer starts with it; posting it unchanged saves nothing.
    AddRow(client, {{"Id", "C2"}});
    // The flag was not set for C2, so the true value can come only from the preference that C1
    // changed. The count stays at 1 because C2 was posted with an equal flag.
    EXPECT_TRUE(client.FieldByName("SuppressInstructionsA").AsBoolean());
    EXPECT_EQ(mainWindow_.SavedSections().size(), 1u);
}

TEST_F(SharedTableEvents, NewTransmittersSponsorsAndMembersGetTheirDefaults) {
    zod::TZODTable& transmitter = dm_->Transmitter();
    transmitter.Open();
    AddRow(transmitter, {{"TIN", "123456789"}});
    EXPECT_FALSE(transmitter.FieldByName("ForeignEntity").AsBoolean());
    EXPECT_FALSE(transmitter.FieldByName("ForeignEntity").IsNull());
    EXPECT_EQ(transmitter.FieldByName("PreferredMethod").AsString(), "2");
    EXPECT_EQ(transmitter.FieldByName("PreparerCode").AsString(), "S");

    zod::TZODTable& sponsors = dm_->Sponsors();
    sponsors.Open();
    // The defaults are read while the row is still being inserted. It is cancelled instead of
    // posted because a sponsor without id, name and address would be refused by the checks before
    // posting.
    sponsors.Append();
    EXPECT_FALSE(sponsors.FieldByName("Foreign").IsNull());
    EXPECT_FALSE(sponsors.FieldByName("Foreign").AsBoolean());
    sponsors.Cancel();

    // The ClientID of a new member comes from ActiveClientID, not from the filter. The two are set
    // to the same client here so that the new row belongs to the rows shown.
    program_.ActiveClientID = "C7";
    zod::TZODTable& members = dm_->ALEGroup();
    dm_->FilterALEGroupByClient("C7");
    members.Open();
    members.Append();
    EXPECT_EQ(members.FieldByName("ClientID").AsString(), "C7");
    members.Cancel();
}

// ---- Calculated fields ---------------------------------------------------------------

TEST_F(SharedTableEvents, TransmitterZipCodesAreSplitOnlyWhenNineCharactersLong) {
    // One stored zip with the code and extension expected from it. Nine characters are split five
    // and four: "123456789" gives "12345-6789" and "6789". Another length is passed through with
    // an empty extension.
    struct Case {
        const char* stored;
        const char* code;
        const char* extension;
    };
    // The last case is nine characters long as stored but seven once its blanks are trimmed.
    // Measuring the length before trimming would split it, so the order of the two steps matters.
    const Case cases[] = {
        {"12345", "12345", ""},
        {"123456789", "12345-6789", "6789"},
        {"1234567", "1234567", ""},
        {"", "", ""},
        {" 1234567 ", "1234567", ""}, // trimmed first
    };
    zod::TZODTable& transmitter = dm_->Transmitter();
    transmitter.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same value goes into the three zip columns, so one row checks the three pairs of
        // calculated fields against the same expectation.
        AddRow(transmitter, {{"Zip", c.stored}, {"CompanyZip", c.stored}, {"SubmitterZip", c.stored}});
        for (const auto& [code, extension] : {std::pair{"ZipCode", "ZipExt"},
                                              {"CompanyZipCode", "CompanyZipExt"},
                                              {"SubmitterZipCode", "SubmitterZipExt"}}) {
            EXPECT_EQ(transmitter.FieldByName(code).AsString(), c.code) << code;
            EXPECT_EQ(transmitter.FieldByName(extension).AsString(), c.extension) << extension;
        }
        // Drops the row of this case so that the next one does not add to it.
        transmitter.Delete();
    }
}

TEST_F(SharedTableEvents, TransmitterSubmitterEinFollowsTheDashPreference) {
    zod::TZODTable& transmitter = dm_->Transmitter();
    transmitter.Open();
    AddRow(transmitter, {{"EIN", "123456789"}});
    EXPECT_EQ(transmitter.FieldByName("SubmitterEIN").AsString(), "12-3456789");
    program_.PrefSuppressDashes = true;
    // The stored EIN has not changed, only the preference. The refresh has the calculated field
    // worked out again, and the dash disappears without the row being edited.
    transmitter.Refresh();
    EXPECT_EQ(transmitter.FieldByName("SubmitterEIN").AsString(), "123456789");
}

// The contact names are joined from their parts with single blanks. DGEContact has just a first
// and a last name filled here and still comes out as "BO DIAZ", without a gap for anything left
// out. TINType decides where the dashes go: an SSN is grouped 3-2-4, unlike the 2-7 of an EIN.
TEST_F(SharedTableEvents, ClientContactsAndTaxpayerIdAreCalculated) {
    zod::TZODTable& client = dm_->Client();
    client.Open();
    AddRow(client, {{"Id", "C1"},
                    {"TINType", "SSN"},
                    {"TIN", "123456789"},
                    {"ACAFirstName", "ANN"},
                    {"ACAMiddleInitial", "B"},
                    {"ACALastName", "LEE"},
                    {"ACASuffix", "JR"},
                    {"DFirstName", "BO"},
                    {"DLastName", "DIAZ"}});
    EXPECT_EQ(client.FieldByName("ACAContact").AsString(), "ANN B LEE JR");
    EXPECT_EQ(client.FieldByName("DGEContact").AsString(), "BO DIAZ");
    EXPECT_EQ(client.FieldByName("TaxPayerID").AsString(), "123-45-6789");
    program_.PrefSuppressDashes = true;
    client.Refresh();
    EXPECT_EQ(client.FieldByName("TaxPayerID").AsString(), "123456789");
}

// The preference is switched on before any row is added, yet both EINs keep the dash after the
// second digit. That sets these two fields apart from SubmitterEIN and TaxPayerID, which follow
// the preference.
TEST_F(SharedTableEvents, MemberAndSponsorEinsAlwaysShowTheirDash) {
    program_.PrefSuppressDashes = true;
    program_.ActiveClientID = "C1";
    dm_->FilterALEGroupByClient("C1");
    zod::TZODTable& members = dm_->ALEGroup();
    members.Open();
    AddRow(members, {{"Name1", "PART CO"}, {"TIN", "987654321"}, {"MFTE", "12"}});
    EXPECT_EQ(members.FieldByName("EIN").AsString(), "98-7654321");

    zod::TZODTable& sponsors = dm_->Sponsors();
    sponsors.Open();
    // The sponsor has to be complete, since AddRow must get past the checks before posting. The
    // blank EIN is tried afterwards by editing this accepted row.
    const Row sponsor = {{"Id", "S1"}, {"Name1", "PLAN"}, {"Street1", "1 MAIN"}, {"City", "ERIE"},
                         {"State", "PA"}, {"Zip", "16501"}, {"EIN", "123456789"}};
    AddRow(sponsors, sponsor);
    EXPECT_EQ(sponsors.FieldByName("TaxpayerID").AsString(), "12-3456789");
    // A blank EIN leaves the field empty (the post check is for the user).
    sponsors.BeforePost = nullptr;
    sponsors.Edit();
    sponsors.FieldByName("EIN").SetAsString("");
    sponsors.Post();
    EXPECT_EQ(sponsors.FieldByName("TaxpayerID").AsString(), "");
}

TEST_F(SharedTableEvents, PennsylvaniaTotalsAddTheirColumnsExactly) {
    zod::TZODTable& pa = dm_->PA1667();
    pa.Open();
    pa.Append();
    pa.FieldByName("Id").SetAsString("C1");
    // The amounts are chosen so that a column left out or added to the wrong total changes the
    // result. TotalC is 1000001 + 20000 + 3 + 4000 = 1024004; without T9NC it would be 1024001.
    // The quarters use a digit place each, so 1 + 10 + 100 + 1000 = 1111 shows at a glance which
    // one is missing.
    const std::map<std::string, platform::TCurrency> amounts = {
        {"W2C", 1000001}, {"T9MC", 20000}, {"T9NC", 3}, {"T9RC", 4000},   {"W2T", 11}, {"T9MT", 22},
        {"T9NT", 33},     {"T9RT", 44},    {"Q1C", 1},  {"Q2C", 10},      {"Q3C", 100}, {"Q4C", 1000},
        {"Q1T", 5},       {"Q2T", 50},     {"Q3T", 500}, {"Q4T", 5000}};
    for (const auto& [field, amount] : amounts) pa.FieldByName(field).SetAsCurrency(amount);
    pa.Post();
    EXPECT_EQ(pa.FieldByName("TotalC").AsCurrency(), 1024004);
    EXPECT_EQ(pa.FieldByName("TotalT").AsCurrency(), 110);
    EXPECT_EQ(pa.FieldByName("TotalQC").AsCurrency(), 1111);
    EXPECT_EQ(pa.FieldByName("TotalQT").AsCurrency(), 5555);
}

TEST_F(SharedTableEvents, FieldsAreMadeOnceAndKeptAcrossCloseAndOpen) {
    // What a table must hold: the number of stored columns, then the calculated fields with their
    // sizes. A size of 0 marks a currency field, for which the size itself is not compared. Adding
    // a column or a calculated field to one of these tables means changing its case here.
    struct Case {
        zod::TZODTable* table;
        int storedColumns;
        std::vector<std::pair<const char*, int>> calculated; // name, size (0: currency)
    };
    const Case cases[] = {
        {&dm_->Client(), 141, {{"ACAContact", 50}, {"DGEContact", 50}, {"TaxPayerID", 11}}},
        {&dm_->Transmitter(),
         46,
         {{"ZipExt", 4},
          {"CompanyZipExt", 4},
          {"SubmitterZipExt", 4},
          {"ZipCode", 10},
          {"CompanyZipCode", 10},
          {"SubmitterZipCode", 10},
          {"SubmitterEIN", 10}}},
        {&dm_->ALEGroup(), 7, {{"EIN", 10}}},
        {&dm_->Sponsors(), 15, {{"TaxpayerID", 10}}},
        {&dm_->PA1667(), 27, {{"TotalC", 0}, {"TotalT", 0}, {"TotalQC", 0}, {"TotalQT", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->GetTableName());
        // For the filer table this is 141 stored columns plus 3 calculated fields, 144 in all.
        const int total = c.storedColumns + static_cast<int>(c.calculated.size());
        // The second round is the point of the loop: if opening made the fields again, the count
        // would grow or the fields would be replaced by default ones.
        for (int round = 0; round < 2; ++round) {
            c.table->Open();
            EXPECT_FALSE(c.table->DefaultFields());
            EXPECT_EQ(c.table->FieldCount(), total);
            c.table->Close();
            EXPECT_EQ(c.table->FieldCount(), total); // persistent: kept while closed
        }
        // The table is closed by now, so these lookups also depend on the fields outliving the
        // close.
        for (const auto& [name, size] : c.calculated) {
            const platform::TField& field = c.table->FieldByName(name);
            EXPECT_EQ(field.FieldKind(), platform::fkCalculated) << name;
            EXPECT_EQ(field.DataType(), size == 0 ? platform::ftCurrency : platform::ftString) << name;
            if (size != 0) {
                EXPECT_EQ(field.Size(), size) << name;
            }
        }
        // The stored columns must come first in the field list and the calculated ones after them.
        // This loop reads the first storedColumns positions and would meet a calculated field if
        // the order changed.
        for (int i = 0; i < c.storedColumns; ++i)
            EXPECT_EQ(c.table->Fields()[i].FieldKind(), platform::fkData) << c.table->Fields()[i].FieldName();
    }
}

// ---- ALE group ----------------------------------------------------------------------

class ALEGroupEvents : public SharedTablesTest {
protected:
    // The base setup comes first because it provides the data module used here. The active client
    // and the filter are both set to C1 before the table is opened, so new members belong to C1
    // and the rows shown are its own.
    void SetUp() override {
        SharedTablesTest::SetUp();
        program_.ActiveClientID = "C1";
        dm_->FilterALEGroupByClient("C1");
        dm_->ALEGroup().Open();
    }

    // Makes a member that passes the checks before posting. The number must be at least 1, because
    // it is also the employee count and 0 is refused. Member 31 gets the TIN 100000031, so the
    // nine digits are kept.
    void AddMember(int number) {
        AddRow(dm_->ALEGroup(), {{"Name1", "MEMBER " + std::to_string(number)},
                                 {"TIN", std::to_string(100000000 + number)},
                                 {"MFTE", std::to_string(number)}});
    }
};

TEST_F(ALEGroupEvents, TheThirtyFirstMemberOfAClientIsRefusedUnlessUnlimited) {
    zod::TZODTable& members = dm_->ALEGroup();
    // Another client's members do not count.
    program_.ActiveClientID = "C2";
    // These rows are posted for C2 while the filter still shows C1. If they counted towards the
    // limit, C1 would be stopped at its 28th member instead of its 31st. They are also hidden from
    // the RecordCount below, which is 30 and not 33.
    for (int n = 1; n <= 3; ++n) AddMember(n);
    program_.ActiveClientID = "C1";
    for (int n = 1; n <= 30; ++n) AddMember(n);
    EXPECT_EQ(members.RecordCount(), 30);

    ExpectErrorDialog("A maximum of 30 ALE Group members is allowed.");
    // The refusal comes on Append, before there is a row to fill in. The table is therefore back
    // in browse state and needs no Cancel, unlike a member refused on Post.
    EXPECT_TRUE(Aborts([&] { members.Append(); }));
    EXPECT_EQ(members.State(), platform::dsBrowse);
    EXPECT_EQ(members.RecordCount(), 30);

    // Lifting the limit acts at once on the open table: the same client that was just refused gets
    // its 31st member.
    dm_->SetALEGroupUnlimited(true);
    AddMember(31);
    EXPECT_EQ(members.RecordCount(), 31);
    dm_->SetALEGroupUnlimited(false);
}

TEST_F(ALEGroupEvents, AMemberNeedsNameEinAndEmployeeCountInThatOrder) {
    // Values typed by the user, the one message expected and the key posted to the main window
    // with it. The letter differs with the field that is missing.
    struct Case {
        Row values;
        const char* message;
        const char* altKey;
    };
    // The first case has three faults and reports only the name, the second has two and reports
    // only the EIN, so checking stops at the first fault. Blanks count as missing, and an employee
    // count of 0 is refused just like one that was not entered.
    const Case cases[] = {
        {{{"Name1", "  "}, {"TIN", ""}, {"MFTE", "0"}}, "Member name is required.", "PostAltKey(A)"},
        {{{"Name1", "CO"}, {"TIN", " "}, {"MFTE", ""}}, "EIN is required.", "PostAltKey(E)"},
        {{{"Name1", "CO"}, {"TIN", "123456789"}, {"MFTE", "0"}}, "Average monthly employee count is required.",
         "PostAltKey(M)"},
        {{{"Name1", "CO"}, {"TIN", "123456789"}}, "Average monthly employee count is required.", "PostAltKey(M)"},
    };
    zod::TZODTable& members = dm_->ALEGroup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The whole list of calls is compared below, so what earlier cases recorded has to be
        // cleared first.
        mainWindow_.ClearCalls();
        members.Append();
        for (const auto& [field, value] : c.values) members.FieldByName(field).SetAsString(value);
        ExpectErrorDialog(c.message);
        EXPECT_TRUE(Aborts([&] { members.Post(); }));
        EXPECT_EQ(members.State(), platform::dsInsert); // left for the user to complete
        EXPECT_EQ(mainWindow_.Calls(), std::vector<std::string>{c.altKey});
        // The refused row is still being inserted. Cancelling it lets the next Append start afresh
        // and keeps the final count at 0.
        members.Cancel();
    }
    EXPECT_EQ(members.RecordCount(), 0);
}

// ---- Sponsors -------------------------------------------------------------------------

TEST_F(SharedTableEvents, SponsorChecksRunInOrderAndFollowTheForeignFlag) {
    const Row complete = {{"Id", "S1"},   {"Name1", "PLAN"}, {"EIN", "123456789"}, {"Street1", "1 MAIN"},
                          {"City", "ERIE"}, {"State", "PA"},  {"Zip", "16501"}};
    // The changes are laid over a complete sponsor, so a case names just the fields it spoils. A
    // null refusal means that the post must succeed.
    struct Case {
        const char* name;
        Row changes;
        const char* refusal; // nullptr: accepted
    };
    // Several cases blank a later field too, which pins the order: with both Street1 and City
    // empty, the street is reported. With Foreign set, an empty city is passed over and the
    // country is asked for instead. Once the country is given, city, state and zip may all be
    // blank.
    const Case cases[] = {
        {"all blank", {{"Id", ""}, {"Name1", ""}, {"EIN", ""}}, "Field \"Sponsor ID\" requires input."},
        {"name", {{"Name1", " "}, {"EIN", ""}}, "Field \"Name Line 1\" requires input."},
        {"ein", {{"EIN", ""}, {"Street1", ""}}, "Field \"EIN\" requires input."},
        {"street", {{"Street1", ""}, {"City", ""}}, "Field \"Street Address\" requires input."},
        {"city", {{"City", ""}, {"Zip", ""}}, "Field \"City\" requires input."},
        {"state", {{"State", ""}}, "Field \"State\" requires input."},
        {"zip", {{"Zip", ""}}, "Field \"Zip Code\" requires input."},
        {"domestic", {}, nullptr},
        {"foreign without country", {{"Foreign", "True"}, {"City", ""}}, "Field \"CountryCd\" requires input."},
        {"foreign with country", {{"Foreign", "True"}, {"City", ""}, {"State", ""}, {"Zip", ""}, {"CountryCode", "CA"}},
         nullptr},
    };
    zod::TZODTable& sponsors = dm_->Sponsors();
    sponsors.Open();
    int accepted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sponsors.Append();
        Row values = complete;
        // The number moves on only after an accepted post, so refused cases reuse an id that was
        // not stored. The domestic sponsor becomes S1 and the foreign one S2. The changes are
        // applied after this line so that the first case can still blank the id.
        values["Id"] = "S" + std::to_string(accepted + 1);
        for (const auto& [field, value] : c.changes) values[field] = value;
        for (const auto& [field, value] : values) sponsors.FieldByName(field).SetAsString(value);
        if (c.refusal == nullptr) {
            sponsors.Post();
            ++accepted;
            continue;
        }
        ExpectErrorDialog(c.refusal);
        EXPECT_TRUE(Aborts([&] { sponsors.Post(); }));
        EXPECT_EQ(sponsors.State(), platform::dsInsert);
        sponsors.Cancel();
    }
    // Two cases are accepted, so two rows must remain; a refused row that had been stored after
    // all would show up here.
    EXPECT_EQ(sponsors.RecordCount(), accepted);
}

// ---- Filters ------------------------------------------------------------------------

TEST_F(SharedTableEvents, FiltersShowOneClientsRowsAlsoForAnIdWithAQuote) {
    // Ids that a careless filter would mix up. The quotes would break or alter the filter text
    // unless they are escaped, and O''NEIL must stay distinct from O'NEIL. C1 is a prefix of C10,
    // and c1 differs from C1 only by case.
    const std::vector<std::string> ids = {"O'NEIL", "ONEIL", "O''NEIL", "'", "C1", "C10", "c1"};
    zod::TZODTable& csid = dm_->Csid();
    csid.Open();
    zod::TZODTable& members = dm_->ALEGroup();
    members.Open();
    for (const std::string& id : ids) {
        AddRow(csid, {{"ClientID", id}, {"State", "PA"}, {"StateID", id}});
        // A member gets its client from ActiveClientID when the row is made, so this must be set
        // before the member is added. The Csid row above names its client directly.
        program_.ActiveClientID = id;
        AddRow(members, {{"Name1", id}, {"TIN", "123456789"}, {"MFTE", "5"}});
    }
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        dm_->FilterCSIDByClient(id);
        // Every client's row is in the table by now, so a match that is too wide gives extra ids
        // and one that is too narrow gives none.
        EXPECT_EQ(Column(csid, "StateID"), std::vector<std::string>{id});
        dm_->FilterALEGroupByClient(id);
        EXPECT_EQ(Column(members, "Name1"), std::vector<std::string>{id});
    }
    // An id without rows must give an empty view and not fall back to showing every client.
    dm_->FilterCSIDByClient("NOBODY");
    EXPECT_TRUE(csid.IsEmpty());
}

// ---- Transmission log ------------------------------------------------------------------

class TransmissionLogEvents : public SharedTablesTest {
protected:
    // Makes one folder that is the AIR folder and one that is not, since the delete handlers treat
    // a row by where its files are. AirFolder is set without a trailing separator, while the rows
    // store their path with one.
    void SetUp() override {
        SharedTablesTest::SetUp();
        air_ = folder_.File("AIR");
        other_ = folder_.File("ELSEWHERE");
        std::filesystem::create_directory(air_);
        std::filesystem::create_directory(other_);
        program_.AirFolder = air_;
        dm_->Transmissions().Open();
    }

    // A log row for `fileSpec` in `folder` with both files written.
    void AddTransmittal(const std::string& folder, const std::string& fileSpec, const std::string& fType,
                        const std::string& receiptId = "") {
        // The streams are temporaries and close at the end of the statement, so both files are
        // complete on disk before the row is added.
        for (const std::string& name : {fileSpec, ManifestFileName(fileSpec)})
            std::ofstream(folder + "/" + name) << "x";
        AddRow(dm_->Transmissions(), {{"Id", "C1"},
                                      {"FilePath", folder + "/"},
                                      {"FileSpec", fileSpec},
                                      {"FType", fType},
                                      {"ReceiptID", receiptId}});
    }
    static bool Exists(const std::string& folder, const std::string& name) {
        return std::filesystem::exists(folder + "/" + name);
    }
    bool BothExist(const std::string& folder, const std::string& fileSpec) {
        return Exists(folder, fileSpec) && Exists(folder, ManifestFileName(fileSpec));
    }
    // Not the opposite of BothExist: with one of the two files left, both functions return false.
    // A half-finished deletion therefore fails either check.
    bool NoneExists(const std::string& folder, const std::string& fileSpec) {
        return !Exists(folder, fileSpec) && !Exists(folder, ManifestFileName(fileSpec));
    }

    std::string air_;
    std::string other_;
};

TEST_F(TransmissionLogEvents, ATestTransmittalInTheAirFolderTakesItsFilesWithoutAsking) {
    AddTransmittal(air_, "1094C_Request_T1.xml", "T");
    // A second transmittal in the same folder shows that deleting a row takes the files of that
    // row and leaves its neighbour's alone.
    AddTransmittal(air_, "1094C_Request_T2.xml", "T");
    zod::TZODTable& log = dm_->Transmissions();
    ASSERT_TRUE(log.Locate("FileSpec", TextValue("1094C_Request_T1.xml"), 0));
    log.Delete();
    EXPECT_TRUE(NoneExists(air_, "1094C_Request_T1.xml"));
    EXPECT_TRUE(BothExist(air_, "1094C_Request_T2.xml"));
    EXPECT_EQ(log.RecordCount(), 1);
    // A production row without a receipt id goes the same way; the folder
    // is compared with a separator added to both sides.
    program_.AirFolder = air_ + "/";
    // The receipt id consists of blanks and must count as none; otherwise this production row
    // would be kept as in the next test.
    AddTransmittal(air_, "1094C_Request_P1.xml", "P", "  ");
    ASSERT_TRUE(log.Locate("FileSpec", TextValue("1094C_Request_P1.xml"), 0));
    log.Delete();
    EXPECT_TRUE(NoneExists(air_, "1094C_Request_P1.xml"));
}

TEST_F(TransmissionLogEvents, AProductionTransmittalWithAReceiptIdIsKept) {
    AddTransmittal(air_, "1094C_Request_P1.xml", "P", "1095C-24-00000001");
    zod::TZODTable& log = dm_->Transmissions();
    dialogs_.ExpectMessageBox("A Receipt ID exists on transmittal\r\n\r\n1094C_Request_P1.xml",
                              "Production File Not Deleted!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    // The refusal comes before anything is removed, so the row and both files are still there. It
    // takes a production row and a receipt id that is not blank; the prompt names the file.
    EXPECT_TRUE(Aborts([&] { log.Delete(); }));
    EXPECT_EQ(log.RecordCount(), 1);
    EXPECT_TRUE(BothExist(air_, "1094C_Request_P1.xml"));
}

TEST_F(TransmissionLogEvents, ElsewhereTheUserDecidesAboutTheFiles) {
    // What each answer does to the row and to the files. They are separate decisions: No removes
    // the row and leaves the files, while Cancel stops the whole deletion.
    struct Case {
        DialogResult answer;
        bool rowDeleted;
        bool filesDeleted;
    };
    const Case cases[] = {
        {DialogResult::Cancel, false, false},
        {DialogResult::No, true, false},
        {DialogResult::Yes, true, true},
    };
    zod::TZODTable& log = dm_->Transmissions();
    AddTransmittal(air_, "KEEP.xml", "T"); // keeps the log from emptying
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The name is built from the answer's number so that each case has its own row and files.
        // The row refused with Cancel stays in the log, and a shared name would let Locate find it
        // again in a later case.
        const std::string name = "T" + std::to_string(static_cast<int>(c.answer)) + ".xml";
        AddTransmittal(other_, name, "T");
        // The file name is the caption of the prompt, which is what "(above)" in the text refers
        // to.
        dialogs_.ExpectMessageBox("Remove the associated transmittal (above) as well?", name,
                                  DialogButtons::YesNoCancel, DialogIcon::Question, c.answer);
        ASSERT_TRUE(log.Locate("FileSpec", TextValue(name), 0));
        EXPECT_EQ(Aborts([&] { log.Delete(); }), !c.rowDeleted);
        EXPECT_EQ(log.Locate("FileSpec", TextValue(name), 0), !c.rowDeleted);
        // Checked both ways, so a deletion that takes just one of the two files fails in each
        // case.
        EXPECT_EQ(NoneExists(other_, name), c.filesDeleted);
        EXPECT_EQ(BothExist(other_, name), !c.filesDeleted);
        ASSERT_FALSE(dialogs_.Prompts().empty());
        EXPECT_EQ(dialogs_.Prompts().back().DefaultButton, 3); // Cancel preselected
    }
}

TEST_F(TransmissionLogEvents, MissingFilesAreSkippedAndAnEmptiedLogIsReopened) {
    AddTransmittal(air_, "GONE.xml", "T");
    // Only the transmittal is removed beforehand and its manifest stays. NoneExists below then
    // proves that the deletion goes on to the manifest after finding the first file gone.
    std::filesystem::remove(air_ + "/GONE.xml");
    zod::TZODTable& log = dm_->Transmissions();
    int opens = 0;
    // Attached after the fixture has opened the log, so the count starts at 0 and the one opening
    // seen is the one that follows the deletion of the last row.
    log.AfterOpen = [&](platform::TDataSet&) { ++opens; };
    log.Delete();
    EXPECT_TRUE(NoneExists(air_, "GONE.xml"));
    EXPECT_TRUE(log.Active());
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(opens, 1);
}

// The separator added follows the style of the path: a path with backslashes gets a backslash, one
// with slashes a slash. A path that already ends in one is returned unchanged.
TEST(SharedTableFolders, ASeparatorIsAddedOnlyWhenMissing) {
    EXPECT_EQ(WithTrailingSeparator("/a/AIR"), "/a/AIR/");
    EXPECT_EQ(WithTrailingSeparator("/a/AIR/"), "/a/AIR/");
    EXPECT_EQ(WithTrailingSeparator("C:\\Q\\AIR"), "C:\\Q\\AIR\\");
    EXPECT_EQ(WithTrailingSeparator("C:\\Q\\AIR\\"), "C:\\Q\\AIR\\");
}

// ---- The post-error handler switch ------------------------------------------------------

TEST_F(SharedTableEvents, ImportsSwitchThePostErrorHandlerByTableName) {
    // The names are written in mixed case on purpose, because the table is looked up by name
    // without regard to case.
    struct Case {
        const char* name;
        zod::TZODTable* table;
    };
    const Case cases[] = {
        {"client", &dm_->Client()},
        {"Csid", &dm_->Csid()},
        {"alegroup", &dm_->ALEGroup()},
        {"SPONSOR", &dm_->Sponsors()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(static_cast<bool>(c.table->OnPostError));
        dm_->DetachPostErrorHandler(c.name);
        EXPECT_FALSE(static_cast<bool>(c.table->OnPostError));
        EXPECT_TRUE(static_cast<bool>(c.table->OnEditError)); // only the post handler
        dm_->AttachPostErrorHandler(c.name);
        EXPECT_TRUE(static_cast<bool>(c.table->OnPostError));
    }
    // Neither call may have an effect: the first name matches no table in the switch, and the
    // transmitter table is not among those that can be switched. Both keep their handlers and no
    // error is raised.
    dm_->DetachPostErrorHandler("Sponsors"); // the table's name is Sponsor
    dm_->DetachPostErrorHandler("Transmitter");
    EXPECT_TRUE(static_cast<bool>(dm_->Sponsors().OnPostError));
    EXPECT_TRUE(static_cast<bool>(dm_->Transmitter().OnPostError));
}

TEST_F(SharedTableEvents, ADetachedClientTableLetsTheRawPostErrorThrough) {
    zod::TZODTable& client = dm_->Client();
    client.Open();
    AddRow(client, {{"Id", "C1"}});
    // Used twice, with the handler detached and then attached, so that the same failure is
    // compared. Each use leaves a refused row behind, which the Cancel after it drops.
    auto addDuplicate = [&] {
        client.Append();
        client.FieldByName("Id").SetAsString("C1");
        client.Post();
    };
    // A second filer with an existing id fails while the record is
    // prepared (-8).
    dm_->DetachPostErrorHandler("client");
    EXPECT_EQ(RecordRefusalOf(addDuplicate), zod::eecPrepareFailed);
    client.Cancel();

    dm_->AttachPostErrorHandler("CLIENT");
    // With the handler back, the same failure turns into a message and a silent abort, so the
    // caller no longer sees the engine's code.
    ExpectErrorDialog("Constraint violation: Already on file!");
    EXPECT_TRUE(Aborts(addDuplicate));
    client.Cancel();
    EXPECT_EQ(client.RecordCount(), 1);
}

} // namespace
} // namespace datamodel::testing
