// The 1098 window's own File commands: Apportion... (F7) shares the
// co-operative's yearly totals among every return in one transaction,
// Share Allocation (Ctrl+F7) lists the shares of each apartment, and Add
// An Additional Owner (Ctrl+Ins) starts a return for another owner of the
// current return's apartment. The window keeps the additional owner's
// values between the command and the new return's start values.
//
// User-interface thread only.
#pragma once

#include "formkit/description/form_hooks.h"

#include <span>

namespace formkit {
class TTaxChild;
} // namespace formkit

namespace platform {
class TDataSet;
} // namespace platform

namespace forms::mortgage {

// The texts of the commands.
inline constexpr std::string_view kApportionQuestion =
    "Mortgage Interest Received\r\nOutstanding Mortgage Principal\r\nAmortization\r\nReal Estate Taxes, "
    "and\r\nCapital Reserve Fund\r\n\r\nwill be apportioned among shareholders.";
inline constexpr std::string_view kApportionDone =
    "Apportionment complete.\r\n\r\nYou can verify 'Totals' from the 'File' menu!";
inline constexpr std::string_view kOwnerRefusalCaption = "Unable to add an additional owner...";
inline constexpr std::string_view kOwnerNotBrowsing = "You must be in \"Browse\" mode!";
inline constexpr std::string_view kOwnerNoReturns = "There are no 1098s recorded.";
inline constexpr std::string_view kOwnerNoShares = "No shares have been allocated.";
inline constexpr std::string_view kOwnerVoid = "The selected 1098 has been marked VOID!";

// The File items of the 1098 window.
std::span<const formkit::FormMenuItem> CoopMenuItems();

// The start values of a return the window inserts: after the form's own
// start values, the additional owner's when Add An Additional Owner asked
// for them (which then marks the return as an owner's and forgets them).
void ApplyOwnerStartValues(formkit::TTaxChild& window, platform::TDataSet& record);
// Whether the return being inserted in `window` is an additional owner's.
bool AddingOwnerRecord(const formkit::TTaxChild& window);
// Add An Additional Owner in `window`: refused (a warning box) unless the
// window browses a recorded return with shares that is not void; else a
// new return starts with the owner's values.
void AddAdditionalOwner(formkit::TTaxChild& window);

} // namespace forms::mortgage
