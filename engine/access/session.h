// TZODSession and TZODSessionList: the named groups of database components
// and the process's list of them. The list is made when the engine starts
// and owns the session "Default", which every database component that names
// no session joins; further sessions are components the program creates
// (they register in the list for their lifetime). A database component
// finds its session by name (GetSession: 20002 "Invalid session name '%s'"
// for an unknown one) and registers in it; data sets find a database
// component by its DatabaseName inside a session and open it through the
// session (OpenDatabase / CloseDatabase), which makes a temporary
// component, owned by the session, for a name no component bears.
//
// A session is inactive until its first use (a connect, a create or an
// OpenDatabase activates it). Switching it off frees its temporary
// components and disconnects the others, last to first.
//
// Automatic names: with AutoSessionName on, the session is named after its
// component Name and the lowest free number n of the list, "%s_%d" with
// n + 1, and the database components of the same owner take the session.
// Switching the option off frees the number; destroying a session while it
// is on keeps the number taken.
//
// Thread safety: the list and every session's database list are guarded by
// the engine's process-wide critical section (DatabaseDataList().GlobalLock()).
#pragma once

#include "platform/base/component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODDatabase;

class TZODSession : public platform::TComponent {
public:
    using TNotifyEvent = std::function<void(TZODSession& sender)>;

    static constexpr std::string_view kDefaultName = "Default";

    // A session component of `owner`, registered in the process's list,
    // inactive and without a name. Raises "Cannot add a session to the form
    // or data-module while session '%s' has AutoSessionName enabled" when
    // another session of the owner names itself automatically.
    explicit TZODSession(platform::TComponent* owner = nullptr);
    // Switches the session off (errors are dropped), frees its temporary
    // components, moves its other database components, disconnected, to the
    // default session, and leaves the list.
    ~TZODSession() override;

    // ---- Properties.
    bool GetActive() const { return active_; }
    // On: OnStartup, then "Session name missing" for an empty name; a
    // session other than the default one activates the default one first.
    // Off: frees the temporary components and disconnects the others.
    void SetActive(bool value);
    const std::string& GetSessionName() const { return sessionName_; }
    // Refused while active ("Cannot perform this operation on an active
    // session") and while AutoSessionName is on ("Cannot modify SessionName
    // while AutoSessionName is enabled"); "Duplicate session name '%s'" when
    // another session of the process bears the name.
    void SetSessionName(std::string name);
    bool GetAutoSessionName() const { return autoSessionName_; }
    void SetAutoSessionName(bool value);
    // Renaming the component renews an automatic session name.
    void SetName(std::string name) override;
    bool IsDefault() const { return isDefault_; }

    // Copied into the KeepConnection of the temporary components.
    bool KeepConnections = true;
    TNotifyEvent OnStartup;

    // ---- Database components.

    // The first registered component whose DatabaseName equals `name`
    // without regard to case (a temporary component also matches an empty
    // name); with `owner`, a component of that owner with HandleShared set
    // is preferred. nullptr when none.
    TZODDatabase* FindDatabase(std::string_view name, const platform::TComponent* owner = nullptr) const;
    // The component a data set of `owner` uses for `name`: the one
    // FindDatabase finds, or else a new temporary component of the session
    // (KeepConnection from KeepConnections, SilentMode set); connected,
    // RefCount increased. A temporary component made here is freed again
    // when connecting fails.
    TZODDatabase& OpenDatabase(std::string_view name, const platform::TComponent* owner = nullptr);
    // The data set's counterpart: RefCount decreases (not below 0); at 0,
    // unless KeepConnection is set, a temporary component is freed and any
    // other disconnects.
    void CloseDatabase(TZODDatabase& database);

    // Registration of database components (on construction, on a change of
    // session, on destruction).
    void AddDatabase(TZODDatabase& database);
    void RemoveDatabase(TZODDatabase& database);
    const std::vector<TZODDatabase*>& Databases() const { return databases_; }
    // Frees a temporary component of this session.
    void FreeTemporary(TZODDatabase& database);

    // Enters the session for work: activates it when inactive. The caller
    // holds the engine's critical section.
    void StartWork();

private:
    friend class TZODSessionList;
    struct DefaultTag {};
    TZODSession(DefaultTag);

    // Takes the lowest free automatic number and renames the session and
    // the database components of its owner.
    void RenewAutomaticName();
    void CheckNameFree(std::string_view name) const;

    std::vector<TZODDatabase*> databases_; // in registration order; not owned
    std::vector<std::unique_ptr<TZODDatabase>> temporaries_;
    std::string sessionName_;
    bool active_ = false;
    bool autoSessionName_ = false;
    bool isDefault_ = false;
    int32_t autoNumber_ = -1;
};

class TZODSessionList {
public:
    // The list with the session "Default".
    TZODSessionList();
    ~TZODSessionList();
    TZODSessionList(const TZODSessionList&) = delete;
    TZODSessionList& operator=(const TZODSessionList&) = delete;

    // An empty name gives the default session; otherwise the session of
    // that name (without regard to case), or nullptr.
    TZODSession* FindSession(std::string_view name) const;
    // FindSession, raising 20002 "Invalid session name '%s'" for none.
    TZODSession& GetSession(std::string_view name) const;
    TZODSession& DefaultSession() const { return *default_; }
    const std::vector<TZODSession*>& List() const { return sessions_; }

private:
    friend class TZODSession;
    void Add(TZODSession& session);
    void Remove(TZODSession& session);
    // The lowest automatic session number not taken, now taken.
    int32_t TakeAutoNumber();
    void FreeAutoNumber(int32_t number);

    std::unique_ptr<TZODSession> default_;
    std::vector<TZODSession*> sessions_; // the default session first
    std::vector<bool> autoNumbers_;
};

// The process's session list, made on first use.
TZODSessionList& Sessions();

} // namespace zod
