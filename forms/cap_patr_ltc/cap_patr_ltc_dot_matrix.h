// The 1099-CAP, 1099-PATR and 1099-LTC forms on continuous stationery for
// dot-matrix printers (dot_matrix_layout.h): 22 lines, three forms a page;
// where each value of a return lands, by line and column, and where the
// 1096 page marks the form's type (the 1099-PATR alone prints the tax
// withheld there, and its e-mail address a column further right). The 1099-PATR box 12 amount takes a narrower picture
// and its type, after a "/", starts further left as the type grows to 8
// and 9 characters, so a long type still ends at column 59. The form
// descriptions point at them.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"

#include <string_view>

namespace forms::cap_patr_ltc {

// The hook tokens the dot-matrix forms print (cap_patr_ltc_hooks.h,
// patr_hooks.h): the 1099-PATR box 12 type after its "/" (nothing for no
// type) and the 1099-LTC insured's city line, "CITY, ST ZIP" or the
// foreign line.
inline constexpr std::string_view kDotBox12TypeToken = "~DM12TYPE";
inline constexpr std::string_view kDotInsuredCityToken = "~DMINSCITY";

extern const formkit::DotMatrixForm kCapDotMatrix;
extern const formkit::DotMatrixForm kPatrDotMatrix;
extern const formkit::DotMatrixForm kLtcDotMatrix;

} // namespace forms::cap_patr_ltc
