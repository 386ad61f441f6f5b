// The e-file viewer's record list with its scroll callback and column guide
// (see new_list_box.h).
#include "formkit/window/new_list_box.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace formkit {

TNewListBox::TNewListBox(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("ListBox"));
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Per-pixel scrolling makes the scroll bar's value a pixel offset, which the scroll handler
    // and HorizontalOffset() pass on unchanged.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (onScroll_) onScroll_(value);
    });
}

int TNewListBox::HorizontalOffset() const { return horizontalScrollBar()->value(); }

int TNewListBox::GuideWidth() const { return QFontMetrics(font()).horizontalAdvance(QLatin1Char('W')); }

// A right press is not passed to the base class, so it does not change the selection.
void TNewListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QListWidget::mousePressEvent(event);
        return;
    }
    // Moves and the release keep arriving while the mouse is outside the list; mouseReleaseEvent
    // must let go of it.
    grabMouse();
    guideShown_ = true;
    guideX_ = kGuideStartX;
    // update() only schedules a repaint, so guideX_ can be set afterwards.
    RepaintGuideAt(static_cast<int>(event->position().x()));
    guideX_ = static_cast<int>(event->position().x());
    event->accept();
}

void TNewListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!guideShown_) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    // The old place is painted again without the guide, the new one with it.
    const int old = guideX_;
    guideX_ = static_cast<int>(event->position().x());
    RepaintGuideAt(old);
    RepaintGuideAt(guideX_);
    event->accept();
}

// Releasing another button leaves the guide standing.
void TNewListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!guideShown_ || event->button() != Qt::RightButton) {
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    releaseMouse();
    guideShown_ = false;
    guideX_ = kGuideIdleX;
    viewport()->update();
    event->accept();
}

void TNewListBox::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!guideShown_) return;
    QPainter painter(viewport());
    // This mode inverts the pixels already there, whatever the brush colour, so the records must
    // be painted first.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(QRect(guideX_, 0, GuideWidth(), viewport()->height()), Qt::black);
}

// The strip has a spare pixel on each side: at x = 40 and width 12 it covers 39 to 52.
void TNewListBox::RepaintGuideAt(int x) { viewport()->update(QRect(x - 1, 0, GuideWidth() + 2, viewport()->height())); }

} // namespace formkit
