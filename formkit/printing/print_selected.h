// The guard before the forms of the current return alone are printed: a
// voided or already printed return is refused with the error box, any
// other is confirmed with the user, and the answer chooses the return the
// print run is restricted to.
//
// Qt's user-interface thread only (the dialogs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

struct RoleColumns;

// The error box of a return marked `indicator` ("VOID", "Printed").
std::string PrintSelectedRefusal(std::string_view indicator);

// For the current record of `returns`: the VOID column of `roles` set,
// then its printed column set (a role the form lacks is never set), shows
// PrintSelectedRefusal (the message ends with a period) and raises the
// silent platform::EAbort with `selectedCounter` untouched. Otherwise
// asks "You are requesting to print forms for the selected " +
// `recordNoun` + " only." with "Okay to proceed?"; Yes stores the
// record's Counter in `selectedCounter`, No stores 0. Answers
// `selectedCounter` > 0.
bool ConfirmPrintSelected(platform::ui::Dialogs& dialogs, const platform::TDataSet& returns,
                          const RoleColumns& roles, std::string_view recordNoun, int32_t& selectedCounter);

} // namespace formkit
