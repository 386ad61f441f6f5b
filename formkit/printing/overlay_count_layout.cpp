// A copy laid out by the number of its form images (overlay_count_layout.h).
#include "formkit/printing/overlay_count_layout.h"

#include "formkit/window/tax_child.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace formkit {
namespace {

using Rect = platform::print::PrinterCanvas::Rect;

Rect PlaceCountPanel(const CountPanel& panel, double top, const TaxChildFields& geometry, float horzNudge,
                     float vertNudge, const Rect& clip) {
    Rect rect;
    rect.Left = static_cast<int32_t>((panel.X + horzNudge) * geometry.PixelsPerInchX - geometry.PhysicalOffsetX);
    rect.Top = static_cast<int32_t>((top + vertNudge) * geometry.PixelsPerInchY - geometry.PhysicalOffsetY);
    rect.Right = rect.Left + static_cast<int32_t>(panel.Width * geometry.PixelsPerInchX);
    rect.Bottom = rect.Top + static_cast<int32_t>(panel.Height * geometry.PixelsPerInchY);
    const auto clampLeft = [&rect] {
        if (rect.Left >= 0) return;
        // Subtracting the negative left moves the right edge by the same distance, so the panel
        // shifts without changing width: -50 to 1000 becomes 0 to 1050. This must happen before
        // Left is zeroed.
        rect.Right -= rect.Left;
        rect.Left = 0;
    };
    const auto clampTop = [&rect] {
        if (rect.Top >= 0) return;
        rect.Bottom -= rect.Top;
        rect.Top = 0;
    };
    switch (panel.Edges) {
    case PanelEdges::Clip:
        rect.Right = std::min(rect.Right, clip.Right);
        rect.Bottom = std::min(rect.Bottom, clip.Bottom);
        break;
    case PanelEdges::Clamp:
        clampLeft();
        clampTop();
        break;
    case PanelEdges::ClampTopCutRight:
        clampTop();
        rect.Right = std::min(rect.Right, clip.Right);
        break;
    case PanelEdges::ClampLeftCutBottom:
        clampLeft();
        rect.Bottom = std::min(rect.Bottom, clip.Bottom);
        break;
    case PanelEdges::Uncut: break;
    case PanelEdges::CutBottom: rect.Bottom = std::min(rect.Bottom, clip.Bottom); break;
    }
    return rect;
}

std::vector<PlacedImage> PlaceSlotPanels(std::span<const CountPanel> panels, std::span<const std::string> ids,
                                         int32_t slot, double slotTop, const TaxChildFields& geometry,
                                         float horzNudge, float vertNudge, const Rect& clip) {
    std::vector<PlacedImage> placed;
    double previousBottom = slotTop;
    for (const CountPanel& panel : panels) {
        // A panel of another slot is skipped before previousBottom changes, so it does not push
        // down the panels that follow.
        if (panel.Slot >= 0 && panel.Slot != slot) continue;
        const double top = panel.Below ? previousBottom : slotTop + panel.Y;
        // Advanced even when the image turns out to be absent below, so its space stays reserved:
        // a panel at Y 0.5 with height 5 puts the next Below panel 5.5 inches under the slot top
        // either way. The value is in inches before nudging and cutting, so neither adds up along
        // the chain.
        previousBottom = top + panel.Height;
        if (panel.Image >= ids.size()) continue;
        placed.push_back({ids[panel.Image], PlaceCountPanel(panel, top, geometry, horzNudge, vertNudge, clip)});
    }
    return placed;
}

} // namespace

const OverlayCountLayout* FindOverlayCountLayout(std::span<const OverlayCountLayout> layouts,
                                                 std::span<const std::string> ids) {
    // The first match wins, so an entry naming a first image has to stand before one of the same
    // count that accepts any.
    for (const OverlayCountLayout& layout : layouts) {
        if (layout.Count != ids.size()) continue;
        if (!layout.FirstImage.empty() && (ids.empty() || ids.front() != layout.FirstImage)) continue;
        return &layout;
    }
    return nullptr;
}

std::vector<PlacedImage> PlaceOverlayCount(const OverlayCountLayout& layout, std::span<const std::string> ids,
                                           int32_t slot, const TaxChildFields& geometry, float horzNudge,
                                           float vertNudge, const Rect& clip) {
    // The nudges are by-value parameters, so zeroing them does not touch the caller's values.
    if (!layout.Nudged) horzNudge = vertNudge = 0;
    return PlaceSlotPanels(layout.Panels, ids, slot, layout.SlotStep * slot, geometry, horzNudge, vertNudge, clip);
}

std::vector<PlacedImage> PlacePanels(std::span<const CountPanel> panels, std::span<const std::string> ids,
                                     const TaxChildFields& geometry, float horzNudge, float vertNudge,
                                     const Rect& clip) {
    // With no layout there is no Nudged flag to consult, so the nudges apply as given; panels tied
    // to a slot above 0 are left out.
    return PlaceSlotPanels(panels, ids, 0, 0, geometry, horzNudge, vertNudge, clip);
}

} // namespace formkit
