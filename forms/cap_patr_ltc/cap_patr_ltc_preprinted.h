// The preprinted copy A of the 1099-PATR (preprinted_layout.h): three forms
// a sheet, where each value of a return lands. The box 12 amount moves two
// columns left while a type follows it; the type is drawn after "/ " (1 to
// 7 characters), "/" (8) or alone (9 and more). The 1099-CAP and 1099-LTC
// copies A are always drawn from their form images and have none. The
// 1099-PATR description points at it.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/preprinted_layout.h"

#include <string>
#include <string_view>

namespace forms::cap_patr_ltc {

// The hook token of the box 12 type with its prefix (patr_hooks.h).
inline constexpr std::string_view kPreprintedBox12TypeToken = "~PP12TYPE";

// The box 12 type as the preprinted copy draws it: `type` trimmed after its
// prefix; empty for no type.
std::string PreprintedBox12Type(std::string_view type);

extern const formkit::PreprintedForm kPatrPreprinted;

} // namespace forms::cap_patr_ltc
