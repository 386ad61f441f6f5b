// Draws one generated report page (report/generated_page.h) on screen with a
// QPainter: a white sheet of the page's paper size with a thin border, then
// the page's texts, lines and frames, all scaled from points to the
// screen's logical pixels at a zoom in percent (100 = the paper's real
// size at 96 logical pixels an inch). Texts are the program's Windows-1252
// and go to Qt through platform/widgets/qt_text.h; each is drawn in its
// font, aligned in its box and clipped to it. Font families are the
// report's names ("Arial", "Courier New"); the system's font matching finds
// their metric-compatible Liberation fonts.
//
// Pure drawing: any thread that may paint on the painter's device (Qt's
// user-interface thread for widgets, any thread for a QImage).
#pragma once

#include "report/generated_page.h"

#include <QFont>
#include <QPointF>
#include <QSize>

#include <cstdint>

class QPainter;

namespace clients {

// Logical pixels an inch of the screen the pages are drawn for.
inline constexpr double kReportScreenPixelsPerInch = 96.0;

// Logical pixels a point at `zoom` percent.
double ReportPixelsPerPoint(int32_t zoom);

// The sheet's size in logical pixels at `pixelsPerPoint`, at least 1 x 1.
QSize ReportPagePixelSize(const report::GeneratedPage& page, double pixelsPerPoint);

// The Qt font of `font` at `pixelsPerPoint`: its family, a pixel size of
// its point size scaled (at least one pixel), bold, italic, underline and
// strike-out.
QFont ReportQtFont(const report::ReportFont& font, double pixelsPerPoint);

// Draws `page` with the sheet's top-left corner at `origin` (logical
// pixels). The painter's state (pen, brush, font, clipping) is as it was
// afterwards.
void PaintReportPage(QPainter& painter, const report::GeneratedPage& page, double pixelsPerPoint,
                     QPointF origin = {});

} // namespace clients
