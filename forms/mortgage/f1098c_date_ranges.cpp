// The 1098-C control report's date ranges (see f1098c_date_ranges.h).
#include "forms/mortgage/f1098c_date_ranges.h"

namespace forms::mortgage {
namespace {

// The ranges in this order: the periods are read back by their place.
constexpr std::size_t kContributionRange = 0;
constexpr std::size_t kSaleRange = 1;
constexpr formkit::ReportFilterRange kT98CRanges[] = {
    {" Date of &Contribution ", "Box1", "Date of Contribution: Invalid Range"},
    {" Date of &Sale ", "Box4b", "Date of Sale: Invalid Range"},
};

} // namespace

const formkit::ReportFilterForm k1098CDateRanges{
    .caption = "1098-C Date Range Options",
    .ranges = kT98CRanges,
    .help = 3070,
    .noActivity = k1098CNoRecordsInRange,
    .noActivityAlone = true,
};

T98CPeriods T98CPeriodsOf(const formkit::ReportFilter* filter) {
    T98CPeriods periods;
    if (filter == nullptr) return periods;
    if (filter->RangePeriods.size() > kContributionRange)
        periods.contribution = filter->RangePeriods[kContributionRange];
    if (filter->RangePeriods.size() > kSaleRange) periods.sale = filter->RangePeriods[kSaleRange];
    return periods;
}

} // namespace forms::mortgage
