// The record counters of a restored database: every table whose
// autoincrement counter is below the numbers its rows already hold would
// hand out a number in use at its next insert (an archive taken while
// another desktop committed can hold such a table). The restore checks
// every table after the files are in place and raises such counters.
//
// Qt's user-interface thread or any one thread that owns the database
// component; no window.
#pragma once

#include <string>
#include <vector>

namespace zod {
class TZODDatabase;
} // namespace zod

namespace shell {

// For every table of the connected `database` and every autoincrement
// field of it: when the table's counter is below the largest value the
// field holds over its rows, the counter is raised to that value, so that
// the next record gets the number after it. Answers the names of the
// tables mended, in the order the database lists its tables (none for a
// sound database). The engine's errors pass on (a table another
// connection keeps locked, a damaged file); tables mended before stay
// mended.
std::vector<std::string> MendRecordCounters(zod::TZODDatabase& database);

// MendRecordCounters over the year database file `databaseFile`, opened
// for the purpose (multi-user, with the year database's password, asking
// nothing) and closed again; the session rows the archive brought are
// cleared too (ClearRestoredSessionRows). A file the engine cannot open as a database
// (missing, damaged, another password) has nothing to mend: none. Errors
// while mending pass on as MendRecordCounters raises them.
std::vector<std::string> MendRestoredDatabase(const std::string& databaseFile);

// The warning that names the tables MendRecordCounters mended: a client's
// return table by its form and client ("1099-NEC (ACME01)"), another by its
// own name.
std::string RecordCountersMendedText(const std::vector<std::string>& tables);

} // namespace shell
