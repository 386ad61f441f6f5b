// Loading and replaying form images on the printer page
// (form_image_replay.h).
#include "formkit/window/form_image_replay.h"

#include "formkit/window/tax_child.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {

// Places form images on the printer page and reports the ones that cannot be printed. PanelRect
// turns a panel's inches into device pixels; ReplayFormImage loads an image and passes it to
// ReplayLoadedFormImage, which plays it with its texts filled through FillImageText. Metafile
// errors from loading and from playing are both rethrown as EFormImageError with the overlay id,
// so callers handle one type of error.
std::string MissingFormImageText(std::string_view overlayId) {
    return "The form image " + std::string(overlayId) + " is not in the forms overlay database; printing stopped.";
}

std::string DamagedFormImageText(std::string_view overlayId, std::string_view reason) {
    return "The form image " + std::string(overlayId) + " is damaged and cannot be printed: " + std::string(reason);
}

platform::print::PrinterCanvas::Rect PanelRect(const TaxChildFields& fields, float horzNudge, float vertNudge,
                                               double x, double y, double width, double height,
                                               const platform::print::PrinterCanvas::Rect& clip) {
    platform::print::PrinterCanvas::Rect rect;
    // The physical offset comes off before truncation. With x 0.5, no nudge, 600 pixels per inch
    // and an offset of 100, Left is 200; a width of 3.5 then gives Right 2300.
    rect.Left = static_cast<int32_t>((horzNudge + x) * fields.PixelsPerInchX - fields.PhysicalOffsetX);
    rect.Top = static_cast<int32_t>((vertNudge + y) * fields.PixelsPerInchY - fields.PhysicalOffsetY);
    rect.Right = rect.Left + static_cast<int32_t>(width * fields.PixelsPerInchX);
    rect.Bottom = rect.Top + static_cast<int32_t>(height * fields.PixelsPerInchY);
    // Only the far edges are clipped; Left and Top stay as computed, even when negative.
    if (rect.Right > clip.Right) rect.Right = clip.Right;
    if (rect.Bottom > clip.Bottom) rect.Bottom = clip.Bottom;
    return rect;
}

void ReplayFormImage(const FormImageLoader& loader, platform::print::PrinterCanvas& canvas,
                     std::string_view overlayId, const platform::print::PrinterCanvas::Rect& rect,
                     const TokenValues& values) {
    platform::print::TMetafile image;
    try {
        // Empty() also catches a loader that answers true but fills nothing. This EFormImageError
        // is not an EMetafileError, so it passes the catch below with its own text.
        if (!loader(overlayId, image) || image.Empty()) throw EFormImageError(MissingFormImageText(overlayId));
    } catch (const platform::print::EMetafileError& error) {
        throw EFormImageError(DamagedFormImageText(overlayId, error.Message()));
    }
    ReplayLoadedFormImage(canvas, overlayId, image, rect, values);
}

void ReplayLoadedFormImage(platform::print::PrinterCanvas& canvas, std::string_view overlayId,
                           const platform::print::TMetafile& image, const platform::print::PrinterCanvas::Rect& rect,
                           const TokenValues& values) {
    try {
        // The lambda holds `values` by reference, so it must not be kept beyond this call.
        platform::print::PlayMetafile(canvas.Document(), image, canvas.ToPoints(rect),
                                      [&values](std::string_view text) { return FillImageText(text, values); });
    } catch (const platform::print::EMetafileError& error) {
        throw EFormImageError(DamagedFormImageText(overlayId, error.Message()));
    }
}

} // namespace formkit
