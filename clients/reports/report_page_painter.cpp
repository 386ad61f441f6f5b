// Screen drawing of generated report pages (report_page_painter.h).
#include "clients/reports/report_page_painter.h"

#include "platform/widgets/qt_text.h"

#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

namespace clients {
namespace report_page_painter {
namespace {

// The sheet's border, a thin grey line round the paper.
constexpr QRgb kReportPageBorderColor = 0xFF808080;

// A pen `points` wide at the scale; never thinner than one pixel, so that
// hairlines stay visible at small zooms.
QPen ReportPagePen(double points, double pixelsPerPoint) {
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, points * pixelsPerPoint));
    // Flat caps end a line exactly at its end points, where Qt's default square cap would add half
    // the pen's width; mitred joins keep frame corners square.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Gives the horizontal part only; the text overload adds Qt::AlignTop. A value outside the three
// cases comes out as left.
Qt::Alignment ReportTextAlignment(report::TextAlign alignment) {
    switch (alignment) {
    case report::TextAlign::Center:
        return Qt::AlignHCenter;
    case report::TextAlign::Right:
        return Qt::AlignRight;
    case report::TextAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Visitor for the items of one page: std::visit picks the overload by the item's type, so a new
// kind of primitive needs an overload here to compile. It borrows the painter.
class ReportPrimitivePainter {
public:
    ReportPrimitivePainter(QPainter& painter, double pixelsPerPoint, QPointF origin)
        : painter_(painter), scale_(pixelsPerPoint), origin_(origin) {}

    void operator()(const report::TextPrimitive& text) const {
        const QRectF box = Box(text.Left, text.Top, text.Width, text.Height);
        // Leaving before save() keeps save() and restore() paired.
        if (box.isEmpty() || text.Text.empty()) return;
        painter_.save();
        // Narrows the sheet's clip instead of replacing it, so a box that sticks out of the paper
        // is still cut at the paper's edge.
        painter_.setClipRect(box, Qt::IntersectClip);
        painter_.setFont(ReportQtFont(text.Font, scale_));
        painter_.setPen(Qt::black);
        painter_.drawText(box, static_cast<int>(ReportTextAlignment(text.Alignment) | Qt::AlignTop) |
                                   Qt::TextSingleLine | Qt::TextDontClip,
                          platform::ui::ToQString(text.Text));
        painter_.restore();
    }

    void operator()(const report::LinePrimitive& line) const {
        // Each overload sets the pen it needs, so this one may stay set until PaintReportPage
        // restores the painter.
        painter_.setPen(ReportPagePen(line.Width, scale_));
        painter_.drawLine(Point(line.X1, line.Y1), Point(line.X2, line.Y2));
    }

    void operator()(const report::FramePrimitive& frame) const {
        painter_.setPen(ReportPagePen(frame.PenWidth, scale_));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(Box(frame.Left, frame.Top, frame.Width, frame.Height));
    }

private:
    QPointF Point(double x, double y) const { return origin_ + QPointF(x * scale_, y * scale_); }
    QRectF Box(double left, double top, double width, double height) const {
        return QRectF(Point(left, top), QSizeF(width * scale_, height * scale_));
    }

    QPainter& painter_;
    double scale_;
    QPointF origin_;
};

} // namespace
} // namespace report_page_painter

// Zoom 100 gives 96 / 72 = 1.333 and zoom 75 gives 1.0. The constant is a double, so no step
// divides in whole numbers.
double ReportPixelsPerPoint(int32_t zoom) { return kReportScreenPixelsPerInch / 72.0 * zoom / 100.0; }

QSize ReportPagePixelSize(const report::GeneratedPage& page, double pixelsPerPoint) {
    const auto pixels = [pixelsPerPoint](double points) {
        // Rounds to the nearest pixel: 595 points at 1.333 are 793.3, so 793.
        return std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint)));
    };
    return QSize(pixels(page.Width), pixels(page.Height));
}

QFont ReportQtFont(const report::ReportFont& font, double pixelsPerPoint) {
    QFont qtFont(platform::ui::ToQString(font.Family));
    // A pixel size keeps the device's own resolution from scaling the text again: 10 points at
    // 1.333 become 13 pixels.
    qtFont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * pixelsPerPoint))));
    qtFont.setBold(font.Bold);
    qtFont.setItalic(font.Italic);
    qtFont.setUnderline(font.Underline);
    qtFont.setStrikeOut(font.StrikeOut);
    return qtFont;
}

void PaintReportPage(QPainter& painter, const report::GeneratedPage& page, double pixelsPerPoint, QPointF origin) {
    painter.save();
    const QSize size = ReportPagePixelSize(page, pixelsPerPoint);
    const QRectF sheet(origin, QSizeF(size));
    painter.fillRect(sheet, Qt::white);
    painter.setPen(QPen(QColor::fromRgba(report_page_painter::kReportPageBorderColor), 0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline falls one pixel beyond the rectangle's width and height, so both are
    // reduced by 1 to keep the border on the sheet.
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));

    // Replaces a clip the caller had set, until restore() brings it back.
    painter.setClipRect(sheet);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const report_page_painter::ReportPrimitivePainter draw(painter, pixelsPerPoint, origin);
    // Drawn in list order, so later items cover earlier ones.
    for (const report::PagePrimitive& item : page.Items) std::visit(draw, item);
    painter.restore();
}

} // namespace clients
