// What the 1099-PATR window does beyond its description: the totals record
// marks a positive box 12 total "<= TOTAL" in the box 12 type; the
// dot-matrix form's box 12 type follows a "/" (nothing without a type), the
// preprinted copy A's its own prefix.
//
// Constant object; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"

#include <optional>
#include <string>
#include <string_view>

namespace forms::cap_patr_ltc {

// The box 12 type of a totals record whose box 12 total is above zero.
inline constexpr std::string_view kBox12TotalMark = "<= TOTAL";

class PatrHooks final : public formkit::FormHooks {
public:
    void TotalsShown(platform::TDataSet& returns, platform::TDataSet& record,
                     const formkit::FormDescription& form) const override;
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
};

extern const PatrHooks kPatrHooks;

} // namespace forms::cap_patr_ltc
