// The W-3 totals record: what the W-3 prints, read by column name as a
// return is, so that the W-3's printers place it as data. The count
// ("FormCount", as text), the box totals (amounts in ten-thousandths:
// Wages, Federal, SSWages, SSTax, MDWages, MDTax, SSTips, AllTips,
// DepCare, NQPlans for box 11, DeferredComp for box 12a, StateWages,
// StateTax, LocalWages, LocalTax for boxes 16 to 19) and box 15 ("W3State",
// "W3StateId"); any other column reads the filer's (the client's) row.
//
// User-interface thread only (the tables').
#pragma once

#include "formkit/description/form_hooks.h"
#include "forms/w2/w3_transmittal.h"

#include <memory>

namespace forms::w2 {

// The record of `transmittal` over the filer's row `client`, which must
// outlive it.
std::unique_ptr<formkit::RecordView> W3TotalsRecord(const W3Transmittal& transmittal,
                                                    const platform::TDataSet& client);

} // namespace forms::w2
