// Part II of a 1095-B return (the employer that sponsors the coverage):
// derived, never stored, from the sponsor row that the return's SponsorID
// names, and shown, printed and e-filed only for the origin codes A, B
// and D (TextIfSponsorApplies). Also the lines of the window's Part II
// memo.
//
// Pure functions over values and a row of the sponsor table; any thread
// that owns the data set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform

namespace forms::aca {

// The columns of a row of table Sponsor that Part II reads.
struct SponsorRow {
    std::string Id = {};
    std::string Ein = {};
    std::string Name1 = {};
    std::string Street1 = {};
    std::string City = {};
    std::string State = {};
    std::string Zip = {};
    std::string ZipExt = {};
    bool Foreign = false;
    std::string ForeignState = {};
    std::string PostalCode = {};
    std::string CountryCode = {};
};
// The current row of `sponsors` (table Sponsor).
SponsorRow SponsorRowOf(const platform::TDataSet& sponsors);

// Part II's six values.
struct PartTwo {
    std::string Name = {};
    std::string Ein = {};
    std::string Street = {};
    std::string City = {};
    std::string State = {};
    std::string Zip = {};
    bool operator==(const PartTwo&) const = default;
};

// `text` trimmed when the sponsor was found and the origin code applies
// (A, B, D), else empty.
std::string TextIfSponsorApplies(std::string_view text, bool sponsorFound, std::string_view origin);

// Part II of a return of origin `origin` whose sponsor is `sponsor`
// (nullptr: not found): the EIN with its dash ("12-3456789"), or
// "XX-XXX" and its last four digits with `truncateTins`; a foreign
// sponsor's state is its foreign state and its ZIP its country code, a
// blank and its postal code. All empty when Part II does not apply.
PartTwo PartTwoOf(const SponsorRow* sponsor, std::string_view origin, bool truncateTins);

// The Part II memo: an empty line, the name, the street, the city line
// and "EIN: " with the EIN when there is one; the empty first line goes
// when that makes more than four lines.
std::vector<std::string> PartTwoMemoLines(const PartTwo& part);

} // namespace forms::aca
