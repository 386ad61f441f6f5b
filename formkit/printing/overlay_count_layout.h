// A copy laid out by the number of its form images: a form whose copies
// differ in how many overlays make them up (a wage statement's copy of two
// images, a copy with its instructions page, the 4-up sheet, Copy A with
// its strips, the pressure-seal mailer) names, for each count, how many
// returns a sheet holds and where each image of a return lands. The print
// job loop (form_print_job.h) places a copy by the first entry that
// matches its overlay list; the form's sheet layout carries the entries
// (FormSheetLayout::ByOverlayCount), so no form is named in the loop.
//
// Constant data and pure functions; any thread.
#pragma once

#include "platform/print/printer_canvas.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

struct TaxChildFields;

// What happens to a panel's edges against the printable area (the
// canvas's clip rectangle).
enum class PanelEdges : uint8_t {
    Clip,            // right and bottom cut to the clip rectangle
    Clamp,           // a negative left or top becomes 0; nothing cut
    ClampTopCutRight, // a negative top becomes 0; the right edge cut
    ClampLeftCutBottom, // a negative left becomes 0; the bottom edge cut
    Uncut,           // placed as it stands
    CutBottom,       // the bottom edge cut to the clip rectangle alone
};

// One image of a return: the image `Image` of the overlay list, W x H
// inches with its top-left corner at X and at Y below the top of the
// return's slot (the slot's top is slot x SlotStep), or directly below
// the panel before it (Below).
struct CountPanel {
    uint8_t Image = 0;
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    bool Below = false;
    PanelEdges Edges = PanelEdges::Clip;
    // The panel belongs to the return in this slot only; -1: every slot.
    int8_t Slot = -1;
};

// The layout of the copies of `Count` images whose first image is
// `FirstImage` ("" any).
struct OverlayCountLayout {
    uint8_t Count = 0;
    std::string_view FirstImage = {};
    // Returns a sheet holds, and the inches between the tops of two slots.
    uint8_t PerSheet = 1;
    double SlotStep = 0;
    // The print dialog's nudges move the panels.
    bool Nudged = true;
    std::span<const CountPanel> Panels = {};
    // The last sheet of the copy left part-filled gets the free slots'
    // panels drawn with every token blank.
    bool FillsLastSheet = false;
};

// The entry of `layouts` for the overlay list `ids`; nullptr: none.
const OverlayCountLayout* FindOverlayCountLayout(std::span<const OverlayCountLayout> layouts,
                                                 std::span<const std::string> ids);

// One image placed on the page.
struct PlacedImage {
    std::string OverlayId;
    platform::print::PrinterCanvas::Rect Rect;

    friend bool operator==(const PlacedImage&, const PlacedImage&) = default;
};

// The panels of the return in `slot` of `layout` for the overlay list
// `ids`, in device pixels of `geometry`: x becomes trunc((x + nudge) x
// PixelsPerInchX - PhysicalOffsetX), y likewise down the page, a width or
// height trunc(inches x pixels per inch); the nudges (inches) only for a
// Nudged layout; each panel's edges as its PanelEdges says against `clip`.
// Panels naming an image the list lacks are left out.
std::vector<PlacedImage> PlaceOverlayCount(const OverlayCountLayout& layout, std::span<const std::string> ids,
                                           int32_t slot, const TaxChildFields& geometry, float horzNudge,
                                           float vertNudge, const platform::print::PrinterCanvas::Rect& clip);

// The same for a list of panels alone (a summary's images): slot 0.
std::vector<PlacedImage> PlacePanels(std::span<const CountPanel> panels, std::span<const std::string> ids,
                                     const TaxChildFields& geometry, float horzNudge, float vertNudge,
                                     const platform::print::PrinterCanvas::Rect& clip);

} // namespace formkit
