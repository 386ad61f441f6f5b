// This program's software vendor code for the SSA wage files: the four
// digits the SSA assigns a maker of wage-reporting software, written into
// the submitter record of both the EFW2 file (RA 20-23) and the EFW2C file
// (RCA 21-24). One constant, so that both files name the same maker.
#pragma once

#include <string_view>

namespace efile {

inline constexpr std::string_view kSsaVendorCode = "4187";

} // namespace efile
