// The device-independent pages a report generates: each page is a list of
// primitives (text in a box with its font and alignment, lines, frames) in
// points from the paper's top-left corner. Renderers draw them into a PDF
// (page_renderer.h) or on screen (the preview window).
//
// Plain data; no Qt.
#pragma once

#include "report/report_definition.h"

#include <string>
#include <variant>
#include <vector>

namespace report {

// Text inside a box: aligned left, centred or right within Width, its
// character cell's top at Top; clipped to the box by the renderers.
struct TextPrimitive {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    std::string Text; // Windows-1252
    ReportFont Font;
    TextAlign Alignment = TextAlign::Left;
};

struct LinePrimitive {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    double Width = 1.0;
};

struct FramePrimitive {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double PenWidth = 1.0;
};

using PagePrimitive = std::variant<TextPrimitive, LinePrimitive, FramePrimitive>;

struct GeneratedPage {
    double Width = 612.0;
    double Height = 792.0;
    std::vector<PagePrimitive> Items;
};

} // namespace report
