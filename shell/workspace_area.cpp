// The work area's gradient background (see workspace_area.h).
#include "shell/workspace_area.h"

#include <QBrush>
#include <QLinearGradient>
#include <QResizeEvent>

#include <algorithm>

namespace shell {

WorkspaceArea::WorkspaceArea(QWidget* parent) : QMdiArea(parent) { SpanBackground(); }

void WorkspaceArea::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    SpanBackground();
}

void WorkspaceArea::SpanBackground() {
    // In the visible area's own coordinates, not the painted part's: QMdiArea
    // fills each exposed rectangle on its own, and a gradient relative to
    // that rectangle would start again in every one of them.
    const QSize size = viewport()->size();
    QLinearGradient workspace(QPointF(0, 0), QPointF(std::max(size.width(), 1), std::max(size.height(), 1)));
    workspace.setColorAt(0, QColor(0x0A, 0x24, 0x6A));
    workspace.setColorAt(1, QColor(0xA6, 0xCA, 0xF0));
    setBackground(QBrush(workspace));
    viewport()->update();
}

} // namespace shell
