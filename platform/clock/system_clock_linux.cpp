// The operating system's clock on Linux: CLOCK_MONOTONIC for ticks and the
// performance counter, CLOCK_REALTIME with localtime_r/gmtime_r for the
// wall clock, nanosleep (resumed after signals) for Sleep.
#include "platform/clock/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {
namespace {

// Each reading asks the kernel anew, through a single instance that holds no state. Ticks and the
// performance counter use the monotonic clock, so setting the wall clock does not move them; local
// and UTC time share one conversion. It undoes the C library's offsets, years from 1900 and months
// from 0, and reports a leap second as 59.
SystemTime FromTm(const std::tm& tm, long nanoseconds) {
    SystemTime t;
    t.Year = static_cast<uint16_t>(tm.tm_year + 1900);
    t.Month = static_cast<uint16_t>(tm.tm_mon + 1);
    t.DayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    t.Day = static_cast<uint16_t>(tm.tm_mday);
    t.Hour = static_cast<uint16_t>(tm.tm_hour);
    t.Minute = static_cast<uint16_t>(tm.tm_min);
    t.Second = static_cast<uint16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    t.Millisecond = static_cast<uint16_t>(nanoseconds / 1000000);
    return t;
}

class LinuxClock final : public Clock {
public:
    uint32_t GetTickCount() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Summed in 64 bits and then cut to 32, so the count returns to 0 after 4294967296 ms,
        // about 49.7 days.
        return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
    }
    void Sleep(uint32_t milliseconds) override {
        timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
        // When a signal interrupts it, nanosleep stores the unslept time in left, so the next
        // round waits only for the rest.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
    SystemTime LocalTime() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::tm tm{};
        localtime_r(&ts.tv_sec, &tm);
        return FromTm(tm, ts.tv_nsec);
    }
    SystemTime UniversalTime() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::tm tm{};
        gmtime_r(&ts.tv_sec, &tm);
        return FromTm(tm, ts.tv_nsec);
    }
    int64_t PerformanceCounter() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // In nanoseconds, which must agree with the frequency reported below.
        return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }
    int64_t PerformanceFrequency() override { return 1000000000LL; }
};

} // namespace

Clock& SystemClock() {
    static LinuxClock clock;
    return clock;
}

} // namespace platform
