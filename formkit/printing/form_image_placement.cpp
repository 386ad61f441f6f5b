// Full-page form image placement (see form_image_placement.h).
#include "formkit/printing/form_image_placement.h"

#include "formkit/window/tax_child.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace formkit {
namespace {

// Scales a placement in inches by the printer's dots per inch, rounding the corner and the size
// separately so that the size does not vary with the position.
int32_t PlacementPixels(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

} // namespace

platform::print::PrinterCanvas::Rect PlaceFormImage(const TaxChildFields& fields, const ImagePlacement& placement,
                                                    const platform::print::PrinterCanvas::Rect& clip) {
    const double px = fields.PixelsPerInchX;
    const double py = fields.PixelsPerInchY;
    platform::print::PrinterCanvas::Rect rect;
    // At 600 dots per inch, a left of 0.5 and an offset of 100 give 300 - 100 = 200.
    rect.Left = PlacementPixels(px * placement.Left - fields.PhysicalOffsetX);
    rect.Top = PlacementPixels(py * placement.Top - fields.PhysicalOffsetY);
    // Only the right and bottom edges are limited; a corner beyond the clip leaves right less than
    // left.
    rect.Right = std::min(rect.Left + PlacementPixels(px * placement.Width), clip.Right);
    rect.Bottom = std::min(rect.Top + PlacementPixels(py * placement.Height), clip.Bottom);
    return rect;
}

} // namespace formkit
