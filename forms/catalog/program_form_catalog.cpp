// The program's catalog of forms (see program_form_catalog.h).
#include "forms/catalog/program_form_catalog.h"

#include "forms/aca/aca_descriptions.h"
#include "forms/acs/acs_descriptions.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"
#include "forms/g_k/g_k_descriptions.h"
#include "forms/gambling/gambling_descriptions.h"
#include "forms/investment/investment_descriptions.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "forms/retirement/retirement_descriptions.h"
#include "forms/stockoption/stockoption_descriptions.h"
#include "forms/w2/w2_description.h"
#include "forms/w2/w2c_description.h"

#include <array>

namespace forms {
namespace {

// One row per form, in form-type order.
constexpr std::array<const formkit::FormDescription*, 32> kProgramForms = {
    &misc_nec::kMiscDescription,
    &misc_nec::kNecDescription,
    &investment::kDivDescription,
    &investment::kIntDescription,
    &g_k::kKDescription,
    &investment::kOidDescription,
    &cap_patr_ltc::kPatrDescription,
    &acs::kADescription,
    &investment::kBDescription,
    &acs::kCDescription,
    &cap_patr_ltc::kCapDescription,
    &g_k::kGDescription,
    &retirement::kQDescription,
    &retirement::kRDescription,
    &acs::kSDescription,
    &cap_patr_ltc::kLtcDescription,
    &retirement::kSaDescription,
    &mortgage::k1098Description,
    &mortgage::k1098CDescription,
    &mortgage::k1098EDescription,
    &mortgage::k1098FDescription,
    &mortgage::k1098TDescription,
    &stockoption::k3921Description,
    &stockoption::k3922Description,
    &retirement::k5498Description,
    &retirement::k5498EsaDescription,
    &retirement::k5498SaDescription,
    &w2::kW2Description,
    &w2::kW2cDescription,
    &gambling::kW2gDescription,
    &aca::k1095BDescription,
    &aca::k1095CDescription,
};

class ProgramCatalog final : public formkit::FormCatalog {
public:
    const formkit::FormDescription* ByType(int formType) const noexcept override {
        for (const formkit::FormDescription* form : kProgramForms)
            if (form->formType == formType) return form;
        return nullptr;
    }
    std::span<const formkit::FormDescription* const> All() const noexcept override { return kProgramForms; }
};

} // namespace

const formkit::FormCatalog& ProgramFormCatalog() noexcept {
    static const ProgramCatalog catalog;
    return catalog;
}

} // namespace forms
