// The Totals computation of the form windows: the sums of a form's amount
// boxes over the returns of its return table, the number of returns
// counted, the hash of their TINs and the two amounts of the transmittal
// Form 1096. A pure function of the form's description (which columns are
// summed and which feed the 1096) and of a ReturnSource that hands over
// the returns one by one; it never writes to the returns.
//
// Money is held in ten-thousandths of a dollar (the Currency scale) as
// signed 64-bit integers, so the sums carry no floating-point drift; each
// amount is added as the form prints it (rounded to the cent,
// datamodel::RoundToCents) and every addition is checked
// (platform::Currency::TryAdd).
//
// One thread per call; the source is walked once, first to last.
#pragma once

#include "formkit/description/form_description.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

// The returns of one form, read one after another. Implementations: over
// the form's engine table (table_return_source.h) and over values held in
// memory.
class ReturnSource {
public:
    virtual ~ReturnSource() = default;

    // Binds the amount columns to read, by name, and moves before the first
    // return. Amount(i) then reads `amountFields[i]`; the names stay valid
    // until the walk ends. Raises the source's error for an unknown column.
    virtual void Begin(std::span<const std::string_view> amountFields) = 0;
    // Moves to the next return; false when there is none (the end).
    virtual bool Next() = 0;

    // Of the current return: its Void and Summary ("1096") indicators, its
    // TIN as stored, and amount column i of Begin in ten-thousandths (the
    // value times 10,000 to the nearest whole number; a null column is 0).
    virtual bool IsVoid() const = 0;
    virtual bool IsSummary() const = 0;
    virtual std::string Tin() const = 0;
    virtual int64_t Amount(std::size_t index) const = 0;
};

// The sum of one summed box.
struct BoxSum {
    std::string_view field;
    int64_t tenThousandths = 0;
};

struct FormTotals {
    // The returns counted: not Void, and in a run for the 1096 also marked
    // Summary.
    int32_t formCount = 0;
    // One entry per column of FormTotalsChoices::summedAmounts, in its order,
    // then one per column of summedCounts (a count in ten-thousandths too:
    // the source reads a whole number as that many units).
    std::vector<BoxSum> sums;
    // The sum of the counted returns' TINs read as decimal integers.
    int64_t tinHash = 0;
    // The 1096 amounts, in ten-thousandths.
    int64_t totalReported = 0;
    int64_t taxWithheld = 0;

    // The sum of `field`; raises std::invalid_argument when `field` is not
    // one of the summed columns (a programmer's mistake).
    int64_t SumOf(std::string_view field) const;
};

// Walks `returns` from the first to the last return and adds up the
// returns counted: each summed column, the TIN hash, the form count, and
// the 1096 amounts (the sums of `reported1096` and of `withheld1096`).
// `forSummary`: count only the returns marked Summary (the run behind the
// 1096). `onReturn`, when given, is called once per return walked, counted
// or not (the progress meter). Errors of the source propagate unchanged; a
// sum beyond the range of an amount raises platform::ECurrencyOverflow
// naming the column and the TIN of the return that carried it past.
FormTotals ComputeTotals(const FormDescription& description, ReturnSource& returns, bool forSummary,
                         const std::function<void()>& onReturn = {});

// What a TIN adds to the hash: the TIN read as a decimal integer (leading
// zeros drop out; blanks around it are ignored); 0 for a blank TIN or one
// that is not a whole number.
int64_t TinHashValue(std::string_view tin);

// "Total forms tallied = %d" and "Hash of TIN: %s" with their values, and
// the whole message the Totals command shows: those two lines and "Review
// totals in each box before clicking OK.", each but the last followed by
// two carriage returns.
std::string FormsTalliedText(int32_t formCount);
std::string TinHashText(int64_t tinHash);
std::string TotalsMessageText(const FormTotals& totals);

} // namespace formkit
