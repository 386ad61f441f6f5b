// Tests of the printer canvas: the selection's geometry in portrait and
// landscape, device pixels placed on the PDF page with the printable
// area's offsets (text read back with pdftotext -bbox at each alignment),
// lines and rectangles with their pens and brushes (the page rendered to
// pixels with pdftoppm), and the job's file appearing only at EndDoc.
#include "platform/print/printer_canvas.h"

#include "platform/print/printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "print_test_folder.h"
#include "tests/support/pdf_inspection.h"

namespace platform::print {
namespace {

namespace fs = std::filesystem;
using platform::settings::SettingsKey;
using platform::settings::SettingsStore;
using platform::settings::SettingsValue;

// Letter paper at 300 dots per inch (2550 x 3300 dots) with unprintable
// margins left 60, top 30, right 30, bottom 45; and a printer of unequal
// resolutions, 600 across and 300 down, with margins 120 / 30.
class PrinterCanvasTest : public ::testing::Test {
protected:
    PrinterCanvasTest() : store_(folder_.File("s.qys")) {
        SettingsKey& laser = store_.CreateKey("Printers\\Laser");
        laser.SetValue("OffsetLeft", SettingsValue::OfInteger(60));
        laser.SetValue("OffsetTop", SettingsValue::OfInteger(30));
        laser.SetValue("MarginRight", SettingsValue::OfInteger(30));
        laser.SetValue("MarginBottom", SettingsValue::OfInteger(45));
        SettingsKey& wide = store_.CreateKey("Printers\\Wide");
        wide.SetValue("ResolutionX", SettingsValue::OfInteger(600));
        wide.SetValue("ResolutionY", SettingsValue::OfInteger(300));
        wide.SetValue("OffsetLeft", SettingsValue::OfInteger(120));
        wide.SetValue("OffsetTop", SettingsValue::OfInteger(30));
        fs::create_directories(Folder());
    }

    fs::path Folder() const { return fs::path(folder_.File("out")); }
    std::string File(const std::string& name) const { return (Folder() / name).string(); }

    Printer Select(const char* name, bool landscape = false) {
        Printer printer{PrinterList(store_)};
        printer.SetPrinterIndex(printer.Printers().IndexOf(name));
        if (landscape) printer.DeviceSettings().Orientation = DMORIENT_LANDSCAPE;
        return printer;
    }

    print_test::FolderGuard folder_;
    SettingsStore store_;
};

TEST_F(PrinterCanvasTest, TakesTheSelectionsGeometryAndTurnsItForLandscape) {
    struct Case {
        const char* printer;
        bool landscape;
        int32_t dpiX, dpiY, pageWidth, pageHeight, offsetX, offsetY;
        double paperWidth, paperHeight; // points
    };
    const Case cases[] = {
        {"Laser", false, 300, 300, 2460, 3225, 60, 30, 612, 792},
        {"Laser", true, 300, 300, 3225, 2460, 30, 60, 792, 612},
        {"Wide", false, 600, 300, 5100 - 120, 3300 - 30, 120, 30, 612, 792},
        {"Wide", true, 300, 600, 3300 - 30, 5100 - 120, 30, 120, 792, 612},
        {"RODURID", false, 600, 600, 5100, 6600, 0, 0, 612, 792},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + (c.landscape ? " landscape" : " portrait"));
        const Printer printer = Select(c.printer, c.landscape);
        const std::string pdf = File("geometry.pdf");
        PrinterCanvas canvas(printer, pdf, "Geometry");
        EXPECT_EQ(canvas.Landscape(), c.landscape);
        EXPECT_EQ(canvas.DotsPerInchX(), c.dpiX);
        EXPECT_EQ(canvas.DotsPerInchY(), c.dpiY);
        EXPECT_EQ(canvas.PageWidth(), c.pageWidth);
        EXPECT_EQ(canvas.PageHeight(), c.pageHeight);
        EXPECT_EQ(canvas.PhysicalOffsetX(), c.offsetX);
        EXPECT_EQ(canvas.PhysicalOffsetY(), c.offsetY);
        const PrinterCanvas::Rect clip = canvas.ClipRect();
        EXPECT_EQ(clip.Left, 0);
        EXPECT_EQ(clip.Top, 0);
        EXPECT_EQ(clip.Right, c.pageWidth);
        EXPECT_EQ(clip.Bottom, c.pageHeight);
        // The printable area's far corner lies inside the paper by the
        // right and bottom margins.
        const PageRect whole = canvas.ToPoints(clip);
        EXPECT_NEAR(whole.X, c.offsetX * 72.0 / c.dpiX, 1e-9);
        EXPECT_NEAR(whole.Y, c.offsetY * 72.0 / c.dpiY, 1e-9);
        EXPECT_NEAR(whole.Width, c.pageWidth * 72.0 / c.dpiX, 1e-9);
        EXPECT_NEAR(whole.Height, c.pageHeight * 72.0 / c.dpiY, 1e-9);
        canvas.EndDoc();
        const auto pages = test_pdf::Pages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].Width, c.paperWidth, 0.01);
        EXPECT_NEAR(pages[0].Height, c.paperHeight, 0.01);
    }
}

TEST_F(PrinterCanvasTest, ToPointsCountsFromThePrintableAreasCorner) {
    const Printer printer = Select("Wide");
    PrinterCanvas canvas(printer, File("r.pdf"), "r");
    // 600 dots per inch across (0.12 point a dot), 300 down (0.24).
    const PageRect r = canvas.ToPoints({480, 300, 1080, 420});
    EXPECT_NEAR(r.X, (120 + 480) * 0.12, 1e-9);
    EXPECT_NEAR(r.Y, (30 + 300) * 0.24, 1e-9);
    EXPECT_NEAR(r.Width, 600 * 0.12, 1e-9);
    EXPECT_NEAR(r.Height, 120 * 0.24, 1e-9);
}

// Courier New advances 0.6 em a character, so a four-letter word at 12
// points is 28.8 points (120 dots at 300 dots per inch) wide. The base line
// of each word is read from its box: every word of one font stands the
// same distance above its box's bottom.
TEST_F(PrinterCanvasTest, PlacesTextByItsAlignmentAndThePrintableAreasOffsets) {
    struct Case {
        const char* word;
        uint32_t align;
        int32_t x, y;
        double left;      // points, the word's left end
        double baseline;  // points, before the font's ascent or descent
        int vertical;     // 0 base line at y, 1 top at y, -1 bottom at y
    };
    // Offsets 60 and 30 dots: a dot at (x, y) is ((60 + x) * 0.24, (30 + y) * 0.24).
    const Case cases[] = {
        {"LEFT", TA_LEFT | TA_BASELINE, 300, 600, 360 * 0.24, 630 * 0.24, 0},
        {"RIGT", TA_RIGHT | TA_BASELINE, 900, 600, 960 * 0.24 - 28.8, 630 * 0.24, 0},
        {"MIDL", TA_CENTER | TA_BASELINE, 1500, 600, 1560 * 0.24 - 14.4, 630 * 0.24, 0},
        {"TOPS", TA_LEFT | TA_TOP, 300, 900, 360 * 0.24, 930 * 0.24, 1},
        {"BOTM", TA_LEFT | TA_BOTTOM, 300, 1200, 360 * 0.24, 1230 * 0.24, -1},
        {"CTOP", TA_CENTER | TA_TOP, 1500, 900, 1560 * 0.24 - 14.4, 930 * 0.24, 1},
        {"RBOT", TA_RIGHT | TA_BOTTOM, 900, 1200, 960 * 0.24 - 28.8, 1230 * 0.24, -1},
        {"ZERO", TA_LEFT | TA_TOP, 0, 0, 60 * 0.24, 30 * 0.24, 1},
    };
    const Printer printer = Select("Laser");
    const std::string pdf = File("text.pdf");
    const CanvasFont courier{"Courier New", 12.0};
    FontMetrics metrics;
    {
        PrinterCanvas canvas(printer, pdf, "Alignment");
        canvas.SetFont(courier);
        EXPECT_EQ(canvas.TextWidth("LEFT"), 120);
        metrics = canvas.Document().Metrics(courier);
        EXPECT_EQ(canvas.TextHeight("N"), std::lround((metrics.Ascent + metrics.Descent) * 300 / 72));
        EXPECT_EQ(canvas.FontDescent(), std::lround(metrics.Descent * 300 / 72));
        for (const Case& c : cases) {
            canvas.SetTextAlign(c.align);
            EXPECT_EQ(canvas.TextAlign(), c.align);
            canvas.TextOut(c.x, c.y, c.word);
        }
        canvas.EndDoc();
    }
    const auto pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const test_pdf::Word* reference = pages[0].Find("LEFT");
    ASSERT_NE(reference, nullptr);
    const double belowBaseline = reference->YMax - 630 * 0.24;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const test_pdf::Word* word = pages[0].Find(c.word);
        ASSERT_NE(word, nullptr);
        EXPECT_NEAR(word->XMin, c.left, 0.05);
        EXPECT_NEAR(word->XMax - word->XMin, 28.8, 0.05);
        const double expected =
            c.baseline + (c.vertical > 0 ? metrics.Ascent : c.vertical < 0 ? -metrics.Descent : 0.0);
        EXPECT_NEAR(word->YMax - belowBaseline, expected, 0.05);
    }
}

// In landscape the resolutions change places too: a printer of 600 x 300
// dots per inch measures and places text across at 300.
TEST_F(PrinterCanvasTest, LandscapeMeasuresAndPlacesAcrossTheLongSide) {
    const std::string pdf = File("landscape.pdf");
    {
        const Printer printer = Select("Wide", true);
        PrinterCanvas canvas(printer, pdf, "Landscape");
        canvas.SetFont(CanvasFont{"Courier New", 12.0});
        EXPECT_EQ(canvas.TextWidth("WIDE"), 120);
        canvas.SetTextAlign(TA_RIGHT | TA_TOP);
        canvas.TextOut(canvas.PageWidth(), 0, "WIDE");
        canvas.EndDoc();
    }
    const auto pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].Width, 792, 0.01);
    const test_pdf::Word* word = pages[0].Find("WIDE");
    ASSERT_NE(word, nullptr);
    // Offset 30 dots across at 300 dots per inch; the printable area is
    // 3270 dots wide and ends at the paper's right edge.
    EXPECT_NEAR(word->XMax, 792.0, 0.05);
    EXPECT_NEAR(word->XMin, 792.0 - 28.8, 0.05);
    EXPECT_LT(word->YMin, 120 * 72.0 / 600 + 1.0);
}

TEST_F(PrinterCanvasTest, EachPageCarriesItsOwnText) {
    const std::string pdf = File("pages.pdf");
    {
        PrinterCanvas canvas(Select("Laser"), pdf, "Pages");
        EXPECT_EQ(canvas.PageCount(), 1);
        canvas.TextOut(100, 100, "ONE");
        canvas.NewPage();
        canvas.NewPage();
        canvas.TextOut(100, 100, "THREE");
        EXPECT_EQ(canvas.PageCount(), 3);
        canvas.EndDoc();
    }
    const auto pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].Find("ONE"), nullptr);
    EXPECT_TRUE(pages[1].Words.empty());
    EXPECT_NE(pages[2].Find("THREE"), nullptr);
    EXPECT_EQ(pages[2].Find("ONE"), nullptr);
}

// Rendered at the printer's own 300 dots per inch, one picture pixel is
// one device pixel; the printable area starts 60 across and 30 down.
TEST_F(PrinterCanvasTest, DrawsLinesAndRectanglesWithThePenAndBrushOnTheirPixels) {
    const std::string pdf = File("shapes.pdf");
    {
        PrinterCanvas canvas(Select("Laser"), pdf, "Shapes");
        // A one-pixel black line along row 200 from column 100 to 1000.
        canvas.MoveTo(100, 200);
        canvas.LineTo(1000, 200);
        // And on down from where it ended, three pixels wide, red.
        canvas.SetPen(0xFF0000, 3);
        canvas.LineTo(1000, 800);
        // A silver rectangle with a black outline.
        canvas.SetPen(0x000000);
        canvas.SetBrush(0xC0C0C0);
        canvas.Rectangle(100, 400, 600, 700);
        // Without an outline, and an outline without a fill.
        canvas.SetNullPen();
        canvas.Rectangle(100, 900, 600, 1100);
        canvas.MoveTo(100, 1150); // a null pen draws no line
        canvas.LineTo(600, 1150);
        canvas.SetPen(0x0000FF);
        canvas.SetNullBrush();
        canvas.Rectangle(100, 1200, 600, 1400);
        canvas.EndDoc();
    }
    const test_pdf::Picture page = test_pdf::Render(pdf, 1, 300);
    ASSERT_EQ(page.Width, 2550);
    ASSERT_EQ(page.Height, 3300);
    const auto at = [&](int x, int y) { return page.At(60 + x, 30 + y); };
    struct Probe {
        const char* what;
        int x, y;
        uint32_t rgb;
    };
    const Probe probes[] = {
        {"line", 500, 200, 0x000000},
        {"above the line", 500, 199, 0xFFFFFF},
        {"below the line", 500, 201, 0xFFFFFF},
        {"line's start", 100, 200, 0x000000},
        {"before the line", 98, 200, 0xFFFFFF},
        {"after the line", 1005, 200, 0xFFFFFF},
        {"red line", 1000, 500, 0xFF0000},
        {"red line's width", 1002, 500, 0xFF0000},
        {"beside the red line", 1004, 500, 0xFFFFFF},
        {"outline top", 300, 400, 0x000000},
        {"outline left", 100, 550, 0x000000},
        {"outline right, inside", 599, 550, 0x000000},
        {"outline bottom, inside", 300, 699, 0x000000},
        {"fill", 300, 550, 0xC0C0C0},
        {"right of the rectangle", 601, 550, 0xFFFFFF},
        {"below the rectangle", 300, 701, 0xFFFFFF},
        {"fill without outline", 300, 1000, 0xC0C0C0},
        {"its edge, no outline", 100, 1000, 0xC0C0C0},
        {"line of the null pen", 300, 1150, 0xFFFFFF},
        {"blue outline", 100, 1300, 0x0000FF},
        {"inside, no fill", 300, 1300, 0xFFFFFF},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(at(p.x, p.y), p.rgb) << p.what << " at " << p.x << "," << p.y << ": " << std::hex << at(p.x, p.y);
    }
}

TEST_F(PrinterCanvasTest, FileAppearsOnlyAtEndDoc) {
    const std::string pdf = File("job.pdf");
    std::ofstream(pdf) << "last run's file";
    {
        PrinterCanvas canvas(Select("Laser"), pdf, "Dropped");
        canvas.TextOut(100, 100, "DROPPED");
        canvas.NewPage();
    }
    {
        std::ifstream in(pdf);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "last run's file");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);

    {
        PrinterCanvas canvas(Select("Laser"), pdf, "Finished");
        canvas.TextOut(100, 100, "KEPT");
        canvas.EndDoc();
        // Nothing more reaches the finished file.
        canvas.TextOut(100, 200, "LATE");
        canvas.NewPage();
        canvas.Rectangle(0, 0, 100, 100);
        canvas.EndDoc();
    }
    const auto pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].Find("KEPT"), nullptr);
    EXPECT_EQ(pages[0].Find("LATE"), nullptr);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}

TEST_F(PrinterCanvasTest, MissingFolderRaisesAtTheStart) {
    const std::string pdf = (Folder() / "gone" / "job.pdf").string();
    try {
        PrinterCanvas canvas(Select("Laser"), pdf, "t");
        ADD_FAILURE() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_NE(e.Message().find(pdf), std::string::npos) << e.Message();
    }
}

} // namespace
} // namespace platform::print
