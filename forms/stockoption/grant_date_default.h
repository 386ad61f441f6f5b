// The grant date a new 3921 or 3922 return starts with: January 1 of the
// client's tax year in a window whose table was empty when it opened, else
// the grant date of the table's last return; from then on the grant date
// of the last return the user posted (no date when that had none). The
// date lives with the window (a child object of it), so two windows keep
// their own.
//
// The user-interface thread.
#pragma once

#include "platform/datetime/date_time.h"

#include <optional>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {
class TTaxChild;
} // namespace formkit

namespace forms::stockoption {

// The grant date of a new return for a table whose last return carries
// `lastGranted` (nullopt: the table is empty) in the tax year `taxYear`:
// that return's grant date (0 for none), else January 1 of `taxYear`.
platform::TDateTime OpeningGrantDate(std::optional<platform::TDateTime> lastGranted, int taxYear);

// The window opened: keeps OpeningGrantDate of its table and its client's
// tax year.
void StartGrantDate(formkit::TTaxChild& window);
// The return `record` of `window` was posted: its grant date is kept.
void KeepGrantDate(formkit::TTaxChild& window, platform::TDateTime granted);
// The grant date kept for `window` (0: no date).
platform::TDateTime DefaultGrantDate(formkit::TTaxChild& window);

} // namespace forms::stockoption
