// Where the full-page form images (the 1096 and the two pages of the
// second B-notice) land on the printer page: a size and a corner in inches
// turned into device pixels with the window's printer geometry.
//
// Pure functions; safe from any thread.
#pragma once

#include "platform/print/printer_canvas.h"

namespace formkit {

struct TaxChildFields;

// A full-page image's size and its top-left corner on the sheet, inches.
struct ImagePlacement {
    double Width = 0;
    double Height = 0;
    double Left = 0;
    double Top = 0;
};

// The 1096 ("1096" and "1096IRS").
inline constexpr ImagePlacement kTransmittalPlacement{7.3437, 10.2429, 0.625, 0.25};
// The second B-notice: its first page ("B21") and its second ("B22").
inline constexpr ImagePlacement kNoticeFirstPagePlacement{7.4945, 10.2638, 0.5, 0.35};
inline constexpr ImagePlacement kNoticeSecondPagePlacement{7.4945, 1.75, 0.5, 0.35};

// The device-pixel rectangle of `placement` for the geometry of `fields`
// (PixelsPerInchX/Y, PhysicalOffsetX/Y): width = round(PX x Width),
// height = round(PY x Height), left = round(PX x Left - OX), top =
// round(PY x Top - OY), halves to even; right = left + width and bottom =
// top + height, each lowered to `clip`'s when it lies beyond it.
platform::print::PrinterCanvas::Rect PlaceFormImage(const TaxChildFields& fields, const ImagePlacement& placement,
                                                    const platform::print::PrinterCanvas::Rect& clip);

} // namespace formkit
