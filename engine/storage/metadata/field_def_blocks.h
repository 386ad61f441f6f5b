// Recycled memory blocks for field definitions. Every cursor open copies
// its table's field list (and often a second visible list), and every close
// frees those copies: dozens of definitions of one size made and freed per
// statement. Blocks of that size above what the allocator's per-thread
// cache keeps go through its slow general path on both sides, so freed
// blocks wait here, per thread, for the next definition instead.
//
// Only blocks of exactly `sizeof(TZODFieldDef)` are kept (a class derived
// from it takes the general allocator), at most kKeptFieldDefBlocks per
// thread; a block may be freed by another thread than the one that made it
// (it then joins that thread's list). Under AddressSanitizer a kept block
// is poisoned until it is handed out again, so a use after free is still
// reported. Thread-safe: each thread has its own list.
#pragma once

#include <cstddef>

namespace zod::field_def_blocks {

inline constexpr std::size_t kKeptFieldDefBlocks = 4096;

// A block of `size` bytes, aligned for any definition: a kept one when
// `size` is the kept size and one is waiting, else from ::operator new.
// Raises std::bad_alloc as ::operator new does.
void* Take(std::size_t size, std::size_t keptSize);

// Gives back a block Take answered for the same `size`: kept when there is
// room, else freed.
void Give(void* block, std::size_t size, std::size_t keptSize) noexcept;

} // namespace zod::field_def_blocks
