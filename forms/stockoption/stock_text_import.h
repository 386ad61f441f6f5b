// The text-import layouts of Forms 3921 (26 columns) and 3922 (25
// columns): the employee's columns, the form's dates, prices and share
// count, the printed flag, the e-mail address and the client id. Neither
// rolls lines up: every line becomes a return of its own. A date or share
// count that does not convert refuses the whole file with the platform's
// conversion message before anything is written.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

#include <string_view>

namespace forms::stockoption {

inline constexpr std::string_view kBadImportDate = "'%s' is not a valid date";
inline constexpr std::string_view kBadImportShares = "'%s' is not a valid floating point value";

extern const formkit::TextImportLayout k3921TextImport;
extern const formkit::TextImportLayout k3922TextImport;

} // namespace forms::stockoption
