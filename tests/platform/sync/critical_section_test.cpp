// The re-entrant critical section: re-entry by one thread, exclusion of
// another.
#include "platform/sync/critical_section.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace platform {
namespace {

TEST(TCriticalSection, SameThreadReentersAndOthersWait) {
    TCriticalSection section;
    section.Enter();
    section.Enter();
    std::atomic<bool> otherGotIn{false};
    // TryEnter returns at once where Enter would block, so join cannot hang while this thread
    // holds the section.
    std::thread other([&] { otherGotIn = section.TryEnter(); if (otherGotIn) section.Leave(); });
    other.join();
    EXPECT_FALSE(otherGotIn);
    // Two entries need two leaves; only after the second can another thread get in.
    section.Leave();
    section.Leave();
    std::thread again([&] { otherGotIn = section.TryEnter(); if (otherGotIn) section.Leave(); });
    again.join();
    EXPECT_TRUE(otherGotIn);
}

TEST(CriticalSectionLock, LeavesOnException) {
    TCriticalSection section;
    try {
        CriticalSectionLock lock(section);
        throw 1;
    } catch (int) {
    }
    // A plain bool is enough, because join orders the thread's write before the read below.
    bool free = false;
    std::thread t([&] { free = section.TryEnter(); if (free) section.Leave(); });
    t.join();
    EXPECT_TRUE(free);
}

} // namespace
} // namespace platform
