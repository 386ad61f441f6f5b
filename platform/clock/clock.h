// The clock behind every sleep, tick count and wall-clock reading of the
// system. Production code reads CurrentClock(); tests install a ManualClock
// (ScopedClock) so that lock retries of thousands × tens of milliseconds run
// instantly and dates are reproducible. The installed clock must outlive its
// use; installation is not synchronised with readers (install it before
// starting work, as tests do).
#pragma once

#include "quillory/tax_year.h"

#include <cstdint>

namespace platform {

// A calendar reading of the wall clock.
struct SystemTime {
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t DayOfWeek = 0; // 0 = Sunday
    uint16_t Day = 0;
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps at 2^32.
    virtual uint32_t GetTickCount() = 0;
    // Suspends the calling thread for `milliseconds`.
    virtual void Sleep(uint32_t milliseconds) = 0;
    // Local wall-clock time and UTC wall-clock time.
    virtual SystemTime LocalTime() = 0;
    virtual SystemTime UniversalTime() = 0;
    // A high-resolution counter and its frequency per second.
    virtual int64_t PerformanceCounter() = 0;
    virtual int64_t PerformanceFrequency() = 0;
};

// The operating system's clock.
Clock& SystemClock();

// The clock in use: SystemClock() unless a test installed another.
Clock& CurrentClock();
void SetCurrentClock(Clock* clock); // nullptr restores SystemClock()

// A clock that stands still until told: Sleep advances it instead of
// waiting, Advance moves it by hand.
class ManualClock : public Clock {
public:
    explicit ManualClock(SystemTime start = {quillory::kTaxYearNumber, 1, 1, 1, 0, 0, 0, 0}) : now_(start) {}

    uint32_t GetTickCount() override { return static_cast<uint32_t>(ticks_); }
    void Sleep(uint32_t milliseconds) override {
        ++sleeps_;
        Advance(milliseconds);
    }
    SystemTime LocalTime() override { return now_; }
    SystemTime UniversalTime() override { return now_; }
    int64_t PerformanceCounter() override { return static_cast<int64_t>(ticks_) * 1000; }
    int64_t PerformanceFrequency() override { return 1000000; }

    // Moves ticks and the wall clock forward by `milliseconds`.
    void Advance(uint64_t milliseconds);
    void SetTime(const SystemTime& now) { now_ = now; }
    uint64_t Sleeps() const { return sleeps_; }
    uint64_t ElapsedMilliseconds() const { return ticks_; }

private:
    SystemTime now_;
    uint64_t ticks_ = 0;
    uint64_t sleeps_ = 0;
};

// Installs a clock for the lifetime of the guard and restores the previous.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

} // namespace platform
