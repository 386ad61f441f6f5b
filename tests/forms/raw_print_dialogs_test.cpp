// The two print dialogs of raw printing, driven with the mouse as a person
// does: the dot-matrix dialog (Forms against Summary, the captions and tax
// year text per form, the general information line, printing and
// cancelling, alignment) and the PCL dialog (copy captions and overlay
// files per form, the exclusions between copies, the copies handed to the
// job loop one by one, PREPRINTED, INSTRUCTIONS, "AUTO OFF", truncation),
// with pictures of both.
#include "datamodel/form_registry.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "formkit/printing/dot_matrix_print_dialog.h"
#include "formkit/description/form_catalog.h"
#include "formkit/printing/laser_print_dialog.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {

// The test executable's catalog of forms (fixture_form_catalog.cpp).
const FormCatalog& FixtureFormCatalog() noexcept;

namespace {

using Names = std::vector<std::string>;

// The text comes back with its mnemonic marks, so expected captions are written with the
// ampersand, as in "&Form W-2".
std::string Text(const QAbstractButton& button) { return platform::ui::FromQString(button.text()); }
std::string Text(const QLabel& label) { return platform::ui::FromQString(label.text()); }

// Both dialogs are shown without a modal loop and live in the fixture, so a test can click, read
// the state and click again while they are open. The Show helpers set a dialog up in the order of
// a form window, and a print handler set by the test plays the part of the job.
class RawPrintDialogsTest : public ::testing::Test {
protected:
    static constexpr std::string_view kDotPrinter = "Continuous Forms";
    static constexpr std::string_view kLaserPrinter = "Office PCL";

    // The folder is fixed because the overlay paths expected by Overlay() start with it. A change
    // here has to be made there too.
    RawPrintDialogsTest() { program_.AppFolder = "/opt/quillory"; }

    // The dialogs go down before the check, so a message box raised while one is destroyed is
    // still seen by Verify. It fails the test when an expected box did not appear.
    ~RawPrintDialogsTest() override {
        dot_.reset();
        laser_.reset();
        services_.dialogs.Verify();
    }

    // The dialogs work on the fixture's own objects: the truncation test reads the changed
    // preference back from program_ and the saved settings from main_ after the dialog has closed.
    RawPrintServices Services() {
        return RawPrintServices{
            .Dialogs = services_.dialogs,
            .Help = services_.help,
            .Settings = *services_.store,
            .MainWindow = main_,
            .Program = program_,
            .HelpSource = GdiHelpSource{"/opt/quillory/help/QLTFP24.CHM", "~/opt/quillory~", true},
        };
    }

    static GdiClientInfo Client() {
        return GdiClientInfo{"0001 ", "Harbor Point Bookkeeping", "Ana Ruiz", "555-0100", "2024", {}};
    }

    // Just the name differs between the two dialogs, so a test can tell which printer is shown;
    // server, port and location are the same for both.
    static datamodel::TPrinterInfo Printer(std::string_view name) {
        datamodel::TPrinterInfo info;
        info.PrinterName = std::string(name);
        info.ServerName = "LOCAL";
        info.PortName = "LPT1:";
        info.Location = "Back office";
        return info;
    }

    // The dot-matrix choices the W-2 and W-2c descriptions make; the other
    // forms are summed up on the 1096.
    static DotMatrixChoices DotChoicesOf(std::string_view form) {
        if (form == "W-2") return {.summaryCaption = "&Summary W-3", .w2ColumnOffset = true};
        // The W-2c needs a form caption of its own because its name is spelled "W-2C" while the
        // box reads "W-2c"; the others get theirs from the form name. With preprintedTaxYear off,
        // its tax year text stays empty whatever the settings hold.
        if (form == "W-2C")
            return {.formCaption = "&Form W-2c", .summaryCaption = "&Summary W-3c", .preprintedTaxYear = false};
        return {.summaryCaption = "&Summary 1096"};
    }

    // The dot-matrix dialog as a form window sets it up, shown (not
    // modally: the test goes on while it is open).
    TDotMatrixDlg& ShowDot(std::string_view form, bool canMarkPrinted = true, int32_t singleRecord = 0) {
        // The previous dialog is destroyed before the next is built, so a reference returned by an
        // earlier call is dead after this one. Tests that show several forms in turn go through
        // dot_ again each time.
        dot_.reset();
        dot_ = std::make_unique<TDotMatrixDlg>(Services(), Client());
        dot_->SetPrinterInfo(Printer(kDotPrinter));
        dot_->SetSingleRecord(singleRecord);
        const DotMatrixChoices choices = DotChoicesOf(form);
        dot_->SetupForForm(form, choices);
        dot_->SetCanMarkPrinted(canMarkPrinted);
        if (choices.w2ColumnOffset) {
            // The two pieces are appended to one line, so a width of 1 and an offset of 3 give
            // "1-Wide, Column offset = 3". The preferences are read here, so a test sets them
            // before calling ShowDot.
            dot_->AddGeneralInfo(std::to_string(program_.PrefW2Width) + "-Wide, ");
            dot_->AddGeneralInfo("Column offset = " + std::to_string(program_.PrefW2Offset));
        }
        dot_->show();
        // Click passes over a button that is not visible, and several tests check visibility, so
        // the window has to be on the screen before the helper returns.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dot_.get()));
        return *dot_;
    }

    // The PCL dialog as the W-2 window sets it up, shown.
    TLaserDlg& ShowLaser(std::string_view form, bool autoRelease = true, bool canMarkPrinted = true) {
        laser_.reset();
        laser_ = std::make_unique<TLaserDlg>(Services(), Client());
        laser_->SetPrinterInfo(Printer(kLaserPrinter));
        // Zero means no single record, so every record counts as selected until a test sets
        // another number.
        laser_->SetSingleRecord(0);
        // A form the fixture catalog does not know is handed over with null copies instead of
        // reading through a null description.
        const FormDescription* description = FixtureFormCatalog().ByType(datamodel::FindFormTypeByName(form));
        laser_->SetupForForm(form, description != nullptr ? description->printing.laserCopies : nullptr);
        laser_->SetCanMarkPrinted(canMarkPrinted);
        laser_->SetAutoRelease(autoRelease);
        laser_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(laser_.get()));
        return *laser_;
    }

    // A click of the mouse on `button` (a disabled or hidden one ignores
    // it, as on the screen).
    static void Click(QAbstractButton& button) {
        if (!button.isVisible()) return;
        // A check box can be wider than its indicator and caption, and a click in the empty part
        // does not toggle it. Half the height in from the left edge lands on the indicator: a box
        // 200 wide and 17 high is clicked at (8, 8). Other buttons take a click in their middle.
        const QPoint where = qobject_cast<QCheckBox*>(&button) != nullptr
                                 ? QPoint(button.height() / 2, button.height() / 2)
                                 : button.rect().center();
        QTest::mouseClick(&button, Qt::LeftButton, {}, where);
        // Events queued by the click are handled before the helper returns, so the caller can
        // check the new state at once.
        QCoreApplication::processEvents();
    }

    // The order of the list matters: where two boxes exclude each other, the later click wins.
    void ClickLaser(const std::vector<LaserBox>& boxes) {
        for (LaserBox box : boxes) Click(laser_->Box(box));
    }

    std::string LaserCaption(LaserBox box) const { return Text(laser_->Box(box)); }

    // Names come back in the order of the boxes, not of the clicks, so clicking Two, B and D and
    // then asking gives "B", "D", "2". Expected lists have to be written in that order.
    Names LaserChecked() const { return LaserNames([](const QCheckBox& box) { return box.isChecked(); }); }
    Names LaserEnabled() const { return LaserNames([](const QCheckBox& box) { return box.isEnabled(); }); }

    Names LaserNames(const std::function<bool(const QCheckBox&)>& take) const {
        // The position in this array is the numeric value of the LaserBox, "BI" being the
        // INSTRUCTIONS box. A new or moved box needs the same change here, or the names shift and
        // the expectations compare the wrong boxes.
        static constexpr const char* kNames[] = {"A", "B", "BI", "C", "D", "1", "2", "4UP", "S"};
        Names names;
        for (size_t i = 0; i < kLaserBoxCount; ++i)
            if (take(laser_->Box(static_cast<LaserBox>(i)))) names.emplace_back(kNames[i]);
        return names;
    }

    // The overlay file's full path.
    static std::string Overlay(std::string_view file) {
        return "/opt/quillory/FORMS/" + std::string(quillory::kTaxYear) + "/" + std::string(file);
    }

    // The question is scripted before the click that raises it, and the answer given here is what
    // the dialog receives. One call covers one question, so a test that aborts in both dialogs
    // calls it twice.
    void ExpectAbortQuestion(platform::ui::DialogResult answer) {
        services_.dialogs.ExpectMessageBox("Operator interrupt acknowledged!\r\n\r\nOkay to abort?", "Confirm",
                                           platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                                           answer);
    }

    // The dialogs are declared after the services, the main window and the program values they
    // use. Members are destroyed in reverse order, so the dialogs go first even without the resets
    // in the destructor.
    shell::testing::TestServices services_;
    datamodel::RecordingMainWindow main_;
    datamodel::ProgramValues program_;
    std::unique_ptr<TDotMatrixDlg> dot_;
    std::unique_ptr<TLaserDlg> laser_;
};

// ---- The dot-matrix dialog.

TEST_F(RawPrintDialogsTest, DotMatrixFormsAndSummaryExcludeEachOther) {
    struct Case {
        const char* name;
        std::vector<int> clicks; // 0 Forms, 1 Summary
        bool forms;
        bool summary;
        bool print;
        bool markPrinted;
    };
    // Printing needs one of the two boxes, while marking as printed needs Forms: the summary alone
    // enables Print but leaves Mark as printed off. Clicking a box that is already checked
    // unchecks it and disables both again.
    const std::vector<Case> cases = {
        {"neither", {}, false, false, false, false},
        {"forms", {0}, true, false, true, true},
        {"summary", {1}, false, true, true, false},
        {"summary unchecks forms", {0, 1}, false, true, true, false},
        {"forms unchecks summary", {1, 0}, true, false, true, true},
        {"forms off again", {0, 0}, false, false, false, false},
        {"summary off again", {1, 1}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh dialog, so the clicks of one case leave nothing checked
        // for the next.
        ShowDot("1099-NEC");
        for (int click : c.clicks) Click(click == 0 ? dot_->FormsBox() : dot_->SummaryBox());
        EXPECT_EQ(dot_->FormsChecked(), c.forms);
        EXPECT_EQ(dot_->SummaryChecked(), c.summary);
        EXPECT_EQ(dot_->PrintButton().isEnabled(), c.print);
        EXPECT_EQ(dot_->MarkPrinted().isEnabled(), c.markPrinted);
    }
    // A table that cannot be modified marks nothing.
    ShowDot("1099-NEC", false);
    Click(dot_->FormsBox());
    EXPECT_TRUE(dot_->PrintButton().isEnabled());
    EXPECT_FALSE(dot_->MarkPrinted().isEnabled());
}

TEST_F(RawPrintDialogsTest, DotMatrixCaptionsAndTaxYearFollowTheForm) {
    struct Case {
        std::string_view form;
        bool programSubKey; // the program key has a sub-key named after the form
        std::string forms;
        std::string summary;
        std::string taxYear;
    };
    // A sub-key named after the form shortens the year to its last two digits behind two blanks,
    // so "2024" becomes "  24" and keeps its width of four. The W-2C rows come out empty with and
    // without the sub-key.
    const std::vector<Case> cases = {
        {"1099-NEC", false, "&Form 1099-NEC", "&Summary 1096", "2024"},
        {"1099-NEC", true, "&Form 1099-NEC", "&Summary 1096", "  24"},
        {"1099-R", false, "&Form 1099-R", "&Summary 1096", "2024"},
        {"W-2", false, "&Form W-2", "&Summary W-3", "2024"},
        {"W-2", true, "&Form W-2", "&Summary W-3", "  24"},
        {"W-2C", true, "&Form W-2c", "&Summary W-3c", ""},
        {"W-2C", false, "&Form W-2c", "&Summary W-3c", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + (c.programSubKey ? " with sub-key" : ""));
        // Deleting the program key removes the sub-key of the case before. OTHER is then created
        // so that the key exists and has a sub-key in each case, which shows that the name has to
        // match the form. All of this stands before ShowDot, which sets the dialog up from these
        // settings.
        services_.store->DeleteKey("QUILLORY");
        services_.store->CreateKey("QUILLORY\\OTHER");
        if (c.programSubKey) services_.store->CreateKey("QUILLORY\\" + std::string(c.form));
        ShowDot(c.form);
        EXPECT_EQ(Text(dot_->FormsBox()), c.forms);
        EXPECT_EQ(Text(dot_->SummaryBox()), c.summary);
        EXPECT_EQ(dot_->TaxYearText(), c.taxYear);
    }
}

TEST_F(RawPrintDialogsTest, DotMatrixGeneralInformationShowsTheW2WidthAndOffset) {
    program_.PrefW2Width = 1;
    program_.PrefW2Offset = 3;
    ShowDot("W-2");
    EXPECT_TRUE(dot_->GeneralPanel().isVisible());
    EXPECT_EQ(Text(dot_->GeneralLabel()), "1-Wide, Column offset = 3");
    EXPECT_EQ(dot_->GeneralInfo(), "1-Wide, Column offset = 3");
    // An empty text clears the line and hides the panel instead of adding nothing. The next call
    // therefore starts a new line: it reads "2-Wide", not "1-Wide, Column offset = 32-Wide".
    dot_->AddGeneralInfo("");
    EXPECT_FALSE(dot_->GeneralPanel().isVisible());
    EXPECT_EQ(Text(dot_->GeneralLabel()), "");
    dot_->AddGeneralInfo("2-Wide");
    EXPECT_EQ(Text(dot_->GeneralLabel()), "2-Wide");

    // Other forms have no general information.
    ShowDot("1099-NEC");
    EXPECT_FALSE(dot_->GeneralPanel().isVisible());
}

TEST_F(RawPrintDialogsTest, DotMatrixPrintingLocksTheDesignatedFormsAndReleasesThemAll) {
    // The table is shown as one that cannot be marked, so Mark as printed is disabled before the
    // job. That makes its enabling at the end of printing visible as an effect of
    // SetPrinting(false).
    ShowDot("1099-MISC", false);
    Click(dot_->FormsBox());
    std::vector<std::string> seen;
    // The handler runs inside the click on Print and stands in for the job, so the locked state
    // can be checked while the dialog believes it is printing.
    dot_->SetPrintHandler([&] {
        dot_->SetPrinting(true);
        EXPECT_TRUE(dot_->Printing());
        for (QCheckBox* box : {&dot_->FormsBox(), &dot_->SummaryBox(), &dot_->AlignBox(), &dot_->MarkPrinted()})
            EXPECT_FALSE(box->isEnabled()) << Text(*box);
        EXPECT_FALSE(dot_->PrintButton().isEnabled());
        EXPECT_EQ(Text(dot_->CancelButton()), "Cancel");
        // Closing is refused while printing.
        dot_->close();
        EXPECT_TRUE(dot_->isVisible());
        seen.emplace_back("printed");
        // The handler has to end the printing state itself; until then the boxes stay locked and
        // the window refuses to close.
        dot_->SetPrinting(false);
    });
    Click(dot_->PrintButton());
    // The entry shows that the handler ran, and ran once. Without this check the expectations
    // inside it could be skipped unnoticed.
    EXPECT_EQ(seen, Names{"printed"});
    // Idle again: every control of " Designated Forms " enabled, Mark as
    // printed too, until the next message puts it back.
    for (QCheckBox* box : {&dot_->FormsBox(), &dot_->SummaryBox(), &dot_->AlignBox(), &dot_->MarkPrinted()})
        EXPECT_TRUE(box->isEnabled()) << Text(*box);
    EXPECT_TRUE(dot_->PrintButton().isEnabled());
    EXPECT_EQ(Text(dot_->CancelButton()), "Close");
    // A new message also works out again what may be enabled, so Mark as printed returns to
    // disabled for this table.
    dot_->SetStatusText("Done");
    EXPECT_FALSE(dot_->MarkPrinted().isEnabled());
    EXPECT_EQ(Text(dot_->MessageLabel()), "Done");
}

TEST_F(RawPrintDialogsTest, CancelWhilePrintingAsksAndIdleCancelCloses) {
    struct Case {
        const char* name;
        platform::ui::DialogResult answer;
        bool cancelled;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"yes aborts", platform::ui::DialogResult::Yes, true, "Job aborted"},
        {"no goes on", platform::ui::DialogResult::No, false, "Printing record 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same conversation in both dialogs.
        ShowDot("1099-NEC");
        // Each dialog needs something checked, since its Print button is disabled otherwise and
        // the handlers would not run.
        Click(dot_->SummaryBox());
        ShowLaser("W-2");
        Click(laser_->Box(LaserBox::B));
        bool dotCancelled = false;
        bool laserCancelled = false;
        dot_->SetPrintHandler([&] {
            dot_->SetPrinting(true);
            // This text tells the two answers apart: after No it is still on the label, after Yes
            // it has been replaced by "Job aborted".
            dot_->SetStatusText("Printing record 1");
            ExpectAbortQuestion(c.answer);
            Click(dot_->CancelButton());
            // The flag is copied inside the handler because SetPrinting(false) clears it. Read
            // after the click on Print, it would be false for both answers.
            dotCancelled = dot_->Cancelled();
            EXPECT_EQ(Text(dot_->MessageLabel()), c.message);
            dot_->SetPrinting(false);
        });
        laser_->SetPrintHandler([&] {
            laser_->SetPrinting(true);
            laser_->SetStatusText("Printing record 1");
            ExpectAbortQuestion(c.answer);
            Click(laser_->CancelButton());
            laserCancelled = laser_->Cancelled();
            EXPECT_EQ(Text(laser_->MessageLabel()), c.message);
            laser_->SetPrinting(false);
        });
        // The two jobs run one after the other, each scripting its own question just before its
        // Cancel click, so the scripted answers cannot be taken by the wrong dialog.
        Click(dot_->PrintButton());
        Click(laser_->PrintButton());
        EXPECT_EQ(dotCancelled, c.cancelled);
        EXPECT_EQ(laserCancelled, c.cancelled);
        // SetPrinting(false) clears the flag for the next run.
        EXPECT_FALSE(dot_->Cancelled());
        EXPECT_FALSE(laser_->Cancelled());
        services_.dialogs.Verify();
    }
    // Idle, Close closes without a question.
    Click(dot_->CancelButton());
    EXPECT_FALSE(dot_->isVisible());
    Click(laser_->CancelButton());
    EXPECT_FALSE(laser_->isVisible());
}

TEST_F(RawPrintDialogsTest, DotMatrixAlignmentNoticeAndAnnouncement) {
    ShowDot("1099-INT");
    dot_->AnnounceAlignment(); // not asked for: nothing
    EXPECT_TRUE(services_.dialogs.Beeps().empty());
    EXPECT_EQ(Text(dot_->MessageLabel()), "");
    Click(dot_->AlignBox());
    EXPECT_TRUE(dot_->AlignNotice().isVisible());
    EXPECT_EQ(Text(dot_->AlignNotice()), "Always do enough alignments to begin printing at top of a new form");
    // The announcement looks at the Align box when it is called. The same call made no sound and
    // left no text before the box was ticked; now it beeps once and sets the message.
    dot_->AnnounceAlignment();
    EXPECT_EQ(services_.dialogs.Beeps().size(), 1U);
    EXPECT_EQ(Text(dot_->MessageLabel()), "The alignment you requested is now printing!");
    Click(dot_->AlignBox());
    EXPECT_FALSE(dot_->AlignNotice().isVisible());
    EXPECT_EQ(Text(dot_->MessageLabel()), ""); // a click clears the message
}

TEST_F(RawPrintDialogsTest, SingleRecordAndHelpOfBothDialogs) {
    struct Case {
        int32_t single;
        int32_t counter;
        bool selected;
    };
    // Zero and negative numbers select every record, so counter 7 passes for 0 and -1. A number
    // from 1 up selects the record with that counter alone, 7 taking 7 and refusing 8, and shows
    // the single record label.
    for (const Case& c : std::vector<Case>{{0, 7, true}, {-1, 7, true}, {7, 7, true}, {7, 8, false}}) {
        SCOPED_TRACE(std::to_string(c.single) + "/" + std::to_string(c.counter));
        ShowDot("1099-NEC", true, c.single);
        EXPECT_EQ(dot_->IsRecordSelected(c.counter), c.selected);
        EXPECT_EQ(dot_->SingleRecordLabel().isVisible(), c.single >= 1);
        ShowLaser("W-2");
        // The number is set on a dialog that is already open, after ShowLaser has set 0, so this
        // also checks that the label follows a later change.
        laser_->SetSingleRecord(c.single);
        EXPECT_EQ(laser_->IsRecordSelected(c.counter), c.selected);
        EXPECT_EQ(laser_->SingleRecordLabel().isVisible(), c.single >= 1);
    }
    Click(dot_->HelpButton());
    Click(laser_->HelpButton());
    // The requests are compared as a whole list in the order of the two clicks, so a further help
    // request from either dialog would fail here. Each dialog opens its own topic of the same help
    // file.
    EXPECT_EQ(services_.help.Requests(), (Names{"Context(/opt/quillory/help/QLTFP24.CHM|325)",
                                                "Context(/opt/quillory/help/QLTFP24.CHM|347)"}));
    // The printer and the client as the window set them, with their hints.
    EXPECT_EQ(Text(*dot_->InfoGroups().Printer), std::string(kDotPrinter));
    // A hint is stored with a closing bar after its text, so the comparisons of hints add one
    // while those of captions do not.
    EXPECT_EQ(shell::Hint(*dot_->InfoGroups().Printer), std::string(kDotPrinter) + "|");
    EXPECT_EQ(Text(*dot_->InfoGroups().Port), "LPT1:");
    EXPECT_EQ(Text(*laser_->InfoGroups().ClientName), "Harbor Point Bookkeeping");
    EXPECT_EQ(shell::Hint(*laser_->InfoGroups().ClientName), "Harbor Point Bookkeeping|");
}

TEST_F(RawPrintDialogsTest, PicturesOfTheDotMatrixDialog) {
    program_.PrefW2Width = 1;
    program_.PrefW2Offset = 3;
    // A single record and the Align box are chosen so that the picture includes the optional label
    // and the alignment notice. The W-2 further down brings in the general information line, which
    // this form leaves out.
    ShowDot("1099-NEC", true, 12);
    Click(dot_->FormsBox());
    Click(dot_->AlignBox());
    // The texts and visible parts are checked before the picture is taken, so that a wrong caption
    // is reported by name and not just as a difference in the image.
    EXPECT_EQ(dot_->windowTitle(), QStringLiteral("Dot Matrix Print Options"));
    EXPECT_EQ(dot_->FormsGroup().title(), QStringLiteral(" Designated Forms "));
    EXPECT_EQ(Text(dot_->FormsBox()), "&Form 1099-NEC");
    EXPECT_EQ(Text(dot_->SingleRecordLabel()), "[ SINGLE RECORD ]");
    EXPECT_TRUE(dot_->AlignNotice().isVisible());
    EXPECT_FALSE(dot_->GeneralPanel().isVisible());
    shell::testing::ExpectWindowLooksRight(*dot_, "DotMatrixPrintDialog_1099-NEC");

    ShowDot("W-2");
    Click(dot_->SummaryBox());
    EXPECT_EQ(Text(dot_->SummaryBox()), "&Summary W-3");
    EXPECT_TRUE(dot_->GeneralPanel().isVisible());
    EXPECT_EQ(Text(dot_->GeneralLabel()), "1-Wide, Column offset = 3");
    EXPECT_EQ(Text(dot_->CancelButton()), "Close");
    shell::testing::ExpectWindowLooksRight(*dot_, "DotMatrixPrintDialog_W-2");
}

// ---- The PCL dialog.

TEST_F(RawPrintDialogsTest, LaserCaptionsAndOverlayFilesPerForm) {
    struct Case {
        std::string_view form;
        Names captions; // A, B, INSTRUCTIONS, C, D, 1, 2, 4-up, Summary
        Names files;    // the overlay files, "" for none
        Names enabled;  // enabled boxes once shown
    };
    // The three lists run in different ways: captions and files have one entry for each box, in
    // box order, while enabled names just the boxes that can be clicked. A box reading "N/A" has
    // no file and is not enabled. INSTRUCTIONS is disabled in every row, even where it has a file,
    // because it waits for Copy B to be checked.
    const std::vector<Case> cases = {
        {"1099-MISC",
         {"Preprinted 1099-MISC", "Copy &B for Recipient", "INSTRUCTIONS", "Copy &C for Payer", "N/A",
          "Copy &1 for State Tax Department", "Copy &2 for Recipient's State Return", "N/A", "&Summary 1096"},
         {"", "MISB.OVR", "MISBI.OVR", "MISC.OVR", "", "MIS1.OVR", "MIS2.OVR", "", ""},
         {"A", "B", "C", "1", "2", "S"}},
        {"1098-C",
         {"Preprinted 1098-C", "Copy &B for Donor's Federal Return", "INSTRUCTIONS", "Copy &C for Donor",
          "Copy &D for Donee", "N/A", "N/A", "N/A", "&Summary 1096"},
         {"", "1098CB.OVR", "1098CCI.OVR", "1098CC.OVR", "1098CD.OVR", "", "", "", ""},
         {"A", "B", "C", "D", "S"}},
        {"1099-R",
         {"Preprinted 1099-R", "Copy &B for Recipient's Federal Return", "INSTRUCTIONS", "Copy &C for Recipient",
          "Copy &D for Payer", "Copy &1 for State, City, or Local Tax Department",
          "Copy &2 to be filed with State, City or Local Tax Department", "&4-UP (Copies B-C-2-2)",
          "&Summary 1096"},
         {"", "RB.OVR", "", "RC.OVR", "RD.OVR", "R1.OVR", "R2.OVR", "R4UP.OVR", ""},
         {"A", "B", "C", "D", "1", "2", "4UP", "S"}},
        {"W-2",
         {"Copy &A W-2 for SSA", "Copy &B for Employee's Federal Return", "INSTRUCTIONS",
          "Copy &C for Employee's records", "Copy &D for Employer's records",
          "Copy &1 for State, City, or Local Tax Department", "Copy &2 for Employee's State, City or Local Return",
          "&4-UP (Copies B-C-2-2)", "&Summary W-3"},
         {"", "W2B.OVR", "", "W2C.OVR", "W2D.OVR", "W21.OVR", "W22.OVR", "W24UP.OVR", ""},
         {"A", "B", "C", "D", "1", "2", "4UP", "S"}},
        {"W-2C",
         {"Copy &A W-2c for SSA", "Copy &B for Employee's Federal Return", "INSTRUCTIONS",
          "Copy &C for Employee's records", "Copy &D for Employer's records",
          "Copy &1 for State, City, or Local Tax Department", "Copy &2 for Employee's State, City or Local Return",
          "N/A", "&Summary W-3c"},
         {"W2CA.OVR", "W2CB.OVR", "", "W2CC.OVR", "W2CD.OVR", "W2C1.OVR", "W2C2.OVR", "", "W3C.OVR"},
         {"A", "B", "C", "D", "1", "2", "S"}},
        {"W-2G",
         {"Copy &A W-2G for IRS", "Copy &B for Winner's Federal Return", "INSTRUCTIONS",
          "Copy &C for Winner's records", "Copy &D for Payer", "Copy &1 for State Tax Department",
          "Copy &2 for Winner's State Return", "N/A", "&Summary 1096"},
         {"W2GA.OVR", "W2GB.OVR", "W2GCI.OVR", "W2GC.OVR", "W2GD.OVR", "W2G1.OVR", "W2G2.OVR", "", ""},
         {"A", "B", "C", "D", "1", "2", "S"}},
        // No row: the design captions, A and Summary only.
        {"1098-F",
         {"Copy &A", "Copy &B", "INSTRUCTIONS", "Copy &C", "Copy &D", "Copy &1", "Copy &2", "&4-UP", "&Summary"},
         {"", "", "", "", "", "", "", "", ""},
         {"A", "S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form));
        ShowLaser(c.form);
        Names captions;
        Names files;
        // The file name is taken from the box's hint. A hint ending in "/MISB.OVR|" loses its bar
        // and is cut after the last slash, leaving "MISB.OVR". Overlay() then builds the full path
        // from that name again, so a wrong folder or tax year fails as well. A box without an
        // overlay has an empty hint.
        for (size_t i = 0; i < kLaserBoxCount; ++i) {
            const QCheckBox& box = laser_->Box(static_cast<LaserBox>(i));
            captions.push_back(Text(box));
            const std::string hint = shell::Hint(box);
            files.push_back(hint.empty() ? std::string() : hint);
            if (!hint.empty()) {
                // The hint is the full path and a bar.
                EXPECT_EQ(hint.back(), '|');
                const std::string path = hint.substr(0, hint.size() - 1);
                files.back() = path.substr(path.rfind('/') + 1);
                EXPECT_EQ(path, Overlay(files.back()));
            }
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(LaserEnabled(), c.enabled);
    }
}

TEST_F(RawPrintDialogsTest, LaserClickedCopiesExcludeTheCopiesThatCannotPrintWithThem) {
    struct Case {
        const char* name;
        std::string_view form;
        std::vector<LaserBox> clicks;
        Names checked;
        bool print;
    };
    using enum LaserBox;
    // The latest click decides which side of an exclusion stays. Copies B to 2 go together, while
    // the 4-up and the summary each clear them and are cleared by them. Copy A depends on the
    // form: on the W-2 it prints alone, but on the W-2c, where it has an overlay of its own, it
    // joins the others. Clicks on disabled boxes, such as INSTRUCTIONS without B, change nothing.
    const std::vector<Case> cases = {
        {"nothing", "W-2", {}, {}, false},
        {"W-2 Copy A stands alone", "W-2", {B, C, A}, {"A"}, true},
        {"a copy unchecks the W-2 Copy A", "W-2", {A, D}, {"D"}, true},
        {"single copies together", "W-2", {B, C, D, One, Two}, {"B", "C", "D", "1", "2"}, true},
        {"4-up unchecks the single copies", "W-2", {B, Two, FourUp}, {"4UP"}, true},
        {"a copy unchecks the 4-up", "W-2", {FourUp, C}, {"C"}, true},
        {"summary stands alone", "W-2", {B, Summary}, {"S"}, true},
        {"a copy unchecks the summary", "W-2", {Summary, B}, {"B"}, true},
        {"A unchecks the summary", "W-2", {Summary, A}, {"A"}, true},
        {"drawn A prints with the others", "W-2C", {B, A, C}, {"A", "B", "C"}, true},
        {"preprinted A unchecks the 4-up", "1099-R", {FourUp, A}, {"A"}, true},
        {"B with its INSTRUCTIONS", "1099-INT", {B, Instructions}, {"B", "BI"}, true},
        {"INSTRUCTIONS without B stays off", "1099-INT", {Instructions, C}, {"C"}, true},
        {"copies that do not exist", "1099-PATR", {D, One, FourUp}, {}, false},
        {"a second click unchecks", "1099-DIV", {C, C}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowLaser(c.form);
        ClickLaser(c.clicks);
        EXPECT_EQ(LaserChecked(), c.checked);
        EXPECT_EQ(laser_->PrintButton().isEnabled(), c.print);
        // The summary does not appear together with a copy in these cases, so a list that is
        // neither empty nor just "S" holds at least one copy. Marking as printed is offered for
        // copies and not for the summary, as in the dot-matrix dialog.
        const bool anyCopy = !c.checked.empty() && c.checked != Names{"S"};
        EXPECT_EQ(laser_->MarkPrinted().isEnabled(), anyCopy);
    }
}

// The test goes through the copies as a job does: PrepareNextCopy chooses the copy, sets its label
// and flags and returns its overlay file, and UncheckPrintedCopy takes it off once it is done.
// Clicking Two, B and D starts with a count of 3 and hands out B, D and 2, leaving 2, 1 and 0.
TEST_F(RawPrintDialogsTest, LaserCopiesAreHandedOutInOrderWithTheirOverlayFiles) {
    struct Step {
        std::string label;
        std::string file; // "" values only
        bool fourUp;
        bool instructions;
        int32_t countAfter; // CountCheckedCopies after UncheckPrintedCopy
    };
    struct Case {
        const char* name;
        std::string_view form;
        std::vector<LaserBox> clicks;
        bool prePrinted; // PREPRINTED clicked after the copies
        int32_t count;
        std::vector<Step> steps;
    };
    using enum LaserBox;
    // Two counts are easy to get wrong. B with INSTRUCTIONS is one copy, so B, Instructions and C
    // make 2. The summary is not counted at all, yet PrepareNextCopy still hands it out at a count
    // of 0, so the count alone does not tell whether anything is left to print.
    const std::vector<Case> cases = {
        {"W-2 Copy A prints values only", "W-2", {A}, false, 1, {{"A", "", false, false, 0}}},
        {"W-2 copies in order", "W-2", {Two, B, D}, false, 3,
         {{"B", "W2B.OVR", false, false, 2}, {"D", "W2D.OVR", false, false, 1}, {"2", "W22.OVR", false, false, 0}}},
        {"W-2 4-up with its overlay", "W-2", {FourUp}, false, 1, {{"4UP", "W24UP.OVR", true, false, 0}}},
        {"W-2 4-up PREPRINTED has none", "W-2", {FourUp}, true, 1, {{"4UP", "", true, false, 0}}},
        {"B with INSTRUCTIONS sends only them", "1099-MISC", {B, Instructions, C}, false, 2,
         {{"B", "MISBI.OVR", false, true, 1}, {"C", "MISC.OVR", false, false, 0}}},
        {"B without INSTRUCTIONS", "1099-MISC", {B}, false, 1, {{"B", "MISB.OVR", false, false, 0}}},
        {"drawn A before B", "W-2C", {B, A}, false, 2,
         {{"A", "W2CA.OVR", false, false, 1}, {"B", "W2CB.OVR", false, false, 0}}},
        {"summary is not counted", "W-2", {Summary}, false, 0, {{"Summary", "", false, false, 0}}},
        {"drawn summary", "W-2C", {Summary}, false, 0, {{"Summary", "W3C.OVR", false, false, 0}}},
        {"1099-R 4-up", "1099-R", {FourUp}, true, 1, {{"4UP", "R4UP.OVR", true, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowLaser(c.form);
        ClickLaser(c.clicks);
        // PREPRINTED is enabled by the 4-up, so it has to be clicked after the copies. On the
        // 1099-R it stays disabled and ignores the click, which is why that row still expects
        // R4UP.OVR while the W-2 row expects no file.
        if (c.prePrinted) Click(laser_->PrePrinted());
        EXPECT_EQ(laser_->CountCheckedCopies(), c.count);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.label);
            const std::string file = laser_->PrepareNextCopy();
            EXPECT_EQ(laser_->CopyLabel(), step.label);
            // An empty name means that values are printed without an overlay, so it is compared as
            // it is and not turned into the path of the folder.
            EXPECT_EQ(file, step.file.empty() ? std::string() : Overlay(step.file));
            EXPECT_EQ(laser_->FourUp(), step.fourUp);
            EXPECT_EQ(laser_->InstructionsAdded(), step.instructions);
            laser_->UncheckPrintedCopy();
            EXPECT_EQ(laser_->CountCheckedCopies(), step.countAfter);
        }
    }
}

TEST_F(RawPrintDialogsTest, LaserPreprintedCopyAFollowsFedCopyA) {
    ShowLaser("1099-INT");
    EXPECT_TRUE(laser_->FedCopyA().isChecked()); // checked when shown
    // Fed Copy A starts out checked but locked; ticking the preprinted Copy A is what lets the
    // user change it.
    EXPECT_FALSE(laser_->FedCopyA().isEnabled());
    Click(laser_->Box(LaserBox::A));
    EXPECT_TRUE(laser_->FedCopyA().isEnabled());
    EXPECT_FALSE(laser_->TruncateTINs()); // Federal Copy A: never truncated
    // The hint is brought up to date when the mouse enters the box. The event is sent by hand
    // after each change, as the pointer is not moved off the box and back on.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&laser_->FedCopyA(), &enter);
    EXPECT_EQ(shell::Hint(laser_->FedCopyA()), "Preprinted Federal Copy A has been selected|");
    Click(laser_->FedCopyA());
    QCoreApplication::sendEvent(&laser_->FedCopyA(), &enter);
    EXPECT_EQ(shell::Hint(laser_->FedCopyA()), "Preprinted non-Federal Copy A has been selected|");
    // With Fed Copy A cleared the copy is still printed without an overlay, but its label turns
    // from the federal "A" into "Preprinted".
    EXPECT_EQ(laser_->PrepareNextCopy(), "");
    EXPECT_EQ(laser_->CopyLabel(), "Preprinted");
    // The W-2's Fed Copy A is hidden; its Copy A is Federal.
    ShowLaser("W-2");
    EXPECT_FALSE(laser_->FedCopyA().isVisible());
    Click(laser_->Box(LaserBox::A));
    laser_->PrepareNextCopy();
    EXPECT_EQ(laser_->CopyLabel(), "A");
}

TEST_F(RawPrintDialogsTest, LaserPreprintedFourUpIsOfferedOnlyWhereItExists) {
    struct Case {
        std::string_view form;
        bool enabledWithFourUp;
    };
    for (const Case& c : std::vector<Case>{{"W-2", true}, {"1099-R", false}}) {
        SCOPED_TRACE(std::string(c.form));
        ShowLaser(c.form);
        EXPECT_FALSE(laser_->PrePrinted().isEnabled());
        Click(laser_->Box(LaserBox::FourUp));
        EXPECT_EQ(laser_->PrePrinted().isEnabled(), c.enabledWithFourUp);
        EXPECT_EQ(laser_->NoPreprintedFourUp(), !c.enabledWithFourUp);
        // Copy B unchecks the 4-up, and PREPRINTED goes back to disabled with it, also on the W-2
        // where it had just been offered.
        Click(laser_->Box(LaserBox::B));
        EXPECT_FALSE(laser_->PrePrinted().isEnabled());
    }
}

TEST_F(RawPrintDialogsTest, LaserTruncationChoiceIsKeptWhenTheDialogCloses) {
    struct Case {
        const char* name;
        bool preference;
        bool clickTruncate;
        bool saved;
    };
    // The last column says whether the settings are written, which depends on a change and not on
    // the new value: turning truncation off is saved as well as turning it on.
    const std::vector<Case> cases = {
        {"unchanged", false, false, false},
        {"turned on", false, true, true},
        {"turned off", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program_.PrefTruncateSSN = c.preference;
        // The recorded calls are cleared for each case, so the count below covers this dialog
        // alone and not the saves of the cases before.
        main_.ClearCalls();
        ShowLaser("W-2");
        EXPECT_EQ(Text(laser_->SuppressTin()), "&Truncate Social Security Numbers");
        EXPECT_EQ(laser_->SuppressTin().isChecked(), c.preference);
        if (c.clickTruncate) Click(laser_->SuppressTin());
        // The choice is kept although the dialog is left through its Close button and nothing has
        // been printed.
        Click(laser_->CancelButton());
        EXPECT_FALSE(laser_->isVisible());
        // One click flips the preference, so the expected value is the old one exclusive-or the
        // click: false with a click gives true, true with a click gives false, and no click leaves
        // it alone.
        EXPECT_EQ(program_.PrefTruncateSSN, c.preference != c.clickTruncate);
        const auto& calls = main_.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "SaveSettings(Desktop)"), c.saved ? 1 : 0);
    }
}

TEST_F(RawPrintDialogsTest, LaserAutoReleaseOffsetsAndMeter) {
    ShowLaser("W-2", true);
    EXPECT_FALSE(laser_->AutoReleaseLabel().isVisible());
    EXPECT_TRUE(laser_->AutoRelease());
    ShowLaser("W-2", false);
    EXPECT_TRUE(laser_->AutoReleaseLabel().isVisible());
    EXPECT_EQ(Text(laser_->AutoReleaseLabel()), "AUTO OFF");
    EXPECT_FALSE(laser_->AutoRelease());

    struct Case {
        float value;
        std::string shown;
    };
    // Zero is shown with two decimals, other values with four, and a negative one in parentheses
    // instead of with a minus sign. The fractions 0.125 and 0.5 are exact in binary, so rounding
    // of the float cannot disturb the texts.
    for (const Case& c : std::vector<Case>{{0.0F, "0.00"}, {0.125F, "0.1250"}, {-0.5F, "(0.5000)"}}) {
        // The same value goes to the row offset of Copy A and the column offset of the summary,
        // which shows that both labels use the same format.
        laser_->SetCopyARowOffset(c.value);
        laser_->SetSummaryColOffset(c.value);
        EXPECT_EQ(Text(laser_->CopyARowOffsetLabel()), c.shown);
        EXPECT_EQ(Text(laser_->SummaryColOffsetLabel()), c.shown);
    }
    // Two steps of a total of 3 leave the meter short of its end, so the position and the maximum
    // can be told apart.
    laser_->SetMeterTotal(3);
    laser_->StepMeter();
    laser_->StepMeter();
    EXPECT_EQ(laser_->Meter().value(), 2);
    EXPECT_EQ(laser_->Meter().maximum(), 3);
}

TEST_F(RawPrintDialogsTest, PicturesOfThePclDialog) {
    ShowLaser("W-2", false);
    laser_->SetCopyARowOffset(0.125F);
    // The 4-up is clicked first because PREPRINTED cannot be clicked without it; the other way
    // round the picture would show it unchecked.
    Click(laser_->Box(LaserBox::FourUp));
    Click(laser_->PrePrinted());
    EXPECT_EQ(laser_->windowTitle(), QStringLiteral("PCL Print Options"));
    EXPECT_EQ(LaserCaption(LaserBox::FourUp), "&4-UP (Copies B-C-2-2)");
    EXPECT_EQ(Text(laser_->PrePrinted()), "PREPRINTED");
    EXPECT_TRUE(laser_->PrePrinted().isChecked());
    EXPECT_TRUE(laser_->AutoReleaseLabel().isVisible());
    EXPECT_EQ(Text(laser_->AutoReleaseLabel()), "AUTO OFF");
    shell::testing::ExpectWindowLooksRight(*laser_, "PclPrintDialog_W-2");

    // The second picture shows what the first cannot: two copies checked together, the Fed Copy A
    // box that the W-2 hides, and no "AUTO OFF" since automatic release is on by default in
    // ShowLaser.
    ShowLaser("1099-R");
    Click(laser_->Box(LaserBox::B));
    Click(laser_->Box(LaserBox::Two));
    EXPECT_EQ(LaserCaption(LaserBox::Two), "Copy &2 to be filed with State, City or Local Tax Department");
    EXPECT_FALSE(laser_->AutoReleaseLabel().isVisible());
    EXPECT_TRUE(laser_->FedCopyA().isVisible());
    EXPECT_EQ(Text(laser_->PrintButton()), "Print");
    shell::testing::ExpectWindowLooksRight(*laser_, "PclPrintDialog_1099-R");
}

} // namespace
} // namespace formkit::testing
