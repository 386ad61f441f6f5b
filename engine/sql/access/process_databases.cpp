// TZODProcessDatabases: "MEMORY", "TEMP" and added databases with one
// session each.
#include "engine/sql/access/process_databases.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/access_errors.h"
#include "engine/sql/access/process_session.h"
#include "engine/storage/memory/memory_database_data.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/temporary/temporary_database_data.h"
#include "platform/text/ansi_case.h"

#include <string>

namespace zod {

// Keeps a list of databases, each paired with one session, and finds them by name or by object.
// The memory database must be registered first and the temporary one second, since Memory() and
// Temporary() read entries 0 and 1. Register connects the session before the pair joins the list,
// and the destructor undoes this from the back.
TZODProcessDatabases::TZODProcessDatabases(const TZODTemporaryBudgets& budgets) {
    Register(std::make_unique<TZODMemoryDatabaseData>(), false);
    Register(std::make_unique<TZODTemporaryDatabaseData>(budgets), false);
}

TZODProcessDatabases::~TZODProcessDatabases() {
    // Sessions leave before their databases go, last added first.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        try {
            // A database file rolls back a transaction left open.
            it->Database->UnregisterSession(*it->Session);
        } catch (...) {
            // The session goes with the database all the same.
        }
        // Frees the database while its session object still exists; left to the entry's own
        // destruction, the session, declared later, would go first.
        it->Database.reset();
    }
}

TZODProcessDatabases::TEntry& TZODProcessDatabases::Register(std::unique_ptr<TZODDatabaseData> database,
                                                             bool multiUser) {
    TEntry entry{std::move(database), std::make_unique<TZODProcessSession>()};
    // Set before the session is registered, so the parser is in place for whatever registration
    // loads. A database that brings its own parser keeps it.
    if (entry.Database->DefaultExpressionParser == nullptr) entry.Database->DefaultExpressionParser = &defaultParser_;
    entry.Session->MultiUser = multiUser;
    entry.Database->RegisterSession(*entry.Session);
    // Reached only if registration succeeded; otherwise the local entry frees both objects and the
    // list is unchanged.
    entries_.push_back(std::move(entry));
    return entries_.back();
}

TZODDatabaseData& TZODProcessDatabases::AddDatabase(std::unique_ptr<TZODDatabaseData> database, bool multiUser) {
    return *Register(std::move(database), multiUser).Database;
}

TZODDatabaseData& TZODProcessDatabases::Database(std::string_view, std::string_view databaseName, bool inMemory) {
    // `inMemory` wins over the name, and the session name plays no part.
    if (inMemory) return Memory();
    for (TEntry& entry : entries_)
        if (platform::AnsiSameText(entry.Database->DatabaseName, databaseName)) return *entry.Database;
    throw EZODException::CreateFmt(kErrAccessNoDatabase, "Database '%s' not found", std::string(databaseName));
}

TZODBaseSession& TZODProcessDatabases::Session(std::string_view, TZODDatabaseData& database) {
    for (TEntry& entry : entries_)
        if (entry.Database.get() == &database) return *entry.Session;
    throw EZODException::CreateFmt(kErrAccessNoDatabase, "Database '%s' not found", database.DatabaseName);
}

} // namespace zod
