// A 1098 return's apportioned shares of the housing co-operative: shares x
// days occupied / days of the year x percentage of maintenance / 100, 0 for
// a void return or one without a period. Totals and the control report add
// them up over the counted returns and show the sum rounded to two
// decimals in the general number format (no thousands separators, no
// trailing zeros).
//
// Pure functions over the current row; any thread.
#pragma once

#include <optional>
#include <string>

namespace platform {
class TDataSet;
}

namespace forms::mortgage {

// The date column `field` of the current return; nullopt when it holds no
// date (null or 0).
std::optional<double> PeriodDate(const platform::TDataSet& record, const char* field);

// The current return's apportioned shares (the year the period starts in
// gives the days of the year).
double ApportionedShares(const platform::TDataSet& row);

// `sum` rounded to two decimals: as Totals stores it, and as the control
// report prints it ("1000", "502.73", "0.5").
double RoundedShareTotal(double sum);
std::string ShareTotalText(double sum);

} // namespace forms::mortgage
