// The W-2's copies on a sheet (see w2_image_layout.h). Inches from the
// sheet's top-left corner; a panel "below" starts where the one before it
// ends.
#include "forms/w2/w2_image_layout.h"

namespace forms::w2 {
namespace {

using formkit::CountPanel;
using formkit::OverlayCountLayout;
using E = formkit::PanelEdges;

// Copies B, C, D, 1 and 2: two forms a sheet, 5.5 inches apart, each form
// with its strip below.
constexpr CountPanel kTwoImages[] = {
    {.Image = 0, .X = 0.5, .Y = 0.5, .Width = 7.5, .Height = 4.17},
    {.Image = 1, .X = 0.5, .Width = 7.5, .Height = 0.4, .Below = true},
};
// A copy with its instructions: one form a sheet, the instructions below.
constexpr CountPanel kWithInstructions[] = {
    {.Image = 0, .X = 0.5, .Y = 0.5, .Width = 7.5, .Height = 4.17},
    {.Image = 1, .X = 0.5, .Width = 7.5, .Height = 0.4, .Below = true},
    {.Image = 2, .X = 0.5, .Y = 5.75, .Width = 7.5, .Height = 5.0},
};
// Copy A: the upper form with its top strip, the lower with its bottom
// strip; placed as they stand, not nudged.
constexpr CountPanel kCopyA[] = {
    {.Image = 0, .X = 0.5, .Y = 0.5, .Width = 7.5, .Height = 4.17, .Edges = E::Uncut, .Slot = 0},
    {.Image = 1, .X = 0.5, .Width = 7.5, .Height = 1.33, .Below = true, .Edges = E::Uncut, .Slot = 0},
    {.Image = 2, .X = 0.5, .Y = 0.5, .Width = 7.5, .Height = 4.17, .Edges = E::Uncut, .Slot = 1},
    {.Image = 3, .X = 0.5, .Width = 7.5, .Height = 0.58, .Below = true, .Edges = E::Uncut, .Slot = 1},
};
// The 4-up sheet in quarters.
constexpr CountPanel kFourUpQuad[] = {
    {.Image = 0, .X = 0.1875, .Y = 0.25, .Width = 3.89, .Height = 5.0, .Edges = E::Clamp},
    {.Image = 1, .X = 4.35, .Y = 0.25, .Width = 3.89, .Height = 5.0, .Edges = E::ClampTopCutRight},
    {.Image = 2, .X = 0.25, .Y = 5.75, .Width = 3.89, .Height = 5.0, .Edges = E::ClampLeftCutBottom},
    {.Image = 3, .X = 4.35, .Y = 5.75, .Width = 3.89, .Height = 5.0},
};
// The 4-up sheet in four rows.
constexpr CountPanel kFourUpHorizontal[] = {
    {.Image = 0, .X = 0.5, .Y = 0.3, .Width = 7.25, .Height = 2.4, .Edges = E::Clamp},
    {.Image = 1, .X = 0.5, .Y = 3.0, .Width = 7.25, .Height = 2.4, .Edges = E::Clamp},
    {.Image = 2, .X = 0.5, .Y = 5.75, .Width = 7.25, .Height = 2.4, .Edges = E::Clamp},
    {.Image = 3, .X = 0.5, .Y = 8.4, .Width = 7.25, .Height = 2.4, .Edges = E::Clamp},
};
// The pressure-seal mailers on legal paper: four forms and the mailer part.
constexpr CountPanel kSealQuad[] = {
    {.Image = 0, .X = 0.58925, .Y = 0.5, .Width = 3.628125, .Height = 4.546875, .Edges = E::Clamp},
    {.Image = 1, .X = 4.3125, .Y = 0.5, .Width = 3.578125, .Height = 4.546875, .Edges = E::ClampTopCutRight},
    {.Image = 2, .X = 0.58925, .Y = 5.33925, .Width = 3.628125, .Height = 4.546875, .Edges = E::ClampLeftCutBottom},
    {.Image = 3, .X = 4.3125, .Y = 5.33925, .Width = 3.578125, .Height = 4.546875},
    {.Image = 4, .X = 0.515625, .Y = 10.75, .Width = 7.3, .Height = 3.0},
};
constexpr CountPanel kSealHorizontal[] = {
    {.Image = 0, .X = 0.6, .Y = 0.28, .Width = 7.25, .Height = 2.4, .Edges = E::Clamp},
    {.Image = 1, .X = 0.6, .Y = 2.83125, .Width = 7.25, .Height = 2.3375, .Edges = E::ClampTopCutRight},
    {.Image = 2, .X = 0.6, .Y = 5.33125, .Width = 7.25, .Height = 2.3375, .Edges = E::ClampLeftCutBottom},
    {.Image = 3, .X = 0.6, .Y = 7.8, .Width = 7.25, .Height = 2.3375},
    {.Image = 4, .X = 0.515625, .Y = 10.75, .Width = 7.3, .Height = 3.0},
};

constexpr OverlayCountLayout kW2ByCount[] = {
    {.Count = 2, .PerSheet = 2, .SlotStep = 5.5, .Panels = kTwoImages},
    {.Count = 3, .Panels = kWithInstructions},
    {.Count = 4, .FirstImage = "W2A", .PerSheet = 2, .SlotStep = 5.5, .Nudged = false, .Panels = kCopyA,
     .FillsLastSheet = true},
    {.Count = 4, .FirstImage = "W24UPBH", .Panels = kFourUpHorizontal},
    {.Count = 4, .Panels = kFourUpQuad},
    {.Count = 5, .FirstImage = "W24UPBH", .Panels = kSealHorizontal},
    {.Count = 5, .Panels = kSealQuad},
};

// The W-3 (and W-3SS): top, middle and bottom, not nudged.
constexpr CountPanel kW3Panels[] = {
    {.Image = 0, .X = 0.5, .Y = 0.5, .Width = 7.5, .Height = 4.67},
    {.Image = 1, .X = 0.5, .Width = 7.5, .Height = 0.8, .Below = true},
    {.Image = 2, .X = 0.5, .Width = 7.5, .Height = 4.53, .Below = true},
};

} // namespace

const formkit::FormSheetLayout kW2ImageSheet{
    .ByOverlayCount = kW2ByCount,
    .SummaryPanels = kW3Panels,
};

} // namespace forms::w2
