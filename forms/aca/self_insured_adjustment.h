// Tools > "Adjust Self-Insured Indicators..." of the 1095-C: each
// employee's SelfInsured set exactly when it has at least one covered
// individual, written through cursors of their own so that no posting
// rule runs and no stamp changes.
//
// No Qt; the thread that owns the database session.
#pragma once

#include <string>

namespace formkit {
struct FormCommandContext;
} // namespace formkit

namespace forms::aca {

// Sets SelfInsured of every employee of `returnsTable` (database
// `database`) from whether `detailTable` holds a row with its RGuid;
// answers the employees changed.
int AdjustSelfInsured(const std::string& database, const std::string& returnsTable, const std::string& detailTable);

// The menu command: asks to proceed, adjusts the window's table and shows
// its returns again.
void RunSelfInsuredAdjustment(const formkit::FormCommandContext& context);

} // namespace forms::aca
