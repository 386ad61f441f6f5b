// The values both 1095 AIR runs read from their rows the same way: a
// flag, a date as "YYYY-MM-DD", the client's address (the filer's and
// every issuer's) and a covered individual with its months. No Qt.
#pragma once

#include "efile/air_form_writer.h"

#include <array>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace forms::aca {

inline constexpr std::array<std::string_view, 12> kAirMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The Boolean column `field` of `row`; false when missing or Null.
bool AirFlag(const platform::TDataSet& row, std::string_view field);
// "YYYY-MM-DD", or empty for a zero date.
std::string AirDate(const platform::TDataSet& row, std::string_view field);
// The client's address: its street lines, city, state and ZIP; the foreign
// city from Street3 and the province, postal code and country from the
// MMREF columns.
efile::TMailingAddressGrp AirClientAddress(const platform::TDataSet& client);
// The covered individual of a detail row (or of the master row for the
// 1095-B's responsible individual): name, SSN, birth date and months as
// "1" or "0".
efile::TCoveredIndividual AirCovered(const platform::TDataSet& row);

} // namespace forms::aca
