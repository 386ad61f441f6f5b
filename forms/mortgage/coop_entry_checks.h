// What the post of a 1098 return checks beyond the common entry rules: the
// co-operative's period of occupancy, shares and percentage of maintenance
// paid (only for a co-operative client, in this order), and the number of
// properties kept within 1 to 9,999.
//
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace forms::mortgage {

inline constexpr std::string_view kPeriodRefused = "Period of occupancy is not acceptable";
inline constexpr std::string_view kSharesRefused = "Total shares is not acceptable";
inline constexpr std::string_view kMaintenanceRefused = "Percentage of maintenance paid is not acceptable";

// What the user typed into the co-operative boxes of a return: the period
// as day numbers of the date type (nullopt: no date), the shares and the
// percentage as typed.
struct CoopEntry {
    std::optional<double> from;
    std::optional<double> to;
    std::string shares;
    std::string maintenance;
};

// The tax year's first and last day and the client's total shares.
struct CoopBounds {
    double yearStart = 0;
    double yearEnd = 0;
    double totalShares = 0;
};

// The first co-operative check the entry fails: its message and the column
// whose box takes the focus.
struct CoopRefusal {
    std::string_view message;
    std::string_view field;
};

// A number typed into a co-operative box: the text read as a decimal
// number (blanks around it and thousands separators allowed); a text that
// is no number reads 0.
double CoopNumber(std::string_view typed);

// The first check `entry` fails: the period lies within the tax year with
// From not after To, the shares lie from 0 to the client's total, the
// percentage from 0 to 100. std::nullopt when all pass.
std::optional<CoopRefusal> FirstCoopRefusal(const CoopEntry& entry, const CoopBounds& bounds);

// The number of properties as stored: below 1 becomes 1, above 9,999
// becomes 9,999.
int32_t StoredNumProperties(int32_t typed);

} // namespace forms::mortgage
