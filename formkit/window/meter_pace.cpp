// The pace of a long run's progress drawing (see meter_pace.h).
#include "formkit/window/meter_pace.h"

#include "platform/clock/clock.h"

#include <cstdint>

namespace formkit {

bool MeterPace::Due() {
    const uint32_t now = clock_.GetTickCount();
    // Unsigned subtraction keeps the interval right across the tick
    // count's wrap.
    if (drawn_ && now - drawnAt_ < kMeterPaceMilliseconds) return false;
    drawn_ = true;
    drawnAt_ = now;
    return true;
}

} // namespace formkit
