// The form window's Print Forms command over the 1099-NEC window of a real
// main window, started with its key (Ctrl+F) as a person does: a client of
// another tax year is refused, Cancel in the printer setup ends the command
// silently, and otherwise the GDI print dialog opens modally, set up for
// the window's form, printer and client, with the window busy while a run
// prints and back on its return afterwards.
#include "tests/formkit/tax_child_fixture.h"
#include "tests/formkit/print_fonts_notice.h"

#include "datamodel/message_routines.h"
#include "datamodel/string_resources.h"
#include "tests/formkit/printed_file_notice_expectation.h"
#include "platform/widgets/qt_dialogs.h"
#include "tests/shell/window_screenshot.h"

#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "formkit/window/form_image_replay.h"
#include "formkit/printing/form_print_job.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "platform/print/printer_description.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "shell/printer_choice.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"
#include "tests/formkit/run_watch.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/window_system_input.h"

#include <QCheckBox>
#include <QDial>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

class TaxChildPrintFormsTest : public TaxChildTest {
protected:
    // The 1099-NEC window with two returns, its client of `taxYear`.
    TTaxChild& OpenNec(std::string_view taxYear) { return OpenWithTwoReturns(kFormNEC, taxYear); }

    // The window of form `formIndex` with two returns (posted as an import
    // posts them: no date is asked for), its client of `taxYear`.
    TTaxChild& OpenWithTwoReturns(int formIndex, std::string_view taxYear) {
        Start();
        // The masters the print dialog reads, open as the program keeps them.
        datamodel::CreateIndiciaTable(datamodel::kCurrentYearDatabaseName);
        dm_->Indicia().Open();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TaxYear").SetAsString(std::string(taxYear));
        client.FieldByName("Name1").SetAsString("ACME WIDGETS");
        client.Post();
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        form->Busy().Importing = true;
        AddReturn(*form, "FIRST");
        AddReturn(*form, "SECOND");
        form->Busy().Importing = false;
        form->GetDataSet().First();
        return *form;
    }

    // The printer-setup prompt over the fixture's printers, preselecting
    // the default printer, answered with `answer`.
    void ExpectPrinterSetup(std::optional<platform::ui::PrinterSetupChoice> answer) {
        platform::ui::PrinterSetupRequest request;
        request.Printers = printer_->Printers().Captions();
        request.PrinterIndex = printer_->Printers().DefaultIndex();
        dialogs_.ExpectPrinterSetup(request, answer);
    }

    // The print dialog tells when the print fonts are missing and opens
    // all the same.
    void ExpectTaxFontNotice() { ExpectPrintFontsNotice(dialogs_); }

    // The message of the engine's error when the forms-overlay database
    // `file` is opened as the image loader opens it.
    static std::string OverlayOpenError(const std::string& file) {
        zod::TZODDatabase database;
        database.SetDatabaseName("PrintFormsTestMissingOverlays");
        database.SetDatabaseFileName(file);
        database.Password = std::string(datamodel::kCurrentYearPassword);
        database.ReadOnly = true;
        database.SilentMode = true;
        try {
            database.Open();
        } catch (const platform::Exception& error) {
            return error.Message();
        }
        database.Close();
        return "opened";
    }

    // Print Forms of the copy of `boxes` of form `formIndex` with the image
    // `missing` taken out of the overlay database, the loader's question
    // answered `answer` (see the tests below).
    void PrintACopyWhoseImageIsMissing(DialogResult answer, int formIndex = kFormNEC,
                                       const std::string& missing = "NECC",
                                       std::initializer_list<GdiBox> boxes = {GdiBox::C}) {
        TTaxChild& form = OpenWithTwoReturns(formIndex, "2024");
        // The images the build makes, less copy C's, and a folder for the PDF
        // printer's jobs.
        platform::testing::TempDir appFolder;
        const std::string overlays = datamodel::FormsOverlayFileName(appFolder.Path().string());
        std::filesystem::create_directories(std::filesystem::path(overlays).parent_path());
        std::filesystem::copy_file(QY_FORMS_OVERLAY_DATABASE, overlays);
        {
            zod::TZODDatabase database;
            database.SetDatabaseName("PrintFormsTestOverlays");
            database.SetDatabaseFileName(overlays);
            database.Password = std::string(datamodel::kCurrentYearPassword);
            database.SilentMode = true;
            database.Open();
            zod::TZODTable images;
            images.SetDatabaseName("PrintFormsTestOverlays");
            images.SetTableName("Forms");
            images.SetIndexName("IX_FORMID");
            images.Open();
            images.SetKey();
            images.FieldByName("FORMID").SetAsString(missing);
            ASSERT_TRUE(images.GotoKey());
            images.Delete();
            images.Close();
            database.Close();
        }
        program_.AppFolder = appFolder.Path().string();
        platform::testing::TempDir pdfFolder;
        program_.PrefPdfOutputFolder = pdfFolder.Path().string();
        ExpectPrinterSetup(platform::ui::PrinterSetupChoice{printer_->Printers().DefaultIndex(), 1, false});
        ExpectTaxFontNotice();
        dialogs_.ExpectMessageBox("An error has occurred while attempting to load EMF " + missing +
                                      ". It is suggested you cancel "
                                  "this print job and contact Zelm technical support at " +
                                      std::string(datamodel::kSupportTelephoneNumber) +
                                      " for assistance.\r\n\r\nDo you want to cancel this print job?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
        if (answer == DialogResult::No) {
            dialogs_.ExpectExactMessageBox(
                platform::ui::MessageDialog(platform::ui::DialogType::Error, MissingFormImageText(missing),
                                            DialogButtons::Ok),
                DialogResult::Ok);
        }
        bool printed = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            for (const GdiBox box : boxes) dialog->Box(box).click();
            ASSERT_TRUE(dialog->PrintButton().isEnabled());
            dialog->PrintButton().click();
            printed = true;
            EXPECT_FALSE(dialog->Printing());
            EXPECT_FALSE(form.Busy().Printing);
            dialog->CancelButton().click();
        });
        PressPrintForms(form);
        dialogs_.Verify();
        EXPECT_TRUE(printed);
        EXPECT_TRUE(application_.Calls().empty()) << "the program was asked to end";
        EXPECT_TRUE(std::filesystem::is_empty(pdfFolder.Path()));
        // Nothing marked printed.
        platform::TDataSet& returns = form.GetDataSet();
        for (returns.First(); !returns.Eof(); returns.Next())
            EXPECT_FALSE(returns.FieldByName("Printed").AsBoolean());
    }

    // Ctrl+F in the window, as the user types it.
    static void PressPrintForms(TTaxChild& form) {
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
};

TEST_F(TaxChildPrintFormsTest, AClientOfAnotherTaxYearIsRefused) {
    TTaxChild& form = OpenNec("2023");
    dialogs_.ExpectMessageBox("You need to use Quillory for 2023.", "Unable to print 2023 forms!", DialogButtons::Ok,
                              DialogIcon::Warning, DialogResult::Ok);
    PressPrintForms(form);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TaxChildPrintFormsTest, CancelInThePrinterSetupEndsTheCommandSilently) {
    TTaxChild& form = OpenNec("2024");
    ExpectPrinterSetup(std::nullopt);
    PressPrintForms(form);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(form.Fields().PixelsPerInchX, 0);
}

TEST_F(TaxChildPrintFormsTest, ThePrintDialogOpensForTheFormPrinterAndClient) {
    TTaxChild& form = OpenNec("2024");
    form.GetDataSet().Last();
    const std::string current = form.GetDataSet().FieldByName("Name1").AsString();
    ExpectPrinterSetup(platform::ui::PrinterSetupChoice{printer_->Printers().DefaultIndex(), 1, false});
    ExpectTaxFontNotice();
    bool shown = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TGDIDlg*>(modal);
        if (dialog == nullptr) modal->close();
        ASSERT_NE(dialog, nullptr) << platform::ui::FromQString(modal->windowTitle());
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("GDI Print Options"));
        EXPECT_EQ(dialog->FormName(), "1099-NEC");
        // The PDF printer is shown for what it is, not by its stored name.
        EXPECT_EQ(platform::ui::FromQString(dialog->PrinterLabel().text()),
                  platform::print::PrinterCaption(printer_->SelectedName()));
        EXPECT_EQ(dialog->ClientIdLabel().text(), QStringLiteral("ACME"));
        EXPECT_TRUE(dialog->Box(GdiBox::B).isEnabled());
        EXPECT_TRUE(dialog->CanMarkPrinted());
        // The geometry of the chosen printer is the window's.
        EXPECT_EQ(form.Fields().PixelsPerInchX, printer_->DotsPerInchX());
        EXPECT_EQ(form.Fields().PixelsPerInchY, printer_->DotsPerInchY());
        dialog->CancelButton().click();
    });
    PressPrintForms(form);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Back on the return that was current.
    EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), current);
}

// The fault this guards against: a copy whose image the forms-overlay
// database lacks printed the values over the last image loaded. Now the
// loader asks whether to cancel: Yes cancels the print run silently (not
// the program), No stops the run naming the image; either way nothing is
// left in the PDF folder and the program goes on.
TEST_F(TaxChildPrintFormsTest, ACopyWhoseImageIsMissingStopsWithItsName) {
    PrintACopyWhoseImageIsMissing(DialogResult::No);
}

TEST_F(TaxChildPrintFormsTest, CancellingAtAMissingImageCancelsThePrintNotTheProgram) {
    PrintACopyWhoseImageIsMissing(DialogResult::Yes);
}

// The 1099-S instructions, the first image of its pressure-seal sheet, stop
// the run the same way, named.
TEST_F(TaxChildPrintFormsTest, TheMissingInstructionsOfThe1099SStopTheRunWithTheirName) {
    constexpr int kForm1099S = 14;
    PrintACopyWhoseImageIsMissing(DialogResult::No, kForm1099S, "SI", {GdiBox::PressureSeal});
}

// The legal mailer, the last image of the 1099-INT pressure-seal sheet,
// stops the run the same way, named, once the images before it are drawn.
TEST_F(TaxChildPrintFormsTest, TheMissingLegalMailerOfThe1099IntStopsTheRunWithItsName) {
    constexpr int kForm1099Int = 3;
    PrintACopyWhoseImageIsMissing(DialogResult::No, kForm1099Int, "LEGPSEAL", {GdiBox::PressureSeal});
}

// The letter mailer of the 1099-G pressure-seal sheet and the 1099-G copy
// C (three forms to a sheet) stop the run the same way, named, and mark
// nothing printed.
TEST_F(TaxChildPrintFormsTest, TheMissingLetterMailerOfThe1099GStopsTheRunWithItsName) {
    constexpr int kForm1099G = 11;
    PrintACopyWhoseImageIsMissing(DialogResult::No, kForm1099G, "LTRPSEAL", {GdiBox::PressureSeal});
}
TEST_F(TaxChildPrintFormsTest, TheMissingCopyCOfThe1099GStopsTheRunWithItsName) {
    constexpr int kForm1099G = 11;
    PrintACopyWhoseImageIsMissing(DialogResult::No, kForm1099G, "GC", {GdiBox::C});
}

// A fresh build used to lack the forms-overlay database, and the first
// print ended the program, leaving a temporary file in the PDF folder. Now
// the print is refused with the error, the program and the window go on,
// nothing is left in the PDF folder, and once the file is in place the
// next Print writes copy B and says where the PDF went, with a button that
// opens its folder.
TEST_F(TaxChildPrintFormsTest, AMissingOverlayDatabaseRefusesThePrintAndTheProgramGoesOn) {
    TTaxChild& form = OpenNec("2024");
    platform::testing::TempDir appFolder;
    program_.AppFolder = appFolder.Path().string();
    const std::string overlays = datamodel::FormsOverlayFileName(program_.AppFolder);
    platform::testing::TempDir pdfFolder;
    program_.PdfFolder = pdfFolder.Path().string();
    program_.PrefPdfOutputFolder = pdfFolder.Path().string();
    ExpectPrinterSetup(platform::ui::PrinterSetupChoice{printer_->Printers().DefaultIndex(), 1, false});
    ExpectTaxFontNotice();
    dialogs_.ExpectMessageBox("The following error occured while attempting to open \r\n\r\n" + overlays +
                                  "\r\n\r\n" + OverlayOpenError(overlays) +
                                  "\r\n\r\nContact technical support at " +
                                  std::string(datamodel::kSupportTelephoneNumber) +
                                  " for assistance.\r\n\r\nForms cannot be printed until this file is in place.",
                              datamodel::LoadStr(datamodel::kStrProgramTitle), DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    std::string refusedStatus;
    std::string printedStatus;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TGDIDlg*>(modal);
        if (dialog == nullptr) modal->close();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        shell::testing::ExpectWindowLooksRight(*dialog, "gdi_print_dialog_pdf_printer");
        dialog->Box(GdiBox::B).click();
        ASSERT_TRUE(dialog->PrintButton().isEnabled());
        dialog->PrintButton().click();
        refusedStatus = platform::ui::FromQString(dialog->MessageLabel().text());
        EXPECT_FALSE(dialog->Printing());
        EXPECT_FALSE(form.Busy().Printing);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(std::filesystem::is_empty(pdfFolder.Path())) << "a job's temporary file was left behind";

        // The file put in place, Print again: copy B, and where it went.
        std::filesystem::create_directories(std::filesystem::path(overlays).parent_path());
        std::filesystem::copy_file(QY_FORMS_OVERLAY_DATABASE, overlays);
        const std::string pdf = shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                                    platform::ui::FromQString(form.windowTitle()) + " (" +
                                                        dialog->CopyLabel() + ")");
        const platform::ui::MessageBoxRequest notice = PrintedFileNotice({pdf});
        ExpectPrintedFileNotice(dialogs_, {pdf}, DialogResult::Extra);
        ASSERT_TRUE(dialog->Box(GdiBox::B).isChecked()) << "the refused copy is still to print";
        dialog->PrintButton().click();
        printedStatus = platform::ui::FromQString(dialog->MessageLabel().text());
        EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
        if (std::filesystem::exists(pdf)) {
            EXPECT_NE(test_pdf::FindWord(test_pdf::FirstPageWords(pdf), "FIRST"), nullptr);
        }
        // The notice as the user sees it.
        std::unique_ptr<QMessageBox> box = platform::ui::BuildMessageBox(notice, nullptr);
        box->show();
        shell::testing::ExpectWindowLooksRight(*box, "printed_file_notice");
        box->close();
        dialog->CancelButton().click();
    });
    PressPrintForms(form);
    dialogs_.Verify();
    EXPECT_TRUE(application_.Calls().empty()) << "the program was asked to end";
    EXPECT_EQ(refusedStatus.find(kReturnsPrintedText), std::string::npos) << refusedStatus;
    EXPECT_EQ(printedStatus, std::string(kReturnsPrintedText) + "2");
    EXPECT_EQ(launcher_.Requests(), std::vector<std::string>{"ExploreFolder(" + pdfFolder.Path().string() + ")"});
    // The window goes on, back on its return.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.EditorOf("Name1")->isEnabled());
}

// Summary with "Info Copy": the 1096 from its image, filled with the
// client and the silent totals of the returns marked for the 1096 (the
// void one and the unmarked one are left out), as one job of its own.
TEST_F(TaxChildPrintFormsTest, TheSummaryPrintsThe1096OfTheMarkedReturns) {
    TTaxChild& form = OpenNec("2024");
    platform::TDataSet& returns = form.GetDataSet();
    AddReturn(form, "THIRD", "100.25");
    AddReturn(form, "VOIDED", "900.00");
    for (returns.First(); !returns.Eof(); returns.Next()) {
        const std::string name = platform::TrimStr(returns.FieldByName("Name1").AsString());
        returns.Edit();
        if (name == "FIRST") returns.FieldByName("Nonemployee").SetAsString("1000.50");
        returns.FieldByName("Summary").SetAsBoolean(name != "SECOND");
        returns.FieldByName("Void").SetAsBoolean(name == "VOIDED");
        returns.Post();
    }
    program_.AppFolder =
        std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
    platform::testing::TempDir jobs;
    program_.PdfFolder = jobs.Path().string();
    program_.PrefPdfOutputFolder = jobs.Path().string();
    ExpectPrinterSetup(platform::ui::PrinterSetupChoice{printer_->Printers().DefaultIndex(), 1, false});
    ExpectTaxFontNotice();
    ExpectPrintedFileNotice(dialogs_, {shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                                           platform::ui::FromQString(form.windowTitle()) + " 1096")});
    std::string message;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TGDIDlg*>(modal);
        if (dialog == nullptr) modal->close();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->Box(GdiBox::Summary).click();
        ASSERT_TRUE(dialog->InfoCopy().isEnabled());
        dialog->InfoCopy().click();
        dialog->PrintButton().click();
        message = platform::ui::FromQString(dialog->MessageLabel().text());
        dialog->CancelButton().click();
    });
    PressPrintForms(form);
    EXPECT_EQ(message, "Transmittal 1096 is complete and is now printing");
    const std::string pdf =
        shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                            platform::ui::FromQString(form.windowTitle()) + " 1096");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(pdf);
    EXPECT_NE(test_pdf::FindWord(words, "ACME"), nullptr);
    // Two returns marked and not void: box 3 and box 5.
    EXPECT_NE(test_pdf::FindWord(words, "2"), nullptr);
    EXPECT_NE(test_pdf::FindWord(words, "1100.75"), nullptr);
    EXPECT_EQ(test_pdf::FindWord(words, "2000.75"), nullptr);
    for (const test_pdf::Word& word : words) EXPECT_NE(word.Text.front(), '~') << word.Text;
    EXPECT_FALSE(form.Fields().TotalsForSummary);
}

// ---- A person during the run ----------------------------------------------------

class TaxChildPrintRunTest : public TaxChildPrintFormsTest {
protected:
    // The 1099-NEC window with FIRST, SECOND and THIRD, the build's form
    // images and a PDF folder of the test's own.
    TTaxChild& OpenThree() {
        TTaxChild& form = OpenNec("2024");
        AddReturn(form, "THIRD");
        form.GetDataSet().First();
        program_.AppFolder =
            std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
        program_.PdfFolder = pdfFolder_.Path().string();
        program_.PrefPdfOutputFolder = pdfFolder_.Path().string();
        ExpectPrinterSetup(platform::ui::PrinterSetupChoice{printer_->Printers().DefaultIndex(), 1, false});
        ExpectTaxFontNotice();
        return form;
    }

    // Copy C (the run's last copy) with "Mark as printed", Print pressed;
    // `person` is started as the run begins.
    void PrintCopyC(TTaxChild& form, RunWatch& person) {
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            dialog_ = dialog;
            dialog->Box(GdiBox::C).click();
            if (!dialog->MarkPrinted().isChecked()) dialog->MarkPrinted().click();
            ASSERT_TRUE(dialog->MarkPrintedChecked());
            person.Start();
            dialog->PrintButton().click();
            EXPECT_FALSE(dialog->Printing());
            dialog->CancelButton().click();
        });
        PressPrintForms(form);
        dialog_ = nullptr;
    }

    std::string CopyCFile(const TTaxChild& form) const {
        return shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                   platform::ui::FromQString(form.windowTitle()) + " (C)");
    }

    std::vector<bool> PrintedMarks(TTaxChild& form) const {
        std::vector<bool> marks;
        platform::TDataSet& returns = form.GetDataSet();
        for (returns.First(); !returns.Eof(); returns.Next())
            marks.push_back(returns.FieldByName("Printed").AsBoolean());
        return marks;
    }

    bool Printing() const { return dialog_ != nullptr && dialog_->Printing(); }
    // FIRST is on the copy's page: the run has come up to SECOND.
    bool FirstPrinted() const { return Printing() && dialog_->Meter().value() >= 1; }

    platform::testing::TempDir pdfFolder_;
    TGDIDlg* dialog_ = nullptr;
};

// While the copy prints, a click on the toolbar's Delete and on the
// window's close button reach nothing: the run ends whole, every return is
// printed and marked, and the window stays. (The print dialog is modal, so
// Qt holds a click through the window system; the click sent straight to
// the button is kept out by the run's input gate.)
TEST_F(TaxChildPrintRunTest, ClicksOnDeleteAndCloseDuringTheRunReachNothing) {
    TTaxChild& form = OpenThree();
    QPointer<QMdiSubWindow> sub = window_->FormWindow(kFormNEC);
    ASSERT_NE(sub, nullptr);
    QToolButton& deleteButton = Button("sbDeleteRecipient");
    ExpectPrintedFileNotice(dialogs_, {CopyCFile(form)});
    int clicks = 0;
    RunWatch person([this] { return Printing(); }, [&](int passes) {
        if (sub == nullptr) return false;
        if (passes == 0 || !FirstPrinted()) return true;
        qytest::PersonClick(deleteButton);
        qytest::PersonClickClose(*sub);
        // The same click sent straight to the button, past the window
        // system and the print dialog's modality.
        QTest::mouseClick(&deleteButton, Qt::LeftButton);
        ++clicks;
        return false;
    });
    PrintCopyC(form, person);
    EXPECT_EQ(clicks, 1) << "the run let no event through";
    dialogs_.Verify();
    ASSERT_NE(sub, nullptr) << "the window was closed during the run";
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(PrintedMarks(form), (std::vector<bool>{true, true, true}));
    const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(CopyCFile(form));
    for (const char* name : {"FIRST", "SECOND", "THIRD"}) EXPECT_NE(test_pdf::FindWord(words, name), nullptr) << name;
}

// While the copy prints, clicks on the print dialog's own controls but
// Cancel (the pause knob, the print order) reach nothing either: the pause
// between jobs stays what it was when Print was pressed. Only the dialog's
// Cancel takes the user's input during the run.
TEST_F(TaxChildPrintRunTest, ClicksOnTheDialogsOtherControlsDuringTheRunReachNothing) {
    TTaxChild& form = OpenThree();
    // Pages go out in batches, paused by the knob's seconds; the three
    // pages make one batch.
    program_.PrefNewJobPerPage = true;
    program_.PrefBatchSize = 10;
    ExpectPrintedFileNotice(dialogs_, {CopyCFile(form)});
    const bool ascending = program_.PrefAscending;
    const int delay = program_.PrefTimeDelay;
    bool clicked = false;
    RunWatch person([this] { return Printing(); }, [&](int passes) {
        if (passes == 0 || !FirstPrinted()) return true;
        QDial& dial = dialog_->Knob();
        EXPECT_TRUE(dial.isVisible() && dial.isEnabled());
        qytest::PersonClick(dial, QPoint(2, dial.height() / 2));
        qytest::PersonClick(dial, QPoint(dial.width() - 3, dial.height() / 2));
        qytest::PersonClick(dialog_->PrintOrderButton());
        clicked = true;
        return false;
    });
    PrintCopyC(form, person);
    EXPECT_TRUE(clicked);
    dialogs_.Verify();
    EXPECT_EQ(program_.PrefTimeDelay, delay) << "the knob was turned during the run";
    EXPECT_EQ(program_.PrefAscending, ascending);
    EXPECT_EQ(PrintedMarks(form), (std::vector<bool>{true, true, true}));
}

// The fault: Cancel (confirmed) in the middle of the copy ended the open
// job and kept its partial PDF under the final name, with the returns on
// its pages marked printed. Now the open job is dropped: no file is left
// in the folder (final or temporary) and no return is marked.
TEST_F(TaxChildPrintRunTest, CancelDuringTheRunLeavesNoPdfAndMarksNoReturn) {
    TTaxChild& form = OpenThree();
    bool cancelled = false;
    RunWatch person([this] { return Printing(); }, [&](int passes) {
        if (passes == 0 || !FirstPrinted()) return true;
        dialogs_.ExpectMessageBox("Operator interrupt acknowledged!\r\n\r\nOkay to abort?", "Confirm",
                                  DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        qytest::PersonClick(dialog_->CancelButton());
        cancelled = true;
        return false;
    });
    PrintCopyC(form, person);
    EXPECT_TRUE(cancelled);
    dialogs_.Verify();
    EXPECT_FALSE(std::filesystem::exists(CopyCFile(form)));
    EXPECT_TRUE(std::filesystem::is_empty(pdfFolder_.Path())) << "a file of the cancelled job was left";
    EXPECT_EQ(PrintedMarks(form), (std::vector<bool>{false, false, false}));
}

} // namespace
} // namespace formkit::testing
