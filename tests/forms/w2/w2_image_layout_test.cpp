// Where the W-2's computer-drawn copies land: each copy found by the
// number of its images (and its first image where two copies share a
// count), and the device rectangles of each slot at 600 dpi worked out
// from the 2024 forms' measures (two forms a sheet 5.5 in apart, the
// strips directly below each form, Copy A not nudged, the 4-up and
// pressure-seal panels clamped or cut at the page's edges); the W-3's
// three images one below the other.
#include "forms/w2/w2_image_layout.h"

#include "formkit/printing/overlay_count_layout.h"
#include "formkit/window/tax_child.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace forms::w2 {
namespace {

using formkit::PlacedImage;
using Rect = platform::print::PrinterCanvas::Rect;
using Ids = std::vector<std::string>;
// A rectangle as left, top, right, bottom.
using Box = std::array<int, 4>;

formkit::TaxChildFields Geometry(int offsetX = 0, int offsetY = 0) {
    formkit::TaxChildFields fields;
    fields.PixelsPerInchX = 600;
    fields.PixelsPerInchY = 600;
    fields.PhysicalOffsetX = offsetX;
    fields.PhysicalOffsetY = offsetY;
    return fields;
}

constexpr Rect kLetterClip{0, 0, 5100, 6600};

std::vector<std::pair<std::string, Box>> Flat(const std::vector<PlacedImage>& placed) {
    std::vector<std::pair<std::string, Box>> out;
    for (const PlacedImage& image : placed)
        out.emplace_back(image.OverlayId, Box{image.Rect.Left, image.Rect.Top, image.Rect.Right, image.Rect.Bottom});
    return out;
}

struct SlotCase {
    const char* copy;
    Ids ids;
    int slot;
    float horzNudge, vertNudge;
    int offsetX, offsetY;
    Rect clip;
    std::vector<std::pair<std::string, Box>> expected;
};

// 600 dots an inch: 0.5 in = 300, a 4.17 in form = 2502, a 0.4 in strip =
// 240; slot 1 starts 5.5 in (3300) lower.
const std::vector<SlotCase>& SlotCases() {
    static const std::vector<SlotCase> cases = {
        {"B, upper form", {"W2B", "W2BBOT"}, 0, 0, 0, 0, 0, kLetterClip,
         {{"W2B", {300, 300, 4800, 2802}}, {"W2BBOT", {300, 2802, 4800, 3042}}}},
        {"B, lower form: 6.0 in, strip at 10.17 in", {"W2B", "W2BBOT"}, 1, 0, 0, 0, 0, kLetterClip,
         {{"W2B", {300, 3600, 4800, 6102}}, {"W2BBOT", {300, 6102, 4800, 6342}}}},
        {"territory copy 1, nudged 1/4 in right and 1/8 in up", {"W2GU1", "W2GU1BOT"}, 1, 0.25F, -0.125F, 0, 0,
         kLetterClip, {{"W2GU1", {450, 3525, 4950, 6027}}, {"W2GU1BOT", {450, 6027, 4950, 6267}}}},
        {"B with instructions at 5.75 in", {"W2B", "W2BBOT", "W2BI"}, 0, 0, 0, 0, 0, kLetterClip,
         {{"W2B", {300, 300, 4800, 2802}}, {"W2BBOT", {300, 2802, 4800, 3042}}, {"W2BI", {300, 3450, 4800, 6450}}}},
        {"B, instructions cut at the printable bottom", {"W2B", "W2BBOT", "W2CTAG"}, 0, 0, 0, 0, 0,
         {0, 0, 5100, 6300},
         {{"W2B", {300, 300, 4800, 2802}}, {"W2BBOT", {300, 2802, 4800, 3042}}, {"W2CTAG", {300, 3450, 4800, 6300}}}},
        {"Copy A upper: the 1.33 in top strip", {"W2A", "W2ATOPM", "W2A", "W2ABOTM"}, 0, 0.5F, 0.5F, 0, 0,
         kLetterClip, {{"W2A", {300, 300, 4800, 2802}}, {"W2ATOPM", {300, 2802, 4800, 3600}}}},
        {"Copy A lower at 6.0 in, never nudged nor cut", {"W2A", "W2ATOPM", "W2A", "W2ABOTM"}, 1, 0.5F, 0.5F, 0, 0,
         {0, 0, 4000, 6000}, {{"W2A", {300, 3600, 4800, 6102}}, {"W2ABOTM", {300, 6102, 4800, 6450}}}},
        // 1/4 in and 1/3 in of unprintable margin: the first quarter's
        // corner at (-37, -50) moves to the page's corner whole; the
        // second keeps its left and is cut at the right; the third is cut
        // at the bottom; the fourth at both.
        {"4-up quad", {"W24UPB", "W24UP2", "W24UPC", "W24UP2"}, 0, 0, 0, 150, 200, {0, 0, 4650, 6200},
         {{"W24UPB", {0, 0, 2334, 3000}},
          {"W24UP2", {2460, 0, 4650, 3000}},
          {"W24UPC", {0, 3250, 2334, 6200}},
          {"W24UP2", {2460, 3250, 4650, 6200}}}},
        {"4-up horizontal", {"W24UPBH", "W24UP2H", "W24UP2H", "W24UPCH"}, 0, 0, 0, 0, 0, kLetterClip,
         {{"W24UPBH", {300, 180, 4650, 1620}},
          {"W24UP2H", {300, 1800, 4650, 3240}},
          {"W24UP2H", {300, 3450, 4650, 4890}},
          {"W24UPCH", {300, 5040, 4650, 6480}}}},
        {"pressure seal on legal paper", {"W24UPC", "W24UPB", "W24UP2", "W24UP2", "W2PSEAL"}, 0, 0, 0, 0, 0,
         {0, 0, 5100, 8400},
         {{"W24UPC", {353, 300, 2529, 3028}},
          {"W24UPB", {2587, 300, 4733, 3028}},
          {"W24UP2", {353, 3203, 2529, 5931}},
          {"W24UP2", {2587, 3203, 4733, 5931}},
          {"W2PSEAL", {309, 6450, 4689, 8250}}}},
        {"horizontal pressure seal", {"W24UPBH", "W24UPCH", "W24UP2H", "W24UP2H", "W2PSEAL"}, 0, 0, 0, 0, 0,
         {0, 0, 5100, 8400},
         {{"W24UPBH", {360, 168, 4710, 1608}},
          {"W24UPCH", {360, 1698, 4710, 3100}},
          {"W24UP2H", {360, 3198, 4710, 4600}},
          {"W24UP2H", {360, 4680, 4710, 6082}},
          {"W2PSEAL", {309, 6450, 4689, 8250}}}},
    };
    return cases;
}

TEST(W2ImageLayoutTest, EachCopyAndSlotLandsOnTheRectanglesOfThe2024Forms) {
    for (const SlotCase& c : SlotCases()) {
        SCOPED_TRACE(c.copy);
        const formkit::OverlayCountLayout* layout =
            formkit::FindOverlayCountLayout(kW2ImageSheet.ByOverlayCount, c.ids);
        ASSERT_NE(layout, nullptr);
        const auto placed = Flat(formkit::PlaceOverlayCount(*layout, c.ids, c.slot, Geometry(c.offsetX, c.offsetY),
                                                            c.horzNudge, c.vertNudge, c.clip));
        ASSERT_EQ(placed.size(), c.expected.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].first, c.expected[i].first) << i;
            EXPECT_EQ(placed[i].second, c.expected[i].second) << placed[i].first << " " << i;
        }
    }
}

TEST(W2ImageLayoutTest, SheetsAndTheLastSheetsFiller) {
    struct Case {
        Ids ids;
        int perSheet;
        bool fills;
    };
    const Case cases[] = {
        {{"W2B", "W2BBOT"}, 2, false},
        {{"W2C", "W2CBOT", "W2CI"}, 1, false},
        {{"W2A", "W2ATOPM", "W2A", "W2ABOTM"}, 2, true},
        {{"W24UPB", "W24UP2", "W24UPC", "W24UP2"}, 1, false},
        {{"W24UPC", "W24UPB", "W24UP2", "W24UP2", "W2PSEAL"}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.front());
        const formkit::OverlayCountLayout* layout =
            formkit::FindOverlayCountLayout(kW2ImageSheet.ByOverlayCount, c.ids);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->PerSheet, c.perSheet);
        EXPECT_EQ(layout->FillsLastSheet, c.fills);
    }
    // A list of a count no copy has is laid out by the common panels.
    EXPECT_EQ(formkit::FindOverlayCountLayout(kW2ImageSheet.ByOverlayCount, Ids{"W2B"}), nullptr);
    EXPECT_EQ(formkit::FindOverlayCountLayout(kW2ImageSheet.ByOverlayCount, Ids(6, "W2B")), nullptr);
}

TEST(W2ImageLayoutTest, TheW3ImagesLieOneBelowTheOtherFromHalfAnInch) {
    // 7.5 x 4.67 at (0.5, 0.5); 0.8 in at 5.17; 4.53 in at 5.97: cut at the
    // printable bottom; nudges have no say.
    const Ids ids{"W3TOP", "W3MID", "W3BOT"};
    const auto placed = Flat(formkit::PlacePanels(kW2ImageSheet.SummaryPanels, ids, Geometry(), 0, 0, {0, 0, 5100, 6200}));
    const std::vector<std::pair<std::string, Box>> expected = {
        {"W3TOP", {300, 300, 4800, 3102}}, {"W3MID", {300, 3102, 4800, 3582}}, {"W3BOT", {300, 3582, 4800, 6200}}};
    ASSERT_EQ(placed.size(), expected.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].first, expected[i].first);
        EXPECT_EQ(placed[i].second, expected[i].second) << i;
    }
}

} // namespace
} // namespace forms::w2
