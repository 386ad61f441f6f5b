// The print job loop behind the GDI print dialog's Print button, driven as
// a person does (boxes and buttons clicked, every prompt scripted, the
// pauses on the manual clock) over a real 1099-NEC return table: the
// copies in order, one job each, the returns walked in either order into
// the sheet's slots, void and printed returns left out, Printed set only
// while the last copy prints, batches of pages split into jobs with the
// countdown between them, Cancel dropping the open job, and a missing
// form image stopping the run with its id. The jobs are read back with
// pdftotext -bbox. Also the job files' names.
#include "formkit/printing/form_print_job.h"
#include "tests/support/test_form_description.h"

#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/window/form_image_replay.h"
#include "formkit/printing/form_printer.h"
#include "formkit/printing/pdf_output.h"
#include "formkit/printing/pdf_output_printer.h"
#include "formkit/printing/return_print_choices.h"
#include "formkit/window/tax_child.h"
#include "platform/datetime/date_time.h"
#include "platform/pdf/pdf_files.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_writer.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "shell/pdf_options_dialog.h"
#include "shell/printer_choice.h"
#include "tests/formkit/gdi_print_dialog_fixture.h"
#include "tests/formkit/stored_returns.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/platform/pdf/pdf_test_files.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using Names = std::vector<std::string>;

constexpr std::string_view kJobTable = "T0NE0001";
constexpr std::string_view kJobCaption = "1099-NEC Client 0001";

TEST(PrintJobFileTest, JobsAreNamedAfterTheirTitlesInTheFolderOfTheirPrinter) {
    datamodel::ProgramValues program;
    program.PdfFolder = "/home/ann/.local/share/quillory/PDF";
    program.PrefPdfOutputFolder = "/srv/pdf";
    struct Case {
        bool pdfPrinter;
        std::string_view title;
        int32_t job;
        std::string_view expected;
    };
    const Case cases[] = {
        {false, "1099-NEC Client 0001 (B)", 1, "/home/ann/.local/share/quillory/PDF/1099-NEC Client 0001 (B).pdf"},
        {true, "1099-NEC Client 0001 (B)", 1, "/srv/pdf/1099-NEC Client 0001 (B).pdf"},
        {true, "1099-NEC Client 0001 (B)", 3, "/srv/pdf/1099-NEC Client 0001 (B) 3.pdf"},
        {false, "A/B: \"x\"?*<>|\\", 1, "/home/ann/.local/share/quillory/PDF/A_B_ _x_______.pdf"},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::PrintJobFile(program, c.pdfPrinter, c.title, c.job), c.expected);
    program.PrefPdfOutputFolder.clear();
    EXPECT_EQ(shell::PrintJobFile(program, true, "T", 1), "/home/ann/.local/share/quillory/PDF/T.pdf");
}

// A form image of 7.3 x 3.2 inches with one token, "~WHO", near its top
// left corner.
std::vector<uint8_t> JobSampleImage() {
    platform::print::MetafileWriter writer(7.3, 3.2);
    platform::print::MetafileFont font;
    font.Face = "Arial";
    font.Height = 150;
    writer.SelectObject(writer.CreateFont(font));
    writer.SetTextAlign(platform::print::TA_BASELINE);
    writer.TextOut(500, 500, "~WHO");
    return writer.Finish();
}

class FormPrintJobTest : public GdiPrintDialogTest {
protected:
    FormPrintJobTest() {
        program_.PdfFolder = jobs_.Path().string();
        const std::string file = (databaseFolder_.Path() / "RA2024.zod").string();
        {
            zod::TZODDatabase creator;
            creator.SetDatabaseName("Creator");
            creator.SetDatabaseFileName(file);
            creator.CreateDatabase();
        }
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, main_, services_.dialogs, services_.application, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->SetCurrentYearDatabaseFile(file);
        dm_->ConnectCurrentYearDatabase();
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "0001");
        platform::print::Printer& printer = *services_.printer;
        fields_.PixelsPerInchX = printer.DotsPerInchX();
        fields_.PixelsPerInchY = printer.DotsPerInchY();
        fields_.PhysicalOffsetX = printer.PhysicalOffsetX();
        fields_.PhysicalOffsetY = printer.PhysicalOffsetY();
    }
    ~FormPrintJobTest() override {
        dialog_.reset();
        returns_.reset();
        dm_.reset();
    }

    // Stores returns named `names`, in order; "VOID ..." and "PRINTED ..."
    // ones with that indicator set.
    void Store(const Names& names) {
        std::vector<ReturnValues> rows;
        for (const std::string& name : names) {
            ReturnValues row{{"Name1", name}, {"TINType", "EIN"}, {"TIN", "123456789"}};
            if (name.starts_with("VOID")) row["Void"] = "True";
            if (name.starts_with("PRINTED")) row["Printed"] = "True";
            rows.push_back(row);
        }
        InsertStoredReturns(kJobTable, "0001", rows);
        returns_ = std::make_unique<zod::TZODTable>();
        returns_->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns_->SetTableName(std::string(kJobTable));
        returns_->SetIndexName("IX_DEFAULT");
        returns_->Open();
    }

    // Shows the dialog for 1099-NEC (or the test form `form`) on `printer`
    // with the job loop behind Print.
    void Bind(std::string_view printer = kLaserPrinter,
              const FormDescription& form = qytest::kTestFormDescription) {
        Show(datamodel::FormTypeByNumber(form.formType)->FormName, *form.printing.gdiCopies, printer);
        source_ = std::make_unique<FormPrintSource>(FormPrintSource{
            .Returns = *returns_,
            .Fields = fields_,
            .Caption = std::string(kJobCaption),
            .Layout = *form.printing.sheetLayout,
            .Roles = form.roles,
            .RecordTokens =
                [this](const ReturnPrintChoices& dialog) {
                    const std::string who =
                        dialog.CopyLabel() + ":" + platform::TrimStr(returns_->FieldByName("Name1").AsString());
                    draws_.push_back(who);
                    if (atDraw_) atDraw_();
                    return TokenValues([who](std::string_view token) -> std::optional<std::string> {
                        if (token == "~WHO") return who;
                        return std::nullopt;
                    });
                },
            .DrawPreprinted = {},
            .PrintTransmittal = {},
            .SetWindowPrinting = [this](bool printing) { windowPrinting_.push_back(printing); },
        });
        jobServices_ = std::make_unique<FormPrintJobServices>(FormPrintJobServices{
            .Dialogs = services_.dialogs,
            .Program = program_,
            .MainWindow = main_,
            .Printer = *services_.printer,
            .LoadImage =
                [this](std::string_view id, platform::print::TMetafile& image) {
                    loads_.push_back(std::string(id) + (returns_->FieldByName("Printed").AsBoolean() ? "+" : ""));
                    if (atLoad_) atLoad_();
                    if (id == missingId_) return false;
                    // A strip between forms has no token.
                    image.LoadFromBytes(id.ends_with("DNC") ? platform::print::MetafileWriter(7.3, 0.1665).Finish()
                                                            : JobSampleImage());
                    return true;
                },
        });
        dialog_->SetPrintHandler([this] { RunFormPrintJob(*dialog_, *jobServices_, *source_); });
    }

    std::string Job(std::string_view copy, int number = 1) const {
        std::string name = std::string(kJobCaption) + " (" + std::string(copy) + ")";
        if (number > 1) name += " " + std::to_string(number);
        return (jobs_.Path() / (name + ".pdf")).string();
    }

    // The "~WHO" values of each page of a job, top to bottom.
    static std::vector<Names> PagesOf(const std::string& pdf) {
        std::vector<Names> pages;
        for (const test_pdf::Page& page : test_pdf::Pages(pdf)) {
            std::vector<test_pdf::Word> words = page.Words;
            std::sort(words.begin(), words.end(),
                      [](const test_pdf::Word& a, const test_pdf::Word& b) { return a.YMin < b.YMin; });
            Names texts;
            for (const test_pdf::Word& word : words) texts.push_back(word.Text);
            pages.push_back(texts);
        }
        return pages;
    }

    // The Printed indicator of each stored return, in order.
    std::vector<bool> StoredPrinted() {
        std::vector<bool> flags;
        returns_->Refresh();
        for (returns_->First(); !returns_->Eof(); returns_->Next())
            flags.push_back(returns_->FieldByName("Printed").AsBoolean());
        return flags;
    }

    platform::testing::TempDir jobs_;
    platform::testing::TempDir databaseFolder_;
    std::unique_ptr<datamodel::TQLDM> dm_;
    std::unique_ptr<zod::TZODTable> returns_;
    TaxChildFields fields_;
    std::unique_ptr<FormPrintSource> source_;
    std::unique_ptr<FormPrintJobServices> jobServices_;
    // The images loaded from the overlay database, each once a copy's run.
    Names loads_;
    std::function<void()> atLoad_;
    // The returns whose forms were drawn, as "copy:name".
    Names draws_;
    std::function<void()> atDraw_;
    std::string missingId_;
    std::vector<bool> windowPrinting_;
};

TEST_F(FormPrintJobTest, EachCopyIsAJobAndOnlyTheLastCopyMarksItsReturnsPrinted) {
    Store({"ANN", "VOID BOB", "CARL", "PRINTED DORA", "EVE"});
    Bind();
    ClickBoxes({GdiBox::B, GdiBox::C});
    Click(dialog_->MarkPrinted());
    ASSERT_TRUE(dialog_->MarkPrintedChecked());
    const uint64_t before = services_.clock.ElapsedMilliseconds();
    Click(dialog_->PrintButton());

    // Void and printed returns are walked past; three per sheet.
    EXPECT_EQ(PagesOf(Job("B")), (std::vector<Names>{{"B:ANN", "B:CARL", "B:EVE"}}));
    EXPECT_EQ(PagesOf(Job("C")), (std::vector<Names>{{"C:ANN", "C:CARL", "C:EVE"}}));
    // Each copy's image is loaded once, before any return was printed.
    EXPECT_EQ(loads_, (Names{"NECB", "NECC"}));
    EXPECT_EQ(StoredPrinted(), (std::vector<bool>{true, false, true, true, true}));
    EXPECT_EQ(Message(), "Total returns printed for each designated form: 3");
    EXPECT_EQ(services_.dialogs.Beeps().size(), 1U);
    EXPECT_EQ(windowPrinting_, (std::vector<bool>{true, false}));
    EXPECT_FALSE(dialog_->Printing());
    EXPECT_EQ(CheckedBoxes(), Names{});
    // A second's pause before each copy.
    EXPECT_EQ(services_.clock.ElapsedMilliseconds() - before, 2000U);
}

TEST_F(FormPrintJobTest, ReturnsAreWalkedInThePreferredOrderIntoTheSlotsOfEachSheet) {
    struct Case {
        bool ascending;
        std::vector<Names> pages;
    };
    const Case cases[] = {
        {true, {{"1:A1", "1:A2", "1:A3"}, {"1:A4"}}},
        {false, {{"1:A4", "1:A3", "1:A2"}, {"1:A1"}}},
    };
    Store({"A1", "A2", "A3", "A4"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ascending ? "ascending" : "descending");
        program_.PrefAscending = c.ascending;
        Bind();
        ClickBoxes({GdiBox::One});
        Click(dialog_->PrintButton());
        EXPECT_EQ(PagesOf(Job("1")), c.pages);
        // Nothing marked without "Mark as printed".
        EXPECT_EQ(StoredPrinted(), (std::vector<bool>(4, false)));
        std::filesystem::remove(Job("1"));
    }
}

TEST_F(FormPrintJobTest, BatchesOfPagesAreJobsOfTheirOwnWithTheCountdownBetween) {
    struct Case {
        int32_t batchSize;
        int returns;
        std::vector<int> pagesPerJob;
    };
    const Case cases[] = {
        {1, 5, {1, 1}},
        {2, 7, {2, 1}},
        {2, 6, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("batch " + std::to_string(c.batchSize) + ", returns " + std::to_string(c.returns));
        program_.PrefNewJobPerPage = true;
        program_.PrefBatchSize = c.batchSize;
        program_.PrefTimeDelay = 15;
        // A fresh table for each case.
        returns_.reset();
        {
            zod::TZODTable table;
            table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            table.SetTableName(std::string(kJobTable));
            table.Open();
            while (!table.IsEmpty()) table.Delete();
            table.Close();
        }
        Names names;
        for (int i = 1; i <= c.returns; ++i) names.push_back("R" + std::to_string(i));
        Store(names);
        Bind();
        ClickBoxes({GdiBox::C});
        const uint64_t before = services_.clock.ElapsedMilliseconds();
        Click(dialog_->PrintButton());
        const std::size_t jobs = c.pagesPerJob.size();
        for (std::size_t job = 0; job < jobs; ++job) {
            EXPECT_EQ(PagesOf(Job("C", static_cast<int>(job) + 1)).size(), static_cast<std::size_t>(c.pagesPerJob[job]))
                << "job " << job + 1;
        }
        EXPECT_FALSE(std::filesystem::exists(Job("C", static_cast<int>(jobs) + 1)));
        // The copy's pause, then 15 seconds between every two jobs.
        EXPECT_EQ(services_.clock.ElapsedMilliseconds() - before, 1000U + 15000U * (jobs - 1));
        EXPECT_EQ(Message(), "Total returns printed for each designated form: " + std::to_string(c.returns));
        for (std::size_t job = 0; job < jobs; ++job) std::filesystem::remove(Job("C", static_cast<int>(job) + 1));
    }
}

TEST_F(FormPrintJobTest, CancelStopsAtTheNextReturnAndLeavesNoPartOfTheOpenJob) {
    Store({"ANN", "BEN", "CARL", "DORA"});
    Bind();
    ClickBoxes({GdiBox::B, GdiBox::C});
    Click(dialog_->MarkPrinted());
    // While the second return of copy B is drawn the user presses Cancel
    // and confirms.
    atDraw_ = [this] {
        if (draws_.size() != 2) return;
        ExpectAbortQuestion(platform::ui::DialogResult::Yes);
        Click(dialog_->CancelButton());
    };
    Click(dialog_->PrintButton());
    // The job of copy B was not whole: no file of it.
    EXPECT_FALSE(std::filesystem::exists(Job("B")));
    EXPECT_FALSE(std::filesystem::exists(Job("C")));
    EXPECT_EQ(loads_, (Names{"NECB"}));
    EXPECT_EQ(StoredPrinted(), (std::vector<bool>(4, false)));
    EXPECT_EQ(Message(), "Job aborted");
    EXPECT_FALSE(dialog_->Printing());
    EXPECT_EQ(windowPrinting_, (std::vector<bool>{true, false}));
    // The copies not printed stay checked for the next press.
    EXPECT_EQ(CheckedBoxes(), (Names{"B", "C"}));
}

// The form's print filter: asked once before the copies, its Cancel ends
// the run with nothing printed, and only the returns it lets through print.
TEST_F(FormPrintJobTest, TheFormsFilterChoosesTheReturnsAndItsCancelEndsTheRun) {
    Store({"ANN", "BEN", "CARL"});
    Bind();
    int asked = 0;
    bool cancel = true;
    source_->BeforeWalk = [&asked, &cancel] {
        ++asked;
        return !cancel;
    };
    source_->Matches = [this] { return returns_->FieldByName("Name1").AsString() != "BEN"; };
    ClickBoxes({GdiBox::B, GdiBox::C});
    Click(dialog_->PrintButton());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(std::filesystem::exists(Job("B")));
    EXPECT_TRUE(loads_.empty());
    EXPECT_FALSE(dialog_->Printing());
    EXPECT_EQ(CheckedBoxes(), (Names{"B", "C"}));

    cancel = false;
    Click(dialog_->PrintButton());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(PagesOf(Job("B")), (std::vector<Names>{{"B:ANN", "B:CARL"}}));
    EXPECT_EQ(PagesOf(Job("C")), (std::vector<Names>{{"C:ANN", "C:CARL"}}));
    EXPECT_EQ(Message(), "Total returns printed for each designated form: 2");
}

// The preprinted copy A (values only): a return the form draws nothing of
// takes no slot and no page and is not printed; a run of no other says
// "Nothing to print?", writes no job and marks no return printed.
TEST_F(FormPrintJobTest, APreprintedCopyThatDrawsNothingPrintsNothingAndSaysSo) {
    Store({"ANN", "BEN", "CARL"});
    Bind();
    Names asked;
    Names drawnOnly;
    source_->DrawPreprinted = [this, &asked, &drawnOnly](FormPrinter& printer, int32_t slot,
                                                         const std::function<void()>& beforeDrawing) {
        const std::string name = platform::TrimStr(returns_->FieldByName("Name1").AsString());
        asked.push_back(name + "@" + std::to_string(slot));
        if (name != drawnOnly.front() && (drawnOnly.size() < 2 || name != drawnOnly[1])) return false;
        beforeDrawing();
        printer.SetFormSlot(static_cast<float>(slot));
        printer.SetSlotHeight(5.5);
        printer.PrintTextAt(name, 10.0F, 3.0F);
        return true;
    };

    // A form without a preprinted layout draws nothing of any return.
    drawnOnly = {"NOBODY"};
    ClickBoxes({GdiBox::A});
    Click(dialog_->MarkPrinted());
    Click(dialog_->PrintButton());
    EXPECT_EQ(asked, (Names{"ANN@0", "BEN@0", "CARL@0"}));
    EXPECT_EQ(Message(), "Nothing to print?");
    EXPECT_TRUE(std::filesystem::is_empty(jobs_.Path()));
    EXPECT_EQ(StoredPrinted(), (std::vector<bool>(3, false)));
    EXPECT_FALSE(dialog_->Printing());

    // Drawn returns fill the slots; one drawn nothing of takes none.
    asked.clear();
    drawnOnly = {"ANN", "CARL"};
    ClickBoxes({GdiBox::A});
    Click(dialog_->PrintButton());
    EXPECT_EQ(asked, (Names{"ANN@0", "BEN@1", "CARL@1"}));
    EXPECT_EQ(Message(), "Total returns printed for each designated form: 2");
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(jobs_.Path()), {}), 1);
    const std::string job = std::filesystem::directory_iterator(jobs_.Path())->path().string();
    EXPECT_EQ(PagesOf(job), (std::vector<Names>{{"ANN", "CARL"}}));
    EXPECT_EQ(StoredPrinted(), (std::vector<bool>{true, false, true}));
}

TEST_F(FormPrintJobTest, AMissingFormImageStopsTheRunWithItsId) {
    Store({"ANN", "BEN"});
    Bind();
    missingId_ = "NECC";
    ClickBoxes({GdiBox::B, GdiBox::C});
    Click(dialog_->MarkPrinted());
    services_.dialogs.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Error, MissingFormImageText("NECC"),
                                    platform::ui::DialogButtons::Ok),
        platform::ui::DialogResult::Ok);
    Click(dialog_->PrintButton());
    EXPECT_EQ(PagesOf(Job("B")), (std::vector<Names>{{"B:ANN", "B:BEN"}}));
    // The copy that failed leaves no job behind, and nothing is marked.
    EXPECT_FALSE(std::filesystem::exists(Job("C")));
    EXPECT_EQ(StoredPrinted(), (std::vector<bool>(2, false)));
    EXPECT_FALSE(dialog_->Printing());
    EXPECT_EQ(windowPrinting_, (std::vector<bool>{true, false}));
}

TEST_F(FormPrintJobTest, TheTransmittalPrintsAloneWithTheSummaryOffsets) {
    Store({"ANN"});
    Bind();
    std::vector<float> nudges;
    source_->PrintTransmittal = [&](FormPrinter& printer) {
        nudges = {source_->Fields.RowNudge, source_->Fields.ColNudge};
        printer.PrintTextAt("TOTALS", 11, 6);
    };
    dialog_->SetSummaryRowOffset(1.5F);
    dialog_->SetSummaryColOffset(-0.5F);
    ClickBoxes({GdiBox::Summary});
    ASSERT_EQ(CheckedBoxes(), Names{"S"});
    Click(dialog_->PrintButton());
    EXPECT_EQ(nudges, (std::vector<float>{1.5F, -0.5F}));
    const std::string pdf = (jobs_.Path() / (std::string(kJobCaption) + " 1096.pdf")).string();
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Word* totals = pages[0].Find("TOTALS");
    ASSERT_NE(totals, nullptr);
    // Column 11 - 0.5 and line 6 + 1.5: 0.95 inch across, 1.25 inches down.
    EXPECT_NEAR(totals->XMin, 0.95 * 72, 0.5);
    EXPECT_NEAR(totals->YMax, 1.25 * 72, 3.0);
    EXPECT_EQ(Message(), "Transmittal 1096 is complete and is now printing");
    EXPECT_EQ(windowPrinting_, (std::vector<bool>{true, false}));
    EXPECT_TRUE(loads_.empty());
    // The returns are not printed: no copy job.
    EXPECT_FALSE(std::filesystem::exists(Job("Summary")));
}

// On the PDF printer a copy written per recipient is one protected file
// per return, named by the dialog's name field (a name that cannot be a
// file goes to "UNKNOWN"), and the run ends with the distribution list and
// its page.
TEST_F(FormPrintJobTest, EncryptedCopiesAreOneProtectedFilePerRecipientWithTheirDistributionList) {
    InsertStoredReturns(kJobTable, "0001",
                        {{{"Name1", "ANN <&> CO"}, {"TIN", "123456789"}, {"RGuid", "{A1}"}, {"Email", "ann@x.test"}},
                         {{"Name1", "BOB"}, {"TIN", "12345"}, {"RGuid", "CON"}, {"Account", "AC-2"}},
                         {{"Name1", "VOID CARL"}, {"TIN", "111111111"}, {"RGuid", "{C3}"}, {"Void", "True"}},
                         {{"Name1", "EVE"}, {"TIN", "987654321"}, {"RGuid", "{E4}"}}});
    returns_ = std::make_unique<zod::TZODTable>();
    returns_->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    returns_->SetTableName(std::string(kJobTable));
    returns_->SetIndexName("IX_DEFAULT");
    returns_->Open();
    Bind(platform::print::kPdfPrinterName);
    std::vector<std::string> index;
    PdfOutput output(*services_.store, index);
    output.SetDocument("Harbor Point Bookkeeping", "1099-NEC", "Quillory");
    platform::testing::TempDir chosen;
    const std::string folder = chosen.Path().string();
    int resets = 0;
    FormPrintPdf pdf{
        .Output = output,
        .Folder = selectedPdfFolder_,
        .ClientId = "0001",
        .FormName = "1099-NEC",
        .Recipient =
            [this] {
                return PdfIndexRecipient{platform::TrimStr(returns_->FieldByName("Name1").AsString()),
                                         platform::TrimStr(returns_->FieldByName("Account").AsString()),
                                         platform::TrimStr(returns_->FieldByName("Email").AsString())};
            },
        .ResetWriter = [&resets] { ++resets; },
        .Now = [] { return platform::EncodeDate(2025, 1, 15); },
    };
    source_->Pdf = &pdf;
    jobServices_->JobPrinted = [this](const std::string& job) {
        PlacePdfJob(ReadPdfPrinterSettings(*services_.store), job);
    };
    ClickBoxes({GdiBox::B, GdiBox::BInstructions});
    AnswerPdfOptions([](shell::TfmPDFOptions& options) {
        options.Choice(shell::PdfNaming::Encrypted).click();
        options.OkButton().click();
    });
    services_.dialogs.ExpectFolder("Select the Folder for PDF Files", pdfRoot_.File("0001_1099-NEC"), folder);
    Click(dialog_->PrintButton());
    ASSERT_EQ(Message(), "Total returns printed for each designated form: 3");

    const std::string prefix = PdfFolderWithDelimiter(folder);
    struct Expected {
        std::string file;
        std::string password;
        std::string who;
    };
    const Expected files[] = {
        {prefix + "{A1}.pdf", "123456789", "B:ANN"},
        {prefix + "UNKNOWN.pdf", "000012345", "B:BOB"},
        {prefix + "{E4}.pdf", "987654321", "B:EVE"},
    };
    for (const Expected& e : files) {
        SCOPED_TRACE(e.file);
        ASSERT_TRUE(std::filesystem::exists(e.file));
        EXPECT_FALSE(platform::pdf::PdfOpensWith(e.file, ""));
        EXPECT_TRUE(platform::pdf::PdfOpensWith(e.file, e.password));
        // One sheet: the copy and its instructions.
        EXPECT_EQ(platform::pdf::PdfPageCount(e.file, e.password), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(prefix + "{C3}.pdf")) << "a void return prints nothing";
    // No job was left behind in the PDF printer's folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pdfRoot_.Path()))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();

    // The distribution list and its page, with the names escaped there.
    const std::string csv = platform::pdf::testing::FileBytes(prefix + "0001_1099-NEC.csv");
    EXPECT_EQ(csv, "OUTPUT,RECIPIENT,ACCOUNT,EMAIL,FORM,FILER\r\n" + prefix +
                       "{A1}.pdf,\"ANN <&> CO\",,ann@x.test,1099-NEC,\"Harbor Point Bookkeeping\"\r\n" + prefix +
                       "UNKNOWN.pdf,BOB,AC-2,,1099-NEC,\"Harbor Point Bookkeeping\"\r\n" + prefix +
                       "{E4}.pdf,EVE,,,1099-NEC,\"Harbor Point Bookkeeping\"\r\n");
    const std::string html = platform::pdf::testing::FileBytes(prefix + "0001_1099-NEC.html");
    EXPECT_NE(html.find("ANN &lt;&amp;&gt; CO"), std::string::npos);
    EXPECT_EQ(html.find("ANN <&>"), std::string::npos);
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(resets, 1);
}


// A form image placed on a sheet: the token's word and the panel (inches
// from the sheet's corner) it must lie in.
struct PlacedWord {
    std::string text;
    SheetPanel panel;
};

// Each copy of the test form whose sheet is of its own kind, over four
// returns, as the job loop lays it out: the paper, the images of each
// sheet in their panels (read back from the PDF), and the images played
// (strips and empty forms have no token to read, the loads show them).
TEST_F(FormPrintJobTest, EachCopyIsLaidOutOnTheSheetItsDescriptionGives) {
    constexpr double kLetterHeight = 11 * 72;
    constexpr double kLegalHeight = 14 * 72;
    const FormSheetLayout& layout = *qytest::kTestBoxesFormDescription.printing.sheetLayout;
    const double slot = 11.0 / layout.SlotsPerPage;
    const auto inSlot = [&](int32_t n) {
        return SheetPanel{layout.First.X, slot * n + layout.First.Y, layout.First.Width, layout.First.Height};
    };
    const auto secondInSlot = [&](int32_t n) {
        return SheetPanel{layout.Second.X, slot * n + layout.Second.Y, layout.Second.Width, layout.Second.Height};
    };
    const auto times = [](const Names& names, int count) {
        Names all;
        for (int i = 0; i < count; ++i) all.insert(all.end(), names.begin(), names.end());
        return all;
    };
    const auto quarters = [&](const std::string& who) {
        std::vector<PlacedWord> words;
        for (const SheetPanel& panel : layout.Quarters) words.push_back({who, panel});
        return words;
    };
    const auto mailer = [&](const std::string& who) {
        std::vector<PlacedWord> words;
        for (const SheetPanel& panel : layout.PressureSeal) words.push_back({who, panel});
        return words;
    };
    struct Case {
        const char* what;
        std::vector<GdiBox> boxes;
        double pageHeight;
        std::vector<std::vector<PlacedWord>> pages;
        Names loads;
    };
    const std::vector<Case> cases = {
        {"drawn copy A: three to a sheet, the strip below each form with a form below it",
         {GdiBox::A},
         kLetterHeight,
         {{{"A:A1", inSlot(0)}, {"A:A2", inSlot(1)}, {"A:A3", inSlot(2)}},
          {{"A:A4", inSlot(0)}}},
         {"BOXA", "BOXADNC", "BOXA", "BOXADNC", "BOXA", "BOXA", "BOXADNC"}},
        {"copy B and its instructions: one return a sheet",
         {GdiBox::B, GdiBox::BInstructions},
         kLetterHeight,
         {{{"B:A1", inSlot(0)}, {"B:A1", secondInSlot(1)}},
          {{"B:A2", inSlot(0)}, {"B:A2", secondInSlot(1)}},
          {{"B:A3", inSlot(0)}, {"B:A3", secondInSlot(1)}},
          {{"B:A4", inSlot(0)}, {"B:A4", secondInSlot(1)}}},
         times({"BOXB", "BOXI"}, 4)},
        {"copy C: the last sheet filled up with empty forms",
         {GdiBox::C},
         kLetterHeight,
         {{{"C:A1", inSlot(0)}, {"C:A2", inSlot(1)}, {"C:A3", inSlot(2)}}, {{"C:A4", inSlot(0)}}},
         times({"BOXC"}, 6)},
        {"the 2 x 2 sheet: four images of a return in the quarters",
         {GdiBox::FourUp},
         kLetterHeight,
         {quarters("4UP:A1"), quarters("4UP:A2"), quarters("4UP:A3"), quarters("4UP:A4")},
         times({"BOXB", "BOXC", "BOXB", "BOXC"}, 4)},
        {"the mailer: legal paper, three images of a return",
         {GdiBox::PressureSeal},
         kLegalHeight,
         {mailer("Seal:A1"), mailer("Seal:A2"), mailer("Seal:A3"), mailer("Seal:A4")},
         times({"BOXI", "BOXB", "LEGPSEAL"}, 4)},
    };
    Store({"A1", "A2", "A3", "A4"});
    // One case; a failed assertion ends the case, not the table.
    const auto run = [&](const Case& c) {
        loads_.clear();
        Bind(kLaserPrinter, qytest::kTestBoxesFormDescription);
        for (GdiBox box : c.boxes) Click(dialog_->Box(box));
        Click(dialog_->PrintButton());
        ASSERT_EQ(Message(), "Total returns printed for each designated form: 4");
        std::vector<std::string> jobs;
        for (const auto& entry : std::filesystem::directory_iterator(jobs_.Path())) jobs.push_back(entry.path());
        ASSERT_EQ(jobs.size(), 1U);
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(jobs[0]);
        ASSERT_EQ(pages.size(), c.pages.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            EXPECT_NEAR(pages[p].Width, 8.5 * 72, 0.5);
            EXPECT_NEAR(pages[p].Height, c.pageHeight, 0.5);
            std::vector<test_pdf::Word> words;
            for (const test_pdf::Word& word : pages[p].Words)
                if (word.Text.find(':') != std::string::npos) words.push_back(word);
            // Top to bottom, left to right within a row of panels.
            std::sort(words.begin(), words.end(), [](const test_pdf::Word& a, const test_pdf::Word& b) {
                return std::abs(a.YMin - b.YMin) > 36 ? a.YMin < b.YMin : a.XMin < b.XMin;
            });
            ASSERT_EQ(words.size(), c.pages[p].size());
            for (std::size_t w = 0; w < words.size(); ++w) {
                const PlacedWord& expected = c.pages[p][w];
                SCOPED_TRACE(expected.text);
                EXPECT_EQ(words[w].Text, expected.text);
                const SheetPanel& panel = expected.panel;
                EXPECT_GE(words[w].XMin, panel.X * 72 - 1);
                EXPECT_LE(words[w].XMax, (panel.X + panel.Width) * 72 + 1);
                EXPECT_GE(words[w].YMin, panel.Y * 72 - 1);
                EXPECT_LE(words[w].YMax, (panel.Y + panel.Height) * 72 + 1);
            }
        }
        // Each image of the copy loaded once, at its first panel.
        Names firstLoads;
        for (const std::string& id : c.loads)
            if (std::find(firstLoads.begin(), firstLoads.end(), id) == firstLoads.end()) firstLoads.push_back(id);
        EXPECT_EQ(loads_, firstLoads);
        // The printer is back on its own paper after the run.
        EXPECT_EQ(services_.printer->PaperSize(), platform::print::DMPAPER_LETTER);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c);
        for (const auto& entry : std::filesystem::directory_iterator(jobs_.Path())) std::filesystem::remove(entry);
    }
}

} // namespace
} // namespace formkit::testing
