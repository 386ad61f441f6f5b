// The record line's unique record ID of the 1095 windows: the text
// `dbtURID` showing the return's CorrectedRecordID and the button `btURID`
// "View/Edit Unique Record Id", shown only while a corrected return is
// browsed. The button puts the return into edit and posts it at once, so
// that the post asks for the unique record ID as every post of a corrected
// return does. Also the hint of the record line's filer-locating button,
// which names the form's person.
//
// AddUridControls is called by the forms' Created hooks, ShowUridControls
// by their state and record hooks. Qt's user-interface thread only.
#pragma once

#include <string_view>

namespace formkit {
class TTaxChild;
} // namespace formkit

namespace forms::aca {

// The hints of the filer-locating button of each window.
inline constexpr std::string_view kLocateEmployeeFilersHint = "Find all filers who issued a return to this employee|";
inline constexpr std::string_view kLocateResponsibleFilersHint =
    "Find all filers who issued a return to this responsible individual|";

// Adds `dbtURID` and `btURID` to the record line of `window` and gives its
// filer-locating button `locateFilersHint`.
void AddUridControls(formkit::TTaxChild& window, std::string_view locateFilersHint);
// Shows the return's unique record ID and the button after the window's
// state and its current return.
void ShowUridControls(formkit::TTaxChild& window);

} // namespace forms::aca
