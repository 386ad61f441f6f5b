// The e-file viewer's column ruler (see mag_viewer_ruler.h).
#include "formkit/efile/mag_viewer_ruler.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace formkit {

// Draws the whole ruler once into a pixmap, from which MagViewerRuler copies the stretch that
// matches the list's scroll offset. The pixmap's width is reckoned from "X" and the tick spacing
// from "W", so the ticks meet the text in a fixed-pitch font, where both are equally wide. Sizes
// are held to at least one pixel so that the painter has a valid pixmap.
QPixmap DrawMagViewerRuler(const QFont& font, int recordLength, int columns, int height) {
    const QFontMetrics metrics(font);
    const int xWidth = metrics.horizontalAdvance(QLatin1Char('X'));
    const int charWidth = metrics.horizontalAdvance(QLatin1Char('W'));
    QPixmap bitmap(std::max(1, xWidth * recordLength + 100), std::max(1, height));
    const QPalette palette = QApplication::palette();
    bitmap.fill(palette.color(QPalette::Button));
    QPainter p(&bitmap);
    p.setFont(font);
    // The raised edge along the top.
    p.setPen(palette.color(QPalette::Light));
    p.drawLine(0, 0, bitmap.width() - 1, 0);
    p.setPen(palette.color(QPalette::Mid));
    p.drawLine(0, 1, bitmap.width() - 1, 1);
    p.setPen(palette.color(QPalette::ButtonText));
    const int bottom = bitmap.height() - 1;
    for (int column = 1; column <= columns; ++column) {
        const int x = RulerColumnX(column, charWidth);
        int tick = kRulerTick;
        // Column 10 is also a multiple of 5, so the test for ten comes first. With characters 8
        // wide its tick stands at 8 * 9 + 4 + 2 = 78.
        if (column == 1 || column % 10 == 0) {
            tick = kRulerNumberedTick;
            const QString number = QString::number(column);
            const int width = metrics.horizontalAdvance(number);
            p.drawText(x - width / 2, bottom - tick - metrics.descent(), number);
        } else if (column % 5 == 0) {
            tick = kRulerFifthTick;
        }
        // Both ends are drawn, hence the + 1: a tick of 5 on bottom 29 covers rows 25 to 29.
        p.drawLine(x, bottom, x, bottom - tick + 1);
    }
    return bitmap;
}

MagViewerRuler::MagViewerRuler(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("PaintBox1")); }

// Only the pointer is kept, so the pixmap must outlive its use here; null shows the bare
// background.
void MagViewerRuler::ShowPart(const QPixmap* bitmap, int offset) {
    bitmap_ = bitmap;
    offset_ = offset;
    update();
}

void MagViewerRuler::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (bitmap_ == nullptr || bitmap_->isNull()) return;
    p.drawPixmap(QPoint(0, 0), *bitmap_, QRect(offset_, 0, width(), bitmap_->height()));
}

} // namespace formkit
