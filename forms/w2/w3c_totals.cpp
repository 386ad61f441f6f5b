// The W-3c totals of the W-2c returns (see w3c_totals.h).
#include "forms/w2/w3c_totals.h"

#include "efile/w2c_corrections.h"
#include "formkit/description/form_totals.h"
#include "forms/w2/w2c_record_values.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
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

std::optional<std::pair<W3cSum, W3cSide>> W3cSumOfColumn(std::string_view column) {
    if (column.size() < 2) return std::nullopt;
    const char* const side = std::find(std::begin(kSidePrefix), std::end(kSidePrefix), column.front());
    if (side == std::end(kSidePrefix)) return std::nullopt;
    const std::string_view name = column.substr(1);
    for (std::size_t i = 0; i < std::size(kSummedColumns); ++i)
        if (!kSummedColumns[i].empty() && kSummedColumns[i] == name)
            return std::pair{static_cast<W3cSum>(i), side == std::begin(kSidePrefix) ? W3cSide::Previous
                                                                                        : W3cSide::Corrected};
    return std::nullopt;
}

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
    // Only the boxes the W-2c reports count, both sides together.
    const W2cRecordValues values(record);
    const auto add = [&totals](W3cSum which, const efile::W2cAmount& pair) {
        const std::size_t at = static_cast<std::size_t>(which) * 2;
        AddChecked(totals.sums[at], pair.Orig.Scaled());
        AddChecked(totals.sums[at + 1], pair.Correct.Scaled());
    };
    for (std::size_t i = 0; i <= static_cast<std::size_t>(W3cSum::B12Amt4); ++i)
        if (const std::optional<efile::W2cAmount> pair = efile::W2cReportedPair(values, kSummedColumns[i]))
            add(static_cast<W3cSum>(i), *pair);
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string number = std::to_string(slot);
        const std::optional<efile::W2cAmount> pair = efile::W2cReportedPair(values, "B12Amt" + number);
        if (!pair) continue;
        // Each side counts under its own code.
        efile::W2cAmount deferred;
        if (IsDeferredCompensationCode(record.Text(Column('P', "B12Code" + number)))) deferred.Orig = pair->Orig;
        if (IsDeferredCompensationCode(record.Text(Column('C', "B12Code" + number)))) deferred.Correct = pair->Correct;
        add(W3cSum::Deferred, deferred);
    }
    for (int line = 1; line <= 2; ++line) {
        const auto first = static_cast<std::size_t>(line == 1 ? W3cSum::State1Wages : W3cSum::State2Wages);
        for (std::size_t i = first; i < first + 4; ++i) {
            const std::optional<efile::W2cAmount> pair = efile::W2cReportedPair(values, kSummedColumns[i]);
            if (!pair) continue;
            // A reporting state keeps the side of each line that names it.
            efile::W2cAmount counted = *pair;
            if (!reportingState.empty()) {
                if (!LineIsState(record, 'P', line, reportingState)) counted.Orig = {};
                if (!LineIsState(record, 'C', line, reportingState)) counted.Correct = {};
            }
            add(static_cast<W3cSum>(i), counted);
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
