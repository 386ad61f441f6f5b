// The session rows of a restored year database: ActiveUsers holds the rows
// of the runs that were registered when the archive was made. A restore
// replaces the database only while no process has it open, so none of those
// runs is on the restored file, and no presence file beside it tells of
// them: left, they would count as other users for good (a row without a
// presence file is taken for a run of an older version). The restore
// clears them once the file is in place; the program's own run registers
// again when it opens the year.
//
// Qt's user-interface thread or any one thread that owns the database
// component; no window.
#pragma once

#include <cstdint>

namespace zod {
class TZODDatabase;
} // namespace zod

namespace shell {

// Deletes every row of ActiveUsers of the connected `database`; nothing
// when it has no such table. Answers how many went. The engine's errors
// pass on.
int32_t ClearRestoredSessionRows(zod::TZODDatabase& database);

} // namespace shell
