// The longest time the event loop leaves its events waiting while a job
// runs on the user-interface thread: a timer of no interval fires at every
// turn of the loop the job lets through (its progress window's steps), and
// the longest time between two turns (or from the start to the first, or
// from the last to the end) is the job's gap: what a person clicking or a
// window asking to be drawn waits at most. The benchmarks report it as the
// counter longest_gap_ms; the aim is to stay below 250 ms.
//
// The benchmark's main thread only, while a QApplication exists.
#pragma once

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace qy_bench {

class EventLoopGaps {
public:
    using Clock = std::chrono::steady_clock;

    EventLoopGaps() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(); });
        timer_.start(0);
    }
    EventLoopGaps(const EventLoopGaps&) = delete;
    EventLoopGaps& operator=(const EventLoopGaps&) = delete;

    // The longest gap so far in milliseconds, the one still open included.
    double LongestMilliseconds() const {
        const double open = std::chrono::duration<double, std::milli>(Clock::now() - last_).count();
        return std::max(longest_, open);
    }

private:
    void Turn() {
        const Clock::time_point now = Clock::now();
        longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }

    QTimer timer_;
    Clock::time_point last_ = Clock::now();
    double longest_ = 0;
};

} // namespace qy_bench
