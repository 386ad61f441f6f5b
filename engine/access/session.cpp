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

namespace {

constexpr char kActiveSession[] = "Cannot perform this operation on an active session";

platform::TCriticalSection& EngineLock() { return DatabaseDataList().GlobalLock(); }

// The other session of `owner` that names itself automatically, or nullptr.
TZODSession* AutomaticSessionOf(const platform::TComponent* owner, const TZODSession* except) {
    if (owner == nullptr) return nullptr;
    for (platform::TComponent* component : owner->Components())
        if (auto* session = dynamic_cast<TZODSession*>(component);
            session != nullptr && session != except && session->GetAutoSessionName())
            return session;
    return nullptr;
}

} // namespace

TZODSession::TZODSession(DefaultTag) : sessionName_(kDefaultName), isDefault_(true) {}

TZODSession::TZODSession(platform::TComponent* owner) : platform::TComponent(owner) {
    platform::CriticalSectionLock guard(EngineLock());
    if (TZODSession* automatic = AutomaticSessionOf(owner, this))
        throw EZODDatabaseError("Cannot add a session to the form or data-module while session '" +
                                automatic->sessionName_ + "' has AutoSessionName enabled");
    Sessions().Add(*this);
}

TZODSession::~TZODSession() {
    try {
        SetActive(false);
    } catch (...) {
        // Every component is disconnected all the same (SetActive goes on
        // past a failed disconnect).
    }
    temporaries_.clear();
    if (isDefault_) return;
    // The remaining components fall back to the default session.
    const std::vector<TZODDatabase*> remaining = databases_;
    for (TZODDatabase* database : remaining) database->LeaveDestroyedSession();
    Sessions().Remove(*this);
}

void TZODSession::CheckNameFree(std::string_view name) const {
    for (TZODSession* other : Sessions().List())
        if (other != this && platform::AnsiSameText(other->sessionName_, name))
            throw EZODDatabaseError("Duplicate session name '" + std::string(name) + "'");
}

void TZODSession::SetSessionName(std::string name) {
    if (name == sessionName_) return;
    platform::CriticalSectionLock guard(EngineLock());
    if (active_) throw EZODDatabaseError(kActiveSession);
    if (autoSessionName_) throw EZODDatabaseError("Cannot modify SessionName while AutoSessionName is enabled");
    if (!name.empty()) CheckNameFree(name);
    sessionName_ = std::move(name);
}

void TZODSession::SetAutoSessionName(bool value) {
    if (value == autoSessionName_) return;
    platform::CriticalSectionLock guard(EngineLock());
    if (value) {
        if (active_) throw EZODDatabaseError(kActiveSession);
        if (Owner() != nullptr)
            for (platform::TComponent* component : Owner()->Components())
                if (component != this && dynamic_cast<TZODSession*>(component) != nullptr)
                    throw EZODDatabaseError(
                        "Cannot enable AutoSessionName property with more than one session on a form or data-module");
        autoSessionName_ = true;
        RenewAutomaticName();
    } else {
        autoSessionName_ = false;
        Sessions().FreeAutoNumber(autoNumber_);
        autoNumber_ = -1;
    }
}

void TZODSession::SetName(std::string name) {
    platform::TComponent::SetName(std::move(name));
    if (autoSessionName_) {
        platform::CriticalSectionLock guard(EngineLock());
        RenewAutomaticName();
    }
}

void TZODSession::RenewAutomaticName() {
    if (autoNumber_ < 0) autoNumber_ = Sessions().TakeAutoNumber();
    std::string name = platform::Format("%s_%d", GetName(), autoNumber_ + 1);
    CheckNameFree(name);
    sessionName_ = std::move(name);
    if (Owner() == nullptr) return;
    for (platform::TComponent* component : Owner()->Components())
        if (auto* database = dynamic_cast<TZODDatabase*>(component))
            if (&database->Session() != this && !database->GetConnected()) database->JoinSession(*this);
}

void TZODSession::SetActive(bool value) {
    if (value == active_) return;
    platform::CriticalSectionLock guard(EngineLock());
    if (value) {
        if (OnStartup) OnStartup(*this);
        if (sessionName_.empty()) throw EZODDatabaseError("Session name missing");
        if (!isDefault_) Sessions().DefaultSession().SetActive(true);
        active_ = true;
        return;
    }
    // Off: temporary components go, the others disconnect, last first. The
    // first failure passes on once every component was disconnected.
    temporaries_.clear();
    std::exception_ptr failure;
    const std::vector<TZODDatabase*> databases = databases_;
    for (auto it = databases.rbegin(); it != databases.rend(); ++it) {
        try {
            (*it)->Close();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    active_ = false;
    if (failure) std::rethrow_exception(failure);
}

void TZODSession::StartWork() {
    if (!active_) SetActive(true);
}

TZODDatabase* TZODSession::FindDatabase(std::string_view name, const platform::TComponent* owner) const {
    platform::CriticalSectionLock guard(EngineLock());
    const auto matches = [name](const TZODDatabase* database) {
        return platform::AnsiSameText(database->GetDatabaseName(), name) ||
               (name.empty() && database->GetTemporary());
    };
    if (owner != nullptr)
        for (TZODDatabase* database : databases_)
            if (database->Owner() == owner && database->HandleShared && matches(database)) return database;
    for (TZODDatabase* database : databases_)
        if (matches(database)) return database;
    return nullptr;
}

TZODDatabase& TZODSession::OpenDatabase(std::string_view name, const platform::TComponent* owner) {
    platform::CriticalSectionLock guard(EngineLock());
    StartWork();
    TZODDatabase* database = FindDatabase(name, owner);
    if (database == nullptr) {
        auto temporary = std::make_unique<TZODDatabase>(this, TZODDatabase::TemporaryTag{});
        temporary->SetDatabaseName(std::string(name));
        temporary->KeepConnection = KeepConnections;
        temporary->SilentMode = true;
        temporary->Open(); // a failure frees the component made here
        database = temporary.get();
        temporaries_.push_back(std::move(temporary));
    } else {
        database->Open();
    }
    database->AddReference();
    return *database;
}

void TZODSession::CloseDatabase(TZODDatabase& database) {
    platform::CriticalSectionLock guard(EngineLock());
    if (database.ReleaseReference() > 0 || database.KeepConnection) return;
    if (database.GetTemporary())
        FreeTemporary(database);
    else
        database.Close();
}

void TZODSession::FreeTemporary(TZODDatabase& database) {
    platform::CriticalSectionLock guard(EngineLock());
    const auto held = std::find_if(temporaries_.begin(), temporaries_.end(),
                                   [&database](const auto& temporary) { return temporary.get() == &database; });
    if (held == temporaries_.end()) return;
    // Out of the list first: the component's destructor leaves the session.
    std::unique_ptr<TZODDatabase> freed = std::move(*held);
    temporaries_.erase(held);
}

void TZODSession::AddDatabase(TZODDatabase& database) {
    platform::CriticalSectionLock guard(EngineLock());
    if (std::find(databases_.begin(), databases_.end(), &database) == databases_.end())
        databases_.push_back(&database);
}

void TZODSession::RemoveDatabase(TZODDatabase& database) {
    platform::CriticalSectionLock guard(EngineLock());
    std::erase(databases_, &database);
}

TZODSessionList::TZODSessionList() {
    // The engine's list of databases starts first and ends last.
    DatabaseDataList();
    default_.reset(new TZODSession(TZODSession::DefaultTag{}));
    sessions_.push_back(default_.get());
}

TZODSessionList::~TZODSessionList() = default;

void TZODSessionList::Add(TZODSession& session) {
    platform::CriticalSectionLock guard(EngineLock());
    sessions_.push_back(&session);
}

void TZODSessionList::Remove(TZODSession& session) {
    platform::CriticalSectionLock guard(EngineLock());
    std::erase(sessions_, &session);
}

int32_t TZODSessionList::TakeAutoNumber() {
    const auto free = std::find(autoNumbers_.begin(), autoNumbers_.end(), false);
    const auto number = static_cast<int32_t>(free - autoNumbers_.begin());
    if (free == autoNumbers_.end())
        autoNumbers_.push_back(true);
    else
        *free = true;
    return number;
}

void TZODSessionList::FreeAutoNumber(int32_t number) {
    if (number >= 0 && static_cast<size_t>(number) < autoNumbers_.size()) autoNumbers_[static_cast<size_t>(number)] = false;
}

TZODSession* TZODSessionList::FindSession(std::string_view name) const {
    platform::CriticalSectionLock guard(EngineLock());
    if (name.empty()) return default_.get();
    for (TZODSession* session : sessions_)
        if (platform::AnsiSameText(session->GetSessionName(), name)) return session;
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
