// The refusals every electronic reporting run shares, whichever file it
// writes (FIRE, EFW2, EFW2C or AIR): a filer without taxpayer ID and a
// client with nothing to report; and the progress window's caption and
// text while an existing file is checked before a run appends to it.
#pragma once

#include <string_view>

namespace formkit {

// Formatted with the client's first name line and its id.
inline constexpr std::string_view kEfileRunNoTin =
    "A Taxpayed ID is required for\r\n\r\n%s\r\n\r\nSee Edit Filer \"%s\" on the 'File' menu";
inline constexpr std::string_view kEfileNoReturns =
    "There are no returns to report?\r\n\r\n"
    "Recall that a return is not reported if it has been\r\n"
    "marked \"Void\" or if its \"Efile\" indicator is NOT checked.";

// The caption of a run's progress window and tray messages, formatted with
// the form's name.
inline constexpr std::string_view kEfileRunTrayTitle = "Electronic Reporting: %s";
// The progress window's text while the existing file (its name) is
// checked.
inline constexpr std::string_view kEfileRunChecking = "Checking %s";

} // namespace formkit
