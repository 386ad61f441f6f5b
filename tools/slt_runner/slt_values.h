// How the sqllogictest runner turns result rows into the text values the
// format compares: formatting by the query's column types, the sort modes,
// and the MD5 hash of a value list.
//
// Pure functions; any thread.
#pragma once

#include "tools/slt_runner/slt_engine.h"
#include "tools/slt_runner/slt_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace slt {

// The text of `value` in a column of type `type`: 'I' an integer (reals
// truncated toward zero, texts read as a leading integer, else 0), 'R' a
// real with three decimals, anything else the text (numbers as written by
// the engine). NULL is "NULL", an empty text "(empty)", and characters
// outside the printable ASCII range become "@".
std::string FormatSltValue(const SltValue& value, char type);

// Formats every row by `types` (one letter per column), applies the sort
// mode (rowsort: rows compared column by column as text; valuesort: all
// values sorted) and returns the values row after row.
std::vector<std::string> FormatSltResult(const std::vector<SltRow>& rows, std::string_view types,
                                         SltSortMode sortMode);

// The lower-case hex MD5 of the values, each followed by a newline.
std::string HashSltValues(const std::vector<std::string>& values);

} // namespace slt
