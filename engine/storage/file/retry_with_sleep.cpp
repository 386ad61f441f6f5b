// RetryWithSleep (see retry_with_sleep.h).
#include "engine/storage/file/retry_with_sleep.h"

namespace zod {

// Polls on the caller's thread; when `tries` is zero or negative it answers false without calling
// `attempt` or sleeping.
bool RetryWithSleep(int32_t tries, uint32_t sleepMs, const std::function<bool()>& attempt, platform::Clock& clock) {
    for (int32_t i = 0; i < tries; ++i) {
        if (attempt()) return true;
        clock.Sleep(sleepMs);
    }
    return false;
}

} // namespace zod
