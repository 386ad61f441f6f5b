// The Totals command of the 1095-B and 1095-C windows: beside the returns
// that are not void and the hash of their SSNs, the covered individuals of
// those returns and the hash of theirs, in the forms' own message and on
// the record line above the window's screen print.
//
// Plain functions; AcaTotalsMessage reads the year database's tables.
#pragma once

#include "formkit/description/form_hooks.h"

#include <cstdint>
#include <optional>
#include <string>

namespace formkit {
struct FormTotals;
} // namespace formkit

namespace forms::aca {

// The covered individuals of the returns that are not void: their number
// and the sum of their TINs (an empty TIN adds 0 but is counted).
struct AcaCoveredTotals {
    int32_t count = 0;
    int64_t tinHash = 0;
};

// The message and the record line for the counts and hashes given; the
// 1095-B's (`responsible`) name the responsible individuals, the 1095-C's
// the employees.
formkit::TotalsTexts AcaTotalsTexts(bool responsible, int32_t returns, int64_t returnHash,
                                    const AcaCoveredTotals& covered);

// Walks the return table of `context` (by its name, on cursors of its own)
// and the detail rows of each return that is not void.
AcaCoveredTotals CountCoveredIndividuals(const formkit::FormCommandContext& context);

// The Totals hook of both windows.
std::optional<formkit::TotalsTexts> AcaTotalsMessage(const formkit::FormCommandContext& context,
                                                     const formkit::FormTotals& totals, bool responsible);

} // namespace forms::aca
