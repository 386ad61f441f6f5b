// The text-import layouts of the 1099-G (32 columns) and 1099-K (44)
// forms: the fourteen recipient columns, the combined federal/state code,
// the second TIN notice, the form's own boxes, the two state lines, the
// printed flag, the e-mail address and the client id. The 1099-G takes
// "SSN", "EIN" or "N/A" only and checks its box 3 year; the 1099-K stores
// any TIN type as written and checks its merchant category code and its
// kind of transactions.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::g_k {

extern const formkit::TextImportLayout kGTextImport;
extern const formkit::TextImportLayout kKTextImport;

} // namespace forms::g_k
