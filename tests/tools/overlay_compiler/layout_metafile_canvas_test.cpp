// Tests of the layout compiler's canvas: the records a layout becomes,
// against the same drawing written with the metafile writer call by call
// (inches and points in whole reference pixels, pens, brushes and fonts
// selected only when they change and replaced ones deleted).
#include "tools/overlay_compiler/layout_metafile_canvas.h"

#include "tools/overlay_compiler/layout_error.h"

#include "platform/print/metafile.h"
#include "platform/print/metafile_writer.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace overlay {
namespace {

using platform::print::ColorRef;
using platform::print::kBkModeTransparent;
using platform::print::kBrushStyleSolid;
using platform::print::kPenStyleSolid;
using platform::print::kStockNullBrush;
using platform::print::kStockNullPen;
using platform::print::kTaBaseline;
using platform::print::kTaCenter;
using platform::print::MetafileWriter;
using platform::print::TMetafile;

TEST(LayoutMetafileCanvasTest, ALayoutBecomesTheWriterCallsItStandsFor) {
    const CompiledImage image = CompileLayout(R"(image X 2 1
font a "Arial" 7.2 bold
line 0.1 0.2 1.1 0.2
line 0.1 0.3 1.1 0.3       # the same pen: no new pen record
pen 1.44 gray 128
rect 0.5 0.5 1 0.25        # a new pen replaces the old; no fill
fill gray 200
pen 0
rect 0 0 0.5 0.5           # no outline, filled
text a center 1 0.9 "~EIN"
color 255 0 0
box a 0.2 0.9
text a left 0.3 0.9 "x"    # nothing changed but the place
pen 0
line 0 0 1 1               # no outline: nothing drawn
)",
                                              "x.layout");
    MetafileWriter w(2, 1);
    w.SetBkMode(kBkModeTransparent);
    const uint32_t thinPen = w.CreatePen(kPenStyleSolid, 7, 0); // 0.5 pt
    w.SelectObject(thinPen);
    w.MoveTo(100, 200);
    w.LineTo(1100, 200);
    w.MoveTo(100, 300);
    w.LineTo(1100, 300);
    const uint32_t grayPen = w.CreatePen(kPenStyleSolid, 20, ColorRef(128, 128, 128)); // 1.44 pt
    w.SelectObject(grayPen);
    w.DeleteObject(thinPen);
    w.SelectStockObject(kStockNullBrush);
    w.Rectangle(500, 500, 1500, 750);
    w.SelectStockObject(kStockNullPen);
    w.DeleteObject(grayPen);
    const uint32_t brush = w.CreateBrush(kBrushStyleSolid, ColorRef(200, 200, 200));
    w.SelectObject(brush);
    w.Rectangle(0, 0, 500, 500);
    const uint32_t font = w.CreateFont({"Arial", 100, 700, false, 0}); // 7.2 pt
    w.SelectObject(font);
    w.SetTextAlign(kTaBaseline | kTaCenter);
    w.TextOut(1000, 900, "~EIN");
    w.SetTextAlign(kTaBaseline);
    w.SetTextColor(ColorRef(255, 0, 0));
    w.TextOut(200, 900, ",");
    w.TextOut(300, 900, "x");
    EXPECT_EQ(image.Bytes, w.Finish());
    EXPECT_EQ(image.Id, "X");
    EXPECT_EQ(image.Width, 2);
    EXPECT_EQ(image.Height, 1);
    EXPECT_EQ(image.Texts, (std::vector<std::string>{"~EIN", ",", "x"}));
    TMetafile metafile;
    EXPECT_NO_THROW(metafile.LoadFromBytes(image.Bytes));
}

// A thin pen keeps at least one pixel; the pen's default is 0.5 pt black.
TEST(LayoutMetafileCanvasTest, AHairlineKeepsOnePixelAndAGrayPenItsColour) {
    const CompiledImage image = CompileLayout("image H 1 1\npen 0.01\nline 0 0 1 0\npen 0.01 gray 7\nline 0 1 1 1\n", "h");
    MetafileWriter w(1, 1);
    w.SetBkMode(kBkModeTransparent);
    const uint32_t first = w.CreatePen(kPenStyleSolid, 1, 0);
    w.SelectObject(first);
    w.MoveTo(0, 0);
    w.LineTo(1000, 0);
    const uint32_t second = w.CreatePen(kPenStyleSolid, 1, ColorRef(7, 7, 7));
    w.SelectObject(second);
    w.DeleteObject(first);
    w.MoveTo(0, 1000);
    w.LineTo(1000, 1000);
    EXPECT_EQ(image.Bytes, w.Finish());
}

TEST(LayoutMetafileCanvasTest, FaultsOfTheSourceAndOfReadingAreLayoutErrors) {
    try {
        CompileLayout("image A 1 1\nrect 0 0 2 2\n", "dir/a.layout");
        ADD_FAILURE() << "no fault";
    } catch (const ELayoutError& error) {
        EXPECT_EQ(error.Message(), "dir/a.layout:2: (2, 2) lies outside the image");
    }
    platform::testing::TempDir folder;
    const std::string missing = folder.File("missing.layout");
    try {
        CompileLayoutFile(missing);
        ADD_FAILURE() << "no fault";
    } catch (const ELayoutError& error) {
        EXPECT_EQ(error.Message().rfind(missing + ": cannot be read", 0), 0u) << error.Message();
    }
}

} // namespace
} // namespace overlay
