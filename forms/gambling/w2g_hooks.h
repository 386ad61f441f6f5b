// What the W-2G window does beyond its description: box 11 kept as the
// return's account on every post (the user's, an import's and printing's
// alike), a new return's TIN type "SSN" whatever the last winner had, box
// 3's description (the type's name and the wager), box 18's Indiana county
// aid (a double click opening the list of Indiana's county codes while box
// 13 is "IN"), no type of wager on the totals record, and box 13 of a
// return read back from an IRS FIRE file of 2024 (the state of its CF/SF
// code, else the state of a return with state tax, else the client's);
// File > "State && Local Winnings Report" (state_winnings_command.h); a
// roll forward carries neither the account nor the e-mail address. The
// form images' address lines the token list leaves to it: the payer's city
// line of the pressure-seal mailer, the winner's street (with its
// apartment) and city lines.
//
// Constant object; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace forms::gambling {

// The list of Indiana's county codes under the user guide folder.
std::string IndianaCountiesPath(std::string_view userGuideFolder);

class W2gHooks final : public formkit::FormHooks {
public:
    void BeforePost(platform::TDataSet& record, const formkit::FormDescription& form,
                    bool stampsOnly) const override;
    void NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const override;
    std::string ComputedText(const formkit::RecordView& record, const formkit::FormDescription& form,
                             std::string_view field) const override;
    bool BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const override;
    void BoxFocusChanged(const formkit::FormCommandContext& context, std::string_view field,
                         bool entered) const override;
    std::span<const formkit::FormMenuItem> MenuItems() const override;
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
    void TotalsShown(platform::TDataSet& returns, platform::TDataSet& record,
                     const formkit::FormDescription& form) const override;
    void RollForwardRecord(const formkit::RecordView& prior, platform::TDataSet& record,
                           const formkit::FormDescription& form) const override;
    void RirideStored(platform::TDataSet& returns, std::string_view record, std::string_view clientState,
                      bool includeAmounts) const override;
};

extern const W2gHooks kW2gHooks;

} // namespace forms::gambling
