// The database component (see database.h).
#include "engine/access/database.h"

#include "engine/access/data_set.h"
#include "engine/access/database_data_list.h"
#include "engine/access/database_errors.h"
#include "engine/access/local_session.h"
#include "engine/access/session.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/format/file_format_constants.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/text/ansi_case.h"
#include "platform/ui/dialogs.h"

#include <optional>
#include <utility>

namespace zod {

namespace {

constexpr char kOpenDatabase[] = "Cannot perform this operation on an open database";
constexpr char kClosedDatabase[] = "Cannot perform this operation on a closed database";

// The comparison is exact, so "memory" in lower case is not a process name and ConnectOnce looks
// for a file, whereas the duplicate name check ignores case.
bool IsProcessDatabaseName(std::string_view name) {
    return name == TZODDatabaseDataList::kMemoryName || name == TZODDatabaseDataList::kTemporaryName;
}

} // namespace

namespace {

// The session a new component of `owner` joins.
TZODSession& SessionForOwner(platform::TComponent* owner) {
    // An owner that is itself a session wins. After that the first automatically named session
    // among the owner's components is taken; a session with a name of its own is passed over
    // there.
    if (auto* session = dynamic_cast<TZODSession*>(owner)) return *session;
    if (owner != nullptr)
        for (platform::TComponent* component : owner->Components())
            if (auto* session = dynamic_cast<TZODSession*>(component); session != nullptr && session->GetAutoSessionName())
                return *session;
    return Sessions().DefaultSession();
}

} // namespace

TZODDatabase::TZODDatabase(platform::TComponent* owner) : TZODDatabase(NoWindowDialogs(), owner) {}

TZODDatabase::TZODDatabase(platform::ui::Dialogs& dialogs, platform::TComponent* owner)
    : platform::TComponent(owner), dialogs_(&dialogs) {
    TZODSession& joined = SessionForOwner(owner);
    // SessionForOwner answers a reference, so session_ is set from construction on and the other
    // methods use it without a null test.
    session_ = &joined;
    sessionName_ = joined.GetSessionName();
    joined.AddDatabase(*this);
}

TZODDatabase::TZODDatabase(platform::ui::Dialogs& dialogs, TZODLockWait& lockWait, platform::TComponent* owner)
    : TZODDatabase(dialogs, owner) {
    // The delegated constructor has already registered the component. Setting the pointer this
    // late is enough, because it is read in MakeLocalSession, at connect or create.
    lockWait_ = &lockWait;
}

TZODDatabase::TZODDatabase(TZODSession* session, TemporaryTag) : TZODDatabase(static_cast<platform::TComponent*>(session)) {
    temporary_ = true;
}

TZODDatabase::~TZODDatabase() {
    // An exception that left a destructor would end the program, so a data set that fails to close
    // must not get past this block.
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

// Callers hold the global lock and change the name or session only after this returns, so a throw
// leaves the old registration in place. Unnamed components do not clash, however many there are.
void TZODDatabase::CheckNameInSession(TZODSession& session, std::string_view name) {
    if (name.empty()) return;
    for (TZODDatabase* other : session.Databases()) {
        if (other == this || !platform::AnsiSameText(other->databaseName_, name)) continue;
        if (HandleShared && other->HandleShared) continue;
        if (other->temporary_ && other->refCount_ == 0) {
            // The search ends with this call: neither `other` nor the list is touched again after
            // the temporary component has been given up.
            session.FreeTemporary(*other);
            return;
        }
        throw EZODDatabaseError("Duplicate database name '" + std::string(name) + "'");
    }
}

void TZODDatabase::SetDatabaseName(std::string name) {
    // This test is case-sensitive, so changing "Sales" to "SALES" goes on to the checks. The
    // component does not clash with itself there, as CheckNameInSession skips it.
    if (name == databaseName_) return;
    RequireDisconnected();
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    CheckNameInSession(*session_, name);
    databaseName_ = std::move(name);
}

void TZODDatabase::SetDatabaseFileName(std::string fileName) {
    if (fileName == databaseFileName_) return;
    // Disconnect comes first because the engine session was filled with the old file name. If
    // closing a data set throws, the old name is kept.
    Disconnect();
    databaseFileName_ = std::move(fileName);
}

void TZODDatabase::SetSessionName(std::string name) {
    if (name == sessionName_) return;
    RequireDisconnected();
    // The name is stored even when no such session exists. Until PrepareSession resolves it,
    // session_ still points to the previous session, so the two can differ for a while.
    sessionName_ = std::move(name);
    if (TZODSession* session = Sessions().FindSession(sessionName_)) JoinSession(*session);
}

void TZODDatabase::JoinSession(TZODSession& session) {
    if (&session == session_) return;
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    try {
        CheckNameInSession(session, databaseName_);
    } catch (...) {
        // After a clash the component stays in its old session but loses its database name. Unless
        // it is temporary, its next connect then fails with "Database name missing" until a new
        // name is set.
        databaseName_.clear();
        throw;
    }
    // Removal must come before session_ is overwritten, since it is the old session that has to
    // forget the component.
    session_->RemoveDatabase(*this);
    session_ = &session;
    sessionName_ = session.GetSessionName();
    session.AddDatabase(*this);
}

// The session must still be able to serve RemoveDatabase when it calls this, because the component
// takes itself off that session's list.
void TZODDatabase::LeaveDestroyedSession() {
    try {
        Disconnect();
    } catch (...) {
        // The component leaves all the same.
    }
    TZODSession& fallback = Sessions().DefaultSession();
    session_->RemoveDatabase(*this);
    session_ = &fallback;
    sessionName_.clear();
    fallback.AddDatabase(*this);
}

int32_t TZODDatabase::ReleaseReference() {
    // Disconnect sets the count to 0 outright, so a release can arrive afterwards. Without the
    // floor it would reach -1, and the tests for a count of 0 would miss it.
    if (refCount_ > 0) --refCount_;
    return refCount_;
}

void TZODDatabase::SetKeepConnection(bool value) {
    KeepConnection = value;
    if (!value && refCount_ == 0) Disconnect();
}

TZODSession& TZODDatabase::PrepareSession() {
    if (databaseName_.empty() && !temporary_) throw EZODDatabaseError("Database name missing");
    // Connect already holds this lock when it gets here, and JoinSession takes it once more, so
    // the lock must be one that its own thread can enter again.
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    TZODSession& session = Sessions().GetSession(sessionName_);
    JoinSession(session);
    session.StartWork();
    return session;
}

// The properties are copied, so changing one later does not reach an engine session that is
// already connected; it counts from the next connect or create.
std::unique_ptr<TZODLocalSession> TZODDatabase::MakeLocalSession() const {
    auto local = std::make_unique<TZODLocalSession>();
    local->DatabaseName = databaseName_;
    // A temporary component made for a data set names its file by the
    // database name when it has no file name of its own.
    local->DatabaseFileName = temporary_ && databaseFileName_.empty() ? databaseName_ : databaseFileName_;
    local->Password.Password = Password;
    local->Password.Algorithm = EncryptionAlgorithm;
    local->PageSize = PageSize;
    local->ExtentPageCount = ExtentPageCount;
    local->MaxConnections = MaxConnections;
    local->ReadOnly = ReadOnly;
    local->Exclusive = Exclusive;
    local->MultiUser = MultiUser;
    if (MultiUser) local->SessionName = session_->GetSessionName();
    local->LockWait = lockWait_;
    return local;
}

void TZODDatabase::ConnectOnce() {
    TZODDatabaseDataList& list = DatabaseDataList();
    platform::CriticalSectionLock guard(list.GlobalLock());
    if (!temporary_ && !IsProcessDatabaseName(databaseName_) && !list.FileExists(databaseFileName_))
        throw EZODDatabaseError("Database file '" + databaseFileName_ + "' does not exist");
    std::shared_ptr<TZODLocalSession> local = MakeLocalSession();
    local->SetConnected(true); // a failed connect leaves the session disconnected
    // The file's values are taken over only after the connect succeeded, so a refused password
    // leaves the settings as they were for the retry. With PageSize 4096 and a file of 8192,
    // PageSize is 8192 afterwards, and a later CreateDatabase would use 8192 too.
    ReadOnly = local->ReadOnly;
    EncryptionAlgorithm = local->Password.Algorithm;
    PageSize = local->PageSize;
    ExtentPageCount = local->ExtentPageCount;
    MaxConnections = local->MaxConnections;
    // This assignment is what makes GetConnected true, so an exception anywhere above leaves the
    // component disconnected.
    localSession_ = std::move(local);
}

bool TZODDatabase::AskNewPassword() {
    bool continueConnect = false;
    // A handler is asked even in SilentMode, which only suppresses the dialog. With SilentMode and
    // no handler the answer is False and the connect error passes on.
    if (OnPassword) {
        OnPassword(*this, continueConnect);
    } else if (!SilentMode) {
        continueConnect = ShowPasswordDialog(*dialogs_, Password, "");
    }
    return continueConnect;
}

TZODDatabase* TZODDatabase::SharingPartner() const {
    for (TZODDatabase* other : session_->Databases())
        if (other != this && other->HandleShared && other->GetConnected() &&
            platform::AnsiSameText(other->databaseName_, databaseName_))
            return other;
    return nullptr;
}

bool TZODDatabase::DecideRepair() {
    // Call this only after ConnectOnce has succeeded, since localSession_ is used without a test.
    if (!localSession_->NeedRepair || SilentMode || inRepair_) return false;
    const TZODDiskDatabaseData* disk = localSession_->DiskData();
    if (disk == nullptr || disk->DiskPages() == nullptr) return false;
    platform::ui::Dialogs& dialogs = *dialogs_;
    // The old format is tested before OnNeedRepair, so for such a file the handler is not asked
    // and the conversion cannot be declined here.
    if (disk->DiskPages()->GetDatabaseHeader().Version < kFirstCurrentVersion) {
        dialogs.ShowMessageBox({"Database file you are opening is of old format. It will be converted to the current "
                                "Korvane Database format now. It is recommended to make a backup of the database "
                                "before continuing.",
                                "Information", platform::ui::DialogButtons::Ok, 1,
                                platform::ui::DialogIcon::Information});
        return true;
    }
    if (OnNeedRepair) {
        bool doRepair = false;
        OnNeedRepair(*this, doRepair);
        return doRepair;
    }
    return dialogs.ShowMessageBox({"Database file was not correctly closed last time. Do you want to repair it?",
                                   "Confirm", platform::ui::DialogButtons::YesNo, 1,
                                   platform::ui::DialogIcon::Question}) == platform::ui::DialogResult::Yes;
}

void TZODDatabase::RepairAtConnect() {
    {
        // Moving the pointer out makes the component count as disconnected, which RepairDatabase
        // requires. The block's end drops this reference before the repair starts.
        std::shared_ptr<TZODLocalSession> local = std::move(localSession_);
        local->SetConnected(false);
    }
    const bool wasInRepair = inRepair_;
    // While this is set, a connect made by the repair itself gets False from DecideRepair and
    // cannot start a second repair. Both ways out restore the earlier value.
    inRepair_ = true;
    std::string errors;
    try {
        RepairDatabase(errors);
    } catch (...) {
        inRepair_ = wasInRepair;
        throw EZODException(kErrCannotConvertDatabase,
                            "Cannot convert database to the new format. Please contact Korvane technical support "
                            "with this issue");
    }
    inRepair_ = wasInRepair;
    if (!errors.empty())
        dialogs_->ShowMessageBox(
            {errors, "Warning", platform::ui::DialogButtons::Ok, 1, platform::ui::DialogIcon::Warning});
    // This runs even when `errors` lists problems. If the password is refused here, the exception
    // reaches the loop in Connect, which asks and tries again.
    ConnectOnce();
}

void TZODDatabase::Connect() {
    if (GetConnected()) return;
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    // The answer is not needed, but the call is: it settles session_, which SharingPartner
    // searches and MakeLocalSession reads.
    PrepareSession();
    if (HandleShared) {
        if (TZODDatabase* partner = SharingPartner()) {
            localSession_ = partner->localSession_;
            sessionShared_ = true;
            return;
        }
    }
    // It lives outside the loop and is set before DecideRepair runs, so a password retry after a
    // repair does not ask about repairing again.
    bool repairDecided = false;
    for (;;) {
        try {
            ConnectOnce();
            if (!repairDecided) {
                repairDecided = true;
                if (DecideRepair()) RepairAtConnect();
            }
            return;
        } catch (const EZODException& error) {
            // AskNewPassword runs only for a refused password. If it answers True the handler ends
            // normally and the loop calls ConnectOnce again; otherwise the same exception goes on
            // to the caller.
            if (error.NativeError() != kErrIncorrectPassword || !AskNewPassword()) throw;
        }
    }
}

void TZODDatabase::RegisterDataSet(TZODDataSet& dataSet) { dataSets_.push_back(&dataSet); }

void TZODDatabase::UnregisterDataSet(TZODDataSet& dataSet) {
    // Every entry for the data set goes, so one call undoes repeated registrations, and an
    // unregistered data set is ignored.
    std::erase(dataSets_, &dataSet);
}

void TZODDatabase::Disconnect() {
    if (!GetConnected()) return;
    // The data sets close first: their cursors live on the engine session.
    // Closing the last one may disconnect a component that does not keep
    // its connection.
    const std::vector<TZODDataSet*> open = dataSets_;
    // The loop walks a copy because a data set may unregister while it closes, which would change
    // dataSets_ under the iteration. If a Close throws, the engine session is still held and the
    // component stays connected.
    for (TZODDataSet* dataSet : open) dataSet->Close();
    if (!GetConnected()) return;
    // The move passes this component's reference to `local` without adding one. With two sharing
    // components the count is 2 when the first leaves, so it only lets go; the second finds 1 and
    // disconnects the engine session.
    std::shared_ptr<TZODLocalSession> local = std::move(localSession_);
    sessionShared_ = false;
    refCount_ = 0;
    // The engine session leaves with its last user; an open transaction is
    // rolled back then.
    if (local.use_count() == 1) local->SetConnected(false);
}

void TZODDatabase::CreateDatabase() {
    PrepareSession();
    RequireDisconnected();
    platform::CriticalSectionLock guard(DatabaseDataList().GlobalLock());
    // This engine session is local to the call and never reaches localSession_, so the component
    // is still disconnected after the file is written.
    std::unique_ptr<TZODLocalSession> local = MakeLocalSession();
    local->CreateDatabase();
}

void TZODDatabase::DeleteDatabase() {
    RequireDisconnected();
    DatabaseDataList().DeleteFile(databaseFileName_);
}

bool TZODDatabase::Exists() const { return DatabaseDataList().FileExists(databaseFileName_); }

void TZODDatabase::GetTablesList(TZODStringList& list) {
    // This must be read before Connect, which returns at once when already connected; otherwise
    // the call would close a connection the caller had opened.
    const bool connectedHere = !GetConnected();
    Connect();
    try {
        localSession_->GetTablesList(list);
    } catch (...) {
        if (connectedHere) {
            // A failing Disconnect is dropped here so that the rethrow below passes on the error
            // from listing the tables.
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
    // The flag belongs to the engine session. When two components share one, a transaction started
    // through the first makes a start through the second fail too, and either can commit it.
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

// The connection test comes first because localSession_ is null while disconnected; the answer is
// then False rather than an exception.
bool TZODDatabase::InTransaction() const { return GetConnected() && localSession_->InTransaction; }

} // namespace zod
