// The saved file of the client activity report: comma text, CR LF line
// ends, written beside its target and put in its place only when every
// line is written (a failed write leaves an existing file as it was).
//   "CLIENT ID","CLIENT'S NAME","TAXPAYER ID","TAX FORM",2024,2023,TOTAL
// then one line per memory-table row in Counter order, upper case as a
// whole: the Id; the client's name and taxpayer id, repeated from the
// client's first row on each of its rows; the form; the current-year, the
// prior-year count and their sum.
//
// One thread uses it at a time (the caller's).
#pragma once

#include <string>
#include <vector>

namespace zod {
class TZODTable;
} // namespace zod

namespace clients {

// The header's values.
std::vector<std::string> ActivityFileHeader();

// The file's lines of the rows of `memory` (open, in Counter order), the
// header first.
std::vector<std::string> ActivityFileLines(zod::TZODTable& memory);

// Writes `lines` to `fileName`. Raises platform::EInOutError when the file
// cannot be made, written or put in place; the old file then stays.
void WriteActivityFile(const std::string& fileName, const std::vector<std::string>& lines);

} // namespace clients
