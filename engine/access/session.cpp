// Sessions and the session list (see session.h).
#include "engine/access/session.h"

#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/database_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/base/format.h"
#include "platform/text/ansi_case.h"

#include <algorithm>

namespace zod {

TZODDatabase* TZODSession::FindDatabase(std::string_view name) const {
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    for (TZODDatabase* database : databases_)
        if (platform::AnsiSameText(database->GetDatabaseName(), name)) return database;
    return nullptr;
}

void TZODSession::AddDatabase(TZODDatabase& database) {
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    if (std::find(databases_.begin(), databases_.end(), &database) == databases_.end())
        databases_.push_back(&database);
}

void TZODSession::RemoveDatabase(TZODDatabase& database) {
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    std::erase(databases_, &database);
}

TZODSessionList::TZODSessionList() {
    // The engine's list of databases starts first and ends last.
    DatabaseDataList();
    sessions_.push_back(std::make_unique<TZODSession>(std::string(TZODSession::kDefaultName)));
}

TZODSessionList::~TZODSessionList() = default;

TZODSession& TZODSessionList::AddSession(std::string name) {
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    if (name.empty()) throw EZODDatabaseError("Session name missing");
    for (const auto& session : sessions_)
        if (platform::AnsiSameText(session->SessionName, name))
            throw EZODDatabaseError("Duplicate session name '" + name + "'");
    sessions_.push_back(std::make_unique<TZODSession>(std::move(name)));
    return *sessions_.back();
}

void TZODSessionList::RemoveSession(TZODSession& session) {
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    if (&session == sessions_.front().get()) return;
    std::erase_if(sessions_, [&session](const auto& held) { return held.get() == &session; });
}

TZODSession* TZODSessionList::FindSession(std::string_view name) const {
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    if (name.empty()) return sessions_.front().get();
    for (const auto& session : sessions_)
        if (platform::AnsiSameText(session->SessionName, name)) return session.get();
    return nullptr;
}

TZODSession& TZODSessionList::GetSession(std::string_view name) const {
    if (TZODSession* session = FindSession(name)) return *session;
    throw EZODException::CreateFmt(kErrInvalidSessionName, "Invalid session name '%s'", std::string(name));
}

TZODSessionList& Sessions() {
    static TZODSessionList list;
    return list;
}

} // namespace zod
