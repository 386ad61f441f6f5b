// Linux implementation of system_memory.h: reads /proc/meminfo.
#include "platform/base/system_memory.h"

#include <cstdio>
#include <cstring>

namespace platform {

// Scans /proc/meminfo line by line for MemAvailable and turns its kibibytes into bytes, so 2048
// gives 2097152; a missing file, line or number gives 0.
int64_t AvailablePhysicalMemory() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char line[256];
    long long kib = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "MemAvailable:", 13) == 0) {
            std::sscanf(line + 13, "%lld", &kib);
            break;
        }
    }
    std::fclose(f);
    return static_cast<int64_t>(kib) * 1024;
}

} // namespace platform
