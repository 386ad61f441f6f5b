// Playing a form image on the printer page: the image of an overlay id is
// loaded from the forms-overlay database and replayed, stretched onto a
// rectangle of the printer canvas's device pixels, with every text record
// passed through the form fill (FillImageText, form_image_tokens.h). Also
// the rectangle of a panel placed in inches on the sheet, as the form
// windows lay their copies out.
//
// A print run never draws a form's values over a stale image: an id the
// database does not hold, and an image the player finds damaged, stop the
// run with EFormImageError naming the overlay id.
//
// The printing thread (the user-interface thread) only.
#pragma once

#include "formkit/description/form_image_tokens.h"
#include "platform/base/exception.h"
#include "platform/print/printer_canvas.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform::print {
class TMetafile;
} // namespace platform::print

namespace formkit {

struct TaxChildFields;

// A form image that cannot be printed; the message names its overlay id.
class EFormImageError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// Loads the image of an overlay id into the metafile; false (the metafile
// empty) when there is none. TQLDM::LoadFormOverlay in the program.
using FormImageLoader = std::function<bool(std::string_view overlayId, platform::print::TMetafile& image)>;

// The messages of EFormImageError.
std::string MissingFormImageText(std::string_view overlayId);
std::string DamagedFormImageText(std::string_view overlayId, std::string_view reason);

// The device-pixel rectangle of a panel `width` x `height` inches placed
// `x` inches from the left and `y` from the top of the sheet, moved by the
// nudges (inches): left = trunc((horzNudge + x) x PixelsPerInchX -
// PhysicalOffsetX), top likewise down the page, right = left +
// trunc(width x PixelsPerInchX), bottom = top + trunc(height x
// PixelsPerInchY); right and bottom are lowered to `clip`'s when they lie
// beyond it.
platform::print::PrinterCanvas::Rect PanelRect(const TaxChildFields& fields, float horzNudge, float vertNudge,
                                               double x, double y, double width, double height,
                                               const platform::print::PrinterCanvas::Rect& clip);

// Loads the image of `overlayId` with `loader` and replays it onto `rect`
// of the canvas's current page, each token filled from `values`.
// Raises EFormImageError (MissingFormImageText) when the loader finds no
// image, and (DamagedFormImageText with the reader's message) when the
// image is no metafile or the player finds it damaged; what was drawn
// before the damage stays on the page.
void ReplayFormImage(const FormImageLoader& loader, platform::print::PrinterCanvas& canvas,
                     std::string_view overlayId, const platform::print::PrinterCanvas::Rect& rect,
                     const TokenValues& values);
// The same with the image of `overlayId` loaded already.
void ReplayLoadedFormImage(platform::print::PrinterCanvas& canvas, std::string_view overlayId,
                           const platform::print::TMetafile& image, const platform::print::PrinterCanvas::Rect& rect,
                           const TokenValues& values);

} // namespace formkit
