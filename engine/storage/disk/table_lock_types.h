// The seven table lock types (TZODTableLockType of lock_byte_map.h: open 0,
// read 1, edit 2, transaction write 3, write 4, record 5, exclusive 6), which
// of them may be held by different connections at once, and which one covers
// another. Pure functions; any thread.
//
// Compatibility (1: a lock of the requested type may be granted while another
// connection holds one of the held type; the matrix is symmetric):
//
//   held \ requested  0 1 2 3 4 5 6
//   0 open            1 1 1 1 1 1 0
//   1 read            1 1 1 1 0 1 0
//   2 edit            1 1 1 0 1 1 0
//   3 trans. write    1 1 0 0 0 1 0
//   4 write           1 0 1 0 0 1 0
//   5 record          1 1 1 1 1 1 0
//   6 exclusive       0 0 0 0 0 0 0
//
// Type a covers type b when every type compatible with a is also compatible
// with b: a connection holding a gets b on the same table without touching
// the locks file. Hence 6 covers every type; 4 covers 0, 1, 2, 4 and 5; 3
// covers 0, 1, 2, 3 and 5; every type covers itself, 0 and 5.
#pragma once

#include "engine/storage/format/lock_byte_map.h"

#include <cstdint>

namespace zod {

inline constexpr uint8_t kTableLockTypeCount = 7;

// Whether `type` names a lock type (0 .. 6).
constexpr bool IsTableLockType(uint8_t type) { return type < kTableLockTypeCount; }

// Whether a lock of type `requested` may be granted while another connection
// holds one of type `held`. Precondition: both are lock types.
bool TableLocksCompatible(uint8_t held, uint8_t requested);

// Whether holding `holder` makes `covered` unnecessary to take in the file.
// Precondition: both are lock types.
bool TableLockCovers(uint8_t holder, uint8_t covered);

} // namespace zod
