// Tests of what the form-image player draws, looked at in the pixels of
// PNG pages: pens and brushes (selected, stock, null), lines from the
// current position, text colour and background, rotated text, the
// tax-form boxes and the Intelligent Mail bars; and, in the PDF, the font
// files that stand in for the faces an image names.
#include "platform/print/metafile_player.h"

#include "platform/print/print_document.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/print/emf_builder.h"
#include "tests/platform/print/print_test_folder.h"
#include "tests/support/pdf_inspection.h"

namespace platform::print {
namespace {

using testing::EmfBuilder;
using testing::EmfRgb;

constexpr uint32_t kDrawingWhite = 0xFFFFFF;
constexpr uint32_t kDrawingBlack = 0x000000;
constexpr uint32_t kDrawingRed = 0xFF0000; // pixels are 0xRRGGBB
constexpr uint32_t kDrawingBlue = 0x0000FF;
constexpr uint32_t kDrawingGray = 0x808080;

struct DrawingSurfaceDeleter {
    void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};

// The pixels of a PNG page.
class DrawingPicture {
public:
    explicit DrawingPicture(const std::string& png) : surface_(cairo_image_surface_create_from_png(png.c_str())) {}
    bool Loaded() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
    // 0xRRGGBB of the pixel at (x, y).
    uint32_t At(int x, int y) const {
        cairo_surface_flush(surface_.get());
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const int stride = cairo_image_surface_get_stride(surface_.get());
        uint32_t pixel;
        std::memcpy(&pixel, data + y * stride + 4 * x, 4);
        return pixel & 0xFFFFFF;
    }
    bool Dark(int x, int y) const {
        const uint32_t p = At(x, y);
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 96;
    }
    // How many pixels of the rectangle are near `rgb`.
    int Count(int left, int top, int right, int bottom, uint32_t rgb) const {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const uint32_t p = At(x, y);
                int distance = 0;
                for (int shift : {0, 8, 16})
                    distance += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF));
                if (distance < 48) ++count;
            }
        }
        return count;
    }

private:
    std::unique_ptr<cairo_surface_t, DrawingSurfaceDeleter> surface_;
};

class MetafileDrawingTest : public ::testing::Test {
protected:
    MetafileDrawingTest() { std::filesystem::create_directories(std::filesystem::path(folder_.File("x")).parent_path()); }

    // Plays `image` onto a whole letter page drawn at `dotsPerInch`.
    DrawingPicture Draw(const EmfBuilder& image, double dotsPerInch = 100) {
        const std::string png = folder_.File("page.png");
        {
            PrintDocument job(DocumentKind::Png, png, "page", PageSize{}, dotsPerInch);
            TMetafile metafile;
            metafile.LoadFromBytes(image.Bytes());
            PlayMetafile(job, metafile, PageRect{0, 0, 612, 792});
            job.Finish();
        }
        DrawingPicture picture(PngPageFile(png, 1));
        EXPECT_TRUE(picture.Loaded());
        return picture;
    }

    print_test::FolderGuard folder_;
};

// A rectangle from (1 in, 1 in) to (3 in, 2 in) over a blue field: its
// inside shows the brush (or the field for no brush), its left side the
// pen (or the field for no pen). At 100 dots per inch.
TEST_F(MetafileDrawingTest, RectanglesUseTheSelectedPenAndBrush) {
    struct Case {
        const char* what;
        std::function<void(EmfBuilder&)> select;
        uint32_t inside, side, outsideSide;
    };
    const auto redPen = [](EmfBuilder& b) { b.CreatePen(1, 0, 20, EmfRgb(255, 0, 0)).SelectObject(1); };
    const auto grayBrush = [](EmfBuilder& b) { b.CreateBrush(2, 0, EmfRgb(128, 128, 128)).SelectObject(2); };
    const Case cases[] = {
        {"black pen, stock white brush",
         [](EmfBuilder& b) { b.CreatePen(1, 0, 20, 0).SelectObject(1).SelectStock(0); }, kDrawingWhite, kDrawingBlack,
         kDrawingBlue},
        {"red pen, gray brush", [&](EmfBuilder& b) { redPen(b); grayBrush(b); }, kDrawingGray, kDrawingRed, kDrawingBlue},
        {"red pen, stock null brush", [&](EmfBuilder& b) { redPen(b); b.SelectStock(5); }, kDrawingBlue, kDrawingRed,
         kDrawingBlue},
        {"stock null pen, gray brush", [&](EmfBuilder& b) { grayBrush(b); b.SelectStock(8); }, kDrawingGray,
         kDrawingGray, kDrawingBlue},
        {"pen of the null style", [&](EmfBuilder& b) { grayBrush(b); b.CreatePen(1, 5, 20, 0).SelectObject(1); },
         kDrawingGray, kDrawingGray, kDrawingBlue},
        {"stock black brush and null pen",
         [](EmfBuilder& b) { b.SelectStock(4).SelectStock(8); }, kDrawingBlack, kDrawingBlack, kDrawingBlue},
        {"a deleted pen stays selected until another is",
         [&](EmfBuilder& b) { redPen(b); grayBrush(b); b.DeleteObject(1).SelectObject(1); }, kDrawingGray, kDrawingRed,
         kDrawingBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmfBuilder image;
        image.CreateBrush(3, 0, EmfRgb(0, 0, 255)).SelectObject(3).SelectStock(8).Rectangle(500, 500, 4000, 3000);
        image.SelectStock(7).SelectStock(0);
        c.select(image);
        image.Rectangle(1000, 1000, 3000, 2000);
        const DrawingPicture picture = Draw(image);
        EXPECT_EQ(picture.Count(195, 145, 205, 155, c.inside), 100) << std::hex << picture.At(200, 150);
        EXPECT_EQ(picture.At(100, 150), c.side) << std::hex << picture.At(100, 150);
        EXPECT_EQ(picture.At(97, 150), c.outsideSide) << std::hex << picture.At(97, 150);
    }
}

// Line-to draws from the current position and moves it; polylines neither
// use nor move it; a polyline of one point draws nothing; a pen of width 0
// still draws.
TEST_F(MetafileDrawingTest, LinesFollowTheCurrentPosition) {
    EmfBuilder image;
    image.CreatePen(1, 0, 20, 0)
        .SelectObject(1)
        .MoveTo(1000, 3000)
        .LineTo(3000, 3000)
        .LineTo(3000, 4000)
        .Polyline16({{4000, 3000}, {6000, 3000}})
        .Polyline({{7000, 1000}})
        .LineTo(1000, 4000)
        .CreatePen(2, 0, 0, 0)
        .SelectObject(2)
        .MoveTo(1000, 6000)
        .LineTo(7000, 6000);
    const DrawingPicture picture = Draw(image);
    EXPECT_TRUE(picture.Dark(200, 300));  // first line
    EXPECT_TRUE(picture.Dark(300, 350));  // second, from where the first ended
    EXPECT_TRUE(picture.Dark(500, 300));  // the polyline
    EXPECT_TRUE(picture.Dark(200, 400));  // third line, from (3000, 4000), not from the polyline's end
    EXPECT_FALSE(picture.Dark(350, 350)); // nothing from the polyline's end
    EXPECT_FALSE(picture.Dark(350, 300)); // the gap between first line and polyline
    EXPECT_EQ(picture.Count(690, 90, 710, 110, kDrawingWhite), 400); // the one-point polyline
    EXPECT_LT(picture.At(400, 600) & 0xFF, 0xF0u);                    // the thinnest line
}

// Text in the text colour; with an opaque background its cell is filled
// with the background colour, with a transparent one not.
TEST_F(MetafileDrawingTest, TextColourAndBackgroundMode) {
    struct Case {
        const char* what;
        uint32_t mode;
        bool filled;
    };
    for (const Case& c : {Case{"opaque", 2, true}, Case{"transparent", 1, false}}) {
        SCOPED_TRACE(c.what);
        EmfBuilder image;
        image.CreateFont(1, -500, u"Courier New")
            .SelectObject(1)
            .SetTextAlign(24)
            .SetTextColor(EmfRgb(255, 0, 0))
            .SetBkColor(EmfRgb(0, 0, 255))
            .SetBkMode(c.mode)
            .TextOut(1000, 2000, u"HHH");
        const DrawingPicture picture = Draw(image);
        // The cell: 3 x 0.6 x 50 pixels wide, from about 42 above the base line to 15 below.
        EXPECT_GT(picture.Count(100, 160, 190, 200, kDrawingRed), 100);
        const int blue = picture.Count(100, 160, 190, 210, kDrawingBlue);
        if (c.filled) {
            EXPECT_GT(blue, 1000);
        } else {
            EXPECT_EQ(blue, 0);
        }
        EXPECT_EQ(picture.Count(195, 140, 230, 215, kDrawingBlue), 0); // nothing beyond the cell
    }
}

// A font's escapement turns its text counter-clockwise about the
// reference point.
TEST_F(MetafileDrawingTest, EscapementTurnsTheText) {
    EmfBuilder image;
    image.CreateFont(1, -500, u"Courier New", 400, false, 900).SelectObject(1).SetBkMode(1).SetTextAlign(24);
    image.TextOut(2000, 4000, u"IIII");
    const DrawingPicture picture = Draw(image);
    EXPECT_GT(picture.Count(180, 280, 200, 400, kDrawingBlack), 100); // above the point, left of it
    EXPECT_EQ(picture.Count(200, 300, 400, 420, kDrawingBlack), 0);  // not to the right
}

// "," is an empty box and "+" a ticked one, each a square outline as big as
// the font's size standing on the base line; other characters are letters.
TEST_F(MetafileDrawingTest, TaxFontDrawsEmptyAndTickedBoxes) {
    EmfBuilder image;
    image.CreateFont(1, -500, u"ZelmTaxFont").SelectObject(1).SetBkMode(1).SetTextAlign(24);
    image.TextOut(1000, 2000, u",+").TextOut(1000, 3000, u"A+");
    const DrawingPicture picture = Draw(image);
    // The boxes: 50 pixels a side from (100, 150) and (150, 150).
    EXPECT_FALSE(picture.Dark(125, 175)); // the empty box's middle
    EXPECT_TRUE(picture.Dark(101, 175));  // its left side
    EXPECT_TRUE(picture.Dark(125, 151));  // its top
    EXPECT_TRUE(picture.Dark(125, 198));  // its bottom, on the base line
    EXPECT_TRUE(picture.Dark(148, 175));  // its right side
    EXPECT_TRUE(picture.Dark(175, 175));  // the tick crosses the middle of the second box
    EXPECT_TRUE(picture.Dark(198, 175));  // its right side
    EXPECT_FALSE(picture.Dark(125, 140)); // nothing above the boxes
    EXPECT_FALSE(picture.Dark(210, 175)); // nor after them
    // "A" in Liberation Sans (0.667 em wide), then a ticked box.
    EXPECT_GT(picture.Count(100, 260, 133, 300, kDrawingBlack), 20);
    EXPECT_TRUE(picture.Dark(158, 275)); // the tick's middle

    // In the PDF only the letter is text.
    const std::string pdf = folder_.File("boxes.pdf");
    {
        PrintDocument job(DocumentKind::Pdf, pdf, "boxes");
        TMetafile metafile;
        metafile.LoadFromBytes(image.Bytes());
        PlayMetafile(job, metafile, PageRect{0, 0, 612, 792});
        job.Finish();
    }
    const auto words = test_pdf::FirstPageWords(pdf);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].Text, "A");
}

// Intelligent Mail bars at 16 points and 300 dots per inch: the pitch is
// 300 / 22 pixels, a full bar 0.145 inch (43.5 pixels) standing on the
// base line, the tracker 0.048 inch about the bars' middle; ascenders and
// descenders reach from the tracker to the top and to the bottom.
TEST_F(MetafileDrawingTest, BarcodeFontDrawsTheFourBars) {
    EmfBuilder image;
    image.CreateFont(1, -222, u"USPS4CB").SelectObject(1).SetBkMode(1).SetTextAlign(24);
    image.TextOut(1000, 2000, u"FADT-x ").TextOut(1000, 3000, std::u16string(65, u'F'));
    const DrawingPicture picture = Draw(image, 300);
    const double pitch = 300.0 / 22.0;
    struct Bar {
        char letter;
        bool top, middle, bottom;
    };
    const Bar bars[] = {{'F', true, true, true}, {'A', true, true, false}, {'D', false, true, true},
                        {'T', false, true, false}};
    // Base line at 600; the bars' middle at 578, the top rows at 560, the bottom rows at 596.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(bars[i].letter);
        const int x = static_cast<int>(300 + (i + 0.5) * pitch);
        EXPECT_EQ(picture.Dark(x, 560), bars[i].top);
        EXPECT_EQ(picture.Dark(x, 578), bars[i].middle);
        EXPECT_EQ(picture.Dark(x, 596), bars[i].bottom);
        EXPECT_FALSE(picture.Dark(x, 553)); // nothing above a full bar
        EXPECT_FALSE(picture.Dark(static_cast<int>(300 + (i + 1) * pitch), 578)); // the gap after it
    }
    EXPECT_FALSE(picture.Dark(static_cast<int>(300 + 4.5 * pitch), 578)); // "-", "x", " " draw nothing
    // 65 bars ~ 2.95 inches.
    EXPECT_TRUE(picture.Dark(static_cast<int>(300 + 64.5 * pitch), 880));
    EXPECT_FALSE(picture.Dark(static_cast<int>(300 + 65.5 * pitch), 880));
}

// The faces the images name are drawn with their stand-ins, which the PDF
// embeds; bold and italic choose the family's bold and italic files.
TEST_F(MetafileDrawingTest, FacesAreDrawnWithTheirStandIns) {
    struct Case {
        std::u16string face;
        int32_t weight;
        bool italic;
        const char* embedded;
    };
    const Case cases[] = {
        {u"Arial", 400, false, "LiberationSans "},
        {u"Arial", 700, false, "LiberationSans-Bold "},
        {u"arial", 400, true, "LiberationSans-Italic "},
        {u"Courier New", 400, false, "LiberationMono "},
        {u"COURIER NEW", 700, false, "LiberationMono-Bold "},
        {u"Times New Roman", 400, false, "LiberationSerif "},
        {u"OCR-A", 400, false, "OCRA"},
        {u"ZelmTaxFont", 400, false, "LiberationSans "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.embedded);
        EmfBuilder image;
        image.CreateFont(1, -200, c.face, c.weight, c.italic).SelectObject(1).SetBkMode(1).TextOut(1000, 1000, u"A1");
        const std::string pdf = folder_.File("face.pdf");
        {
            PrintDocument job(DocumentKind::Pdf, pdf, "face");
            TMetafile metafile;
            metafile.LoadFromBytes(image.Bytes());
            PlayMetafile(job, metafile, PageRect{0, 0, 612, 792});
            job.Finish();
        }
        const std::string fonts = test_pdf::FontList(pdf);
        EXPECT_NE(fonts.find(c.embedded), std::string::npos) << fonts;
    }
}

} // namespace
} // namespace platform::print
