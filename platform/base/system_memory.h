// What the operating system reports about physical memory.
#pragma once

#include <cstdint>

namespace platform {

// Bytes of physical memory available to new allocations right now
// (MemAvailable on Linux); 0 when the system does not say.
int64_t AvailablePhysicalMemory();

} // namespace platform
