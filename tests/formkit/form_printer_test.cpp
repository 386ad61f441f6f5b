// The printer services of the form windows: where PrintTextAt puts a value
// (columns, lines, nudges, stacked form slots with the vertical
// registration, halves rounded to even, the clip adjustment and its status
// texts) as a table over PlaceTextAt; the same values drawn on a real job
// and read back with pdftotext -bbox against text the canvas draws itself
// at the expected device pixel; the forms printer chosen through the
// printer-setup prompt (preselection by print method, Cancel).
#include "formkit/printing/form_printer.h"

#include "datamodel/program_values.h"
#include "formkit/window/tax_child.h"
#include "platform/base/exception.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/printer_choice.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::settings::SettingsKey;
using platform::settings::SettingsValue;

TEST(FormPrinterPlacementTest, ColumnsLinesSlotsNudgesAndClipping) {
    struct Case {
        const char* name;
        int32_t ppiX, ppiY, offsetX, offsetY;
        float rowNudge, colNudge, formSlot;
        double slotHeight;
        int32_t vreg;
        bool adjustClipping;
        float column, line;
        int32_t clipBottom, descent;
        int32_t x, y, raised;
        std::string_view status;
    };
    const Case cases[] = {
        // Line 6 of slot 2 with 3.5-inch slots and a registration of 0.25
        // inch: 1 + 2 x 3.75 = 8.5 inches down, less the offset.
        {"stacked slot", 600, 600, 50, 60, 0, 0, 2, 3.5, 25, true, 11, 6, 100000, 5, 550, 5040, 0, ""},
        {"first column and line", 300, 300, 0, 0, 0, 0, 0, 0, 0, true, 1, 0, 100000, 5, 0, 0, 0, ""},
        {"nudges move by columns and lines", 600, 600, 0, 0, 1, 2, 0, 0, 0, true, 1, 5, 100000, 5, 120, 600, 0,
         ""},
        // 2.5 and 1.5 device pixels: halves go to the even neighbour.
        {"halves to even (down)", 10, 10, 0, 0, 0, 0, 0, 0, 0, true, 3.5F, 1.5F, 100000, 5, 2, 2, 0, ""},
        {"halves to even (up)", 6, 6, 0, 0, 0, 0, 0, 0, 0, true, 3.5F, 1.5F, 100000, 5, 2, 2, 0, ""},
        // 4 pixels below the printable area, within the descent: raised 4.
        {"clip within the descent", 100, 100, 0, 0, 0, 0, 0, 0, 0, true, 1, 6, 96, 5, 0, 96, 4,
         "Clip adjustment 0.040 inch"},
        // 6 pixels below, beyond a descent of 5: raised 6 - 5 + 1 = 2.
        {"clip beyond the descent", 100, 100, 0, 0, 0, 0, 0, 0, 0, true, 1, 6, 94, 5, 0, 98, 2,
         "Clip adjustment 0.020 inch"},
        {"clipped without adjustment", 100, 100, 0, 0, 0, 0, 0, 0, 0, false, 1, 6, 94, 5, 0, 100, 0,
         "Data clipped 0.060 inch"},
        {"on the bottom edge nothing is clipped", 100, 100, 0, 0, 0, 0, 0, 0, 0, true, 1, 6, 100, 5, 0, 100, 0,
         ""},
        // Any overshoot exceeds a descent of 0 (unreadable metrics): 6 + 1.
        {"an unreadable descent counts as 0", 100, 100, 0, 0, 0, 0, 0, 0, 0, true, 1, 6, 94, 0, 0, 93, 7,
         "Clip adjustment 0.070 inch"},
    };
    for (const Case& c : cases) {
        TaxChildFields fields;
        fields.PixelsPerInchX = c.ppiX;
        fields.PixelsPerInchY = c.ppiY;
        fields.PhysicalOffsetX = c.offsetX;
        fields.PhysicalOffsetY = c.offsetY;
        fields.RowNudge = c.rowNudge;
        fields.ColNudge = c.colNudge;
        fields.FormSlot = c.formSlot;
        fields.SlotHeight = c.slotHeight;
        datamodel::ProgramValues program;
        program.PrefVReg = c.vreg;
        program.PrefAdjustClipping = c.adjustClipping;
        const TextPlacement placed = PlaceTextAt(fields, program, c.column, c.line, c.clipBottom, c.descent);
        EXPECT_EQ(placed.X, c.x) << c.name;
        EXPECT_EQ(placed.Y, c.y) << c.name;
        EXPECT_EQ(placed.Raised, c.raised) << c.name;
        EXPECT_EQ(placed.Status, c.status) << c.name;
    }
}

// A printer at 300 dots per inch with offsets 60 / 30 and a bottom margin
// that ends the printable area 3116 pixels down (10.4 inches of the
// 11-inch paper, less the top offset): line 63 (10.5 inches) is 4 pixels
// below it.
class FormPrinterJobTest : public ::testing::Test {
protected:
    FormPrinterJobTest() : store_((folder_.Path() / "settings.qys").string()) {
        SettingsKey& laser = store_.CreateKey("Printers\\Laser");
        laser.SetValue("OffsetLeft", SettingsValue::OfInteger(60));
        laser.SetValue("OffsetTop", SettingsValue::OfInteger(30));
        laser.SetValue("MarginBottom", SettingsValue::OfInteger(154));
        store_.CreateKey("Printers\\Dots");
        printer_.emplace(platform::print::PrinterList(store_));
        printer_->SetPrinterIndex(printer_->Printers().IndexOf("Laser"));
        fields_.PixelsPerInchX = printer_->DotsPerInchX();
        fields_.PixelsPerInchY = printer_->DotsPerInchY();
        fields_.PhysicalOffsetX = printer_->PhysicalOffsetX();
        fields_.PhysicalOffsetY = printer_->PhysicalOffsetY();
    }

    std::string Pdf(const char* name) const { return (folder_.Path() / name).string(); }

    // The canvas's font in bold, bottom-aligned: what PrintTextAt draws with.
    static void LikePrintTextAt(platform::print::PrinterCanvas& canvas) {
        platform::print::CanvasFont font = canvas.Font();
        font.Bold = true;
        canvas.SetFont(font);
        canvas.SetTextAlign(platform::print::TA_BOTTOM);
    }

    platform::testing::TempDir folder_;
    platform::settings::SettingsStore store_;
    std::optional<platform::print::Printer> printer_;
    TaxChildFields fields_;
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow main_;
};

TEST_F(FormPrinterJobTest, ValuesLandWhereTheCanvasPutsTheirDevicePixels) {
    const std::string pdf = Pdf("values.pdf");
    {
        platform::print::PrinterCanvas canvas(*printer_, pdf, "Values");
        FormPrinter printer(canvas, fields_, program_, main_);
        printer.SetPrinterFont(12);
        // Three blanks draw nothing and leave the canvas as it was.
        printer.PrintTextAt("   ", 11, 18);
        EXPECT_EQ(canvas.TextAlign(), platform::print::TA_LEFT | platform::print::TA_TOP);
        EXPECT_FALSE(canvas.Font().Bold);
        // Column 11 is 1 inch across, line 6 one inch down: pixel (240, 270).
        printer.PrintTextAt("ALPHA", 11, 6);
        // Two blanks before the digit are kept: the digit stands two
        // characters right of the column.
        printer.PrintTextAt("  7", 11, 12);
        // The references, drawn by the canvas at the expected pixels (on
        // other lines or columns, so that no two words overlap).
        LikePrintTextAt(canvas);
        canvas.TextOut(1240, 270, "BRAVO");
        canvas.TextOut(240, 1270, "CHARLIE");
        canvas.TextOut(1240, 570, "9");
        canvas.TextOut(240 + canvas.TextWidth("  "), 1570, "8");
        canvas.EndDoc();
    }
    EXPECT_TRUE(main_.Calls().empty());
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    const test_pdf::Word* alpha = page.Find("ALPHA");
    const test_pdf::Word* bravo = page.Find("BRAVO");
    const test_pdf::Word* charlie = page.Find("CHARLIE");
    const test_pdf::Word* seven = page.Find("7");
    const test_pdf::Word* eight = page.Find("8");
    const test_pdf::Word* nine = page.Find("9");
    ASSERT_TRUE(alpha && bravo && charlie && seven && eight && nine);
    EXPECT_NEAR(alpha->XMin, 72.0, 0.5); // one inch from the paper's edge
    EXPECT_NEAR(alpha->XMin, charlie->XMin, 0.05);
    EXPECT_NEAR(alpha->YMax, bravo->YMax, 0.05);
    EXPECT_NEAR(seven->XMin, eight->XMin, 0.05);
    EXPECT_NEAR(seven->YMax, nine->YMax, 0.05);
    EXPECT_GT(seven->XMin, alpha->XMin + 10.0);
    EXPECT_EQ(page.Words.size(), 6U);
}

TEST_F(FormPrinterJobTest, ClippedValuesAreRaisedOrReportedOnTheRedStatusLine) {
    struct Case {
        const char* name;
        bool adjustClipping;
        float line;
    };
    const Case cases[] = {
        {"4 pixels below the area, adjusted", true, 63},
        {"20 pixels below the area, adjusted", true, 63.32F},
        {"4 pixels below the area, not adjusted", false, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main_.ClearCalls();
        program_.PrefAdjustClipping = c.adjustClipping;
        const std::string pdf = Pdf("clip.pdf");
        int32_t descent = 0;
        TextPlacement expected;
        {
            platform::print::PrinterCanvas canvas(*printer_, pdf, "Clip");
            ASSERT_EQ(canvas.ClipRect().Bottom, 3116);
            FormPrinter printer(canvas, fields_, program_, main_);
            printer.SetPrinterFont(12);
            printer.PrintTextAt("CLIPPED", 11, c.line);
            descent = canvas.FontDescent();
            expected = PlaceTextAt(fields_, program_, 11, c.line, 3116, descent);
            LikePrintTextAt(canvas);
            canvas.TextOut(1240, expected.Y, "MARK");
            canvas.EndDoc();
        }
        ASSERT_GT(descent, 4);
        ASSERT_FALSE(expected.Status.empty());
        EXPECT_EQ(main_.Calls(),
                  (std::vector<std::string>{"ShowStatusMessage(" + expected.Status + ")", "SetMessageColor(255)"}));
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
        ASSERT_EQ(pages.size(), 1U);
        const test_pdf::Word* clipped = pages[0].Find("CLIPPED");
        const test_pdf::Word* mark = pages[0].Find("MARK");
        ASSERT_TRUE(clipped && mark);
        EXPECT_NEAR(clipped->YMax, mark->YMax, 0.05);
    }
}

class FormPrinterChoiceTest : public FormPrinterJobTest {
protected:
    platform::ui::PrinterSetupRequest Request(std::string_view preselected) {
        platform::ui::PrinterSetupRequest request;
        request.Printers = printer_->Printers().Captions();
        request.PrinterIndex = printer_->Printers().IndexOf(preselected);
        request.PaperSize = platform::print::DMPAPER_LETTER;
        request.Landscape = false;
        return request;
    }

    platform::ui::ScriptedDialogs dialogs_;
};

TEST_F(FormPrinterChoiceTest, ThePrintMethodsFormsPrinterIsPreselectedAndTheChoiceRead) {
    struct Case {
        const char* method;
        const char* preselected;
    };
    const Case cases[] = {{"G", "Laser"}, {"L", "Dots"}, {"D", "RODURID"}};
    program_.PrefGDIFormPrinter = "laser";
    program_.PrefLaserFormPrinter = "Dots";
    program_.PrefDotFormPrinter = "No such printer";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        program_.PrintMethod = c.method;
        printer_->SetPrinterIndex(printer_->Printers().IndexOf("Dots"));
        // The default printer stands in for one that is not installed.
        const std::string_view preselected =
            std::string_view(c.preselected) == "RODURID"
                ? std::string_view(printer_->Printers().At(printer_->Printers().DefaultIndex()).Name)
                : std::string_view(c.preselected);
        platform::ui::PrinterSetupRequest request = Request(preselected);
        const int32_t laser = printer_->Printers().IndexOf("Laser");
        dialogs_.ExpectPrinterSetup(request, platform::ui::PrinterSetupChoice{laser, platform::print::DMPAPER_LEGAL, true});
        fields_ = TaxChildFields{};
        fields_.RowNudge = 3;
        fields_.ColNudge = 4;
        SetupFormPrinter(*printer_, dialogs_, program_, fields_);
        EXPECT_EQ(printer_->SelectedName(), "Laser");
        EXPECT_EQ(printer_->PaperSize(), platform::print::DMPAPER_LEGAL);
        EXPECT_EQ(printer_->DeviceSettings().Orientation, platform::print::DMORIENT_PORTRAIT);
        EXPECT_EQ(fields_.PixelsPerInchX, 300);
        EXPECT_EQ(fields_.PixelsPerInchY, 300);
        EXPECT_EQ(fields_.PhysicalOffsetX, 60);
        EXPECT_EQ(fields_.PhysicalOffsetY, 30);
        EXPECT_EQ(fields_.RowNudge, 0.0F);
        EXPECT_EQ(fields_.ColNudge, 0.0F);
    }
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
}

TEST_F(FormPrinterChoiceTest, CancelEndsTheCommandSilentlyAndKeepsTheGeometry) {
    program_.PrintMethod = "G";
    program_.PrefGDIFormPrinter = "Laser";
    dialogs_.ExpectPrinterSetup(Request("Laser"), std::nullopt);
    fields_.RowNudge = 2;
    EXPECT_THROW(SetupFormPrinter(*printer_, dialogs_, program_, fields_), platform::EAbort);
    EXPECT_EQ(fields_.RowNudge, 2.0F);

    program_.PrefGDIReportPrinter = "Dots";
    dialogs_.ExpectPrinterSetup(Request("Dots"), std::nullopt);
    EXPECT_THROW(shell::SelectReportPrinter(*printer_, dialogs_, program_), platform::EAbort);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
}

} // namespace
} // namespace formkit::testing
