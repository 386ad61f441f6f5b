// What the 1099-Q and 1099-SA windows do beyond their descriptions. The
// 1099-Q: box 5 holds one of its three choices as it is typed (checking
// one clears the other two; unchecking leaves all three clear), its
// printed form's FMV with "(FMV)" and its distribution code with its words
// only when there is one, and a double click on the distribution code
// opening its help topic. The 1099-SA: Verify's lines on box 5's account
// types (none, or more than one), and a double click on box 3 opening its
// help topic. Both print the recipient's city line (or foreign line) as
// their "~S.4".
//
// Constant objects; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms::retirement {

// Box 5 of the 1099-SA: the account types.
inline constexpr std::string_view kSaBox5Columns[] = {"Box5HSA", "Box5Archer", "Box5MSA"};

// Verify's lines after "ID # %d: ".
inline constexpr std::string_view kSaSeveralSources = "More than one distribution source is specified";
inline constexpr std::string_view kSaNoSource = "A distribution source has not been specified";

// The user changed `field` of `record` (edited): when it is a box 5 column
// now checked, the other two of its exclusive group (the description's)
// are cleared.
void KeepOneBox5Choice(platform::TDataSet& record, std::string_view field);

// Verify's box 5 lines of a 1099-SA return: none or one.
std::vector<std::string> SaSourceLines(const formkit::RecordView& record);

// The printed form's "~S.4": the trimmed foreign line, or the trimmed city
// line in 40 characters.
std::string RecipientCityLine(const formkit::RecordView& record);

// The 1099-Q's printed FMV ("1,234.50 (FMV)") and distribution code
// ("DISTRIBUTION CODE 3"); empty when there is none.
std::string QFmvText(const formkit::RecordView& record);
std::string QDistributionCodeText(const formkit::RecordView& record);

class QHooks final : public formkit::FormHooks {
public:
    void FieldChanged(platform::TDataSet& record, const formkit::FormDescription& form,
                      std::string_view field) const override;
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
    bool BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const override;
};

class SaHooks final : public formkit::FormHooks {
public:
    void VerifyExtra(const formkit::RecordView& record, const formkit::FormDescription& form,
                     std::vector<std::string>& lines) const override;
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
    bool BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const override;
    // A correction client's return, which the entry checks hold to no
    // required text, still needs its distribution code.
    std::optional<formkit::EntryCheckFailure> CheckPost(platform::TDataSet& record,
                                                        const formkit::FormDescription& form,
                                                        const formkit::PostCheckContext& context) const override;
};

extern const QHooks kQHooks;
extern const SaHooks kSaHooks;

} // namespace forms::retirement
