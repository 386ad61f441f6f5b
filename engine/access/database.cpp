// The database component (see database.h).
#include "engine/access/database.h"

#include "engine/access/database_data_list.h"
#include "engine/access/database_errors.h"
#include "engine/access/local_session.h"
#include "engine/access/session.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/text/ansi_case.h"
#include "platform/ui/dialogs.h"

#include <optional>
#include <utility>

namespace zod {

namespace {

constexpr char kOpenDatabase[] = "Cannot perform this operation on an open database";
constexpr char kClosedDatabase[] = "Cannot perform this operation on a closed database";

bool IsProcessDatabaseName(std::string_view name) {
    return name == TZODDatabaseDataList::kMemoryName || name == TZODDatabaseDataList::kTemporaryName;
}

} // namespace

TZODDatabase::TZODDatabase(TZODSession* session) {
    TZODSession& joined = session != nullptr ? *session : Sessions().DefaultSession();
    session_ = &joined;
    sessionName_ = joined.SessionName;
    joined.AddDatabase(*this);
}

TZODDatabase::~TZODDatabase() {
    try {
        Disconnect();
    } catch (...) {
        // The engine session is freed all the same.
    }
    localSession_.reset();
    session_->RemoveDatabase(*this);
}

void TZODDatabase::RequireConnected() const {
    if (!GetConnected()) throw EZODDatabaseError(kClosedDatabase);
}

void TZODDatabase::RequireDisconnected() const {
    if (GetConnected()) throw EZODDatabaseError(kOpenDatabase);
}

void TZODDatabase::SetConnected(bool value) {
    if (value)
        Connect();
    else
        Disconnect();
}

void TZODDatabase::SetDatabaseName(std::string name) {
    if (name == databaseName_) return;
    RequireDisconnected();
    if (!name.empty())
        for (TZODDatabase* other : session_->Databases())
            if (other != this && platform::AnsiSameText(other->databaseName_, name))
                throw EZODDatabaseError("Duplicate database name '" + name + "'");
    databaseName_ = std::move(name);
}

void TZODDatabase::SetDatabaseFileName(std::string fileName) {
    if (fileName == databaseFileName_) return;
    Disconnect();
    databaseFileName_ = std::move(fileName);
}

void TZODDatabase::SetSessionName(std::string name) {
    if (name == sessionName_) return;
    RequireDisconnected();
    sessionName_ = std::move(name);
    if (TZODSession* session = Sessions().FindSession(sessionName_)) JoinSession(*session);
}

void TZODDatabase::JoinSession(TZODSession& session) {
    if (&session == session_) return;
    if (!databaseName_.empty())
        for (TZODDatabase* other : session.Databases())
            if (platform::AnsiSameText(other->databaseName_, databaseName_)) {
                databaseName_.clear();
                throw EZODDatabaseError("Duplicate database name '" + other->databaseName_ + "'");
            }
    session_->RemoveDatabase(*this);
    session_ = &session;
    session.AddDatabase(*this);
}

TZODSession& TZODDatabase::PrepareSession() {
    if (databaseName_.empty()) throw EZODDatabaseError("Database name missing");
    TZODSession& session = Sessions().GetSession(sessionName_);
    JoinSession(session);
    session.Active = true;
    return session;
}

std::unique_ptr<TZODLocalSession> TZODDatabase::MakeLocalSession() const {
    auto local = std::make_unique<TZODLocalSession>();
    local->DatabaseName = databaseName_;
    local->DatabaseFileName = databaseFileName_;
    local->Password.Password = Password;
    local->Password.Algorithm = EncryptionAlgorithm;
    local->PageSize = PageSize;
    local->ExtentPageCount = ExtentPageCount;
    local->MaxConnections = MaxConnections;
    local->ReadOnly = ReadOnly;
    local->Exclusive = Exclusive;
    local->MultiUser = MultiUser;
    if (MultiUser) local->SessionName = session_->SessionName;
    return local;
}

void TZODDatabase::ConnectOnce() {
    TZODDatabaseDataList& list = DatabaseDataList();
    platform::CriticalSectionLock guard(list.GlobalLock());
    if (!IsProcessDatabaseName(databaseName_) && !list.FileExists(databaseFileName_))
        throw EZODDatabaseError("Database file '" + databaseFileName_ + "' does not exist");
    std::unique_ptr<TZODLocalSession> local = MakeLocalSession();
    local->SetConnected(true); // a failed connect leaves the session disconnected
    ReadOnly = local->ReadOnly;
    EncryptionAlgorithm = local->Password.Algorithm;
    PageSize = local->PageSize;
    ExtentPageCount = local->ExtentPageCount;
    MaxConnections = local->MaxConnections;
    localSession_ = std::move(local);
}

bool TZODDatabase::AskNewPassword() {
    bool continueConnect = false;
    if (OnPassword) {
        OnPassword(*this, continueConnect);
    } else if (!SilentMode) {
        std::optional<std::string> typed =
            platform::ui::CurrentDialogs().AskPassword({"Database authentication", "", "Password:"});
        if (typed) {
            Password = std::move(*typed);
            continueConnect = true;
        }
    }
    return continueConnect;
}

void TZODDatabase::Connect() {
    if (GetConnected()) return;
    PrepareSession();
    for (;;) {
        try {
            ConnectOnce();
            return;
        } catch (const EZODException& error) {
            if (error.NativeError() != kErrIncorrectPassword || !AskNewPassword()) throw;
        }
    }
}

void TZODDatabase::Disconnect() {
    if (!GetConnected()) return;
    std::unique_ptr<TZODLocalSession> local = std::move(localSession_);
    // An open transaction is rolled back before the session leaves.
    local->SetConnected(false);
}

void TZODDatabase::CreateDatabase() {
    PrepareSession();
    RequireDisconnected();
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    std::unique_ptr<TZODLocalSession> local = MakeLocalSession();
    local->CreateDatabase();
}

bool TZODDatabase::Exists() const { return DatabaseDataList().FileExists(databaseFileName_); }

void TZODDatabase::GetTablesList(TZODStringList& list) {
    const bool connectedHere = !GetConnected();
    Connect();
    try {
        localSession_->GetTablesList(list);
    } catch (...) {
        if (connectedHere) {
            try {
                Disconnect();
            } catch (...) {
            }
        }
        throw;
    }
    if (connectedHere) Disconnect();
}

bool TZODDatabase::TableExists(std::string_view tableName) {
    Connect();
    return localSession_->TableExists(tableName);
}

void TZODDatabase::StartTransaction() {
    RequireConnected();
    if (localSession_->InTransaction) throw EZODDatabaseError("Database is already within a transaction");
    localSession_->StartTransaction();
}

void TZODDatabase::Commit(bool flush) {
    RequireConnected();
    localSession_->Commit(flush);
}

void TZODDatabase::Rollback() {
    RequireConnected();
    localSession_->Rollback();
}

bool TZODDatabase::InTransaction() const { return GetConnected() && localSession_->InTransaction; }

} // namespace zod
