// The outputs of the 1099-MISC and 1099-NEC returns without a window: for
// each form, returns stored in a year database are printed to PDF by the
// print step, written to a FIRE file by the FIRE step, read back by the
// RIRIDE import step into another client's table (the same returns
// stored), and a text file in the form's layout is stored by the text
// import step. The window's Print Forms and Electronic Reporting, driven
// as a person drives them, give the steps' bytes; and Electronic
// Reporting goes by the kind of e-file the form's description names.
#include "tests/formkit/efile_options_fixture.h"
#include "tests/formkit/map_return_source.h"
#include "tests/formkit/print_fonts_notice.h"
#include "tests/formkit/printed_file_notice_expectation.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/efile/efile_run.h"
#include "formkit/efile/fire_file_step.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/return_print_step.h"
#include "formkit/files/riride_import_step.h"
#include "formkit/efile/select_drive_dialog.h"
#include "forms/w2/select_drive_w2_dialog.h"
#include "formkit/files/text_import_step.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/printer_choice.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::return_output_steps_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using testing::ReturnValues;

// The ids end the names of the tables that ClientTable makes, so the MISC returns read back from
// the FIRE file go into T00AOTHER. Each id must differ from testing::kClient, or an import would
// land among the returns it is compared with.
constexpr const char* kOtherClient = "OTHER";
constexpr const char* kTextClient = "TEXTED";
constexpr const char* kOfficePrinter = "Office Laser";

// One described form and what its steps are given.
struct StepForm {
    // GoogleTest uses this as the ending of the generated test names, so it must be unique in
    // kStepForms and hold only letters, digits or underscores.
    const char* name;
    int formType;
    const FormDescription* form;
    // The table prefix (the client id follows) and its writer.
    const char* prefix;
    void (*createTable)(std::string_view databaseName, std::string_view suffix);
    // The form's first payment amount.
    const char* amount;
    // A line of the form's text-import layout, and the name it stores.
    std::string textLine;
    const char* textName;
};

// Builds a line of 40 comma-separated columns. The literal fills columns 1 to 17 and ends in a
// comma, the loop adds 18 to 31, and the tail runs from 32 (TX) to 40 (ACME). A comma more or less
// shifts every column after it.
std::string MiscTextLine() {
    std::string line = "JOHN ROE,,2 OAK,,AUSTIN,TX,78701,,,,EIN,12-3456789,ROE,,,,,";
    // Thirteen of these fourteen columns get 1.00 and column 24 stays empty. Each piece brings its
    // own closing comma, so the tail starts directly at column 32.
    for (int column = 18; column <= 31; ++column) line += column == 24 ? "," : "1.00,";
    return line + "TX,1.00,0,,0,0,,,ACME";
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of StepForm.
// Without it a failing test would describe its parameter as a dump of the struct's bytes.
void PrintTo(const StepForm& form, std::ostream* out) { *out << form.name; }

// The order counts: EfileKindTest takes the NEC entry by its index, 1.
const StepForm kStepForms[] = {
    {"Misc", testing::kFormMISC, &forms::misc_nec::kMiscDescription, "T00A", &datamodel::CreateT00ATable, "Rents",
     MiscTextLine(), "JOHN ROE"},
    {"Nec", testing::kFormNEC, &forms::misc_nec::kNecDescription, "T0NE", &datamodel::CreateT0NETable,
     "Nonemployee",
     "JANE DOE,,1 MAIN ST,,HARRISBURG,PA,171011234,,,,SSN,412345678,DOE,A-1,,,5000.00,,0,PA,5000.00,153.50,,0,0,,,"
     "C001",
     "JANE DOE"},
};

// Three returns to report, each with its own TIN and amounts.
std::vector<ReturnValues> StepReturns(const StepForm& form) {
    std::vector<ReturnValues> returns;
    const char* names[] = {"ALPHA SUPPLY", "BRAVO LLC", "CHARLIE DOE"};
    int n = 0;
    for (const char* name : names) {
        ++n;
        // Everything that differs comes from n, so a mixed-up return shows at once. The second one
        // is BRAVO LLC at 2 MAIN ST with TIN 310000002, 2000.25 in the form's amount and 20.00 in
        // Federal.
        returns.push_back({{"TINType", "EIN"},
                           {"TIN", std::to_string(310000000 + n)},
                           {"Name1", name},
                           {"Street", std::to_string(n) + " MAIN ST"},
                           {"City", "DAYTON"},
                           {"State", "OH"},
                           {"Zip", "45402"},
                           {"Mag", "True"},
                           {"Void", "False"},
                           {"CorrectedG", "False"},
                           {"CorrectedC", "False"},
                           {form.amount, std::to_string(n * 1000) + ".25"},
                           {"Federal", std::to_string(n * 10) + ".00"}});
    }
    return returns;
}

// The columns a FIRE file carries of a return, as stored.
std::vector<std::string> StoredRows(std::string_view table, const StepForm& form) {
    // Reads through a table object of its own, so the result is what the database holds and the
    // window's cursor stays where it was. Rows come in table order, and comparing two results with
    // == compares that order too.
    zod::TZODTable rows;
    rows.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    rows.SetTableName(std::string(table));
    rows.Open();
    std::vector<std::string> found;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        std::string row;
        for (const char* column : {"Name1", "TINType", "TIN", "Street", "City", "State", "Zip"})
            row += std::string(column) + "=" + rows.FieldByName(column).AsString() + ";";
        // The amount columns come from the form's description, so a form is compared on exactly
        // the amounts its FIRE file is described with. They are compared as numbers, not as the
        // text they were stored in.
        for (const FireAmount& amount : form.form->efile.fireAmounts)
            row += std::string(amount.field) + "=" + std::to_string(rows.FieldByName(amount.field).AsCurrency()) + ";";
        found.push_back(row);
    }
    rows.Close();
    return found;
}

// A PDF's bytes without what changes from run to run: its dates and ids.
std::string PdfWithoutDates(std::string bytes) {
    // Turns each date string, the (D:...) form with digits, signs, Z and apostrophes, into the
    // same empty one. The patterns see only plain bytes: a date inside a compressed stream would
    // stay and make two prints differ.
    bytes = std::regex_replace(bytes, std::regex(R"(\(D:[0-9+\-Z']*\))"), "(D:)");
    // The file identifier is a pair of hex strings in brackets. Both are dropped together, since
    // either may change with each print.
    bytes = std::regex_replace(bytes, std::regex(R"(/ID\s*\[\s*<[0-9A-Fa-f]*>\s*<[0-9A-Fa-f]*>\s*\])"), "/ID[]");
    return bytes;
}

// OpenForm has to run first in a test: it fills table_, makes the options dialog that WriteFire
// reads and opens the window whose data set the steps walk. The helpers take the form as an
// argument instead of calling GetParam, so that a derived fixture can use them in plain TEST_F
// tests, which have no parameter.
class ReturnOutputStepsTest : public testing::EfileOptionsTest, public ::testing::WithParamInterface<StepForm> {
protected:
    // The window of the form for ACME (TIN 987654321) holding the three
    // returns, on its first one; the transmitter stored, the state lists
    // and indicia there, the forms' images from the build's overlay
    // database and the print jobs in jobs_.
    TTaxChild& OpenForm(const StepForm& form, std::optional<FormDescription> own = std::nullopt) {
        Start();
        datamodel::CreatePA1667Table(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateIndiciaTable(datamodel::kCurrentYearDatabaseName);
        dm_->Indicia().Open();
        OpenStateLists();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        // The first test builds its RirideFiler from the same TIN, 987654321. If the two part, the
        // read-back looks for another filer's returns.
        const std::map<std::string, std::string> values = {
            {"TaxYear", std::string(quillory::kTaxYear)},
            {"TIN", "987654321"},
            {"TINType", "EIN"},
            {"Name1", "ACME WIDGETS"},
            {"NameControl", "ACME"},
            {"Street1", "9 FACTORY RD"},
            {"City", "DAYTON"},
            {"State", "OH"},
            {"Zip", "45402"},
            {"TelephoneForQuestions", "(937) 555-0142"},
        };
        for (const auto& [column, value] : values) client.FieldByName(column).SetAsString(value);
        client.FieldByName("CorrectedReturns").SetAsBoolean(false);
        client.FieldByName("CFSP").SetAsBoolean(false);
        client.Post();
        MakeOptionsDialog();
        // Kept in the fixture because the tests read the stored rows back by this name, for
        // instance before and after a step.
        table_ = std::string(form.prefix) + testing::kClient;
        TTaxChild* window = Open(form.formType);
        // An ASSERT macro returns from its function without a value and so cannot stand in one
        // that returns a reference. The exception ends the test as a failure instead.
        if (window == nullptr) throw std::logic_error("no form window");
        testing::InsertStoredReturns(table_, testing::kClient, StepReturns(form));
        // The returns were inserted after the window had opened its table, so it has to read the
        // table again before a step walks its data set.
        window->ReturnTable().Refresh();
        if (own) {
            // The same table in a window of the description `own`.
            window_->MdiArea().closeAllSubWindows();
            // A window deleted on close is only queued for deletion. Sending the queued deletions
            // now makes the first window go before a second one opens on the same table. From here
            // until it is set again, `window` must not be used.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The caller's description may be a local that ends before the window does. The copy
            // in the fixture lasts through the whole test body, and the window is built on that
            // one.
            own_ = std::make_unique<FormDescription>(*own);
            auto made = std::make_unique<TTaxChild>(
                TaxChildServices{.Desktop = Services(),
                                 .MainWindow = *window_,
                                 .DataModule = *dm_,
                                 .Program = program_,
                                 .EditClient = {},
                                 .ChooseTabStop = {},
                                 .ProgramClosing = {},
                                 .Dialogs = FormDialogsByName([this](std::string_view name) -> QWidget* {
                                     // findForm_ is looked at on each request, not when the window
                                     // is made, so a test can set it after OpenForm has returned.
                                     // Until then every name gives null.
                                     return findForm_ ? findForm_(name) : nullptr;
                                 })},
                *own_, testing::kClient);
            // The pointer is taken before the move, which leaves `made` empty.
            window = made.get();
            window_->ShowTaxChild(std::move(made));
            QCoreApplication::processEvents();
        }
        window->GetDataSet().First();
        // Three steps up drop the file name and two folders: a/b/c/forms.db gives a. The overlay
        // database must therefore stay two folders below the application folder.
        program_.AppFolder =
            std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
        // Both PDF folders point into the temporary folder, so a print leaves nothing outside the
        // test.
        program_.PdfFolder = jobs_.Path().string();
        program_.PrefPdfOutputFolder = jobs_.Path().string();
        program_.PrefSuppressZero = true;
        return *window;
    }

    // The office printer beside the PDF printer, selected.
    void SelectOfficePrinter() {
        // The printer exists only as a settings key, so the key has to be written before Refresh
        // rereads the list, and only then can IndexOf find the name. The index is looked up
        // because the printer's place in the list is not fixed.
        store_->CreateKey(std::string("Printers\\") + kOfficePrinter)
            .SetValue("Port", platform::settings::SettingsValue::OfString("lpd://10.0.0.5/q"));
        printer_->Refresh();
        printer_->SetPrinterIndex(printer_->Printers().IndexOf(kOfficePrinter));
    }

    std::string Caption(const TTaxChild& window) const { return platform::ui::FromQString(window.windowTitle()); }

    // The print step over the window's table: copy B of every return.
    std::vector<std::string> PrintCopyB(const StepForm& form, TTaxChild& window) {
        // The plan names the copy that a person would otherwise check in the print dialog, so no
        // dialog takes part. The result is the paths of the files printed.
        ReturnPrintInputs inputs{
            .Returns = window.GetDataSet(),
            .Form = *form.form,
            .FormName = window.FormName(),
            .Caption = Caption(window),
            .Module = *dm_,
            .Program = program_,
            .MainWindow = *window_,
            .Dialogs = dialogs_,
            .Printer = *printer_,
            .LoadImage = {},
            .Plan = ReturnPrintPlan{.Copies = {DescribedCopy(*form.form, GdiBox::B, "B")}},
        };
        return PrintReturnsStep(inputs);
    }

    // The FIRE step over the window's table: the federal file in `folder`
    // with the options dialog's choices.
    std::string WriteFire(const StepForm& form, TTaxChild& window, const std::string& folder) {
        // The choices are read from the dialog at the time of the call. Called after a run through
        // the window, this writes with the same year and test-file choices as that run.
        const TfmSelectDrive& options = *options_;
        return WriteFireFile(FireFileInputs{
            .Form = *form.form,
            .FormName = window.FormName(),
            .Returns = window.GetDataSet(),
            .Module = *dm_,
            .ClientId = testing::kClient,
            .Choices = FireFileChoices{.ReportingYear = options.ReportingYear(),
                                       .PriorYear = options.IsPriorYear(),
                                       .TestFile = options.IsTestFile(),
                                       .EfileState = {},
                                       .Folder = folder,
                                       .FileType = 0,
                                       .IsExcluded = {}},
            .Services = efile::MagServices{dialogs_, *window_},
            .Dialogs = dialogs_,
        });
    }

    // The client `id` with an empty table of the form.
    zod::TZODTable& ClientTable(const StepForm& form, const char* id) {
        // The writer gets only the client id, while the table is opened as prefix plus id. A
        // form's prefix must thus be the one its createTable uses, or Open looks for another
        // table.
        form.createTable(datamodel::kCurrentYearDatabaseName, id);
        auto table = std::make_unique<zod::TZODTable>();
        table->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table->SetTableName(std::string(form.prefix) + id);
        table->Open();
        // The vector holds pointers, so a reference returned earlier stays valid when a later call
        // makes the vector grow. The first test keeps two of these tables at once.
        tables_.push_back(std::move(table));
        return *tables_.back();
    }

    std::string table_;
    platform::testing::TempDir jobs_;
    // Apart from program_.IrsFolder on purpose: a FIRE file written here never meets the one the
    // window writes there.
    platform::testing::TempDir files_;
    // Stays null unless OpenForm is given a description of its own.
    std::unique_ptr<FormDescription> own_;
    std::vector<std::unique_ptr<zod::TZODTable>> tables_;
};

// Runs the steps one after another on the same three returns. The rows read at the start are the
// measure for two later checks: that writing the file left them alone, and that reading the file
// back gives them again.
TEST_P(ReturnOutputStepsTest, PrintFileAndImportWithoutAWindow) {
    const StepForm& form = GetParam();
    TTaxChild& window = OpenForm(form);
    const std::vector<std::string> before = StoredRows(table_, form);
    ASSERT_EQ(before.size(), 3u);

    // Print: copy B of the three returns, one PDF with each name on it.
    SelectOfficePrinter();
    const std::vector<std::string> printed = PrintCopyB(form, window);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(qytest::ReadFileBytes(printed[0]).substr(0, 5), "%PDF-");
    std::string words;
    // The PDF is taken apart word by word, so a name such as ALPHA SUPPLY arrives in two pieces.
    // The check below therefore looks for first words only.
    for (const test_pdf::Page& page : test_pdf::Pages(printed[0]))
        for (const test_pdf::Word& word : page.Words) words += word.Text + " ";
    for (const char* name : {"ALPHA", "BRAVO", "CHARLIE"}) EXPECT_NE(words.find(name), std::string::npos) << name;

    // The FIRE file: T, A, a B per return, C, F, whole records.
    const std::string fire = WriteFire(form, window, files_.Path().string());
    const std::string bytes = qytest::ReadFileBytes(fire);
    // Stops here on a broken length, because the loop below takes the first byte of each record by
    // stepping whole record lengths.
    ASSERT_EQ(bytes.size() % kRirideRecordLength, 0u);
    std::string types;
    for (std::size_t at = 0; at < bytes.size(); at += kRirideRecordLength) types += bytes[at];
    EXPECT_EQ(types, "TABBBCF");
    // The step changes no return.
    EXPECT_EQ(StoredRows(table_, form), before);

    // Read back into another client's table: the same returns.
    zod::TZODTable& other = ClientTable(form, kOtherClient);
    RirideRecordFile file(fire);
    // The type code comes from the form's own description, so the same lines serve both forms.
    const RirideFiler filer{"987654321", std::string(form.form->returnTypeCode)};
    EXPECT_EQ(CountRirideReturns(file, filer), (RirideCounts{1, 3}));
    EXPECT_EQ(StoreRirideReturns(file, RirideImportInputs{.Returns = other, .Form = *form.form, .Filer = filer}), 3);
    // The rows carry no table name or client id, so the lists from two clients' tables can be
    // compared directly.
    EXPECT_EQ(StoredRows(std::string(form.prefix) + kOtherClient, form), before);

    // The text import: the layout's line stored in a third client's table.
    zod::TZODTable& texted = ClientTable(form, kTextClient);
    const std::string text = files_.File("RETURNS.TXT");
    qytest::WriteFileBytes(text, form.textLine + "\r\n");
    TextImportCheck check;
    // The check runs before anything is stored, in the order of an import, and must find the one
    // line written above.
    CheckTextImport(text, *form.form, window.FormName(), kTextClient, quillory::kTaxYearNumber, check);
    EXPECT_EQ(check.Lines, 1u);
    const TextImportCounts counts =
        StoreTextImport(text, TextImportStepInputs{.Returns = texted,
                                                   .Form = *form.form,
                                                   .FormName = window.FormName(),
                                                   .ClientId = kTextClient});
    EXPECT_EQ(counts.Inserted, 1);
    texted.First();
    EXPECT_EQ(texted.FieldByName("Name1").AsString(), form.textName);
    // The two layout lines carry different amounts, 1.00 for MISC and 5000.00 for NEC, so the
    // shared check asks only that the amount arrived.
    EXPECT_NE(texted.FieldByName(form.amount).AsCurrency(), 0);
}

// The step prints first and its bytes are kept; then the window prints the same copy to the same
// path and the two files are compared.
TEST_P(ReturnOutputStepsTest, PrintFormsInTheWindowGivesTheStepsPdf) {
    const StepForm& form = GetParam();
    TTaxChild& window = OpenForm(form);
    SelectOfficePrinter();
    const std::vector<std::string> printed = PrintCopyB(form, window);
    ASSERT_EQ(printed.size(), 1u);
    const std::string step = qytest::ReadFileBytes(printed[0]);
    // With the first file gone, the window's print can take the same name, and the exists check
    // below proves that the window wrote it.
    std::filesystem::remove(printed[0]);

    // Ctrl+F, copy B checked, Print; the printer setup answered with the
    // same printer.
    platform::ui::PrinterSetupRequest request;
    request.Printers = printer_->Printers().Captions();
    request.PrinterIndex = printer_->Printers().DefaultIndex();
    // The expectations and the modal answer are set up before the key press, since the key click
    // does not return until the print dialog has closed.
    dialogs_.ExpectPrinterSetup(request,
                                platform::ui::PrinterSetupChoice{printer_->Printers().IndexOf(kOfficePrinter), 1, false});
    testing::ExpectPrintFontsNotice(dialogs_);
    testing::ExpectPrintedFileNotice(dialogs_, {printed[0]});
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TGDIDlg*>(modal);
        // An unexpected window is closed first, because the ASSERT leaves only this callback. Left
        // open, the modal would keep the test waiting.
        if (dialog == nullptr) modal->close();
        ASSERT_NE(dialog, nullptr);
        // The clicks are queued, so they run from the event loop after this callback has returned.
        // The pointer is captured by value because the callback's locals are gone by then.
        QMetaObject::invokeMethod(
            qApp,
            [dialog] {
                dialog->Box(GdiBox::B).click();
                // A click toggles the box, so it is clicked only when checked. Cancel at the end
                // closes the dialog once the print is done.
                if (dialog->MarkPrinted().isChecked()) dialog->MarkPrinted().click();
                dialog->PrintButton().click();
                dialog->CancelButton().click();
            },
            Qt::QueuedConnection);
    });
    QWidget* name = window.EditorOf("Name1");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(std::filesystem::exists(printed[0]));
    // Dates and identifiers are taken out of both files, as two prints never share them. All other
    // bytes must agree.
    EXPECT_EQ(PdfWithoutDates(qytest::ReadFileBytes(printed[0])), PdfWithoutDates(step));
}

// Here the window goes first and the step second, so that the step can take its choices from the
// options dialog the window has just used.
TEST_P(ReturnOutputStepsTest, ElectronicReportingInTheWindowGivesTheStepsFile) {
    const StepForm& form = GetParam();
    TTaxChild& window = OpenForm(form);
    const std::string riride = program_.IrsFolder + "/RIRIDE";
    dialogs_.ExpectMessageBox(
        Caption(window) + " was successfully appended to transmittal\r\r" + riride +
            "\r\rYou can continue appending information returns to this transmittal.\rUpload your completed "
            "transmittal to the IRS FIRE System.",
        "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    bool shown = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        // Comparing the pointer proves that the window ran the fixture's own options dialog, the
        // one WriteFire reads, and not another modal that happens to have an OK button.
        shown = modal == options_.get();
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("bOkay"));
        if (ok == nullptr) modal->close();
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // A keyboard shortcut reaches only the active window, and activation may take a while. The
    // loop tries for about half a second (50 times 10 ms) and does not fail by itself; if the key
    // is lost, the check of `shown` does.
    for (int tries = 0; tries < 50 && QApplication::activeWindow() != window.window(); ++tries) {
        window.window()->activateWindow();
        QTest::qWait(10);
    }
    QWidget* name = window.EditorOf("Name1");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_E, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown);
    // An empty list means the success message really appeared with the expected text.
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());

    // Written to another folder, so that it starts a new file instead of meeting the window's
    // transmittal. The two are compared byte for byte, with nothing stripped.
    const std::string step = WriteFire(form, window, files_.Path().string());
    EXPECT_EQ(qytest::ReadFileBytes(step), qytest::ReadFileBytes(riride));
}

// The name function makes the tests end in /Misc and /Nec instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(MiscAndNec, ReturnOutputStepsTest, ::testing::ValuesIn(kStepForms),
                         [](const ::testing::TestParamInfo<StepForm>& info) { return std::string(info.param.name); });

// ---- Electronic Reporting by kind.

class EfileKindTest : public ReturnOutputStepsTest {
protected:
    // The 1099-NEC table in a window whose description names `kind`.
    TTaxChild& OpenOfKind(EfileKind kind) {
        // A copy is changed, so the shared NEC description keeps its kind for the other tests.
        FormDescription own = forms::misc_nec::kNecDescription;
        own.efile.filing.efileKind = kind;
        return OpenForm(kStepForms[1], own);
    }
};

// The kind of e-file decides the run: the 1099-NEC returns under the
// EFW2 kind go into the SSA wage file, not RIRIDE.
TEST_F(EfileKindTest, AnEfw2FormRunsTheSsaOptionsAndWritesTheWageFile) {
    TTaxChild* made = nullptr;
    // The SSA options dialog the program makes at its start, over a stored
    // submitter.
    program_.SsaW2Folder = files_.File("SSA_W2");
    // The folder must exist before the run, as the report is written into it.
    std::filesystem::create_directories(program_.SsaW2Folder);
    std::unique_ptr<TfmSelectDriveW2> ssa;
    made = &OpenOfKind(EfileKind::SsaEfw2);
    {
        zod::TZODTable& transmitter = dm_->Transmitter();
        transmitter.Edit();
        const std::map<std::string, std::string> submitter = {
            {"EIN", "123456789"},           {"PIN", "AB12CD34"},        {"SubmitterName", "Harbor Payroll"},
            {"SubmitterDeliveryAddress", "1 Pier Rd"}, {"SubmitterCity", "Portland"}, {"SubmitterState", "ME"},
            {"SubmitterZip", "04101"},      {"SubmitterContact", "Ann Lee"}, {"SubmitterTelephone", "2075550100"},
            {"SubmitterEmail", "ann@harbor.example"},
        };
        for (const auto& [column, value] : submitter) transmitter.FieldByName(column).SetAsString(value);
        transmitter.Post();
    }
    // Made only after the submitter is posted, so that the dialog finds the stored values.
    ssa = std::make_unique<TfmSelectDriveW2>(*window_, *dm_, Services());
    // The window asks for the dialog by name. Setting this after the window was made is enough,
    // since the lookup happens during the command.
    findForm_ = [&ssa](std::string_view name) -> QWidget* {
        return name == TfmSelectDriveW2::kObjectName ? ssa.get() : nullptr;
    };
    bool shown = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        shown = modal == ssa.get();
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("bOkay"));
        if (ok == nullptr) modal->close();
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    const std::string report = program_.SsaW2Folder + "/W2REPORT.TXT";
    dialogs_.ExpectMessageBox(Caption(*made) + " was successfully appended to transmittal\r\r" + report +
                                  "\r\rYou can continue appending W2s to this transmittal.\rUpload your completed "
                                  "transmittal to SSA BSO.\r\rTo verify your transmittal, see \"SSA AccuWage "
                                  "Online\" on the Module menu.",
                              "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    // Stays empty when the command returns normally. EAbort is caught ahead of the general handler
    // so that a quiet stop can be told from an error with a message.
    std::string outcome;
    try {
        ElectronicReportingCommand(*made);
    } catch (const platform::EAbort&) {
        outcome = "EAbort";
    } catch (const std::exception& error) {
        outcome = error.what();
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(outcome, "");
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    // No RIRIDE may appear in the FIRE folder: the kind in the description, not the 1099 form,
    // picks the file.
    EXPECT_TRUE(qytest::FolderEntries(program_.IrsFolder).empty());
    // An EFW2 file opens with its submitter record, whose identifier is RA.
    EXPECT_EQ(qytest::ReadFileBytes(report).substr(0, 2), "RA");
}

// No modal answer is prepared, because this kind stops before any options dialog: the command
// shows the error message and then throws EAbort instead of returning.
TEST_F(EfileKindTest, AnAirFormEndsWithItsMessage) {
    TTaxChild& made = OpenOfKind(EfileKind::IrsAir);
    dialogs_.ExpectMessageBox("Electronic Reporting of Form " + made.FormName() +
                                  " to the IRS ACA system is not available for this form yet.",
                              "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    std::string outcome;
    try {
        ElectronicReportingCommand(made);
    } catch (const platform::EAbort&) {
        outcome = "EAbort";
    } catch (const std::exception& error) {
        outcome = error.what();
    }
    EXPECT_EQ(outcome, "EAbort");
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
}

} // namespace
} // namespace formkit::return_output_steps_test
