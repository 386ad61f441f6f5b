// The Totals computation: one walk over the returns, adding the columns the
// form's description names into 64-bit accumulators of ten-thousandths,
// each addition checked.
#include "formkit/description/form_totals.h"

#include "datamodel/money_cents.h"
#include "platform/base/currency.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

namespace {

// The columns read from each return: the summed ones first, then those of
// the 1096 amounts that are not summed, each once.
std::vector<std::string_view> TotalsColumns(const FormDescription& description) {
    std::vector<std::string_view> columns;
    // Each name is kept once, so a column that is both summed and reported on the 1096 is read
    // once per return and has one accumulator. An empty name stands for no column and is left out.
    auto add = [&columns](std::string_view field) {
        if (!field.empty() && std::find(columns.begin(), columns.end(), field) == columns.end())
            columns.push_back(field);
    };
    for (std::string_view field : description.totals.summedAmounts) add(field);
    for (std::string_view field : description.totals.summedCounts) add(field);
    for (std::string_view field : description.totals.reported1096) add(field);
    add(description.totals.withheld1096);
    return columns;
}

// `sum` + `amount` into `sum`; raises platform::ECurrencyOverflow naming the
// column and `where` when the result is beyond the range of an amount.
void AddToTotal(int64_t& sum, int64_t amount, std::string_view field, const std::string& where) {
    platform::Currency total;
    if (!platform::Currency::TryAdd(platform::Currency::FromScaled(sum), platform::Currency::FromScaled(amount), total))
        throw platform::ECurrencyOverflow("The total of " + std::string(field) + " goes beyond the range of an amount " +
                                          where + "; no totals are given");
    // Written only once the check has passed, so a failed addition leaves `sum` as it was.
    sum = total.Scaled();
}

// The position of `field` in `columns`, which is also its place in the accumulators. `field` must
// be a name that TotalsColumns put in: for any other name the answer is columns.size(), one past
// the last accumulator.
std::size_t TotalsColumnIndex(std::span<const std::string_view> columns, std::string_view field) {
    return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), field) - columns.begin());
}

} // namespace

int64_t FormTotals::SumOf(std::string_view field) const {
    // Only the summed amounts and counts have an entry here; a column read just for the 1096 is
    // not found and raises.
    for (const BoxSum& sum : sums)
        if (sum.field == field) return sum.tenThousandths;
    throw std::invalid_argument("not a summed column: " + std::string(field));
}

FormTotals ComputeTotals(const FormDescription& description, ReturnSource& returns, bool forSummary,
                         const std::function<void()>& onReturn) {
    const std::vector<std::string_view> columns = TotalsColumns(description);
    std::vector<int64_t> accumulators(columns.size(), 0);
    // Amounts are added as the forms print them, to the cent, so that a
    // total (and the 1096's) is the sum of the returns as written; the
    // whole-number counts as they are.
    std::vector<bool> asPrinted(columns.size(), true);
    // The list of counts alone decides: a column named there is added unrounded even if another
    // list names it too.
    for (std::size_t i = 0; i < columns.size(); ++i)
        asPrinted[i] = std::find(description.totals.summedCounts.begin(), description.totals.summedCounts.end(),
                                 columns[i]) == description.totals.summedCounts.end();
    FormTotals totals;

    // The order of `columns` ties the walk together: Amount(i), accumulators[i] and asPrinted[i]
    // all mean columns[i]. The vector must stay unchanged until the walk ends, as the source may
    // go on using the names.
    returns.Begin(columns);
    while (returns.Next()) {
        if (onReturn) onReturn();
        // A return skipped here adds nothing to the hash, the sums or the form count, so the three
        // cover the same returns.
        if (returns.IsVoid() || (forSummary && !returns.IsSummary())) continue;
        totals.tinHash += TinHashValue(returns.Tin());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int64_t amount = returns.Amount(i);
            // An amount of 12.346 arrives as 123460 and is added as 123500, that is 12.35; a count
            // of 3 arrives as 30000 and is added as it is.
            AddToTotal(accumulators[i],
                       asPrinted[i] ? datamodel::RoundToCents(platform::Currency::FromScaled(amount)).Scaled() : amount,
                       columns[i], "at the return of TIN " + std::string(platform::TrimView(returns.Tin(), " ")));
        }
        ++totals.formCount;
    }

    // BoxSum::field is a view and not a copy, so the text behind the description's column names
    // must outlive the totals returned.
    totals.sums.reserve(description.totals.summedAmounts.size() + description.totals.summedCounts.size());
    for (std::string_view field : description.totals.summedAmounts)
        totals.sums.push_back({field, accumulators[TotalsColumnIndex(columns, field)]});
    for (std::string_view field : description.totals.summedCounts)
        totals.sums.push_back({field, accumulators[TotalsColumnIndex(columns, field)]});
    // The accumulators are already sums of rounded amounts, so nothing is rounded again. The
    // addition is checked once more because columns that each stay within the range can go beyond
    // it together.
    for (std::string_view field : description.totals.reported1096)
        AddToTotal(totals.totalReported, accumulators[TotalsColumnIndex(columns, field)], "the amounts reported",
                   "with " + std::string(field));
    // Without a column for the tax withheld, taxWithheld keeps its 0.
    if (!description.totals.withheld1096.empty())
        totals.taxWithheld = accumulators[TotalsColumnIndex(columns, description.totals.withheld1096)];
    return totals;
}

int64_t TinHashValue(std::string_view tin) {
    tin = platform::TrimView(tin, " ");
    bool negative = false;
    if (!tin.empty() && (tin.front() == '-' || tin.front() == '+')) {
        negative = tin.front() == '-';
        tin.remove_prefix(1);
    }
    // Reached by a blank TIN and by a lone sign.
    if (tin.empty()) return 0;
    int64_t value = 0;
    for (char c : tin) {
        // A single character that is no digit makes the whole TIN count as 0; the digits before it
        // are not kept. "12-3456789" gives 0, not 12.
        if (c < '0' || c > '9') return 0;
        const int digit = c - '0';
        // Tested before multiplying, since a signed overflow would be undefined. With
        // 922337203685477580 so far, a digit 7 still fits and gives the largest int64_t, while an
        // 8 lowers the limit to 922337203685477579 and the TIN counts as 0.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    // `value` is at most the largest int64_t, so its negation always fits.
    return negative ? -value : value;
}

std::string FormsTalliedText(int32_t formCount) { return "Total forms tallied = " + std::to_string(formCount); }

std::string TinHashText(int64_t tinHash) { return "Hash of TIN: " + std::to_string(tinHash); }

std::string TotalsMessageText(const FormTotals& totals) {
    return FormsTalliedText(totals.formCount) + "\r\r" + TinHashText(totals.tinHash) + "\r\r" +
           "Review totals in each box before clicking OK.";
}

} // namespace formkit
