// The GDI print dialog while a job loop runs behind its Print button: the
// copies and the Printed marks of a run, batches and their pauses on the
// manual clock, Cancel (asked first) and the refusal to close while
// printing, the PDF questions per copy and the 1099-LTC addressee, and what
// closing keeps (preferences, the PDF writer's settings, the nudge window).
#include "tests/formkit/gdi_print_dialog_fixture.h"

#include "platform/settings/settings_key.h"
#include "platform/settings/settings_store.h"
#include "shell/hint_text.h"
#include "shell/nudge_window.h"

#include <QDial>
#include <QGroupBox>
#include <QPoint>
#include <QProgressBar>
#include <QRadioButton>
#include <QRect>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using Names = std::vector<std::string>;

// One return of the fake return table.
struct FakeReturn {
    int32_t Counter = 0;
    bool Printed = false;
};

// A job loop as the form windows run it behind Print, over a few returns:
// copy by copy, a page per return, batches of `batchSize` pages with the
// pause between them, the Printed mark on the last copy only.
class FakeJobLoop {
public:
    FakeJobLoop(TGDIDlg& dialog, std::vector<FakeReturn>& returns, const datamodel::ProgramValues& program)
        : dialog_(dialog), returns_(returns), program_(program) {}

    // What the loop printed: copy label + ":" + counter, in order.
    Names printed;
    // The copies during which a return was marked.
    Names markedDuring;
    // Whether the run ended cancelled.
    bool cancelled = false;
    // Runs at each return before it prints (tests press buttons there).
    std::function<void(const FakeReturn&)> atReturn;

    void Run() {
        int32_t copiesLeft = dialog_.CountCheckedCopies();
        dialog_.SetPrinting(true);
        int32_t pagesInBatch = 0;
        while (copiesLeft > 0) {
            dialog_.PrepareNextCopy();
            if (!dialog_.Cancelled()) dialog_.SetStatusText("Printing copy " + dialog_.CopyLabel());
            dialog_.SetMeterTotal(static_cast<int32_t>(returns_.size()));
            int32_t printedInCopy = 0;
            for (FakeReturn& record : returns_) {
                QCoreApplication::processEvents();
                if (dialog_.Cancelled()) break;
                dialog_.StepMeter();
                if (!dialog_.IsRecordSelected(record.Counter)) continue;
                if (atReturn) atReturn(record);
                if (program_.PrefNewJobPerPage && !dialog_.PdfPerCopy() && pagesInBatch == program_.PrefBatchSize) {
                    dialog_.WaitBetweenJobs();
                    pagesInBatch = 0;
                    if (dialog_.Cancelled()) break;
                }
                ++pagesInBatch;
                ++printedInCopy;
                printed.push_back(dialog_.CopyLabel() + ":" + std::to_string(record.Counter));
                if (dialog_.MarkPrintedChecked() && copiesLeft == 1) {
                    record.Printed = true;
                    markedDuring.push_back(dialog_.CopyLabel());
                }
            }
            if (dialog_.Cancelled()) break;
            dialog_.UncheckPrintedCopy();
            copiesLeft = printedInCopy > 0 ? dialog_.CountCheckedCopies() : 0;
        }
        cancelled = dialog_.Cancelled();
        dialog_.SetPrinting(false);
    }

private:
    TGDIDlg& dialog_;
    std::vector<FakeReturn>& returns_;
    const datamodel::ProgramValues& program_;
};

class GdiPrintRunTest : public GdiPrintDialogTest {
protected:
    // Shows the dialog for `form` and binds the fake job loop to Print.
    FakeJobLoop& Bind(std::string_view form, std::string_view printer = kLaserPrinter) {
        Show(form, printer);
        loop_ = std::make_unique<FakeJobLoop>(*dialog_, returns_, program_);
        dialog_->SetPrintHandler([this] {
            EXPECT_TRUE(dialog_->PrintButton().isEnabled());
            loop_->Run();
        });
        return *loop_;
    }

    std::vector<FakeReturn> returns_{{1}, {2}, {3}, {4}, {5}};
    std::unique_ptr<FakeJobLoop> loop_;
};

TEST_F(GdiPrintRunTest, ReturnsAreMarkedPrintedOnlyDuringTheLastCopy) {
    FakeJobLoop& loop = Bind("1099-NEC");
    ClickBoxes({GdiBox::B, GdiBox::C, GdiBox::One});
    Click(dialog_->MarkPrinted());
    ASSERT_TRUE(dialog_->MarkPrintedChecked());
    Click(dialog_->PrintButton());
    EXPECT_EQ(loop.printed.size(), 15U);
    EXPECT_EQ(loop.printed.front(), "B:1");
    EXPECT_EQ(loop.printed.back(), "1:5");
    EXPECT_EQ(loop.markedDuring, Names(5, "1"));
    for (const FakeReturn& record : returns_) EXPECT_TRUE(record.Printed) << record.Counter;
    // The run leaves the dialog idle with nothing checked.
    EXPECT_EQ(CheckedBoxes(), Names{});
    EXPECT_FALSE(dialog_->PrintButton().isEnabled());
    EXPECT_FALSE(dialog_->Printing());
    EXPECT_TRUE(dialog_->FormsGroup().isEnabled());
    EXPECT_EQ(dialog_->CancelButton().text(), QStringLiteral("Close"));
    EXPECT_EQ(Message(), "Printing copy 1");
    EXPECT_EQ(dialog_->Meter().text(), QStringLiteral(""));
    // Three copies, a second's pause before each.
    EXPECT_EQ(services_.clock.ElapsedMilliseconds(), 3000U);
}

TEST_F(GdiPrintRunTest, ASingleRecordRunPrintsAndMarksThatReturnAlone) {
    FakeJobLoop& loop = Bind("1099-NEC");
    dialog_->SetSingleRecord(4);
    ClickBoxes({GdiBox::B, GdiBox::Two});
    Click(dialog_->MarkPrinted());
    Click(dialog_->PrintButton());
    EXPECT_EQ(loop.printed, (Names{"B:4", "2:4"}));
    for (const FakeReturn& record : returns_) EXPECT_EQ(record.Printed, record.Counter == 4) << record.Counter;
}

TEST_F(GdiPrintRunTest, WhileTheLoopRunsTheDialogIsBusyAndRefusesToClose) {
    FakeJobLoop& loop = Bind("1099-NEC");
    ClickBoxes({GdiBox::C});
    bool looked = false;
    loop.atReturn = [&](const FakeReturn& record) {
        if (record.Counter != 2) return;
        looked = true;
        EXPECT_TRUE(dialog_->Printing());
        EXPECT_FALSE(dialog_->FormsGroup().isEnabled());
        EXPECT_FALSE(dialog_->PrintButton().isEnabled());
        EXPECT_EQ(dialog_->CancelButton().text(), QStringLiteral("Cancel"));
        EXPECT_EQ(dialog_->Meter().text(), QStringLiteral("2"));
        EXPECT_FALSE(dialog_->close());
        EXPECT_TRUE(dialog_->isVisible());
        // Print order is not changed in the middle of a run.
        Click(dialog_->PrintOrderButton());
        EXPECT_TRUE(program_.PrefAscending);
    };
    Click(dialog_->PrintButton());
    EXPECT_TRUE(looked);
    EXPECT_EQ(loop.printed.size(), 5U);
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(GdiPrintRunTest, CancelAsksFirstAndYesAbortsTheRun) {
    struct Case {
        const char* name;
        platform::ui::DialogResult answer;
        size_t printed;
        bool cancelled;
    };
    for (const Case& c : std::vector<Case>{{"no goes on", platform::ui::DialogResult::No, 10, false},
                                           {"yes aborts", platform::ui::DialogResult::Yes, 2, true}}) {
        SCOPED_TRACE(c.name);
        FakeJobLoop& loop = Bind("1099-NEC");
        ClickBoxes({GdiBox::B, GdiBox::C});
        loop.atReturn = [&](const FakeReturn& record) {
            if (record.Counter == 2) {
                ExpectAbortQuestion(c.answer);
                Click(dialog_->CancelButton());
            }
        };
        Click(dialog_->PrintButton());
        EXPECT_EQ(loop.printed.size(), c.printed);
        EXPECT_EQ(Message(), c.cancelled ? "Job aborted" : "Printing copy C");
        EXPECT_TRUE(dialog_->isVisible()) << "Cancel during a run does not close";
        EXPECT_EQ(loop.cancelled, c.cancelled);
        EXPECT_FALSE(dialog_->Cancelled()) << "SetPrinting(false) clears it";
        if (c.cancelled) {
            EXPECT_EQ(CheckedBoxes(), (Names{"B", "C"})) << "what was not printed stays checked";
        }
    }
}

TEST_F(GdiPrintRunTest, BatchesPauseForTheKnobsSeconds) {
    struct Case {
        int knob;
        uint32_t pause;
    };
    program_.PrefNewJobPerPage = true;
    program_.PrefBatchSize = 2;
    for (const Case& c : std::vector<Case>{{10, 10}, {25, 25}, {60, 60}, {1, 1}, {0, 10}, {61, 10}, {-3, 10}}) {
        SCOPED_TRACE(c.knob);
        program_.PrefTimeDelay = c.knob;
        FakeJobLoop& loop = Bind("1099-NEC");
        EXPECT_EQ(dialog_->KnobPosition(), c.knob);
        EXPECT_EQ(dialog_->TimeDelay(), static_cast<int>(c.pause));
        Click(dialog_->Box(GdiBox::B));
        const uint64_t start = services_.clock.ElapsedMilliseconds();
        Click(dialog_->PrintButton());
        EXPECT_EQ(loop.printed.size(), 5U);
        // Five pages in batches of two: two pauses, after the copy's own.
        EXPECT_EQ(services_.clock.ElapsedMilliseconds() - start, 1000U + 2U * c.pause * 1000U);
        EXPECT_FALSE(dialog_->CountdownRunning());
        EXPECT_FALSE(dialog_->TimeOutLabel().isVisible());
        EXPECT_FALSE(dialog_->AnimationImage().isVisible());
    }
}

TEST_F(GdiPrintRunTest, TheCountdownShowsItsSecondsAndFrames) {
    program_.PrefTimeDelay = 3;
    Show("1099-NEC");
    dialog_->StartCountdown();
    EXPECT_EQ(dialog_->Countdown(), 3);
    EXPECT_TRUE(dialog_->TimeOutLabel().isVisible());
    EXPECT_TRUE(dialog_->AnimationImage().isVisible());
    PointAt(dialog_->AnimationImage());
    EXPECT_EQ(shell::Hint(dialog_->AnimationImage()),
              "Printing each page as a new job.~Next job will begin in the number of seconds shown below.");
    dialog_->CountdownTick();
    EXPECT_EQ(dialog_->TimeOutLabel().text(), QStringLiteral("2 Sec"));
    EXPECT_EQ(dialog_->AnimationFrame(), 1);
    dialog_->CountdownTick();
    EXPECT_EQ(dialog_->TimeOutLabel().text(), QStringLiteral("1 Sec"));
    dialog_->CountdownTick();
    EXPECT_FALSE(dialog_->CountdownRunning());
    EXPECT_FALSE(dialog_->TimeOutLabel().isVisible());
    EXPECT_EQ(shell::Hint(dialog_->AnimationImage()), "");
}

TEST_F(GdiPrintRunTest, CancelDuringThePauseEndsItAtOnce) {
    program_.PrefNewJobPerPage = true;
    program_.PrefBatchSize = 1;
    program_.PrefTimeDelay = 60;
    FakeJobLoop& loop = Bind("1099-NEC");
    Click(dialog_->Box(GdiBox::C));
    loop.atReturn = [&](const FakeReturn& record) {
        if (record.Counter != 2) return;
        // The click arrives while the loop waits between jobs.
        ExpectAbortQuestion(platform::ui::DialogResult::Yes);
        QTimer::singleShot(0, dialog_.get(), [this] { Click(dialog_->CancelButton()); });
    };
    Click(dialog_->PrintButton());
    EXPECT_EQ(loop.printed, (Names{"C:1"}));
    EXPECT_LT(services_.clock.ElapsedMilliseconds(), 1000U + 60000U);
    EXPECT_EQ(Message(), "Job aborted");
    EXPECT_FALSE(dialog_->CountdownRunning());
}

TEST_F(GdiPrintRunTest, TurningTheKnobChangesThePauseAndIsKeptAtClose) {
    program_.PrefNewJobPerPage = true;
    Show("1099-NEC");
    EXPECT_EQ(shell::Hint(dialog_->Knob()), std::string(TGDIDlg::kKnobHint));
    dialog_->Knob().setFocus();
    QTest::keyClick(&dialog_->Knob(), Qt::Key_PageUp);
    EXPECT_GT(dialog_->TimeDelay(), 10);
    const int delay = dialog_->TimeDelay();
    EXPECT_EQ(dialog_->TimeDelayLabel().text(), QString::number(delay));
    EXPECT_EQ(shell::Hint(dialog_->Knob()), "") << "turning puts the hint away";
    Click(dialog_->CancelButton());
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(program_.PrefTimeDelay, delay);
    EXPECT_EQ(main_.SavedSections(), Names{"Desktop"});
}

// ---- PDF copies.

TEST_F(GdiPrintRunTest, ACopyWrittenPerRecipientAsksTheOptionsAndTheFolder) {
    Show("1099-NEC", platform::print::kPdfPrinterName);
    EXPECT_TRUE(dialog_->IsPdfPrinter());
    ClickBoxes({GdiBox::B, GdiBox::BInstructions});
    AnswerPdfOptions([](shell::TfmPDFOptions& options) {
        options.Choice(shell::PdfNaming::TIN).click();
        options.OkButton().click();
    });
    const std::string proposed = pdfRoot_.File("0001_1099-NEC");
    services_.dialogs.ExpectFolder("Select the Folder for PDF Files", proposed, "/pdf/chosen");
    dialog_->PrepareNextCopy();
    EXPECT_EQ(modalAnswers_, 1);
    EXPECT_FALSE(dialog_->Cancelled());
    EXPECT_TRUE(dialog_->PdfPerCopy());
    EXPECT_EQ(dialog_->PdfNameField(), "TIN");
    EXPECT_TRUE(dialog_->PdfCombine());
    EXPECT_FALSE(dialog_->PdfEncrypted());
    EXPECT_EQ(dialog_->OverlayList(), (Names{"NECB", "NECI"}));
    EXPECT_TRUE(std::filesystem::is_directory(proposed)) << "the proposed folder is made";
    EXPECT_EQ(selectedPdfFolder_, "/pdf/chosen");
    EXPECT_EQ(explored_, Names{"/pdf/chosen"});
    dialog_->UncheckPrintedCopy();
    EXPECT_FALSE(dialog_->PdfPerCopy());
}

TEST_F(GdiPrintRunTest, CopiesThatCannotBeSplitAskNothing) {
    struct Case {
        const char* name;
        std::string_view form;
        std::string_view printer;
        std::vector<GdiBox> clicks;
    };
    const std::vector<Case> cases = {
        {"B without its instructions", "1099-NEC", platform::print::kPdfPrinterName, {GdiBox::B}},
        {"1099-R copy B", "1099-R", platform::print::kPdfPrinterName, {GdiBox::B, GdiBox::BInstructions}},
        {"tagged copy on a printer", "1099-NEC", kLaserPrinter, {GdiBox::B, GdiBox::BInstructions}},
        {"pressure seal", "1099-NEC", platform::print::kPdfPrinterName, {GdiBox::PressureSeal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.form, c.printer);
        for (GdiBox box : c.clicks) Click(dialog_->Box(box));
        EXPECT_EQ(dialog_->CountCheckedCopies(), 1);
        dialog_->PrepareNextCopy();
        EXPECT_FALSE(dialog_->PdfPerCopy());
        EXPECT_FALSE(dialog_->Cancelled());
        EXPECT_EQ(dialog_->PdfNameField(), "");
    }
}

TEST_F(GdiPrintRunTest, DecliningAPdfQuestionCancelsTheJob) {
    struct Case {
        const char* name;
        bool optionsOk;
    };
    for (const Case& c : std::vector<Case>{{"options cancelled", false}, {"folder cancelled", true}}) {
        SCOPED_TRACE(c.name);
        explored_.clear();
        Show("1099-R", platform::print::kPdfPrinterName);
        Click(dialog_->Box(GdiBox::FourUp)); // the 1099-R's tagged copy
        AnswerPdfOptions([&c](shell::TfmPDFOptions& options) {
            if (!c.optionsOk) {
                options.CancelButton().click();
                return;
            }
            options.Choice(shell::PdfNaming::TIN).click();
            options.OkButton().click();
        });
        if (c.optionsOk)
            services_.dialogs.ExpectFolder("Select the Folder for PDF Files", pdfRoot_.File("0001_1099-R"),
                                           std::nullopt);
        const int answered = modalAnswers_;
        dialog_->PrepareNextCopy();
        EXPECT_EQ(modalAnswers_, answered + 1);
        EXPECT_EQ(dialog_->CopyLabel(), "4UP");
        EXPECT_TRUE(dialog_->Cancelled());
        EXPECT_EQ(Message(), "Job canceled");
        EXPECT_EQ(selectedPdfFolder_, program_.PrefPdfOutputFolder);
        EXPECT_EQ(explored_, Names{program_.PrefPdfOutputFolder});
    }
}

TEST_F(GdiPrintRunTest, TheEntireFileToOnePdfAsksNoFolder) {
    Show("W-2C", platform::print::kPdfPrinterName);
    Click(dialog_->Box(GdiBox::C)); // the W-2C's tagged copy
    AnswerPdfOptions([](shell::TfmPDFOptions& options) {
        options.Choice(shell::PdfNaming::TIN).click();
        options.SingleFile().click();
        options.OkButton().click();
    });
    dialog_->PrepareNextCopy();
    EXPECT_EQ(modalAnswers_, 1);
    EXPECT_EQ(dialog_->CopyLabel(), "C");
    EXPECT_FALSE(dialog_->Cancelled());
    EXPECT_FALSE(dialog_->PdfPerCopy());
    EXPECT_EQ(selectedPdfFolder_, "");
}

TEST_F(GdiPrintRunTest, PointingAtACopyTellsWhetherItSplitsIntoPdfs) {
    Show("1099-NEC", platform::print::kPdfPrinterName);
    PointAt(dialog_->Box(GdiBox::B));
    EXPECT_EQ(Message(), "");
    EXPECT_FALSE(dialog_->RedArrow().isVisible());
    ClickBoxes({GdiBox::B, GdiBox::BInstructions});
    PointAt(dialog_->Box(GdiBox::B));
    EXPECT_EQ(Message(), "Copies can be written to distinct PDFs");
    EXPECT_TRUE(dialog_->RedArrow().isVisible());
    PointAt(dialog_->Box(GdiBox::C));
    EXPECT_EQ(Message(), "");
    PointAt(dialog_->Box(GdiBox::B));
    PointAt(dialog_->PrintButton());
    EXPECT_EQ(Message(), "");
    EXPECT_FALSE(dialog_->RedArrow().isVisible());

    Show("1099-NEC");
    ClickBoxes({GdiBox::B, GdiBox::BInstructions});
    PointAt(dialog_->Box(GdiBox::B));
    EXPECT_EQ(Message(), "") << "not on a printer";
}

TEST_F(GdiPrintRunTest, The1095OffersItsPdfCopyOnlyOnThePdfPrinter) {
    Show("1095-C");
    EXPECT_EQ(Caption(GdiBox::D), "N/A");
    EXPECT_FALSE(dialog_->Box(GdiBox::D).isEnabled());
    Show("1095-C", platform::print::kPdfPrinterName);
    EXPECT_EQ(Caption(GdiBox::D), "Save to PDF");
    Click(dialog_->Box(GdiBox::D));
    AnswerPdfOptions([](shell::TfmPDFOptions& options) {
        options.Choice(shell::PdfNaming::TIN).click();
        options.OkButton().click();
    });
    services_.dialogs.ExpectFolder("Select the Folder for PDF Files", pdfRoot_.File("0001_1095-C"), "/pdf/aca");
    dialog_->PrepareNextCopy();
    EXPECT_EQ(dialog_->CopyLabel(), "to PDF");
    EXPECT_EQ(dialog_->OverlayList().size(), 4U);
    EXPECT_TRUE(dialog_->PdfPerCopy());
}

// ---- The 1099-LTC mailer.

TEST_F(GdiPrintRunTest, The1099LtcMailerIsAddressedAsAsked) {
    struct Case {
        int item;
        Names overlays;
        bool cancelled;
    };
    for (const Case& c : std::vector<Case>{
             {shell::TfmLTCOption::kPolicyholder, {"LTCBI", "LTCB", "LTRPSEAL"}, false},
             {shell::TfmLTCOption::kInsured, {"LTCCI", "LTCC", "LTRPSEALI"}, false},
             {shell::TfmLTCOption::kNoItem, {"LTCBI", "LTCB", "LTRPSEAL"}, true},
         }) {
        SCOPED_TRACE(c.item);
        Show("1099-LTC");
        Click(dialog_->Box(GdiBox::PressureSeal));
        AnswerAddressee(c.item);
        const int answered = modalAnswers_;
        dialog_->PrepareNextCopy();
        EXPECT_EQ(modalAnswers_, answered + 1);
        EXPECT_EQ(dialog_->CopyLabel(), "Pressure Seal");
        EXPECT_TRUE(dialog_->PressureSeal());
        EXPECT_EQ(dialog_->OverlayList(), c.overlays);
        EXPECT_EQ(dialog_->Cancelled(), c.cancelled);
        EXPECT_EQ(Message(), c.cancelled ? "Job canceled" : "");
    }
}

// ---- Showing and closing.

TEST_F(GdiPrintRunTest, ShowingPreparesTheDialogAndOpensTheNudgeWindow) {
    program_.PrefAdjustClipping = false;
    Make("1099-NEC");
    EXPECT_EQ(main_.Calls().front(), "StopMessageTimer");
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    EXPECT_EQ(indiciaLoads_, 1);
    EXPECT_TRUE(dialog_->IsFedCopyA());
    EXPECT_FALSE(dialog_->Box(GdiBox::A).isChecked());
    EXPECT_EQ(dialog_->ClippingLabel().text(), QStringLiteral("( CLIPPING )"));
    EXPECT_EQ(shell::Hint(dialog_->ClippingLabel()),
              "Clipped data will be lost.~See \"Printer Preferences\" on the \"Preferences\" menu.|");
    EXPECT_EQ(shell::Hint(dialog_->NewJobPerPageLabel()),
              "All pages (per form) will be spooled as a single job.~See \"Printer Preferences\" on the "
              "\"Preferences\" menu.|");
    EXPECT_FALSE(dialog_->VRegLabel().isVisible());
    EXPECT_EQ(shell::Hint(dialog_->PrinterLabel()), "Office Laser|");

    shell::TfmOffset* nudge = dialog_->NudgeWindow();
    ASSERT_NE(nudge, nullptr);
    EXPECT_TRUE(nudge->isVisible());
    EXPECT_EQ(nudge->FormName(), "1099-NEC");
    // It opens over its owner, on the client information (which it only
    // shows), not at a corner of the screen nor over the copies.
    const auto* client = dialog_->findChild<QGroupBox*>(QStringLiteral("gbClient"));
    const auto* forms = dialog_->findChild<QGroupBox*>(QStringLiteral("gbForms"));
    ASSERT_NE(client, nullptr);
    ASSERT_NE(forms, nullptr);
    const QRect clientArea(client->mapToGlobal(QPoint(0, 0)), client->size());
    const QRect formsArea(forms->mapToGlobal(QPoint(0, 0)), forms->size());
    EXPECT_TRUE(dialog_->frameGeometry().contains(nudge->frameGeometry().center()));
    EXPECT_TRUE(clientArea.contains(nudge->frameGeometry().center()));
    EXPECT_FALSE(formsArea.intersects(nudge->frameGeometry())) << "the copies stay in sight";
    // The button puts it at the left, below the dialog, and back again.
    Click(dialog_->NudgeButton());
    EXPECT_EQ(nudge->frameGeometry().left(), TGDIDlg::kNudgeLeft);
    Click(dialog_->NudgeButton());
    EXPECT_EQ(nudge->frameGeometry().left(), dialog_->frameGeometry().left() + dialog_->frameGeometry().width() / 2);
    Click(dialog_->NudgeButton());
    EXPECT_EQ(nudge->frameGeometry().left(), TGDIDlg::kNudgeLeft);
}

TEST_F(GdiPrintRunTest, ShownModallyItRunsUntilClosed) {
    Make("1099-NEC");
    bool answered = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        answered = true;
        EXPECT_EQ(modal, dialog_.get());
        Click(dialog_->Box(GdiBox::B));
        Click(dialog_->CancelButton());
    });
    EXPECT_EQ(dialog_->exec(), QDialog::Rejected);
    EXPECT_TRUE(answered);
    EXPECT_EQ(CheckedBoxes(), Names{"B"}) << "the window reads the dialog after it closed";
}

// The form images draw the tax-form boxes and the barcode themselves: only
// the text fonts they print with are needed, and a warning names those that
// are missing and the packages that bring them; with every one installed
// the dialog opens without a word (the other tests).
TEST_F(GdiPrintRunTest, MissingPrintFontsAreNamedWithTheirPackagesAndTheDialogOpensAllTheSame) {
    struct Case {
        std::vector<platform::print::PrintFontFamily> missing;
        std::string text;
    };
    const Case cases[] = {
        {{{"OCRA", "fonts-ocr-a"}},
         "The fonts the forms are printed with are not installed: OCRA.\r\n\r\nInstall the Debian package "
         "fonts-ocr-a to print forms as they should look."},
        {{{"Liberation Sans", "fonts-liberation"}, {"Liberation Mono", "fonts-liberation"}, {"OCRA", "fonts-ocr-a"}},
         "The fonts the forms are printed with are not installed: Liberation Sans, Liberation Mono, OCRA.\r\n\r\n"
         "Install the Debian packages fonts-liberation and fonts-ocr-a to print forms as they should look."},
    };
    for (const Case& c : cases) {
        missingFonts_ = c.missing;
        services_.dialogs.ExpectMessageBox(c.text, "Warning", platform::ui::DialogButtons::Ok,
                                           platform::ui::DialogIcon::Warning, platform::ui::DialogResult::Ok);
        Show("1099-NEC");
        EXPECT_TRUE(dialog_->isVisible());
        Click(dialog_->CancelButton());
        services_.dialogs.Verify();
    }
}

TEST_F(GdiPrintRunTest, ClosingKeepsTheChangedPreferencesAndResetsThePdfWriter) {
    program_.PrefTruncateSSN = false;
    program_.PrefSSAApproved = true;
    Show("W-2");
    Click(dialog_->SuppressTin());
    Click(dialog_->SsaApproved());
    QPointer<shell::TfmOffset> nudge = dialog_->NudgeWindow();
    Click(dialog_->CancelButton());
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(program_.PrefTruncateSSN);
    EXPECT_FALSE(program_.PrefSSAApproved);
    EXPECT_EQ(main_.SavedSections(), (Names{"Desktop", "Desktop"}));
    const platform::settings::SettingsKey* writer = services_.store->OpenKey("Software\\RODURID");
    ASSERT_NE(writer, nullptr);
    ASSERT_NE(writer->FindValue("BypassSaveAs"), nullptr);
    EXPECT_EQ(writer->FindValue("BypassSaveAs")->Text, "0");
    QCoreApplication::processEvents();
    EXPECT_TRUE(nudge.isNull() || !nudge->isVisible());
    const Names& calls = main_.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ClearStatusMessage"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowTrayMessage(|)"), calls.end());
    dialog_.reset();
    EXPECT_EQ(main_.Calls().back(), "StartMessageTimer");
}

TEST_F(GdiPrintRunTest, ClosingWithNothingChangedSavesNothing) {
    Show("1099-MISC");
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(main_.SavedSections(), Names{});
}

TEST_F(GdiPrintRunTest, ThePrintOrderIsToggledAndSaved) {
    Show("1099-NEC");
    EXPECT_EQ(shell::Hint(dialog_->PrintOrderButton()), "Ascending|");
    Click(dialog_->PrintOrderButton());
    EXPECT_FALSE(program_.PrefAscending);
    EXPECT_EQ(shell::Hint(dialog_->PrintOrderButton()), "Descending|");
    EXPECT_EQ(main_.SavedSections(), Names{"Desktop"});
    Show("W-2C");
    EXPECT_FALSE(dialog_->PrintOrderButton().isVisible());
}

TEST_F(GdiPrintRunTest, HelpShowsThePdfTopicOnThePdfPrinter) {
    Show("1099-NEC");
    Click(dialog_->HelpButton());
    Show("1099-NEC", platform::print::kPdfPrinterName);
    Click(dialog_->HelpButton());
    EXPECT_EQ(services_.help.Requests(), (Names{"Context(/opt/quillory/help/QLTFP24.CHM|814)",
                                                "Context(/opt/quillory/help/QLTFP24.CHM|2860)"}));
}

} // namespace
} // namespace formkit::testing
