// TZODTableCatalog: what the SQL engine's tables need of the access layer's
// sessions and databases: the database object a table of a given database
// name lives in, and the session a cursor works in. The access layer's
// session list implements it; TZODProcessDatabases (process_databases.h)
// is the small implementation over "MEMORY", "TEMP" and databases added by
// name, used until the access components exist and by tests.
//
// Borrowed by every TZODSQLTable made with it; it must outlive them. Used by
// one thread at a time.
#pragma once

#include <string_view>

namespace zod {

class TZODBaseSession;
class TZODDatabaseData;

class TZODTableCatalog {
public:
    virtual ~TZODTableCatalog() = default;

    // The database object for `databaseName` in session `sessionName`; the
    // in-memory database "MEMORY" whenever `inMemory` is set. Raises 30764
    // "Database '%s' not found" when there is none.
    virtual TZODDatabaseData& Database(std::string_view sessionName, std::string_view databaseName,
                                       bool inMemory) = 0;
    // The session registered with `database` on behalf of `sessionName`.
    virtual TZODBaseSession& Session(std::string_view sessionName, TZODDatabaseData& database) = 0;
};

} // namespace zod
