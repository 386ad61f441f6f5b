// The lines the 1098 control report prints under "PROPERTY SECURING
// MORTGAGE": the payer's own address when box 7 is checked, else the
// non-empty lines of box 8 (three at most: lines 1 to 3 whenever given,
// lines 4 and 5 only while fewer than three were taken), else the notice
// that none was given.
//
// Pure function; any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace forms::mortgage {

inline constexpr std::string_view kSameAsPayer = "SAME AS THE PAYER / BORROWER";
inline constexpr std::string_view kPropertyMissing = "** HAS NOT BEEN SPECIFIED **";

std::vector<std::string> PropertyLines(bool sameAsPayer, const std::array<std::string, 5>& box8);

} // namespace forms::mortgage
