// Counting the heap allocations (operator new) a piece of code makes on the
// calling thread, for tests that evaluation allocates nothing. The test
// program's operator new is replaced by allocation_counter.cpp; it counts
// only while a count runs on the thread and otherwise behaves as the
// standard one.
#pragma once

#include <cstdint>
#include <functional>

namespace zod::testing {

// The number of operator new calls `code` makes on this thread.
int64_t CountAllocations(const std::function<void()>& code);

} // namespace zod::testing
