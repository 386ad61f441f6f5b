// TZODDatabaseCatalog: how the SQL engine's tables find their databases
// through the access components (TZODTableCatalog). A table of database
// name X in session S lives in the storage object of the connected database
// component named X in S; "MEMORY" and "TEMP" (and every table read in
// memory) are the process's in-memory and temporary databases. A cursor
// works in the engine session of that database component; on "MEMORY" and
// "TEMP" in an engine session the catalog keeps per session name.
//
// Owns its engine sessions of "MEMORY" and "TEMP"; tables made with it
// must be closed before it is destroyed. One thread at a time.
#pragma once

#include "engine/sql/access/table_catalog.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODDatabase;
class TZODLocalSession;

class TZODDatabaseCatalog final : public TZODTableCatalog {
public:
    TZODDatabaseCatalog();
    ~TZODDatabaseCatalog() override;
    TZODDatabaseCatalog(const TZODDatabaseCatalog&) = delete;
    TZODDatabaseCatalog& operator=(const TZODDatabaseCatalog&) = delete;

    // Raises 30764 "Database '%s' not found" when no connected database
    // component bears the name (20002 for an unknown session).
    TZODDatabaseData& Database(std::string_view sessionName, std::string_view databaseName, bool inMemory) override;
    TZODBaseSession& Session(std::string_view sessionName, TZODDatabaseData& database) override;

private:
    // The connected component of that name in that session, or nullptr.
    static TZODDatabase* FindConnected(std::string_view sessionName, std::string_view databaseName);
    TZODLocalSession& ProcessSession(std::string_view sessionName, std::string_view databaseName);

    std::vector<std::unique_ptr<TZODLocalSession>> processSessions_;
};

} // namespace zod
