// The GDI print dialog before printing, driven with the mouse: which copies
// stay checked when boxes are clicked, the buttons kept in step, the copies
// handed to the job loop one by one (labels, overlay lists, counts), the
// set-up by the form window (territory, offsets, single record, tax year),
// the truncation of TINs, and pictures of the dialog (1099-NEC, W-2,
// 1099-A, 1099-C, 1099-S).
#include "tests/formkit/gdi_print_dialog_fixture.h"
#include "tests/shell/window_screenshot.h"

#include "platform/print/printer_description.h"
#include "platform/settings/settings_store.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/nudge_window.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDial>
#include <QEvent>
#include <QMenu>
#include <QGroupBox>
#include <QPalette>
#include <QPoint>
#include <QProgressBar>
#include <QRect>
#include <QSize>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using Names = std::vector<std::string>;

// The caption is drawn in red.
bool CaptionIsRed(const QWidget& widget) {
    return widget.palette().color(QPalette::Active, QPalette::WindowText) == QColor(Qt::red);
}

struct ClickCase {
    const char* name;
    std::string_view form;
    std::vector<GdiBox> clicks;
    Names checked;
    bool printEnabled;
};

TEST_F(GdiPrintDialogTest, ClickedBoxesExcludeTheCopiesThatCannotPrintWithThem) {
    const std::vector<ClickCase> cases = {
        {"nothing checked", "1099-NEC", {}, {}, false},
        {"preprinted A, then B unchecks A", "1099-MISC", {GdiBox::A, GdiBox::B}, {"B"}, true},
        {"B, then preprinted A unchecks B", "1099-MISC", {GdiBox::B, GdiBox::C, GdiBox::A}, {"A"}, true},
        {"drawn A prints with B", "1099-CAP", {GdiBox::A, GdiBox::B}, {"A", "B"}, true},
        {"drawn A keeps B and C", "1099-CAP", {GdiBox::B, GdiBox::C, GdiBox::A}, {"A", "B", "C"}, true},
        {"1095 A stands alone", "1095-B", {GdiBox::A, GdiBox::B}, {"B"}, true},
        {"single copies together", "1099-NEC", {GdiBox::B, GdiBox::C, GdiBox::One, GdiBox::Two},
         {"B", "C", "1", "2"}, true},
        {"3-up unchecks the single copies", "1099-NEC", {GdiBox::B, GdiBox::C, GdiBox::FourUp}, {"4UP"}, true},
        {"a single copy unchecks the 3-up", "1099-NEC", {GdiBox::FourUp, GdiBox::C}, {"C"}, true},
        {"pressure seal unchecks the 3-up", "1099-NEC", {GdiBox::FourUp, GdiBox::PressureSeal}, {"PS"}, true},
        {"3-up unchecks the pressure seal", "1099-NEC", {GdiBox::PressureSeal, GdiBox::FourUp}, {"4UP"}, true},
        {"summary stands alone", "1099-NEC", {GdiBox::B, GdiBox::PressureSeal, GdiBox::Summary}, {"S"}, true},
        {"a copy unchecks the summary", "1099-NEC", {GdiBox::Summary, GdiBox::D}, {"S"}, true},
        {"B after summary", "1099-NEC", {GdiBox::Summary, GdiBox::B}, {"B"}, true},
        {"disabled copies cannot be checked", "1099-PATR", {GdiBox::D, GdiBox::One, GdiBox::FourUp}, {}, false},
        {"a second click unchecks", "1099-DIV", {GdiBox::B, GdiBox::B}, {}, false},
        {"B INSTRUCTIONS with B", "1099-DIV", {GdiBox::B, GdiBox::BInstructions}, {"B", "BI"}, true},
        {"INSTRUCTIONS without a copy stay off", "1099-DIV", {GdiBox::BInstructions, GdiBox::CInstructions}, {},
         false},
        {"W-2 copy 2 with its instructions", "W-2", {GdiBox::Two, GdiBox::TwoInstructions}, {"2", "2I"}, true},
        {"W-2C 4-up is not offered", "W-2C", {GdiBox::FourUp, GdiBox::PressureSeal}, {}, false},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.form);
        for (GdiBox box : c.clicks) Click(dialog_->Box(box));
        EXPECT_EQ(CheckedBoxes(), c.checked);
        EXPECT_EQ(dialog_->PrintButton().isEnabled(), c.printEnabled);
        // Mark as printed follows the copies; the transmittal alone marks
        // nothing.
        const bool anyCopy = !c.checked.empty() && c.checked != Names{"S"};
        EXPECT_EQ(dialog_->MarkPrinted().isEnabled(), anyCopy);
    }
}

// The transmittal prints alone (the copies and it exclude each other): the
// message line says so whenever a click takes one away from the other.
TEST_F(GdiPrintDialogTest, TheMessageLineSaysTheSummaryPrintsAlone) {
    struct Case {
        const char* name;
        std::string_view form;
        std::vector<GdiBox> clicks;
        std::string message;
    };
    const std::string w3 = "Summary W-3 prints alone: ";
    const std::string f1096 = "Summary 1096 prints alone: ";
    const std::vector<Case> cases = {
        {"a copy unchecks the W-3", "W-2", {GdiBox::Summary, GdiBox::B},
         w3 + "it was unchecked. Print it in a run of its own."},
        {"the W-3 unchecks the copies", "W-2", {GdiBox::B, GdiBox::C, GdiBox::Summary},
         w3 + "the copies were unchecked. Print them in a run of their own."},
        {"the 1096 unchecks the 3-up", "1099-NEC", {GdiBox::FourUp, GdiBox::Summary},
         f1096 + "the copies were unchecked. Print them in a run of their own."},
        {"the summary alone says nothing", "W-2", {GdiBox::Summary}, ""},
        {"copies alone say nothing", "W-2", {GdiBox::B, GdiBox::C}, ""},
        {"the next click clears it", "W-2", {GdiBox::Summary, GdiBox::B, GdiBox::C}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.form);
        for (GdiBox box : c.clicks) Click(dialog_->Box(box));
        EXPECT_EQ(platform::ui::FromQString(dialog_->MessageLabel().text()), c.message);
    }
}

// Controls that appear and go while the user clicks (the pressure seal's
// "Include ID #" in place of the transmittal offsets, the blinking labels,
// the message line) keep their room: no box moves under the pointer.
TEST_F(GdiPrintDialogTest, ControlsThatComeAndGoMoveNoOtherControl) {
    program_.PrefNewJobPerPage = false;
    const std::pair<std::string_view, std::string_view> runs[] = {
        {"W-2", kLaserPrinter}, {"1099-NEC", kLaserPrinter}, {"W-2C", kLaserPrinter},
        {"W-2", platform::print::kPdfPrinterName}};
    for (const auto& [form, printer] : runs) {
        SCOPED_TRACE(std::string(form) + " on " + std::string(printer));
        Show(form, printer);
        std::vector<std::pair<QWidget*, QRect>> placed;
        for (QWidget* widget : dialog_->findChildren<QWidget*>())
            if (widget->isVisible()) placed.emplace_back(widget, QRect(widget->mapTo(dialog_.get(), QPoint(0, 0)), widget->size()));
        const QSize size = dialog_->size();
        const auto expectUnmoved = [&](const char* after) {
            SCOPED_TRACE(after);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            EXPECT_EQ(dialog_->size(), size);
            for (const auto& [widget, where] : placed) {
                if (!widget->isVisible()) continue;
                EXPECT_EQ(QRect(widget->mapTo(dialog_.get(), QPoint(0, 0)), widget->size()), where)
                    << platform::ui::FromQString(widget->objectName());
            }
        };
        dialog_->BlinkTick();
        expectUnmoved("a blink");
        dialog_->BlinkTick();
        expectUnmoved("a second blink");
        for (GdiBox box : {GdiBox::B, GdiBox::PressureSeal, GdiBox::Summary, GdiBox::C, GdiBox::PressureSeal,
                           GdiBox::A, GdiBox::Summary}) {
            // The pointer comes onto the box (on the PDF printer the
            // message line tells what the copy writes), then clicks it.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(&dialog_->Box(box), &enter);
            expectUnmoved("the pointer on a box");
            Click(dialog_->Box(box));
            expectUnmoved(GdiBoxName(box));
        }
        dialog_->SetStatusText("Printing copy B");
        expectUnmoved("a status text");
        dialog_->SetSingleRecord(12);
        expectUnmoved("a single record");
    }
}

// The PDF printer is no device: its internal server and port names are not
// shown; a real printer shows its own.
TEST_F(GdiPrintDialogTest, TheTargetPrinterShowsNoInternalNames) {
    Show("W-2C", platform::print::kPdfPrinterName);
    EXPECT_EQ(dialog_->PrinterLabel().text(), QStringLiteral("PDF file"));
    EXPECT_EQ(dialog_->ServerLabel().text(), QString());
    EXPECT_EQ(dialog_->PortLabel().text(), QString());
    Show("W-2C");
    EXPECT_EQ(dialog_->PrinterLabel().text(), QStringLiteral("Office Laser"));
    EXPECT_EQ(dialog_->ServerLabel().text(), QStringLiteral("LOCAL"));
    EXPECT_EQ(dialog_->PortLabel().text(), QStringLiteral("USB001"));
}

TEST_F(GdiPrintDialogTest, InstructionsBoxesFollowTheirCopy) {
    struct Case {
        const char* name;
        std::string_view form;
        std::vector<GdiBox> clicks;
        Names enabled; // among BI, CI, 2I
    };
    const std::vector<Case> cases = {
        {"B of the 1099-R", "1099-R", {GdiBox::B}, {"BI"}},
        {"C and 2 of the 1099-R", "1099-R", {GdiBox::C, GdiBox::Two}, {"CI", "2I"}},
        {"C of the 1099-NEC has none", "1099-NEC", {GdiBox::C}, {}},
        {"B of the W-2G has none", "W-2G", {GdiBox::B}, {}},
        {"1095 force part with B", "1095-C", {GdiBox::B}, {"BI"}},
        {"A unchecks B and its box", "1099-R", {GdiBox::B, GdiBox::A}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.form);
        ClickBoxes({});
        for (GdiBox box : c.clicks) Click(dialog_->Box(box));
        Names enabled;
        for (GdiBox box : {GdiBox::BInstructions, GdiBox::CInstructions, GdiBox::TwoInstructions})
            if (dialog_->Box(box).isEnabled()) enabled.emplace_back(GdiBoxName(box));
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(GdiPrintDialogTest, MarkAsPrintedNeedsATableThatCanBeModified) {
    Make("1099-NEC", kLaserPrinter, false);
    dialog_->show();
    Click(dialog_->Box(GdiBox::B));
    EXPECT_TRUE(dialog_->PrintButton().isEnabled());
    EXPECT_FALSE(dialog_->MarkPrinted().isEnabled());
}

TEST_F(GdiPrintDialogTest, SummaryOffersTheInfoCopyExceptOnTheW2) {
    Show("1099-NEC");
    EXPECT_FALSE(dialog_->InfoCopy().isEnabled());
    Click(dialog_->Box(GdiBox::Summary));
    EXPECT_TRUE(dialog_->InfoCopy().isEnabled());
    EXPECT_EQ(dialog_->InfoCopy().text(), QStringLiteral("Info Copy"));
    Click(dialog_->Box(GdiBox::Summary));
    EXPECT_FALSE(dialog_->InfoCopy().isEnabled());

    Show("1099-CAP"); // drawn Copy A: the summary's box is the substitute 1096
    EXPECT_TRUE(dialog_->SubstituteCopy());
    EXPECT_EQ(dialog_->InfoCopy().text(), QStringLiteral("Sub. Copy"));
    EXPECT_EQ(shell::Hint(dialog_->InfoCopy()), "Prints an IRS acceptable substitute 1096|");

    Show("W-2");
    Click(dialog_->Box(GdiBox::Summary));
    EXPECT_FALSE(dialog_->InfoCopy().isEnabled());
    EXPECT_EQ(shell::Hint(dialog_->InfoCopy()), "");
}

TEST_F(GdiPrintDialogTest, PressureSealOffersTheIdNumberInPlaceOfTheTransmittalOffsets) {
    Show("1099-NEC");
    EXPECT_FALSE(dialog_->Sequence().isVisible());
    EXPECT_TRUE(dialog_->SummaryRowOffsetLabel().isVisible());
    Click(dialog_->Box(GdiBox::PressureSeal));
    EXPECT_TRUE(dialog_->IncludeIdOption());
    EXPECT_TRUE(dialog_->Sequence().isVisible());
    EXPECT_FALSE(dialog_->SummaryRowOffsetLabel().isVisible());
    EXPECT_FALSE(dialog_->SummaryColOffsetLabel().isVisible());
    Click(dialog_->Box(GdiBox::PressureSeal));
    EXPECT_FALSE(dialog_->Sequence().isVisible());
    EXPECT_TRUE(dialog_->SummaryColOffsetLabel().isVisible());

    // The 1099-A's mailer has no ID number.
    Show("1099-A");
    Click(dialog_->Box(GdiBox::PressureSeal));
    EXPECT_FALSE(dialog_->IncludeIdOption());
    EXPECT_FALSE(dialog_->Sequence().isVisible());
}

// ---- Copy by copy.

struct CopyStep {
    std::string label;
    Names overlays;
    int32_t countAfter; // CountCheckedCopies after UncheckPrintedCopy
    bool fourUp;
    bool pressureSeal;
};

struct RunCase {
    const char* name;
    std::string_view form;
    std::vector<GdiBox> clicks;
    int32_t count;
    std::vector<CopyStep> steps;
};

TEST_F(GdiPrintDialogTest, CopiesAreHandedOutInOrderWithTheirImages) {
    const std::vector<RunCase> cases = {
        {"preprinted A with Fed Copy A", "1099-MISC", {GdiBox::A}, 1, {{"A", {}, 0, false, false}}},
        {"drawn A then B with instructions",
         "1099-CAP",
         {GdiBox::B, GdiBox::BInstructions, GdiBox::A},
         2,
         {{"A", {"CAPA"}, 1, false, false}, {"B", {"CAPB", "CAPI"}, 0, false, false}}},
        {"W-2 B, C, 2 with instructions",
         "W-2",
         {GdiBox::B, GdiBox::BInstructions, GdiBox::C, GdiBox::Two, GdiBox::TwoInstructions},
         3,
         {{"B", {"W2B", "W2BBOT", "W2BI"}, 2, false, false},
          {"C", {"W2C", "W2CBOT"}, 1, false, false},
          {"2", {"W22", "W22BOT", "W22I"}, 0, false, false}}},
        {"1099-R D and 1", "1099-R", {GdiBox::One, GdiBox::D}, 2,
         {{"D", {"RD"}, 1, false, false}, {"1", {"R1"}, 0, false, false}}},
        {"3-up of the 1099-NEC", "1099-NEC", {GdiBox::FourUp}, 1,
         {{"3UP", {"NECB", "NEC2", "3UPSTUB", "NECLM3BL"}, 0, true, false}}},
        {"4-up of the W-2G", "W-2G", {GdiBox::FourUp}, 1,
         {{"B-C-2-2 Universal Format", {"W2G4UPB", "W2G4UP2", "W2G4UP2", "W2G4UPC", "W2G4UPI"}, 0, true, false}}},
        {"pressure seal", "1099-INT", {GdiBox::PressureSeal}, 1,
         {{"Pressure Seal", {"INTI", "INTB", "LEGPSEAL"}, 0, false, true}}},
        {"summary is not a copy", "1099-NEC", {GdiBox::Summary}, 0, {{"Summary", {}, 0, false, false}}},
        {"1095 labels from the captions", "1095-C", {GdiBox::B, GdiBox::C}, 2,
         {{"for Employee", {"*", "*"}, 1, false, false}, {"for Employer", {"*", "*", "*"}, 0, false, false}}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.form);
        for (GdiBox box : c.clicks) Click(dialog_->Box(box));
        EXPECT_EQ(dialog_->CountCheckedCopies(), c.count);
        for (const CopyStep& step : c.steps) {
            SCOPED_TRACE(step.label);
            const uint64_t before = services_.clock.ElapsedMilliseconds();
            dialog_->PrepareNextCopy();
            // One second's pause before each copy.
            EXPECT_EQ(services_.clock.ElapsedMilliseconds() - before, 1000U);
            EXPECT_EQ(dialog_->CopyLabel(), step.label);
            EXPECT_EQ(dialog_->OverlayList(), step.overlays);
            EXPECT_EQ(dialog_->FourUp(), step.fourUp);
            EXPECT_EQ(dialog_->PressureSeal(), step.pressureSeal);
            EXPECT_FALSE(dialog_->PdfPerCopy()) << "not on a printer";
            EXPECT_FALSE(dialog_->Cancelled());
            dialog_->UncheckPrintedCopy();
            EXPECT_EQ(dialog_->CountCheckedCopies(), step.countAfter);
        }
    }
}

TEST_F(GdiPrintDialogTest, PreprintedCopyAWithoutFedCopyAIsLabelledPreprinted) {
    Show("1099-MISC");
    Click(dialog_->Box(GdiBox::A));
    EXPECT_TRUE(dialog_->FedCopyA().isEnabled());
    EXPECT_TRUE(CaptionIsRed(dialog_->FedCopyA()));
    Click(dialog_->FedCopyA());
    EXPECT_FALSE(dialog_->IsFedCopyA());
    EXPECT_FALSE(CaptionIsRed(dialog_->FedCopyA()));
    dialog_->PrepareNextCopy();
    EXPECT_EQ(dialog_->CopyLabel(), "Preprinted");
    // Fed Copy A can only be changed while A is checked.
    Click(dialog_->Box(GdiBox::B));
    EXPECT_FALSE(dialog_->FedCopyA().isEnabled());
}

TEST_F(GdiPrintDialogTest, UncheckingTakesSingleCopiesFirstThenTheSealThenTheFourUp) {
    Show("1099-NEC");
    // Boxes set as no click could leave them, to show the order alone.
    for (GdiBox box : {GdiBox::C, GdiBox::Two, GdiBox::FourUp, GdiBox::PressureSeal, GdiBox::Summary})
        dialog_->Box(box).setChecked(true);
    EXPECT_EQ(dialog_->CountCheckedCopies(), 4);
    const std::vector<Names> after = {
        {"2", "4UP", "PS", "S"},
        {"4UP", "PS", "S"},
        {"4UP", "S"},
        {"S"},
        {"S"},
    };
    for (const Names& expected : after) {
        dialog_->UncheckPrintedCopy();
        EXPECT_EQ(CheckedBoxes(), expected);
    }
}

TEST_F(GdiPrintDialogTest, PressureSealIsNoCopyOfTheW2C) {
    Show("W-2C");
    EXPECT_FALSE(dialog_->Box(GdiBox::PressureSeal).isVisible());
    dialog_->Box(GdiBox::PressureSeal).setChecked(true);
    EXPECT_EQ(dialog_->CountCheckedCopies(), 0);
    Show("W-2");
    Click(dialog_->Box(GdiBox::PressureSeal));
    EXPECT_EQ(dialog_->CountCheckedCopies(), 1);
}

// ---- What the form window sets.

TEST_F(GdiPrintDialogTest, TerritoryCodesKeepOnlyTheJurisdictions) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {" v ", "V"}, {"g", "G"}, {"S", "S"}, {"n", "N"}, {"P", "P"}, {"X", ""}, {"", ""}, {"  ", ""}, {"guam", "GUAM"},
    };
    Make("W-2");
    for (const auto& [code, kept] : cases) {
        SCOPED_TRACE(std::string(code));
        dialog_->SetTerritoryCode(code);
        EXPECT_EQ(dialog_->TerritoryCode(), kept);
    }
}

TEST_F(GdiPrintDialogTest, AW2ForGuamOffersNoCopyTwoFourUpOrSeal) {
    territory_ = " g";
    Show("W-2");
    EXPECT_EQ(dialog_->FormsGroup().title(), QStringLiteral(" Guam Tax Jurisdiction "));
    EXPECT_EQ(EnabledBoxes(), (Names{"B", "C", "D", "1", "S"}));
    for (GdiBox box : {GdiBox::A, GdiBox::Two, GdiBox::FourUp, GdiBox::PressureSeal})
        EXPECT_TRUE(dialog_->Box(box).font().strikeOut()) << GdiBoxName(box);
    EXPECT_TRUE(dialog_->SsaApproved().isChecked());
    EXPECT_FALSE(dialog_->SsaApproved().isEnabled());
    EXPECT_FALSE(dialog_->IsFedCopyA());
    EXPECT_EQ(Caption(GdiBox::Summary), "W-3SS (Copy 1)");
    Click(dialog_->Box(GdiBox::B));
    dialog_->PrepareNextCopy();
    EXPECT_EQ(dialog_->OverlayList(), (Names{"W2GUB", "W2GUBBOT"}));
}

TEST_F(GdiPrintDialogTest, SsaApprovedDrawsCopyAAndTheW3) {
    program_.PrefSSAApproved = true;
    Show("W-2");
    EXPECT_EQ(Caption(GdiBox::A), "Copy &A for SSA");
    EXPECT_FALSE(CaptionIsRed(dialog_->Box(GdiBox::A)));
    Click(dialog_->Box(GdiBox::A));
    Click(dialog_->Box(GdiBox::B)); // a drawn A prints with B
    EXPECT_EQ(CheckedBoxes(), (Names{"A", "B"}));
    EXPECT_FALSE(dialog_->FedCopyA().isEnabled());
    EXPECT_EQ(dialog_->OverlayDisplayText(GdiBox::A), "W2A,W2ATOPM,W2A,W2ABOTM|");

    // Not approved: A is preprinted again, and cannot print with B.
    Click(dialog_->SsaApproved());
    EXPECT_EQ(Caption(GdiBox::A), "Preprinted &W-2");
    EXPECT_TRUE(CaptionIsRed(dialog_->Box(GdiBox::A)));
    EXPECT_TRUE(CaptionIsRed(dialog_->Box(GdiBox::Summary)));
    EXPECT_EQ(dialog_->OverlayDisplayText(GdiBox::Summary), "");
    EXPECT_EQ(CheckedBoxes(), (Names{"A"}));
    EXPECT_TRUE(dialog_->FedCopyA().isEnabled());
    dialog_->PrepareNextCopy();
    EXPECT_TRUE(dialog_->OverlayList().empty());
}

TEST_F(GdiPrintDialogTest, ARightClickOnADrawnCopyShowsItsOverlayIds) {
    Show("1099-CAP");
    auto* popup = dialog_->findChild<QMenu*>();
    ASSERT_NE(popup, nullptr);
    QCheckBox& a = dialog_->Box(GdiBox::A);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), a.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&a, &menu);
    EXPECT_TRUE(popup->isVisible());
    ASSERT_FALSE(popup->actions().isEmpty());
    EXPECT_EQ(popup->actions().front()->text(), QStringLiteral("CAPA|"));
    popup->hide();
    // A preprinted copy has nothing to show.
    QCheckBox& b = dialog_->Box(GdiBox::B);
    QContextMenuEvent other(QContextMenuEvent::Mouse, QPoint(5, 5), b.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&b, &other);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(GdiPrintDialogTest, FedCopyAExplainsTheChoiceWhenPointedAt) {
    Show("1099-MISC");
    PointAt(dialog_->FedCopyA());
    EXPECT_EQ(shell::Hint(dialog_->FedCopyA()), "Preprinted forms have NOT been selected|");
    Click(dialog_->Box(GdiBox::A));
    PointAt(dialog_->FedCopyA());
    EXPECT_EQ(shell::Hint(dialog_->FedCopyA()), "Preprinted Federal Copy A has been selected|");
    Click(dialog_->FedCopyA());
    PointAt(dialog_->FedCopyA());
    EXPECT_EQ(shell::Hint(dialog_->FedCopyA()), "Preprinted non-Federal Copy A has been selected|");
}

TEST_F(GdiPrintDialogTest, OffsetsShowInTheirLabels) {
    Make("W-2");
    const std::vector<std::pair<float, const char*>> cases = {
        {0.0F, "0.00"}, {0.125F, "0.1250"}, {-0.5F, "(0.5000)"}, {12.34567F, "12.3457"}, {0.00001F, "0.00"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        dialog_->SetCopyARowOffset(value);
        dialog_->SetSummaryColOffset(-value);
        EXPECT_EQ(dialog_->CopyARowOffset(), value);
        EXPECT_EQ(platform::ui::FromQString(dialog_->CopyARowOffsetLabel().text()), text);
    }
    dialog_->SetSummaryColOffset(0.25F);
    EXPECT_EQ(dialog_->SummaryColOffsetLabel().text(), QStringLiteral("0.2500"));
    dialog_->HideOffsetLabels();
    dialog_->show();
    Click(dialog_->Box(GdiBox::PressureSeal));
    Click(dialog_->Box(GdiBox::PressureSeal));
    EXPECT_FALSE(dialog_->SummaryColOffsetLabel().isVisible()) << "hidden for good";
}

TEST_F(GdiPrintDialogTest, ASingleRecordBlinksAndSelectsOnlyItsCounter) {
    Show("1099-NEC");
    dialog_->SetSingleRecord(0);
    EXPECT_FALSE(dialog_->SingleRecordLabel().isVisible());
    for (int32_t counter : {1, 7, 1000}) EXPECT_TRUE(dialog_->IsRecordSelected(counter));
    dialog_->SetSingleRecord(7);
    EXPECT_TRUE(dialog_->SingleRecordLabel().isVisible());
    EXPECT_TRUE(dialog_->IsRecordSelected(7));
    EXPECT_FALSE(dialog_->IsRecordSelected(6));
    const bool lit = dialog_->BlinkLit();
    dialog_->BlinkTick();
    EXPECT_NE(dialog_->BlinkLit(), lit);
}

TEST_F(GdiPrintDialogTest, TheTaxYearPrintsShortForFormsNamedUnderTheProgramKey) {
    Make("1099-MISC");
    EXPECT_EQ(dialog_->TaxYearText(), "2024");
    services_.store->CreateKey("QUILLORY\\1099-MISC");
    Make("1099-MISC");
    EXPECT_EQ(dialog_->TaxYearText(), "  24");
    Make("1099-NEC");
    EXPECT_EQ(dialog_->TaxYearText(), "2024");
}

TEST_F(GdiPrintDialogTest, TruncationOfTinsDependsOnTheCopy) {
    struct Case {
        const char* name;
        std::string_view form;
        bool approved;
        std::vector<GdiBox> clicks;
        bool clickFedCopyA;
        bool truncate, truncateW2, truncateW2C;
    };
    const std::vector<Case> cases = {
        {"copy B truncates", "1099-NEC", false, {GdiBox::B}, false, true, true, true},
        {"federal copy A does not", "1099-NEC", false, {GdiBox::A}, false, false, false, false},
        {"non-federal preprinted A does", "1099-NEC", false, {GdiBox::A}, true, true, true, true},
        {"W-2 copy 1 does not", "W-2", false, {GdiBox::One}, false, true, false, false},
        {"SSA approved A does not", "W-2", true, {GdiBox::A}, false, false, false, false},
    };
    program_.PrefTruncateSSN = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program_.PrefSSAApproved = c.approved;
        Show(c.form);
        EXPECT_TRUE(dialog_->SuppressTin().isChecked());
        for (GdiBox box : c.clicks) Click(dialog_->Box(box));
        if (c.clickFedCopyA) Click(dialog_->FedCopyA());
        dialog_->PrepareNextCopy();
        EXPECT_EQ(dialog_->TruncateTINs(), c.truncate);
        EXPECT_EQ(dialog_->TruncateTINsW2(), c.truncateW2);
        EXPECT_EQ(dialog_->TruncateTINsW2C(), c.truncateW2C);
        Click(dialog_->SuppressTin());
        EXPECT_FALSE(dialog_->TruncateTINs());
    }
    EXPECT_EQ(Caption(GdiBox::A), "Copy &A for SSA");
    EXPECT_EQ(dialog_->SuppressTin().text(), QStringLiteral("&Truncate Social Security Numbers"));
}

TEST_F(GdiPrintDialogTest, NudgeIsTheNudgeWindowsStepsInInches) {
    program_.PrefOHOffset = 4;
    program_.PrefOVOffset = -8;
    Make("1099-NEC");
    EXPECT_FLOAT_EQ(dialog_->GetHorzNudge(), 0.125F);
    EXPECT_FLOAT_EQ(dialog_->GetVertNudge(), -0.25F);
}

// ---- Pictures.

TEST_F(GdiPrintDialogTest, PicturesOfThe1099NecAndW2Layouts) {
    program_.PrefNewJobPerPage = true;
    program_.PrefBatchSize = 5;
    program_.PrefVReg = 3;
    Show("1099-NEC");
    dialog_->SetCopyARowOffset(0.125F);
    dialog_->SetSingleRecord(12);
    Click(dialog_->Box(GdiBox::B));
    EXPECT_EQ(Caption(GdiBox::A), "Preprinted 1099-NEC");
    EXPECT_EQ(Caption(GdiBox::B), "Copy &B for Recipient");
    EXPECT_EQ(Caption(GdiBox::FourUp), "&3-UP (B/2/MAIL STUB)");
    EXPECT_EQ(Caption(GdiBox::D), "N/A");
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("GDI Print Options"));
    EXPECT_EQ(dialog_->NewJobPerPageLabel().text(), QStringLiteral("BATCH = 5 pg"));
    EXPECT_EQ(dialog_->VRegLabel().text(), QStringLiteral("(03)"));
    EXPECT_TRUE(dialog_->Knob().isVisible());
    EXPECT_EQ(dialog_->PrinterLabel().text(), QStringLiteral("Office Laser"));
    EXPECT_EQ(dialog_->ClientNameLabel().text(), QStringLiteral("Harbor Point Bookkeeping"));
    EXPECT_EQ(dialog_->CancelButton().text(), QStringLiteral("Close"));
    shell::testing::ExpectWindowLooksRight(*dialog_, "GdiPrintDialog_1099-NEC");

    program_.PrefNewJobPerPage = false;
    program_.PrefW24UPH = true;
    Show("W-2");
    EXPECT_EQ(Caption(GdiBox::B), "Copy &B for Employee's Federal Return");
    EXPECT_EQ(Caption(GdiBox::Summary), "&Summary W-3");
    EXPECT_EQ(dialog_->FourUpFormatLabel().text(), QStringLiteral("< HORZ >"));
    EXPECT_EQ(dialog_->NewJobPerPageLabel().text(), QStringLiteral("NOT BATCHED"));
    EXPECT_FALSE(dialog_->Knob().isVisible());
    EXPECT_TRUE(dialog_->SsaApproved().isEnabled());
    EXPECT_TRUE(dialog_->Box(GdiBox::PressureSeal).isVisible());
    shell::testing::ExpectWindowLooksRight(*dialog_, "GdiPrintDialog_W-2");
}

// The 1099-A, 1099-C and 1099-S dialogs: copies B and C with their own
// captions, the instructions of B and the pressure seal; no copy D, 1, 2
// or 3-up.
TEST_F(GdiPrintDialogTest, PicturesOfThe1099ACAndSLayouts) {
    struct LayoutCase {
        std::string_view Form;
        std::string_view B, C;
    };
    const std::vector<LayoutCase> cases = {
        {"1099-A", "Copy &B for Borrower", "Copy &C for Lender"},
        {"1099-C", "Copy &B for Debtor", "Copy &C for Creditor"},
        {"1099-S", "Copy &B for Transferor", "Copy &C for Filer"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.Form);
        Show(c.Form);
        EXPECT_EQ(Caption(GdiBox::A), "Preprinted " + std::string(c.Form));
        EXPECT_EQ(Caption(GdiBox::B), c.B);
        EXPECT_EQ(Caption(GdiBox::C), c.C);
        EXPECT_EQ(Caption(GdiBox::Summary), "&Summary 1096");
        for (const GdiBox box : {GdiBox::D, GdiBox::One, GdiBox::Two, GdiBox::FourUp}) {
            EXPECT_EQ(Caption(box), "N/A");
            EXPECT_FALSE(dialog_->Box(box).isEnabled());
        }
        EXPECT_TRUE(dialog_->Box(GdiBox::PressureSeal).isVisible());
        Click(dialog_->Box(GdiBox::B));
        EXPECT_TRUE(dialog_->Box(GdiBox::BInstructions).isEnabled());
        EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("GDI Print Options"));
        shell::testing::ExpectWindowLooksRight(*dialog_, "GdiPrintDialog_" + std::string(c.Form));
    }
}

} // namespace
} // namespace formkit::testing
