// The e-file viewer's tree pictures (see mag_viewer_images.h): simple
// shapes of the program's own, drawn once per call on a transparent ground.
#include "formkit/efile/mag_viewer_images.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>

namespace formkit {
namespace {

// Draws with the pen the caller has set, so the outline is the same in each picture; body is the
// one colour that tells the selected person from the plain one.
void DrawMagPerson(QPainter& p, QColor body) {
    p.setBrush(QColor(0xF0, 0xC8, 0x96));
    p.drawEllipse(QRect(4, 1, 5, 5));
    p.setBrush(body);
    p.drawRoundedRect(QRect(2, 7, 9, 6), 2, 2);
}

// The shape is the same for both states; open changes the colours of wall and door. The roof is
// drawn after the wall and covers its top edge.
void DrawMagBuilding(QPainter& p, bool open) {
    p.setBrush(open ? QColor(0xFF, 0xD8, 0x4A) : QColor(0xB0, 0x84, 0x2C));
    p.drawRect(QRect(1, 4, 11, 9));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawPolygon(QPolygon({QPoint(0, 4), QPoint(6, 0), QPoint(13, 4)}));
    p.setBrush(open ? QColor(0xFF, 0xFF, 0xE0) : QColor(0x40, 0x40, 0x60));
    p.drawRect(QRect(5, 8, 3, 5));
}

} // namespace

QPixmap MagViewerBitmap(std::string_view name) {
    int index = -1;
    // The position in the name list doubles as the kMagImage constant for the switch, so the two
    // must keep the same order.
    for (std::size_t i = 0; i < kMagViewerImageNames.size(); ++i)
        if (kMagViewerImageNames[i] == name) index = static_cast<int>(i);
    // An unknown name gives a null pixmap.
    if (index < 0) return {};
    QPixmap pixmap(kMagViewerImageSize, kMagViewerImageSize);
    // A new pixmap has undefined contents until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x20, 0x20, 0x20));
    switch (index) {
    case kMagImageNoClient:
        p.setBrush(Qt::NoBrush);
        // With a one-pixel pen Qt draws the outline one pixel beyond the given size: 1 plus 11
        // reaches column 12.
        p.drawRect(QRect(1, 1, 11, 11));
        p.drawLine(QPoint(2, 2), QPoint(11, 11));
        break;
    case kMagImageFilerClosed: DrawMagBuilding(p, false); break;
    case kMagImagePersonSelected: DrawMagPerson(p, QColor(0x2A, 0x6A, 0xD8)); break;
    case kMagImageForm:
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawRect(QRect(2, 0, 9, 13));
        p.drawLine(QPoint(4, 3), QPoint(9, 3));
        p.drawLine(QPoint(4, 6), QPoint(9, 6));
        p.drawLine(QPoint(4, 9), QPoint(9, 9));
        break;
    case kMagImageRoot:
        p.setBrush(QColor(0x9C, 0xB8, 0xE0));
        p.drawRect(QRect(0, 3, 13, 9));
        p.drawRect(QRect(0, 1, 5, 2));
        break;
    case kMagImagePerson: DrawMagPerson(p, QColor(0x5A, 0x9A, 0x4A)); break;
    case kMagImageFilerOpen: DrawMagBuilding(p, true); break;
    case kMagImageErrorRecord:
        p.setBrush(QColor(0xD8, 0x20, 0x20));
        p.drawEllipse(QRect(0, 0, 13, 13));
        // The pen changes after the disc is drawn, so the disc keeps its dark outline and the
        // cross alone is white.
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPoint(4, 4), QPoint(9, 9));
        p.drawLine(QPoint(9, 4), QPoint(4, 9));
        break;
    default: break;
    }
    return pixmap;
}

} // namespace formkit
