// The code sets of the ACA forms and the tests made on them: the offer of
// coverage codes of line 14, the section 4980H safe-harbor codes of line
// 16, the offer codes that carry an employee required contribution and
// those that need a ZIP code and the employee's age, the origin-of-coverage
// codes of the 1095-B and the ones Part II (the plan sponsor) applies to.
// A code is in a set when it equals one of its members: an empty or
// partial code ("1", "A") is in none.
//
// Constant data and pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace forms::aca {

// The 13 rows of the monthly grid: all 12 months, then January to
// December, each named by the prefix of its columns ("JTDC", "JanC").
inline constexpr std::array<std::string_view, 13> kMonthPrefixes = {
    "JTD", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The month names the messages and captions use.
inline constexpr std::array<std::string_view, 13> kMonthNames = {
    "All 12 Months", "January", "February", "March",     "April",   "May",     "June",
    "July",          "August",  "September", "October", "November", "December"};

inline constexpr std::string_view kOfferCodes[] = {"1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H", "1J", "1K",
                                                   "1L", "1M", "1N", "1O", "1P", "1Q", "1R", "1S", "1T", "1U"};
inline constexpr std::string_view kSafeHarborCodes[] = {"2A", "2B", "2C", "2D", "2E", "2F", "2G", "2H"};
// The offer codes that take an employee required contribution (line 15).
inline constexpr std::string_view kContributionCodes[] = {"1B", "1C", "1D", "1E", "1J", "1K", "1L",
                                                          "1M", "1N", "1O", "1P", "1Q", "1T", "1U"};
// The offer codes (individual coverage HRA) that need line 17's ZIP code
// and the employee's age on January 1.
inline constexpr std::string_view kZipCodes[] = {"1L", "1M", "1N", "1O", "1P", "1Q", "1T", "1U"};
// The origin-of-coverage codes of the 1095-B, and those whose return
// carries Part II.
inline constexpr std::string_view kOriginCodes[] = {"A", "B", "C", "D", "E", "F", "G"};
inline constexpr std::string_view kPartTwoOrigins[] = {"A", "B", "D"};

// The highest employee required contribution of a contribution code in
// the capped tax year, in ten-thousandths of a dollar.
inline constexpr std::string_view kCappedTaxYear = "2024";
inline constexpr int64_t kEmployeeCostCap = 3'500'0000;

// Whether `code` equals a member of `set`.
bool IsIn(std::span<const std::string_view> set, std::string_view code) noexcept;

// Whether the 1095-B's Part II applies to the origin code `origin`.
bool PartTwoApplies(std::string_view origin) noexcept;

} // namespace forms::aca
