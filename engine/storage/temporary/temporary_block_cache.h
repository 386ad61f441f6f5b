// The record blocks of temporary record stores, kept for reuse on the
// thread that released them.
//
// A query makes and drops a temporary table for every operator it
// materialises, each with a memory block of GrowBy records or more; handing
// such blocks straight back to the C heap makes it give the memory back to
// the system and claim it again for the next statement, which costs more
// than the statement's own work on small tables. A block released here is
// kept instead (a few, each of bounded size) and the next store that asks
// for a block of about its size takes it. Kept blocks stay counted by the
// memory manager; when it refuses a block, the kept ones are freed and the
// request is made once more.
//
// Thread safety: each thread has its own blocks; a block may be taken on one
// thread and given back on another. The blocks of a thread are freed when
// it ends.
#pragma once

#include "engine/foundation/core/memory_manager.h"

#include <cstdint>

namespace zod {

// A block of at least `bytes` user bytes (content undefined): the smallest
// kept one of `bytes` up to twice `bytes`, else a new one of the memory
// manager. Raises
// the memory manager's errors (30004 beyond its limit even with no block
// kept, 30015, 30286 for 0 bytes).
ZODBuffer TakeTemporaryBlock(int64_t bytes);
// Takes `block` over: kept for a later TakeTemporaryBlock on this thread
// when its size is in the kept range (4 KiB to 1 MiB) and there is room (16
// blocks, 4 MiB in all), else freed. nullptr is ignored.
void GiveBackTemporaryBlock(ZODBuffer block) noexcept;
// Frees the blocks this thread keeps; answers how many there were.
int32_t FreeKeptTemporaryBlocks() noexcept;

} // namespace zod
