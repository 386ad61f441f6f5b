// TNewListBox: the e-file viewer's list of raw records. Besides a list it
// tells its owner after each horizontal scroll (so that the column ruler
// above it follows) and, while the right mouse button is held, shows a
// column guide: a bar as wide as the character "W" and as high as the list,
// drawn inverted over the records at the mouse's x position, which follows
// the mouse until the button is released.
//
// Qt's user-interface thread only.
#pragma once

#include <QListWidget>

#include <functional>

class QMouseEvent;
class QPaintEvent;

namespace formkit {

class TNewListBox final : public QListWidget {
public:
    // Where the guide stands while none is shown, and where it starts when
    // the right button goes down (both off the list).
    static constexpr int kGuideIdleX = -100;
    static constexpr int kGuideStartX = -1100;

    explicit TNewListBox(QWidget* parent = nullptr);

    // Called after every change of the horizontal scroll position, with the
    // new position in pixels.
    void SetHorizontalScrollHandler(std::function<void(int)> handler) { onScroll_ = std::move(handler); }
    // The horizontal scroll position in pixels.
    int HorizontalOffset() const;

    // The guide: whether it is shown (the right button is held), its x in
    // the list's viewport and its width (the width of "W" in the list's
    // font).
    bool GuideShown() const noexcept { return guideShown_; }
    int GuideX() const noexcept { return guideX_; }
    int GuideWidth() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Repaints the strip of the viewport where the guide stands at `x`.
    void RepaintGuideAt(int x);

    std::function<void(int)> onScroll_;
    bool guideShown_ = false;
    int guideX_ = kGuideIdleX;
};

} // namespace formkit
