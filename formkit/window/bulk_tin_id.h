// The TIN-matching request id of a return (column BulkTinId): the key by
// which a bulk TIN matching response and the missing-TIN notices find the
// return again, by the id alone where the TIN is a placeholder. No two
// returns of one table may share it, so every return gets its id here,
// however it arrives: typed in the window, imported (text, RIRIDE, another
// client's returns) or rolled forward.
//
// One user-interface thread; the table's session must be usable from it.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

// The ids the returns of one table hold, read once, for a run that adds
// many returns (an import): asking it costs no look-up in the table. The
// run adds the id of each return it posts (Add); an id that left the table
// meanwhile (a return deleted, or its id changed) is still held here, so
// GiveUnusedBulkTinId confirms a held id on the table before it draws past
// it. Returns added to the table by anything but the run are not seen.
class BulkTinIdsInUse {
public:
    // Reads the ids of every return of the table of `returns` (none when
    // the table has no such column), through a cursor of its own.
    explicit BulkTinIdsInUse(const zod::TZODTable& returns);

    bool Holds(int32_t id) const { return ids_.contains(id); }
    void Add(int32_t id) {
        if (id > 0) ids_.insert(id);
    }

private:
    std::unordered_set<int32_t> ids_;
};

// Gives the return being inserted into `returns` (an open table of returns
// in insert or edit state) an id no other return of its table holds: the
// one it carries when that is above 0 and unused, else one drawn from
// `random` (through BulkTinIdFrom) and drawn again while it is in use. A
// table without the column is left alone. The search runs on a table of
// its own, so `returns` keeps its state and record; with `inUse` (the ids
// of `returns`' table, read for a run), an id it does not hold is taken as
// unused without a search. Raises platform::Exception when 1,000 draws in
// a row are all in use, and the engine's error when the table cannot be
// read.
void GiveUnusedBulkTinId(zod::TZODTable& returns, const std::function<uint64_t()>& random,
                         const BulkTinIdsInUse* inUse = nullptr);

} // namespace formkit
