// The W-2c's copies on a sheet (see w2c_image_layout.h). Inches from the
// sheet's top-left corner; a panel "below" starts where the one before it
// ends.
#include "forms/w2/w2c_image_layout.h"

namespace forms::w2 {
namespace {

using formkit::CountPanel;
using formkit::OverlayCountLayout;
using E = formkit::PanelEdges;

// The top strip 0.41 in down, the body below it; only the bottom strip is
// cut to the printable area.
constexpr double kStripTop = 0.41;
constexpr double kStripHeight = 0.25;
constexpr double kBodyHeight = 9.3333333;

// Copy A, with its taller bottom strip.
constexpr CountPanel kCopyA[] = {
    {.Image = 0, .X = 0.5, .Y = kStripTop, .Width = 7.5, .Height = kStripHeight, .Edges = E::Uncut},
    {.Image = 1, .X = 0.5, .Width = 7.5, .Height = kBodyHeight, .Below = true, .Edges = E::Uncut},
    {.Image = 2, .X = 0.5, .Width = 7.5, .Height = 0.666666, .Below = true, .Edges = E::CutBottom},
};
// Copies B, C, D, 1 and 2.
constexpr CountPanel kOtherCopies[] = {
    {.Image = 0, .X = 0.5, .Y = kStripTop, .Width = 7.5, .Height = kStripHeight, .Edges = E::Uncut},
    {.Image = 1, .X = 0.5, .Width = 7.5, .Height = kBodyHeight, .Below = true, .Edges = E::Uncut},
    {.Image = 2, .X = 0.5, .Width = 7.5, .Height = 0.416666, .Below = true, .Edges = E::CutBottom},
};

constexpr OverlayCountLayout kW2cByCount[] = {
    {.Count = 3, .FirstImage = "W2CATOPM", .Nudged = false, .Panels = kCopyA},
    {.Count = 3, .Panels = kOtherCopies},
};

// The W-3c: one image, not nudged, its right and bottom edges cut to the
// printable area.
constexpr CountPanel kW3cPanels[] = {
    {.Image = 0, .X = 0.5, .Y = 0.66, .Width = 7.5, .Height = 10.0},
};

} // namespace

const formkit::FormSheetLayout kW2cImageSheet{
    .ByOverlayCount = kW2cByCount,
    .SummaryPanels = kW3cPanels,
};

} // namespace forms::w2
