// The engine's wait for a lock held by another connection: try a function
// a number of times with a sleep after every failure. Callers use
// kLockRetryTries × kLockRetrySleepMs (about 90 seconds) for session slots,
// the header lock, the object-identifier lock and the tables lock. Any
// thread; the clock decides how long a sleep really takes (tests pass a
// ManualClock so that no test waits).
#pragma once

#include "platform/clock/clock.h"

#include <cstdint>
#include <functional>

namespace zod {

inline constexpr int32_t kLockRetryTries = 4500;
inline constexpr uint32_t kLockRetrySleepMs = 20;

// Calls `attempt` up to `tries` times and answers true at its first true
// result. After every false result, the last one included, sleeps `sleepMs`
// milliseconds on `clock`. Answers false when no attempt succeeded. Raises
// whatever `attempt` raises.
bool RetryWithSleep(int32_t tries, uint32_t sleepMs, const std::function<bool()>& attempt,
                    platform::Clock& clock = platform::CurrentClock());

} // namespace zod
