// The SQL engine's view of the database components (see database_catalog.h).
#include "engine/access/database_catalog.h"

#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/local_session.h"
#include "engine/access/session.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/access_errors.h"
#include "engine/storage/table/table_data.h"
#include "platform/text/ansi_case.h"

#include <string>

namespace zod {

namespace {

[[noreturn]] void RaiseNotFound(std::string_view databaseName) {
    throw EZODException::CreateFmt(kErrAccessNoDatabase, "Database '%s' not found", std::string(databaseName));
}

} // namespace

TZODDatabaseCatalog::TZODDatabaseCatalog() = default;

TZODDatabaseCatalog::~TZODDatabaseCatalog() {
    for (auto& session : processSessions_) {
        try {
            session->SetConnected(false);
        } catch (...) {
            // The session goes all the same.
        }
    }
}

TZODDatabase* TZODDatabaseCatalog::FindConnected(std::string_view sessionName, std::string_view databaseName) {
    TZODDatabase* database = Sessions().GetSession(sessionName).FindDatabase(databaseName);
    return database != nullptr && database->GetConnected() ? database : nullptr;
}

TZODLocalSession& TZODDatabaseCatalog::ProcessSession(std::string_view sessionName, std::string_view databaseName) {
    for (auto& session : processSessions_)
        if (session->DatabaseName == databaseName && platform::AnsiSameText(session->SessionName, sessionName))
            return *session;
    auto session = std::make_unique<TZODLocalSession>();
    session->DatabaseName = std::string(databaseName);
    session->SessionName = std::string(sessionName);
    session->SetConnected(true);
    processSessions_.push_back(std::move(session));
    return *processSessions_.back();
}

TZODDatabaseData& TZODDatabaseCatalog::Database(std::string_view sessionName, std::string_view databaseName,
                                                bool inMemory) {
    TZODDatabaseDataList& list = DatabaseDataList();
    if (inMemory || platform::AnsiSameText(databaseName, TZODDatabaseDataList::kMemoryName)) return list.Memory();
    if (platform::AnsiSameText(databaseName, TZODDatabaseDataList::kTemporaryName)) return list.Temporary();
    TZODDatabase* database = FindConnected(sessionName, databaseName);
    if (database == nullptr || database->LocalSession()->DatabaseData == nullptr) RaiseNotFound(databaseName);
    return *database->LocalSession()->DatabaseData;
}

TZODBaseSession& TZODDatabaseCatalog::Session(std::string_view sessionName, TZODDatabaseData& database) {
    TZODDatabaseDataList& list = DatabaseDataList();
    if (&database == &list.Memory()) return ProcessSession(sessionName, TZODDatabaseDataList::kMemoryName);
    if (&database == &list.Temporary()) return ProcessSession(sessionName, TZODDatabaseDataList::kTemporaryName);
    for (TZODDatabase* component : Sessions().GetSession(sessionName).Databases())
        if (component->GetConnected() && component->LocalSession()->DatabaseData == &database)
            return *component->LocalSession();
    RaiseNotFound(database.DatabaseName);
}

} // namespace zod
