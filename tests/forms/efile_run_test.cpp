// The Electronic Reporting run of the 1099-MISC and 1099-NEC windows, as a
// person runs it: Ctrl+E in the window, the options dialog answered, the
// closing box read. What it refuses and in which order; the federal file
// RIRIDE record by record, the payee records of both forms checked field
// by field against the positions of IRS Publication 1220; the amount codes
// by tax year; the state tax of a federal and of a state-only run; the
// combined federal/state code; a second payer appended before the end of
// transmission; failed runs that leave the earlier file as it was; and the
// Pennsylvania file. Then the dated returns of the 1099-A, 1099-C and
// 1099-S windows: their payer and payee records field by field, no combined
// federal/state filing, and a Pennsylvania run that writes IRS records.
// The 1099-R's Pennsylvania line with its own columns and the payer's
// account from the client's state ID, and a later run with nothing to
// report refused, the earlier file and totals kept.
#include "tests/efile/fire_layout_checker.h"
#include "tests/efile/fire_payee_positions.h"
#include "tests/formkit/efile_options_fixture.h"
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/reference_lists.h"
#include "datamodel/table_writers.h"
#include "efile/fire_records_1099_income.h"
#include "engine/access/table.h"
#include "formkit/efile/efile_run.h"
#include "formkit/efile/existing_filers_window.h"
#include "formkit/efile/select_drive_dialog.h"
#include "forms/state_reconciliation/west_virginia_window.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/long_operation.h"
#include "tests/formkit/run_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/table_moves.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/window_system_input.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kRunMiscTable = "T00AACME";
constexpr const char* kRunNecTable = "T0NEACME";
// The dated returns' forms and their tables.
constexpr int kRunForm1099A = 7;
constexpr int kRunForm1099B = 8;
constexpr int kRunForm1099DIV = 2;
constexpr int kRunForm1099INT = 3;
constexpr int kRunForm1099OID = 5;
constexpr int kRunForm1099C = 9;
constexpr int kRunForm1099S = 14;
constexpr int kRunForm1099K = 4;
constexpr int kRunForm1099R = 13;
std::string RunTableOf(int formType) {
    switch (formType) {
    case kFormMISC: return kRunMiscTable;
    case kFormNEC: return kRunNecTable;
    case kRunForm1099A: return "T004ACME";
    case kRunForm1099C: return "T005ACME";
    case kRunForm1099S: return "T00SACME";
    case kRunForm1099B: return "T00BACME";
    case kRunForm1099DIV: return "T001ACME";
    case kRunForm1099INT: return "T006ACME";
    case kRunForm1099OID: return "T00DACME";
    case kRunForm1099K: return "T0MCACME";
    case kRunForm1099R: return "T009ACME";
    case 12: return "T00QACME";
    case 16: return "T00MACME";
    case 6: return "T007ACME";
    case 10: return "T00PACME";
    case 15: return "T00TACME";
    default: throw std::logic_error("no table for form " + std::to_string(formType));
    }
}
constexpr std::size_t kRunRecord = 750;

// ---- IRS Publication 1220 positions (1-based start, length) ----------------------

namespace fp = qytest::fire_positions;
using RunPubField = fp::PubField;
// Payee record "B" from 508, the fields these forms use; 1-507 are the
// shared ones (fire_payee_positions.h).
constexpr RunPubField kRunPubBlank508{"blank", 508, 36};
constexpr RunPubField kRunPubSecondTin{"second TIN notice", 544, 1};
constexpr RunPubField kRunPubBlank545{"blank", 545, 2};
constexpr RunPubField kRunPubDirectSales{"direct sales indicator", 547, 1};
constexpr RunPubField kRunPubFatca{"FATCA filing requirement indicator", 548, 1};
constexpr RunPubField kRunPubBlank549{"blank", 549, 114};
constexpr RunPubField kRunPubSpecialData{"special data entries", 663, 60};
constexpr RunPubField kRunPubStateTax{"state income tax withheld", 723, 12};
constexpr RunPubField kRunPubLocalTax{"local income tax withheld", 735, 12};
constexpr RunPubField kRunPubCfsf{"combined federal/state code", 747, 2};
constexpr RunPubField kRunPubTerminator{"blank or CR/LF", 749, 2};
// Payer record "A" and the closing records.
constexpr RunPubField kRunPubAmountCodes{"amount codes", 28, 18};
constexpr RunPubField kRunPubPayerTin{"payer TIN", 12, 9};
constexpr RunPubField kRunPubPayerName1{"first payer name line", 53, 40};
constexpr RunPubField kRunPubTypeOfReturn{"type of return", 26, 2};
constexpr RunPubField kRunPubPayerYear{"payment year", 2, 4};
constexpr RunPubField kRunPubCombined{"combined federal/state filer", 6, 1};
constexpr RunPubField kRunPubBlank7{"blank", 7, 5};
constexpr RunPubField kRunPubPayerNameControl{"payer name control", 21, 4};
constexpr RunPubField kRunPubLastFiling{"last filing indicator", 25, 1};
constexpr RunPubField kRunPubBlank46{"blank", 46, 6};
constexpr RunPubField kRunPubPayerForeign{"foreign entity indicator", 52, 1};
constexpr RunPubField kRunPubPayerName2{"second payer name line", 93, 40};
constexpr RunPubField kRunPubTransferAgent{"transfer agent indicator", 133, 1};
constexpr RunPubField kRunPubPayerAddress{"payer shipping address", 134, 40};
constexpr RunPubField kRunPubPayerCity{"payer city", 174, 40};
constexpr RunPubField kRunPubPayerState{"payer state", 214, 2};
constexpr RunPubField kRunPubPayerZip{"payer ZIP code", 216, 9};
constexpr RunPubField kRunPubPayerPhone{"payer's telephone number and extension", 225, 15};
constexpr RunPubField kRunPubBlank240{"blank", 240, 260};
constexpr RunPubField kRunPubBlank508A{"blank", 508, 241};
// Payee record "B" of the dated returns, 544-748.
constexpr RunPubField kRunPubBlank544{"blank", 544, 3};
constexpr RunPubField kRunPubOwn547{"1099-A liability, 1099-C event code, 1099-S property indicator", 547, 1};
constexpr RunPubField kRunPubDate548{"date of acquisition, identifiable event or closing", 548, 8};
constexpr RunPubField kRunPubDescription{"description", 556, 39};
constexpr RunPubField kRunPubOwn595{"1099-C liability, 1099-S foreign transferor", 595, 1};
constexpr RunPubField kRunPubBlank596{"blank", 596, 67};
constexpr RunPubField kRunPubBlank595{"blank", 595, 68};
constexpr RunPubField kRunPubBlank723{"blank", 723, 26};
constexpr RunPubField kRunPubBlank747{"blank", 747, 2};
constexpr RunPubField kRunPubPayeeCount{"number of payees", 2, 8};
constexpr RunPubField kRunPubTotalPayees{"total number of payees", 296, 8};

std::string RunField(std::string_view record, const RunPubField& field) {
    if (record.size() < static_cast<std::size_t>(field.start - 1 + field.length)) return "<short record>";
    return std::string(
        record.substr(static_cast<std::size_t>(field.start - 1), static_cast<std::size_t>(field.length)));
}
// `text` left-justified in the field's width.
std::string RunLeft(std::string_view text, const RunPubField& field) {
    std::string value(text);
    value.resize(static_cast<std::size_t>(field.length), ' ');
    return value;
}
std::string RunBlank(const RunPubField& field) { return std::string(static_cast<std::size_t>(field.length), ' '); }
// A money amount as whole cents, zero-filled to 12.
std::string RunCents(int64_t cents) {
    std::string digits = std::to_string(cents);
    return std::string(12 - digits.size(), '0') + digits;
}

// One expected field of a record.
struct RunExpected {
    RunPubField field;
    std::string value;
};
// Checks `record` field by field, then that nothing stands outside them.
void RunExpectRecord(std::string_view record, const std::vector<RunExpected>& fields) {
    ASSERT_EQ(record.size(), kRunRecord);
    std::string built(kRunRecord, '\x01');
    for (const RunExpected& e : fields) {
        ASSERT_EQ(e.value.size(), static_cast<std::size_t>(e.field.length)) << e.field.name;
        EXPECT_EQ(RunField(record, e.field), e.value) << e.field.name << " at " << e.field.start;
        built.replace(static_cast<std::size_t>(e.field.start - 1), e.value.size(), e.value);
    }
    for (std::size_t i = 0; i < built.size(); ++i) {
        if (built[i] == '\x01') {
            EXPECT_EQ(record[i], ' ') << "position " << i + 1 << " not in the table";
        }
    }
}

std::string RunReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file cut into records of `length` bytes.
std::vector<std::string> RunRecords(const std::string& bytes, std::size_t length = kRunRecord) {
    std::vector<std::string> records;
    for (std::size_t at = 0; at + length <= bytes.size(); at += length) records.push_back(bytes.substr(at, length));
    return records;
}
std::string RunTypes(const std::vector<std::string>& records) {
    std::string types;
    for (const std::string& record : records) types += record.front();
    return types;
}
std::vector<std::string> RunOfType(const std::vector<std::string>& records, char type) {
    std::vector<std::string> found;
    for (const std::string& record : records)
        if (record.front() == type) found.push_back(record);
    return found;
}

// A return to report: e-filed, domestic, an EIN of its own, `values` over
// these.
ReturnValues RunReturn(std::string_view name, ReturnValues values = {}) {
    static int numbered = 0;
    ReturnValues base{{"TINType", "EIN"},    {"TIN", std::to_string(300000000 + ++numbered)},
                      {"Name1", std::string(name)}, {"Street", "1 MAIN ST"},
                      {"City", "DAYTON"},     {"State", "OH"},
                      {"Zip", "45402"},       {"Mag", "True"},
                      {"Void", "False"},      {"CorrectedG", "False"},
                      {"CorrectedC", "False"}};
    for (const auto& [column, value] : values) base[column] = value;
    return base;
}

class EfileRunTest : public EfileOptionsTest {
protected:
    // The window of `formType` for ACME (tax year `year`, TIN 987654321,
    // `client` over these) holding exactly `returns`, on its first return;
    // RIRIDE's folder emptied. Called again, the same main window is set
    // up afresh.
    TTaxChild& OpenForm(int formType, const std::vector<ReturnValues>& returns, std::string_view year = "2024",
                        const std::map<std::string, std::string>& client = {}) {
        if (!started_) {
            Start();
            datamodel::CreatePA1667Table(datamodel::kCurrentYearDatabaseName);
            started_ = true;
        }
        zod::TZODTable& row = dm_->Client();
        row.Edit();
        std::map<std::string, std::string> values = {
            {"TaxYear", std::string(year)}, {"TIN", "987654321"},     {"TINType", "EIN"},
            {"Name1", "ACME WIDGETS"},      {"NameControl", "ACME"},  {"Street1", "9 FACTORY RD"},
            {"City", "DAYTON"},             {"State", "OH"},          {"Zip", "45402"},
            {"OfficeCode", "OF1"},          {"TelephoneForQuestions", "(937) 555-0142"},
            {"CorrectedReturns", "False"},  {"CFSP", "False"},
        };
        for (const auto& [column, value] : client) values[column] = value;
        for (const auto& [column, value] : values) {
            platform::TField& field = row.FieldByName(column);
            if (field.DataType() == platform::ftBoolean)
                field.SetAsBoolean(value == "True");
            else
                field.SetAsString(value);
        }
        row.Post();
        table_ = RunTableOf(formType);
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("no form window");
        {
            zod::TZODTable table;
            table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            table.SetTableName(table_);
            table.Open();
            while (!table.IsEmpty()) {
                table.First();
                table.Delete();
            }
        }
        InsertStoredReturns(table_, kClient, returns);
        form->ReturnTable().Refresh();
        form->GetDataSet().First();
        if (!program_.IrsFolder.empty()) {
            std::filesystem::remove_all(program_.IrsFolder);
            std::filesystem::create_directories(program_.IrsFolder);
        }
        return *form;
    }

    // The CFSPPS table with the built-in combined-filing states.
    void MakeCfspStates() {
        datamodel::CreateCFSPPSTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("CFSPPS");
        table.Open();
        for (const datamodel::BuiltInStateRow& state : datamodel::BuiltInStates) {
            if (state.CFSP.empty()) continue;
            table.Append();
            table.FieldByName("Id").SetAsString(state.Id);
            table.FieldByName("Name").SetAsString(state.Name);
            table.FieldByName("CFSP").SetAsString(state.CFSP);
            table.Post();
        }
    }

    std::string Riride() const { return program_.IrsFolder + "/RIRIDE"; }
    std::string Caption(const TTaxChild& form) const { return platform::ui::FromQString(form.windowTitle()); }

    // Ctrl+E in the window's name box. `dialog` scripts the options dialog
    // before OK (nothing: Cancel); `appendToFile`: the existing-filers
    // window that follows is answered with Append.
    void PressCtrlE(TTaxChild& form, const std::function<void(TfmSelectDrive&)>& dialog = {}, bool ok = true,
                    bool appendToFile = false) {
        // The main window active again after an earlier run's dialogs, as
        // a person's click on it makes it.
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        ASSERT_EQ(QApplication::activeWindow(), form.window());
        bool shown = false;
        bool appended = false;
        if (options_) {
            qytest::AnswerNextModal([&, this](QWidget* modal) {
                shown = true;
                ASSERT_EQ(modal, options_.get());
                if (dialog) dialog(*options_);
                if (appendToFile) {
                    qytest::AnswerNextModal([&](QWidget* next) {
                        auto* filers = dynamic_cast<TfrmAppend*>(next);
                        if (filers == nullptr) next->close();
                        ASSERT_NE(filers, nullptr);
                        appended = true;
                        filers->AppendButton().click();
                    });
                }
                auto* button = modal->findChild<QPushButton*>(ok ? QStringLiteral("bOkay") : QStringLiteral("bCancel"));
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            });
        }
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_E, Qt::ControlModifier);
        QCoreApplication::processEvents();
        if (options_) {
            EXPECT_TRUE(shown) << "the options dialog was not shown";
        }
        EXPECT_EQ(appended, appendToFile);
    }

    // The options dialog set to one state's file: every state checked but
    // `state`.
    static void OnlyState(TfmSelectDrive& dialog, std::string_view state) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("StateList"));
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->count(); ++row)
            if (platform::ui::FromQString(list->item(row)->text()).starts_with(state)) {
                dialog.ReportOnlyState(row);
                return;
            }
        FAIL() << "no state " << state;
    }

    void ExpectInformation(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    }
    void ExpectError(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    std::string FederalDone(const TTaxChild& form) const {
        return Caption(form) + " was successfully appended to transmittal\r\r" + Riride() +
               "\r\rYou can continue appending information returns to this transmittal.\rUpload your completed "
               "transmittal to the IRS FIRE System.";
    }
    static std::string RunFailed() {
        return "An unexpected error occurred while appending your transmittal.\r\rContact technical support at " +
               std::string(kEfileSupportTelephone);
    }

    // A federal file of another payer ("OTHER CO", one payee) in the
    // destination folder, as a run of the 1099-NEC writer leaves it.
    std::string WriteOtherPayer() {
        efile::TMag1099NEC writer(efile::MagServices{dialogs_, *window_});
        writer.SetFileName(program_.IrsFolder);
        writer.Open();
        writer.PaymentYear = "2024";
        writer.TransmitterTIN = "123456789";
        writer.TransmitterControlCode = "12ABC";
        writer.TransmitterName = "HARBOR FILING";
        writer.PayerPaymentYear = "2024";
        writer.PayerTIN = "111222333";
        writer.PayerName1 = "OTHER CO";
        writer.WriteARecord();
        writer.PayeePaymentYear = "2024";
        writer.PayeeTINType = "SSN";
        writer.PayeeTIN = "412345678";
        writer.PayeeName1 = "JOHN ROE";
        writer.Amounts[1] = platform::Currency::FromCents(70000);
        writer.WriteBRecord();
        writer.WriteCRecord();
        writer.WriteKRecords();
        writer.WriteFRecord();
        writer.CloseFile();
        return RunReadBytes(Riride());
    }

    // The stored returns' flags of `column`, in table order.
    std::vector<bool> StoredFlags(std::string_view column) const {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(table_);
        table.Open();
        std::vector<bool> flags;
        for (table.First(); !table.Eof(); table.Next()) flags.push_back(table.FieldByName(column).AsBoolean());
        return flags;
    }
    int32_t CounterOf(std::string_view name) const {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(table_);
        table.Open();
        for (table.First(); !table.Eof(); table.Next())
            if (table.FieldByName("Name1").AsString() == name) return table.FieldByName("Counter").AsInteger();
        return -1;
    }

    std::string table_;
    bool started_ = false;
};

// ---- Refusals ------------------------------------------------------------------

TEST_F(EfileRunTest, RefusalsComeInOrderAndNothingIsWritten) {
    const std::string noReturns =
        "There are no returns to report?\r\n\r\nRecall that a return is not reported if it has been\r\n"
        "marked \"Void\" or if its \"Efile\" indicator is NOT checked.\r\n\r\n";
    struct Case {
        const char* name;
        int form;
        const char* year;
        std::map<std::string, std::string> client;
        std::vector<ReturnValues> returns;
        std::string message;
    };
    // The command needs a return in the table; this one is not e-filed.
    const ReturnValues paper = RunReturn("PAPER", {{"Mag", "False"}});
    const std::vector<Case> cases = {
        {"1099-NEC before 2020 comes first, even without a TIN or returns to report", kFormNEC, "2019",
         {{"TIN", ""}}, {paper}, "Request denied!\r\nForm 1099-NEC was not supported in 2019."},
        {"then the payer's TIN", kFormNEC, "2024", {{"TIN", ""}}, {paper},
         "A Taxpayed ID is required for\r\n\r\nACME WIDGETS\r\n\r\nSee Edit Filer \"ACME\" on the 'File' menu."},
        {"the TIN of a 1099-MISC payer", kFormMISC, "2019", {{"TIN", " "}}, {RunReturn("A")},
         "A Taxpayed ID is required for\r\n\r\nACME WIDGETS\r\n\r\nSee Edit Filer \"ACME\" on the 'File' menu."},
        {"the TIN of a 1099-B payer", kRunForm1099B, "2024", {{"TIN", ""}}, {RunReturn("B")},
         "A Taxpayed ID is required for\r\n\r\nACME WIDGETS\r\n\r\nSee Edit Filer \"ACME\" on the 'File' menu."},
        {"the TIN of a 1099-INT payer", kRunForm1099INT, "2024", {{"TIN", ""}}, {RunReturn("I")},
         "A Taxpayed ID is required for\r\n\r\nACME WIDGETS\r\n\r\nSee Edit Filer \"ACME\" on the 'File' menu."},
        {"a client that is not a correction client with corrected returns only", kFormNEC, "2024", {},
         {RunReturn("G", {{"CorrectedG", "True"}}), RunReturn("V", {{"Void", "True"}})},
         noReturns + "Furthermore, client \"ACME\" is NOT a \"Correction Client\", so\r\n"
                     "each return marked as either CORR(G) or CORR(C) is not reported."},
        {"a correction client with originals only", kFormMISC, "2024", {{"CorrectedReturns", "True"}},
         {RunReturn("O")},
         noReturns + "Furthermore, client \"ACME\" is a \"Correction Client\", so\r\n"
                     "each return must be marked as either CORR(G) or CORR(C)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild& form = OpenForm(c.form, c.returns, c.year, c.client);
        // No options dialog: a run that got past its refusal would say so.
        ExpectError(c.message);
        PressCtrlE(form);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_FALSE(std::filesystem::exists(folder_.File("IRS")));
    }
}

// Cancel in the options dialog ends the run without a word or a file.
TEST_F(EfileRunTest, CancelInTheOptionsWritesNothing) {
    TTaxChild& form = OpenForm(kFormNEC, {RunReturn("A", {{"Nonemployee", "10.00"}})});
    MakeOptionsDialog();
    PressCtrlE(form, {}, false);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_FALSE(std::filesystem::exists(Riride()));
}

// ---- The federal file --------------------------------------------------------------

TEST_F(EfileRunTest, AFederalRunWritesTheClientsReportableReturnsAndChangesNone) {
    TTaxChild& form = OpenForm(
        kFormNEC,
        {RunReturn("CALIFORNIA", {{"CFSP", "CA"}, {"Nonemployee", "1000.00"}, {"Printed", "True"}}),
         RunReturn("NO STATE CODE", {{"CFSP", " "}, {"Nonemployee", "2000.00"}}),
         RunReturn("ABROAD",
                   {{"Foreign", "True"}, {"CFSP", "CA"}, {"Street3", "LONDON SW1"}, {"Nonemployee", "300.00"}}),
         RunReturn("VOIDED", {{"Void", "True"}, {"Nonemployee", "9.00"}}),
         RunReturn("PAPER ONLY", {{"Mag", "False"}, {"Nonemployee", "9.00"}})},
        "2024", {{"CFSP", "True"}});
    MakeCfspStates();
    MakeOptionsDialog();
    const std::vector<bool> printed = StoredFlags("Printed");
    const std::vector<bool> mag = StoredFlags("Mag");
    form.GetDataSet().Last();
    const std::string current = form.GetDataSet().FieldByName("Name1").AsString();
    ExpectInformation(FederalDone(form));
    PressCtrlE(form);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());

    const std::vector<std::string> records = RunRecords(RunReadBytes(Riride()));
    ASSERT_EQ(RunReadBytes(Riride()).size() % kRunRecord, 0u);
    EXPECT_EQ(RunTypes(records), "TABBBCKF");
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(RunField(records[i], kRunPubTerminator), "\r\n") << i;
        EXPECT_EQ(RunField(records[i], fp::kSequence), RunCents(static_cast<int64_t>(i) + 1).substr(4)) << i;
    }
    const std::vector<std::string> payees = RunOfType(records, 'B');
    ASSERT_EQ(payees.size(), 3u);
    std::vector<std::string> names;
    for (const std::string& payee : payees) names.push_back(RunField(payee, fp::kName1));
    EXPECT_EQ(names, (std::vector<std::string>{RunLeft("CALIFORNIA", fp::kName1),
                                               RunLeft("NO STATE CODE", fp::kName1),
                                               RunLeft("ABROAD", fp::kName1)}));
    // The combined federal/state code: California's for the domestic
    // return with a state, none for the blank one and the foreign one.
    EXPECT_EQ(RunField(payees[0], kRunPubCfsf), "06");
    EXPECT_EQ(RunField(payees[1], kRunPubCfsf), "  ");
    EXPECT_EQ(RunField(payees[2], kRunPubCfsf), "  ");
    EXPECT_EQ(RunField(payees[2], fp::kForeign), "1");
    // Payer, totals and the state's K record.
    const std::string payer = RunOfType(records, 'A').at(0);
    EXPECT_EQ(RunField(payer, kRunPubPayerTin), "987654321");
    EXPECT_EQ(RunField(payer, kRunPubTypeOfReturn), "NE");
    EXPECT_EQ(RunField(payer, kRunPubPayerName1), RunLeft("ACME WIDGETS", kRunPubPayerName1));
    EXPECT_EQ(RunField(RunOfType(records, 'C').at(0), kRunPubPayeeCount), "00000003");
    EXPECT_EQ(RunField(RunOfType(records, 'K').at(0), kRunPubPayeeCount), "00000001");
    EXPECT_EQ(RunField(RunOfType(records, 'K').at(0), kRunPubCfsf), "06");
    EXPECT_EQ(RunField(records.front(), kRunPubTotalPayees), "00000003");

    // No indicator changed; the window is back on its return.
    EXPECT_EQ(StoredFlags("Printed"), printed);
    EXPECT_EQ(StoredFlags("Mag"), mag);
    EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), current);
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
}

// The walk reads a cursor of its own: the window's table does not move
// through the returns, and the window stays on the user's return.
TEST_F(EfileRunTest, TheRunLeavesTheWindowOnItsReturn) {
    std::vector<ReturnValues> returns;
    for (int i = 0; i < 30; ++i)
        returns.push_back(RunReturn("PAYEE " + std::to_string(i), {{"Nonemployee", "10.00"}}));
    TTaxChild& form = OpenForm(kFormNEC, returns);
    MakeOptionsDialog();
    platform::TDataSet& window = form.GetDataSet();
    window.Next();
    window.Next();
    ASSERT_EQ(window.FieldByName("Name1").AsString(), "PAYEE 2");
    ExpectInformation(FederalDone(form));
    {
        const TableMoves moves(window);
        PressCtrlE(form);
        EXPECT_EQ(moves.Count(), 0) << "the run reads a cursor of its own";
    }
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_EQ(window.State(), platform::dsBrowse);
    EXPECT_EQ(window.FieldByName("Name1").AsString(), "PAYEE 2");
    const std::vector<std::string> payees = RunOfType(RunRecords(RunReadBytes(Riride())), 'B');
    ASSERT_EQ(payees.size(), 30u);
    EXPECT_EQ(RunField(payees[29], fp::kName1), RunLeft("PAYEE 29", fp::kName1));
}

// The 1099-MISC payee record, every amount code and indicator set, checked
// against the Publication's positions.
TEST_F(EfileRunTest, MiscPayeeRecordHasEveryFieldInItsPlace) {
    TTaxChild& form = OpenForm(kFormMISC, {RunReturn("jane q doe", {
                                                         {"TINType", "SSN"},
                                                         {"TIN", "412345678"},
                                                         {"Name2", "dba Doe Farms"},
                                                         {"NameControl", "doe"},
                                                         {"Street", "12 Elm St"},
                                                         {"Apartment", "4B"},
                                                         {"Street2", "Rear Entrance"},
                                                         {"City", "Springfield"},
                                                         {"State", "IL"},
                                                         {"Zip", "62701"},
                                                         {"ZipExt", "1234"},
                                                         {"Account", "ac-77"},
                                                         {"Rents", "100.01"},
                                                         {"Royalties", "200.02"},
                                                         {"Other", "300.03"},
                                                         {"Federal", "400.04"},
                                                         {"Fishing", "500.05"},
                                                         {"Medical", "600.06"},
                                                         {"Substitute", "800.08"},
                                                         {"CropInsurance", "900.09"},
                                                         {"ExcessGoldenParachute", "1000.10"},
                                                         {"AttorneyFees", "1100.11"},
                                                         {"Sec409A", "1200.12"},
                                                         {"Nonqual", "1300.13"},
                                                         {"FishPurchased", "1400.14"},
                                                         {"Nonemployee", "1500.15"},
                                                         {"SecondTINNotice", "True"},
                                                         {"DirectSalesIndicator", "True"},
                                                         {"FATCA", "True"},
                                                     })});
    MakeOptionsDialog();
    ExpectInformation(FederalDone(form));
    PressCtrlE(form);
    const std::vector<std::string> records = RunRecords(RunReadBytes(Riride()));
    ASSERT_EQ(RunTypes(records), "TABCF");
    EXPECT_EQ(RunField(records[1], kRunPubAmountCodes), RunLeft("1234568ABCDEF", kRunPubAmountCodes));
    RunExpectRecord(records[2], {
                                 {fp::kRecordType, "B"},
                                 {fp::kPaymentYear, "2024"},
                                 {fp::kCorrected, " "},
                                 {fp::kNameControl, "DOE "},
                                 {fp::kTinType, "2"},
                                 {fp::kTin, "412345678"},
                                 {fp::kAccount, RunLeft("AC-77", fp::kAccount)},
                                 {fp::kOfficeCode, "OF1 "},
                                 {fp::kBlank45, RunBlank(fp::kBlank45)},
                                 {fp::Amount(1), RunCents(10001)},
                                 {fp::Amount(2), RunCents(20002)},
                                 {fp::Amount(3), RunCents(30003)},
                                 {fp::Amount(4), RunCents(40004)},
                                 {fp::Amount(5), RunCents(50005)},
                                 {fp::Amount(6), RunCents(60006)},
                                 {fp::Amount(7), RunCents(0)},
                                 {fp::Amount(8), RunCents(80008)},
                                 {fp::Amount(9), RunCents(0)},
                                 {fp::Amount(10), RunCents(90009)},   // A
                                 {fp::Amount(11), RunCents(100010)},  // B
                                 {fp::Amount(12), RunCents(110011)},  // C
                                 {fp::Amount(13), RunCents(120012)},  // D
                                 {fp::Amount(14), RunCents(130013)},  // E
                                 {fp::Amount(15), RunCents(140014)},  // F, from 2021
                                 {fp::Amount(16), RunCents(0)},       // G, before 2020 only
                                 {fp::Amount(17), RunCents(0)},       // H
                                 {fp::Amount(18), RunCents(0)},       // J
                                 {fp::kBlank271, RunBlank(fp::kBlank271)},
                                 {fp::kForeign, " "},
                                 {fp::kName1, RunLeft("JANE Q DOE", fp::kName1)},
                                 {fp::kName2, RunLeft("DBA DOE FARMS", fp::kName2)},
                                 {fp::kAddress, RunLeft("12 ELM ST 4B", fp::kAddress)},
                                 {fp::kBlank408, RunBlank(fp::kBlank408)},
                                 {fp::kCity, RunLeft("SPRINGFIELD", fp::kCity)},
                                 {fp::kState, "IL"},
                                 {fp::kZip, "627011234"},
                                 {fp::kBlank499, " "},
                                 {fp::kSequence, "00000003"},
                                 {kRunPubBlank508, RunBlank(kRunPubBlank508)},
                                 {kRunPubSecondTin, "2"},
                                 {kRunPubBlank545, RunBlank(kRunPubBlank545)},
                                 {kRunPubDirectSales, "1"},
                                 {kRunPubFatca, "1"},
                                 {kRunPubBlank549, RunBlank(kRunPubBlank549)},
                                 {kRunPubSpecialData, RunBlank(kRunPubSpecialData)},
                                 {kRunPubStateTax, RunCents(0)},
                                 {kRunPubLocalTax, RunCents(0)},
                                 {kRunPubCfsf, "  "},
                                 {kRunPubTerminator, "\r\n"},
                             });
}

TEST_F(EfileRunTest, NecPayeeRecordHasEveryFieldInItsPlace) {
    TTaxChild& form = OpenForm(kFormNEC, {RunReturn("Rivera Consulting LLC", {
                                                        {"TINType", "EIN"},
                                                        {"TIN", "521234567"},
                                                        {"NameControl", "RIVE"},
                                                        {"Street", "400 Oak Ave"},
                                                        {"City", "Columbus"},
                                                        {"State", "OH"},
                                                        {"Zip", "43215"},
                                                        {"Account", "N-1"},
                                                        {"Nonemployee", "5000.00"},
                                                        {"Federal", "250.00"},
                                                        {"SecondTINNotice", "True"},
                                                        {"DirectSalesIndicator", "True"},
                                                        {"State1", "OH"},
                                                        {"State1IncomeTax", "12.34"},
                                                        {"State1Income", "5000.00"},
                                                    })});
    MakeOptionsDialog();
    ExpectInformation(FederalDone(form));
    PressCtrlE(form);
    const std::vector<std::string> records = RunRecords(RunReadBytes(Riride()));
    ASSERT_EQ(RunTypes(records), "TABCF");
    EXPECT_EQ(RunField(records[1], kRunPubAmountCodes), RunLeft("14", kRunPubAmountCodes));
    std::vector<RunExpected> fields = {
        {fp::kRecordType, "B"},
        {fp::kPaymentYear, "2024"},
        {fp::kCorrected, " "},
        {fp::kNameControl, "RIVE"},
        {fp::kTinType, "1"},
        {fp::kTin, "521234567"},
        {fp::kAccount, RunLeft("N-1", fp::kAccount)},
        {fp::kOfficeCode, "OF1 "},
        {fp::kBlank45, RunBlank(fp::kBlank45)},
        {fp::kBlank271, RunBlank(fp::kBlank271)},
        {fp::kForeign, " "},
        {fp::kName1, RunLeft("RIVERA CONSULTING LLC", fp::kName1)},
        {fp::kName2, RunBlank(fp::kName2)},
        {fp::kAddress, RunLeft("400 OAK AVE", fp::kAddress)},
        {fp::kBlank408, RunBlank(fp::kBlank408)},
        {fp::kCity, RunLeft("COLUMBUS", fp::kCity)},
        {fp::kState, "OH"},
        {fp::kZip, RunLeft("43215", fp::kZip)},
        {fp::kBlank499, " "},
        {fp::kSequence, "00000003"},
        {kRunPubBlank508, RunBlank(kRunPubBlank508)},
        {kRunPubSecondTin, "2"},
        {kRunPubBlank545, RunBlank(kRunPubBlank545)},
        {kRunPubDirectSales, "1"},
        {kRunPubFatca, " "},
        {kRunPubBlank549, RunBlank(kRunPubBlank549)},
        {kRunPubSpecialData, RunBlank(kRunPubSpecialData)},
        {kRunPubStateTax, RunCents(1234)},
        {kRunPubLocalTax, RunCents(0)},
        {kRunPubCfsf, "  "},
        {kRunPubTerminator, "\r\n"},
    };
    for (int k = 1; k <= 18; ++k) fields.push_back({fp::Amount(k), RunCents(k == 1 ? 500000 : k == 4 ? 25000 : 0)});
    RunExpectRecord(records[2], fields);
}

// Box 11 (amount F) from 2021, box 7 as amount G before 2020, neither in
// 2020; the payer record lists G before 2020 only.
TEST_F(EfileRunTest, MiscAmountsFAndGFollowTheClientsTaxYear) {
    struct Case {
        const char* year;
        int64_t f, g;
        const char* codes;
    };
    const Case cases[] = {
        {"2019", 0, 150015, "1234568ABCDEFG"},
        {"2020", 0, 0, "1234568ABCDEF"},
        {"2021", 140014, 0, "1234568ABCDEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        TTaxChild& form = OpenForm(kFormMISC,
                                   {RunReturn("FISHER", {{"FishPurchased", "1400.14"}, {"Nonemployee", "1500.15"}})},
                                   c.year);
        MakeOptionsDialog();
        ExpectInformation(FederalDone(form));
        PressCtrlE(form);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        const std::vector<std::string> records = RunRecords(RunReadBytes(Riride()));
        ASSERT_EQ(RunTypes(records), "TABCF");
        EXPECT_EQ(RunField(records[1], kRunPubAmountCodes), RunLeft(c.codes, kRunPubAmountCodes));
        EXPECT_EQ(RunField(records[2], fp::Amount(15)), RunCents(c.f));
        EXPECT_EQ(RunField(records[2], fp::Amount(16)), RunCents(c.g));
        EXPECT_EQ(RunField(records[2], fp::kPaymentYear), c.year);
    }
}

// A correction client's run writes the returns of the chosen type of file
// only, each with its corrected return indicator.
TEST_F(EfileRunTest, ACorrectionRunWritesTheChosenKindOfCorrectionOnly) {
    struct Case {
        const char* button;
        const char* written;
        const char* indicator;
    };
    const Case cases[] = {{"rbFileType1", "CORRECTED G", "G"}, {"rbFileType2", "CORRECTED C", "C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        TTaxChild& form = OpenForm(kFormNEC,
                                   {RunReturn("CORRECTED G", {{"CorrectedG", "True"}, {"Nonemployee", "10.00"}}),
                                    RunReturn("CORRECTED C", {{"CorrectedC", "True"}, {"Nonemployee", "20.00"}}),
                                    RunReturn("VOID G", {{"CorrectedG", "True"}, {"Void", "True"}})},
                                   "2024", {{"CorrectedReturns", "True"}});
        MakeOptionsDialog();
        ExpectInformation(FederalDone(form));
        PressCtrlE(form, [&c](TfmSelectDrive& dialog) {
            auto* choice = dialog.findChild<QRadioButton*>(QString::fromLatin1(c.button));
            ASSERT_NE(choice, nullptr);
            QTest::mouseClick(choice, Qt::LeftButton);
        });
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        const std::vector<std::string> payees = RunOfType(RunRecords(RunReadBytes(Riride())), 'B');
        ASSERT_EQ(payees.size(), 1u);
        EXPECT_EQ(RunField(payees[0], fp::kName1), RunLeft(c.written, fp::kName1));
        EXPECT_EQ(RunField(payees[0], fp::kCorrected), c.indicator);
    }
}

// A return marked both CORR (G) and CORR (C) stops either correction run
// before anything is written; the box names it. Void, it is not reported
// and does not stop the run.
TEST_F(EfileRunTest, AReturnMarkedBothCorrectionsStopsACorrectionRun) {
    struct Case {
        int form;
        const char* amount;
        const char* button;
        const char* bothVoid;
    };
    const Case cases[] = {{kFormNEC, "Nonemployee", "rbFileType1", "False"},
                          {kFormNEC, "Nonemployee", "rbFileType2", "False"},
                          {kFormNEC, "Nonemployee", "rbFileType1", "True"},
                          {kRunForm1099B, "Proceeds", "rbFileType2", "False"},
                          {kRunForm1099DIV, "Ordinary", "rbFileType1", "False"},
                          {kRunForm1099INT, "InterestIncome", "rbFileType2", "False"},
                          {kRunForm1099OID, "Original", "rbFileType1", "False"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + " " + c.button + " void " + c.bothVoid);
        TTaxChild& form = OpenForm(
            c.form,
            {RunReturn("CORRECTED G", {{"CorrectedG", "True"}, {c.amount, "10.00"}}),
             RunReturn("CORRECTED C", {{"CorrectedC", "True"}, {c.amount, "20.00"}}),
             RunReturn("BOTH MARKS", {{"CorrectedG", "True"}, {"CorrectedC", "True"}, {"Void", c.bothVoid},
                                      {"TIN", "444555666"}, {c.amount, "30.00"}})},
            "2024", {{"CorrectedReturns", "True"}});
        MakeOptionsDialog();
        const bool stops = std::string_view(c.bothVoid) == "False";
        if (stops) {
            ExpectError("ID # " + std::to_string(CounterOf("BOTH MARKS")) +
                        ": the return of BOTH MARKS (TIN 444555666) is marked both CORR (G) and CORR (C).\r\n\r\n"
                        "Clear one of them and run Electronic Reporting again.");
            ExpectError(RunFailed());
        } else {
            ExpectInformation(FederalDone(form));
        }
        PressCtrlE(form, [&c](TfmSelectDrive& dialog) {
            auto* choice = dialog.findChild<QRadioButton*>(QString::fromLatin1(c.button));
            ASSERT_NE(choice, nullptr);
            QTest::mouseClick(choice, Qt::LeftButton);
        });
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_EQ(std::filesystem::exists(Riride()), !stops);
        if (!stops) {
            const std::vector<std::string> payees = RunOfType(RunRecords(RunReadBytes(Riride())), 'B');
            ASSERT_EQ(payees.size(), 1u);
            EXPECT_EQ(RunField(payees[0], fp::kName1), RunLeft("CORRECTED G", fp::kName1));
        }
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    }
}

// ---- State tax -------------------------------------------------------------------

TEST_F(EfileRunTest, StateTaxIsBothLinesFederallyAndTheStatesOwnInItsFile) {
    const std::vector<ReturnValues> returns = {
        RunReturn("TWO STATES", {{"Rents", "5000.00"},
                                 {"State1", "NY"},
                                 {"State1IncomeTax", "100.00"},
                                 {"State1Income", "3000.00"},
                                 {"State2", "NJ"},
                                 {"State2IncomeTax", "50.00"},
                                 {"State2Income", "2000.00"}}),
        RunReturn("NEW YORK ONLY", {{"Rents", "10.00"}, {"State1", "NY"}, {"State1IncomeTax", "1.00"}}),
    };
    TTaxChild& form = OpenForm(kFormMISC, returns);
    MakeOptionsDialog();
    ExpectInformation(FederalDone(form));
    PressCtrlE(form);
    const std::vector<std::string> federal = RunOfType(RunRecords(RunReadBytes(Riride())), 'B');
    ASSERT_EQ(federal.size(), 2u);
    EXPECT_EQ(RunField(federal[0], kRunPubStateTax), RunCents(15000));

    const std::string njFile = program_.IrsFolder + "/RIRIDE_ACME_1099-MISC_NJ.TXT";
    ExpectInformation(Caption(form) + " was successfully written to transmittal\r\r" + njFile +
                      "\r\rUpload this transmittal to the filer's state (\"NJ\"), not the Internal Revenue "
                      "Service.\r\rRefer to your state's Dept. of Revenue for delivery instructions.");
    PressCtrlE(form, [](TfmSelectDrive& dialog) { OnlyState(dialog, "NJ"); });
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    // New Jersey's records are 752 bytes long; only the return with an NJ
    // line is in its file.
    const std::vector<std::string> nj = RunOfType(RunRecords(RunReadBytes(njFile), 752), 'B');
    ASSERT_EQ(nj.size(), 1u);
    EXPECT_EQ(RunField(nj[0], fp::kName1), RunLeft("TWO STATES", fp::kName1));
    EXPECT_EQ(RunField(nj[0], kRunPubStateTax), RunCents(5000));
    EXPECT_EQ(window_->ExplorerFolder(), program_.IrsFolder);
}

TEST_F(EfileRunTest, AWestVirginiaFileEndsEachPayerWithTheReconciliationTheUserCompletes) {
    TTaxChild& form = OpenForm(kFormMISC, {RunReturn("MOUNTAIN", {{"Rents", "800.00"},
                                                                  {"State1", "WV"},
                                                                  {"State1IncomeTax", "25.00"},
                                                                  {"State1Income", "800.00"}})});
    MakeOptionsDialog();
    TWVW2 reconciliation(*window_);
    findForm_ = [this, &reconciliation](std::string_view name) -> QWidget* {
        if (name == TfmSelectDrive::kObjectName) return options_.get();
        if (name == TWVW2::kObjectName) return &reconciliation;
        return nullptr;
    };
    const std::string wvFile = program_.IrsFolder + "/RIRIDE_ACME_1099-MISC_WV.TXT";
    ExpectInformation(Caption(form) + " was successfully written to transmittal\r\r" + wvFile +
                      "\r\rUpload this transmittal to the filer's state (\"WV\"), not the Internal Revenue "
                      "Service.\r\rRefer to your state's Dept. of Revenue for delivery instructions.");
    bool reconciled = false;
    PressCtrlE(form, [&](TfmSelectDrive& dialog) {
        OnlyState(dialog, "WV");
        qytest::AnswerNextModal([&](QWidget* next) {
            if (next != &reconciliation) next->close();
            ASSERT_EQ(next, &reconciliation);
            reconciled = true;
            for (int quarter = 1; quarter <= TWVW2::kQuarters; ++quarter)
                reconciliation.SetQuarterTaxDue(quarter, platform::Currency::FromCents(625));
            QTest::mouseClick(&reconciliation.OkButton(), Qt::LeftButton);
        });
    });
    EXPECT_TRUE(reconciled);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    // The payer's C record carries the IT-103 block: the year, the
    // quarters as the user gave them, the one statement and its tax (money
    // as its shortest decimal text, zero-filled).
    const std::vector<std::string> totals = RunOfType(RunRecords(RunReadBytes(wvFile), 752), 'C');
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].substr(507, 14), "C54WVIT1032024");
    EXPECT_EQ(totals[0].substr(538, 12), "000000006.25");
    EXPECT_EQ(totals[0].substr(598, 12), "000000000001");
    EXPECT_EQ(totals[0].substr(610, 12), "000000000025");
}

// ---- Appending and failing -------------------------------------------------------

TEST_F(EfileRunTest, ASecondPayerIsAppendedBeforeTheEndOfTransmission) {
    TTaxChild& form = OpenForm(kFormNEC, {RunReturn("JANE", {{"Nonemployee", "10.00"}})});
    MakeOptionsDialog();
    const std::string before = WriteOtherPayer();
    ASSERT_EQ(RunTypes(RunRecords(before)), "TABCF");
    ExpectInformation(FederalDone(form));
    PressCtrlE(form, {}, true, true);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    const std::string after = RunReadBytes(Riride());
    const std::vector<std::string> records = RunRecords(after);
    EXPECT_EQ(RunTypes(records), "TABCABCF");
    // The first payer's records are kept as they were (the T record gets
    // the file's new count of payees).
    EXPECT_EQ(after.substr(kRunRecord, 3 * kRunRecord), before.substr(kRunRecord, 3 * kRunRecord));
    EXPECT_EQ(RunField(records[4], kRunPubPayerTin), "987654321");
    EXPECT_EQ(RunField(records[0], kRunPubTotalPayees), "00000002");
    EXPECT_EQ(RunField(records[7], fp::kSequence), "00000008");
}

// A run that stops leaves the earlier file byte for byte, says so with
// the support number, and writes nothing of its own.
TEST_F(EfileRunTest, AFailedRunKeepsTheEarlierFile) {
    struct Case {
        const char* name;
        const char* column;
        const char* amount;
        std::string_view box;  // the refusal's box name; empty: the writer's limit
    };
    const Case cases[] = {
        {"a negative amount", "Nonemployee", "-5.00", "1 Nonemployee compensation"},
        {"a negative state tax", "State1IncomeTax", "-1.00", "State1IncomeTax"},
        {"an amount past the limit", "Nonemployee", "10000000000.00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild& form = OpenForm(kFormNEC, {RunReturn("FINE", {{"Nonemployee", "10.00"}}),
                                              RunReturn("BAD", {{c.column, c.amount},
                                                                {"State1", "OH"},
                                                                {"TIN", "555666777"}})});
        MakeOptionsDialog();
        const std::string before = WriteOtherPayer();
        if (!c.box.empty()) {
            ExpectError("ID # " + std::to_string(CounterOf("BAD")) + ": the amount in \"" + std::string(c.box) +
                        "\" is negative.\r\n\r\nNegative amounts cannot be reported. Correct the return and run "
                        "Electronic Reporting again.");
        } else {
            // The writer's own message names the payee and the file.
            ExpectError("Currency exceeds maximum allowed.\r\n\r\nBAD\r\nTIN: 555666777\r\n\r\nDo NOT submit "
                        "transmittal\r\n\r\n" +
                        Riride() + ".");
        }
        ExpectError(RunFailed());
        PressCtrlE(form, {}, true, true);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_EQ(RunReadBytes(Riride()), before);
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    }
}

// ---- A person during the run -------------------------------------------------------

// The run's progress window while it is up, else nullptr.
QWidget* RunProgressWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("LongOperation") && top->isVisible()) return top;
    return nullptr;
}

// Whether a run is under way: its progress window is up, or its hourglass.
bool RunUnderWay() { return RunProgressWindow() != nullptr || QApplication::overrideCursor() != nullptr; }

// The fault: the run let every event through, so a click on the toolbar's
// Delete or on the window's close button ran inside the run, which then
// wrote a file without the deleted return or walked a closed window.
TEST_F(EfileRunTest, ClicksOnDeleteAndCloseDuringTheRunReachNothing) {
    TTaxChild& form = OpenForm(kFormNEC, {RunReturn("FIRST", {{"Nonemployee", "100.00"}}),
                                          RunReturn("SECOND", {{"Nonemployee", "200.00"}}),
                                          RunReturn("THIRD", {{"Nonemployee", "300.00"}})});
    MakeOptionsDialog();
    QPointer<QMdiSubWindow> sub = window_->FormWindow(kFormNEC);
    ASSERT_NE(sub, nullptr);
    QToolButton& deleteButton = Button("sbDeleteRecipient");
    ExpectInformation(FederalDone(form));
    int clicks = 0;
    RunWatch person(RunUnderWay, [&](int shown) {
        if (sub == nullptr) return false;
        if (shown == 0) return true;
        qytest::PersonClick(deleteButton);
        qytest::PersonClickClose(*sub);
        ++clicks;
        return false;
    });
    PressCtrlE(form, [&](TfmSelectDrive&) { person.Start(); });
    EXPECT_GT(clicks, 0) << "the run let no event through";
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    ASSERT_NE(sub, nullptr) << "the window was closed during the run";
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(StoredFlags("Mag").size(), 3u) << "a return was deleted during the run";
    const std::vector<std::string> records = RunRecords(RunReadBytes(Riride()));
    EXPECT_EQ(RunOfType(records, 'B').size(), 3u);
    EXPECT_EQ(RunTypes(records).back(), 'F');
}

// Cancel in the run's progress window while it walks the returns: no file
// is left (neither the transmittal nor a temporary one), no return is
// changed, and no error box follows the user's own stop.
TEST_F(EfileRunTest, CancelDuringTheRunLeavesNoFileAndNoReturnChanged) {
    TTaxChild& form = OpenForm(kFormNEC, {RunReturn("FIRST", {{"Nonemployee", "100.00"}}),
                                          RunReturn("SECOND", {{"Nonemployee", "200.00"}}),
                                          RunReturn("THIRD", {{"Nonemployee", "300.00"}})});
    MakeOptionsDialog();
    const std::vector<bool> mag = StoredFlags("Mag");
    const std::vector<bool> printed = StoredFlags("Printed");
    bool cancelled = false;
    RunWatch person(RunUnderWay, [&](int shown) {
        if (shown < 3) {
            // The next return is due to show its progress.
            if (shown > 0) clock_.Advance(platform::ui::kLongOperationPaceMilliseconds);
            return true;
        }
        QWidget* progress = RunProgressWindow();
        auto* cancel = progress != nullptr ? progress->findChild<QPushButton*>(QStringLiteral("bCancel")) : nullptr;
        if (cancel == nullptr) return false;
        qytest::PersonClick(*cancel);
        cancelled = true;
        return false;
    });
    PressCtrlE(form, [&](TfmSelectDrive&) { person.Start(); });
    EXPECT_TRUE(cancelled) << "the run showed no progress window to cancel";
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_TRUE(std::filesystem::is_empty(program_.IrsFolder)) << "a file of the cancelled run was left";
    EXPECT_EQ(StoredFlags("Mag"), mag);
    EXPECT_EQ(StoredFlags("Printed"), printed);
    EXPECT_EQ(RunProgressWindow(), nullptr);
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
}

// ---- Pennsylvania ------------------------------------------------------------------

TEST_F(EfileRunTest, APennsylvaniaRunWritesTheCsvAndItsTotalsAndNoIrsFile) {
    TTaxChild& form = OpenForm(
        kFormMISC, {RunReturn("KEYSTONE", {{"Rents", "1234.50"},
                                          {"Royalties", "-2.00"},
                                          {"State1", "PA"},
                                          {"State1IncomeTax", "30.00"},
                                          {"State1Income", "1234.50"},
                                          {"State2", "PA"},
                                          {"State2IncomeTax", "5.00"},
                                          {"State2Income", "100.00"}}),
                    RunReturn("NOT IN PA", {{"Rents", "1.00"}, {"State1", "OH"}})});
    MakeOptionsDialog();
    const std::string csv = program_.IrsFolder + "/RIRIDE_ACME_1099-MISC_PA.csv";
    ExpectInformation(Caption(form) + " was successfully written to transmittal\r\r" + csv +
                      "\r\rUpload this transmittal to Pennsylvania MyPath.\r\rSee \"PA Annual Reconciliation "
                      "REV-1667\" on the \"Module\" menu.");
    PressCtrlE(form, [](TfmSelectDrive& dialog) { OnlyState(dialog, "PA"); });
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());

    const std::string lines = RunReadBytes(csv);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.find("\r\n"), lines.size() - 2) << "one line: " << lines;
    EXPECT_TRUE(lines.starts_with("987654321,001,,2024,")) << lines;
    // The line keeps a negative amount's sign; the IRS file refuses it.
    EXPECT_NE(lines.find(",1234.50,-2.00,"), std::string::npos) << lines;
    EXPECT_NE(lines.find(",35.00,1334.50,"), std::string::npos) << lines;
    // No IRS file of any kind beside it.
    for (const auto& entry : std::filesystem::directory_iterator(program_.IrsFolder))
        EXPECT_EQ(entry.path().extension(), ".csv") << entry.path();
    // Two "PA" lines, their income and tax.
    zod::TZODTable& totals = dm_->PA1667();
    if (!totals.Active()) totals.Open();
    totals.Refresh();
    ASSERT_TRUE(totals.Locate("Id", platform::Variant::FromString(kClient), {}));
    EXPECT_EQ(totals.FieldByName("T9ME").AsInteger(), 2);
    EXPECT_EQ(totals.FieldByName("T9MC").AsCurrency(), 13345000);
    EXPECT_EQ(totals.FieldByName("T9MT").AsCurrency(), 350000);
}

// The 1099-R's line: its gross, taxable amount and code in place of six
// amounts, the payer's PA account from its state ID; the totals of its
// kind. A later run without a Pennsylvania return refuses and keeps both.
TEST_F(EfileRunTest, A1099RPennsylvaniaLineHasItsOwnColumnsAndARunWithoutOneRefuses) {
    const ReturnValues notInPa = RunReturn("NOT IN PA", {{"Gross", "1.00"}, {"DistCode", "7"}, {"State1", "OH"}});
    // The client's Pennsylvania state ID in place before the window opens.
    OpenForm(kRunForm1099R, {});
    datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
    zod::TZODTable& csid = dm_->Csid();
    if (!csid.Active()) csid.Open();
    csid.Insert();
    csid.FieldByName("ClientID").SetAsString(kClient);
    csid.FieldByName("State").SetAsString("PA");
    csid.FieldByName("StateID").SetAsString("1234-5678");
    csid.Post();
    TTaxChild& form = OpenForm(kRunForm1099R,
                               {RunReturn("JANE DOE", {{"TINType", "SSN"},
                                                       {"TIN", "412345678"},
                                                       {"Account", "a-1"},
                                                       {"City", "HARRISBURG"},
                                                       {"State", "PA"},
                                                       {"Zip", "17101"},
                                                       {"ZipExt", "1234"},
                                                       {"Gross", "5000.00"},
                                                       {"Taxable", "5000.00"},
                                                       {"DistCode", "7"},
                                                       {"State1", "PA"},
                                                       {"State1Tax", "153.50"},
                                                       {"State1Dist", "5000.00"}}),
                                notInPa});
    MakeOptionsDialog();
    const std::string csv = program_.IrsFolder + "/RIRIDE_ACME_1099-R_PA.csv";
    ExpectInformation(Caption(form) + " was successfully written to transmittal\r\r" + csv +
                      "\r\rUpload this transmittal to Pennsylvania MyPath.\r\rSee \"PA Annual Reconciliation "
                      "REV-1667\" on the \"Module\" menu.");
    PressCtrlE(form, [](TfmSelectDrive& dialog) { OnlyState(dialog, "PA"); });
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    const std::string line = "987654321,001,12345678,2024,412345678,002,A-1,DOE,JANE,,,\"1 MAIN ST \",,,HARRISBURG,PA,"
                             "17101,US,5000.00,5000.00,7,153.50,5000.00,,,,,,,,\r\n";
    EXPECT_EQ(RunReadBytes(csv), line);
    const auto totals = [this] {
        zod::TZODTable& table = dm_->PA1667();
        if (!table.Active()) table.Open();
        table.Refresh();
        EXPECT_TRUE(table.Locate("Id", platform::Variant::FromString(kClient), {}));
        return std::vector<int64_t>{table.FieldByName("T9RE").AsInteger(), table.FieldByName("T9RC").AsCurrency(),
                                    table.FieldByName("T9RT").AsCurrency()};
    };
    EXPECT_EQ(totals(), (std::vector<int64_t>{1, 50000000, 1535000}));

    // Nothing of Pennsylvania: refused, the earlier file and totals kept.
    TTaxChild& again = OpenForm(kRunForm1099R, {notInPa});
    std::ofstream(csv, std::ios::binary) << line;
    MakeOptionsDialog();
    ExpectError("There are no records to report.");
    PressCtrlE(again, [](TfmSelectDrive& dialog) { OnlyState(dialog, "PA"); });
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_EQ(RunReadBytes(csv), line);
    EXPECT_EQ(totals(), (std::vector<int64_t>{1, 50000000, 1535000}));
}

// ---- The dated returns ------------------------------------------------------------

// The common fields of a payee record of the dated returns (TIN 412345678,
// JANE ROE, 12 ELM ST 4B, SPRINGFIELD IL 627011234, account ESC-77, the
// third record of the file) before the form's own.
std::vector<RunExpected> RunDatedPayee(const std::string& corrected) {
    return {
        {fp::kRecordType, "B"},
        {fp::kPaymentYear, "2024"},
        {fp::kCorrected, corrected},
        {fp::kNameControl, "ROE "},
        {fp::kTinType, "2"},
        {fp::kTin, "412345678"},
        {fp::kAccount, RunLeft("ESC-77", fp::kAccount)},
        {fp::kOfficeCode, "OF1 "},
        {fp::kBlank45, RunBlank(fp::kBlank45)},
        {fp::kBlank271, RunBlank(fp::kBlank271)},
        {fp::kForeign, " "},
        {fp::kName1, RunLeft("JANE ROE", fp::kName1)},
        {fp::kName2, RunBlank(fp::kName2)},
        {fp::kAddress, RunLeft("12 ELM ST 4B", fp::kAddress)},
        {fp::kBlank408, RunBlank(fp::kBlank408)},
        {fp::kCity, RunLeft("SPRINGFIELD", fp::kCity)},
        {fp::kState, "IL"},
        {fp::kZip, "627011234"},
        {fp::kBlank499, " "},
        {fp::kSequence, "00000003"},
        {kRunPubBlank508, RunBlank(kRunPubBlank508)},
        {kRunPubBlank544, RunBlank(kRunPubBlank544)},
        {kRunPubSpecialData, RunBlank(kRunPubSpecialData)},
        {kRunPubTerminator, "\r\n"},
    };
}
ReturnValues RunDatedReturn(ReturnValues own) {
    ReturnValues values = {{"TINType", "SSN"}, {"TIN", "412345678"},   {"NameControl", "roe"},
                           {"Street", "12 Elm St"}, {"Apartment", "4B"}, {"City", "Springfield"},
                           {"State", "IL"},   {"Zip", "62701"},       {"ZipExt", "1234"},
                           {"Account", "esc-77"}};
    for (const auto& [column, value] : own) values[column] = value;
    return RunReturn("Jane Roe", values);
}

TEST_F(EfileRunTest, DatedReturnsPayerAndPayeeRecordsHaveEveryFieldInItsPlace) {
    struct Case {
        const char* name;
        int form;
        ReturnValues values;
        const char* typeOfReturn;
        const char* amountCodes;
        std::vector<RunExpected> own; // the amounts and 544-748
    };
    std::string wide = "CREDIT CARD";
    wide.resize(39, ' ');
    const std::vector<Case> cases = {
        {"1099-A",
         kRunForm1099A,
         {{"Acquired", "08/09/2024"}, {"Balance", "1234.50"}, {"FairMarket", "1000.00"}, {"Responsible", "True"},
          {"Description1", "Lot 4"}, {"Description2", ""}},
         "4 ",
         "24",
         {{fp::Amount(2), RunCents(123450)},
          {fp::Amount(4), RunCents(100000)},
          {kRunPubOwn547, "1"},
          {kRunPubDate548, "20240809"},
          {kRunPubDescription, RunLeft("LOT 4", kRunPubDescription)},
          {kRunPubBlank595, RunBlank(kRunPubBlank595)},
          {kRunPubBlank723, RunBlank(kRunPubBlank723)}}},
        {"1099-C",
         kRunForm1099C,
         {{"Canceled", "03/15/2024"}, {"Amount", "2500.00"}, {"Interest", "100.00"}, {"FairMarket", "7.00"},
          {"Description1", "CREDIT CARD"}, {"Description2", ""}, {"Description3", "ACCT 9"}, {"ECode", "F"},
          {"Liable", "True"}},
         "5 ",
         "237",
         {{fp::Amount(2), RunCents(250000)},
          {fp::Amount(3), RunCents(10000)},
          {fp::Amount(7), RunCents(700)},
          {kRunPubOwn547, "F"},
          {kRunPubDate548, "20240315"},
          {kRunPubDescription, RunLeft("CREDIT CARD  ACCT 9", kRunPubDescription)},
          {kRunPubOwn595, "1"},
          {kRunPubBlank596, RunBlank(kRunPubBlank596)},
          {kRunPubBlank723, RunBlank(kRunPubBlank723)}}},
        {"1099-S",
         kRunForm1099S,
         {{"Gross", "350000.00"}, {"Tax", "1200.00"}, {"Receive", "True"}, {"ForeignTransferor", "True"},
          {"Description1", "12 OAK LANE"}, {"Description2", "LOT 7"}, {"Description3", ""},
          {"Description4", "PARCEL 55"}},
         "S ",
         "25",
         {{fp::Amount(2), RunCents(35000000)},
          {fp::Amount(5), RunCents(120000)},
          {kRunPubOwn547, "1"},
          {kRunPubDate548, RunBlank(kRunPubDate548)},
          {kRunPubDescription, RunLeft("12 OAK LANE LOT 7  PARCEL 55", kRunPubDescription)},
          {kRunPubOwn595, "1"},
          {kRunPubBlank596, RunBlank(kRunPubBlank596)},
          {kRunPubStateTax, RunCents(0)},
          {kRunPubLocalTax, RunCents(0)},
          {kRunPubBlank747, RunBlank(kRunPubBlank747)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A CF/SF client: these forms are outside the program.
        TTaxChild& form = OpenForm(c.form, {RunDatedReturn(c.values)}, "2024", {{"CFSP", "True"}});
        MakeOptionsDialog();
        ExpectInformation(FederalDone(form));
        PressCtrlE(form);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        const std::string bytes = RunReadBytes(Riride());
        EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
        const std::vector<std::string> records = RunRecords(bytes);
        ASSERT_EQ(RunTypes(records), "TABCF");
        RunExpectRecord(records[1], {
                                        {fp::kRecordType, "A"},
                                        {kRunPubPayerYear, "2024"},
                                        {kRunPubCombined, " "},
                                        {kRunPubBlank7, RunBlank(kRunPubBlank7)},
                                        {kRunPubPayerTin, "987654321"},
                                        {kRunPubPayerNameControl, "ACME"},
                                        {kRunPubLastFiling, " "},
                                        {kRunPubTypeOfReturn, c.typeOfReturn},
                                        {kRunPubAmountCodes, RunLeft(c.amountCodes, kRunPubAmountCodes)},
                                        {kRunPubBlank46, RunBlank(kRunPubBlank46)},
                                        {kRunPubPayerForeign, " "},
                                        {kRunPubPayerName1, RunLeft("ACME WIDGETS", kRunPubPayerName1)},
                                        {kRunPubPayerName2, RunBlank(kRunPubPayerName2)},
                                        {kRunPubTransferAgent, "0"},
                                        {kRunPubPayerAddress, RunLeft("9 FACTORY RD", kRunPubPayerAddress)},
                                        {kRunPubPayerCity, RunLeft("DAYTON", kRunPubPayerCity)},
                                        {kRunPubPayerState, "OH"},
                                        {kRunPubPayerZip, RunLeft("45402", kRunPubPayerZip)},
                                        {kRunPubPayerPhone, RunLeft("9375550142", kRunPubPayerPhone)},
                                        {kRunPubBlank240, RunBlank(kRunPubBlank240)},
                                        {fp::kSequence, "00000002"},
                                        {kRunPubBlank508A, RunBlank(kRunPubBlank508A)},
                                        {kRunPubTerminator, "\r\n"},
                                    });
        std::vector<RunExpected> payee = RunDatedPayee(" ");
        for (int k = 1; k <= 18; ++k) {
            const RunPubField amount = fp::Amount(k);
            const bool own = std::ranges::any_of(c.own, [&](const RunExpected& e) { return e.field.start == amount.start; });
            if (!own) payee.push_back({amount, RunCents(0)});
        }
        payee.insert(payee.end(), c.own.begin(), c.own.end());
        RunExpectRecord(records[2], payee);
    }
}

// The 1099-CAP, 1099-PATR and 1099-LTC runs of a CF/SF client, each record
// checked field by field against Publication 1220 (2024): the capital
// structure's date, shares and classes and no combined filing; the
// cooperative's twelve amount codes (box 12 at A, its type not sent), its
// second notice, specified cooperative and combined filing with its state
// code; the long-term care payment kind, the insured's TIN, name, address,
// city, state and ZIP, the illness, the date certified and the qualified
// contract, and no combined filing.
TEST_F(EfileRunTest, CapPatrLtcPayerAndPayeeRecordsHaveEveryFieldInItsPlace) {
    struct Case {
        const char* name;
        int form;
        ReturnValues values;
        const char* typeOfReturn;
        const char* amountCodes;
        const char* combined;
        const char* types;
        std::vector<RunExpected> own; // the amounts and 544-748
    };
    const auto Blank = [](int start, int length) {
        return RunExpected{{"blank", start, length}, std::string(static_cast<std::size_t>(length), ' ')};
    };
    const auto At = [](const char* name, int start, int length, std::string value) {
        return RunExpected{{name, start, length}, std::move(value)};
    };
    const std::vector<Case> cases = {
        {"1099-CAP",
         10,
         {{"TransactionDate", "06/30/2024"}, {"Receipts", "5000.00"}, {"Shares", "1500"}, {"Classes", "common a"}},
         "P ",
         "2",
         " ",
         "TABCF",
         {{fp::Amount(2), RunCents(500000)},
          Blank(544, 4),
          At("date of sale or exchange", 548, 8, "20240630"),
          Blank(556, 52),
          At("number of shares exchanged", 608, 8, "00001500"),
          At("classes of stock exchanged", 616, 10, "COMMON A  "),
          Blank(626, 37),
          {kRunPubSpecialData, RunBlank(kRunPubSpecialData)},
          Blank(723, 26)}},
        {"1099-PATR",
         6,
         {{"Patronage", "100.00"}, {"NonPatronage", "2.00"}, {"PerUnitRetain", "3.00"}, {"Federal", "4.00"},
          {"Redemption", "5.00"}, {"DomesticDeduction", "6.00"}, {"QualifiedPayments", "7.00"},
          {"QualifiedItems", "8.00"}, {"SSTBItems", "9.00"}, {"InvestmentCredit", "10.00"},
          {"WorkOpportunityCredit", "11.00"}, {"Box12", "12.00"}, {"Box12Type", "FORM 8835"},
          {"SecondTINNotice", "True"}, {"SpecCoop", "True"}, {"CFSP", "CA"}},
         "7 ",
         "12345678ABCD",
         "1",
         "TABCKF",
         {{fp::Amount(1), RunCents(10000)},
          {fp::Amount(2), RunCents(200)},
          {fp::Amount(3), RunCents(300)},
          {fp::Amount(4), RunCents(400)},
          {fp::Amount(5), RunCents(500)},
          {fp::Amount(6), RunCents(600)},
          {fp::Amount(7), RunCents(1000)},
          {fp::Amount(8), RunCents(1100)},
          {fp::Amount(10), RunCents(1200)},
          {fp::Amount(11), RunCents(700)},
          {fp::Amount(12), RunCents(800)},
          {fp::Amount(13), RunCents(900)},
          At("second TIN notice", 544, 1, "2"),
          Blank(545, 2),
          At("specified cooperative indicator", 547, 1, "1"),
          Blank(548, 115),
          {kRunPubSpecialData, RunBlank(kRunPubSpecialData)},
          {kRunPubStateTax, RunCents(0)},
          {kRunPubLocalTax, RunCents(0)},
          {kRunPubCfsf, "06"}}},
        {"1099-LTC",
         15,
         {{"Box1", "1200.00"}, {"Box2", "50.00"}, {"PerDiem", "True"}, {"Chronic", "True"},
          {"Qualified", "True"}, {"Certified", "07/04/2024"}, {"InsTIN", "512345678"}, {"InsName1", "John Doe"},
          {"InsStreet", "2 Elm St"}, {"InsCity", "Troy"}, {"InsState", "NY"}, {"InsZip", "121800001"}},
         "T ",
         "12",
         " ",
         "TABCF",
         {{fp::Amount(1), RunCents(120000)},
          {fp::Amount(2), RunCents(5000)},
          Blank(544, 3),
          At("type of payment indicator", 547, 1, "1"),
          At("social security number of insured", 548, 9, "512345678"),
          At("name of insured", 557, 40, RunLeft("JOHN DOE", {"", 1, 40})),
          At("address of insured", 597, 40, RunLeft("2 ELM ST", {"", 1, 40})),
          At("city of insured", 637, 40, RunLeft("TROY", {"", 1, 40})),
          At("state of insured", 677, 2, "NY"),
          At("ZIP code of insured", 679, 9, "121800001"),
          At("status of illness indicator", 688, 1, "1"),
          At("date certified", 689, 8, "20240704"),
          At("qualified contract indicator", 697, 1, "1"),
          Blank(698, 25),
          {kRunPubStateTax, RunCents(0)},
          {kRunPubLocalTax, RunCents(0)},
          Blank(747, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild& form = OpenForm(c.form, {RunDatedReturn(c.values)}, "2024", {{"CFSP", "True"}});
        if (&c == &cases.front()) MakeCfspStates();
        MakeOptionsDialog();
        ExpectInformation(FederalDone(form));
        PressCtrlE(form);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        const std::string bytes = RunReadBytes(Riride());
        EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
        const std::vector<std::string> records = RunRecords(bytes);
        ASSERT_EQ(RunTypes(records), c.types);
        RunExpectRecord(records[1], {
                                        {fp::kRecordType, "A"},
                                        {kRunPubPayerYear, "2024"},
                                        {kRunPubCombined, c.combined},
                                        {kRunPubBlank7, RunBlank(kRunPubBlank7)},
                                        {kRunPubPayerTin, "987654321"},
                                        {kRunPubPayerNameControl, "ACME"},
                                        {kRunPubLastFiling, " "},
                                        {kRunPubTypeOfReturn, c.typeOfReturn},
                                        {kRunPubAmountCodes, RunLeft(c.amountCodes, kRunPubAmountCodes)},
                                        {kRunPubBlank46, RunBlank(kRunPubBlank46)},
                                        {kRunPubPayerForeign, " "},
                                        {kRunPubPayerName1, RunLeft("ACME WIDGETS", kRunPubPayerName1)},
                                        {kRunPubPayerName2, RunBlank(kRunPubPayerName2)},
                                        {kRunPubTransferAgent, "0"},
                                        {kRunPubPayerAddress, RunLeft("9 FACTORY RD", kRunPubPayerAddress)},
                                        {kRunPubPayerCity, RunLeft("DAYTON", kRunPubPayerCity)},
                                        {kRunPubPayerState, "OH"},
                                        {kRunPubPayerZip, RunLeft("45402", kRunPubPayerZip)},
                                        {kRunPubPayerPhone, RunLeft("9375550142", kRunPubPayerPhone)},
                                        {kRunPubBlank240, RunBlank(kRunPubBlank240)},
                                        {fp::kSequence, "00000002"},
                                        {kRunPubBlank508A, RunBlank(kRunPubBlank508A)},
                                        {kRunPubTerminator, "\r\n"},
                                    });
        // The payee's common fields up to 543; the form's own from 544.
        std::vector<RunExpected> payee;
        for (const RunExpected& e : RunDatedPayee(" "))
            if (e.field.start < 544 || e.field.start == kRunPubTerminator.start) payee.push_back(e);
        for (int k = 1; k <= 18; ++k) {
            const RunPubField amount = fp::Amount(k);
            const bool own = std::ranges::any_of(c.own, [&](const RunExpected& e) { return e.field.start == amount.start; });
            if (!own) payee.push_back({amount, RunCents(0)});
        }
        payee.insert(payee.end(), c.own.begin(), c.own.end());
        RunExpectRecord(records[2], payee);
    }
}

TEST_F(EfileRunTest, APennsylvaniaRunOfDatedReturnsWritesIrsRecordsByTheAddressState) {
    TTaxChild& form = OpenForm(kRunForm1099C, {RunReturn("KEYSTONE DEBTOR", {{"State", "PA"}, {"Amount", "900.00"}}),
                                              RunReturn("OHIO DEBTOR", {{"Amount", "1.00"}})});
    MakeOptionsDialog();
    const std::string paFile = program_.IrsFolder + "/RIRIDE_ACME_1099-C_PA.TXT";
    ExpectInformation(Caption(form) + " was successfully written to transmittal\r\r" + paFile +
                      "\r\rUpload this transmittal to the filer's state (\"PA\"), not the Internal Revenue "
                      "Service.\r\rRefer to your state's Dept. of Revenue for delivery instructions.");
    PressCtrlE(form, [](TfmSelectDrive& dialog) { OnlyState(dialog, "PA"); });
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    const std::string bytes = RunReadBytes(paFile);
    EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
    const std::vector<std::string> records = RunRecords(bytes);
    ASSERT_EQ(RunTypes(records), "TABCF");
    EXPECT_EQ(RunField(records[2], fp::kName1), RunLeft("KEYSTONE DEBTOR", fp::kName1));
    for (const auto& entry : std::filesystem::directory_iterator(program_.IrsFolder))
        EXPECT_NE(entry.path().extension(), ".csv") << entry.path();
}

// The 1099-K window of an EPF filer: the federal file announces its
// fifteen amount codes and takes a return without transactions with a
// count of 0; the Illinois file stops at that return, naming it, after the
// Illinois return before it.
TEST_F(EfileRunTest, AnIllinoisRunOfThe1099KStopsAtAReturnWithoutTransactions) {
    const std::vector<ReturnValues> returns = {
        RunReturn("COUNTED", {{"Gross", "100.00"}, {"Jan", "100.00"}, {"NumTrx", "5"}, {"TypeTP", "True"},
                              {"State1", "IL"}, {"State1Tax", "10.00"}, {"PSEName", "Own Pse"}}),
        RunReturn("UNCOUNTED", {{"Gross", "50.00"}, {"Dec", "50.00"}, {"NumTrx", "0"}, {"State1", "IL"}}),
    };
    TTaxChild& form = OpenForm(kRunForm1099K, returns, "2024",
                               {{"T99KPSE", "False"}, {"T99KEPF", "True"}, {"T99KPSEName", "DEFAULT PSE"}, {"T99KPSEPhone", "555-111-2222"}});
    MakeOptionsDialog();
    ExpectInformation(FederalDone(form));
    PressCtrlE(form);
    const std::vector<std::string> federal = RunRecords(RunReadBytes(Riride()));
    const std::vector<std::string> payer = RunOfType(federal, 'A');
    ASSERT_EQ(payer.size(), 1u);
    EXPECT_EQ(RunField(payer[0], kRunPubTypeOfReturn), "MC");
    EXPECT_EQ(RunField(payer[0], kRunPubAmountCodes), RunLeft("12456789ABCDEFG", kRunPubAmountCodes));
    const std::vector<std::string> payees = RunOfType(federal, 'B');
    ASSERT_EQ(payees.size(), 2u);
    const RunPubField filerType{"type of filer indicator", 547, 1};
    const RunPubField paymentType{"type of payment indicator", 548, 1};
    const RunPubField transactions{"number of payment transactions", 549, 13};
    EXPECT_EQ(RunField(payees[0], filerType), "2");
    EXPECT_EQ(RunField(payees[0], paymentType), "2");
    EXPECT_EQ(RunField(payees[0], transactions), "0000000000005");
    EXPECT_EQ(RunField(payees[0], fp::Amount(1)), RunCents(10000));
    EXPECT_EQ(RunField(payees[0], fp::Amount(5)), RunCents(10000));
    // The return's own PSE name with the client's telephone; the client's
    // PSE for a return without one.
    const RunPubField pse{"payment settlement entity's name and phone number", 565, 40};
    EXPECT_EQ(RunField(payees[0], pse), RunLeft("OWN PSE 5551112222", pse));
    EXPECT_EQ(RunField(payees[1], pse), RunLeft("DEFAULT PSE 5551112222", pse));
    EXPECT_EQ(RunField(payees[1], transactions), "0000000000000");
    EXPECT_EQ(RunField(payees[1], fp::Amount(16)), RunCents(5000));

    ExpectError("Record ID = " + std::to_string(CounterOf("UNCOUNTED")) +
                "\r\nRecipient = UNCOUNTED\r\n\r\nIllinois requires the number of payment transactions");
    PressCtrlE(form, [](TfmSelectDrive& dialog) { OnlyState(dialog, "IL"); });
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
}


// ---- 1099-Q and 1099-SA --------------------------------------------------------------

constexpr int kRunForm1099Q = 12;
constexpr int kRunForm1099SA = 16;
// IRS Publication 1220 (2024), payee record "B" of Form 1099-Q, 544-748.
constexpr RunPubField kRunPubQBlank544{"blank", 544, 3};
constexpr RunPubField kRunPubQTrustee{"trustee-to-trustee transfer indicator", 547, 1};
constexpr RunPubField kRunPubQTuition{"type of tuition payment", 548, 1};
constexpr RunPubField kRunPubQBeneficiary{"designated beneficiary indicator", 549, 1};
constexpr RunPubField kRunPubQBlank550{"blank", 550, 113};
constexpr RunPubField kRunPubQBlank723{"blank", 723, 26};
// Form 1099-SA, 544-748.
constexpr RunPubField kRunPubSaBlank544{"blank", 544, 1};
constexpr RunPubField kRunPubSaCode{"distribution code", 545, 1};
constexpr RunPubField kRunPubSaBlank546{"blank", 546, 1};
constexpr RunPubField kRunPubSaMedicare{"Medicare Advantage MSA indicator", 547, 1};
constexpr RunPubField kRunPubSaHsa{"HSA indicator", 548, 1};
constexpr RunPubField kRunPubSaArcher{"Archer MSA indicator", 549, 1};
constexpr RunPubField kRunPubSaBlank550{"blank", 550, 113};

// The payer record and the payee record of a 1099-Q or 1099-SA return of
// a CF/SF client (both forms are outside the program: position 6 blank),
// every field in the place the publication gives it; box 5 of the 1099-Q
// written as its one choice, a negative box 2 with its sign; box 5's
// account types of the 1099-SA each at its own place, state and local tax
// zero.
TEST_F(EfileRunTest, QAndSaPayerAndPayeeRecordsHaveEveryFieldInItsPlace) {
    struct Case {
        const char* name;
        int form;
        ReturnValues values;
        const char* typeOfReturn;
        const char* amountCodes;
        std::vector<RunExpected> own; // the amounts and 544-748
    };
    const std::vector<Case> cases = {
        {"1099-Q, Coverdell ESA",
         kRunForm1099Q,
         {{"Box1", "1000.00"}, {"Box2", "-300.00"}, {"Box3", "1300.00"}, {"Box4", "True"}, {"Box5C", "True"},
          {"Box6", "True"}, {"FMV", "50.00"}, {"DistCode", "3"}},
         "Q ",
         "123",
         {{fp::Amount(1), RunCents(100000)},
          {fp::Amount(2), "-00000030000"},
          {fp::Amount(3), RunCents(130000)},
          {kRunPubQBlank544, RunBlank(kRunPubQBlank544)},
          {kRunPubQTrustee, "1"},
          {kRunPubQTuition, "3"},
          {kRunPubQBeneficiary, "1"},
          {kRunPubQBlank550, RunBlank(kRunPubQBlank550)},
          {kRunPubQBlank723, RunBlank(kRunPubQBlank723)}}},
        {"1099-Q, state alone",
         kRunForm1099Q,
         {{"Box1", "25.00"}, {"Box5S", "True"}},
         "Q ",
         "123",
         {{fp::Amount(1), RunCents(2500)},
          {kRunPubQBlank544, RunBlank(kRunPubQBlank544)},
          {kRunPubQTrustee, " "},
          {kRunPubQTuition, "2"},
          {kRunPubQBeneficiary, " "},
          {kRunPubQBlank550, RunBlank(kRunPubQBlank550)},
          {kRunPubQBlank723, RunBlank(kRunPubQBlank723)}}},
        {"1099-SA, HSA and Archer MSA both set",
         kRunForm1099SA,
         {{"Box1", "2000.00"}, {"Box2", "10.00"}, {"DistributionCode", "1"}, {"Box4", "500.00"},
          {"Box5HSA", "True"}, {"Box5Archer", "True"}},
         "M ",
         "124",
         {{fp::Amount(1), RunCents(200000)},
          {fp::Amount(2), RunCents(1000)},
          {fp::Amount(4), RunCents(50000)},
          {kRunPubSaBlank544, " "},
          {kRunPubSaCode, "1"},
          {kRunPubSaBlank546, " "},
          {kRunPubSaMedicare, " "},
          {kRunPubSaHsa, "1"},
          {kRunPubSaArcher, "1"},
          {kRunPubSaBlank550, RunBlank(kRunPubSaBlank550)},
          {kRunPubStateTax, RunCents(0)},
          {kRunPubLocalTax, RunCents(0)},
          {kRunPubBlank747, RunBlank(kRunPubBlank747)}}},
        {"1099-SA, Medicare Advantage MSA",
         kRunForm1099SA,
         {{"Box1", "7.00"}, {"DistributionCode", "5"}, {"Box5MSA", "True"}},
         "M ",
         "124",
         {{fp::Amount(1), RunCents(700)},
          {kRunPubSaBlank544, " "},
          {kRunPubSaCode, "5"},
          {kRunPubSaBlank546, " "},
          {kRunPubSaMedicare, "1"},
          {kRunPubSaHsa, " "},
          {kRunPubSaArcher, " "},
          {kRunPubSaBlank550, RunBlank(kRunPubSaBlank550)},
          {kRunPubStateTax, RunCents(0)},
          {kRunPubLocalTax, RunCents(0)},
          {kRunPubBlank747, RunBlank(kRunPubBlank747)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild& form = OpenForm(c.form, {RunDatedReturn(c.values)}, "2024", {{"CFSP", "True"}});
        MakeOptionsDialog();
        ExpectInformation(FederalDone(form));
        PressCtrlE(form);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        const std::string bytes = RunReadBytes(Riride());
        EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
        const std::vector<std::string> records = RunRecords(bytes);
        ASSERT_EQ(RunTypes(records), "TABCF");
        EXPECT_EQ(RunField(records[1], kRunPubCombined), " ");
        EXPECT_EQ(RunField(records[1], kRunPubTypeOfReturn), c.typeOfReturn);
        EXPECT_EQ(RunField(records[1], kRunPubAmountCodes), RunLeft(c.amountCodes, kRunPubAmountCodes));
        std::vector<RunExpected> payee;
        // The payee's part before 544 as for every form of the run.
        for (const RunExpected& e : RunDatedPayee(" "))
            if (e.field.start < 544 || e.field.start == kRunPubSpecialData.start || e.field.start == 749)
                payee.push_back(e);
        for (int k = 1; k <= 18; ++k) {
            const RunPubField amount = fp::Amount(k);
            const bool own = std::ranges::any_of(c.own, [&](const RunExpected& e) { return e.field.start == amount.start; });
            if (!own) payee.push_back({amount, RunCents(0)});
        }
        payee.insert(payee.end(), c.own.begin(), c.own.end());
        RunExpectRecord(records[2], payee);
    }
}

} // namespace
} // namespace formkit::testing
