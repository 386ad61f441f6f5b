// The 1098 window's FIRE file against the 2024 Publication 1220: the file
// of two mortgages checked whole by the independent layout checker, its
// payer record's type of return and combined federal/state place, and each
// payee record field by field against a position table written here from
// the publication's general payee layout and its Form 1098 positions
// 544-750; the payee records read back through the RIRIDE reader into
// another client's table (the property text split 26 + 13, a count of
// "0000" read as none); a negative interest refused with the return and
// the box named.
//
// The publication gives amount code 6 to the outstanding mortgage
// principal and leaves code 5 blank for the filer's use: the window files
// the real estate taxes there, and the payer record announces codes 1 to
// 6. A payee record laid out by the publication's table alone reads back
// each amount code into its box.
#include "tests/efile/fire_layout_checker.h"
#include "tests/forms/mortgage/form_1098_fire_positions.h"
#include "tests/formkit/efile_options_fixture.h"
#include "tests/formkit/stored_returns.h"
#include "tests/support/written_files.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/efile/fire_file_step.h"
#include "formkit/files/riride_import.h"
#include "formkit/files/riride_import_step.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"
#include "quillory/tax_year.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing::form_1098_fire_test {
namespace {

using forms::mortgage::k1098Description;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kForm1098 = 17;
const std::string kTable = std::string("T003") + kClient;

using namespace form_1098_fire_positions;

// Box 8's lines: joined by blanks they run to 45 characters, of which the
// record keeps 39.
const std::string kJoinedProperty = "12 MAPLE ST UNIT 4 SPRINGFIELD IL 62701";

// JANE DOE: every amount, both dates, box 8 on four lines, one property.
// JOHN ROE: the property is the borrower's address (box 7), three
// properties, no dates.
std::vector<ReturnValues> Mortgages() {
    const ReturnValues common = {{"TINType", "SSN"}, {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"},
                                 {"Mag", "True"},    {"Void", "False"},  {"CorrectedG", "False"},
                                 {"CorrectedC", "False"}};
    ReturnValues jane = common;
    for (const auto& [column, value] : ReturnValues{
             {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"NameControl", "DOE"}, {"Street", "1 MAIN ST"},
             {"Account", "LN-1001"}, {"ZipExt", "1234"}, {"Interest", "5000.00"}, {"PointsPaid", "250.00"},
             {"Refund", "10.00"}, {"Insurance", "20.00"}, {"RETax", "1200.00"}, {"Principal", "150000.00"},
             {"Origination", "03/15/2015"}, {"PropertyIndicator", "False"}, {"PropertyAddress1", "12 MAPLE ST"},
             {"PropertyAddress2", "UNIT 4"}, {"PropertyAddress3", "SPRINGFIELD IL 62701"},
             {"PropertyAddress4", "LOT 7"}, {"NumProperties", "1"}, {"Acquisition", "06/01/2024"}})
        jane[column] = value;
    ReturnValues john = common;
    for (const auto& [column, value] : ReturnValues{
             {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "2 OAK AVE"}, {"Interest", "800.00"},
             {"Principal", "90000.00"}, {"PropertyIndicator", "True"}, {"PropertyAddress1", "9 ELM ST"},
             {"NumProperties", "3"}})
        john[column] = value;
    return {jane, john};
}

class Form1098FireTest : public EfileOptionsTest {
protected:
    // The lender ACME (EIN 271234567) with the transmitter stored and the
    // 1098 window open on `returns`.
    TTaxChild& OpenWith(const std::vector<ReturnValues>& returns) {
        Start();
        OpenStateLists();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        const std::map<std::string, std::string> values = {
            {"TaxYear", std::string(quillory::kTaxYear)},
            {"TIN", "271234567"},
            {"TINType", "EIN"},
            {"Name1", "ACME LENDING"},
            {"NameControl", "ACME"},
            {"Street1", "9 PIER RD"},
            {"City", "ALBANY"},
            {"State", "NY"},
            {"Zip", "12207"},
            {"TelephoneForQuestions", "(518) 555-0142"},
        };
        for (const auto& [column, value] : values) client.FieldByName(column).SetAsString(value);
        client.FieldByName("CorrectedReturns").SetAsBoolean(false);
        client.FieldByName("CFSP").SetAsBoolean(true);
        client.Post();
        MakeOptionsDialog();
        TTaxChild* form = Open(kForm1098);
        if (form == nullptr) throw std::logic_error("the window did not open");
        QApplication::processEvents();
        InsertStoredReturns(kTable, kClient, returns);
        form->ReturnTable().Refresh();
        form->GetDataSet().First();
        return *form;
    }
    std::string WriteFire(TTaxChild& form) {
        const TfmSelectDrive& options = *options_;
        return WriteFireFile(FireFileInputs{
            .Form = form.Description(),
            .FormName = form.FormName(),
            .Returns = form.GetDataSet(),
            .Module = *dm_,
            .ClientId = kClient,
            .Choices = FireFileChoices{.ReportingYear = std::string(quillory::kTaxYear),
                                       .PriorYear = options.IsPriorYear(),
                                       .TestFile = options.IsTestFile(),
                                       .EfileState = {},
                                       .Folder = program_.IrsFolder,
                                       .FileType = 0,
                                       .IsExcluded = {}},
            .Services = efile::MagServices{dialogs_, *window_},
            .Dialogs = dialogs_,
        });
    }
    // The file's records, in order.
    static std::vector<std::string> RecordsOf(const std::string& bytes) {
        std::vector<std::string> records;
        for (std::size_t at = 0; at + kRirideRecordLength <= bytes.size(); at += kRirideRecordLength)
            records.push_back(bytes.substr(at, kRirideRecordLength));
        return records;
    }
};

using FieldTable = std::vector<std::pair<PubField, std::string>>;

// The payee record's fields as the publication fills them for one of the
// two mortgages.
FieldTable PayeeFields(bool jane) {
    const std::string year(quillory::kTaxYear);
    FieldTable fields = {
        {kRecordType, "B"},
        {kPaymentYear, year},
        {kCorrected, " "},
        {kNameControl, jane ? "DOE " : Blank(kNameControl)},
        {kTinType, "2"},
        {kTin, jane ? "412345678" : "512345679"},
        {kAccount, Left(jane ? "LN-1001" : "", kAccount.length)},
        {kOfficeCode, Blank(kOfficeCode)},
        {kBlank45, Blank(kBlank45)},
        {Amount(kPubInterest), Cents(jane ? 500000 : 80000)},
        {Amount(kPubPoints), Cents(jane ? 25000 : 0)},
        {Amount(kPubRefund), Cents(jane ? 1000 : 0)},
        {Amount(kPubInsurance), Cents(jane ? 2000 : 0)},
        {Amount(kPubFilerUse), Cents(jane ? 120000 : 0)},
        {Amount(kPubPrincipal), Cents(jane ? 15000000 : 9000000)},
        {kBlank271, Blank(kBlank271)},
        {kForeign, " "},
        {kName1, Left(jane ? "JANE DOE" : "JOHN ROE", kName1.length)},
        {kName2, Blank(kName2)},
        {kAddress, Left(jane ? "1 MAIN ST" : "2 OAK AVE", kAddress.length)},
        {kBlank408, Blank(kBlank408)},
        {kCity, Left("ALBANY", kCity.length)},
        {kState, "NY"},
        {kZip, Left(jane ? "122071234" : "12207", kZip.length)},
        {kBlank499, " "},
        {kBlank508, Blank(kBlank508)},
        {kOrigination, jane ? "20150315" : Blank(kOrigination)},
        {kPropertyIndicator, jane ? " " : "1"},
        // With box 7 checked the property is the borrower's address and no
        // text is filed, whatever box 8 holds.
        {kPropertyAddress, jane ? kJoinedProperty : Blank(kPropertyAddress)},
        {kOther, Blank(kOther)},
        {kBlank631, Blank(kBlank631)},
        // Fewer than two properties: zeros.
        {kProperties, jane ? "0000" : "0003"},
        {kSpecialData, Blank(kSpecialData)},
        {kAcquisition, jane ? "20240601" : Blank(kAcquisition)},
        {kBlank731, Blank(kBlank731)},
        {kEnd, "\r\n"},
    };
    // The codes Form 1098 has no use for: zeros.
    for (int slot = 7; slot <= 18; ++slot) fields.emplace_back(Amount(slot), Cents(0));
    return fields;
}

TEST_F(Form1098FireTest, EveryPayeeFieldStandsWhereThePublicationPutsIt) {
    TTaxChild& form = OpenWith(Mortgages());
    const std::string bytes = qytest::ReadFileBytes(WriteFire(form));
    EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
    ASSERT_EQ(bytes.size() % kRirideRecordLength, 0u);
    const std::vector<std::string> records = RecordsOf(bytes);
    ASSERT_EQ(records.size(), 6u);
    std::string types;
    for (const std::string& record : records) types += record[0];
    EXPECT_EQ(types, "TABBCF");

    // The payer record: Form 1098 is not in the combined federal/state
    // program, so position 6 stays blank for a client that takes part.
    EXPECT_EQ(FieldOf(records[1], kATypeOfReturn), "3 ");
    EXPECT_EQ(FieldOf(records[1], kACombined), " ");
    EXPECT_EQ(FieldOf(records[1], kATin), "271234567");

    for (std::size_t payee = 0; payee < 2; ++payee) {
        SCOPED_TRACE(payee == 0 ? "JANE" : "JOHN");
        const std::string& record = records[2 + payee];
        const FieldTable fields = PayeeFields(payee == 0);
        int covered = 0;
        for (const auto& [field, text] : fields) {
            ASSERT_EQ(text.size(), static_cast<std::size_t>(field.length)) << field.name;
            EXPECT_EQ(FieldOf(record, field), text) << field.name << " at " << field.start;
            covered += field.length;
        }
        // The record sequence number counts the records from the first.
        EXPECT_EQ(FieldOf(record, kSequence), std::string(7, '0') + std::to_string(3 + payee));
        // Every position of the record is in the table once, the sequence
        // number aside.
        EXPECT_EQ(covered + kSequence.length, static_cast<int>(kRirideRecordLength));
    }
}

// The payee's mailing address carries the apartment after the street
// unless the client's "Suppress printing apartment number" is set.
TEST_F(Form1098FireTest, TheMailingAddressLeavesTheApartmentOutWhenTheClientSaysSo) {
    std::vector<ReturnValues> returns = Mortgages();
    returns[0]["Apartment"] = "4B";
    TTaxChild& form = OpenWith(returns);
    for (const bool suppress : {false, true}) {
        SCOPED_TRACE(suppress ? "left out" : "printed");
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("T98SuppressApartment").SetAsBoolean(suppress);
        client.Post();
        const std::string bytes = qytest::ReadFileBytes(WriteFire(form));
        EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
        const std::vector<std::string> records = RecordsOf(bytes);
        ASSERT_GE(records.size(), 4u);
        EXPECT_EQ(FieldOf(records[2], kAddress), Left(suppress ? "1 MAIN ST" : "1 MAIN ST 4B", kAddress.length));
        EXPECT_EQ(FieldOf(records[3], kAddress), Left("2 OAK AVE", kAddress.length));
    }
}

// The outstanding principal is filed under code 6, the real estate taxes
// under the filer's code 5, and the payer record lists exactly the codes
// its payee records carry: 1 to 6.
TEST_F(Form1098FireTest, ThePrincipalIsFiledUnderAmountCodeSix) {
    TTaxChild& form = OpenWith(Mortgages());
    const std::vector<std::string> records = RecordsOf(qytest::ReadFileBytes(WriteFire(form)));
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(FieldOf(records[1], kAAmountCodes), Left("123456", kAAmountCodes.length));
    EXPECT_EQ(FieldOf(records[2], Amount(kPubPrincipal)), Cents(15000000));
    EXPECT_EQ(FieldOf(records[2], Amount(kPubFilerUse)), Cents(120000));
    EXPECT_EQ(FieldOf(records[3], Amount(kPubPrincipal)), Cents(9000000));
    EXPECT_EQ(FieldOf(records[3], Amount(kPubFilerUse)), Cents(0));
}

TEST_F(Form1098FireTest, TheWrittenFileReadsBackIntoAnotherClientsTable) {
    TTaxChild& form = OpenWith(Mortgages());
    const std::string file = WriteFire(form);
    datamodel::CreateT003Table(datamodel::kCurrentYearDatabaseName, "OTHER");
    zod::TZODTable other;
    other.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    other.SetTableName("T003OTHER");
    other.Open();
    RirideRecordFile read(file);
    const RirideFiler filer{"271234567", "3"};
    EXPECT_EQ(CountRirideReturns(read, filer), (RirideCounts{1, 2}));
    EXPECT_EQ(StoreRirideReturns(read, RirideImportInputs{.Returns = other, .Form = k1098Description, .Filer = filer}),
              2);
    other.SetIndexName("IX_TIN");
    other.First();
    const auto text = [&other](const char* column) { return platform::TrimStr(other.FieldByName(column).AsString()); };
    // JANE: the amounts (cents as ten-thousandths), the dates, box 8's text
    // as far as it was filed, split 26 + 13, and one property.
    EXPECT_EQ(text("TIN"), "412345678");
    EXPECT_EQ(text("Name1"), "JANE DOE");
    EXPECT_EQ(text("Account"), "LN-1001");
    EXPECT_EQ(other.FieldByName("Interest").AsCurrency(), 50000000);
    EXPECT_EQ(other.FieldByName("PointsPaid").AsCurrency(), 2500000);
    EXPECT_EQ(other.FieldByName("Refund").AsCurrency(), 100000);
    EXPECT_EQ(other.FieldByName("Insurance").AsCurrency(), 200000);
    EXPECT_EQ(other.FieldByName("Principal").AsCurrency(), 1500000000);
    EXPECT_EQ(other.FieldByName("RETax").AsCurrency(), 12000000);
    EXPECT_EQ(other.FieldByName("Origination").AsDateTime(), platform::EncodeDate(2015, 3, 15));
    EXPECT_EQ(other.FieldByName("Acquisition").AsDateTime(), platform::EncodeDate(2024, 6, 1));
    EXPECT_FALSE(other.FieldByName("PropertyIndicator").AsBoolean());
    EXPECT_EQ(text("PropertyAddress1"), kJoinedProperty.substr(0, 26));
    EXPECT_EQ(text("PropertyAddress2"), kJoinedProperty.substr(26, 13));
    EXPECT_EQ(text("PropertyAddress3"), "");
    // "0000", fewer than two: stored as none here; the window's own post
    // raises a count below one to one.
    EXPECT_EQ(other.FieldByName("NumProperties").AsInteger(), 0);
    // JOHN: box 7, no text, three properties, no dates.
    other.Next();
    EXPECT_EQ(text("TIN"), "512345679");
    EXPECT_TRUE(other.FieldByName("PropertyIndicator").AsBoolean());
    EXPECT_EQ(text("PropertyAddress1"), "");
    EXPECT_EQ(other.FieldByName("NumProperties").AsInteger(), 3);
    EXPECT_EQ(other.FieldByName("Interest").AsCurrency(), 8000000);
    EXPECT_TRUE(other.FieldByName("Origination").IsNull() || other.FieldByName("Origination").AsDateTime() == 0);
    other.Close();
}

// A payee record laid out from the publication's table alone, another
// amount under each of the six codes, reads each code back into its box:
// the outstanding principal from code 6 into box 2, the filer's code 5
// into the real estate taxes.
TEST_F(Form1098FireTest, APublicationLaidRecordReadsEachAmountCodeIntoItsBox) {
    Start();
    const struct {
        int code;
        const char* column;
        int64_t cents;
    } amounts[] = {
        {kPubInterest, "Interest", 111111},  {kPubPoints, "PointsPaid", 22222}, {kPubRefund, "Refund", 3333},
        {kPubInsurance, "Insurance", 44444}, {kPubFilerUse, "RETax", 55555},   {kPubPrincipal, "Principal", 6666666},
    };
    const std::string year(quillory::kTaxYear);
    std::vector<efile::testing::FireField> payee = {{kRecordType.start, "B"},
                                                    {kPaymentYear.start, year},
                                                    {kTinType.start, "2"},
                                                    {kTin.start, "412345678"},
                                                    {kName1.start, "JANE DOE"}};
    for (int slot = 1; slot <= 18; ++slot) payee.push_back({Amount(slot).start, Cents(0)});
    for (const auto& amount : amounts) payee.push_back({Amount(amount.code).start, Cents(amount.cents)});
    const std::string file = folder_.File("PUBLICATION");
    qytest::WriteFileBytes(file, efile::testing::AssembleFireRecord({{1, "T" + year}}) +
                                     efile::testing::AssembleFireRecord({{kRecordType.start, "A"},
                                                                         {kPaymentYear.start, year},
                                                                         {kATin.start, "271234567"},
                                                                         {kATypeOfReturn.start, "3"},
                                                                         {kAAmountCodes.start, "123456"}}) +
                                     efile::testing::AssembleFireRecord(payee) +
                                     efile::testing::AssembleFireRecord({{1, "C00000001"}}) +
                                     efile::testing::AssembleFireRecord({{1, "F00000001"}}));
    datamodel::CreateT003Table(datamodel::kCurrentYearDatabaseName, "OTHER");
    zod::TZODTable other;
    other.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    other.SetTableName("T003OTHER");
    other.Open();
    RirideRecordFile read(file);
    const RirideFiler filer{"271234567", "3"};
    ASSERT_EQ(StoreRirideReturns(read, RirideImportInputs{.Returns = other, .Form = k1098Description, .Filer = filer}),
              1);
    other.First();
    for (const auto& amount : amounts) {
        SCOPED_TRACE(amount.column);
        // Stored in ten-thousandths.
        EXPECT_EQ(other.FieldByName(amount.column).AsCurrency(), amount.cents * 100);
    }
    other.Close();
}

TEST_F(Form1098FireTest, ANegativeInterestStopsTheRunNamingTheReturnAndTheBox) {
    std::vector<ReturnValues> mortgages = Mortgages();
    mortgages[1]["Interest"] = "-1.00";
    TTaxChild& form = OpenWith(mortgages);
    dialogs_.ExpectMessageBox("ID # 2: the amount in \"1 Mortgage interest received\" is "
                              "negative.\r\n\r\nNegative amounts cannot be reported. Correct the return and run "
                              "Electronic Reporting again.",
                              "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    EXPECT_THROW(WriteFire(form), platform::EAbort);
    EXPECT_NO_THROW(dialogs_.Verify());
}

} // namespace
} // namespace formkit::testing::form_1098_fire_test
