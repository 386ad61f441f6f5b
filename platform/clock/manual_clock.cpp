// ManualClock and the installed-clock switch (see clock.h).
#include "platform/clock/clock.h"

namespace platform {
namespace {

// Keeps the process's choice of clock in one pointer, where null stands for the operating system's
// clock, and moves a hand-driven clock forward. A guard saves the raw pointer and puts it back, so
// nested guards must end in the reverse order of their creation.
Clock* g_current = nullptr;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

} // namespace

Clock& CurrentClock() { return g_current ? *g_current : SystemClock(); }

void SetCurrentClock(Clock* clock) { g_current = clock; }

ScopedClock::ScopedClock(Clock& clock) : previous_(g_current) { g_current = &clock; }

ScopedClock::~ScopedClock() { g_current = previous_; }

// The calendar carries upward while ticks_ keeps the full total. From 23:59:59.500 on 31 December,
// 600 ms makes ms 1100: Millisecond becomes 100, the carry runs through to days = 1, and the date
// becomes 1 January of the next year.
void ManualClock::Advance(uint64_t milliseconds) {
    ticks_ += milliseconds;
    uint64_t ms = now_.Millisecond + milliseconds;
    now_.Millisecond = static_cast<uint16_t>(ms % 1000);
    uint64_t s = now_.Second + ms / 1000;
    now_.Second = static_cast<uint16_t>(s % 60);
    uint64_t m = now_.Minute + s / 60;
    now_.Minute = static_cast<uint16_t>(m % 60);
    uint64_t h = now_.Hour + m / 60;
    now_.Hour = static_cast<uint16_t>(h % 24);
    uint64_t days = h / 24;
    while (days-- > 0) {
        now_.DayOfWeek = static_cast<uint16_t>((now_.DayOfWeek + 1) % 7);
        if (++now_.Day > DaysIn(now_.Year, now_.Month)) {
            now_.Day = 1;
            if (++now_.Month > 12) {
                now_.Month = 1;
                ++now_.Year;
            }
        }
    }
}

} // namespace platform
