// A housing co-operative's shares of its building's yearly amounts: the
// tenant-shareholder's part of each total by shares owned, days occupied
// and percentage of maintenance paid, worked out exactly and rounded once.
//
// Binary floating point cannot meet a true half cent, so the shares and the
// percentage are read back as the decimals they were entered as, the
// amount as its stored ten-thousandths, and the quotient is formed as an
// exact fraction that is rounded to the cent, halves to the even cent.
//
// Pure functions; any thread.
#pragma once

#include <cstdint>

namespace forms::mortgage {

// A decimal number held exactly: units / 10^scale.
struct ExactDecimal {
    int64_t units = 0;
    int scale = 0;
};

// The decimal `value` reads as in its shortest round-trip text, cut to 15
// significant digits (as the general number format shows it). Raises
// platform::EConvertError for a value that is not finite or lies out of
// the range shares and percentages take (beyond 10^15 or below 10^-9).
ExactDecimal DecimalOf(double value);

// What one return holds of the co-operative: its shares, the days of the
// tax year it occupied (0 for a void return) and the percentage of the
// maintenance its shareholder paid.
struct CoopHolding {
    double shares = 0;
    int32_t daysOccupied = 0;
    double maintenancePercent = 100;
};

// The co-operative's year: its total shares and the days of the tax year.
struct CoopYear {
    double totalShares = 0;
    int32_t daysInYear = 365;
};

// The part of `total` (ten-thousandths) that `holding` bears:
// total x shares / total shares x days occupied / days in the year x
// percentage / 100, rounded to whole cents (halves to the even cent), in
// ten-thousandths. Zero when the co-operative has no shares or the return
// occupied no day. Raises platform::EOverflow when the exact fraction does
// not fit the arithmetic (values far beyond any building's).
int64_t ApportionedAmount(int64_t total, const CoopHolding& holding, const CoopYear& year);

// The days from `from` to `to` (day numbers of the date type) both
// counted: to - from + 1; 0 for a void return.
int32_t DaysOccupied(double from, double to, bool isVoid);

} // namespace forms::mortgage
