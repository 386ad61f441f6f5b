// Where the W-2c's computer-drawn copies land: one W-2c a sheet, its top
// strip 0.41 in down, the 9.3333333 in body directly below it and the
// bottom strip below that (0.666666 in on Copy A, 0.416666 in on the
// others); Copy A at its fixed place whatever the nudges say, the other
// copies moved by them; only the bottom strip cut at the printable area.
// The W-3c: one 7.5 x 10 in image at (0.5, 0.66), cut at the right and
// bottom of the printable area. Device rectangles at 600 dots an inch
// worked out by hand from those measures.
#include "forms/w2/w2c_image_layout.h"

#include "formkit/printing/overlay_count_layout.h"
#include "formkit/window/tax_child.h"
#include "forms/w2/w2c_print_copies.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace forms::w2 {
namespace {

using Rect = platform::print::PrinterCanvas::Rect;
using Ids = std::vector<std::string>;
// A rectangle as left, top, right, bottom.
using Box = std::array<int, 4>;
using Placed = std::vector<std::pair<std::string, Box>>;

formkit::TaxChildFields Geometry(int offsetX, int offsetY) {
    formkit::TaxChildFields fields;
    fields.PixelsPerInchX = 600;
    fields.PixelsPerInchY = 600;
    fields.PhysicalOffsetX = offsetX;
    fields.PhysicalOffsetY = offsetY;
    return fields;
}

constexpr Rect kLetterClip{0, 0, 5100, 6600};

Placed Flat(const std::vector<formkit::PlacedImage>& placed) {
    Placed out;
    for (const formkit::PlacedImage& image : placed)
        out.emplace_back(image.OverlayId, Box{image.Rect.Left, image.Rect.Top, image.Rect.Right, image.Rect.Bottom});
    return out;
}

const Ids kCopyA{"W2CATOPM", "W2CA", "W2CABOTM"};
const Ids kCopyB{"W2CTOP", "W2CBODY", "W2CBBOTM"};
const Ids kCopy2{"W2CTOP", "W2CBODY", "W2C2BOTM"};

struct CopyCase {
    const char* what;
    Ids ids;
    float horzNudge, vertNudge;
    int offsetX, offsetY;
    Rect clip;
    Placed expected;
};

// 0.5 in = 300; the strip 0.41 in down (held a shade under 0.41, so 245
// dots once truncated), 0.25 in = 150 high; the body 9.3333333 in (5599)
// from the strip's bottom; the bottom strip from 9.9933333 in (5995), a
// 0.666666 in strip 399 high, a 0.416666 in strip 249.
TEST(W2cImageLayoutTest, EachCopyLandsOnOneSheetStripBodyAndStripOneBelowTheOther) {
    const CopyCase cases[] = {
        {"Copy A", kCopyA, 0, 0, 0, 0, kLetterClip,
         {{"W2CATOPM", {300, 245, 4800, 395}}, {"W2CA", {300, 395, 4800, 5994}}, {"W2CABOTM", {300, 5995, 4800, 6394}}}},
        {"Copy A is never nudged", kCopyA, 0.25F, -0.125F, 0, 0, kLetterClip,
         {{"W2CATOPM", {300, 245, 4800, 395}}, {"W2CA", {300, 395, 4800, 5994}}, {"W2CABOTM", {300, 5995, 4800, 6394}}}},
        {"Copy B", kCopyB, 0, 0, 0, 0, kLetterClip,
         {{"W2CTOP", {300, 245, 4800, 395}}, {"W2CBODY", {300, 395, 4800, 5994}}, {"W2CBBOTM", {300, 5995, 4800, 6244}}}},
        {"Copy B nudged 1/4 in right and 1/8 in up", kCopyB, 0.25F, -0.125F, 0, 0, kLetterClip,
         {{"W2CTOP", {450, 170, 4950, 320}}, {"W2CBODY", {450, 320, 4950, 5919}}, {"W2CBBOTM", {450, 5920, 4950, 6169}}}},
        {"Copy 2 on a printer with unprintable margins", kCopy2, 0, 0, 50, 100, kLetterClip,
         {{"W2CTOP", {250, 145, 4750, 295}}, {"W2CBODY", {250, 295, 4750, 5894}}, {"W2C2BOTM", {250, 5895, 4750, 6144}}}},
        // A short printable area: the strip and body stand whole, the
        // bottom strip is cut at its bottom only.
        {"Copy 2 cut at the printable bottom", kCopy2, 0, 0, 0, 0, {0, 0, 4600, 6100},
         {{"W2CTOP", {300, 245, 4800, 395}}, {"W2CBODY", {300, 395, 4800, 5994}}, {"W2C2BOTM", {300, 5995, 4800, 6100}}}},
        {"Copy A cut at the printable bottom", kCopyA, 0, 0, 0, 0, {0, 0, 4600, 6200},
         {{"W2CATOPM", {300, 245, 4800, 395}}, {"W2CA", {300, 395, 4800, 5994}}, {"W2CABOTM", {300, 5995, 4800, 6200}}}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const formkit::OverlayCountLayout* layout = formkit::FindOverlayCountLayout(kW2cImageSheet.ByOverlayCount, c.ids);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->PerSheet, 1);
        EXPECT_FALSE(layout->FillsLastSheet);
        for (const int slot : {0, 1})
            EXPECT_EQ(Flat(formkit::PlaceOverlayCount(*layout, c.ids, slot, Geometry(c.offsetX, c.offsetY),
                                                      c.horzNudge, c.vertNudge, c.clip)),
                      c.expected)
                << "slot " << slot;
    }
}

TEST(W2cImageLayoutTest, EveryCopyOfThePrintDialogIsLaidOutAndOnlyCopyAStaysPut) {
    const formkit::GdiFormCopies& copies = kW2cGdiCopies;
    const std::pair<const formkit::GdiCopyEntry*, bool> entries[] = {
        {&copies.A, false}, {&copies.B, true}, {&copies.C, true},
        {&copies.D, true},  {&copies.One, true}, {&copies.Two, true},
    };
    for (const auto& [entry, nudged] : entries) {
        SCOPED_TRACE(std::string(entry->Overlays));
        Ids ids;
        std::string id;
        for (const char c : entry->Overlays) {
            if (c == ',') {
                ids.push_back(id);
                id.clear();
            } else {
                id.push_back(c);
            }
        }
        ids.push_back(id);
        ASSERT_EQ(ids.size(), 3U);
        const formkit::OverlayCountLayout* layout = formkit::FindOverlayCountLayout(kW2cImageSheet.ByOverlayCount, ids);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->Nudged, nudged);
    }
}

TEST(W2cImageLayoutTest, TheW3cIsOneImageAtHalfAnInchAndTwoThirds) {
    const Ids ids{"W3C"};
    const std::pair<Rect, Box> cases[] = {
        {kLetterClip, {300, 396, 4800, 6396}},
        // Cut at the right and bottom of a smaller printable area.
        {{0, 0, 4700, 6300}, {300, 396, 4700, 6300}},
    };
    for (const auto& [clip, box] : cases)
        EXPECT_EQ(Flat(formkit::PlacePanels(kW2cImageSheet.SummaryPanels, ids, Geometry(0, 0), 0, 0, clip)),
                  (Placed{{"W3C", box}}));
}

} // namespace
} // namespace forms::w2
