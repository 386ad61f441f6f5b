// MeterPace: how often a long run draws its progress. A run steps once per
// record, which on a big client is tens of thousands of times a second; a
// bar set (and the events let through) at each step costs more than the
// work. The pace answers true at the first step and then once at least
// kMeterPaceMilliseconds have passed on the clock since it last did, so
// the bar moves at most twenty times a second. The run draws its exact
// count once more at its end.
//
// The clock is the services' (tests drive a manual one). One thread: the
// run's.
#pragma once

#include <cstdint>

namespace platform {
class Clock;
} // namespace platform

namespace formkit {

inline constexpr uint32_t kMeterPaceMilliseconds = 50;

class MeterPace {
public:
    // `clock` must outlive the pace.
    explicit MeterPace(platform::Clock& clock) : clock_(clock) {}

    // Whether the run draws its progress at this step.
    bool Due();
    // Starts again: the next step draws.
    void Restart() noexcept { drawn_ = false; }

private:
    platform::Clock& clock_;
    bool drawn_ = false;
    uint32_t drawnAt_ = 0;
};

} // namespace formkit
