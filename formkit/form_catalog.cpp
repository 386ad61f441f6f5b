// The catalog of form descriptions (see form_catalog.h): the minimal
// descriptions of the forms that have no boxes of their own yet, and the
// look-up by form-type number.
#include "formkit/form_catalog.h"

#include "forms/fire_lists/fire_lists.h"
#include "forms/misc_nec/misc_nec_descriptions.h"

#include <array>

namespace formkit {
namespace {

// Form-type number, window class, record noun, type-of-return code.
constexpr FormDescription kCatalogDiv{2, "TqlDIVI", "recipient", "1"};
constexpr FormDescription kCatalogInt{3, "TqlINT", "recipient", "6"};
constexpr FormDescription kCatalogK{4, "TqlK", "payee", "MC"};
constexpr FormDescription kCatalogOid{5, "TqlOID", "recipient", "D"};
constexpr FormDescription kCatalogPatr{6, "TqlPATR", "recipient", "7"};
const FormDescription kCatalogA{.formType = 7, .className = "TqlA", .recordNoun = "borrower", .returnTypeCode = "4",
                                .fireAmounts = forms::fire_lists::kForm1099AFire.amounts,
                                .fireFields = forms::fire_lists::kForm1099AFire.fields};
const FormDescription kCatalogB{.formType = 8, .className = "TqlB", .recordNoun = "recipient", .returnTypeCode = "B",
                                .fireAmounts = forms::fire_lists::kForm1099BFire.amounts,
                                .fireFields = forms::fire_lists::kForm1099BFire.fields};
constexpr FormDescription kCatalogC{9, "TqlC", "debtor", "5"};
constexpr FormDescription kCatalogCap{10, "TqlCAP", "shareholder", "P"};
constexpr FormDescription kCatalogG{11, "TqlG", "recipient", "F"};
constexpr FormDescription kCatalogQ{12, "TqlQ", "recipient", "Q"};
constexpr FormDescription kCatalogR{13, "TqlR", "recipient", "9"};
constexpr FormDescription kCatalogS{14, "TqlS", "transferor", "S"};
constexpr FormDescription kCatalogLtc{15, "TqlLTC", "policyholder", "T"};
constexpr FormDescription kCatalogSa{16, "TqlMSA", "recipient", "M"};
constexpr FormDescription kCatalog1098{17, "TqlT98", "payer", "3"};
constexpr FormDescription kCatalog1098C{18, "TqlT98C", "donor", "X"};
constexpr FormDescription kCatalog1098E{19, "TqlT98E", "borrower", "2"};
constexpr FormDescription kCatalog1098F{20, "TqlT98F", "payer", "FP"};
constexpr FormDescription kCatalog1098T{21, "TqlT98T", "student", "8"};
constexpr FormDescription kCatalog3921{22, "Tql3921", "employee", "N"};
constexpr FormDescription kCatalog3922{23, "Tql3922", "employee", "Z"};
constexpr FormDescription kCatalog5498{24, "Tql5498", "participant", "L"};
constexpr FormDescription kCatalog5498Esa{25, "Tql5498ESA", "beneficiary", "V"};
constexpr FormDescription kCatalog5498Sa{26, "Tql5498MSA", "participant", "K"};
constexpr FormDescription kCatalogW2{27, "TqlW2", "employee", "W2"};
constexpr FormDescription kCatalogW2c{28, "TqlW2C", "employee", "W2C"};
constexpr FormDescription kCatalogW2g{29, "TqlW2G", "winner", "W"};
constexpr FormDescription kCatalog1095B{32, "Tql1095B", "responsible individual", "5BM"};
constexpr FormDescription kCatalog1095C{33, "Tql1095C", "employee", "5CM"};

const std::array<const FormDescription*, 32> kCatalogForms = {
    &forms::misc_nec::kMiscDescription, &forms::misc_nec::kNecDescription, &kCatalogDiv,    &kCatalogInt,     &kCatalogK,        &kCatalogOid,
    &kCatalogPatr,  &kCatalogA,       &kCatalogB,      &kCatalogC,       &kCatalogCap,      &kCatalogG,
    &kCatalogQ,     &kCatalogR,       &kCatalogS,      &kCatalogLtc,     &kCatalogSa,       &kCatalog1098,
    &kCatalog1098C, &kCatalog1098E,   &kCatalog1098F,  &kCatalog1098T,   &kCatalog3921,     &kCatalog3922,
    &kCatalog5498,  &kCatalog5498Esa, &kCatalog5498Sa, &kCatalogW2,      &kCatalogW2c,      &kCatalogW2g,
    &kCatalog1095B, &kCatalog1095C,
};

} // namespace

const FormDescription* FormDescriptionByType(int formType) noexcept {
    for (const FormDescription* form : kCatalogForms)
        if (form->formType == formType) return form;
    return nullptr;
}

std::span<const FormDescription* const> AllFormDescriptions() noexcept { return kCatalogForms; }

} // namespace formkit
