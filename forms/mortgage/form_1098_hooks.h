// What the 1098 window does beyond its description: the number of
// properties kept within 1 to 9,999 at every post; the co-operative's
// checks of the period occupied, shares and percentage of maintenance for
// a co-operative client; a new return's period (the whole tax year), its
// 100 % maintenance and one property, or the values of the apartment's
// owner when Add An Additional Owner started it (whose Save then starts no
// further return); Verify's check that the property securing the mortgage
// is given; the co-operative's apportioned share total on the Totals
// record; the File items Apportion..., Share Allocation and Add An
// Additional Owner (coop_commands.h) with its button in the APT. box
// (owner_button.h); and the roll forward, which leaves
// behind a prior-year return not occupied to the end of that year and
// gives every rolled return the whole program year as its period; the
// text import's checks of the period occupied and its new returns' start
// values; and the
// form images' box 8, 9 and 10 values that are worked out, not stored.
//
// Constant object; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"

namespace forms::mortgage {

inline constexpr std::string_view kPropertyNotSpecified = "Property securing mortgage not specified";

class Form1098Hooks final : public formkit::FormHooks {
public:
    void BeforePost(platform::TDataSet& record, const formkit::FormDescription& form, bool stampsOnly) const override;
    std::optional<formkit::EntryCheckFailure> CheckPost(platform::TDataSet& record,
                                                        const formkit::FormDescription& form,
                                                        const formkit::PostCheckContext& context) const override;
    void VerifyExtra(const formkit::RecordView& record, const formkit::FormDescription& form,
                     std::vector<std::string>& lines) const override;
    std::span<const formkit::FormMenuItem> MenuItems() const override;
    void TotalsShown(platform::TDataSet& returns, platform::TDataSet& record,
                     const formkit::FormDescription& form) const override;
    void NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const override;
    bool SaveStartsNext(const formkit::TTaxChild& window) const override;
    bool RollForwardSkips(const platform::TDataSet& prior, const formkit::FormDescription& form) const override;
    void RollForwardRecord(const formkit::RecordView& prior, platform::TDataSet& record,
                           const formkit::FormDescription& form) const override;
    // The text import's checks of the period occupied, and a new return's
    // start values and acquisition date (form_1098_import_checks.h).
    void CheckImportLine(std::span<const std::string> fields, const formkit::FormDescription& form,
                         int32_t taxYear) const override;
    std::vector<std::string> ImportMerge(platform::TDataSet& record, const formkit::FormDescription& form,
                                         std::span<const std::string> fields,
                                         const formkit::TextImportMergeContext& context) const override;
    // The FIRE payee's street without the apartment when the client leaves
    // it out (form_1098_recipient_tokens.h).
    void FireClientExtras(const formkit::RecordView& record, const formkit::RecordView& client,
                          const formkit::FormDescription& form, efile::TMagBase& payee) const override;
    // Box 8's property lines, box 9's count and box 10's lines of the form
    // images (form_1098_print_tokens.cpp).
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
    // The additional-owner button in the APT. box (owner_button.h).
    void Created(formkit::TTaxChild& window) const override;
    void WindowStateChanged(formkit::TTaxChild& window) const override;
};

extern const Form1098Hooks k1098Hooks;

} // namespace forms::mortgage
