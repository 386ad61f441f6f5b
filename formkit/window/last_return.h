// Reads the last return of a form's table in natural order through a cursor
// of its own, so the window's table keeps its place.
#pragma once

#include <functional>

namespace zod {
class TZODTable;
}
namespace platform {
class TDataSet;
}

namespace formkit {

// Calls `use` with the last record of `returns`' table, read through a
// separate cursor on the same session and database. Returns false, without
// calling `use`, when the table is empty or cannot be read: callers then keep
// their defaults.
bool ReadLastReturn(const zod::TZODTable& returns, const std::function<void(const platform::TDataSet&)>& use);

} // namespace formkit
