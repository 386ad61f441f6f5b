// The tax-form box: its properties, frame, fill and caption.
#include "formkit/window/tax_panel.h"

#include "platform/widgets/qt_text.h"
#include "shell/focus_color.h"

#include <QBrush>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace formkit {

// Both the size and the zero margins match the member defaults: borderSides_ starts empty, and
// SetBorderSides keeps the margins in step with it from then on.
TTaxPanel::TTaxPanel(QWidget* parent) : QWidget(parent) {
    resize(kDefaultWidth, kDefaultHeight);
    setContentsMargins(0, 0, 0, 0);
}

TTaxPanel::~TTaxPanel() = default;

// The setters below hand in their own member and the new value. An equal value returns before
// update(), so setting a property again costs no repaint. T is deduced from both arguments, so
// they must have exactly the same type.
template <class T>
void TTaxPanel::Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    update();
}

// Change does not fit here: the member is a std::string and the argument a view. Comparing the two
// directly also means that an unchanged caption is never copied.
void TTaxPanel::SetCaption(std::string_view caption) {
    if (caption_ == caption) return;
    caption_ = std::string(caption);
    update();
}

void TTaxPanel::SetBevelSides(TSides sides) { Change(bevelSides_, sides); }
void TTaxPanel::SetBorderColor(int32_t color) { Change(borderColor_, color); }

// A border side also moves the contents margins, so this cannot go through Change. Left and top
// alone on a 185 x 45 box give margins 1, 1, 0, 0, and ClientRect becomes 184 x 44 starting at (1,
// 1).
void TTaxPanel::SetBorderSides(TSides sides) {
    if (borderSides_ == sides) return;
    borderSides_ = sides;
    setContentsMargins(sides.Contains(sdLeft) ? 1 : 0, sides.Contains(sdTop) ? 1 : 0, sides.Contains(sdRight) ? 1 : 0,
                       sides.Contains(sdBottom) ? 1 : 0);
    update();
}

void TTaxPanel::SetFillMethod(TFillMethod method) { Change(fillMethod_, method); }
void TTaxPanel::SetFillStyle(Qt::BrushStyle style) { Change(fillStyle_, style); }
void TTaxPanel::SetVerticalAlignment(TVerticalAlignment alignment) { Change(verticalAlignment_, alignment); }
void TTaxPanel::SetHorzTextOffset(int offset) { Change(horzTextOffset_, offset); }
void TTaxPanel::SetVertTextOffset(int offset) { Change(vertTextOffset_, offset); }
void TTaxPanel::SetBroadcastFontSize(bool broadcast) { Change(broadcastFontSize_, broadcast); }
void TTaxPanel::SetAlignment(TAlignment alignment) { Change(alignment_, alignment); }
void TTaxPanel::SetBevelInner(TBevelCut bevel) { Change(bevelInner_, bevel); }
void TTaxPanel::SetBevelOuter(TBevelCut bevel) { Change(bevelOuter_, bevel); }
void TTaxPanel::SetBevelWidth(int width) { Change(bevelWidth_, width); }
void TTaxPanel::SetBorderWidth(int width) { Change(borderWidth_, width); }
void TTaxPanel::SetColor(int32_t color) { Change(color_, color); }
void TTaxPanel::SetFont(const platform::ui::FontChoice& font) { Change(font_, font); }

QRect TTaxPanel::ClientRect() const { return contentsRect(); }

QColor TTaxPanel::ToColor(int32_t color) const { return shell::ProgramColorToQColor(color, palette()); }

void TTaxPanel::DrawSides(QPainter& painter, const QRect& r, int32_t topLeft, TSides sides, int32_t bottomRight) {
    // Lines as the platform draws them: the end point is left out.
    const int height = r.bottom() + 1 - r.top();
    // QRect::right() is the last column inside the rectangle, hence the + 1. Right and bottom are
    // filled after left and top, so they own the corners they share with them.
    const int width = r.right() + 1 - r.left();
    penColor_ = topLeft;
    if (sides.Contains(sdLeft)) painter.fillRect(QRect(r.left(), r.top(), 1, height), ToColor(topLeft));
    if (sides.Contains(sdTop)) painter.fillRect(QRect(r.left(), r.top(), width, 1), ToColor(topLeft));
    // Set even when no side is drawn, so after each call penColor_ holds bottomRight whatever
    // `sides` contains.
    penColor_ = bottomRight;
    if (sides.Contains(sdRight)) painter.fillRect(QRect(r.right(), r.top(), 1, height), ToColor(bottomRight));
    if (sides.Contains(sdBottom)) painter.fillRect(QRect(r.left(), r.bottom(), width, 1), ToColor(bottomRight));
}

void TTaxPanel::DrawFrame(QPainter& painter, QRect& r, int32_t topLeft, TSides sides, int width,
                          int32_t bottomRight) {
    // The rectangle shrinks on all four sides even where `sides` leaves some undrawn, so the next
    // layer always starts clear of this one. A width of 2 turns 185 x 45 into 181 x 41; a width of
    // 0 leaves both r and penColor_ alone.
    for (int i = 0; i < width; ++i) {
        DrawSides(painter, r, topLeft, sides, bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

void TTaxPanel::DrawBevel(QPainter& painter, QRect& r, TBevelCut bevel) {
    // The system colours of the bevels, as the box's palette has them:
    // button shadow, button highlight and the window colour.
    constexpr int32_t kShadow = static_cast<int32_t>(0x80000010);
    constexpr int32_t kHighlight = static_cast<int32_t>(0x80000014);
    constexpr int32_t kWindow = static_cast<int32_t>(0x80000005);
    // Lowered and raised differ only in which colour goes to the top left. bvNone returns without
    // touching r or penColor_, so the next layer starts where this one would have.
    switch (bevel) {
    case bvNone: return;
    case bvLowered: DrawFrame(painter, r, kShadow, bevelSides_, bevelWidth_, kHighlight); return;
    case bvRaised: DrawFrame(painter, r, kHighlight, bevelSides_, bevelWidth_, kShadow); return;
    case bvSpace: DrawFrame(painter, r, kWindow, bevelSides_, bevelWidth_, kWindow); return;
    }
}

void TTaxPanel::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    QRect r(0, 0, width(), height());
    // This also resets penColor_ to black at the start of each paint, even with no border sides.
    DrawSides(painter, r, kColorBlack, borderSides_, kColorBlack);
    // Unlike DrawFrame, only the sides that exist take a pixel here, which matches the margins of
    // SetBorderSides.
    r.adjust(borderSides_.Contains(sdLeft) ? 1 : 0, borderSides_.Contains(sdTop) ? 1 : 0,
             borderSides_.Contains(sdRight) ? -1 : 0, borderSides_.Contains(sdBottom) ? -1 : 0);
    DrawBevel(painter, r, bevelOuter_);
    // The frame is built from the outside in, each step shrinking r for the next, so the order is
    // the layout. With the defaults only this step draws: r goes from 185 x 45 to 183 x 43 and
    // penColor_ ends up red.
    if (borderWidth_ > 0) DrawFrame(painter, r, borderColor_, bevelSides_, borderWidth_, borderColor_);
    DrawBevel(painter, r, bevelInner_);

    if (fillMethod_ == fmPattern) {
        // A hatch over whatever lies below (the brush has no background),
        // then the whole box outlined with the last pen.
        const QBrush hatch(ToColor(color_ & kHatchColorMask), fillStyle_);
        painter.fillRect(r, hatch);
        // This fill ignores r and covers the whole box but its outermost pixels, so the hatch also
        // crosses frame lines further in. A box 2 pixels wide or high has no such inside.
        if (width() > 2 && height() > 2) painter.fillRect(QRect(1, 1, width() - 2, height() - 2), hatch);
        DrawSides(painter, QRect(0, 0, width(), height()), penColor_, TSides::All(), penColor_);
        // PaintedCaption must not go on reporting a caption from an earlier plain paint. Returning
        // here also leaves the child labels at their size.
        paintedCaption_.reset();
        return;
    }
    painter.fillRect(r, ToColor(color_));
    DrawCaption(painter, r);
}

void TTaxPanel::DrawCaption(QPainter& painter, QRect r) {
    // The fit always starts from font_, which is never changed, so a box that is widened gets its
    // full type size back at the next paint.
    CaptionFit fit = FitCaption(caption_, font_, width());
    platform::ui::FontChoice drawn = font_;
    drawn.Size = fit.PointSize;
    const QFont font = MetricFont(drawn);
    const QString text = platform::ui::ToQString(fit.Text);

    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment_ == taRightJustify) horizontal = Qt::AlignRight;
    else if (alignment_ == taCenter) horizontal = Qt::AlignHCenter;
    const int flags = static_cast<int>(horizontal | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextShowMnemonic;

    const int h = QFontMetrics(font).height();
    // Rectangles here keep the platform's exclusive right and bottom.
    int top = r.top();
    int bottom = r.bottom() + 1;
    if (verticalAlignment_ == vaCenter) {
        // With r.top() 1, an exclusive bottom of 44 and a text height of 13, the top is (44 + 1 -
        // 13) / 2 = 16 and the bottom 29.
        top = (bottom + top - h) / 2;
        bottom = top + h;
    } else if (verticalAlignment_ == vaBottom) {
        // The extra pixel keeps the text off the lower edge: 44 - 13 - 1 = 30, so the text takes
        // rows 30 to 42 and row 43 stays free.
        top = bottom - h - 1;
    }
    // Only the top edge moves, so a positive offset shortens the rectangle; one that leaves no
    // rows makes it invalid and the text is not drawn.
    top += vertTextOffset_;
    const int left = r.left() + horzTextOffset_;
    const QRect textRect(QPoint(left, top), QPoint(r.right(), bottom - 1));

    painter.setFont(font);
    painter.setPen(ToColor(static_cast<int32_t>(font_.Color)));
    if (textRect.isValid()) {
        painter.save();
        painter.setClipRect(textRect);
        painter.drawText(textRect, flags, text);
        painter.restore();
    }
    // Runs even when no text was drawn, and stands before the move that gives fit away.
    if (broadcastFontSize_) BroadcastCaptionSize(fit.PointSize);
    paintedCaption_ = std::move(fit);
}

void TTaxPanel::BroadcastCaptionSize(int pointSize) {
    const int pixels = FontPixelHeight(pointSize);
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QFont font = label->font();
        // This runs inside paintEvent, and setting a label's font asks for more painting; skipping
        // labels that already have the size lets it settle after one round. Labels nested deeper
        // than direct children are not reached.
        if (font.pixelSize() == pixels) continue;
        font.setPixelSize(pixels);
        label->setFont(font);
    }
}

} // namespace formkit
