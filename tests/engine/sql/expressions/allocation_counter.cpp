// The test program's replacement of the global operator new and delete,
// counting allocations for CountAllocations (see allocation_counter.h).
#include "tests/engine/sql/expressions/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace allocation_counter {
namespace {

// Both replaced forms of operator new go through Allocate, which adds to a per-thread total while
// that thread's flag is set; CountAllocations returns how far the total moved during one call.
// Flag and total are thread-local, so allocations on other threads never enter the result.
thread_local bool counting = false;
thread_local int64_t allocations = 0;

void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would be taken for exhaustion below.
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

} // namespace
} // namespace allocation_counter

void* operator new(std::size_t size) { return allocation_counter::Allocate(size); }
void* operator new[](std::size_t size) { return allocation_counter::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace zod::testing {

int64_t CountAllocations(const std::function<void()>& code) {
    using allocation_counter::allocations;
    using allocation_counter::counting;
    const int64_t before = allocations;
    counting = true;
    try {
        code();
    } catch (...) {
        // Without this, later allocations on the thread would still be counted after a throw.
        counting = false;
        throw;
    }
    counting = false;
    return allocations - before;
}

} // namespace zod::testing
