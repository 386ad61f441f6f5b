// The peak memory a piece of work adds to the process, measured in a child
// process so that the benchmark's own high-water mark is left alone: the
// child hands the heap's free memory back to the system (malloc_trim), so
// that the work cannot hide in pages already resident, resets its resident
// high-water mark (5 into /proc/self/clear_refs), notes its resident size,
// does the work and reports its high-water mark (VmHWM of /proc/self/status)
// less that size. Work whose first run fills caches of its own is run once
// in the child before the measure (PeakMemoryAddedAfterKb). Linux only; benchmark threads only, with no other thread
// running (the child is forked).
#pragma once

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace qy_bench {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
inline long ProcessStatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    return -1;
}

// The kB that `work` adds at its peak to the resident size, `warm` run
// first in the child and left out (a first run of the same work, so that
// the code and the caches it fills are resident already); -1 when the
// measure fails (either throwing included).
template <class Warm, class Work>
long PeakMemoryAddedAfterKb(Warm&& warm, Work&& work) {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return -1;
    }
    if (child == 0) {
        ::close(ends[0]);
        long added = -1;
        try {
            warm();
            ::malloc_trim(0);
            std::ofstream("/proc/self/clear_refs") << "5";
            const long before = ProcessStatusKb("VmRSS");
            work();
            const long peak = ProcessStatusKb("VmHWM");
            if (before >= 0 && peak >= before) added = peak - before;
        } catch (...) {
        }
        const ssize_t written = ::write(ends[1], &added, sizeof added);
        static_cast<void>(written);
        ::_exit(0);
    }
    ::close(ends[1]);
    long added = -1;
    if (::read(ends[0], &added, sizeof added) != static_cast<ssize_t>(sizeof added)) added = -1;
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return added;
}

// The kB that `work` adds at its peak to the resident size; -1 when the
// measure fails (the work throwing included).
template <class Work>
long PeakMemoryAddedKb(Work&& work) {
    return PeakMemoryAddedAfterKb([] {}, work);
}

} // namespace qy_bench
