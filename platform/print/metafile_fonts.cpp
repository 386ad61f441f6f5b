// Stand-in fonts and the drawn symbol sets of form images (see
// metafile_fonts.h). Outline text goes through cairo's font selection by
// family (fontconfig); the tax-form boxes and the barcode bars are paths.
#include "platform/print/metafile_fonts.h"

#include "platform/text/code_page.h"

#include <cairo.h>

#include <algorithm>
#include <array>

namespace platform::print {
namespace {

// Tax-form boxes: the square's side and the outline's width, per em.
constexpr double kFontsBoxSide = 1.0;
constexpr double kFontsBoxLine = 1.0 / 15.0;
// The tick's inset from the square's sides, per side.
constexpr double kFontsTickInset = 0.2;

// Intelligent Mail bars, per em of a font whose 16 points give the
// published sizes: pitch 1/22 inch, bar 0.020 inch wide, full bar 0.145 and
// tracker 0.048 inch high.
constexpr double kFontsBarsPointsPerInch = 72.0;
constexpr double kFontsBarsReferenceSize = 16.0;
constexpr double kFontsBarPitch = kFontsBarsPointsPerInch / 22.0 / kFontsBarsReferenceSize;
constexpr double kFontsBarWidth = 0.020 * kFontsBarsPointsPerInch / kFontsBarsReferenceSize;
constexpr double kFontsFullBar = 0.145 * kFontsBarsPointsPerInch / kFontsBarsReferenceSize;
constexpr double kFontsTracker = 0.048 * kFontsBarsPointsPerInch / kFontsBarsReferenceSize;

struct FontsStandIn {
    std::u16string_view face;
    const char* family;
    MetafileGlyphs glyphs;
};

constexpr std::array<FontsStandIn, 6> kFontsStandIns{{
    {u"Arial", "Liberation Sans", MetafileGlyphs::Outline},
    {u"Courier New", "Liberation Mono", MetafileGlyphs::Outline},
    {u"Times New Roman", "Liberation Serif", MetafileGlyphs::Outline},
    {u"OCR-A", "OCRA", MetafileGlyphs::Outline},
    {u"ZelmTaxFont", "Liberation Sans", MetafileGlyphs::TaxBoxes},
    {u"USPS4CB", "Liberation Sans", MetafileGlyphs::MailBars},
}};

char16_t FontsFold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool FontsSameFace(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FontsFold(x) == FontsFold(y); });
}

void FontsSelect(cairo_t* cr, const std::string& family, bool bold, bool italic, double size) {
    cairo_select_font_face(cr, family.c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

bool FontsIsBox(char c) { return c == '+' || c == ','; }

// Calls `outline(stretch)` for each stretch of ordinary characters and
// `box(c)` for each box character of a tax-form text, in order.
template <class Outline, class Box>
void FontsTaxStretches(std::string_view text, Outline&& outline, Box&& box) {
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !FontsIsBox(text[i])) continue;
        if (i > start) outline(text.substr(start, i - start));
        if (i < text.size()) box(text[i]);
        start = i + 1;
    }
}

double FontsOutlineAdvance(cairo_t* cr, std::string_view stretch) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, AnsiToUtf8(stretch).c_str(), &extents);
    return extents.x_advance;
}

bool FontsIsBar(char c) { return c == 'A' || c == 'D' || c == 'F' || c == 'T'; }

} // namespace

MetafileFontFace MetafileStandIn(std::u16string_view faceName) {
    for (const FontsStandIn& standIn : kFontsStandIns) {
        if (FontsSameFace(faceName, standIn.face)) return {standIn.family, standIn.glyphs};
    }
    // Other names go to fontconfig as they stand, but only in printable
    // ASCII (font names of forms are; cairo refuses some characters).
    std::string family;
    for (const char16_t c : faceName) family.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    return {family, MetafileGlyphs::Outline};
}

double MetafileEmForCell(cairo_t* cr, const MetafileFontFace& face, bool bold, bool italic, double cellHeight) {
    if (face.Glyphs == MetafileGlyphs::MailBars) return cellHeight / kFontsFullBar;
    // Measured at about the size asked for (the cell is proportional to
    // the size: metrics are not hinted).
    FontsSelect(cr, face.Family, bold, italic, cellHeight);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    const double cell = extents.ascent + extents.descent;
    return cell > 0 ? cellHeight * cellHeight / cell : cellHeight;
}

MetafileRun::MetafileRun(cairo_t* cr, const MetafileRunFont& font, std::string_view text, bool advance)
    : cr_(cr), font_(font), text_(text) {
    if (font.Face.Glyphs == MetafileGlyphs::MailBars) {
        extents_.Advance =
            static_cast<double>(std::count_if(text.begin(), text.end(), FontsIsBar)) * kFontsBarPitch * font.Size;
        extents_.Ascent = kFontsFullBar * font.Size;
        return;
    }
    FontsSelect(cr, font.Face.Family, font.Bold, font.Italic, font.Size);
    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr, &fontExtents);
    extents_.Ascent = fontExtents.ascent;
    extents_.Descent = fontExtents.descent;
    if (font.Face.Glyphs == MetafileGlyphs::Outline) {
        utf8_ = AnsiToUtf8(text);
        if (!advance) return;
        cairo_text_extents_t textExtents;
        cairo_text_extents(cr, utf8_.c_str(), &textExtents);
        extents_.Advance = textExtents.x_advance;
        return;
    }
    FontsTaxStretches(
        text,
        [&](std::string_view stretch) {
            if (advance) extents_.Advance += FontsOutlineAdvance(cr, stretch);
        },
        [&](char) {
            if (advance) extents_.Advance += kFontsBoxSide * font.Size;
            extents_.Ascent = std::max(extents_.Ascent, kFontsBoxSide * font.Size);
        });
}

void MetafileRun::Draw(double x, double y) const {
    cairo_t* cr = cr_;
    const double em = font_.Size;
    if (font_.Face.Glyphs == MetafileGlyphs::MailBars) {
        const double top = y - kFontsFullBar * em;
        const double middle = y - kFontsFullBar * em / 2;
        const double trackerTop = middle - kFontsTracker * em / 2;
        const double trackerBottom = middle + kFontsTracker * em / 2;
        double left = x + (kFontsBarPitch - kFontsBarWidth) * em / 2;
        for (const char c : text_) {
            if (!FontsIsBar(c)) continue;
            const double barTop = c == 'A' || c == 'F' ? top : trackerTop;
            const double barBottom = c == 'D' || c == 'F' ? y : trackerBottom;
            cairo_rectangle(cr, left, barTop, kFontsBarWidth * em, barBottom - barTop);
            left += kFontsBarPitch * em;
        }
        cairo_fill(cr);
        return;
    }
    if (font_.Face.Glyphs == MetafileGlyphs::Outline) {
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, utf8_.c_str());
        cairo_new_path(cr);
        return;
    }
    double pen = x;
    FontsTaxStretches(
        text_,
        [&](std::string_view stretch) {
            cairo_move_to(cr, pen, y);
            cairo_show_text(cr, AnsiToUtf8(stretch).c_str());
            pen += FontsOutlineAdvance(cr, stretch);
        },
        [&](char c) {
            const double side = kFontsBoxSide * em;
            const double line = kFontsBoxLine * em;
            // The outline lies inside the square, so that boxes side by side
            // do not overlap.
            cairo_set_line_width(cr, line);
            cairo_rectangle(cr, pen + line / 2, y - side + line / 2, side - line, side - line);
            if (c == '+') {
                const double inset = kFontsTickInset * side;
                cairo_move_to(cr, pen + inset, y - side + inset);
                cairo_line_to(cr, pen + side - inset, y - inset);
                cairo_move_to(cr, pen + side - inset, y - side + inset);
                cairo_line_to(cr, pen + inset, y - inset);
            }
            cairo_stroke(cr);
            pen += side;
        });
    cairo_new_path(cr);
}

} // namespace platform::print
