// Moving a key path to the next or prior entry of a B-tree, and reading the
// entry a key path names. Used by the page indexes and the record indexes,
// each with its own error codes. Stepping along the leaves follows the
// sibling chains and never re-reads the inner pages.
// Not thread-safe: callers hold the database's critical section.
#pragma once

#include "engine/foundation/arrays/key_path.h"
#include "engine/storage/btree/btree_key_ref.h"
#include "engine/storage/pages/page_manager.h"

#include <cstdint>

namespace zod {

// Moves `keyPath` one entry forward (or back): the deepest level that is not
// on its page's last (first) entry advances by one, and every deeper level
// moves to the right (left) neighbour of its page, on its first (last)
// entry. Answers false, leaving the path unchanged, at the last (first)
// entry of the tree.
// Raises EZODException `emptyPathCode` "Index error: invalid position" for
// an empty path, `missingPageCode` "Index error: invalid page number" when a
// neighbour page is missing; errors of the page cache pass through.
bool StepKeyPath(TZODPageManager& pageManager, TZODBTreeKeyRef& keyRef, int32_t sessionID, TZODKeyPath& keyPath,
                 bool forward, int32_t emptyPathCode, int32_t missingPageCode);

// Copies the key (KeySize bytes; skipped for nullptr) and the payload
// (DataSize bytes; skipped for nullptr) of the entry the path's last level
// names. Raises EZODException `emptyPathCode` "Index error: invalid
// position" for an empty path or one whose entry is no longer on its page;
// errors of the page cache pass through.
void ReadKeyPathEntry(TZODPageManager& pageManager, TZODBTreeKeyRef& keyRef, int32_t sessionID,
                      const TZODKeyPath& keyPath, uint8_t* key, uint8_t* data, int32_t emptyPathCode);

} // namespace zod
