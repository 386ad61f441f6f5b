// The 1098-E, 1098-F and 1098-T windows' Electronic Reporting runs, as a
// person runs them (Ctrl+E, the options dialog answered, the closing box
// read): each federal file checked whole by the independent layout checker,
// its payer record's type of return and amount codes, and each payee
// record's amounts and the form's own places checked field by field
// against a position table written here from IRS Publication 1220 (2024);
// the payee records read back through the RIRIDE reader (the 1098-F's
// amount codes by the record's payment year); the 1098-F run refused for a
// client of a year before the form was filed electronically; a negative
// 1098-T adjustment stopping the run with the return and the box named.
#include "tests/efile/fire_layout_checker.h"
#include "tests/formkit/efile_options_fixture.h"
#include "tests/formkit/stored_returns.h"
#include "tests/support/qt_modal_answer.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/efile/efile_run.h"
#include "formkit/window/import_dialog_parts.h"
#include "formkit/files/riride_import.h"
#include "formkit/files/riride_import_dialog.h"
#include "formkit/files/text_import.h"
#include "platform/base/exception.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "platform/base/currency.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace f1098eft_fire_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The numbers by which the fixture's Open picks the form's window.
constexpr int kForm1098E = 19;
constexpr int kForm1098F = 20;
constexpr int kForm1098T = 21;
// Records follow one another at this length; the file is cut by position and not by line ends.
constexpr std::size_t kRecordLength = 750;

// ---- IRS Publication 1220 (2024) -------------------------------------------------

struct PubField {
    // Counted from 1, as the publication counts; Place turns it into a string offset.
    int start;
    int length;
    const char* name;
};

// Payer record "A".
constexpr PubField kPubTypeOfReturn{26, 2, "type of return"};
// One position for each amount code in use, filled from the left and padded with blanks.
constexpr PubField kPubAmountCodes{28, 18, "amount codes"};
constexpr PubField kPubPayerTin{12, 9, "payer's TIN"};

// Payee record "B", the fields every form shares.
constexpr PubField kPubPaymentYear{2, 4, "payment year"};
constexpr PubField kPubNameControl{7, 4, "payee name control"};
constexpr PubField kPubTinType{11, 1, "type of TIN"};
constexpr PubField kPubPayeeTin{12, 9, "payee's TIN"};
constexpr PubField kPubAccount{21, 20, "issuer's account number for payee"};
constexpr PubField kPubName1{288, 40, "first payee name line"};
constexpr PubField kPubAddress{368, 40, "payee mailing address"};
constexpr PubField kPubCity{448, 40, "payee city"};
constexpr PubField kPubState{488, 2, "payee state"};
constexpr PubField kPubZip{490, 9, "payee ZIP code"};
// Payment amount k (1-9, then A-H and J), twelve positions each from 55.
PubField PubAmount(char code) {
    // The letters run A to H, then J.
    const int slot = code <= '9' ? code - '0' : code == 'J' ? 18 : code - 'A' + 10;
    // Code 1 starts at 55, code A is slot 10 and starts at 163, and code H is slot 17 at 247. J
    // takes slot 18 at 259; the plain letter arithmetic would give 19, since the codes have no I.
    return {55 + 12 * (slot - 1), 12, "payment amount"};
}

// Payee record "B", positions 544-748 of each form.
constexpr PubField kPub1098E[] = {
    {544, 3, "blank"},
    {547, 1, "origination fees/capitalized interest indicator"},
    {548, 115, "blank"},
    {663, 60, "special data entries"},
    {723, 26, "blank"},
};
// The fields must follow each other without a gap from 544 to 748, blanks included: 544 + 8 = 552,
// 552 + 39 = 591, and so on to 674 + 75 = 749. ExpectOwnPlaces checks this sum as it goes, and
// finds expected texts by these names.
constexpr PubField kPub1098F[] = {
    {544, 8, "date of order/agreement"},
    {552, 39, "jurisdiction"},
    {591, 39, "case number"},
    {630, 39, "name or names of parties to suit, order or agreement"},
    {669, 5, "payment code"},
    {674, 75, "blank"},
};
constexpr PubField kPub1098T[] = {
    {544, 1, "TIN certification"},
    {545, 2, "blank"},
    {547, 1, "half-time student indicator"},
    {548, 1, "graduate student indicator"},
    {549, 1, "academic period indicator"},
    {550, 113, "blank"},
    {663, 60, "special data entries"},
    {723, 26, "blank"},
};

// Fits text to a field the way the records hold it: longer text is cut at the right, shorter text
// is filled up with blanks. Left("LN-77", 20) is the five characters and fifteen blanks.
std::string Left(std::string_view text, int length) {
    std::string out(text.substr(0, static_cast<std::size_t>(length)));
    out.resize(static_cast<std::size_t>(length), ' ');
    return out;
}
// An amount as the records hold it: cents without a point, zeros in front, twelve digits. 123456
// becomes "000000123456". The value must not be negative and must fit in twelve digits, because
// the count of zeros is an unsigned subtraction.
std::string Cents(int64_t cents) {
    std::string digits = std::to_string(cents);
    return std::string(12 - digits.size(), '0') + digits;
}
std::string Place(const std::string& record, const PubField& field) {
    // Position 1 of the record is offset 0 of the string. A record shorter than the field's start
    // makes substr throw.
    return record.substr(static_cast<std::size_t>(field.start - 1), static_cast<std::size_t>(field.length));
}

// Positions 544-748 as the publication fills them: `texts` by field name
// (each as long as its field), blanks in every other field of `layout`.
void ExpectOwnPlaces(const std::string& record, std::span<const PubField> layout,
                     const std::map<std::string, std::string>& texts) {
    // The position where the next field has to begin. It checks the table itself, so that an error
    // in the table is reported as such and not as an error in the record.
    int next = 544;
    for (const PubField& field : layout) {
        EXPECT_EQ(field.start, next) << "the table leaves a gap before " << field.name;
        next = field.start + field.length;
        const auto found = texts.find(field.name);
        // A field not named in `texts` has to be blank, so stray text in a place the form does not
        // use is found too. The names must match the layout's letter for letter, since a name that
        // fits no field is not looked at.
        const std::string expected = found != texts.end() ? found->second : std::string(field.length, ' ');
        // The expected text must already be padded to the field's length; one of another length
        // could never match the record.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(field.length)) << field.name;
        EXPECT_EQ(Place(record, field), expected) << field.name << " at " << field.start;
    }
    // 749 is one past the last position, 748, so the table covers the whole stretch.
    EXPECT_EQ(next, 749);
}

std::string ReadBytes(const std::string& path) {
    // Binary, so that no line ends are converted and positions stay true. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::vector<std::string> Records(const std::string& bytes) {
    std::vector<std::string> records;
    // Only full records are taken; a shorter rest at the end is dropped. 1500 bytes give two
    // records.
    for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength)
        records.push_back(bytes.substr(at, kRecordLength));
    return records;
}
std::string Types(const std::vector<std::string>& records) {
    std::string types;
    // Each record's first character is its type, so a file with one payer and one payee reads
    // "TABCF".
    for (const std::string& record : records) types += record.front();
    return types;
}

// JANE DOE, the borrower, payer and student of every case, e-filed.
ReturnValues JaneDoe(const ReturnValues& own) {
    ReturnValues values{{"TINType", "SSN"},       {"TIN", "412345678"},  {"Name1", "JANE DOE"},
                        {"NameControl", "DOE"},   {"Street", "12 MAIN ST"}, {"Apartment", "4B"},
                        {"City", "HARTFORD"},     {"State", "CT"},       {"Zip", "06103"},
                        {"ZipExt", "1234"},       {"Mag", "True"},       {"Void", "False"},
                        {"CorrectedG", "False"},  {"CorrectedC", "False"}};
    // The case's own columns are added last and replace a column of the same name above.
    for (const auto& [column, value] : own) values[column] = value;
    return values;
}

// Runs the forms' windows against the fixture's client and dialogs. A test opens a window with
// OpenForm, registers the closing message box, presses Ctrl+E and then reads the file named by
// Riride(). The expectation has to be registered before the key is pressed, because the box is
// answered while the run is going on.
class F1098EftFireTest : public EfileOptionsTest {
protected:
    // The window of `formType` for ACME (EIN 271234567, tax year `year`)
    // holding exactly `returns`; RIRIDE's folder emptied.
    TTaxChild& OpenForm(int formType, const std::vector<ReturnValues>& returns, std::string_view year = "2024") {
        // Start is called once per test, although a test may open several windows or the same one
        // for another year.
        if (!started_) {
            Start();
            started_ = true;
        }
        // The client's row is rewritten and posted before the form's window is opened, so that the
        // run finds the wanted tax year and filer.
        zod::TZODTable& row = dm_->Client();
        row.Edit();
        const std::map<std::string, std::string> values = {
            {"TaxYear", std::string(year)}, {"TIN", "271234567"},     {"TINType", "EIN"},
            {"Name1", "STATE COLLEGE"},     {"NameControl", "STAT"},  {"Street1", "1 CAMPUS DR"},
            {"City", "HARTFORD"},           {"State", "CT"},          {"Zip", "06103"},
            {"TelephoneForQuestions", "(860) 555-0100"},               {"CorrectedReturns", "False"},
        };
        for (const auto& [column, value] : values) {
            platform::TField& field = row.FieldByName(column);
            // Boolean columns are set through their own setter; the rest take the text as it is.
            if (field.DataType() == platform::ftBoolean)
                field.SetAsBoolean(value == "True");
            else
                field.SetAsString(value);
        }
        row.Post();
        TTaxChild* form = Open(formType);
        // The function returns a reference, so a failed open is reported by throwing; an ASSERT
        // works only where nothing is returned.
        if (form == nullptr) throw std::logic_error("no form window");
        const std::string table = form->ReturnTable().GetTableName();
        {
            // A second table object on the form's table, in a block of its own so that it is gone
            // before the new returns are stored.
            zod::TZODTable stored;
            stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            stored.SetTableName(table);
            stored.Open();
            // Removes whatever an earlier case or year left behind: the first row is deleted again
            // and again until none remains.
            while (!stored.IsEmpty()) {
                stored.First();
                stored.Delete();
            }
        }
        InsertStoredReturns(table, "ACME", returns);
        // The rows were changed behind the window's own dataset, which has to be read again before
        // it can show them.
        form->ReturnTable().Refresh();
        form->GetDataSet().First();
        MakeOptionsDialog();
        // A run appends to a transmittal that is already there. An empty folder makes each run
        // start a new file, so the records read back are those of this run alone.
        std::filesystem::remove_all(program_.IrsFolder);
        std::filesystem::create_directories(program_.IrsFolder);
        return *form;
    }

    std::string Riride() const { return program_.IrsFolder + "/RIRIDE"; }
    std::string Caption(const TTaxChild& form) const { return platform::ui::FromQString(form.windowTitle()); }

    // Ctrl+E in the window's name box; the options dialog, when `options`,
    // answered with OK.
    void PressCtrlE(TTaxChild& form, bool options = true) {
        // The key has to reach an active window, and activation may take a few turns of the event
        // loop. Tries up to 50 times with 10 ms between, about half a second, and then goes on
        // regardless.
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        bool shown = false;
        if (options) {
            // Set up before the key is pressed, because the modal dialog blocks the key click
            // until it is answered. `shown` is captured by reference, so the answer has to come
            // before this method returns.
            qytest::AnswerNextModal([&, this](QWidget* modal) {
                shown = true;
                // Inside the lambda an ASSERT leaves just the lambda; the test itself goes on.
                ASSERT_EQ(modal, options_.get());
                auto* button = modal->findChild<QPushButton*>(QStringLiteral("bOkay"));
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            });
        }
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_E, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // With `options` set, this fails when no dialog came up. Without it no answer is waiting,
        // which is for runs that are refused before the dialog.
        EXPECT_EQ(shown, options);
    }

    void ExpectSuccess(const TTaxChild& form) {
        // The window's caption and the file's path are part of the text, so the box also shows
        // that the run was for this form and wrote to this folder.
        dialogs_.ExpectMessageBox(Caption(form) + " was successfully appended to transmittal\r\r" + Riride() +
                                      "\r\rYou can continue appending information returns to this transmittal.\r"
                                      "Upload your completed transmittal to the IRS FIRE System.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    }
    void ExpectError(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    // The RIRIDE import's options dialog beside the e-file options, found
    // by the windows under their object names.
    void MakeImportDialog() {
        // Kept in a member, because findForm_ hands out its pointer later, when the import asks
        // for the dialog.
        riride_ = std::make_unique<TfmRIRIDE>(ImportDialogServicesOf(Services(), *window_));
        findForm_ = [this](std::string_view name) -> QWidget* {
            if (name == TfmSelectDrive::kObjectName) return options_.get();
            return name == TfmRIRIDE::kTexts.ObjectName ? riride_.get() : nullptr;
        };
        // The trailing slash belongs to the preference; the open-file expectation in ImportRiride
        // compares with this same string.
        program_.PrefRIRIDEDirectory = program_.IrsFolder + "/";
    }
    // File > Import > RIRIDE File... of `form` on RIRIDE; the options
    // answered with Begin (the payments included), or, with `refusedFor`,
    // the refusal of a file without returns of that form expected.
    std::string ImportRiride(TTaxChild& form, std::string_view refusedFor = {}) {
        // The open-file dialog comes first in either case and is answered with the file the run
        // wrote. After it comes either the refusal box or the options dialog.
        dialogs_.ExpectOpenFile("Locate the IRS Transmittal for Client \"ACME\"", program_.PrefRIRIDEDirectory, "",
                                kTextImportOpenFilter, Riride());
        if (!refusedFor.empty()) {
            dialogs_.ExpectMessageBox("File specification\r\r" + Riride() + "\r\rdoes not contain any " +
                                          std::string(refusedFor) + " returns for this filer.",
                                      "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        } else {
            // Registered only when the import is expected to go through, since a refused file
            // never gets as far as the options.
            qytest::AnswerNextModal([this](QWidget* shown) {
                ASSERT_EQ(shown, riride_.get());
                QTest::mouseClick(&riride_->BeginButton(), Qt::LeftButton);
            });
        }
        // The result is empty for an import that ran to its end and "EAbort" for one that was
        // broken off. Any other exception passes through and fails the test.
        try {
            ImportRirideFile(form);
            return "";
        } catch (const platform::EAbort&) {
            return "EAbort";
        }
    }

    bool started_ = false;
    std::unique_ptr<TfmRIRIDE> riride_;
};

// One return of each form goes the whole way: stored, written by Ctrl+E, checked in the payer and
// payee records position by position, and read back through the RIRIDE reader to the amounts it
// started from.
TEST_F(F1098EftFireTest, EachFormsPayeeRecordHoldsItsValuesInThePublicationsPlaces) {
    // `own` is what the window's table holds, the members after it what the file has to show.
    // `cents` is keyed by amount code and not by box: on the 1098-T, Box4 goes to code 3, Box5 to
    // 4, Box6 to 5 and Box10 to 7, hence the codes "13457".
    const struct Case {
        const char* name;
        int form;
        ReturnValues own;
        const char* typeOfReturn;
        const char* amountCodes;
        std::map<char, int64_t> cents;
        std::span<const PubField> layout;
        std::map<std::string, std::string> places;
        const char* account;
    } cases[] = {
        {"1098-E",
         kForm1098E,
         {{"Account", "LN-77"}, {"Box1", "1234.56"}, {"Box2", "True"}},
         "2 ",
         "1",
         {{'1', 123456}},
         kPub1098E,
         {{"origination fees/capitalized interest indicator", "1"}},
         "LN-77"},
        {"1098-F",
         kForm1098F,
         {{"Total", "500.00"}, {"Violation", "200.00"}, {"Restitution", "150.00"}, {"Compliance", "150.00"},
          {"OrderDate", "03/15/2024"}, {"Court", "SUPERIOR COURT"}, {"CaseNumber", "CV-2024-17"},
          {"CaseName", "STATE V DOE"}, {"Code", "ABCDEXY"}},
         "FP",
         "1234",
         {{'1', 50000}, {'2', 20000}, {'3', 15000}, {'4', 15000}},
         kPub1098F,
         {{"date of order/agreement", "20240315"},
          {"jurisdiction", Left("SUPERIOR COURT", 39)},
          {"case number", Left("CV-2024-17", 39)},
          {"name or names of parties to suit, order or agreement", Left("STATE V DOE", 39)},
          // Seven letters cut to the field's five.
          {"payment code", "ABCDE"}},
         ""},
        {"1098-T",
         kForm1098T,
         {{"Account", "ST-9"}, {"TINIndicator", "True"}, {"Box1", "9000.00"}, {"Box4", "100.00"},
          {"Box5", "2500.00"}, {"Box6", "50.00"}, {"Box10", "75.00"}, {"Box7", "True"}, {"Halftime", "True"},
          {"Graduate", "False"}},
         "8 ",
         "13457",
         {{'1', 900000}, {'3', 10000}, {'4', 250000}, {'5', 5000}, {'7', 7500}},
         kPub1098T,
         {{"TIN certification", "1"}, {"half-time student indicator", "1"}, {"academic period indicator", "1"}},
         "ST-9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an emptied table and folder, so nothing of the form before it can show up
        // in this file.
        TTaxChild& form = OpenForm(c.form, {JaneDoe(c.own)});
        ExpectSuccess(form);
        PressCtrlE(form);
        // Nothing left unused means that the success box really appeared.
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        const std::string bytes = ReadBytes(Riride());
        // The checker returns its complaints as a list; an empty list is a file without any.
        EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
        const std::vector<std::string> records = Records(bytes);
        // Must be an ASSERT: records[1] and records[2] are read below as the payer and the payee.
        ASSERT_EQ(Types(records), "TABCF");
        EXPECT_EQ(Place(records[1], kPubTypeOfReturn), c.typeOfReturn);
        // The codes stand at the left of the 18 positions, the rest blank.
        EXPECT_EQ(Place(records[1], kPubAmountCodes), Left(c.amountCodes, 18));
        EXPECT_EQ(Place(records[1], kPubPayerTin), "271234567");
        const std::string& payee = records[2];
        EXPECT_EQ(Place(payee, kPubPaymentYear), "2024");
        // Three letters in a field of four, so a blank follows.
        EXPECT_EQ(Place(payee, kPubNameControl), "DOE ");
        EXPECT_EQ(Place(payee, kPubTinType), "2");
        EXPECT_EQ(Place(payee, kPubPayeeTin), "412345678");
        // The 1098-F case has no account and expects twenty blanks.
        EXPECT_EQ(Place(payee, kPubAccount), Left(c.account, 20));
        EXPECT_EQ(Place(payee, kPubName1), Left("JANE DOE", 40));
        // Street and apartment are joined by a blank here, without the "#" that the printed form
        // puts before the apartment.
        EXPECT_EQ(Place(payee, kPubAddress), Left("12 MAIN ST 4B", 40));
        EXPECT_EQ(Place(payee, kPubCity), Left("HARTFORD", 40));
        EXPECT_EQ(Place(payee, kPubState), "CT");
        // The ZIP code and its extension are run together without a hyphen.
        EXPECT_EQ(Place(payee, kPubZip), "061031234");
        // Goes through all eighteen codes, not just those in use: an amount the case does not name
        // has to be twelve zeros, so one written to a wrong code is found in both places.
        for (const char code : std::string_view("123456789ABCDEFGHJ")) {
            const auto found = c.cents.find(code);
            EXPECT_EQ(Place(payee, PubAmount(code)), Cents(found != c.cents.end() ? found->second : 0))
                << "amount code " << code;
        }
        ExpectOwnPlaces(payee, c.layout, c.places);

        // Read back, the record gives the form's own values again.
        const RiridePayee read = ReadRiridePayee(payee, form.Description(), true);
        std::map<std::string, int64_t> amounts;
        // Scaled() counts ten-thousandths; dividing by 100 gives cents. 1234.56 is 12345600 and
        // becomes 123456.
        for (const RiridePayee::Amount& amount : read.Amounts)
            amounts[std::string(amount.Field)] = amount.Value.Scaled() / 100;
        for (const auto& [column, text] : c.own) {
            // Of the case's own columns only the amounts are compared here; flags, dates and texts
            // are passed over.
            if (column == "Box1" || column == "Box4" || column == "Box5" || column == "Box6" || column == "Box10" ||
                column == "Total" || column == "Violation" || column == "Restitution" || column == "Compliance") {
                // A column the reader did not return is created by the lookup with 0 and so fails
                // against the case's amount.
                EXPECT_EQ(amounts[column], TenThousandthsOf(text) / 100) << column;
            }
        }
        // Closed before the next case, which opens another form's window and needs it to become
        // the active one.
        form.close();
    }
}

TEST_F(F1098EftFireTest, A1098FRunIsRefusedForAClientOfAYearBeforeTheFormWasFiled) {
    // 2018 is the last year refused and 2019, tried below, the first one accepted, so the two runs
    // hold the limit from both sides.
    TTaxChild& form = OpenForm(kForm1098F, {JaneDoe({{"Total", "10.00"}})}, "2018");
    ExpectError("Request denied!\r\nForm 1098-F was not supported in 2018.");
    // The refusal comes before the options dialog, so no answer is set up for one.
    PressCtrlE(form, false);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    // OpenForm emptied the folder, so a file here could only come from the refused run.
    EXPECT_FALSE(std::filesystem::exists(Riride()));

    TTaxChild& accepted = OpenForm(kForm1098F, {JaneDoe({{"Total", "10.00"}})}, "2019");
    ExpectSuccess(accepted);
    PressCtrlE(accepted);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    const std::vector<std::string> records = Records(ReadBytes(Riride()));
    ASSERT_EQ(Types(records), "TABCF");
    // The payment year follows the client's tax year.
    EXPECT_EQ(Place(records[2], kPubPaymentYear), "2019");
}

TEST_F(F1098EftFireTest, ANegative1098TAdjustmentStopsTheRunNamingTheReturnAndTheBox) {
    TTaxChild& form = OpenForm(kForm1098T, {JaneDoe({{"Box1", "900.00"}, {"Box4", "-150.00"}})});
    // The return's number is given when it is stored, so it is read back here to build the
    // expected text.
    const std::string counter = form.GetDataSet().FieldByName("Counter").AsString();
    // Two boxes in a row: first the one naming the return and the box, then the general one that
    // ends the run.
    ExpectError("ID # " + counter +
                ": the amount in \"4 Adjustments made for a\" is negative.\r\n\r\nNegative amounts cannot be reported. Correct the "
                "return and run Electronic Reporting again.");
    ExpectError("An unexpected error occurred while appending your transmittal.\r\rContact technical support at " +
                std::string(kEfileSupportTelephone));
    // The options dialog is still answered with OK here: the amount is only looked at once the run
    // has started.
    PressCtrlE(form);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    const std::vector<std::string> records = Records(ReadBytes(Riride()));
    // No payee record may have been written for the negative amount. The records before it are not
    // judged, and a file that is not there gives none to look at.
    for (const std::string& record : records) EXPECT_NE(record.front(), 'B');
}

// A written 1098-F file reads back into the 1098-F window, the violation
// under code 2 of a 2024 record, the code as written; the 1098-T window
// finds no returns of its own in it.
TEST_F(F1098EftFireTest, AWritten1098FFileReadsBackIntoItsWindowAndNotIntoAnother) {
    // The three parts, 200.00, 150.00 and 150.00, add up to the total. Restitution and compliance
    // are equal, so it is the violation that shows whether the codes were told apart.
    TTaxChild& form = OpenForm(kForm1098F, {JaneDoe({{"Total", "500.00"}, {"Violation", "200.00"},
                                                     {"Restitution", "150.00"}, {"Compliance", "150.00"},
                                                     {"OrderDate", "03/15/2024"}, {"Court", "SUPERIOR COURT"},
                                                     {"CaseNumber", "CV-17"}, {"CaseName", "STATE V DOE"},
                                                     {"Code", "EDC"}})});
    ExpectSuccess(form);
    PressCtrlE(form);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    // Made after the run, since findForm_ has to give out both the e-file options and the import's
    // dialog from here on.
    MakeImportDialog();
    EXPECT_EQ(ImportRiride(form), "");
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    platform::TDataSet& returns = form.GetDataSet();
    // The return stored at the start and the one read back: the import adds a row and does not
    // merge it with the one of the same TIN.
    ASSERT_EQ(returns.RecordCount(), 2);
    returns.Last();
    EXPECT_EQ(returns.FieldByName("Name1").AsString(), "JANE DOE");
    // 200.00 in ten-thousandths.
    EXPECT_EQ(returns.FieldByName("Violation").AsCurrency(), 2000000);
    EXPECT_EQ(returns.FieldByName("Restitution").AsCurrency(), 1500000);
    EXPECT_EQ(returns.FieldByName("Compliance").AsCurrency(), 1500000);
    EXPECT_EQ(returns.FieldByName("OrderDate").AsDateTime(), platform::EncodeDate(2024, 3, 15));
    EXPECT_EQ(returns.FieldByName("Court").AsString(), "SUPERIOR COURT");
    // The letters keep the order they were entered in; they are not sorted.
    EXPECT_EQ(returns.FieldByName("Code").AsString(), "EDC");

    TTaxChild& students = *Open(kForm1098T);
    // The same file, now offered to the 1098-T window: the refusal box names that form, the import
    // ends in EAbort, and the table stays empty.
    EXPECT_EQ(ImportRiride(students, "1098-T"), "EAbort");
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_EQ(students.GetDataSet().RecordCount(), 0);
}

// A file of borrowers' 1098-E returns has none for the court's window: the
// 1098-F window's RIRIDE import refuses it by the form's name and adds
// nothing.
TEST_F(F1098EftFireTest, AWritten1098EFileIsRefusedByThe1098FWindow) {
    TTaxChild& borrowers = OpenForm(kForm1098E, {JaneDoe({{"Box1", "1234.56"}, {"Account", "LN-77"}})});
    ExpectSuccess(borrowers);
    PressCtrlE(borrowers);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    MakeImportDialog();
    TTaxChild& payers = *Open(kForm1098F);
    // The name passed here is the one the refusal has to show, that of the window asking and not
    // that of the returns in the file.
    EXPECT_EQ(ImportRiride(payers, "1098-F"), "EAbort");
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_EQ(payers.GetDataSet().RecordCount(), 0);
}

// The 1098-F's amount codes changed with 2024: a record of 2023 carries the
// restitution in code 2 and the compliance in code 3.
TEST(F1098FRirideTest, AmountCodesAreReadByTheRecordsPaymentYear) {
    using efile::testing::AssembleFireRecord;
    // Both records carry the same four amounts, 100 to 400 cents in codes 1 to 4; only the payment
    // year differs. For 2023 code 2 is read as the restitution and code 3 as the compliance, and
    // the 400 in code 4 must not turn up at all.
    const struct {
        const char* year;
        std::map<std::string, int64_t> cents;
    } cases[] = {
        {"2023", {{"Total", 100}, {"Restitution", 200}, {"Compliance", 300}}},
        {"2024", {{"Total", 100}, {"Violation", 200}, {"Restitution", 300}, {"Compliance", 400}}},
    };
    for (const auto& c : cases) {
        // Each pair is a position, counted from 1, and the text placed there. The amounts start at
        // 55 and lie twelve apart: 67, 79 and 91 are codes 2, 3 and 4.
        const std::string record = AssembleFireRecord({{1, "B"},
                                                       {2, c.year},
                                                       {55, Cents(100)},
                                                       {67, Cents(200)},
                                                       {79, Cents(300)},
                                                       {91, Cents(400)},
                                                       {544, "20231201"},
                                                       {669, "AB"}});
        const RiridePayee read = ReadRiridePayee(record, forms::mortgage::k1098FDescription, true);
        std::map<std::string, int64_t> cents;
        // Adding, not assigning, so a field that was returned twice would show as a wrong sum.
        for (const RiridePayee::Amount& amount : read.Amounts)
            cents[std::string(amount.Field)] += amount.Value.Scaled() / 100;
        // Whole maps are compared, so an amount too many fails just as a missing one does.
        EXPECT_EQ(cents, c.cents) << c.year;
        ASSERT_EQ(read.Dates.size(), 1u);
        // The order date is written YYYYMMDD at 544 and reads the same for both payment years.
        EXPECT_EQ(read.Dates[0].Value, platform::EncodeDate(2023, 12, 1));
    }
}

} // namespace
} // namespace f1098eft_fire_test
} // namespace formkit::testing
