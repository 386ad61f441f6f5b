// The number of shares transferred of Forms 3921 and 3922 as the printed
// forms, the dot-matrix forms, the control reports and the aggregate
// statements show it: a whole number in a picture without decimals, a
// fractional one in a picture with three.
//
// Pure functions; any thread.
#pragma once

#include "formkit/description/form_amounts.h"

#include <string>
#include <string_view>

namespace forms::stockoption {

// The two pictures of one place: the whole-number one and the fractional.
struct SharePictures {
    std::string_view whole;
    std::string_view fraction;
};

// The form images' placeholders.
inline constexpr SharePictures kImageShares{"000000000", "000000000.000;(00000000.000)"};
// The preprinted copy A.
inline constexpr SharePictures kPreprintedShares{"00000000", "00000000.000;(0000000.000)"};
// The dot-matrix forms.
inline constexpr SharePictures kDotMatrixShares{"0000000", "0000000.000;(000000.000)"};
// The aggregate statements' detail lines and total.
inline constexpr SharePictures kStatementShares{"###,###,###", "###,###,###.000"};
inline constexpr SharePictures kStatementShareTotal{"###,###,###,###", "###,###,###,###.000"};
// The control reports' lines and their total (always three decimals).
inline constexpr std::string_view kReportShares = "###,###,###.000";
inline constexpr std::string_view kReportShareTotal = "###,###,###,###.000";

// Whether `shares` has no fractional part.
bool IsWholeShareCount(double shares);

// `shares` written with the picture `pictures` picks for it.
std::string ShareCountPicture(const SharePictures& pictures, double shares);

// `shares` as a printed form shows it: the picture `pictures` picks, then
// the zero rules and leading zeros of the print paths (FormatAmount).
std::string ShareCountText(const formkit::AmountZeroRules& rules, const SharePictures& pictures, double shares);

} // namespace forms::stockoption
