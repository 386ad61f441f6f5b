// TZODSession and TZODSessionList: the named groups of database components
// and the process's list of them. The list is made when the engine starts
// and holds the session "Default", which every database component that
// names no session joins. A database component finds its session by name
// (GetSession: 20002 "Invalid session name '%s'" for an unknown one) and
// registers in it; data sets and the SQL engine find a database component
// by its DatabaseName inside a session (FindDatabase).
//
// Thread safety: the list and every session's database list are guarded by
// the engine's process-wide critical section (DatabaseDataList().GlobalLock()).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODDatabase;

class TZODSession {
public:
    static constexpr std::string_view kDefaultName = "Default";

    explicit TZODSession(std::string name) : SessionName(std::move(name)) {}
    TZODSession(const TZODSession&) = delete;
    TZODSession& operator=(const TZODSession&) = delete;

    // The first registered database component whose DatabaseName equals
    // `name` (without regard to case); nullptr when none.
    TZODDatabase* FindDatabase(std::string_view name) const;
    // Registration of database components (on construction, on a change of
    // session, on destruction).
    void AddDatabase(TZODDatabase& database);
    void RemoveDatabase(TZODDatabase& database);
    const std::vector<TZODDatabase*>& Databases() const { return databases_; }

    // True once a database of the session connected.
    bool Active = false;
    const std::string SessionName;

private:
    std::vector<TZODDatabase*> databases_; // not owned, in registration order
};

class TZODSessionList {
public:
    // The list with the session "Default".
    TZODSessionList();
    ~TZODSessionList();
    TZODSessionList(const TZODSessionList&) = delete;
    TZODSessionList& operator=(const TZODSessionList&) = delete;

    // Adds a new session of that name; "Duplicate session name '%s'" when
    // the list has one.
    TZODSession& AddSession(std::string name);
    // Removes and frees a session other than the default one; its database
    // components must have left it.
    void RemoveSession(TZODSession& session);
    // An empty name gives the default session; otherwise the session of
    // that name (without regard to case), or nullptr.
    TZODSession* FindSession(std::string_view name) const;
    // FindSession, raising 20002 "Invalid session name '%s'" for none.
    TZODSession& GetSession(std::string_view name) const;
    TZODSession& DefaultSession() const { return *sessions_.front(); }

private:
    std::vector<std::unique_ptr<TZODSession>> sessions_;
};

// The process's session list, made on first use.
TZODSessionList& Sessions();

} // namespace zod
