// TZODDiskReadBatch: the records that follow a cursor's record in its
// order (physical order, or the order of the index it walks), copied in
// their disk form while a multi-user step holds the table's read lock, so
// that the cursor's next steps forward can be served without taking the
// lock and re-reading the table header again. After a search by key the
// batch holds the record found instead, for the read of the current record
// that follows it.
//
// A batch answers only while all of these hold (else the step takes the
// locked path, which starts a new batch):
//   - the same cursor and session step forward, in the order the batch was
//     filled in, from the record the batch last served (or began after);
//   - the record manager's read epoch is the one of the fill: any other
//     read under the lock, any change of this process, any header re-read
//     moves it;
//   - the database file's commit stamp (ChangeCounter and State of its
//     header) reads as it did under the lock: no commit of any process
//     ended since, so the copied records are still what a locked read
//     would find.
// The records are served in their disk form and converted by the field
// manager as a locked read converts them, so a served record is the same
// bytes, BLOB references included.
//
// A cursor restricted by a range or a filter expression fills its batch
// through a sieve that sees every record offered in the walk's order and
// keeps those the cursor's own steps would stop on, so that the batch
// still holds exactly the cursor's next steps; such a batch serves only
// while the cursor's restriction stays the one of the fill.
//
// One thread at a time: the disk table uses it under the database's
// critical section.
#pragma once

#include "engine/foundation/arrays/record_id.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zod {

class TZODDiskReadBatch {
public:
    // At most this many records or bytes of records per batch.
    static constexpr int32_t kMaxRecords = 512;
    static constexpr int64_t kMaxBytes = 64 * 1024;
    // At most this many records a sieve passes over per fill, so that a
    // filter that keeps few records never reads far beyond what the next
    // step needs.
    static constexpr int32_t kMaxSkipped = 4 * kMaxRecords;

    // What a sieve does with a record offered to the batch: keeps it,
    // passes over it, or ends the fill (no later record can be kept).
    enum class Offer : uint8_t { Keep, Skip, Stop };
    using Sieve = std::function<Offer(const uint8_t* bytes)>;

    using CommitStamp = std::array<uint8_t, 5>;

    // Forgets every record; Serves answers false until the next Begin.
    void Clear();
    // Starts an empty batch for the owner (`cursor`, `sessionID`) positioned
    // at `after` in the order of index `indexID` (-1: physical order), taken
    // at `epoch` under `stamp`, of records of `recordSize` bytes.
    // `restriction` names the cursor's range and filter at the fill (0 for
    // an unrestricted cursor).
    void Begin(const void* cursor, int32_t sessionID, uint64_t epoch, const CommitStamp& stamp,
               const TZODRecordID& after, int32_t indexID, int32_t recordSize, uint64_t restriction = 0);
    // From now on every record offered goes through `sieve` (until Clear).
    void SetSieve(Sieve sieve) { sieve_ = std::move(sieve); }
    // Offers the record `id` (recordSize bytes at `bytes`): appended unless
    // the sieve passes over it or ends the fill.
    void Add(const TZODRecordID& id, const uint8_t* bytes);
    // Whether no further record may be added.
    bool Full() const;
    bool Empty() const { return ids_.empty(); }
    // How many records it holds (served ones included).
    size_t Size() const { return ids_.size(); }

    // Whether the batch may serve the step forward of this owner from `at`
    // along index `indexID` (-1: physical order) at `epoch` (the commit
    // stamp is checked by the caller, see Stamp).
    bool Serves(const void* cursor, int32_t sessionID, uint64_t epoch, const TZODRecordID& at, int32_t indexID,
                uint64_t restriction = 0) const;
    // Whether its next record is `at` itself, for a read of the current
    // record of this owner at `epoch`.
    bool ServesCurrent(const void* cursor, int32_t sessionID, uint64_t epoch, const TZODRecordID& at) const;
    const CommitStamp& Stamp() const { return stamp_; }
    // The next record: its identifier and disk bytes; the batch moves past
    // it. Precondition: Serves or ServesCurrent answered true.
    const uint8_t* Take(TZODRecordID& id);

private:
    const void* cursor_ = nullptr;
    int32_t sessionID_ = 0;
    uint64_t epoch_ = 0;
    CommitStamp stamp_{};
    int32_t indexID_ = -1;
    int32_t recordSize_ = 0;
    bool active_ = false;
    uint64_t restriction_ = 0;
    Sieve sieve_;
    int32_t skipped_ = 0;
    bool stopped_ = false;
    TZODRecordID position_; // the record served last (or the one the batch began after)
    size_t next_ = 0;
    std::vector<TZODRecordID> ids_;
    std::vector<uint8_t> bytes_;
};

} // namespace zod
