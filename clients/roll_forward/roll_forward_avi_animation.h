// TCopyFileAnimation: the moving picture of the progress window
// (roll_forward_avi.h): a sheet of paper flying from one folder to another,
// drawn by the program itself in 20 frames that a timer steps through. It
// plays a number of rounds, or endlessly until stopped; stopped it shows
// its first frame. Nothing depends on it but the eye: the jobs never wait
// for it, and it advances only while the event loop runs (a job lets
// events run once per record).
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include <QSize>
#include <QWidget>

class QPaintEvent;
class QTimer;

namespace clients {

class TCopyFileAnimation : public QWidget {
public:
    static constexpr int kFrameCount = 20;
    static constexpr int kFrameIntervalMs = 60;

    explicit TCopyFileAnimation(QWidget* parent = nullptr);

    // Plays from the first frame: `repetitions` rounds of kFrameCount
    // frames, or endlessly when it is 0 or less.
    void Play(int repetitions = 0);
    // Stops and shows the first frame again.
    void Stop();
    bool Playing() const noexcept;
    // The frame shown, 0 to kFrameCount - 1.
    int Frame() const noexcept { return frame_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void NextFrame();

    QTimer* timer_ = nullptr; // owned by the widget
    int frame_ = 0;
    int roundsLeft_ = 0;
    bool endless_ = false;
};

} // namespace clients
