// Shared by the metadata definition files only: the comparison of object
// names without regard to case, by the fixed Windows-1252 upper-case table
// (never the machine's locale). Pure; safe from any thread.
#pragma once

#include "platform/text/ansi_case.h"

#include <string_view>

namespace zod {

// Whether `a` and `b` are equal once both are upper-cased.
inline bool SameObjectName(std::string_view a, std::string_view b) { return platform::AnsiSameText(a, b); }

} // namespace zod
