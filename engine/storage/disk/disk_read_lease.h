// TZODDiskReadLease: what a multi-user search by key of one disk table may
// take over from the last search that ran under the table's read lock, so
// that the next search can run without taking that lock and re-reading the
// table header, for as long as nothing it relied on can have changed.
//
// A search under the read lock leaves the table as the file held it at that
// moment: header values, record count and change counter read for the
// session, cached pages vouched for by the table's stamp. The lease notes
// that moment: the session, the record manager's read epoch after the
// header re-read, the table's change counter (its page stamp) and the
// database file's commit stamp (ChangeCounter and State of its header) read
// under the lock. A later search holds the lease (Fits) while
//   - it runs for the same session, outside transactions and auto-commit
//     batches (like the lease's own search);
//   - the read epoch is the lease's: no change of this process, no header
//     re-read, no layout change since;
//   - the table's change counter is the lease's;
//   - the commit stamp still reads as the lease's, with State consistent:
//     no commit of any process ended (or is writing) since, so the file
//     holds what the locked search saw.
// The disk table then also checks that no other connection holds a write
// lock on the table (as the read lock would), reads the commit stamp again
// after the search and repeats the search under the read lock when it
// moved (see disk_table_locking.cpp).
//
// One thread at a time: the disk table uses it under the database's
// critical section.
#pragma once

#include <array>
#include <cstdint>

namespace zod {

class TZODDiskReadLease {
public:
    using CommitStamp = std::array<uint8_t, 5>;

    // Notes a search under the read lock (see the top).
    void Grant(int32_t sessionID, uint64_t epoch, int32_t tableStamp, const CommitStamp& stamp) {
        valid_ = true;
        sessionID_ = sessionID;
        epoch_ = epoch;
        tableStamp_ = tableStamp;
        stamp_ = stamp;
    }
    void Clear() { valid_ = false; }

    // Whether a search of `sessionID` at `epoch` and `tableStamp` may use the
    // lease, the commit stamp reading `stamp` now.
    bool Fits(int32_t sessionID, uint64_t epoch, int32_t tableStamp, const CommitStamp& stamp) const {
        return valid_ && sessionID == sessionID_ && epoch == epoch_ && tableStamp == tableStamp_ && stamp == stamp_;
    }
    const CommitStamp& Stamp() const { return stamp_; }
    int32_t TableStamp() const { return tableStamp_; }

private:
    bool valid_ = false;
    int32_t sessionID_ = 0;
    uint64_t epoch_ = 0;
    int32_t tableStamp_ = 0;
    CommitStamp stamp_{};
};

} // namespace zod
