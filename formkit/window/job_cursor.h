// The cursor a run walks in place of the form window's own: a second
// table object, read-only, on the same table of the same database and
// session, in the window's index order and under its filter. A run over it
// (Verify, the per-form backup) leaves the window's current record, its
// controls and its calculated fields alone: nothing of the window is
// redrawn for the records the run reads.
//
// User-interface thread (the window's table's).
#pragma once

#include <memory>

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

// Posts what the window's table holds unposted (as a move of that table
// would: modified, posted through its checks; else cancelled), then opens
// the run's cursor over `windowTable`, which must be open; the cursor
// stands on its first record. Raises the engine's exceptions when the
// post is refused or the table cannot be opened.
std::unique_ptr<zod::TZODTable> OpenJobCursor(zod::TZODTable& windowTable);

} // namespace formkit
