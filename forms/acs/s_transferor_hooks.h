// What the 1099-S window does beyond its description: the closing date a
// new return starts with (January 1 of the program's tax year in a fresh
// window, then the closing date of the table's last return, then that of
// each return the user posts), and the additional-transferor button in the
// APT. box, which starts a new return for another transferor of the same
// sale with the sale's closing date, description and account filled in.
//
// The button (object name "sbNewTransferor") keeps the window's state: the
// closing date to start with, the values carried to the next return, and
// whether the return being entered is an additional transferor's, whose
// Save starts no further return whatever PrefAutoInsert says.
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/description/form_hooks.h"

#include <string_view>

namespace forms::acs {

// The refusals of the button, under kTransferorRefusalCaption.
inline constexpr std::string_view kTransferorRefusalCaption = "Unable to add an additional transferor...";
inline constexpr std::string_view kTransferorNotBrowsing = "You must be in \"Browse\" mode!";
inline constexpr std::string_view kTransferorNoReturns = "There are no 1099-S returns recorded.";
inline constexpr std::string_view kTransferorVoid = "The selected 1099-S has been marked VOID!";
// The tray balloon while the additional transferor is entered.
inline constexpr std::string_view kTransferorTrayTitle = "Additional Transferor";
inline constexpr std::string_view kTransferorTrayText = "Enter additional transferor information";
inline constexpr std::string_view kTransferorHint = "Add an additional transferor to this transaction";

class STransferorHooks final : public formkit::FormHooks {
public:
    void Created(formkit::TTaxChild& window) const override;
    void WindowStateChanged(formkit::TTaxChild& window) const override;
    void NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const override;
    void Posted(formkit::TTaxChild& window, const formkit::RecordView& record) const override;
    bool SaveStartsNext(const formkit::TTaxChild& window) const override;
};

extern const STransferorHooks kSTransferorHooks;

} // namespace forms::acs
