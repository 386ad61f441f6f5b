// Record look-ups that the windows share: whether a record with given key
// values exists in a table, without moving the table the caller holds.
// User-interface thread only.
#pragma once

#include "platform/variant/variant.h"

#include <span>
#include <string>
#include <string_view>

namespace zod {
class TZODTable;
}

namespace datamodel {

// True when the table of `table` (same session, database and table name)
// holds a record whose leading columns of index `indexName` equal
// `keyValues`. With a non-empty `clientId` only records whose ID column is
// that client id count. The search runs on a table component of its own,
// opened for the call and freed in every case, so `table` keeps its state
// and record. An unknown index raises the engine's error (10325).
bool RecordExists(std::span<const platform::Variant> keyValues, const zod::TZODTable& table,
                  std::string_view indexName, std::string_view clientId);

// Points the closed `probe` at the table of `table`: the same session,
// database (in memory too when `table` is) and table name, so that a
// look-up on it leaves `table` where it stands.
void AimAtSameTable(zod::TZODTable& probe, const zod::TZODTable& table);

// The filter condition that keeps the rows of one client: ID='id', with a
// quote inside the id doubled.
std::string ClientIdFilter(std::string_view clientId);

} // namespace datamodel
