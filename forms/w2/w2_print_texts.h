// What the W-2's raw printers (PCL and dot-matrix) share: the amount
// pictures with their leading zeros blanked, the name columns, the
// notice's flags and text.
//
// Constant data; any thread.
#pragma once

#include <string_view>

namespace forms::w2::print_texts {

inline constexpr std::string_view kF11 = "00000000000.00;(0000000000.00)";
inline constexpr std::string_view kF10 = "0000000000.00;(000000000.00)";
inline constexpr std::string_view kF9 = "000000000.00;(00000000.00)";
inline constexpr std::string_view kF8 = "00000000.00;(0000000.00)";
inline constexpr std::string_view kF7 = "0000000.00;(000000.00)";

inline constexpr std::string_view kFirstAndMiddle[] = {"FirstName", "MiddleInitial"};
inline constexpr std::string_view kFullName[] = {"FirstName", "MiddleInitial", "LastName", "Suffix"};
// The corrected and reissued flags of the notice line, and the corrected
// return's notice.
inline constexpr std::string_view kNoticeFlags[] = {"Corrected", "Reissue"};
inline constexpr std::string_view kCorrected = "- CORRECTED -";

} // namespace forms::w2::print_texts
