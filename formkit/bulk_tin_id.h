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

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

// Gives the return being inserted into `returns` (an open table of returns
// in insert or edit state) an id no other return of its table holds: the
// one it carries when that is above 0 and unused, else one drawn from
// `random` (through BulkTinIdFrom) and drawn again while it is in use. A
// table without the column is left alone. The search runs on a table of
// its own, so `returns` keeps its state and record. Raises
// platform::Exception when 1,000 draws in a row are all in use, and the
// engine's error when the table cannot be read.
void GiveUnusedBulkTinId(zod::TZODTable& returns, const std::function<uint64_t()>& random);

} // namespace formkit
