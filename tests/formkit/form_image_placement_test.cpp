// Where the full-page images land: sizes and corners in inches turned into
// device pixels for each image (rounded, halves to even), the physical
// offsets taken off, and right and bottom cut back to the clipping
// rectangle.
#include "formkit/printing/form_image_placement.h"

#include "formkit/window/tax_child.h"

#include <gtest/gtest.h>

namespace formkit::testing {
namespace {

TEST(FormImagePlacementTest, InchesBecomeDevicePixelsWithinTheClippingRectangle) {
    using Rect = platform::print::PrinterCanvas::Rect;
    struct Case {
        const char* name;
        ImagePlacement placement;
        int32_t ppi, offsetX, offsetY;
        Rect clip;
        Rect expected;
    };
    const Rect wide{0, 0, 10000, 10000};
    const Case cases[] = {
        // 187.5 - 60 = 127.5 goes to 128; 7.3437 x 300 = 2203.11, 10.2429 x
        // 300 = 3072.87.
        {"1096 at 300 dpi", kTransmittalPlacement, 300, 60, 30, wide, {128, 45, 128 + 2203, 45 + 3073}},
        {"1096 cut back", kTransmittalPlacement, 300, 60, 30, {0, 0, 2300, 3000}, {128, 45, 2300, 3000}},
        {"first notice page", kNoticeFirstPagePlacement, 600, 0, 0, wide, {300, 210, 300 + 4497, 210 + 6158}},
        {"second notice page", kNoticeSecondPagePlacement, 300, 60, 30, wide, {90, 75, 90 + 2248, 75 + 525}},
        // 0.625 x 4 = 2.5 goes to the even 2.
        {"halves to even", kTransmittalPlacement, 4, 0, 0, wide, {2, 1, 2 + 29, 1 + 41}},
    };
    for (const Case& c : cases) {
        TaxChildFields fields;
        fields.PixelsPerInchX = c.ppi;
        fields.PixelsPerInchY = c.ppi;
        fields.PhysicalOffsetX = c.offsetX;
        fields.PhysicalOffsetY = c.offsetY;
        const Rect rect = PlaceFormImage(fields, c.placement, c.clip);
        EXPECT_EQ(rect.Left, c.expected.Left) << c.name;
        EXPECT_EQ(rect.Top, c.expected.Top) << c.name;
        EXPECT_EQ(rect.Right, c.expected.Right) << c.name;
        EXPECT_EQ(rect.Bottom, c.expected.Bottom) << c.name;
    }
}

} // namespace
} // namespace formkit::testing
