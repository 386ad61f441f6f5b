// The rebuild of the shared taxpayer lists before the recipient and
// employee masters print: every return of every filer in the current-year
// database is posted into Recipient (the IRS information returns, W-2G
// included) or Employee (the W-2 returns; W-2c returns are left out),
// unless the data module says the list is current already. Each return
// table is read in one transaction of its own, started only when none is
// active: an engine error rolls back the table being read, leaves the
// tables finished before committed and the current flag cleared (the next
// run rebuilds again), and passes on.
//
// User-interface thread only.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace clients {

enum class MasterKind { Recipients, Employees };

// The names among `tables` whose returns go into the list of `kind`, in
// name order: longer than four characters, their first four the table
// prefix of a registry form of family "1" (recipients) or "2" without the
// "TW2C" tables (employees).
std::vector<std::string> MasterReturnTables(MasterKind kind, std::span<const std::string> tables);

// Posts the returns of the current-year database's tables of `kind` into
// their list and marks it current, when it is not current yet; answers
// whether it rebuilt.
bool RebuildMasterList(datamodel::TQLDM& dataModule, MasterKind kind);

} // namespace clients
