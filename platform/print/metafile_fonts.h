// The fonts that form images name and what this system draws for them.
// Most faces have a metric-compatible stand-in among the installed fonts
// (found by family through fontconfig); two faces are symbol sets drawn as
// shapes, because what their glyphs mean is fixed and the fonts themselves
// are not installed:
//
//   face           drawn with
//   Arial          Liberation Sans
//   Courier New    Liberation Mono
//   Times New Roman Liberation Serif
//   OCR-A          OCRA (Debian's fonts-ocr-a)
//   ZelmTaxFont    "+" a ticked box, "," an empty box: square outlines as high
//                  and as wide as the font's size, standing on the base line;
//                  other characters in Liberation Sans
//   USPS4CB        the Intelligent Mail barcode: A ascender, D descender,
//                  F full bar, T tracker, one bar per letter at a pitch of
//                  1/22 inch for a 16-point font (65 bars ~ 2.9 inches),
//                  the full bar 0.145 inch high and the tracker 0.048 inch at
//                  that size, bars standing on the base line; any other
//                  character draws nothing and takes no room
//   anything else  the face name as it stands, characters outside printable
//                  ASCII as "?" (fontconfig picks the nearest)
//
// Faces match without regard to case. Sizes and positions are in the units
// of the cairo context's user space at the time of the call. One thread
// per context.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

extern "C" {
typedef struct _cairo cairo_t;
}

namespace platform::print {

enum class MetafileGlyphs : uint8_t { Outline, TaxBoxes, MailBars };

struct MetafileFontFace {
    std::string Family; // the installed family (ASCII)
    MetafileGlyphs Glyphs = MetafileGlyphs::Outline;
};

// The stand-in for the face an image names (UTF-16, as the font record holds it).
MetafileFontFace MetafileStandIn(std::u16string_view faceName);

// A font as the player draws it. Size: the character height (em).
struct MetafileRunFont {
    MetafileFontFace Face;
    double Size = 0;
    bool Bold = false;
    bool Italic = false;
};

// A run's advance and its ascent and descent about the base line.
struct MetafileRunExtents {
    double Advance = 0;
    double Ascent = 0;
    double Descent = 0;
};

// The character height of a face for a cell height (ascent + descent) of
// `cellHeight`, which a positive font height in a font record gives. The
// cell is measured at that size in the current matrix: the caller checks
// that the size can be drawn there.
double MetafileEmForCell(cairo_t* cr, const MetafileFontFace& face, bool bold, bool italic, double cellHeight);

// A run of Windows-1252 text in a font, measured when it is made (which
// selects the font on the context); Draw then draws it without measuring
// again. The context must keep its matrix and font between the two.
// Without `advance` the run's advance is left 0 (its ascent and descent
// are measured all the same): a run drawn from its left end with no
// background needs no more, and measuring the text is the dearest part.
class MetafileRun {
public:
    MetafileRun(cairo_t* cr, const MetafileRunFont& font, std::string_view text, bool advance = true);
    const MetafileRunExtents& Extents() const noexcept { return extents_; }
    // Draws the run with its base line's left end at (x, y), in the
    // context's current source colour. Leaves the context's path empty.
    void Draw(double x, double y) const;

private:
    cairo_t* cr_;
    const MetafileRunFont& font_;
    std::string_view text_;
    std::string utf8_; // outline faces: the whole text
    MetafileRunExtents extents_;
};

} // namespace platform::print
