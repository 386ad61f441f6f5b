// The Electronic Reporting run of the 5498, 5498-ESA and 5498-SA windows as
// a person runs it (Ctrl+E, the options dialog answered with OK, the
// closing box read): each file passes the layout checker, its payer record
// announces the form's type of return and amount codes and (only for the
// 5498, the one form of the three in the combined federal/state program)
// the combined filer; its payee records are checked field by field
// against the positions of IRS Publication 1220 (2024) written out here.
// A negative 5498 amount stops the run naming the return and the box, and
// no file is left behind.
#include "tests/efile/fire_layout_checker.h"
#include "tests/efile/fire_payee_positions.h"
#include "tests/formkit/efile_options_fixture.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/support/qt_modal_answer.h"

#include "datamodel/reference_lists.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/efile/efile_run.h"
#include "formkit/files/riride_import.h"
#include "formkit/efile/select_drive_dialog.h"
#include "forms/catalog/program_form_catalog.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace formkit::testing {
namespace f5498_efile_run_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Form type numbers, handed to Open and to the form catalog's ByType; OpenForm also chooses the
// stored table's prefix by them.
constexpr int kF5498 = 24;
constexpr int kF5498Esa = 25;
constexpr int kF5498Sa = 26;
// Length of one record including the CR/LF at 749-750. Run cuts the file at this step and
// ExpectRecord rejects a record of another length.
constexpr std::size_t kRecordLength = 750;

// ---- IRS Publication 1220 (2024): the fields of the records these forms
// fill (1-based start, length).
// Payee record "B": the positions every payee record shares
// (fire_payee_positions.h), then these forms' own.
using namespace qytest::fire_positions;
// Fills 508-543, so a form's own positions begin at 544.
constexpr PubField kBlank508{"blank", 508, 36};
// Covers 663-722 and so splits a form's own area in two: the blank before it has to end at 662 and
// the one after it starts at 723.
constexpr PubField kSpecialData{"special data entries", 663, 60};
constexpr PubField kTerminator{"blank or CR/LF", 749, 2};
// Form 5498, 544-748.
constexpr PubField k5498Blank544{"blank", 544, 3};
// The five indicators take one position apiece, 547-551. A set box is expected as "1" and a clear
// one as a space, not "0".
constexpr PubField k5498Ira{"IRA indicator (individual retirement account)", 547, 1};
constexpr PubField k5498Sep{"SEP indicator", 548, 1};
constexpr PubField k5498Simple{"SIMPLE indicator", 549, 1};
constexpr PubField k5498Roth{"Roth IRA indicator", 550, 1};
constexpr PubField k5498Rmd{"RMD indicator", 551, 1};
constexpr PubField k5498Year{"year of postponed contribution", 552, 4};
constexpr PubField k5498PostponedCode{"postponed/late contribution code", 556, 8};
constexpr PubField k5498RepaymentCode{"repayment code", 564, 2};
constexpr PubField k5498RmdDate{"RMD date", 566, 8};
constexpr PubField k5498Codes{"codes", 574, 2};
constexpr PubField k5498Blank576{"blank", 576, 87};
constexpr PubField k5498Blank723{"blank", 723, 24};
// Follows the blank at 723-746. It carries the state's number, not its letters: a CFSP of "CA" is
// expected here as "06". On the other two forms these positions belong to the blank that starts at
// 723.
constexpr PubField kCfsf{"combined federal/state code", 747, 2};
// Form 5498-ESA, 544-748.
constexpr PubField kEsaBlank544{"blank", 544, 119};
constexpr PubField kEsaBlank723{"blank", 723, 26};
// Form 5498-SA, 544-748.
constexpr PubField kSaBlank544{"blank", 544, 3};
// The record's order is Medicare Advantage, HSA, Archer, while the test cases list the columns as
// Box6HSA, Box6Archer, Box6MSA. Keep the two orders apart when editing either.
constexpr PubField kSaMedicare{"Medicare Advantage MSA indicator", 547, 1};
constexpr PubField kSaHsa{"HSA indicator", 548, 1};
constexpr PubField kSaArcher{"Archer MSA indicator", 549, 1};
constexpr PubField kSaBlank550{"blank", 550, 113};
constexpr PubField kSaBlank723{"blank", 723, 26};
// Payer record "A".
constexpr PubField kPayerCombined{"combined federal/state filer", 6, 1};
constexpr PubField kPayerTypeOfReturn{"type of return", 26, 2};
// Eighteen positions, one for each amount field of the payee record; codes beyond 9 go on as
// letters, so A stands for amount 10 and D for amount 13.
constexpr PubField kPayerAmountCodes{"amount codes", 28, 18};

// Turns the 1-based start into an offset: kCfsf (747, 2) needs at least 748 characters and reads
// substr(746, 2). A record that is too short gives a marker text, so the comparison fails readably
// where substr could throw.
std::string Field(std::string_view record, const PubField& field) {
    if (record.size() < static_cast<std::size_t>(field.start - 1 + field.length)) return "<short record>";
    return std::string(record.substr(static_cast<std::size_t>(field.start - 1), static_cast<std::size_t>(field.length)));
}
// Left-justifies by padding with spaces up to the field's length. A longer text is cut to that
// length without notice, so an expected value has to fit its field.
std::string Left(std::string_view text, const PubField& field) {
    std::string value(text);
    value.resize(static_cast<std::size_t>(field.length), ' ');
    return value;
}
std::string Blank(const PubField& field) { return std::string(static_cast<std::size_t>(field.length), ' '); }
// Payment amounts are zero-filled to 12 digits without a decimal point: 600000 cents becomes
// "000000600000". The value must be non-negative and have at most 12 digits, since the padding
// length is an unsigned subtraction.
std::string Cents(int64_t cents) {
    const std::string digits = std::to_string(cents);
    return std::string(12 - digits.size(), '0') + digits;
}

// One position range with the exact text wanted there, padding included; ExpectRecord insists that
// the value is as long as the field.
struct Expected {
    PubField field;
    std::string value;
};
// Checks `record` field by field; a position no field names must be blank.
void ExpectRecord(std::string_view record, const std::vector<Expected>& fields) {
    // The indexing at the end relies on this length. A failed ASSERT leaves this function but not
    // the calling test, which carries on with its next check.
    ASSERT_EQ(record.size(), kRecordLength);
    // Starts as 750 marker characters and is overwritten wherever an expected field lies. Whatever
    // is still a marker afterwards was claimed by no field. The marker cannot be a space, because
    // expected blanks count as claimed.
    std::string named(kRecordLength, '\x01');
    for (const Expected& e : fields) {
        // Guards the table itself: a value of the wrong length would make the replace below shift
        // the later positions of `named`.
        ASSERT_EQ(e.value.size(), static_cast<std::size_t>(e.field.length)) << e.field.name;
        EXPECT_EQ(Field(record, e.field), e.value) << e.field.name << " at " << e.field.start;
        named.replace(static_cast<std::size_t>(e.field.start - 1), e.value.size(), e.value);
    }
    for (std::size_t i = 0; i < named.size(); ++i)
        if (named[i] == '\x01') {
            // Reports the 1-based position, as in the publication, so it can be compared with the
            // field table directly.
            EXPECT_EQ(record[i], ' ') << "position " << i + 1 << " not in the table";
        }
}

// The common part of Jane's payee record (sequence number 3: after T and
// A), with the payment amounts `amounts` (by k) and zeros elsewhere.
std::vector<Expected> JanePayee(const std::vector<std::pair<int, int64_t>>& amounts) {
    // These values show what the run makes of the stored return and the client row: "doe" becomes
    // "DOE ", "ira-7" becomes "IRA-7", street and apartment are joined as "1 MAIN ST 4B", Zip and
    // ZipExt as "958141234", and the office code comes from the client. The form's own positions
    // from 544 on are left to the caller.
    std::vector<Expected> fields = {
        {kRecordType, "B"},
        {kPaymentYear, "2024"},
        {kCorrected, " "},
        {kNameControl, "DOE "},
        {kTinType, "2"},
        {kTin, "412345678"},
        {kAccount, Left("IRA-7", kAccount)},
        {kOfficeCode, "OF1 "},
        {kBlank45, Blank(kBlank45)},
        {kBlank271, Blank(kBlank271)},
        {kForeign, " "},
        {kName1, Left("JANE DOE", kName1)},
        {kName2, Blank(kName2)},
        {kAddress, Left("1 MAIN ST 4B", kAddress)},
        {kBlank408, Blank(kBlank408)},
        {kCity, Left("SACRAMENTO", kCity)},
        {kState, "CA"},
        {kZip, "958141234"},
        {kBlank499, " "},
        {kSequence, "00000003"},
        {kBlank508, Blank(kBlank508)},
        {kSpecialData, Blank(kSpecialData)},
        {kTerminator, "\r\n"},
    };
    // All 18 amount fields are listed, because an unused one holds zeros, not blanks. With {5,
    // 100} the fifth field is "000000000100" and the other seventeen are twelve zeros.
    for (int k = 1; k <= 18; ++k) {
        int64_t cents = 0;
        for (const auto& [code, value] : amounts)
            if (code == k) cents = value;
        fields.push_back({Amount(k), Cents(cents)});
    }
    return fields;
}

// Jane, a participant in California, e-filed, with `own` over these.
ReturnValues Jane(const ReturnValues& own = {}) {
    // Texts are stored partly in lower case, so the record also proves the upper-casing. Both
    // correction flags are false, which is why the corrected position is expected blank.
    ReturnValues values = {{"TINType", "SSN"},    {"TIN", "412345678"},  {"NameControl", "doe"},
                           {"Name1", "Jane Doe"}, {"Street", "1 Main St"}, {"Apartment", "4B"},
                           {"City", "Sacramento"}, {"State", "CA"},       {"Zip", "95814"},
                           {"ZipExt", "1234"},    {"Account", "ira-7"},  {"Mag", "True"},
                           {"Void", "False"},     {"CorrectedG", "False"}, {"CorrectedC", "False"}};
    // Replaces a column that is already there or adds a new one, so a case can rename the
    // participant as well as fill boxes.
    for (const auto& [column, value] : own) values[column] = value;
    return values;
}

// What the RIRIDE import reads back of a payee record of `formType`, with
// the payment information: each column of the form's own fields and
// amounts as text ("True"/"False", the text, the date's YYYYMMDD, cents).
std::map<std::string, std::string> ReadBack(const std::string& record, int formType) {
    // The form's catalog entry tells the reader which fields to look for, so the written record is
    // checked against the program's own reading as well as against the positions above.
    const formkit::RiridePayee payee =
        formkit::ReadRiridePayee(record, *forms::ProgramFormCatalog().ByType(formType), true);
    std::map<std::string, std::string> values;
    for (const auto& flag : payee.Flags) values[std::string(flag.Field)] = flag.Set ? "True" : "False";
    for (const auto& text : payee.Texts) values[std::string(text.Field)] = text.Value;
    for (const auto& date : payee.Dates) {
        // A date value of zero means no date and gives an empty text. Otherwise the parts are
        // packed into one number: 2025, 4, 1 gives 20250000 + 400 + 1 = 20250401.
        int year = 0, month = 0, day = 0;
        if (date.Value != 0) platform::DecodeDate(date.Value, year, month, day);
        values[std::string(date.Field)] = date.Value == 0 ? "" : std::to_string(year * 10000 + month * 100 + day);
    }
    // Zero amounts are left out of the map, so back.at() throws for a column that came back as
    // zero. Scaled values count ten-thousandths: 6000.00 is 60000000, and dividing by 100 gives
    // 600000 cents.
    for (const auto& amount : payee.Amounts)
        if (amount.Value.Scaled() != 0) values[std::string(amount.Field)] = std::to_string(amount.Value.Scaled() / 100);
    values["CFSP"] = payee.CFSP.value_or("");
    return values;
}

// Binary mode keeps the CR/LF bytes that the 750-byte records depend on. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drives the e-file run through the real window. OpenForm stores the returns and empties the
// output folder, the expected message boxes are registered, PressCtrlE runs the job, and then the
// file is examined. Run bundles these steps for a successful run; the negative-amount test takes
// them singly because it expects other boxes and no file.
class F5498EfileRunTest : public EfileOptionsTest {
protected:
    // The window of `formType` for ACME (a CF/SF filer, TIN 987654321)
    // holding exactly `returns`, on its first one; RIRIDE's folder emptied.
    // Called again, the same main window is set up afresh.
    TTaxChild& OpenForm(int formType, const std::vector<ReturnValues>& returns) {
        // The client row, the state lists and the options dialog are set up once per test, though
        // a test may open several forms in turn. GoogleTest builds a new fixture for each test, so
        // started_ begins false again.
        if (!started_) {
            Start();
            OpenStateLists();
            zod::TZODTable& row = dm_->Client();
            row.Edit();
            const std::map<std::string, std::string> values = {
                {"TaxYear", "2024"},     {"TIN", "987654321"},    {"TINType", "EIN"},
                {"Name1", "ACME TRUST"}, {"NameControl", "ACME"}, {"Street1", "9 FACTORY RD"},
                {"City", "DAYTON"},      {"State", "OH"},         {"Zip", "45402"},
                {"OfficeCode", "OF1"},   {"TelephoneForQuestions", "(937) 555-0142"}};
            for (const auto& [column, value] : values) row.FieldByName(column).SetAsString(value);
            // This flag puts the "1" in the 5498's payer record. It stays on for the ESA and SA
            // too, so their blank there comes from the form and not from the client.
            row.FieldByName("CFSP").SetAsBoolean(true);
            row.FieldByName("CorrectedReturns").SetAsBoolean(false);
            row.Post();
            MakeOptionsDialog();
            started_ = true;
        }
        // The table name is a prefix for the form followed by the client's code.
        const std::string table =
            std::string(formType == kF5498 ? "T00L" : formType == kF5498Esa ? "T00V" : "T00K") + kClient;
        TTaxChild* form = Open(formType);
        // Throws because a GoogleTest ASSERT cannot be used in a function that returns a value,
        // and without a window there is no reference to give back.
        if (form == nullptr) throw std::logic_error("no form window");
        {
            // A separate table object empties the stored returns of an earlier case. The inner
            // block ends its life before the new returns are inserted.
            zod::TZODTable stored;
            stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            stored.SetTableName(table);
            stored.Open();
            while (!stored.IsEmpty()) {
                stored.First();
                stored.Delete();
            }
        }
        InsertStoredReturns(table, kClient, returns);
        // The rows were written outside the window's own dataset, so it has to be refreshed before
        // it can stand on the first of them.
        form->ReturnTable().Refresh();
        form->GetDataSet().First();
        // The run appends to an existing transmittal, as its closing box says. A RIRIDE left from
        // the previous case would add records and upset the expected record types and sequence
        // number.
        std::filesystem::remove_all(program_.IrsFolder);
        std::filesystem::create_directories(program_.IrsFolder);
        return *form;
    }

    // Ctrl+E in the window's name box, the options dialog answered with OK.
    void PressCtrlE(TTaxChild& form) {
        // Window activation is asynchronous, so this waits up to 50 times 10 ms for it before
        // focus and keys are used. Running out of tries is not itself a failure; the check on
        // `shown` comes later.
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        bool shown = false;
        // Must be registered before the key press, because the modal dialog is answered while the
        // key is still being handled. The ASSERT inside leaves just this lambda, and `shown` is
        // set before it, so a missing button is reported apart from a missing dialog.
        qytest::AnswerNextModal([&](QWidget* modal) {
            shown = true;
            auto* button = modal->findChild<QPushButton*>(QStringLiteral("bOkay"));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_E, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown) << "the options dialog was not shown";
    }

    std::string Riride() const { return program_.IrsFolder + "/RIRIDE"; }
    bool started_ = false;
    // The closing box names the window's title and the file's path, so the text can be built only
    // once the form is open. The line breaks are bare carriage returns and have to match exactly.
    std::string Done(const TTaxChild& form) const {
        return platform::ui::FromQString(form.windowTitle()) + " was successfully appended to transmittal\r\r" +
               Riride() +
               "\r\rYou can continue appending information returns to this transmittal.\rUpload your completed "
               "transmittal to the IRS FIRE System.";
    }

    // Runs the e-file of `returns` of `formType`: the file's records.
    std::vector<std::string> Run(int formType, const std::vector<ReturnValues>& returns) {
        TTaxChild& form = OpenForm(formType, returns);
        // Registered ahead of the key press, since the box comes up during the run. The check for
        // unused expectations afterwards proves that it really appeared.
        dialogs_.ExpectMessageBox(Done(form), "Information", DialogButtons::Ok, DialogIcon::Information,
                                  DialogResult::Ok);
        PressCtrlE(form);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        const std::string bytes = ReadBytes(Riride());
        // The checker returns a list of complaints, so an empty list means the layout passed.
        EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
        std::vector<std::string> records;
        // Takes whole records only; leftover bytes at the end would not become a record.
        for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength)
            records.push_back(bytes.substr(at, kRecordLength));
        return records;
    }
};

// Strings together the first character of each record, giving the file's structure at a glance: T
// transmitter, A payer, B payee, C end of payer, K state totals, F end of transmission.
std::string TypesOf(const std::vector<std::string>& records) {
    std::string types;
    for (const std::string& record : records) types += record.front();
    return types;
}

// The first case fills every box with a different amount, so two swapped amount fields cannot go
// unnoticed. The second leaves nearly everything empty and sets one indicator, which shows that
// each unset field is blank and that the Roth flag sits at 550.
TEST_F(F5498EfileRunTest, The5498PayeeRecordHasEveryFieldInItsPlace) {
    const struct {
        const char* name;
        ReturnValues own;
        // Amount code and cents. The codes do not follow the box numbers: Box15a is code 7, while
        // Box12b, Box13a and Box14a are 11, 12 and 13.
        std::vector<std::pair<int, int64_t>> amounts;
        std::vector<Expected> tail;
    } cases[] = {
        {"every box",
         {{"IRA", "6000.00"},      {"Rollover", "100.01"},  {"RothIRAConversion", "200.00"}, {"Rechar", "3.00"},
          {"FairMarket", "45000.00"}, {"LifeInsurance", "12.00"}, {"Box15a", "700.00"},      {"SEP", "8.00"},
          {"SIMPLE", "9.00"},      {"RothIRA", "10.00"},    {"Box12b", "1200.00"},          {"Box13a", "500.00"},
          {"Box14a", "14.00"},     {"IRAInd", "True"},      {"SEPInd", "True"},             {"SIMPLEInd", "True"},
          {"RothIRAInd", "True"},  {"RMDInd", "True"},      {"Box12a", "04/01/2025"},       {"Box13b", "2024"},
          {"Box13c", "PO"},        {"Box14b", "QR"},        {"Box15b", "BK"},               {"CFSP", "CA"}},
         {{1, 600000}, {2, 10001}, {3, 20000}, {4, 300}, {5, 4500000}, {6, 1200}, {7, 70000}, {8, 800}, {9, 900},
          {10, 1000}, {11, 120000}, {12, 50000}, {13, 1400}},
         {{k5498Ira, "1"},
          {k5498Sep, "1"},
          {k5498Simple, "1"},
          {k5498Roth, "1"},
          {k5498Rmd, "1"},
          {k5498Year, "2024"},
          {k5498PostponedCode, Left("PO", k5498PostponedCode)},
          {k5498RepaymentCode, "QR"},
          {k5498RmdDate, "20250401"},
          {k5498Codes, "BK"},
          {kCfsf, "06"}}},
        {"a zero RMD date and no CFSP state",
         {{"FairMarket", "1.00"}, {"RothIRAInd", "True"}},
         {{5, 100}},
         {{k5498Ira, " "},
          {k5498Sep, " "},
          {k5498Simple, " "},
          {k5498Roth, "1"},
          {k5498Rmd, " "},
          {k5498Year, Blank(k5498Year)},
          {k5498PostponedCode, Blank(k5498PostponedCode)},
          {k5498RepaymentCode, "  "},
          {k5498RmdDate, Blank(k5498RmdDate)},
          {k5498Codes, "  "},
          {kCfsf, "  "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> records = Run(kF5498, {Jane(c.own)});
        const bool combined = c.own.contains("CFSP");
        // A K record is expected just when the return names a state. This has to be an ASSERT, as
        // the lines below index records[1] and records[2].
        ASSERT_EQ(TypesOf(records), combined ? "TABCKF" : "TABCF");
        EXPECT_EQ(Field(records[1], kPayerTypeOfReturn), "L ");
        EXPECT_EQ(Field(records[1], kPayerAmountCodes), Left("123456789ABCD", kPayerAmountCodes));
        // Expected in both cases: the payer is announced as a combined filer even when no return
        // carries a state.
        EXPECT_EQ(Field(records[1], kPayerCombined), "1");
        std::vector<Expected> payee = JanePayee(c.amounts);
        payee.push_back({k5498Blank544, Blank(k5498Blank544)});
        payee.push_back({k5498Blank576, Blank(k5498Blank576)});
        payee.push_back({k5498Blank723, Blank(k5498Blank723)});
        payee.insert(payee.end(), c.tail.begin(), c.tail.end());
        ExpectRecord(records[2], payee);
        // Read back by the RIRIDE import, the record gives the return's
        // boxes again.
        const std::map<std::string, std::string> back = ReadBack(records[2], kF5498);
        // Flags, codes and the state come back as they were stored, the state having been turned
        // from "06" into "CA" again. Amounts come back as cents: "100.01" is 1000100
        // ten-thousandths, hence "10001".
        for (const auto& [column, value] : c.own) {
            if (column == "Box12a") {
                EXPECT_EQ(back.at(column), "20250401");
            } else if (column == "Box13c" || column == "Box14b" || column == "Box15b" || column == "Box13b" ||
                       column == "CFSP" || value == "True") {
                EXPECT_EQ(back.at(column), value) << column;
            } else {
                EXPECT_EQ(back.at(column), std::to_string(TenThousandthsOf(value) / 100)) << column;
            }
        }
        if (!c.own.contains("Box12a")) {
            EXPECT_EQ(back.at("Box12a"), "");
        }
    }
}

// Both forms go through the same checks as the 5498, with the client still marked as a combined
// filer. The last case sets the HSA flag alone, which ties it to position 548; with all three
// flags set, a swap would not show.
TEST_F(F5498EfileRunTest, The5498EsaAnd5498SaRecordsCarryTheirBoxesAndNoCombinedFiling) {
    const struct {
        const char* name;
        int form;
        ReturnValues own;
        const char* type;
        const char* codes;
        std::vector<std::pair<int, int64_t>> amounts;
        std::vector<Expected> tail;
    } cases[] = {
        {"5498-ESA", kF5498Esa, {{"Box1", "2000.00"}, {"Box2", "150.25"}}, "V ", "12", {{1, 200000}, {2, 15025}},
         {{kEsaBlank544, Blank(kEsaBlank544)}, {kEsaBlank723, Blank(kEsaBlank723)}}},
        {"5498-SA with every kind of account", kF5498Sa,
         {{"Box1", "1.00"}, {"Box2", "2.00"}, {"Box3", "3.00"}, {"Box4", "4.00"}, {"Box5", "5.00"},
          {"Box6HSA", "True"}, {"Box6Archer", "True"}, {"Box6MSA", "True"}},
         "K ", "12345", {{1, 100}, {2, 200}, {3, 300}, {4, 400}, {5, 500}},
         {{kSaBlank544, Blank(kSaBlank544)},
          {kSaMedicare, "1"},
          {kSaHsa, "1"},
          {kSaArcher, "1"},
          {kSaBlank550, Blank(kSaBlank550)},
          {kSaBlank723, Blank(kSaBlank723)}}},
        {"5498-SA of an HSA", kF5498Sa, {{"Box2", "3850.00"}, {"Box6HSA", "True"}}, "K ", "12345", {{2, 385000}},
         {{kSaBlank544, Blank(kSaBlank544)},
          {kSaMedicare, " "},
          {kSaHsa, "1"},
          {kSaArcher, " "},
          {kSaBlank550, Blank(kSaBlank550)},
          {kSaBlank723, Blank(kSaBlank723)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> records = Run(c.form, {Jane(c.own)});
        // No K record: combined filing is absent although Jane lives in California and the client
        // takes part in it.
        ASSERT_EQ(TypesOf(records), "TABCF");
        EXPECT_EQ(Field(records[1], kPayerTypeOfReturn), c.type);
        EXPECT_EQ(Field(records[1], kPayerAmountCodes), Left(c.codes, kPayerAmountCodes));
        EXPECT_EQ(Field(records[1], kPayerCombined), " ");
        std::vector<Expected> payee = JanePayee(c.amounts);
        payee.insert(payee.end(), c.tail.begin(), c.tail.end());
        ExpectRecord(records[2], payee);
        const std::map<std::string, std::string> back = ReadBack(records[2], c.form);
        // No amount in these cases is zero, so each column is present in the map that ReadBack
        // returns.
        for (const auto& [column, value] : c.own)
            EXPECT_EQ(back.at(column), value == "True" ? value : std::to_string(TenThousandthsOf(value) / 100))
                << column;
    }
}

TEST_F(F5498EfileRunTest, ANegative5498AmountStopsTheRunNamingTheReturnAndTheBox) {
    // The faulty return comes second, after a good one, so the test shows that the message counts
    // to the right return and that the good one leaves no partial file.
    TTaxChild& form = OpenForm(kF5498, {Jane({{"IRA", "5.00"}}), Jane({{"Box12b", "-1.00"}, {"Name1", "John Roe"}})});
    // Two boxes are expected: first the one naming the return and the box, then the general
    // failure notice. OpenForm and PressCtrlE are called directly because Run would expect the
    // success box.
    dialogs_.ExpectMessageBox("ID # 2: the amount in \"12b RMD Amount\" is negative.\r\n\r\n"
                              "Negative amounts cannot be reported. Correct the return and run Electronic Reporting "
                              "again.",
                              "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    dialogs_.ExpectMessageBox("An unexpected error occurred while appending your transmittal.\r\rContact technical "
                              "support at " +
                                  std::string(kEfileSupportTelephone),
                              "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    PressCtrlE(form);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_FALSE(std::filesystem::exists(Riride()));
}

} // namespace
} // namespace f5498_efile_run_test
} // namespace formkit::testing
