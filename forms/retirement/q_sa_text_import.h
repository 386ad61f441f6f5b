// The text-import layouts of the 1099-Q (27 columns) and the 1099-SA (24
// columns): the fourteen recipient columns, the boxes (amounts added on a
// rollup, check boxes "X"), the distribution code checked against its
// codes "1" to "6" in each form's own words (the 1099-SA's required), the
// printed flag, the e-mail address and the client id.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

#include <string_view>

namespace forms::retirement {

// The refusals of a distribution code.
inline constexpr std::string_view kQBadCodeBefore = "Distribution Code, ";
inline constexpr std::string_view kQBadCodeAfter =
    ", is not acceptable!\r\nThe following distribution codes are acceptable: 1,2,3,4,5,6";
inline constexpr std::string_view kSaCodeRequired = "Distribution code required";
inline constexpr std::string_view kSaBadCode = "Bad distribution code ";

extern const formkit::TextImportLayout kQTextImport;
extern const formkit::TextImportLayout kSaTextImport;

} // namespace forms::retirement
