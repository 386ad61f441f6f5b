// The monthly offer-and-coverage grid of a 1095-C employee (lines 14 to 17
// for all 12 months and for each month) as values: read from a return,
// normalised as stored, checked by the post's rules in their order, and
// turned into the 13 rows the AIR file and the printed form carry
// (LoadOfferAndCoverage), whose employee cost follows the 12-month
// distribution rules.
//
// Pure functions over values and a read-only view of a return; any thread.
#pragma once

#include "platform/base/exception.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formkit {
class RecordView;
} // namespace formkit

namespace forms::aca {

// One row of the grid: line 14's offer code, line 15's employee required
// contribution in ten-thousandths, line 16's safe-harbor code and line
// 17's ZIP code, each text trimmed.
struct OfferRow {
    std::string Code = {};
    int64_t Cost = 0;
    std::string SafeHarbor = {};
    std::string Zip = {};
    bool operator==(const OfferRow&) const = default;
};
// Row 0 all 12 months, rows 1 to 12 January to December.
using OfferGrid = std::array<OfferRow, 13>;

// The column of `row` for `letter` ('C', 'P', 'H', 'Z'): "JTDC", "JanP" ...
std::string GridColumn(std::size_t row, char letter);

// The grid of the return `record`.
OfferGrid ReadOfferGrid(const formkit::RecordView& record);

// A ZIP code of the grid as stored: trimmed; a non-empty one zero-padded on
// the left to five digits, of a longer one the rightmost five.
std::string StoredZip(std::string_view zip);
// The plan start month as stored: trimmed, and unless it is then two
// characters long, zero-padded on the left to two ("" -> "00", "1" ->
// "01").
std::string StoredPlanStart(std::string_view planStart);

// The first rule of the post that `grid` breaks (its ZIP codes as stored),
// for an employee whose trimmed age is `age`, of a client of tax year
// `taxYear`: the message as shown (before the error box's final period)
// and the column whose control takes the focus.
struct GridFailure {
    std::string Text = {};
    std::string FocusField = {};
    bool operator==(const GridFailure&) const = default;
};
std::optional<GridFailure> FirstGridFailure(const OfferGrid& grid, std::string_view age, std::string_view taxYear);

// One row as the AIR file and the printed form carry it: the offer code,
// the employee cost's text after the distribution rules, the safe-harbor
// code and the ZIP code.
struct OfferAndCoverage {
    std::string OfferCode = {};
    std::string EmployeeCost = {};
    std::string SafeHarborCode = {};
    std::string ZipCode = {};
    bool operator==(const OfferAndCoverage&) const = default;
};
using OfferAndCoverageRows = std::array<OfferAndCoverage, 13>;

// A grid whose employee cost is given both for all 12 months and for
// single months; the message names the employee.
class EOfferConflict : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The text of an employee cost: empty for zero, else the amount with two
// decimals, no thousands separator and no leading zeros (1234.5 ->
// "1234.50"), a negative one in parentheses.
std::string EmployeeCostText(int64_t cost);

// The 13 rows of `grid` for the employee named `employeeName`: codes and
// ZIP codes as entered; the employee cost of row 0 as entered (or "0.00"
// for a contribution code without any cost); a month's cost its own when
// any month has one, else none when the 12-month cost stands for every
// month, else "0.00" for a contribution code (the 12-month code's when
// there is one). Raises EOfferConflict when both a 12-month and a monthly
// cost are given.
OfferAndCoverageRows LoadOfferAndCoverage(const OfferGrid& grid, std::string_view employeeName);
// The same rows without the check: `conflict` tells whether both a
// 12-month and a monthly cost are given.
OfferAndCoverageRows DistributeOfferAndCoverage(OfferGrid grid, bool& conflict);
// The same distribution on rows whose codes and ZIP codes are already in
// place: fills each row's EmployeeCost from `costs` (row 0 all 12 months,
// rows 1 to 12 the months, in ten-thousandths).
void DistributeEmployeeCosts(OfferAndCoverageRows& rows, const std::array<int64_t, 13>& costs, bool& conflict);
// The message of that conflict for the employee named `employeeName`.
std::string OfferConflictText(std::string_view employeeName);

} // namespace forms::aca
