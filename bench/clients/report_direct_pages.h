// The peer of the report-to-PDF benchmarks: what a report's generated pages
// hold (each text at its base line, each line, struck-out texts), drawn
// straight onto a PDF job, as a program would that drew the same text
// itself without the report engine.
#pragma once

#include "platform/print/print_document.h"
#include "report/report_printer.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace qy_bench {

// Ascent of Arial (Liberation Sans) in ems: where the direct drawing puts a
// text's base line below the top of its box.
inline constexpr double kReportFontAscent = 0.905;

struct DirectText {
    double X;
    double Baseline;
    std::string Text;
    platform::print::CanvasFont Font;
    bool StrikeOut;
};
struct DirectLine {
    double X1, Y1, X2, Y2, Width;
};
struct DirectPage {
    std::vector<DirectText> Texts;
    std::vector<DirectLine> Lines;
};

inline std::vector<DirectPage> DirectPages(const std::vector<report::GeneratedPage>& pages) {
    std::vector<DirectPage> direct;
    for (const report::GeneratedPage& page : pages) {
        DirectPage& out = direct.emplace_back();
        for (const report::PagePrimitive& item : page.Items) {
            std::visit(
                [&out](const auto& primitive) {
                    using Kind = std::decay_t<decltype(primitive)>;
                    if constexpr (std::is_same_v<Kind, report::TextPrimitive>) {
                        out.Texts.push_back({primitive.Left, primitive.Top + primitive.Font.Size * kReportFontAscent,
                                             primitive.Text,
                                             platform::print::CanvasFont{primitive.Font.Family, primitive.Font.Size,
                                                                         primitive.Font.Bold, primitive.Font.Italic},
                                             primitive.Font.StrikeOut});
                    } else if constexpr (std::is_same_v<Kind, report::LinePrimitive>) {
                        out.Lines.push_back({primitive.X1, primitive.Y1, primitive.X2, primitive.Y2, primitive.Width});
                    }
                },
                item);
        }
    }
    return direct;
}

// Draws `direct` into the PDF file `path`, page by page.
inline void DrawDirectPages(const std::vector<DirectPage>& direct, const std::string& path) {
    platform::print::PrintDocument job(platform::print::DocumentKind::Pdf, path, "direct");
    for (size_t page = 0; page < direct.size(); ++page) {
        if (page > 0) job.NewPage();
        for (const DirectLine& line : direct[page].Lines) job.DrawLine(line.X1, line.Y1, line.X2, line.Y2, line.Width);
        for (const DirectText& text : direct[page].Texts) {
            job.DrawText(text.X, text.Baseline, text.Text, text.Font);
            if (text.StrikeOut) {
                const double y = text.Baseline - text.Font.Size * 0.259;
                job.DrawLine(text.X, y, text.X + 30, y, 0.5);
            }
        }
    }
    job.Finish();
}

} // namespace qy_bench
