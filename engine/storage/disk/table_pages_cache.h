// TZODDiskTablePagesCacheManager: which tables each session may read from
// the page cache without checking page versions against the file. While a
// session holds a read lock (type 1) or a write lock (type 4) on a table, no
// other process can change that table, so the pages it read under the same
// table stamp are still current. The table lock layer counts the locks
// (Inc/Dec), the table layer stamps the table with its change counter after
// loading its metadata (SetStamp) and names the table it works on
// (PushTable/PopTable); the disk page manager asks GetCurrentStamp.
//
// Rules (checked by the tests):
//   1. Taking the first read or write lock of a table clears its stamp.
//   2. Releasing the last one clears it too.
//   3. SetStamp keeps the first stamp stored after the lock was taken.
//   4. GetCurrentStamp is valid only for the session's current (last pushed)
//      table, while it holds a lock on it and has a stamp.
//   5. GetCurrentPageStamp answers, under rule 4, a value that names the
//      table and its stamp together: the same for the same table at the
//      same stamp, in this and later lock periods, and different for any
//      other table or stamp. Pages keep it (TZODPage's session stamp), so a
//      page cached for one table never passes for current in another that
//      happens to have the same stamp (a table dropped or rebuilt by another
//      process, whose successor takes its freed pages and reaches the same
//      change counter).
// Every operation creates the session and table entries it needs; session
// ids from -2 up (the system session included).
//
// One thread at a time: the owning disk page manager's callers serialize.
#pragma once

#include <cstdint>
#include <vector>

namespace zod {

// What one session knows of one table.
struct TZODDTPCTableInfo {
    int32_t TableID = 0;
    int32_t ReadLockCount = 0;
    int32_t WriteLockCount = 0;
    bool HasStamp = false;
    int32_t Stamp = -1;
    // The page stamp last handed out for this table (rule 5) and the Stamp
    // it stood for; kept when the stamp is cleared.
    bool HasPageStamp = false;
    int32_t PageStampOf = -1;
    int32_t PageStamp = 0;
};

// The tables of one session and the stack of tables it is working on.
struct TZODDTPCSessionInfo {
    std::vector<TZODDTPCTableInfo> TableInfos; // appended on first use
    std::vector<int32_t> CurrentTables;        // the last is the current table
};

class TZODDiskTablePagesCacheManager {
public:
    // Counting of read (type 1) and write (type 4) locks; see rules 1 and 2.
    // A Dec of a count already 0 leaves it 0.
    void IncReadLock(int32_t sessionID, int32_t tableID);
    void DecReadLock(int32_t sessionID, int32_t tableID);
    void IncWriteLock(int32_t sessionID, int32_t tableID);
    void DecWriteLock(int32_t sessionID, int32_t tableID);

    bool HasStamp(int32_t sessionID, int32_t tableID);
    // Stores `value` unless the table already has a stamp (rule 3).
    void SetStamp(int32_t sessionID, int32_t tableID, int32_t value);

    // Makes `tableID` the session's current table / removes its last entry
    // of `tableID` (nothing when absent).
    void PushTable(int32_t sessionID, int32_t tableID);
    void PopTable(int32_t sessionID, int32_t tableID);

    // Rule 4: true and `stamp` := the current table's stamp when valid;
    // false (stamp untouched) otherwise.
    bool GetCurrentStamp(int32_t sessionID, int32_t& stamp);
    // Rule 5: true and `pageStamp` := the value pages read now are stamped
    // with; false (untouched) when GetCurrentStamp is false.
    bool GetCurrentPageStamp(int32_t sessionID, int32_t& pageStamp);

    // The entry of (sessionID, tableID), created when missing; for tests and
    // the operations above. Precondition: sessionID >= -2.
    TZODDTPCTableInfo& Table(int32_t sessionID, int32_t tableID);

private:
    TZODDTPCSessionInfo& Session(int32_t sessionID);
    static void ClearStamp(TZODDTPCTableInfo& info);

    std::vector<TZODDTPCSessionInfo> sessionInfos_; // indexed by SessionID + 2
    uint32_t lastPageStamp_ = 0;                     // page stamps are drawn in turn
};

} // namespace zod
