// The check of a text-import layout (text_import_layout.h) as constant data:
// what makes a layout one the import cannot run. The catalog test runs it
// over every described form; the import command refuses a form whose layout
// fails it before it opens any file.
//
// Pure function; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

#include <string>
#include <vector>

namespace formkit {

// The faults of `layout`, one text each, in column order; empty for a
// layout the import can run. Faults: no columns; a column of a stored kind
// without a field, an unread one with a field; two columns filling one
// field; more than one TinType, Tin (or Ssn) or Client column; a TinType
// column without a Tin column; a Client column not the last; a layout of
// returns (no master key) without a Tin or Ssn column, or without a Client
// column unless it goes without one (and then with one); a rollup or master
// key (a further rollup key's field included) that no column fills, or
// without its index; a detail layout with a rollup; a CodeToFlags
// column without codes, with an empty code or field, or with a code twice;
// a bounded year range whose first year is after its last; `required` on a
// kind that does not read it.
std::vector<std::string> TextImportLayoutFaults(const TextImportLayout& layout);

} // namespace formkit
