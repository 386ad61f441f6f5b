// The monthly offer grid's reading, rules and distribution (see
// offer_grid.h).
#include "forms/aca/offer_grid.h"

#include "formkit/description/form_hooks.h"
#include "forms/aca/aca_codes.h"
#include "platform/text/trim.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace forms::aca {
namespace {

// The thirteen rows of the grid, row 0 for all 12 months and rows 1 to 12 for January to December,
// are read from a record, checked, and spread into the rows that are printed or filed.
// ReadOfferGrid gives the trimmed values that both paths start from. On a post FirstGridFailure
// turns the first broken rule into a message and a field to focus. For output,
// LoadOfferAndCoverage distributes the costs and throws if a 12-month and a monthly cost stand
// together.
constexpr std::string_view kConflict = "\r\n12 month distribution conflict";

std::string GridTrimmed(std::string_view text) { return platform::TrimStr(std::string(text)); }

// "$3,500.00": the amount in the program's fixed United States currency
// format.
std::string GridDollarText(int64_t amount) {
    // Amounts carry four decimal places, so adding 50 before dividing by 100 rounds to the nearest
    // cent: 35000000 gives 350000 cents.
    const int64_t cents = (std::llabs(amount) + 50) / 100;
    std::string whole = std::to_string(cents / 100);
    // Commas go in from the right, so the places still to come do not shift: "3500" gets one at 4
    // - 3 = 1 and becomes "3,500".
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
    const int64_t fraction = cents % 100;
    std::string text = "$" + whole + "." + (fraction < 10 ? "0" : "") + std::to_string(fraction);
    return amount < 0 ? "(" + text + ")" : text;
}

std::string GridZeroCostText(std::string_view code) { return IsIn(kContributionCodes, code) ? "0.00" : std::string(); }

// The cost text of one row after the distribution rules; `rowCost` is
// the row's own text, handed over.
std::string GridMonthlyEmployeeCost(std::size_t row, bool anyMonthlyCost, std::string_view annualCode,
                                    std::string_view annualCost, std::string_view rowCode, std::string rowCost) {
    // Row 0 shows the 12-month cost. With a 12-month code and no cost at all it stays blank, and
    // the months show the zero instead.
    if (row == 0) {
        if (!annualCode.empty() && annualCost.empty() && !anyMonthlyCost) return {};
        if (annualCost.empty() && !anyMonthlyCost) return GridZeroCostText(annualCode);
        return std::string(annualCost);
    }
    // The 12-month cost stands for the whole year, so the months are left blank.
    if (!anyMonthlyCost && !annualCost.empty()) return {};
    // A 12-month code applies to each month; otherwise the month's own code decides whether a
    // missing cost is written as "0.00".
    const std::string_view code = annualCode.empty() ? rowCode : annualCode;
    std::string result = anyMonthlyCost ? std::move(rowCost) : std::string(annualCost);
    return result.empty() ? GridZeroCostText(code) : result;
}

} // namespace

// For example "Jan" and 'C' give "JanC". A row beyond the prefixes throws, because at() checks the
// range.
std::string GridColumn(std::size_t row, char letter) { return std::string(kMonthPrefixes.at(row)) + letter; }

OfferGrid ReadOfferGrid(const formkit::RecordView& record) {
    OfferGrid grid;
    for (std::size_t row = 0; row < grid.size(); ++row) {
        grid[row].Code = GridTrimmed(record.Text(GridColumn(row, 'C')));
        grid[row].Cost = record.Amount(GridColumn(row, 'P'));
        grid[row].SafeHarbor = GridTrimmed(record.Text(GridColumn(row, 'H')));
        grid[row].Zip = GridTrimmed(record.Text(GridColumn(row, 'Z')));
    }
    return grid;
}

std::string StoredZip(std::string_view zip) {
    std::string text = GridTrimmed(zip);
    if (text.empty()) return text;
    if (text.size() > 5) return text.substr(text.size() - 5);
    return std::string(5 - text.size(), '0') + text;
}

// The result has two characters whatever comes in; unlike a ZIP, a blank is filled too and becomes
// "00".
std::string StoredPlanStart(std::string_view planStart) {
    std::string text = GridTrimmed(planStart);
    if (text.size() == 2) return text;
    if (text.size() > 2) return text.substr(text.size() - 2);
    return std::string(2 - text.size(), '0') + text;
}

std::optional<GridFailure> FirstGridFailure(const OfferGrid& grid, std::string_view age, std::string_view taxYear) {
    // Gives the first month that meets the test. Row 0 is not searched, so 0 can mean that none
    // does.
    const auto anyMonth = [&grid](auto&& has) {
        for (std::size_t row = 1; row < grid.size(); ++row)
            if (has(grid[row])) return row;
        return std::size_t{0};
    };
    // Line 14: a 12-month code excludes the monthly ones; without it every
    // month needs one.
    if (!grid[0].Code.empty()) {
        if (anyMonth([](const OfferRow& row) { return !row.Code.empty(); }) != 0)
            return GridFailure{"Offer of Coverage Code:" + std::string(kConflict), GridColumn(0, 'C')};
    } else if (const std::size_t empty = anyMonth([](const OfferRow& row) { return row.Code.empty(); }); empty != 0) {
        return GridFailure{"An Offer of Coverage Code is required", GridColumn(empty, 'C')};
    }
    // Line 15.
    if (grid[0].Cost != 0)
        if (const std::size_t month = anyMonth([](const OfferRow& row) { return row.Cost != 0; }); month != 0)
            return GridFailure{"Employee Cost:" + std::string(kConflict), GridColumn(month, 'P')};
    // Line 16.
    if (!grid[0].SafeHarbor.empty() && anyMonth([](const OfferRow& row) { return !row.SafeHarbor.empty(); }) != 0)
        return GridFailure{"Safe Harbor Code:" + std::string(kConflict), GridColumn(0, 'H')};
    // Line 17.
    if (!grid[0].Zip.empty() && anyMonth([](const OfferRow& row) { return !row.Zip.empty(); }) != 0)
        return GridFailure{"Zip Code:" + std::string(kConflict), GridColumn(0, 'Z')};
    // Row 0 is included here, and the ZIP must stand in the same row as the code that needs it.
    for (std::size_t row = 0; row < grid.size(); ++row)
        if (IsIn(kZipCodes, grid[row].Code) && grid[row].Zip.empty())
            return GridFailure{"A Zip Code is required for Offer of Coverage Code \"" + grid[row].Code + "\"",
                               GridColumn(row, 'Z')};
    if (GridTrimmed(age).empty())
        for (const OfferRow& row : grid)
            if (IsIn(kZipCodes, row.Code))
                return GridFailure{"Employee Age Jan 1 is required for Offer of Coverage Code \"" + row.Code + "\"",
                                   "Age"};
    // The cap holds for one tax year only, and a cost equal to it passes. Both sides are compared
    // in the stored units, before any rounding.
    if (taxYear == kCappedTaxYear)
        for (std::size_t row = 0; row < grid.size(); ++row)
            if (IsIn(kContributionCodes, grid[row].Code) && grid[row].Cost > kEmployeeCostCap)
                return GridFailure{"Employee cost exceeds the maximum allowed for " + std::string(kCappedTaxYear) +
                                       " (" + GridDollarText(kEmployeeCostCap) + ")",
                                   GridColumn(row, 'P')};
    return std::nullopt;
}

// Zero gives empty text, which the distribution reads as no cost. 1234567 rounds to 12346 cents
// and gives "123.46"; a negative cost is put in parentheses.
std::string EmployeeCostText(int64_t cost) {
    if (cost == 0) return {};
    // Written digit by digit: a run over many employees formats twelve of
    // these for each.
    const uint64_t magnitude = cost < 0 ? 0 - static_cast<uint64_t>(cost) : static_cast<uint64_t>(cost);
    const uint64_t cents = (magnitude + 50) / 100;
    char text[32];
    char* at = text;
    if (cost < 0) *at++ = '(';
    at = std::to_chars(at, text + sizeof text, cents / 100).ptr;
    *at++ = '.';
    *at++ = static_cast<char>('0' + cents % 100 / 10);
    *at++ = static_cast<char>('0' + cents % 10);
    if (cost < 0) *at++ = ')';
    return std::string(text, at);
}

// The offer codes must already be in the rows, because they decide where "0.00" is written.
// annualCode views the text of row 0, which stays valid since the loop changes only EmployeeCost.
void DistributeEmployeeCosts(OfferAndCoverageRows& rows, const std::array<int64_t, 13>& costs, bool& conflict) {
    bool anyMonthlyCost = false;
    for (std::size_t row = 1; row < costs.size(); ++row) anyMonthlyCost = anyMonthlyCost || costs[row] != 0;
    const std::string_view annualCode = rows[0].OfferCode;
    const std::string annualCost = EmployeeCostText(costs[0]);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // A month's own cost counts only when some month has one: only
        // then is its text made.
        std::string own = row != 0 && anyMonthlyCost ? EmployeeCostText(costs[row]) : std::string();
        rows[row].EmployeeCost =
            GridMonthlyEmployeeCost(row, anyMonthlyCost, annualCode, annualCost, rows[row].OfferCode, std::move(own));
    }
    conflict = anyMonthlyCost && !annualCost.empty();
}

// The grid is taken by value so that its texts can be moved out. The costs are set aside as
// numbers until all codes are in place.
OfferAndCoverageRows DistributeOfferAndCoverage(OfferGrid grid, bool& conflict) {
    OfferAndCoverageRows rows;
    std::array<int64_t, 13> costs{};
    for (std::size_t row = 0; row < grid.size(); ++row) {
        rows[row].OfferCode = std::move(grid[row].Code);
        rows[row].SafeHarborCode = std::move(grid[row].SafeHarbor);
        rows[row].ZipCode = std::move(grid[row].Zip);
        costs[row] = grid[row].Cost;
    }
    DistributeEmployeeCosts(rows, costs, conflict);
    return rows;
}

std::string OfferConflictText(std::string_view employeeName) {
    return std::string(employeeName) + "\r\n\r\nEmployee Cost:" + std::string(kConflict);
}

OfferAndCoverageRows LoadOfferAndCoverage(const OfferGrid& grid, std::string_view employeeName) {
    bool conflict = false;
    OfferAndCoverageRows rows = DistributeOfferAndCoverage(grid, conflict);
    // FirstGridFailure refuses the same pair on a post; here there is no field to focus, so the
    // run is stopped with the employee's name.
    if (conflict) throw EOfferConflict(OfferConflictText(employeeName));
    return rows;
}

} // namespace forms::aca
