// What the 1099-CAP and 1099-LTC windows do beyond their descriptions: the
// form-image tokens no column gives as it stands. Both print the
// recipient's city line (the foreign line of a foreign return); the
// 1099-CAP its count of shares right-aligned in eight places (nothing for
// none); the 1099-LTC the insured's city line, the insured's six-line block
// and the insured's TIN as an SSN, and the dot-matrix form's insured city
// line. The insured's lines follow the return's one Foreign flag.
//
// Constant objects; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"

#include <array>
#include <string>
#include <string_view>

namespace forms::cap_patr_ltc {

// The insured's block of a 1099-LTC return: the name lines, the street
// lines and the city line (the foreign line of a foreign return, else the
// city, state and ZIP code with a nine-digit code's last four as its
// extension), blank lines closed up and the block filled to six lines.
std::array<std::string, 6> InsuredAddressLines(const formkit::RecordView& record);

class CapHooks final : public formkit::FormHooks {
public:
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
};

class LtcHooks final : public formkit::FormHooks {
public:
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
};

extern const CapHooks kCapHooks;
extern const LtcHooks kLtcHooks;

} // namespace forms::cap_patr_ltc
