// TZODBaseSession: the engine's side of one connection to a database. The
// storage engine reads its session number (page changes and locks are kept
// per session), its transaction flag (changes are applied at once outside a
// transaction) and its multi-user mode, and keeps per-session values in its
// named objects: for each sequence (an autoincrement field drawn as a
// sequence) the last value this session handed out, under the field
// definition's object ID.
//
// The connection itself (connecting, creating the file, transactions,
// table lists) is the access layer's: its local session derives from this
// class and overrides the connection operations, which the base refuses
// with 30339 "The method '%s' not overrided in class '%s'".
//
// Thread safety: a session is used by one thread at a time; the storage
// engine reads it under the database's lock.
#pragma once

#include "engine/storage/metadata/string_list.h"
#include "engine/storage/table/sequence_session.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODDatabaseData;
class TZODLockWait;
class TZODMemoryUndoLog;

// A value a session keeps under an object ID (and a name of at most 255
// characters, empty when made by ID).
class TZODSessionNamedObject {
public:
    static constexpr std::size_t kMaxNameLength = 255;

    explicit TZODSessionNamedObject(int32_t id) : ID(id) {}
    virtual ~TZODSessionNamedObject() = default;

    int32_t ID;
    std::string Name;
};

// The last value a session drew from a sequence.
class TZODSessionNamedObjectSequenceValue : public TZODSessionNamedObject {
public:
    TZODSessionNamedObjectSequenceValue(int32_t id, int64_t value) : TZODSessionNamedObject(id), Value(value) {}

    int64_t Value;
};

class TZODBaseSession : public TZODSequenceSession {
public:
    // Session number of a session that no database registered yet.
    static constexpr int32_t kUnregistered = -1;

    TZODBaseSession() = default;
    ~TZODBaseSession() override = default;
    TZODBaseSession(const TZODBaseSession&) = delete;
    TZODBaseSession& operator=(const TZODBaseSession&) = delete;

    // The class's name, for messages.
    virtual const char* ClassName() const { return "TZODBaseSession"; }

    // ---- Connection operations, in slot order; the base raises 30339 for
    // all but the named objects and StartTransaction.
    virtual bool GetConnected();
    virtual void SetConnected(bool value);
    virtual bool GetRecoveryMode();
    virtual void SetRecoveryMode(bool value);
    virtual void CreateDatabase();
    virtual void Reserved1() {}
    virtual void Reserved2(std::string_view) {}
    virtual void GetTablesList(TZODStringList& list);
    virtual bool TableExists(std::string_view tableName);
    // Stores `object`, replacing the session's object of the same ID.
    virtual void AddNamedObject(std::unique_ptr<TZODSessionNamedObject> object);
    // The first object of that name (case-insensitive), or nullptr.
    virtual TZODSessionNamedObject* FindNamedObject(std::string_view name) const;
    // The object of that ID, or nullptr.
    virtual TZODSessionNamedObject* FindNamedObjectByID(int32_t id) const;
    // Drops the object of that ID (nothing when there is none).
    virtual void DeleteNamedObject(int32_t id);
    // Sets InTransaction.
    virtual void StartTransaction();
    virtual void Commit(bool forceFlush);
    virtual void Rollback();
    virtual void FlushDatabase();

    // The log of the record changes the open transaction made to tables
    // without page rollback (the in-memory database), which the session's
    // Rollback plays back and its Commit forgets; nullptr (the base) when
    // the session keeps none. Cursors note their changes in it while
    // InTransaction is set.
    virtual TZODMemoryUndoLog* TransactionUndoLog() { return nullptr; }

    // ---- TZODSequenceSession, over the named objects.
    bool IsMultiUser() const override { return MultiUser; }
    std::optional<int64_t> FindSequenceLastValue(int32_t objectID) const override;
    void AddSequenceLastValue(int32_t objectID, int64_t value) override;

    int32_t NamedObjectCount() const { return static_cast<int32_t>(namedObjects_.size()); }

    // ---- Fields.
    // "MEMORY" and "TEMP" name the process's in-memory and temporary
    // databases.
    std::string DatabaseName;
    std::string DatabaseFileName;
    // kUnregistered until a database registers the session; then 0, or the
    // connection slot in multi-user mode.
    int32_t SessionID = kUnregistered;
    bool InTransaction = false;
    bool ReadOnly = false;
    bool Exclusive = false;
    int32_t MaxConnections = 0;
    bool NeedRepair = false;
    bool MultiUser = false;
    std::string SessionName;
    // The database the session is registered on; not owned.
    TZODDatabaseData* DatabaseData = nullptr;
    // Told while a record change of the session waits for another
    // connection's table lock (lock_wait.h); nullptr: the change waits in
    // silence. Not owned; set by the session's maker and outlives it.
    TZODLockWait* LockWait = nullptr;

protected:
    // Raises EZODException 30339 "The method '%s' not overrided in class
    // '%s'" with `method` and ClassName().
    [[noreturn]] void RaiseNotProvided(const char* method) const;

private:
    std::vector<std::unique_ptr<TZODSessionNamedObject>> namedObjects_;
};

} // namespace zod
