// RenderPagesToPdf: generated report pages drawn through a PDF print job.
// Texts are placed by the job's own font measures (the PDF's fonts), so
// the alignment within a box is exact in the file; a text that would reach
// out of its box is clipped to it on the job's cairo context, saved and
// restored around it (a clip costs the PDF's page much more than its text,
// and one around a text that fits changes nothing drawn).
#include "report/page_renderer.h"

#include "platform/print/print_document.h"

#include <cairo.h>

#include <algorithm>

#include <type_traits>
#include <variant>

namespace report {

namespace {

using platform::print::CanvasFont;
using platform::print::PrintDocument;

// Underline and strike-out lines, in ems of the font's size (the measures
// of the Liberation fonts): below and above the base line, and their
// thickness.
constexpr double kUnderlineOffset = 0.106;
constexpr double kStrikeOutRise = 0.259;
constexpr double kDecorationThickness = 0.073;

void DrawTextPrimitive(PrintDocument& document, const TextPrimitive& text) {
    const CanvasFont font{text.Font.Family, text.Font.Size, text.Font.Bold, text.Font.Italic};
    const double width = document.TextWidth(text.Text, font);
    const platform::print::FontMetrics metrics = document.Metrics(font);
    double x = text.Left;
    if (text.Alignment == TextAlign::Center)
        x += (text.Width - width) / 2;
    else if (text.Alignment == TextAlign::Right)
        x += text.Width - width;
    const double baseline = text.Top + metrics.Ascent;

    const double thickness = text.Font.Size * kDecorationThickness;
    double bottom = baseline + metrics.Descent;
    if (text.Font.Underline) bottom = std::max(bottom, baseline + text.Font.Size * kUnderlineOffset + thickness / 2);
    const bool fits = x >= text.Left && x + width <= text.Left + text.Width && bottom <= text.Top + text.Height;
    cairo_t* cr = document.Context();
    const bool clipped = text.Width > 0 && text.Height > 0 && !fits;
    if (clipped) {
        cairo_save(cr);
        cairo_rectangle(cr, text.Left, text.Top, text.Width, text.Height);
        cairo_clip(cr);
    }
    document.DrawText(x, baseline, text.Text, font);
    if (text.Font.Underline) {
        const double y = baseline + text.Font.Size * kUnderlineOffset;
        document.DrawLine(x, y, x + width, y, thickness);
    }
    if (text.Font.StrikeOut) {
        const double y = baseline - text.Font.Size * kStrikeOutRise;
        document.DrawLine(x, y, x + width, y, thickness);
    }
    if (clipped) cairo_restore(cr);
}

} // namespace

void RenderPagesToPdf(std::span<const GeneratedPage> pages, const std::string& file, std::string_view title) {
    RenderPagesToPdf(pages, file, title, [](size_t) { return true; });
}

bool RenderPagesToPdf(std::span<const GeneratedPage> pages, const std::string& file, std::string_view title,
                      const std::function<bool(size_t drawn)>& drawn) {
    if (pages.empty()) return false;
    PrintDocument document(platform::print::DocumentKind::Pdf, file, title,
                           platform::print::PageSize{pages.front().Width, pages.front().Height});
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) document.NewPage();
        for (const PagePrimitive& item : pages[i].Items) {
            std::visit(
                [&](const auto& primitive) {
                    using Kind = std::decay_t<decltype(primitive)>;
                    if constexpr (std::is_same_v<Kind, TextPrimitive>) {
                        DrawTextPrimitive(document, primitive);
                    } else if constexpr (std::is_same_v<Kind, LinePrimitive>) {
                        document.DrawLine(primitive.X1, primitive.Y1, primitive.X2, primitive.Y2, primitive.Width);
                    } else {
                        document.DrawRectangle(primitive.Left, primitive.Top, primitive.Width, primitive.Height,
                                               primitive.PenWidth);
                    }
                },
                item);
        }
        // Stopped: the job's temporary file goes with the document.
        if (!drawn(i + 1)) return false;
    }
    document.Finish();
    return true;
}

} // namespace report
