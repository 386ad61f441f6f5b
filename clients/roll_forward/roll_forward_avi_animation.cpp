// The progress window's copy animation (see roll_forward_avi_animation.h):
// the frame timer and the drawing of one frame.
#include "clients/roll_forward/roll_forward_avi_animation.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTimer>

namespace clients {

namespace roll_forward_avi_animation {
namespace {

// The picture's size in logical pixels.
constexpr int kAnimationWidth = 272;
constexpr int kAnimationHeight = 60;

// A folder with its tab, its opening towards the top.
void DrawFolder(QPainter& painter, const QRectF& box) {
    const QColor edge(0x8A, 0x6D, 0x1E);
    painter.setPen(QPen(edge, 1.2));
    painter.setBrush(QColor(0xE8, 0xC1, 0x4A));
    QPainterPath back;
    back.moveTo(box.left(), box.top() + 6);
    back.lineTo(box.left() + box.width() * 0.35, box.top() + 6);
    back.lineTo(box.left() + box.width() * 0.42, box.top());
    back.lineTo(box.left() + box.width() * 0.7, box.top());
    back.lineTo(box.left() + box.width() * 0.76, box.top() + 6);
    back.lineTo(box.right(), box.top() + 6);
    back.lineTo(box.right(), box.bottom());
    back.lineTo(box.left(), box.bottom());
    back.closeSubpath();
    painter.drawPath(back);
    painter.setBrush(QColor(0xF6, 0xD8, 0x6E));
    painter.drawRect(QRectF(box.left(), box.top() + 14, box.width(), box.height() - 14));
}

// A sheet of paper with a few lines of text, its top-left corner at `at`.
void DrawSheet(QPainter& painter, const QPointF& at) {
    const QRectF sheet(at, QSizeF(18, 22));
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.0));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setPen(QPen(QColor(0x3C, 0x6E, 0xB4), 1.0));
    for (int line = 0; line < 4; ++line) {
        const double y = sheet.top() + 5 + line * 4;
        painter.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - (line == 3 ? 8 : 3), y));
    }
}

} // namespace
} // namespace roll_forward_avi_animation

TCopyFileAnimation::TCopyFileAnimation(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("Animate1"));
    timer_->setInterval(kFrameIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { NextFrame(); });
}

void TCopyFileAnimation::Play(int repetitions) {
    endless_ = repetitions <= 0;
    roundsLeft_ = endless_ ? 0 : repetitions;
    frame_ = 0;
    timer_->start();
    update();
}

void TCopyFileAnimation::Stop() {
    timer_->stop();
    frame_ = 0;
    update();
}

bool TCopyFileAnimation::Playing() const noexcept { return timer_->isActive(); }

void TCopyFileAnimation::NextFrame() {
    if (frame_ + 1 < kFrameCount) {
        ++frame_;
    } else if (endless_ || --roundsLeft_ > 0) {
        frame_ = 0;
    } else {
        timer_->stop();
    }
    update();
}

QSize TCopyFileAnimation::sizeHint() const {
    return {roll_forward_avi_animation::kAnimationWidth, roll_forward_avi_animation::kAnimationHeight};
}

void TCopyFileAnimation::paintEvent(QPaintEvent*) {
    using namespace roll_forward_avi_animation;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scaleX = width() / static_cast<double>(kAnimationWidth);
    const double scaleY = height() / static_cast<double>(kAnimationHeight);
    painter.scale(scaleX, scaleY);

    const QRectF from(12, 26, 52, 32);
    const QRectF to(kAnimationWidth - 64, 26, 52, 32);
    DrawFolder(painter, from);
    DrawFolder(painter, to);

    // The sheet rises out of the first folder, flies over in an arc and
    // drops into the second one.
    const double t = frame_ / static_cast<double>(kFrameCount - 1);
    const double startX = from.center().x() - 9;
    const double endX = to.center().x() - 9;
    const double x = startX + (endX - startX) * t;
    const double y = 16 - 40 * t * (1 - t) + 4;
    DrawSheet(painter, QPointF(x, y));
}

} // namespace clients
