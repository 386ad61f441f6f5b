// The W-3c totals record: what the W-3c prints, read by column name as a
// return is, so that its image tokens (w2c_image_tokens.h) are data. The
// count ("FormCount"), the form corrected ("YearCorrected", as the W-2c's
// "~C"), each sum of W3cTotals as a previously reported / correct pair
// ("PWages" / "CWages", ... "PDeferred", the state lines' sums of both
// lines "PStateWages", "PStateTax", "PLocalWages", "PLocalTax"), box 5's
// partners ("PMDWagesPartner": the other side's box 5 and every box 3 and
// 7 total, so that box 5 prints while any of them is not 0), the options
// of the W-3c options dialog (W3cPrintOptions: "StateLabel",
// "IncorrectEIN", "IncorrectEstablishment", "Decreases", "Adjustment",
// "NoAdjustment", "DateFiled", "PSickPayTax", "CSickPayTax"); any other
// column reads the filer's (the client's) row.
//
// User-interface thread only (the tables').
#pragma once

#include "formkit/description/form_hooks.h"
#include "forms/w2/w3c_totals.h"

#include <cstdint>
#include <memory>
#include <string>

namespace forms::w2 {

// What the W-3c options dialog gives the W-3c, as the dialog shows it.
struct W3cPrintOptions {
    // The state label ("ST/STATE ID", empty without a reporting state).
    std::string StateLabel;
    std::string IncorrectEin;
    std::string IncorrectEstablishment;
    std::string Decreases1;
    std::string Decreases2;
    bool Adjustment = false;
    // The date the adjusted return was filed, "MM/DD/YYYY"; empty: none.
    std::string DateFiled;
    // Ten-thousandths of a dollar.
    int64_t PreviousSickPayTax = 0;
    int64_t CorrectedSickPayTax = 0;
};

// The explanation of decreases as printed: both lines trimmed, joined by a
// blank, trimmed.
std::string W3cDecreasesText(const W3cPrintOptions& options);

// The record of `totals` with `options` and the form corrected
// `yearCorrected` over the filer's row `client` (a view of the client
// table's row, which must outlive the record).
std::unique_ptr<formkit::RecordView> W3cTotalsRecord(const W3cTotals& totals, const W3cPrintOptions& options,
                                                     std::string yearCorrected,
                                                     std::unique_ptr<const formkit::RecordView> client);

} // namespace forms::w2
