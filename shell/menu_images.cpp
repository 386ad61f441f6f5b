// Generated pictures of the main window's image list (see menu_images.h).
#include "shell/menu_images.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace shell {

QPixmap MenuImagePixmap(int index, int size) {
    if (index < 0) return {};
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Hues spread by a step prime to 360, so neighbouring numbers differ.
    const QColor fill = QColor::fromHsv((index * 47) % 360, 150, 210);
    painter.setPen(fill.darker(160));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(size * 7 / 16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::number(index));
    return pixmap;
}

QIcon MenuImage(int index) {
    if (index < 0) return {};
    return QIcon(MenuImagePixmap(index));
}

} // namespace shell
