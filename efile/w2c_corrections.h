// Which boxes of a W-2c are corrections: the one rule the printed W-2c, the
// W-3c totals, the corrections file (EFW2C) and the W-2c window all follow.
//
// A W-2c keeps each box twice, as previously reported ("P" + box) and as
// correct ("C" + box). An amount box is a correction when its correct
// amount holds a value (W2cValues::Filled): one the clerk typed, 0.00
// included, or one an import line or a command wrote. A correct amount left
// empty, as every one is when a W-2c is started from the filed W-2 and
// until the clerk types in it, is no correction: the box is printed in
// neither column, left out of the W-3c totals and blank in both its
// original and correct positions of the corrections file. Returns stored
// before correct amounts could be empty hold 0 in each of them: every box of
// such a return stays a correction, as it was filed then.
//
// Beyond that plain rule:
//  - a box 12 slot (code and amount) is also a correction when its correct
//    code is chosen;
//  - box 5 (Medicare wages and tips) follows boxes 3 and 7: when the
//    correction of either changes the social security wages or tips, box 5
//    is reported even when left alone, its correct amount then being the
//    previously reported one;
//  - box 13 is a correction when one of its three marks differs between
//    the two sides; box 14 when one of its correct lines holds a value
//    that is not its previously reported line, both read trimmed: a text
//    written that differs from it, or a line emptied while its previously
//    reported line remains (a correction to blank: the correct line holds
//    blanks, kW2cBlankedLine, where a line never typed in holds no value;
//    the tables keep no empty text). A correct line typed as previously
//    reported corrects nothing: that is how a clerk takes a line's
//    correction back;
//  - a state line's state, state id and locality belong to the correction
//    when one of the line's four amounts is reported or one of its correct
//    texts is written.
//
// Pure functions over the values; any thread.
#pragma once

#include "efile/efw2c_w2c_inputs.h"
#include "efile/efw2c_writer.h"
#include "platform/base/currency.h"

#include <array>
#include <optional>
#include <string_view>

namespace efile {

// The amount boxes of a W-2c by the name their two columns share after
// the "P" or "C": boxes 1 to 8, 10 and 11, box 12's four slots, then boxes
// 16 to 19 of state lines 1 and 2.
inline constexpr std::array<std::string_view, 22> kW2cAmountBoxes = {
    "Wages",       "Federal",     "SSWages",     "SSTax",       "MDWages",     "MDTax",   "SSTips",   "AllTips",
    "DepCare",     "Nonqual",     "B12Amt1",     "B12Amt2",     "B12Amt3",     "B12Amt4", "State1Wages",
    "State1Tax",   "Local1Wages", "Local1Tax",   "State2Wages", "State2Tax",   "Local2Wages", "Local2Tax",
};

// Whether the amount box `box` (a name of kW2cAmountBoxes) of `w2c` is a
// correction the clerk made: its correct amount holds a value, or (a box
// 12 slot) its correct code is chosen. False for a name that is no amount
// box.
bool W2cBoxCorrected(const W2cValues& w2c, std::string_view box);

// Whether `column` is one of box 14's lines on either side ("PB14Line1"
// ... "CB14Line4").
bool W2cIsBox14Line(std::string_view column);

// What a correct box 14 line emptied by the clerk holds: a blank, which
// reads as an empty line everywhere and tells the correction to blank from
// a line never typed in.
inline constexpr std::string_view kW2cBlankedLine = " ";

// Whether the correction of box 3 or box 7 changes the social security
// wages or tips: the box is a correction and its two amounts differ.
bool W2cSocialSecurityChanged(const W2cValues& w2c);

// The two amounts the W-2c reports for the amount box `box`: both columns
// of a correction; box 5 left alone beside a social security change as
// previously reported on both sides; std::nullopt for a box that is not
// reported.
std::optional<W2cAmount> W2cReportedPair(const W2cValues& w2c, std::string_view box);

// The box 12 amounts of `code` the W-2c reports: over the slots that are
// corrections, the previously reported amount of the last whose previous
// code is `code` and the correct amount of the last whose correct code is
// (0 where none is); std::nullopt when none of them names `code` on either
// side. Codes are compared trimmed.
std::optional<W2cAmount> W2cReportedBox12(const W2cValues& w2c, std::string_view code);

// The amount the W-2c reports in the amount column `column` ("PWages",
// "CB12Amt2", "PState1Tax" ...): its side of W2cReportedPair;
// std::nullopt for a box that is not reported and for a column that is no
// amount box's. What a listing of the W-2c's values shows and adds up.
std::optional<platform::Currency> W2cReportedAmount(const W2cValues& w2c, std::string_view column);

// Whether the column `column` of `w2c` ("PWages", "CB12Code2", "PSTA",
// "CB14Line3", "PState1ID" ...) belongs to a box the W-2c reports, by the
// rules above; false for a column outside the two sides' boxes.
bool W2cColumnReported(const W2cValues& w2c, std::string_view column);

} // namespace efile
