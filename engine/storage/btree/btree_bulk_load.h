// Bottom-up loading of a B-tree from entries already in tree order: the
// leaves are written one after the other, then each level of inner pages
// over the one below, instead of inserting the entries one at a time
// (which searches the tree and moves entries within pages for each one).
//
// The pages are those the inserts would write (btree_page.h): the same
// header, entries, neighbour links and separators, so that every other
// operation works on a loaded tree as on a grown one. A level's entries are
// spread evenly over the fewest pages that hold them (full but for one
// entry at most); a separator is the key of the first entry of the subtree
// it leads to, and the first entry of the leftmost inner page of each
// level carries a zero key, as after the root splits that grow a tree.
//
// Not thread-safe: the caller holds the database's critical section.
#pragma once

#include "engine/storage/btree/btree_page.h"

#include <cstdint>
#include <span>

namespace zod {

// Fills the empty tree whose root `root` shows (an open page: a leaf
// without entries and without extension area) with `entries` in tree
// order (invariant 1 of btree_page.h, which is not checked): each points to
// KeySize key bytes followed by the key reference's DataSize payload bytes
// and stays valid during the call. The root keeps its page number; new
// pages are taken for `sessionID`. Raises 20020 "Internal index error"
// when the tree needs inner pages that cannot hold two entries (as the
// root split would), 20026 "Index page is damaged. ..." when the root is
// not an empty leaf, and the page cache's errors (pages taken before a
// failure stay with the cache, the root unchanged).
void LoadSortedEntries(TZODBTreePage& root, int32_t sessionID, std::span<const uint8_t* const> entries);

} // namespace zod
