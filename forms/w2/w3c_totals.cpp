// The W-3c totals of the W-2c returns (see w3c_totals.h).
#include "forms/w2/w3c_totals.h"

#include "formkit/form_totals.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/text/trim.h"

#include <charconv>
#include <string>

namespace forms::w2 {
namespace {

// The column name after "P" or "C" of each W3cSum but Deferred, in order.
constexpr std::string_view kSummedColumns[] = {
    "Wages",       "Federal",     "SSWages",     "SSTax",     "MDWages",     "MDTax",     "SSTips",
    "AllTips",     "DepCare",     "Nonqual",     "B12Amt1",   "B12Amt2",     "B12Amt3",   "B12Amt4",
    "",            "State1Wages", "State1Tax",   "Local1Wages", "Local1Tax", "State2Wages", "State2Tax",
    "Local2Wages", "Local2Tax",
};
static_assert(std::size(kSummedColumns) == static_cast<std::size_t>(W3cSum::Count));

constexpr char kSidePrefix[] = {'P', 'C'};

void AddChecked(int64_t& sum, int64_t amount) {
    if (__builtin_add_overflow(sum, amount, &sum))
        throw platform::ECurrencyOverflow("Currency exceeds maximum allowed in the W-3c totals");
}

std::string Column(char side, std::string_view name) { return side + std::string(name); }

int32_t YearOf(const formkit::RecordView& record) {
    const std::string text = record.Text("Year");
    const std::string_view trimmed = platform::TrimView(text);
    int32_t year = 0;
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), year);
    return year;
}

// Whether the state line `line` (1 or 2) of `side` names `state`.
bool LineIsState(const formkit::RecordView& record, char side, int line, std::string_view state) {
    const std::string text = record.Text(Column(side, line == 1 ? "State1" : "State2"));
    return platform::TrimView(text) == state;
}

} // namespace

bool IsDeferredCompensationCode(std::string_view code) {
    static constexpr std::string_view kCodes[] = {"D", "E", "F", "G", "H", "S", "Y", "AA", "BB", "EE"};
    const std::string_view trimmed = platform::TrimView(code);
    for (std::string_view deferred : kCodes)
        if (trimmed == deferred) return true;
    return false;
}

void W3cTally::Add(const formkit::RecordView& record) {
    const std::string_view reportingState = reportingState_;
    W3cTotals& totals = totals_;
    if (record.Flag("Void")) return;
    if (forW3c_ && !record.Flag("Summary")) return;
    if (!reportingState.empty()) {
        bool named = false;
        for (char side : kSidePrefix)
            for (int line = 1; line <= 2; ++line) named = named || LineIsState(record, side, line, reportingState);
        if (!named) return;
    }
    const int32_t year = YearOf(record);
    if (totals.formsTallied == 0)
        totals.year = year;
    else if (year != totals.year)
        throw platform::Exception(std::string(kW3cMixedYears));

    totals.ssnHash += formkit::TinHashValue(record.Text("SSN"));
    for (std::size_t side = 0; side < 2; ++side) {
        const char prefix = kSidePrefix[side];
        auto sum = [&](W3cSum which) -> int64_t& {
            return totals.sums[static_cast<std::size_t>(which) * 2 + side];
        };
        for (std::size_t i = 0; i <= static_cast<std::size_t>(W3cSum::B12Amt4); ++i)
            AddChecked(sum(static_cast<W3cSum>(i)), record.Amount(Column(prefix, kSummedColumns[i])));
        for (int slot = 1; slot <= 4; ++slot) {
            const std::string number = std::to_string(slot);
            if (IsDeferredCompensationCode(record.Text(Column(prefix, "B12Code" + number))))
                AddChecked(sum(W3cSum::Deferred), record.Amount(Column(prefix, "B12Amt" + number)));
        }
        for (int line = 1; line <= 2; ++line) {
            if (!reportingState.empty() && !LineIsState(record, prefix, line, reportingState)) continue;
            const auto first = static_cast<std::size_t>(line == 1 ? W3cSum::State1Wages : W3cSum::State2Wages);
            for (std::size_t i = first; i < first + 4; ++i)
                AddChecked(sum(static_cast<W3cSum>(i)), record.Amount(Column(prefix, kSummedColumns[i])));
        }
    }
    ++totals.formsTallied;
}

W3cTotals ComputeW3cTotals(std::span<const formkit::RecordView* const> returns, bool forW3c,
                           std::string_view reportingState) {
    W3cTally tally(forW3c, reportingState);
    for (const formkit::RecordView* record : returns) tally.Add(*record);
    return tally.Totals();
}

} // namespace forms::w2
