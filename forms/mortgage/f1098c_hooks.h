// What the 1098-C window does beyond its description: box 7's panel
// painted yellow, with the warning not to file Copy A or furnish Copy B,
// for as long as box 7 is checked (entering and leaving the box keep the
// yellow); the box 6c description shown whole as the box's hint when it is
// longer than the box shows; Verify's sale checks for a vehicle sold in an
// arm's length transaction; the FIRE record's odometer, zero-filled to
// seven digits; and the printed form's city line and box 6a's "No".
//
// Constant object; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"

#include <optional>
#include <string>
#include <string_view>

namespace forms::mortgage {

// Verify's texts, each after "ID # %d: " (which Verify puts before them).
inline constexpr std::string_view kContributionDateRequired = "\"Date of Contribution\" required";
inline constexpr std::string_view kSaleDateNotSpecified = "\"Date of Sale\" not specified";
inline constexpr std::string_view kGrossProceedsNotSpecified = "\"Gross proceeds\" not specified";

// The hint of box 7's panel while box 7 is checked.
inline constexpr std::string_view kBox7Warning = "Do not file Copy A with the IRS~Do not furnish Copy B with the Donor|";

// The box 6c description's hint for its text `text`: the trimmed text and
// "|" when it is longer than 52 characters, else none.
std::string Box6cDescriptionHint(std::string_view text);

// The odometer reading of box 2a as the FIRE record carries it: empty when
// blank, else zero-filled on the left to seven characters (the rightmost
// seven of a longer one).
std::string FireOdometer(std::string_view box2a);

class Form1098CHooks final : public formkit::FormHooks {
public:
    void VerifyExtra(const formkit::RecordView& record, const formkit::FormDescription& form,
                     std::vector<std::string>& lines) const override;
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
    void FireExtras(const formkit::RecordView& record, const formkit::FormDescription& form,
                    efile::TMagBase& payee) const override;
    void Created(formkit::TTaxChild& window) const override;
    void RecordChanged(formkit::TTaxChild& window, const formkit::RecordView& record) const override;
};

extern const Form1098CHooks k1098CHooks;

} // namespace forms::mortgage
