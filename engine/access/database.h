// TZODDatabase: the database component, the program's handle on one
// database file (or on "MEMORY" / "TEMP"). It belongs to a session
// (session.h; "Default" unless SessionName names another), connects
// through an engine session (TZODLocalSession) filled from its properties,
// asks for a new password while the file refuses the one it holds (30445),
// creates database files, lists tables and runs transactions. It is the
// database the SQL statements see (TZODSQLDatabase): START TRANSACTION,
// COMMIT and ROLLBACK of a query on this database run here.
//
// The password loop: a connect refused with 30445 calls OnPassword when it
// is set (Continue enters False); otherwise, unless SilentMode is set, the
// dialog service asks for a password (Cancel ends the loop) and the typed
// text becomes Password. Continue repeats the connect with the new
// password, any number of times; otherwise the 30445 error passes on.
//
// After a connect ReadOnly tells whether the file was opened read-only
// (also when another process holds it in single-user mode), and
// EncryptionAlgorithm, PageSize, ExtentPageCount and MaxConnections hold
// the file's own values.
//
// Disconnecting inside a transaction rolls the transaction back.
//
// A file that was not closed correctly, or that has a format older than
// 2.99, is repaired at connect when the user agrees (OnNeedRepair, else a
// question; an old format is converted after a message), through
// RepairDatabase; the connect then opens the repaired file. Nothing is
// asked in SilentMode or while the component repairs its own file.
//
// HandleShared: a component shares the engine session of another connected
// component of its session with the same DatabaseName and HandleShared set.
// The engine session lives while any component uses it, so either
// component may disconnect first.
//
// Data sets open a component through its session (TZODSession::
// OpenDatabase), which counts them in RefCount; KeepConnection keeps the
// component connected when the count returns to 0. A temporary component
// is one a session made for a data set; the session owns it.
//
// Thread safety: one thread uses a component; connecting and creating run
// inside the engine's process-wide critical section.
#pragma once

#include "engine/access/engine_dialogs.h"
#include "platform/ui/dialogs.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/storage/metadata/string_list.h"
#include "platform/base/component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zod {

class TZODDataSet;
class TZODLocalSession;
class TZODLockWait;
class TZODSession;

class TZODDatabase final : public TZODSQLDatabase, public platform::TComponent {
public:
    // Constructor argument of the components a session makes for data sets.
    struct TemporaryTag {};

    // Asked for a new password after the file refused the current one;
    // setting `continueConnect` retries with the component's Password.
    using TPasswordEvent = std::function<void(TZODDatabase& sender, bool& continueConnect)>;
    // Asked whether a file that was not closed correctly is to be repaired.
    using TNeedRepairEvent = std::function<void(TZODDatabase& sender, bool& doRepair)>;
    using TNotifyEvent = std::function<void(TZODDatabase& sender)>;
    // Progress of a repair; clearing `continueWork` stops it.
    using TProgressEvent = std::function<void(TZODDatabase& sender, int percentDone, bool& continueWork)>;

    static constexpr std::string_view kCurrentVersion = "6.20 ";

    // A disconnected component of `owner`, registered in its session: the
    // owner when it is a session, else the session of the owner that names
    // itself automatically, else the default session.
    // A database made without a dialog service has no windows: its password
    // prompt is cancelled and its questions take their default answers, as
    // platform::ui::HeadlessDialogs gives them.
    explicit TZODDatabase(platform::TComponent* owner = nullptr);
    // The same, whose password prompt, repair questions and wait windows
    // (and those of its tables' copies, imports and restructures) go
    // through `dialogs`, which must outlive the database.
    explicit TZODDatabase(platform::ui::Dialogs& dialogs, platform::TComponent* owner = nullptr);
    // The same, whose engine sessions tell `lockWait` while a record
    // change waits for another connection's table lock (lock_wait.h);
    // both must outlive the database.
    TZODDatabase(platform::ui::Dialogs& dialogs, TZODLockWait& lockWait, platform::TComponent* owner = nullptr);
    // A temporary component of `session` (see TZODSession::OpenDatabase).
    TZODDatabase(TZODSession* session, TemporaryTag);
    // Disconnects (errors are dropped) and leaves the session.
    ~TZODDatabase() override;
    TZODDatabase(const TZODDatabase&) = delete;
    TZODDatabase& operator=(const TZODDatabase&) = delete;

    // The dialog service of the database's windows.
    platform::ui::Dialogs& DialogService() const { return *dialogs_; }

    // ---- Connection.
    bool GetConnected() const { return localSession_ != nullptr; }
    void SetConnected(bool value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // ---- Names; changes refused while connected ("Cannot perform this
    // operation on an open database"). A new file name disconnects.
    const std::string& GetDatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name);
    const std::string& GetDatabaseFileName() const { return databaseFileName_; }
    void SetDatabaseFileName(std::string fileName);
    const std::string& GetSessionName() const { return sessionName_; }
    // Joins the session of that name when it exists (an unknown name is
    // looked up again at connect: 20002).
    void SetSessionName(std::string name);
    TZODSession& Session() const { return *session_; }

    // ---- Files and tables.
    // Writes a new file from the properties; the component must be
    // disconnected and stays so. 20092 when the process holds the file.
    void CreateDatabase();
    // Deletes the file; the component must be disconnected. A file that
    // exists and cannot be deleted raises "Cannot delete database file
    // '%s'"; a missing file is no error.
    void DeleteDatabase();
    // Rebuilds a damaged file table by table through a work file named like
    // it with ".tmp" appended (database_repair.cpp). The file is replaced
    // only when every table was copied and the work file, opened again,
    // shows each table's records and indexes; otherwise the file stays as
    // it was and `errors` says why. `errors` also lists the records that
    // could not be read (empty when there were no problems). The work file
    // is gone afterwards in every case. The component must be disconnected.
    void RepairDatabase(std::string& errors);
    // Copies every table with its indexes and records into a new file
    // `destination` created with the given settings. In repair mode a table
    // that fails is logged in `errors` and the others are copied; otherwise
    // the first failure raises (20199, 30449). Answers whether the copy is
    // complete and verified. The three steps (each may be empty) report to
    // the user.
    bool CopyDatabase(const std::string& destination, std::string& errors, bool repair, const std::string& password,
                      uint8_t encryptionAlgorithm, int32_t pageSize, int32_t extentPageCount, int32_t maxConnections,
                      const TNotifyEvent& before, const TProgressEvent& progress, const TNotifyEvent& after);
    // Cuts the unused pages off the end of the (disconnected) component's
    // file.
    void TruncateDatabase();
    // Whether a file named DatabaseFileName exists.
    bool Exists() const;
    // Adds the table names; connects for the call when disconnected and
    // disconnects again. Errors pass on.
    void GetTablesList(TZODStringList& list);
    // Connects when disconnected (and stays connected), then asks the
    // engine session.
    bool TableExists(std::string_view tableName);

    // ---- Transactions. Refused while disconnected ("Cannot perform this
    // operation on a closed database"); a second start gives "Database is
    // already within a transaction"; Commit and Rollback outside one
    // 20229.
    void StartTransaction() override;
    void Commit(bool flush) override;
    void Rollback() override;
    bool InTransaction() const;

    // ---- TZODSQLDatabase settings.
    bool GetMultiUser() const override { return MultiUser; }
    bool GetDisableTempFiles() const override { return DisableTempFiles; }
    bool GetSilentMode() const override { return SilentMode; }
    void SetSilentMode(bool value) override { SilentMode = value; }

    // The held engine session (own or shared); nullptr while disconnected.
    TZODLocalSession* LocalSession() const { return localSession_.get(); }
    // True while the engine session is another component's (HandleShared).
    bool GetSessionShared() const { return sessionShared_; }

    // ---- Data sets opened through the session.
    int32_t GetRefCount() const { return refCount_; }
    // The data sets that use this component; disconnecting closes them
    // first. Data sets register while they hold the component.
    void RegisterDataSet(TZODDataSet& dataSet);
    void UnregisterDataSet(TZODDataSet& dataSet);
    void AddReference() { ++refCount_; }
    // Decreases RefCount (not below 0) and answers the new count.
    int32_t ReleaseReference();
    // Clearing it disconnects a component whose RefCount is 0.
    void SetKeepConnection(bool value);
    bool GetTemporary() const { return temporary_; }
    bool GetInRepair() const { return inRepair_; }

    // ---- Properties handed to the engine session.
    std::string Password;
    uint8_t EncryptionAlgorithm = 0;
    int32_t PageSize = 4096;
    int32_t ExtentPageCount = 8;
    int32_t MaxConnections = 500;
    bool ReadOnly = false;
    bool Exclusive = false;
    bool MultiUser = false;
    bool SilentMode = false;
    bool DisableTempFiles = false;
    bool HandleShared = false;
    // Read it freely; change it through SetKeepConnection.
    bool KeepConnection = true;

    TPasswordEvent OnPassword;
    TNeedRepairEvent OnNeedRepair;
    // Replaces the wait window's opening before a repair at connect.
    TNotifyEvent BeforeRepair;
    TNotifyEvent AfterRepair;
    // Replaces the wait window's progress during a repair.
    TProgressEvent OnRepairProgress;
    // The wait window of the running repair; nullptr when none.
    TZODWaitWindow* WaitWindow() const { return waitWindow_.get(); }

    // Called by a session being destroyed: the component disconnects and
    // joins the default session.
    void LeaveDestroyedSession();
    // Moves the component into `session` (database name rule: see
    // SetDatabaseName).
    void JoinSession(TZODSession& session);

private:
    void Connect();
    void Disconnect();
    // Database name and session checks of connect and create; answers the
    // session to work in.
    TZODSession& PrepareSession();
    // A new engine session filled from the properties.
    std::unique_ptr<TZODLocalSession> MakeLocalSession() const;
    // One connect attempt; the engine session is freed when it fails.
    void ConnectOnce();
    // Whether a refused password is to be retried (asks OnPassword or the
    // password dialog).
    bool AskNewPassword();
    void RequireConnected() const;
    void RequireDisconnected() const;
    // Another connected component of the session with HandleShared set and
    // this DatabaseName, or nullptr.
    TZODDatabase* SharingPartner() const;
    // Whether the freshly connected file is to be repaired (asks the user
    // unless SilentMode or InRepair).
    bool DecideRepair();
    // Disconnects, repairs and connects once more (without asking again).
    void RepairAtConnect();
    // The checks of the repair operations: a database name, an active
    // session, the component disconnected.
    void CheckMaintenance();
    // The repair's three reporting steps: the events when assigned, else
    // the wait window (none in SilentMode).
    void RepairBefore();
    void RepairProgress(int percentDone, bool& continueWork);
    void RepairAfter();
    // Opens `file` again and checks that every table of `expected` holds
    // its number of records, through its record order and each index, and
    // has the indexes of the original; answers the problems found.
    std::string VerifyCopy(const std::string& file, const std::string& password,
                           const std::vector<std::pair<std::string, int64_t>>& expected,
                           const std::vector<std::vector<std::string>>& indexNames);
    // The database name rule of a session: a clash with another component
    // of `session` raises "Duplicate database name '%s'" unless both share
    // (HandleShared); a temporary component without data sets gives way.
    void CheckNameInSession(TZODSession& session, std::string_view name);

    TZODSession* session_ = nullptr;
    std::shared_ptr<TZODLocalSession> localSession_;
    int32_t refCount_ = 0;
    std::vector<TZODDataSet*> dataSets_;
    bool temporary_ = false;
    bool sessionShared_ = false;
    bool inRepair_ = false;
    std::string databaseName_;
    std::string databaseFileName_;
    std::string sessionName_;
    std::unique_ptr<TZODWaitWindow> waitWindow_;
    platform::ui::Dialogs* dialogs_;
    TZODLockWait* lockWait_ = nullptr; // not owned; nullptr: waits in silence
};

} // namespace zod
