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
// Thread safety: one thread uses a component; connecting and creating run
// inside the engine's process-wide critical section.
#pragma once

#include "engine/sql/processor/sql_query.h"
#include "engine/storage/metadata/string_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zod {

class TZODLocalSession;
class TZODSession;

class TZODDatabase final : public TZODSQLDatabase {
public:
    // Asked for a new password after the file refused the current one;
    // setting `continueConnect` retries with the component's Password.
    using TPasswordEvent = std::function<void(TZODDatabase& sender, bool& continueConnect)>;
    // Asked whether a file that was not closed correctly is to be repaired.
    using TNeedRepairEvent = std::function<void(TZODDatabase& sender, bool& doRepair)>;
    using TNotifyEvent = std::function<void(TZODDatabase& sender)>;

    static constexpr std::string_view kCurrentVersion = "6.20 ";

    // A disconnected component in `session` (the default session for
    // nullptr), registered there.
    explicit TZODDatabase(TZODSession* session = nullptr);
    // Disconnects (errors are dropped) and leaves the session.
    ~TZODDatabase() override;
    TZODDatabase(const TZODDatabase&) = delete;
    TZODDatabase& operator=(const TZODDatabase&) = delete;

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

    // The held engine session; nullptr while disconnected.
    TZODLocalSession* LocalSession() const { return localSession_.get(); }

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

    TPasswordEvent OnPassword;
    TNeedRepairEvent OnNeedRepair;
    TNotifyEvent AfterRepair;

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
    void JoinSession(TZODSession& session);

    TZODSession* session_ = nullptr;
    std::unique_ptr<TZODLocalSession> localSession_;
    std::string databaseName_;
    std::string databaseFileName_;
    std::string sessionName_;
};

} // namespace zod
