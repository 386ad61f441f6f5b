// The session rows of a restored year database (see restored_session_rows.h).
#include "shell/backup/restored_session_rows.h"

#include "engine/access/database.h"
#include "engine/access/table.h"

namespace shell {

// Empties the ActiveUsers table of an open database through a table component of its own, and
// answers the rows deleted, 0 when the table is missing.
int32_t ClearRestoredSessionRows(zod::TZODDatabase& database) {
    constexpr const char* kSessionTable = "ActiveUsers";
    if (!database.TableExists(kSessionTable)) return 0;
    zod::TZODTable users;
    users.SetDatabaseName(database.GetDatabaseName());
    users.SetSessionName(database.GetSessionName());
    users.SetTableName(kSessionTable);
    users.Open();
    int32_t deleted = 0;
    users.First();
    // No Next here: Delete must leave the cursor on the following row, or at Eof.
    while (!users.Eof()) {
        users.Delete();
        ++deleted;
    }
    users.Close();
    return deleted;
}

} // namespace shell
