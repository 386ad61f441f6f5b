// Glyphs of the printer font pack: cairo rendering of the text fonts and
// the line-drawing characters drawn from their arms (font_pack_glyphs.h).
#include "tools/font_pack_builder/font_pack_glyphs.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace font_pack {
namespace {

constexpr double kDotsPerPoint = 300.0 / 72.0;

uint16_t QuarterDots(double dots) { return static_cast<uint16_t>(std::lround(dots * 4)); }

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct OptionsDeleter {
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};

// A 1-bit bitmap of `width` x `height` dots, set where `dot(x, y)` is true.
std::vector<uint8_t> PackRows(int width, int height, auto dot) {
    const int rowBytes = (width + 7) / 8;
    std::vector<uint8_t> rows(static_cast<size_t>(rowBytes * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dot(x, y)) rows[static_cast<size_t>(y * rowBytes + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    return rows;
}

} // namespace

SoftFont RenderTextFont(const std::string& family, double points, bool bold) {
    const double em = points * kDotsPerPoint;
    const int size = static_cast<int>(std::ceil(em * 3));
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create(CAIRO_FORMAT_A8, size, size));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_select_font_face(cr.get(), family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), em);
    std::unique_ptr<cairo_font_options_t, OptionsDeleter> options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr.get(), options.get());
    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr.get(), &fontExtents);

    SoftFont font;
    font.Proportional = true;
    font.SymbolSet = 21; // "0U"
    font.Height = QuarterDots(em);
    font.StrokeWeight = bold ? 3 : 0;
    font.Typeface = 4;
    font.FirstCode = 32;
    font.LastCode = 126;
    font.Baseline = static_cast<uint16_t>(std::lround(fontExtents.ascent));
    font.CellHeight = static_cast<uint16_t>(std::lround(fontExtents.ascent + fontExtents.descent));

    const int originX = size / 3;
    const int originY = size * 2 / 3;
    int widest = 1;
    for (int code = 32; code <= 126; ++code) {
        const char text[2] = {static_cast<char>(code), 0};
        cairo_text_extents_t extents;
        cairo_text_extents(cr.get(), text, &extents);
        cairo_save(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
        cairo_move_to(cr.get(), originX, originY);
        cairo_show_text(cr.get(), text);
        cairo_surface_flush(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        auto inked = [&](int x, int y) { return data[y * stride + x] >= 128; };
        int left = size, right = -1, top = size, bottom = -1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (inked(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        Glyph glyph;
        glyph.Code = static_cast<uint16_t>(code);
        glyph.DeltaX = static_cast<int16_t>(QuarterDots(std::round(extents.x_advance)));
        if (right < 0) { // blank: one empty dot
            glyph.Rows.assign(1, 0);
        } else {
            glyph.Width = static_cast<uint16_t>(right - left + 1);
            glyph.Height = static_cast<uint16_t>(bottom - top + 1);
            glyph.LeftOffset = static_cast<int16_t>(left - originX);
            glyph.TopOffset = static_cast<int16_t>(originY - top);
            glyph.Rows = PackRows(glyph.Width, glyph.Height, [&](int x, int y) { return inked(left + x, top + y); });
            widest = std::max(widest, left - originX + glyph.Width);
        }
        if (code == 'x') font.XHeight = QuarterDots(glyph.TopOffset);
        if (code == ' ') font.Pitch = static_cast<uint16_t>(glyph.DeltaX);
        font.Glyphs.push_back(std::move(glyph));
    }
    font.CellWidth = static_cast<uint16_t>(widest);
    return font;
}

SoftFont DrawLineFont() {
    constexpr int kCellWidth = 30;  // 10 pitch
    constexpr int kCellHeight = 50; // 12 points
    constexpr int kBaseline = 38;
    constexpr int kStroke = 3;
    constexpr int kGap = 4; // between the lines of a double arm
    // Arms of 0xB3..0xDA in the order up, down, left, right: 0 none,
    // 1 single, 2 double.
    static constexpr std::array<const char*, 40> kArms = {
        "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",
        "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",
        "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",
        "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101"};

    SoftFont font;
    font.Id = 6;
    font.FontType = 1; // 8-bit: the box characters lie above 127
    font.Proportional = false;
    font.SymbolSet = 10 * 32 + ('U' - 64); // "10U"
    font.Pitch = kCellWidth * 4;
    font.Height = QuarterDots(12 * kDotsPerPoint);
    font.Typeface = 3;
    font.Baseline = kBaseline;
    font.CellWidth = kCellWidth;
    font.CellHeight = kCellHeight;
    font.FirstCode = 32;
    font.LastCode = 0xDF;

    auto cellGlyph = [&](uint16_t code, auto dot) {
        Glyph glyph;
        glyph.Code = code;
        glyph.Width = kCellWidth;
        glyph.Height = kCellHeight;
        glyph.TopOffset = kBaseline;
        glyph.DeltaX = kCellWidth * 4;
        glyph.Rows = PackRows(kCellWidth, kCellHeight, dot);
        font.Glyphs.push_back(std::move(glyph));
    };
    Glyph blank;
    blank.Code = 32;
    blank.DeltaX = kCellWidth * 4;
    blank.Rows.assign(1, 0);
    font.Glyphs.push_back(std::move(blank));

    const int cx = kCellWidth / 2;
    const int cy = kCellHeight / 2;
    auto near = [](int value, int centre) { return value >= centre - kStroke / 2 && value <= centre + kStroke / 2; };
    for (size_t i = 0; i < kArms.size(); ++i) {
        const char* arms = kArms[i];
        cellGlyph(static_cast<uint16_t>(0xB3 + i), [&](int x, int y) {
            const char up = arms[0], down = arms[1], left = arms[2], right = arms[3];
            // Vertical arms: lines at the centre (single) or either side.
            auto vertical = [&](char kind) {
                return kind == '1' ? near(x, cx) : kind == '2' && (near(x, cx - kGap) || near(x, cx + kGap));
            };
            auto horizontal = [&](char kind) {
                return kind == '1' ? near(y, cy) : kind == '2' && (near(y, cy - kGap) || near(y, cy + kGap));
            };
            const int reach = kGap + kStroke / 2; // arms meet across the centre
            if (y <= cy + reach && vertical(up)) return true;
            if (y >= cy - reach && vertical(down)) return true;
            if (x <= cx + reach && horizontal(left)) return true;
            if (x >= cx - reach && horizontal(right)) return true;
            return false;
        });
    }
    cellGlyph(0xDB, [](int, int) { return true; });
    cellGlyph(0xDC, [&](int, int y) { return y >= cy; });
    cellGlyph(0xDF, [&](int, int y) { return y < cy; });
    return font;
}

} // namespace font_pack
