// The W-3c totals of a client's W-2c returns: per box the sum of the
// previously reported and of the corrected amounts of the returns that
// report the box (efile/w2c_corrections.h: a box that is no correction
// counts on neither side), the deferred compensation of box 12 on each
// side, the state and local lines, the
// number of returns counted, the year they correct and the hash of their
// SSNs. A pure function of the returns handed in (RecordView), so that the
// W-2c window's Totals command and the W-3c printing read the same sums.
//
// Money in ten-thousandths of a dollar as signed 64-bit integers; every
// addition is checked.
//
// Pure; any thread.
#pragma once

#include "formkit/description/form_hooks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace forms::w2 {

// The 46 sums, previously reported then corrected per pair, in this order.
enum class W3cSum : uint8_t {
    Wages, Federal, SSWages, SSTax, MDWages, MDTax, SSTips, AllTips, DepCare, Nonqual, // 10 pairs
    B12Amt1, B12Amt2, B12Amt3, B12Amt4, // 4 pairs
    Deferred, // 1 pair: the box 12 amounts of deferred-compensation codes
    State1Wages, State1Tax, Local1Wages, Local1Tax, // the first state line
    State2Wages, State2Tax, Local2Wages, Local2Tax, // the second
    Count
};
inline constexpr std::size_t kW3cSumCount = static_cast<std::size_t>(W3cSum::Count) * 2;

// Which side of a pair.
enum class W3cSide : uint8_t { Previous, Corrected };

struct W3cTotals {
    int32_t formsTallied = 0;
    // The year the counted returns correct; 0 while none is counted.
    int32_t year = 0;
    int64_t ssnHash = 0;
    std::array<int64_t, kW3cSumCount> sums = {};

    int64_t Sum(W3cSum sum, W3cSide side) const {
        return sums[static_cast<std::size_t>(sum) * 2 + static_cast<std::size_t>(side)];
    }
};

// The message of a file whose counted returns correct more than one year.
inline constexpr std::string_view kW3cMixedYears =
    "File contains corrections for multiple reporting years and cannot be accurately totaled";

// The sum that adds up the W-2c column `column` ("PWages", "CB12Amt3",
// "PState2Tax" ...): its box and side; std::nullopt for a column no sum
// adds up (the deferred compensation has no column of its own).
std::optional<std::pair<W3cSum, W3cSide>> W3cSumOfColumn(std::string_view column);

// Whether a box 12 code counts as deferred compensation ("D", "E", "F",
// "G", "H", "S", "Y", "AA", "BB", "EE", blanks around it ignored).
bool IsDeferredCompensationCode(std::string_view code);

// The sums of returns handed in one at a time (Add), as ComputeW3cTotals
// makes them over a span; for a walk over a table's own cursor.
class W3cTally {
public:
    W3cTally(bool forW3c, std::string_view reportingState) : forW3c_(forW3c), reportingState_(reportingState) {}
    // Adds `record` when it counts (see ComputeW3cTotals); raises as it does.
    void Add(const formkit::RecordView& record);
    const W3cTotals& Totals() const noexcept { return totals_; }

private:
    bool forW3c_;
    std::string_view reportingState_;
    W3cTotals totals_;
};

// Adds up `returns`: void returns are skipped; `forW3c` skips the returns
// without their W-3c indicator (Summary); a non-empty `reportingState`
// skips a return none of whose four state lines names it and then adds
// only the state lines that name it (the federal boxes of a counted return
// count whatever the state). A return adds only the boxes it reports, both
// sides together. Box 9 is not totalled. Raises platform::Exception with
// kW3cMixedYears when a counted return's Year differs from the first
// one's, and platform::ECurrencyOverflow when a sum leaves the range.
W3cTotals ComputeW3cTotals(std::span<const formkit::RecordView* const> returns, bool forW3c,
                           std::string_view reportingState);

} // namespace forms::w2
