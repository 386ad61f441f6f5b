// What the 1099-R window does beyond its description: box 7 in Courier
// New, yellow, larger, bold and struck out while the return shows a code
// box 7 refuses (one stored by an import); the post's refusal of a taxable
// amount with "not determined" checked unless the distribution is from an
// IRA, SEP or SIMPLE; a double click on box 7 opening its help topic, the
// list of distribution codes; the FIRE record's code A amount; box 10's
// caption opening IRS Notice 2010-84; File > "Print Recipient
// Instructions..." opening the recipient instructions' PDF; box 2b's arrow
// pointing at the labels of the check box that has the focus; and the
// printed form's box 2a written as zero for the codes that ask for it and
// its percentages in three digits.
//
// Constant object; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"
#include "platform/base/currency.h"

#include <optional>
#include <span>
#include <string>

namespace forms::retirement {

// The post's "not determined" check of `record`: a taxable amount of 0.01
// or more with "not determined" checked and IRA/SEP not checked fails,
// focusing the "not determined" box.
std::optional<formkit::EntryCheckFailure> NotDeterminedFailure(const formkit::RecordView& record);

// The recipient instructions' file under the program folder `appFolder`.
std::string RecipientInstructionsPath(std::string_view appFolder);

// The FIRE amounts of an IRA, SEP or SIMPLE distribution (`iraSep`) in
// `amounts`, slots 1-18: a negative gross distribution (code 1) written as
// zero, and code A the gross distribution again; zero without IRA/SEP.
void FillIraAmounts(bool iraSep, std::span<platform::Currency, 19> amounts);

// Whether box 7 of the shown return is marked: its code is one box 7
// refuses.
bool DistributionCodeMarked(const formkit::RecordView& record);

// Whether the printed form writes box 2a of `record` as zero rather than
// leaving it blank (PrintZeroTaxable of box 7 and box 1).
bool TaxableShownAsZero(const formkit::RecordView& record);

// The box-2b arrow beside the focused check box: the double arrow pointing
// left at "Taxable amount not determined" (`field` "TaxableNotDetermined"),
// pointing right for "Total distribution" ("TotalDist"), none otherwise.
std::string_view TaxableArrow(std::string_view field);

class RHooks final : public formkit::FormHooks {
public:
    std::optional<formkit::EntryCheckFailure> CheckPost(platform::TDataSet& record,
                                                        const formkit::FormDescription& form,
                                                        const formkit::PostCheckContext& context) const override;
    void Created(formkit::TTaxChild& window) const override;
    void RecordChanged(formkit::TTaxChild& window, const formkit::RecordView& record) const override;
    bool BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const override;
    std::span<const formkit::FormMenuItem> MenuItems() const override;
    void FireExtras(const formkit::RecordView& record, const formkit::FormDescription& form,
                    efile::TMagBase& payee) const override;
};

extern const RHooks kRHooks;

} // namespace forms::retirement
