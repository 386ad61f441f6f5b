// The ORDER BY lists of the operators: column names, "ASC"/"DESC" per
// column and "CASE"/"NO_CASE" per column, converted from and to the
// ";"-separated texts of the statement layer (names, descending names,
// case-insensitive names). Pure functions; any thread.
#pragma once

#include "engine/storage/metadata/string_list.h"

#include <string>
#include <string_view>

namespace zod {

// Splits `text` at ";" into its non-empty names.
TZODStringList SplitOperatorNames(std::string_view text);
// Joins `names` with ";".
std::string JoinOperatorNames(const TZODStringList& names);

// Fills the three lists (cleared first) from the texts: one entry per name
// of `fieldNames`; "DESC" when the name is among `descFieldNames`, else
// "ASC"; "NO_CASE" when it is among `noCaseFieldNames`, else "CASE" (names
// compared ignoring case).
void ParseOrderLists(std::string_view fieldNames, std::string_view descFieldNames, std::string_view noCaseFieldNames,
                     TZODStringList& orderCase, TZODStringList& orderDirections, TZODStringList& orderFields);
// The reverse: all names, the names whose direction is exactly "DESC", the
// names whose case entry is exactly "NO_CASE", each joined with ";".
void JoinOrderLists(std::string& fieldNames, std::string& descFieldNames, std::string& noCaseFieldNames,
                    const TZODStringList& orderCase, const TZODStringList& orderDirections,
                    const TZODStringList& orderFields);

} // namespace zod
