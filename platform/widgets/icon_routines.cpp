// System icons from the style and the program's icon resources.
#include "platform/widgets/icon_routines.h"

#include <QApplication>
#include <QFile>

namespace platform::ui {

QIcon LoadSystemIcon(int index) {
    if (index < 0 || index >= static_cast<int>(SystemIconIds.size())) return {};
    return QApplication::style()->standardIcon(SystemIconIds[static_cast<size_t>(index)]);
}

int FormIconId(int smallId, int largeId, const QStyle* style) {
    if (!style) style = QApplication::style();
    return style->pixelMetric(QStyle::PM_SmallIconSize) > 22 ? largeId : smallId;
}

QIcon LoadFormIcon(int smallId, int largeId) {
    const int id = FormIconId(smallId, largeId);
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        const QString path = QStringLiteral(":/icons/%1/%2.png").arg(id).arg(size);
        if (QFile::exists(path)) icon.addFile(path, QSize(size, size));
    }
    return icon;
}

} // namespace platform::ui
