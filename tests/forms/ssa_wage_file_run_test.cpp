// The Electronic Reporting runs of the W-2 and W-2c windows, as a person
// runs them: Ctrl+E in the window, the SSA options dialog answered, the
// closing box read. Client C001 (EIN 271234567, tax year 2024) over a year
// database the data module opened as the program does, a transmitter row
// with the SSA submitter values, CA, PA and "99" state ids.
//
// The W-2 run: what it refuses; the federal file W2REPORT.TXT checked
// record by record against the EFW2 layout table
// (tests/efile/layouts/efw2.tsv) and at the positions of the SSA
// publication; a second employer appended after the earlier file is kept
// as ".DO_NOT_FILE"; a corrupt earlier file that stops the run; the
// Pennsylvania state-only file; the tax jurisdictions P, V and N.
//
// The W-2c run: the corrections file checked against the EFW2C layout
// table: pairs of zeros left out, the Medicare wages pair written after a
// social security change, an RCO for a box 12 GG change alone, no RCS for
// an all-zero state line, and a W-2c that adds a state reported under it.
#include "tests/efile/efw2_layout_checker.h"
#include "tests/efile/efw2c_layout_checker.h"
#include "tests/efile/ssa_layout_table.h"
#include "tests/formkit/ssa_efile_options_fixture.h"
#include "tests/formkit/progress_window_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "efile/efw2c_writer.h"
#include "engine/access/table.h"
#include "forms/w2/efw2_import.h"
#include "forms/w2/w2_description.h"
#include "formkit/efile/existing_filers_window.h"
#include "formkit/efile/existing_transmittal_check.h"
#include "formkit/files/asc_import_dialog.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/window/import_dialog_parts.h"
#include "forms/w2/select_drive_w2_dialog.h"
#include "forms/w2/select_drive_w2c_dialog.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/files/text_import.h"
#include "formkit/window/two_pass_dialog.h"
#include "forms/w2/w2_report_import_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using efile::testing::SsaRecord;
using efile::testing::SsaRecords;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kEfw2Client = "C001";
constexpr const char* kEfw2Table = "T0W2C001";
constexpr const char* kEfw2cTable = "TW2CC001";
constexpr int kFormW2 = 27;
constexpr int kFormW2c = 28;
constexpr std::size_t kEfw2Record = 512;

// Jane: the W-2 whose fields the SSA publication's positions are checked
// at; box 12 A and B go to the RO record's uncollected tax on tips.
ReturnValues Jane(ReturnValues over = {}) {
    ReturnValues values{{"TIN", "412345678"},     {"FirstName", "Jane"},      {"LastName", "Roe"},
                        {"Street", "1 Main St"},  {"City", "Sacramento"},     {"State", "CA"},
                        {"Zip", "95814"},         {"Mag", "True"},            {"Void", "False"},
                        {"Wages", "50000.00"},    {"Federal", "5000.00"},     {"SSWages", "50000.00"},
                        {"SSTax", "3100.00"},     {"MDWages", "50000.00"},    {"MDTax", "725.00"},
                        {"B12Code1", "A"},        {"B12Amt1", "10.00"},       {"B12Code2", "B"},
                        {"B12Amt2", "5.00"},      {"RetirementPlan", "True"}, {"State1", "CA"},
                        {"State1Wages", "50000.00"}, {"State1Tax", "2000.00"}};
    for (const auto& [column, value] : over) values[column] = value;
    return values;
}
// John: box 12 D on two slots (the writer adds them), the pseudo state
// "99" and Guam: no RS record.
ReturnValues John(ReturnValues over = {}) {
    ReturnValues values{{"TIN", "412345679"},    {"FirstName", "John"},     {"LastName", "Doe"},
                        {"Street", "2 Oak Ave"}, {"City", "Fresno"},        {"State", "CA"},
                        {"Zip", "93721"},        {"Mag", "True"},           {"Void", "False"},
                        {"Wages", "30000.00"},   {"Federal", "3000.00"},    {"SSWages", "30000.00"},
                        {"SSTax", "1860.00"},    {"MDWages", "30000.00"},   {"MDTax", "435.00"},
                        {"B12Code1", "D"},       {"B12Amt1", "1000.00"},    {"B12Code3", "D"},
                        {"B12Amt3", "500.00"},   {"State1", "99"},          {"State1Tax", "12.00"},
                        {"State2", "GU"},        {"State2Wages", "100.00"}, {"State2Tax", "1.00"}};
    for (const auto& [column, value] : over) values[column] = value;
    return values;
}

std::string Efw2ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of a wage file: 512 characters each, the line ends left out.
std::vector<std::string> Efw2Records(std::string_view bytes) {
    std::vector<std::string> records;
    std::size_t at = 0;
    while (at + kEfw2Record <= bytes.size()) {
        records.emplace_back(bytes.substr(at, kEfw2Record));
        at += kEfw2Record;
        if (bytes.substr(at, 2) == "\r\n") at += 2;
    }
    return records;
}
std::string Efw2Types(const std::vector<std::string>& records) {
    std::string types;
    for (const std::string& record : records) types += record.substr(0, 2) + " ";
    return types;
}
// The characters `first` to `last` (1-based, inclusive) of `record`.
std::string At(std::string_view record, int first, int last) {
    return std::string(record.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

std::string Efw2Problems(const efile::testing::SsaProblems& problems) {
    std::ostringstream text;
    for (const auto& problem : problems) text << problem.ToString() << "\n";
    return text.str();
}

// The client row's values every test starts from.
const std::map<std::string, std::string> kEfw2Employer = {
    {"Name1", "C001 Employer Inc"}, {"TINType", "EIN"},        {"TIN", "271234567"},
    {"TaxYear", "2024"},            {"Street1", "100 Market St"}, {"City", "San Francisco"},
    {"State", "CA"},                {"Zip", "94105"},          {"W2TypeOfEmployer", "R"},
    {"W2KindOfEmployer", "N"},      {"Contact", "Pat Doe"},    {"Telephone", "4155550100"},
    {"EMail", "pat@c001.example"},
};

class Efw2RunTest : public TaxChildTest {
protected:
    ~Efw2RunTest() override {
        options_.reset();
        correctionOptions_.reset();
        w2Report_.reset();
    }

    // The window of `formIndex` for C001 (the employer's values, `employer`
    // over them) holding exactly `returns` in `table`, on its first
    // return; both SSA options dialogs made, their folders fresh ones.
    TTaxChild& OpenForm(int formIndex, std::string_view table, const std::vector<ReturnValues>& returns,
                        const std::map<std::string, std::string>& employer) {
        std::map<std::string, std::string> values = kEfw2Employer;
        for (const auto& [column, value] : employer) values[column] = value;
        const auto setColumns = [&values](zod::TZODTable& client) {
            for (const auto& [column, value] : values) {
                platform::TField& field = client.FieldByName(column);
                if (field.DataType() == platform::ftBoolean)
                    field.SetAsBoolean(value == "True");
                else
                    field.SetAsString(value);
            }
        };
        if (window_ != nullptr && dm_ != nullptr) return Reopen(formIndex, table, returns, setColumns);
        const ClientStateId stateIds[] = {{"CA", "123-4567-8", true}, {"PA", "77-1234567", true},
                                          {"99", "PP12345", false}};
        StartWithClient("{00000000-0000-0000-0000-00000000EFW2}", kEfw2Client, setColumns, stateIds);
        zod::TZODTable& transmitter = dm_->Transmitter();
        if (!transmitter.Active()) transmitter.Open();
        if (transmitter.IsEmpty())
            transmitter.Append();
        else
            transmitter.Edit();
        for (const auto& [column, value] : ssa_options_testing::kSsaSubmitter)
            transmitter.FieldByName(column).SetAsString(value);
        transmitter.FieldByName("PreparerCode").SetAsString("A");
        transmitter.Post();
        program_.SsaW2Folder = folder_.File("SSA_W2");
        program_.SsaW2cFolder = folder_.File("SSA_W2C");
        std::filesystem::create_directories(program_.SsaW2Folder);
        std::filesystem::create_directories(program_.SsaW2cFolder);
        options_ = std::make_unique<TfmSelectDriveW2>(*window_, *dm_, Services());
        options_->setObjectName(platform::ui::ToQString(TfmSelectDriveW2::kObjectName));
        correctionOptions_ = std::make_unique<TfmSelectDriveW2c>(*window_, *dm_, Services());
        correctionOptions_->setObjectName(platform::ui::ToQString(TfmSelectDriveW2c::kObjectName));
        findForm_ = [this](std::string_view name) -> QWidget* {
            if (name == TfmSelectDriveW2::kObjectName) return options_.get();
            return name == TfmSelectDriveW2c::kObjectName ? correctionOptions_.get() : nullptr;
        };
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        InsertStoredReturns(table, kEfw2Client, returns);
        form->ReturnTable().Refresh();
        form->GetDataSet().First();
        return *form;
    }
    // The same main window set up afresh: the client's columns, the
    // window's table holding `returns` alone, the folders emptied.
    TTaxChild& Reopen(int formIndex, std::string_view table, const std::vector<ReturnValues>& returns,
                      const std::function<void(zod::TZODTable&)>& setColumns) {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        setColumns(client);
        client.Post();
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        {
            zod::TZODTable stored;
            stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            stored.SetTableName(std::string(table));
            stored.Open();
            while (!stored.IsEmpty()) {
                stored.First();
                stored.Delete();
            }
        }
        InsertStoredReturns(table, kEfw2Client, returns);
        form->ReturnTable().Refresh();
        form->GetDataSet().First();
        for (const std::string& folder : {program_.SsaW2Folder, program_.SsaW2cFolder}) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        return *form;
    }
    TTaxChild& OpenW2(const std::vector<ReturnValues>& returns, const std::map<std::string, std::string>& employer = {}) {
        return OpenForm(kFormW2, kEfw2Table, returns, employer);
    }
    TTaxChild& OpenW2c(const std::vector<ReturnValues>& returns) { return OpenForm(kFormW2c, kEfw2cTable, returns, {}); }

    std::filesystem::path Report() const { return std::filesystem::path(program_.SsaW2Folder) / "W2REPORT.TXT"; }
    std::string ReportPath() const { return program_.SsaW2Folder + "/W2REPORT.TXT"; }
    static std::string Caption(const TTaxChild& form) { return platform::ui::FromQString(form.windowTitle()); }

    // Ctrl+E in the window's SSN box. `dialog` scripts the options dialog
    // before OK (`ok` false: Cancel); `appendToFile`: the existing-
    // employers window that follows is answered with Append.
    void PressCtrlE(TTaxChild& form, const std::function<void(TfmSelectDriveW2&)>& dialog = {}, bool ok = true,
                    bool appendToFile = false, bool expectOptions = true) {
        // The W-2c window's options are its own dialog; its SSN box is "SSN".
        const bool corrections = form.EditorOf("TIN") == nullptr;
        QWidget* expected = corrections ? static_cast<QWidget*>(correctionOptions_.get()) : options_.get();
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        ASSERT_EQ(QApplication::activeWindow(), form.window());
        bool shown = false;
        bool appended = false;
        if (expectOptions) {
            qytest::AnswerNextModal([&, this](QWidget* modal) {
                shown = true;
                ASSERT_EQ(modal, expected);
                bool& taken = corrections ? correctionShotTaken_ : screenshotTaken_;
                if (!taken) {
                    shell::testing::ExpectWindowLooksRight(*modal, corrections ? "Efw2cRunOptions" : "Efw2RunOptions");
                    taken = true;
                }
                if (dialog && !corrections) dialog(*options_);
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
        QWidget* ssn = form.EditorOf(corrections ? "SSN" : "TIN");
        ASSERT_NE(ssn, nullptr);
        ssn->setFocus();
        QTest::keyClick(ssn, Qt::Key_E, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown, expectOptions) << "the options dialog";
        EXPECT_EQ(appended, appendToFile);
    }

    // The options dialog set to one state's file: every state checked but
    // `state`.
    static void OnlyState(TfmSelectDriveW2& dialog, std::string_view state) {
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
    std::string FederalDone(const TTaxChild& form, const std::string& file) const {
        return Caption(form) + " was successfully appended to transmittal\r\r" + file +
               "\r\rYou can continue appending W2s to this transmittal.\rUpload your completed transmittal to SSA "
               "BSO.\r\rTo verify your transmittal, see \"SSA AccuWage Online\" on the Module menu.";
    }

    // The records a run of Jane and John for C001 writes, as the layout
    // table takes them.
    static SsaRecords JaneAndJohnRecords(std::string_view employerName = "C001 Employer Inc",
                                         std::string_view ein = "271234567") {
        const SsaRecord ra =
            SsaRecord("RA")
                .Text("SubmitterEIN", "123456789").Text("UserId", "AB12CD34").Flag("Resubmission", false)
                .Text("CompanyName", "Harbor Payroll").Text("CompanyLocationAddress", "Suite 4")
                .Text("CompanyDeliveryAddress", "1 Pier Rd").Text("CompanyCity", "Portland")
                .Text("CompanyState", "ME").Text("CompanyZip", "04101").Text("SubmitterName", "Harbor Payroll")
                .Text("SubmitterLocationAddress", "Suite 4").Text("SubmitterDeliveryAddress", "1 Pier Rd")
                .Text("SubmitterCity", "Portland").Text("SubmitterState", "ME").Text("SubmitterZip", "04101")
                .Text("ContactName", "Ann Lee").Text("ContactPhone", "2075550100")
                .Text("ContactEmail", "ann@harbor.example").Text("ContactFax", "2075550101")
                .Text("PreparerCode", "A");
        SsaRecords records{ra};
        for (const SsaRecord& record : EmployerRecords(employerName, ein)) records.push_back(record);
        records.push_back(SsaRecord("RF"));
        return records;
    }
    // One employer's records, RE to RT (RU with the RO).
    static SsaRecords EmployerRecords(std::string_view employerName, std::string_view ein) {
        return {
            SsaRecord("RE")
                .Text("TaxYear", "2024").Text("EmployerEIN", std::string(ein))
                .Flag("TerminatingBusiness", false).Text("EmployerName", std::string(employerName))
                .Text("EmployerDeliveryAddress", "100 Market St").Text("EmployerCity", "San Francisco")
                .Text("EmployerState", "CA").Text("EmployerZip", "94105").Text("KindOfEmployer", "N")
                .Text("EmploymentCode", "R").Flag("ThirdPartySickPay", false)
                .Text("EmployerContactName", "Pat Doe").Text("EmployerContactPhone", "4155550100")
                .Text("EmployerContactEmail", "pat@c001.example"),
            SsaRecord("RW")
                .Text("EmployeeSSN", "412345678").Text("EmployeeFirstName", "Jane").Text("EmployeeLastName", "Roe")
                .Text("EmployeeDeliveryAddress", "1 Main St").Text("EmployeeCity", "Sacramento")
                .Text("EmployeeState", "CA").Text("EmployeeZip", "95814").Money("Wages", 5000000)
                .Money("FederalTax", 500000).Money("SSWages", 5000000).Money("SSTax", 310000)
                .Money("MedicareWages", 5000000).Money("MedicareTax", 72500).Flag("RetirementPlan", true)
                .Flag("StatutoryEmployee", false).Flag("ThirdPartySickPayEmployee", false),
            SsaRecord("RO").Money("CodeA", 1000).Money("CodeB", 500),
            SsaRecord("RS")
                .Text("StateFIPS", "06").Text("OptionalCode", "00").Text("ReportingPeriod", "122024")
                .Text("StateAccountNumber", "123-4567-8").Money("StateWages", 5000000).Money("StateTax", 200000),
            SsaRecord("RW")
                .Text("EmployeeSSN", "412345679").Text("EmployeeFirstName", "John").Text("EmployeeLastName", "Doe")
                .Text("EmployeeDeliveryAddress", "2 Oak Ave").Text("EmployeeCity", "Fresno")
                .Text("EmployeeState", "CA").Text("EmployeeZip", "93721").Money("Wages", 3000000)
                .Money("FederalTax", 300000).Money("SSWages", 3000000).Money("SSTax", 186000)
                .Money("MedicareWages", 3000000).Money("MedicareTax", 43500).Money("CodeD", 150000)
                .Flag("RetirementPlan", false).Flag("StatutoryEmployee", false)
                .Flag("ThirdPartySickPayEmployee", false),
            SsaRecord("RT"),
            SsaRecord("RU"),
        };
    }

    platform::testing::TempDir folder_;
    std::unique_ptr<TfmSelectDriveW2> options_;
    std::unique_ptr<TfmSelectDriveW2c> correctionOptions_;
    std::unique_ptr<TfmW2REPORT> w2Report_;
    bool screenshotTaken_ = false;
    bool correctionShotTaken_ = false;
};

// ---- Refusals ------------------------------------------------------------------

TEST_F(Efw2RunTest, RefusalsComeBeforeTheOptionsAndWriteNothing) {
    const std::string noReturns =
        "There are no returns to report?\r\n\r\nRecall that a return is not reported if it has been\r\n"
        "marked \"Void\" or if its \"Efile\" indicator is NOT checked.";
    struct Case {
        const char* name;
        std::map<std::string, std::string> employer;
        std::vector<ReturnValues> returns;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"an employer without a TIN", {{"TIN", ""}}, {Jane()},
         "A Taxpayed ID is required for\r\n\r\nC001 Employer Inc\r\n\r\nSee Edit Filer \"C001\" on the 'File' menu."},
        {"only a void W-2 and one not e-filed", {}, {Jane({{"Void", "True"}}), John({{"Mag", "False"}})},
         noReturns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild& form = OpenW2(c.returns, c.employer);
        ExpectError(c.message);
        PressCtrlE(form, {}, true, false, false);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_FALSE(std::filesystem::exists(Report()));
    }
}

// Cancel in the options dialog ends the run without a word or a file.
TEST_F(Efw2RunTest, CancelInTheOptionsWritesNothing) {
    TTaxChild& form = OpenW2({Jane()});
    PressCtrlE(form, {}, false);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_FALSE(std::filesystem::exists(Report()));
}

// ---- The federal file --------------------------------------------------------------

TEST_F(Efw2RunTest, AFederalRunWritesTheReportedW2sRecordByRecord) {
    // A missing SSN asks nothing: the W-2 run has no missing-TIN question.
    TTaxChild& form = OpenW2({Jane(), Jane({{"TIN", "999999999"}, {"Void", "True"}}), John(),
                              Jane({{"TIN", "999999998"}, {"Mag", "False"}})});
    form.GetDataSet().Last();
    const std::string current = form.GetDataSet().FieldByName("TIN").AsString();
    ExpectInformation(FederalDone(form, ReportPath()));
    PressCtrlE(form);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());

    const std::string bytes = Efw2ReadBytes(Report());
    EXPECT_EQ(Efw2Problems(efile::testing::CheckEfw2File(bytes, JaneAndJohnRecords())), "");
    EXPECT_TRUE(CheckTransmittalLines(SplitTransmittalLines(bytes), TransmittalKind::W2) == std::nullopt);
    const std::vector<std::string> records = Efw2Records(bytes);
    ASSERT_EQ(Efw2Types(records), "RA RE RW RO RS RW RT RU RF ");
    // Jane at the positions of the SSA's EFW2 publication.
    const std::string& jane = records[2];
    EXPECT_EQ(At(jane, 3, 11), "412345678");
    EXPECT_EQ(At(jane, 188, 198), "00005000000");
    EXPECT_EQ(At(jane, 221, 231), "00000310000");
    EXPECT_EQ(At(jane, 243, 253), "00000072500");
    // Uncollected tax on tips: box 12 A 10.00 and B 5.00.
    EXPECT_EQ(At(records[3], 23, 33), "00000001500");
    // California's FIPS code and the reporting period.
    EXPECT_EQ(At(records[4], 3, 4), "06");
    EXPECT_EQ(At(records[4], 197, 202), "122024");
    // John's box 12 D on two slots is their sum (RW 287).
    EXPECT_EQ(At(records[5], 287, 297), "00000150000");
    // The window is back on its return.
    EXPECT_EQ(form.GetDataSet().FieldByName("TIN").AsString(), current);

    // Read back: the file imported into another client's W-2 table gives
    // the W-2s written.
    datamodel::CreateT0W2Table(datamodel::kCurrentYearDatabaseName, "C002");
    zod::TZODTable imported;
    imported.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    imported.SetTableName("T0W2C002");
    imported.Open();
    EXPECT_EQ(StoreEfw2Returns(Report().string(), Efw2ImportInputs{.Returns = imported,
                                                                   .Form = forms::w2::kW2Description,
                                                                   .Filer = {"271234567", ""},
                                                                   .IncludeAmounts = true,
                                                                   .TaxJurisdiction = "",
                                                                   .Warn = {},
                                                                   .Posted = {}}),
              2);
    std::vector<std::string> rows;
    for (imported.First(); !imported.Eof(); imported.Next()) {
        std::string row;
        for (const char* text : {"TIN", "FirstName", "LastName", "Street", "City", "State", "Zip", "State1"})
            row += imported.FieldByName(text).AsString() + "|";
        for (const char* amount : {"Wages", "Federal", "SSWages", "SSTax", "MDWages", "MDTax", "B12Amt1", "B12Amt2",
                                   "State1Wages", "State1Tax"})
            row += std::to_string(imported.FieldByName(amount).AsCurrency() / 100) + "|";
        row += imported.FieldByName("B12Code1").AsString() + imported.FieldByName("B12Code2").AsString() + "|";
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "412345678|JANE|ROE|1 MAIN ST|SACRAMENTO|CA|95814|CA|5000000|500000|5000000|310000|5000000|"
                        "72500|1215|284|5000000|200000|AB|",
                        "412345679|JOHN|DOE|2 OAK AVE|FRESNO|CA|93721||3000000|300000|3000000|186000|3000000|43500|"
                        "150000|0|0|0|D|",
                    }));
}

// A second run appends its employer before RF; the earlier file is kept
// beside it as ".DO_NOT_FILE".
TEST_F(Efw2RunTest, ASecondEmployerIsAppendedAfterACopyOfTheEarlierFile) {
    TTaxChild& form = OpenW2({Jane(), John()});
    ExpectInformation(FederalDone(form, ReportPath()));
    PressCtrlE(form);
    const std::string first = Efw2ReadBytes(Report());
    ASSERT_FALSE(first.empty());

    // The same folder, the employer now another: its EIN and name.
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("TIN").SetAsString("271234568");
    client.FieldByName("Name1").SetAsString("Second Employer Co");
    client.Post();
    ExpectInformation(FederalDone(form, ReportPath()));
    PressCtrlE(form, {}, true, true);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());

    EXPECT_EQ(Efw2ReadBytes(std::filesystem::path(program_.SsaW2Folder) / "W2REPORT.DO_NOT_FILE"), first);
    SsaRecords expected = JaneAndJohnRecords();
    expected.pop_back();
    for (const SsaRecord& record : EmployerRecords("Second Employer Co", "271234568")) expected.push_back(record);
    expected.push_back(SsaRecord("RF"));
    const std::string bytes = Efw2ReadBytes(Report());
    EXPECT_EQ(Efw2Problems(efile::testing::CheckEfw2File(bytes, expected)), "");
    EXPECT_TRUE(CheckTransmittalLines(SplitTransmittalLines(bytes), TransmittalKind::W2) == std::nullopt);
}

// An earlier file that does not end with its RF record stops the run
// before anything is written; the file stays as it was.
TEST_F(Efw2RunTest, ACorruptEarlierFileStopsTheRun) {
    TTaxChild& form = OpenW2({Jane()});
    const std::string corrupt = "RA" + std::string(510, ' ') + "\r\nRE" + std::string(510, ' ') + "\r\n";
    ssa_options_testing::SsaWriteFile(Report(), corrupt);
    ExpectError(CorruptTransmittalMessage(ReportPath(), "RF-Rec not found"));
    PressCtrlE(form);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_EQ(Efw2ReadBytes(Report()), corrupt);
}

// Only Pennsylvania left in: the state's file and its closing box; the
// federal file is not written.
TEST_F(Efw2RunTest, APennsylvaniaRunWritesTheStateFileOnly) {
    TTaxChild& form = OpenW2({Jane({{"State1", "PA"}}), John()});
    const std::string file = program_.SsaW2Folder + "/W2REPORT_C001_PA.TXT";
    ExpectInformation(Caption(form) + " was successfully written to transmittal\r\r" + file +
                      "\r\rUpload this transmittal to Pennsylvania MyPath.\r\rSee \"PA Annual Reconciliation "
                      "REV-1667\" on the \"Module\" menu.");
    PressCtrlE(form, [](TfmSelectDriveW2& dialog) { OnlyState(dialog, "PA"); });
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_FALSE(std::filesystem::exists(Report()));
    const std::string bytes = Efw2ReadBytes(file);
    EXPECT_EQ(Efw2Problems(efile::testing::CheckEfw2Structure("PA", bytes)), "");
    // Jane's Pennsylvania line alone.
    const std::vector<std::string> records = Efw2Records(bytes);
    std::vector<std::string> states;
    for (const std::string& record : records)
        if (record.starts_with("RS")) states.push_back(At(record, 3, 4) + " " + At(record, 10, 18));
    EXPECT_EQ(states, (std::vector<std::string>{"42 412345678"}));
}

// The tax jurisdictions: wages and federal tax leave the RW record for the
// RO record's territory fields; P also drops the box 12 amounts and puts
// the wages at RO 275 and 319, the tax at 330.
TEST_F(Efw2RunTest, TerritoryEmployersReportWagesInTheOptionalRecord) {
    struct Case {
        const char* jurisdiction;
        // RO positions of the wages and the tax.
        std::vector<int> wagesAt;
        int taxAt;
        bool box12D;
    };
    const std::vector<Case> cases = {
        {"P", {275, 319}, 330, false},
        {"V", {363}, 374, true},
        {"N", {363}, 374, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jurisdiction);
        TTaxChild& form = OpenW2({John()}, {{"MMREFTaxCode", c.jurisdiction}});
        ExpectInformation(FederalDone(form, ReportPath()));
        PressCtrlE(form);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        const std::string bytes = Efw2ReadBytes(Report());
        EXPECT_EQ(Efw2Problems(efile::testing::CheckEfw2Structure(bytes)), "");
        const std::vector<std::string> records = Efw2Records(bytes);
        ASSERT_EQ(Efw2Types(records), "RA RE RW RO RT RU RF ");
        const std::string& rw = records[2];
        const std::string& ro = records[3];
        EXPECT_EQ(At(rw, 188, 198), "00000000000");
        EXPECT_EQ(At(rw, 199, 209), "00000000000");
        EXPECT_EQ(At(rw, 210, 220), "00003000000");
        EXPECT_EQ(At(rw, 287, 297), c.box12D ? "00000150000" : "00000000000");
        for (const int at : c.wagesAt) EXPECT_EQ(At(ro, at, at + 10), "00003000000") << at;
        EXPECT_EQ(At(ro, c.taxAt, c.taxAt + 10), "00000300000");
        EXPECT_EQ(At(records[1], 220, 220), c.jurisdiction);
    }
}


// ---- The wage file read back --------------------------------------------------------

// File > Import > W2REPORT (EFW2) File... of C002's W-2 window reads the
// file C001's run wrote: with "Include wages and withholding " unchecked
// only names and addresses; a client of another EIN finds nothing.
TEST_F(Efw2RunTest, TheImportMenuItemReadsTheWrittenFileIntoAnotherClient) {
    TTaxChild& form = OpenW2({Jane(), John()});
    ExpectInformation(FederalDone(form, ReportPath()));
    PressCtrlE(form);
    const std::string report = ReportPath();
    // C002: the same employer's EIN under another client id.
    zod::TZODTable& client = dm_->Client();
    const auto become = [&](std::string_view id, std::string_view tin) {
        client.Edit();
        client.FieldByName("TIN").SetAsString(std::string(tin));
        client.Post();
        program_.ActiveClientID = std::string(id);
    };
    w2Report_ = std::make_unique<TfmW2REPORT>(ImportDialogServicesOf(Services(), *window_));
    const auto previous = findForm_;
    findForm_ = [this, previous](std::string_view name) -> QWidget* {
        if (name == TfmW2REPORT::kTexts.ObjectName) return w2Report_.get();
        return previous(name);
    };
    program_.PrefImportFolder = program_.SsaW2Folder + "/";
    const auto choose = [&] {
        form.FileMenuOpened();
        QAction* item = form.Menus().File->findChild<QAction*>(QStringLiteral("muMainFileImportW2REPORT"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
        item->trigger();
        QCoreApplication::processEvents();
    };
    const auto expectOpen = [&] {
        dialogs_.ExpectOpenFile("Locate the SSA Transmittal for Client \"" + program_.ActiveClientID + "\"",
                                program_.PrefImportFolder, "", kEfw2ImportFilter, report);
    };
    const int before = StoredReturnCount(kEfw2Table);

    // Another EIN: nothing for this filer.
    become("C001", "271234568");
    expectOpen();
    ExpectError("File specification\r\r" + report + "\r\rdoes not contain any W-2 returns for this filer.");
    choose();
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_EQ(StoredReturnCount(kEfw2Table), before);

    // The employer's EIN, without wages: two W-2s with names only.
    become("C001", "271234567");
    expectOpen();
    int64_t employers = 0;
    int64_t employees = 0;
    qytest::AnswerNextModal([&](QWidget* shown) {
        auto* dialog = dynamic_cast<TfmW2REPORT*>(shown);
        if (dialog == nullptr) {
            shown->close();
            FAIL() << "no W2REPORT options";
        }
        employers = dialog->ARecordCount();
        employees = dialog->BRecordCount();
        shell::testing::ExpectWindowLooksRight(*dialog, "Efw2ImportOptions");
        // "Include wages and withholding " turned off with the space bar.
        QCheckBox& include = dialog->IncludeBox();
        if (include.isChecked()) {
            include.setFocus();
            QTest::keyClick(&include, Qt::Key_Space);
        }
        EXPECT_FALSE(include.isChecked());
        QTest::mouseClick(&dialog->BeginButton(), Qt::LeftButton);
    });
    choose();
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_EQ(employers, 1);
    EXPECT_EQ(employees, 2);
    EXPECT_EQ(StoredReturnCount(kEfw2Table), before + 2);
    zod::TZODTable stored;
    stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    stored.SetTableName(kEfw2Table);
    stored.Open();
    std::vector<std::string> rows;
    for (stored.First(); !stored.Eof(); stored.Next())
        rows.push_back(stored.FieldByName("LastName").AsString() + " " +
                       std::to_string(stored.FieldByName("Wages").AsCurrency() / 10000) + " " +
                       stored.FieldByName("State1").AsString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Roe 50000 CA", "Doe 30000 99", "ROE 0 ", "DOE 0 "}));
}

// ---- The corrections file ----------------------------------------------------------

// Kim's correction: social security wages and tax raised, Medicare
// unchanged, box 12 GG added, California's wages corrected.
ReturnValues Kim(ReturnValues over = {}) {
    ReturnValues values{{"SSN", "412345678"},      {"IncorrectSSN", ""},        {"FirstName", "Kim"},
                        {"LastName", "Lee"},        {"PFirstName", ""},          {"PLastName", ""},
                        {"Street", "1 Main St"},    {"City", "Sacramento"},      {"State", "CA"},
                        {"Zip", "95814"},           {"Mag", "True"},             {"Void", "False"},
                        {"Year", "2024"},           {"PSSWages", "50000.00"},    {"CSSWages", "52000.00"},
                        {"PSSTax", "3100.00"},      {"CSSTax", "3224.00"},       {"CB12Code1", "GG"},
                        {"CB12Amt1", "100.00"},     {"PState1", "CA"},           {"PState1ID", "123-4567-8"},
                        {"CState1", "CA"},          {"CState1ID", "123-4567-8"}, {"PState1Wages", "50000.00"},
                        {"CState1Wages", "52000.00"}};
    for (const auto& [column, value] : over) values[column] = value;
    return values;
}

SsaRecords KimRecords() {
    return {
        SsaRecord("RCA")
            .Text("SubmitterEIN", "123456789").Text("UserId", "AB12CD34").Flag("Resubmission", false)
            .Text("CompanyName", "Harbor Payroll").Text("CompanyLocationAddress", "Suite 4")
            .Text("CompanyDeliveryAddress", "1 Pier Rd").Text("CompanyCity", "Portland")
            .Text("CompanyState", "ME").Text("CompanyZip", "04101").Text("ContactName", "Ann Lee")
            .Text("ContactPhone", "2075550100").Text("ContactEmail", "ann@harbor.example")
            .Text("ContactFax", "2075550101").Text("PreparerCode", "A"),
        SsaRecord("RCE")
            .Text("TaxYear", "2024").Text("EmployerEIN", "271234567").Text("EmployerName", "C001 Employer Inc")
            .Text("EmployerDeliveryAddress", "100 Market St").Text("EmployerCity", "San Francisco")
            .Text("EmployerState", "CA").Text("EmployerZip", "94105").Text("EmploymentCode", "R")
            .Text("KindOfEmployer", "N").Text("EmployerContactName", "Pat Doe")
            .Text("EmployerContactPhone", "4155550100").Text("EmployerContactEmail", "pat@c001.example"),
        // Medicare's pair written as zeros after the social security change.
        SsaRecord("RCW")
            .Text("EmployeeSSN", "412345678").Text("EmployeeFirstName", "Kim").Text("EmployeeLastName", "Lee")
            .Text("EmployeeDeliveryAddress", "1 Main St").Text("EmployeeCity", "Sacramento")
            .Text("EmployeeState", "CA").Text("EmployeeZip", "95814").MoneyPair("SSWages", 5000000, 5200000)
            .MoneyPair("SSTax", 310000, 322400).MoneyPair("MedicareWages", 0, 0).Flag("SocialSecurityChanged", true),
        SsaRecord("RCO").MoneyPair("CodeGG", 0, 10000),
        SsaRecord("RCS")
            .Text("StateCode", "06").Text("OrigStateAccount", "123-4567-8").Text("StateAccount", "123-4567-8")
            .MoneyPair("StateWages", 5000000, 5200000),
        // Ann adds California: her line is reported under the correct state.
        SsaRecord("RCW")
            .Text("EmployeeSSN", "412345679").Text("EmployeeFirstName", "Ann").Text("EmployeeLastName", "Lee")
            .Text("EmployeeDeliveryAddress", "1 Main St").Text("EmployeeCity", "Sacramento")
            .Text("EmployeeState", "CA").Text("EmployeeZip", "95814"),
        SsaRecord("RCS")
            .Text("StateCode", "06").Text("StateAccount", "123-4567-8").MoneyPair("StateWages", 0, 100000)
            .MoneyPair("StateTax", 0, 5000),
        // Bo's state line is all zeros: no RCS.
        SsaRecord("RCW")
            .Text("EmployeeSSN", "412345670").Text("EmployeeFirstName", "Bo").Text("EmployeeLastName", "Lee")
            .Text("EmployeeDeliveryAddress", "1 Main St").Text("EmployeeCity", "Sacramento")
            .Text("EmployeeState", "CA").Text("EmployeeZip", "95814").MoneyPair("Wages", 100000, 120000),
        SsaRecord("RCT"),
        SsaRecord("RCU"),
        SsaRecord("RCV"),
        SsaRecord("RCF"),
    };
}

TEST_F(Efw2RunTest, ACorrectionsRunWritesThePairsThatChanged) {
    const ReturnValues cleared = {{"PSSWages", "0.00"}, {"CSSWages", "0.00"},   {"PSSTax", "0.00"},
                                  {"CSSTax", "0.00"},   {"CB12Code1", ""},       {"CB12Amt1", "0.00"},
                                  {"PState1ID", ""},    {"PState1Wages", "0.00"}, {"CState1Wages", "0.00"}};
    ReturnValues ann = Kim(cleared);
    ann["SSN"] = "412345679";
    ann["FirstName"] = "Ann";
    ann["PState1"] = "";
    ann["CState1Wages"] = "1000.00";
    ann["CState1Tax"] = "50.00";
    ReturnValues bo = Kim(cleared);
    bo["SSN"] = "412345670";
    bo["FirstName"] = "Bo";
    bo["PWages"] = "1000.00";
    bo["CWages"] = "1200.00";
    bo["CState1ID"] = "";
    TTaxChild& form = OpenW2c({Kim(), ann, bo, Kim({{"SSN", "999999999"}, {"Void", "True"}})});
    const std::string file = program_.SsaW2cFolder + "/W2REPORT.TXT";
    ExpectInformation(Caption(form) + " was successfully appended to transmittal\r\r" + file +
                      "\r\rYou can continue appending W2Cs to this transmittal.\rUpload your completed transmittal "
                      "to SSA BSO.\r\rTo verify your transmittal, see \"SSA AccuWage Online\" on the Module menu.");
    PressCtrlE(form);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    const std::string bytes = Efw2ReadBytes(file);
    EXPECT_EQ(Efw2Problems(efile::testing::CheckEfw2cFile(bytes, KimRecords())), "");
    EXPECT_TRUE(CheckTransmittalLines(SplitTransmittalLines(bytes), TransmittalKind::W2c) == std::nullopt);
}

// Jane's W-2c as the fetch of her filed W-2 leaves it: every previously
// reported box filled (box 2 9,000.00, 12a DD 8,500.00, 12c AA 3,000.00,
// California's line), box 13's retirement plan on both sides, no correct
// amount.
ReturnValues FetchedJane() {
    return {{"SSN", "412345678"},       {"FirstName", "Jane"},        {"LastName", "Roe"},
            {"Street", "1 Main St"},    {"City", "Sacramento"},       {"State", "CA"},
            {"Zip", "95814"},           {"Mag", "True"},              {"Void", "False"},
            {"Year", "2024"},           {"PWages", "50000.00"},       {"PFederal", "9000.00"},
            {"PSSWages", "50000.00"},   {"PSSTax", "3100.00"},        {"PMDWages", "50000.00"},
            {"PMDTax", "725.00"},       {"PB12Code1", "DD"},          {"PB12Amt1", "8500.00"},
            {"PB12Code3", "AA"},        {"PB12Amt3", "3000.00"},      {"PRET", "True"},
            {"CRET", "True"},           {"PState1", "CA"},            {"PState1ID", "123-4567-8"},
            {"PState1Wages", "50000.00"}, {"PState1Tax", "2000.00"}};
}

// The clerk types one correct amount of the fetched W-2c in its window and
// saves it; the corrections file then holds that box alone: its pair in the
// RCW record, every other amount field of the record blank in both its
// original and correct positions (the layout table's RCW fields read one by
// one), no RCO and no RCS record. A box typed as 0.00 is a correction too.
TEST_F(Efw2RunTest, ACorrectionOfOneBoxFilesThatBoxAlone) {
    struct Case {
        const char* field;
        const char* typed;
        const char* input; // the writer's input the pair fills
        int64_t orig, correct;
    };
    const Case cases[] = {
        {"CWages", "52000.00", "Wages", 5000000, 5200000},
        {"CFederal", "0.00", "FederalTax", 900000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TTaxChild& form = OpenW2c({FetchedJane()});
        QWidget* edit = form.EditorOf(c.field);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        const std::string file = program_.SsaW2cFolder + "/W2REPORT.TXT";
        ExpectInformation(Caption(form) + " was successfully appended to transmittal\r\r" + file +
                          "\r\rYou can continue appending W2Cs to this transmittal.\rUpload your completed "
                          "transmittal to SSA BSO.\r\rTo verify your transmittal, see \"SSA AccuWage Online\" on "
                          "the Module menu.");
        PressCtrlE(form);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        const std::string bytes = Efw2ReadBytes(file);
        SsaRecords expected = KimRecords();
        expected.erase(expected.begin() + 2, expected.end());
        expected.push_back(SsaRecord("RCW")
                               .Text("EmployeeSSN", "412345678").Text("EmployeeFirstName", "Jane")
                               .Text("EmployeeLastName", "Roe").Text("EmployeeDeliveryAddress", "1 Main St")
                               .Text("EmployeeCity", "Sacramento").Text("EmployeeState", "CA")
                               .Text("EmployeeZip", "95814").MoneyPair(c.input, c.orig, c.correct));
        expected.push_back(SsaRecord("RCT"));
        expected.push_back(SsaRecord("RCF"));
        EXPECT_EQ(Efw2Problems(efile::testing::CheckEfw2cFile(bytes, expected)), "");
        // RCA, RCE, RCW, RCT, RCF; the RCW's amount fields one by one.
        ASSERT_EQ(bytes.size(), 4 * efile::kW2cRecordLength + efile::kW2cFinalRecordLength);
        const std::string_view rcw = std::string_view(bytes).substr(2 * efile::kW2cRecordLength, 1024);
        ASSERT_EQ(rcw.substr(0, 3), "RCW");
        int amounts = 0;
        for (const efile::testing::SsaLayoutField* field : efile::testing::Efw2cLayout().FieldsOf("RCW")) {
            if (field->fill != efile::testing::SsaFill::Money) continue;
            ++amounts;
            const std::string input = field->source.substr(0, field->source.find('.'));
            const std::string written(rcw.substr(static_cast<std::size_t>(field->position - 1),
                                                 static_cast<std::size_t>(field->width)));
            if (input == c.input)
                EXPECT_NE(written, std::string(static_cast<std::size_t>(field->width), ' ')) << field->source;
            else
                EXPECT_EQ(written, std::string(static_cast<std::size_t>(field->width), ' ')) << field->source;
        }
        EXPECT_EQ(amounts, 46);
    }
}

// ---- The W-2 path of data files --------------------------------------------------

// `columns` of every stored return of `table` in table order, each row's
// values "|"-joined (amounts in ten-thousandths).
std::vector<std::string> StoredRows(std::string_view table, const std::vector<std::string>& columns) {
    zod::TZODTable stored;
    stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    stored.SetTableName(std::string(table));
    stored.Open();
    std::vector<std::string> rows;
    for (stored.First(); !stored.Eof(); stored.Next()) {
        std::string row;
        for (const std::string& column : columns) {
            const platform::TField& field = stored.FieldByName(column);
            row += (field.DataType() == platform::ftCurrency ? std::to_string(field.AsCurrency()) : field.AsString()) +
                   "|";
        }
        rows.push_back(row);
    }
    return rows;
}

// Jane typed, John and a second line of Jane read from a text file (her
// wages rolled up), the federal file written with both, then the W-2 and
// W-2c backups written and restored over emptied tables row for row.
TEST_F(Efw2RunTest, TheW2PathReadsTextWritesTheWageFileAndRestoresItsBackupsRowForRow) {
    TTaxChild& form = OpenW2({Jane()});
    TfmTwoPass twoPass(ImportDialogServicesOf(Services(), *window_));
    TfmASCImportDialog filter(ImportDialogServicesOf(Services(), *window_));
    const auto previous = findForm_;
    findForm_ = [&, previous](std::string_view name) -> QWidget* {
        if (name == TfmTwoPass::kObjectName) return &twoPass;
        if (name == TfmASCImportDialog::kObjectName) return &filter;
        return previous(name);
    };
    const auto item = [](TTaxChild& window, const char* name) -> QAction& {
        window.FileMenuOpened();
        QAction* action = window.Menus().File->findChild<QAction*>(QString::fromLatin1(name));
        if (action == nullptr) throw std::logic_error(std::string("no item ") + name);
        EXPECT_TRUE(action->isEnabled()) << name;
        return *action;
    };

    // 1. File > Import > ASCII Text File...: rolled up, C001's lines only.
    const std::string textFolder = folder_.File("TEXT") + "/";
    std::filesystem::create_directories(textFolder);
    program_.PrefTextDirectory = textFolder;
    const std::string text = textFolder + "W2.TXT";
    {
        std::ofstream out(text, std::ios::binary);
        std::string jane = ",Jane,,Roe,,,1 Main St,,Sacramento,CA,95814,,,,,,,,412345678,1000.00";
        std::string john = "J7,John,,Doe,,,2 Oak Ave,,Fresno,CA,93721,,,,,,,,412345679,30000.00";
        for (std::string* line : {&jane, &john}) {
            *line += ",0,0,0,0,0,0,0,0,0,0,,0,,0,,0,,0,,,,,,,,CA,";
            *line += line == &jane ? "1000.00" : "30000.00";
            *line += ",0,0,0,,,,0,0,0,0,,,,,,,,C001";
        }
        out << jane << "\r\n" << john << "\r\n";
    }
    dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"C001\"", textFolder, "",
                            "W2REPORT files|W2REPORT*.*|Text files (*.TXT)|*.TXT|All files (*.*)|*.*", text);
    dialogs_.ExpectMessageBox(TextImportConfirmText("W2.TXT", textFolder, 2) + "\r\n\r\nOkay to import?", "Confirm",
                              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    bool asked = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, &filter);
        EXPECT_TRUE(filter.FilterBox().isChecked());
        qytest::AnswerNextModal([&](QWidget* next) {
            ASSERT_EQ(next, &twoPass);
            asked = true;
            shell::testing::ExpectWindowLooksRight(twoPass, "W2PathRollupOption");
            QTest::mouseClick(&twoPass.Item(TfmTwoPass::kRollup), Qt::LeftButton);
            QTest::mouseClick(&twoPass.OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(&filter.OkButton(), Qt::LeftButton);
    });
    item(form, "muMainFileImportText").trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_FALSE(std::filesystem::exists(textFolder + "~APPEND~.TXT"));
    const std::vector<std::string> columns = {"TIN", "FirstName", "LastName", "Control", "Wages", "State1",
                                              "State1Wages", "B12Code1", "B12Amt1", "TINType"};
    const std::vector<std::string> imported = StoredRows(kEfw2Table, columns);
    ASSERT_EQ(imported.size(), 2U);
    EXPECT_EQ(imported[0], "412345678|Jane|Roe||510000000|CA|510000000|A|100000||");
    EXPECT_EQ(imported[1], "412345679|John|Doe|J7|300000000|CA|300000000||0|SSN|");
    shell::testing::ExpectWindowLooksRight(form, "W2PathAfterTextImport");

    // 2. Ctrl+E: the federal file with both employees.
    ExpectInformation(FederalDone(form, ReportPath()));
    PressCtrlE(form);
    const std::vector<std::string> records = Efw2Records(Efw2ReadBytes(Report()));
    EXPECT_EQ(Efw2Types(records), "RA RE RW RO RS RW RS RT RU RF ");
    ASSERT_GE(records.size(), 6U);
    EXPECT_EQ(At(records[2], 3, 11), "412345678");
    EXPECT_EQ(At(records[2], 188, 198), "00005100000");
    EXPECT_EQ(At(records[5], 3, 11), "412345679");

    // 3. File > Backup... and File > Restore... of the W-2s.
    program_.ClientFilePrefix = "RA2024_C001_";
    const std::string backups = folder_.File("BACKUP");
    std::filesystem::create_directories(backups);
    program_.PrefClientBackupFolder = backups;
    const auto backupAndRestore = [&](TTaxChild& window, const std::string& formName, const std::string& code,
                                      const std::string& file, std::string_view table, int32_t count,
                                      const std::vector<std::string>& rowColumns) {
        const std::vector<std::string> before = StoredRows(table, rowColumns);
        dialogs_.ExpectFolder("Backup " + formName, backups, backups);
        ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, count, 0);
        item(window, "muMainFileBackup").trigger();
        QCoreApplication::processEvents();
        const std::string path = backups + "/" + file;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const RestoreDialogSetup setup = PrepareRestoreDialog(program_, formName, code);
        dialogs_.ExpectOpenFile("Restore " + formName, backups, "", setup.Filter, path);
        dialogs_.ExpectMessageBox(path + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("Delete the " + formName + " returns of this client before restoring?", "Confirm",
                                  DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
        ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, count, 0);
        item(window, "muMainFileRestore").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_EQ(StoredRows(table, rowColumns), before);
    };
    backupAndRestore(form, "W-2", "W2", "RA2024_C001_W-2.0W2", kEfw2Table, 2,
                     {"TIN", "FirstName", "LastName", "Control", "Wages", "Federal", "SSTax", "B12Code1", "B12Amt1",
                      "B12Code2", "B12Amt2", "RetirementPlan", "State1", "State1Wages", "State1Tax", "TINType"});

    // 4. The W-2c window's backup: the SSN scrambled and read back, the
    // incorrect SSN as it stands.
    TTaxChild& corrections = OpenW2c({Kim({{"IncorrectSSN", "412345600"}})});
    backupAndRestore(corrections, "W-2C", "W2C", "RA2024_C001_W-2C.W2C", kEfw2cTable, 1,
                     {"SSN", "IncorrectSSN", "FirstName", "PSSWages", "CSSWages", "CB12Code1", "CB12Amt1",
                      "PState1Wages", "CState1Wages", "Year"});
    // Kim's W-2c corrects neither her wages nor her federal tax: restored,
    // those boxes are still no corrections; what she corrected stays.
    {
        zod::TZODTable restored;
        restored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        restored.SetTableName(kEfw2cTable);
        restored.Open();
        restored.First();
        for (const char* empty : {"CWages", "CFederal", "CMDWages", "CState1Tax"})
            EXPECT_TRUE(restored.FieldByName(empty).IsNull()) << empty;
        for (const char* corrected : {"CSSWages", "CB12Amt1", "CState1Wages"})
            EXPECT_FALSE(restored.FieldByName(corrected).IsNull()) << corrected;
        restored.Close();
    }
    findForm_ = previous;
}

} // namespace
} // namespace formkit::testing
