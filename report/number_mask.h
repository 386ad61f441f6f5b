// Display masks for numbers on reports, in the platform's FormatFloat
// manner: "#,##0", "#,##0.00", "0", "0.00", "###,###,###,###.00".
//
//   0      a digit, or "0" where the number has none
//   #      a digit where the number has one, else nothing
//   .      the decimal point (the first one; later ones are ignored); it
//          prints only when digits follow it
//   ,      anywhere in a section: thousands separated by ","
//   'x' "x" quoted text, copied
//   ;      separates the sections for positive, negative and zero values
//   other  copied as it stands
//
// The digits after the point (all "0" and "#" there) fix the rounding,
// halves away from zero; a "0" before the point fixes the least number of
// integer digits from it to the point. A number with more integer digits
// than placeholders prints them all at the first placeholder. A negative
// number takes the second section when there is one (without a sign of
// its own), else the first after "-"; a number that is zero once rounded
// takes the third section when there is one, else the first, without a
// sign. An empty section stands for the first. Scientific notation is not
// offered ("E" is copied).
//
// Pure functions; safe from any thread.
#pragma once

#include "report/decimal_number.h"

#include <string>
#include <string_view>

namespace report {

// `value` written by `mask`; an empty mask gives DecimalNumber::PlainText.
std::string FormatNumberMask(std::string_view mask, const DecimalNumber& value);

} // namespace report
