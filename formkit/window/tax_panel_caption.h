// How a tax-form box (TTaxPanel) sizes its caption: the font the box draws
// with, measured the same way on every machine, and the fitting of a caption
// that is too wide for its box (shrinking the type, then shortening the
// text with "... ").
//
// The form designs are pixel layouts at 96 pixels per inch, so a caption's
// point size becomes pixels at that resolution, rounded as the platform's
// MulDiv rounds; the Windows families of the designs ("Arial", "Courier
// New", "Times New Roman") are drawn with their metric-compatible
// Liberation families, without kerning and with full hinting, so that text
// widths do not depend on the fonts or the font settings of a machine.
//
// Qt's user-interface thread; a QGuiApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QFont>

#include <string>
#include <string_view>

namespace formkit {

// The resolution the form designs are laid out at.
inline constexpr int kDesignPixelsPerInch = 96;

// The text appended to a shortened caption.
inline constexpr std::string_view kCaptionEllipsis = "... ";

// The pixel height of a `pointSize` font at the design resolution
// (8 -> 11, 7 -> 9, 6 -> 8); at least 1.
int FontPixelHeight(int pointSize);

// The Qt font that draws `font` (name, size, styles; the colour is the
// caller's) with the fixed metrics described above.
QFont MetricFont(const platform::ui::FontChoice& font);

// The width in pixels of the Windows-1252 `text` drawn on one line in
// `font`, as the box's canvas measures it.
int CaptionTextWidth(std::string_view text, const QFont& font);

// A caption as a box draws it: the final point size and the text.
struct CaptionFit {
    int PointSize = 0;
    std::string Text;

    friend bool operator==(const CaptionFit&, const CaptionFit&) = default;
};

// Fits `caption` in `font` to a box `boxWidth` pixels wide:
//  1. while the caption is at least as wide as the box, the size goes down
//     by one point, and again only while the new size is 8 or more (a
//     caption of 8 points or more ends at 7 at the least, one of 7 at 6);
//  2. when it is still at least as wide and kCaptionEllipsis is narrower
//     than the box, the caption loses characters at its end until it and
//     kCaptionEllipsis together are narrower than the box, and gets
//     kCaptionEllipsis appended; otherwise it stays whole (the box clips
//     it).
CaptionFit FitCaption(std::string_view caption, const platform::ui::FontChoice& font, int boxWidth);

} // namespace formkit
